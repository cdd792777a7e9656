#pragma once

#include "charts/zoompanchartview.h"
#include <QList>
#include <QPointF>
#include <QString>

class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

/// One key's values over time: x is the time in milliseconds since 1970 (UTC), y the value.
struct TimeSeriesData {
    QString title;
    QList<QPointF> points;
};

/// The history page's chart: a line per key over a real time axis. The left button drags a rectangle to zoom in
/// (dragged up and to the left it zooms back out), the right button drags the chart along, as on the chart page.
/// The pointer's date and the values there are told by PointerText; a double click asks for the snapshot there.
class TimeChartWidget final : public ZoomPanChartView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TimeChartWidget)

public:
    explicit TimeChartWidget(QWidget *parent = nullptr);

    /// Shows the lines at once, over the whole time they span; none empties the chart.
    void SetSeries(const QList<TimeSeriesData> &series);
    /// Shows the time from `from` to `to` (milliseconds since 1970), the value axis fitted to what is there.
    void ShowRange(qint64 from, qint64 to);
    /// The whole time the lines span.
    void ShowAll();

    const QList<QLineSeries *> &Series() const { return m_series; }
    QDateTimeAxis *TimeAxis() const { return m_axisX; }
    QValueAxis *ValueAxis() const { return m_axisY; }
    /// The snapshot time nearest to a place of the view, in milliseconds; -1 without lines.
    qint64 NearestTime(const QPointF &viewPosition) const;
    /// "date: title value, title value" of the snapshot nearest to a place of the view; empty without lines.
    QString PointerTextAt(const QPointF &viewPosition) const;

signals:
    /// The pointer moved over the chart: the date and values there.
    void PointerText(const QString &text);
    /// A double click asks for the snapshot nearest to it (milliseconds since 1970).
    void SnapshotRequested(qint64 time);

protected:
    void ZoomOut() override { ShowAll(); }
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void FitValues(qint64 from, qint64 to);
    void FitDates();

    QDateTimeAxis *m_axisX = nullptr;
    QValueAxis *m_axisY = nullptr;
    QList<QLineSeries *> m_series;
    // Empty, never in the legend: keeps a line on the axes while there are none to show.
    QLineSeries *m_anchor = nullptr;
    QList<TimeSeriesData> m_data;
};
