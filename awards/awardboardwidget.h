#pragma once

#include "awards/awardcatalogue.h"

#include <QList>
#include <QTabWidget>

class PictureWidget;
class QGroupBox;
class StatsDocument;
class TextLookup;
class WebPictureLoader;

// The badge, medal and ribbon boards (pcBFvsSF): one page per game, one group box per kind, one picture per award
// id, built from the id arrays. A click on a picture names the award by the picture's name.
class AwardBoardWidget final : public QTabWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AwardBoardWidget)

public:
    explicit AwardBoardWidget(QWidget *parent = nullptr);

    /// Pictures, hints and counted captions of every group of one kind, on all three pages.
    void Fill(AwardKind kind, const StatsDocument &document, const TextLookup &text, WebPictureLoader &pictures);

signals:
    /// A picture was clicked: imgBadge, imgMedals or imgRibbon followed by the award id.
    void PictureClicked(const QString &controlName);

private:
    struct Group {
        AwardGroup group;
        QGroupBox *box = nullptr;
        QList<PictureWidget *> pictures; // parallel to group.ids
    };

    QWidget *Page(const AwardGroup &group);
    void AddGroup(const AwardGroup &group);

    QList<Group> m_groups;
};
