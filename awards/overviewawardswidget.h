#pragma once

#include "awards/latestawards.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <optional>

class PictureWidget;
class QLabel;
class WebPictureLoader;

// The four latest-award slots of the overview (imgBFHQ_4_latestawards1 to 4 with their date labels), newest in
// the first. A click names the award by the slot name of the latest awards, the one with a leading "_", which makes
// the awards page come to the front.
class OverviewAwardsWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OverviewAwardsWidget)

public:
    explicit OverviewAwardsWidget(QWidget *parent = nullptr);

    /// Slot `index` (0 the newest) shows the award with the picture the latest awards strip shows for it, or goes
    /// blank: blank picture, no date, no hint, no click.
    void SetSlot(int index, const std::optional<LatestAward> &award, const QImage &picture,
                 const WebPictureLoader &pictures);

signals:
    void AwardClicked(const QString &slotName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Slot {
        PictureWidget *picture = nullptr;
        QLabel *date = nullptr;
        QString pictureName; // empty while blank
        QString labelName;
    };

    std::array<Slot, kLatestAwardSlots> m_slots;
};
