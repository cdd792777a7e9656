#include "widgets/screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A scrolling page's content: at least as high as asked, and never lower than its layout needs, so that what a page
// holds beyond that height scrolls instead of being squeezed.
class PageContent final : public QWidget {
public:
    explicit PageContent(int leastHeight)
        : m_leastHeight(leastHeight) {}

    QSize minimumSizeHint() const override {
        const QSize laidOut = QWidget::minimumSizeHint();
        return {laidOut.width(), std::max(m_leastHeight, laidOut.height())};
    }

private:
    int m_leastHeight;
};

} // namespace

QSize FittedMinimumSize(const QSize &minimum, const QRect &available, const QMargins &frame) {
    const QSize room = available.size().shrunkBy(frame);
    // The 1 x 1 floor keeps the size valid when the frame is larger than the area and the room
    // comes out zero or negative.
    return minimum.boundedTo(room).expandedTo(QSize(1, 1));
}

QRect FittedWindowGeometry(const QSize &wanted, const QSize &minimum, const QRect &available, const QMargins &frame) {
    const QSize room = available.size().shrunkBy(frame);
    // The raised floor is itself bounded by the room, so a large minimum cannot push the window
    // off the area.
    const QSize size = wanted.boundedTo(room).expandedTo(FittedMinimumSize(minimum, available, frame));
    const QSize outer = size.grownBy(frame);
    // The result is the client area's corner, hence the added frame margins. With 1000 x 900
    // wanted, a small minimum, a 1366 x 768 area at the origin and the default frame, the size is
    // 1000 x 732 and the corner (183, 32).
    const QPoint topLeft(available.x() + (available.width() - outer.width()) / 2 + frame.left(),
                         available.y() + (available.height() - outer.height()) / 2 + frame.top());
    return {topLeft, size};
}

void FitWindowToScreen(QWidget *window, const QSize &wanted, const QSize &minimum) {
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // Without a screen there is nothing to fit to, so the sizes apply unchanged and the position
    // is left alone.
    if (!screen) {
        window->setMinimumSize(minimum);
        window->resize(wanted);
        return;
    }
    const QRect available = screen->availableGeometry();
    window->setMinimumSize(FittedMinimumSize(minimum, available));
    const QRect geometry = FittedWindowGeometry(wanted, minimum, available);
    window->resize(geometry.size());
    // move() places the frame's corner, whose size is not known yet: the expected frame stands for it.
    window->move(geometry.topLeft() - QPoint(kExpectedWindowFrame.left(), kExpectedWindowFrame.top()));
}

QWidget *ScrollingPageContent(QWidget *page, int minimumHeight) {
    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(page->objectName() + u"Scroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    // Only the height scrolls: the window's minimum width is the pages' own.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new PageContent(minimumHeight);
    content->setObjectName(page->objectName() + u"Content"_s);
    scroll->setWidget(content);
    // The page's own background shows through.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    return content;
}
