#pragma once

#include <QGroupBox>
#include <QImage>
#include <QList>

class PictureWidget;
class QScrollArea;
class WebPictureLoader;
struct LatestAwards;

// The latest awards strip (gbBFHQ_4_latestawards): every dated award newest first, each a picture with its date
// below, in a scroll box rebuilt on every fill. A click on a picture or its date names the award by the control's
// name, imgHistorique or lblHistorique followed by the award id.
class LatestAwardsPanel final : public QGroupBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LatestAwardsPanel)

public:
    explicit LatestAwardsPanel(QWidget *parent = nullptr);

    /// Drops the entries of the last fill and builds those of `latest`, with the counted caption.
    void Fill(const LatestAwards &latest, WebPictureLoader &pictures);
    /// The picture shown for an entry counted from the newest (0); null past the last.
    QImage EntryPicture(int newestFirstIndex) const;

signals:
    void EntryClicked(const QString &controlName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollArea *m_scroll = nullptr;
    QList<PictureWidget *> m_entries; // newest first
};
