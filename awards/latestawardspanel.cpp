#include "awards/latestawardspanel.h"

#include "awards/latestawards.h"
#include "widgets/namedwidget.h"
#include "widgets/picturewidget.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Layout = LatestAwardsLayout;

// The date under a picture is as tall as the font needs.
int LabelHeight(const QWidget *widget) {
    return std::max(Layout::kLabelHeight, widget->fontMetrics().height());
}
constexpr int kBottomMargin = 4;
constexpr int kDateGap = 6;

// From one picture to the next: the usual step, or more when a date of the system's short format is wider, so that
// no date is cut or runs into its neighbour.
int StepFor(const LatestAwards &latest, const QFontMetrics &metrics) {
    int widest = 0;
    for (const LatestAward &award : latest.awards)
        widest = std::max(widest, metrics.horizontalAdvance(award.dateText));
    return std::max(Layout::kStep, widest + kDateGap);
}

} // namespace

LatestAwardsPanel::LatestAwardsPanel(QWidget *parent)
    : QGroupBox(parent) {
    setObjectName(u"gbBFHQ_4_latestawards"_s);
    setTitle(u"BFHQ_4_latestawards"_s);

    m_scroll = NamedWidget<QScrollArea>(this, u"scbBFHQ_4_latestawards"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidgetResizable(false);
    const int contentHeight = Layout::kLabelTop + LabelHeight(this) + kBottomMargin;
    m_scroll->setFixedHeight(contentHeight + m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
    m_scroll->setWidget(new QWidget);
    // The strip only runs sideways: the wheel scrolls it that way.
    m_scroll->viewport()->installEventFilter(this);
    // The strip lies on the group's own colour.
    setStyleSheet(u"QScrollArea#scbBFHQ_4_latestawards, QScrollArea#scbBFHQ_4_latestawards > QWidget > QWidget, "
                  "QScrollArea#scbBFHQ_4_latestawards QLabel { background: transparent; }"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_scroll);
}

void LatestAwardsPanel::Fill(const LatestAwards &latest, WebPictureLoader &pictures) {
    // The entries of the player shown before go at once, so nothing finds or shows them any more.
    m_entries.clear();
    std::unique_ptr<QWidget> previous(m_scroll->takeWidget());
    previous.reset();

    auto *strip = new QWidget;
    const int labelHeight = LabelHeight(this);
    const int count = static_cast<int>(latest.awards.size());
    const int step = StepFor(latest, fontMetrics());
    const int labelWidth = step - kDateGap / 2;
    // With the usual step the newest stands at Left(0) and each older one Left(i); a wider step keeps the pictures
    // centred over their dates.
    const auto pictureLeft = [step](int i) {
        return Layout::kLeft + i * step + (step - Layout::kStep) / 2;
    };
    strip->setFixedSize(count == 0 ? 0 : pictureLeft(count - 1) + Layout::kPictureSize + Layout::kLeft,
                        Layout::kLabelTop + labelHeight + kBottomMargin);
    m_scroll->setWidget(strip);

    // Oldest first, as the window builds them; each stands at its place counted from the newest.
    for (int i = count - 1; i >= 0; --i) {
        const LatestAward &award = latest.awards.at(i);
        const int left = pictureLeft(i);
        const Qt::CursorShape cursor = award.kind ? Qt::PointingHandCursor : Qt::ArrowCursor;

        auto *picture = NamedWidget<PictureWidget>(strip, award.pictureName);
        picture->setGeometry(left, Layout::kPictureTop, Layout::kPictureSize, Layout::kPictureSize);
        picture->setCursor(cursor);
        picture->setToolTip(award.hint);
        picture->setAccessibleName(award.hint);
        picture->installEventFilter(this);
        picture->show();
        pictures.LoadWebPng(award.pictureKey, picture);

        auto *label = NamedWidget<QLabel>(strip, award.labelName);
        label->setGeometry(left - (labelWidth - Layout::kPictureSize) / 2, Layout::kLabelTop, labelWidth, labelHeight);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setText(award.dateText);
        label->setToolTip(award.hint);
        label->setCursor(cursor);
        label->installEventFilter(this);
        label->show();
        m_entries.prepend(picture);
    }

    setTitle(latest.caption);
    m_scroll->horizontalScrollBar()->setValue(0);
    update();
}

QImage LatestAwardsPanel::EntryPicture(int newestFirstIndex) const {
    if (newestFirstIndex < 0 || newestFirstIndex >= m_entries.size())
        return {};
    return m_entries.at(newestFirstIndex)->Picture();
}

bool LatestAwardsPanel::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        QCoreApplication::sendEvent(m_scroll->horizontalScrollBar(), event);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        // A click on the date does what a click on its picture does.
        if (widget && mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint()))
            emit EntryClicked(widget->objectName());
    }
    return QGroupBox::eventFilter(watched, event);
}
