/*
 * Grabs the part of the screen around the mouse pointer on a timer and paints it enlarged. Follow
 * passes the pointer's place to Refresh, which works out the area with SourceRect, stores the
 * grabbed picture and asks for a repaint; paintEvent only draws what is stored. Wheel and keys go
 * through SetZoom, which grabs again around the last centre.
 */
#include "shell/magnifierwindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
constexpr QSize kDefaultSize(240, 160);
} // namespace

MagnifierWindow::MagnifierWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_timer(new QTimer(this)) {
    setObjectName(u"frmMagnifier"_s);
    setWindowTitle(u"Magnify / Loupe"_s);
    // Closing destroys the window, so a plain pointer to it is invalid after close().
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kDefaultSize);
    m_timer->setInterval(kRefreshMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &MagnifierWindow::Follow);
    // Its default place: the top right corner of the screen it opens on.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // On a screen whose area ends at x = 1919 the window goes to 1919 - 240 - 24 = 1655.
        move(area.right() - kDefaultSize.width() - 24, area.top() + 24);
    }
}

void MagnifierWindow::SetZoom(int zoom) {
    // Any number may be passed in; the clamp keeps it from 2 to 8. The last centre is used because
    // the pointer may be over the magnifier, where Follow takes no picture.
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    Refresh(m_lastCentre);
}

QRect MagnifierWindow::SourceRect(const QPoint &centre, const QSize &view, int zoom, const QRect &screen) {
    // At zoom 3 a view of 240 x 160 needs 80 x 53 pixels. The inner max avoids a division by zero,
    // the outer one an empty area, and the min keeps the upper bound of the clamps below from
    // falling under the lower one. A centre at x = 10 would start at -30 and is moved to the
    // screen's left edge.
    const int width = std::min(screen.width(), std::max(1, view.width() / std::max(1, zoom)));
    const int height = std::min(screen.height(), std::max(1, view.height() / std::max(1, zoom)));
    const int left = std::clamp(centre.x() - width / 2, screen.left(), screen.left() + screen.width() - width);
    const int top = std::clamp(centre.y() - height / 2, screen.top(), screen.top() + screen.height() - height);
    return {left, top, width, height};
}

void MagnifierWindow::Refresh(const QPoint &centre) {
    m_lastCentre = centre;
    QScreen *screen = QGuiApplication::screenAt(centre);
    // A point can lie on no screen, as in a gap between two of unequal height; the window's own
    // screen serves then.
    if (!screen)
        screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QRect source = SourceRect(centre, size(), m_zoom, area);
    // grabWindow takes coordinates on that screen.
    const QPixmap grabbed =
        screen->grabWindow(0, source.x() - area.x(), source.y() - area.y(), source.width(), source.height());
    // A failed grab leaves the previous picture in place instead of a black window.
    if (!grabbed.isNull())
        m_view = grabbed;
    update();
}

void MagnifierWindow::Follow() {
    const QPoint centre = QCursor::pos();
    // Over the magnifier itself the picture stays: it would only show itself, smaller and smaller.
    if (frameGeometry().contains(centre))
        return;
    Refresh(centre);
}

void MagnifierWindow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_view.isNull())
        return;
    // Every screen pixel becomes a square block, so the pixels can be told apart.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The target is measured in logical units, the source in the pixmap's own pixels. With a pixel
    // ratio of 2, a grab of 160 x 106 pixels is 80 x 53 logical and fills 240 x 159 at zoom 3; the
    // last line of a view 160 high stays black.
    const QSizeF logical = m_view.deviceIndependentSize();
    painter.drawPixmap(QRectF(QPointF(0, 0), logical * m_zoom), m_view, QRectF(QPointF(0, 0), m_view.size()));
}

void MagnifierWindow::wheelEvent(QWheelEvent *event) {
    // One event is one step, however large its angle.
    SetZoom(m_zoom + (event->angleDelta().y() > 0 ? 1 : -1));
    event->accept();
}

void MagnifierWindow::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Plus:
        SetZoom(m_zoom + 1);
        return;
    case Qt::Key_Minus:
        SetZoom(m_zoom - 1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void MagnifierWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The screen is grabbed 20 times a second, so the timer runs only while the window is shown.
    m_timer->start();
}

void MagnifierWindow::hideEvent(QHideEvent *event) {
    m_timer->stop();
    QWidget::hideEvent(event);
}
