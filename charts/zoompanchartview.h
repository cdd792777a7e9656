#pragma once

#include <QChartView>

// A chart view that zooms as the file charts do: a rectangle dragged with the left button zooms in, one dragged up
// and to the left zooms back out to the whole chart, and a drag with the right button moves the chart.
class ZoomPanChartView : public QChartView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZoomPanChartView)

public:
    explicit ZoomPanChartView(QWidget *parent = nullptr);

protected:
    /// Back to the whole chart, after a rectangle dragged up and to the left.
    virtual void ZoomOut();
    bool IsPanning() const { return m_panning; }

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPoint m_zoomFrom;
    QPoint m_panFrom;
    bool m_panning = false;
};
