/*
 * Pulls a window onto the edges of its screen's free area after it has been moved. The event
 * filter restarts a timer at each move, and once the moves pause Snap works out the new place from
 * the frame.
 */
#include "shell/windowsnap.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// The start of a span of `size` that sits within `distance` of the start or the end of [`low`, `high`), or `at`.
int Snapped(int at, int size, int low, int high, int distance) {
    if (std::abs(at - low) <= distance)
        return low;
    // A frame 800 wide at 1105, in a span ending at 1920: its end, 1905, is 15 short, so a
    // distance of 20 gives 1120.
    if (std::abs(at + size - high) <= distance)
        return high - size;
    return at;
}

} // namespace

QPoint SnappedPosition(const QRect &frame, const QRect &area, int distance) {
    // The far edge is left plus width, as QRect::right() lies one pixel short of it.
    return {Snapped(frame.x(), frame.width(), area.left(), area.left() + area.width(), distance),
            Snapped(frame.y(), frame.height(), area.top(), area.top() + area.height(), distance)};
}

EdgeSnapper::EdgeSnapper(QWidget &window)
    : QObject(&window)
    , m_window(window)
    , m_settle(new QTimer(this)) {
    setObjectName(u"EdgeSnapper"_s);
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettleMilliseconds);
    connect(m_settle, &QTimer::timeout, this, &EdgeSnapper::Snap);
    m_window.installEventFilter(this);
}

bool EdgeSnapper::eventFilter(QObject *watched, QEvent *event) {
    if (watched == &m_window && event->type() == QEvent::Move && m_window.isVisible())
        m_settle->start();
    return QObject::eventFilter(watched, event);
}

void EdgeSnapper::Snap() {
    const QScreen *screen = m_window.screen();
    if (!screen || m_window.isMaximized() || m_window.isFullScreen() || m_window.isMinimized())
        return;
    const QRect frame = m_window.frameGeometry();
    const QPoint snapped = SnappedPosition(frame, screen->availableGeometry(), kSnapDistance);
    // Moving here starts the timer again; a round that finds the frame in place moves nothing,
    // which ends the chain.
    if (snapped != frame.topLeft())
        m_window.move(snapped);
}
