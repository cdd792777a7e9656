/*
 * Shows the newest awards as a row of pictures with dates beneath, and reports clicks on either.
 * The constructor builds the fixed controls once; SetSlot then only changes their content and
 * stores the names a click should send. The event filter matches the clicked control to its slot
 * and emits the stored name, so the controls' own object names play no part in AwardClicked.
 */
#include "awards/overviewawardswidget.h"

#include "widgets/namedwidget.h"
#include "widgets/picturewidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPictureSize = LatestAwardsLayout::kPictureSize;

} // namespace

OverviewAwardsWidget::OverviewAwardsWidget(QWidget *parent)
    : QWidget(parent) {
    setObjectName(u"pnlLatestAwardSlots"_s);
    // The slots lie on their group's colour.
    setStyleSheet(u"QLabel { background: transparent; }"_s);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(2);
    for (int i = 0; i < kLatestAwardSlots; ++i) {
        Slot &slot = m_slots[static_cast<std::size_t>(i)];
        const QString number = QString::number(i + 1);
        slot.picture = NamedWidget<PictureWidget>(this, u"imgBFHQ_4_latestawards"_s + number);
        slot.picture->setMinimumSize(kPictureSize, kPictureSize);
        slot.picture->SetScaling(PictureWidget::Scaling::ShrinkOnly);
        // Picture and date label are both watched by this widget, so eventFilter handles a click
        // on either one.
        slot.picture->installEventFilter(this);
        slot.date = NamedWidget<QLabel>(this, u"lblBFHQ_4_latestawards"_s + number);
        slot.date->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        slot.date->installEventFilter(this);
        layout->addWidget(slot.picture, 0, i);
        layout->addWidget(slot.date, 1, i);
        layout->setColumnStretch(i, 1);
    }
    layout->setRowStretch(0, 1);
}

// An index outside the slots is ignored. AwardsTab fills the strip first, because the image passed
// here is the one the strip entry holds at that moment.
void OverviewAwardsWidget::SetSlot(int index, const std::optional<LatestAward> &award, const QImage &picture,
                                   const WebPictureLoader &pictures) {
    if (index < 0 || index >= kLatestAwardSlots)
        return;
    Slot &slot = m_slots[static_cast<std::size_t>(index)];
    if (!award) {
        pictures.ShowBlank(slot.picture);
        slot.picture->setCursor(Qt::ArrowCursor);
        slot.picture->setToolTip(QString());
        slot.picture->setAccessibleName(QString());
        slot.date->clear();
        slot.date->setToolTip(QString());
        slot.date->setCursor(Qt::ArrowCursor);
        // Empty names are what make a blank slot deaf to clicks: eventFilter emits nothing for
        // them.
        slot.pictureName.clear();
        slot.labelName.clear();
        return;
    }
    // The cursor is only a hint. The names are stored whatever the kind, so a click is still
    // emitted and the receiver decides whether there is a detail to show.
    const Qt::CursorShape cursor = award->kind ? Qt::PointingHandCursor : Qt::ArrowCursor;
    WebPictureLoader::ShowPicture(slot.picture, picture);
    slot.picture->setCursor(cursor);
    slot.picture->setToolTip(award->hint);
    slot.picture->setAccessibleName(award->hint);
    slot.date->setText(award->dateText);
    slot.date->setToolTip(award->hint);
    slot.date->setCursor(cursor);
    slot.pictureName = award->pictureName;
    slot.labelName = award->labelName;
}

bool OverviewAwardsWidget::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        // The position is relative to the watched control, so releasing the button after dragging
        // off it does not count as a click.
        if (widget && mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint())) {
            for (const Slot &slot : m_slots) {
                // Because one branch yields a temporary, the whole expression is a copy whose life
                // the reference extends. The name therefore stays valid even if a receiver of the
                // signal refills the slot.
                const QString &name = widget == slot.picture ? slot.pictureName
                                      : widget == slot.date  ? slot.labelName
                                                             : QString();
                if (!name.isEmpty())
                    emit AwardClicked(name);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
