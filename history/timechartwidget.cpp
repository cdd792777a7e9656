/*
 * Draws lines of values over a date axis and finds the snapshot time nearest to the pointer.
 * SetSeries replaces the lines and keeps a copy of their points in m_data, from which the ranges,
 * the value axis and the pointer lookups are worked out. Times are milliseconds since 1970, and
 * the points of a line must be in ascending time order because they are searched by bisection.
 * Moving the mouse reports the values as text, and a left double click asks for the snapshot at
 * that time.
 */
#include "history/timechartwidget.h"

#include <QDateTime>
#include <QDateTimeAxis>
#include <QFontMetrics>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
const QString kHint = u"Left button to zoom / Right button to move / Double click to show that snapshot"_s;
const QString kDateFormat = u"d MMM yyyy"_s;
constexpr int kMostDates = 7;
constexpr int kDateGap = 16; // between two dates along the time axis
} // namespace

TimeChartWidget::TimeChartWidget(QWidget *parent)
    : ZoomPanChartView(parent) {
    setObjectName(u"chHistory"_s);
    setToolTip(kHint);
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::RectangleRubberBand);
    // Move events are needed with no button pressed, to report the values under the pointer.
    setMouseTracking(true);
    // The view's own chart: one set on the view later would leave this one behind.
    QChart *chart = this->chart();
    chart->setTheme(QChart::ChartThemeDark);
    chart->legend()->setAlignment(Qt::AlignBottom);
    m_axisX = new QDateTimeAxis(chart);
    m_axisX->setFormat(kDateFormat);
    m_axisX->setTickCount(kMostDates);
    m_axisX->setLabelsVisible(true);
    m_axisY = new QValueAxis(chart);
    m_axisY->setLabelFormat(u"%.10g"_s);
    chart->addAxis(m_axisX, Qt::AlignBottom);
    chart->addAxis(m_axisY, Qt::AlignLeft);
    // A date axis laid out while no line is attached to it never makes its labels, whatever lines come later.
    m_anchor = new QLineSeries(chart);
    // The anchor stays out of m_series, so SetSeries never removes it and the axes keep an
    // attached line.
    chart->addSeries(m_anchor);
    m_anchor->attachAxis(m_axisX);
    m_anchor->attachAxis(m_axisY);
    // The anchor has no points or title to explain, so its legend entry is hidden.
    for (QLegendMarker *marker : chart->legend()->markers(m_anchor))
        marker->setVisible(false);
    connect(chart, &QChart::plotAreaChanged, this, &TimeChartWidget::FitDates);
}

void TimeChartWidget::FitDates() {
    // As many dates as fit side by side: the axis cuts those it has no room for with an ellipsis.
    const QLocale locale = chart()->localizeNumbers() ? chart()->locale() : QLocale::c();
    const QFontMetrics metrics(m_axisX->labelsFont());
    int widest = 0;
    // Month names differ in width, so all twelve are measured. Day 28 exists in every month and
    // has two digits.
    for (int month = 1; month <= 12; ++month)
        widest = std::max(widest, metrics.horizontalAdvance(locale.toString(QDate(2000, month, 28), kDateFormat)));
    // With dates 80 pixels wide, a 600-pixel plot gives 600 / 96 = 6 dates; 1000 pixels would give
    // 10 and are cut to 7, and 100 pixels still get 2.
    const int dates = std::clamp(int(chart()->plotArea().width()) / (widest + kDateGap), 2, kMostDates);
    if (dates != m_axisX->tickCount())
        m_axisX->setTickCount(dates);
}

void TimeChartWidget::SetSeries(const QList<TimeSeriesData> &series) {
    QChart *chart = this->chart();
    for (QLineSeries *line : std::as_const(m_series)) {
        chart->removeSeries(line);
        // removeSeries gives ownership back to the caller, so the line has to be deleted here.
        delete line;
    }
    m_series.clear();
    m_data = series;
    for (const TimeSeriesData &values : series) {
        auto *line = new QLineSeries(chart);
        line->setName(values.title);
        line->replace(values.points);
        // The line must belong to the chart before axes can be attached to it.
        chart->addSeries(line);
        line->attachAxis(m_axisX);
        line->attachAxis(m_axisY);
        m_series.append(line);
    }
    ShowAll();
}

void TimeChartWidget::ShowAll() {
    qint64 first = std::numeric_limits<qint64>::max();
    qint64 last = std::numeric_limits<qint64>::min();
    for (const TimeSeriesData &line : std::as_const(m_data)) {
        if (line.points.isEmpty())
            continue;
        first = std::min(first, qint64(line.points.constFirst().x()));
        last = std::max(last, qint64(line.points.constLast().x()));
    }
    // The limits are still crossed when no line has a point; the last 24 hours are shown then.
    if (first > last) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        first = now - 86400000;
        last = now;
    }
    // A single moment has no width to draw, so it is put in the middle of one day, with twelve
    // hours on either side.
    if (first == last) {
        first -= 43200000;
        last += 43200000;
    }
    ShowRange(first, last);
}

void TimeChartWidget::ShowRange(qint64 from, qint64 to) {
    // Reset first: a reset after setRange could put back the range from before the zoom.
    chart()->zoomReset();
    m_axisX->setRange(QDateTime::fromMSecsSinceEpoch(from), QDateTime::fromMSecsSinceEpoch(to));
    FitValues(from, to);
}

void TimeChartWidget::FitValues(qint64 from, qint64 to) {
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (const TimeSeriesData &line : std::as_const(m_data)) {
        // The points are in time order: only those of the range count.
        const auto begin = std::lower_bound(line.points.cbegin(), line.points.cend(), double(from),
                                            [](const QPointF &p, double x) { return p.x() < x; });
        // Walks from the first point at or after the start to the last one not beyond the end,
        // both ends included.
        for (auto it = begin; it != line.points.cend() && it->x() <= double(to); ++it) {
            low = std::min(low, it->y());
            high = std::max(high, it->y());
        }
    }
    // No point lies in the range, so the axis falls back to 0 to 1 before the margin is added.
    if (low > high) {
        low = 0;
        high = 1;
    }
    // The margin is 5% of the spread: 100 to 300 becomes 90 to 310. A flat line uses 5% of its own
    // value but at least 1, so a flat 1000 gets 950 to 1050 and a flat 0 gets -1 to 1.
    const double margin = high > low ? (high - low) * 0.05 : std::max(1.0, std::abs(high) * 0.05);
    m_axisY->setRange(low - margin, high + margin);
    m_axisY->applyNiceNumbers();
}

// Returns the time of the point nearest along the time axis, whatever its height, or -1 when there
// is no point.
qint64 TimeChartWidget::NearestTime(const QPointF &viewPosition) const {
    if (m_data.isEmpty())
        return -1;
    // The position goes from the view to the scene, to the chart and then to axis values.
    const double at = chart()->mapToValue(chart()->mapFromScene(mapToScene(viewPosition.toPoint()))).x();
    qint64 best = -1;
    double bestDistance = std::numeric_limits<double>::max();
    for (const TimeSeriesData &line : m_data) {
        const auto it = std::lower_bound(line.points.cbegin(), line.points.cend(), at,
                                         [](const QPointF &p, double x) { return p.x() < x; });
        // The nearest point is either the first at or after the position or the one before it.
        // With points at 10, 20 and 30, position 24 finds 30 and then prefers 20; at 25 the tie
        // keeps 30. Past the last point only the one before counts, and an empty line gives none.
        for (auto candidate : {it, it == line.points.cbegin() ? it : it - 1}) {
            if (candidate == line.points.cend())
                continue;
            const double distance = std::abs(candidate->x() - at);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = qint64(candidate->x());
            }
        }
    }
    return best;
}

QString TimeChartWidget::PointerTextAt(const QPointF &viewPosition) const {
    const qint64 time = NearestTime(viewPosition);
    if (time < 0)
        return QString();
    const QLocale locale;
    QStringList values;
    for (const TimeSeriesData &line : m_data) {
        const auto it = std::lower_bound(line.points.cbegin(), line.points.cend(), double(time),
                                         [](const QPointF &p, double x) { return p.x() < x; });
        // A line without a point at exactly this time is left out of the text, for example where
        // its value was not a number.
        if (it != line.points.cend() && qint64(it->x()) == time)
            values.append(line.title + u' ' + locale.toString(it->y(), 'g', 10));
    }
    return locale.toString(QDateTime::fromMSecsSinceEpoch(time), QLocale::ShortFormat) + u": "_s + values.join(u", "_s);
}

void TimeChartWidget::mouseMoveEvent(QMouseEvent *event) {
    // Nothing is reported during panning, and an empty text is not sent, so the last one stays on
    // display.
    if (!IsPanning()) {
        const QString text = PointerTextAt(event->position());
        if (!text.isEmpty())
            emit PointerText(text);
    }
    ZoomPanChartView::mouseMoveEvent(event);
}

void TimeChartWidget::mouseDoubleClickEvent(QMouseEvent *event) {
    const qint64 time = NearestTime(event->position());
    // Handled here only for the left button with a point to go to; the time is sent in
    // milliseconds.
    if (event->button() == Qt::LeftButton && time >= 0) {
        emit SnapshotRequested(time);
        event->accept();
        return;
    }
    QChartView::mouseDoubleClickEvent(event);
}
