/*
 * Turns mouse drags into zooming and panning of the chart. A press records where the drag began,
 * moves scroll while the right button pans, and the release compares its position with the press
 * to tell zooming out from the base view's own zoom.
 */
#include "charts/zoompanchartview.h"

#include <QMouseEvent>

ZoomPanChartView::ZoomPanChartView(QWidget *parent)
    : QChartView(parent) {}

void ZoomPanChartView::ZoomOut() {
    chart()->zoomReset();
}

void ZoomPanChartView::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton) {
        m_panning = true;
        m_panFrom = event->position().toPoint();
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton)
        m_zoomFrom = event->position().toPoint();
    QChartView::mousePressEvent(event);
}

void ZoomPanChartView::mouseMoveEvent(QMouseEvent *event) {
    if (m_panning) {
        const QPoint at = event->position().toPoint();
        const QPoint moved = at - m_panFrom;
        // The visible area moves against the pointer, so the chart follows it: 10 right and 5 down
        // gives scroll(-10, 5).
        chart()->scroll(-moved.x(), moved.y());
        m_panFrom = at;
        event->accept();
        return;
    }
    QChartView::mouseMoveEvent(event);
}

void ZoomPanChartView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton) {
        // The right button only moves the chart; it never zooms out as the view would.
        m_panning = false;
        event->accept();
        return;
    }
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && at.x() < m_zoomFrom.x() && at.y() < m_zoomFrom.y()) {
        // Without a rubber band the base class finishes the release but has no rectangle to zoom
        // into.
        setRubberBand(QChartView::NoRubberBand);
        QChartView::mouseReleaseEvent(event);
        setRubberBand(QChartView::RectangleRubberBand);
        ZoomOut();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}
