#pragma once

#include "charts/chartquery.h"

#include "charts/zoompanchartview.h"
#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QStringList>

#include <algorithm>
#include <utility>

class QCategoryAxis;
class QFontMetrics;
class QLineSeries;
class QValueAxis;

/// The history chart (ChartStats): line series over a category axis of files or keys, with their values written at
/// the points. The left button drags a rectangle to zoom in (dragged up and to the left it zooms back out); the
/// right button drags the chart along.
///
/// Up to a number of lines each is a Qt Charts series with its legend entry. Beyond it the legend could not be read
/// anyway, and a series costs tens of kilobytes: the widget then draws the lines itself from one list of points, in
/// the same pens and through the same axes, and a single empty series keeps the chart's zoom and mapping working.
class HistoryChartWidget final : public ZoomPanChartView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryChartWidget)

public:
    explicit HistoryChartWidget(QWidget *parent = nullptr);

    /// Shows `data` at once: the series, axes and legend are rebuilt before this returns. Empty data empties the
    /// chart.
    void SetChartData(const ChartData &chartData);

    /// From this many lines on the widget draws them itself.
    static constexpr int kDrawnLinesFrom = 50;

    /// The lines charted, however they are drawn.
    int SeriesCount() const { return int(m_lineEnds.size()); }
    /// The lines as Qt Charts series; empty when the widget draws them itself.
    const QList<QLineSeries *> &Series() const { return m_series; }
    /// Whether the widget draws the lines itself rather than as series.
    bool DrawsLines() const { return m_carrier != nullptr; }
    /// The lines' points where they stand in the view, as they are drawn whichever way (clipping aside).
    QList<QPolygonF> LinePositions() const;
    /// Moves the number of lines from which the widget draws them itself; takes effect with the next data.
    void SetDrawnLinesFrom(int lines) { m_drawnLinesFrom = std::max(1, lines); }
    /// The labels shown along the bottom axis now (fewer than the categories when they would overlap).
    QStringList ShownCategoryLabels() const;
    /// The values written at the points now, with where they stand in the view; a value that would run into
    /// one written before it is left out.
    QList<std::pair<QString, QRectF>> PointLabels() const;
    /// What the empty chart says: why there is no chart.
    void SetEmptyText(const QString &text);
    QString EmptyText() const { return m_emptyText; }
    /// The part of each name that tells it from the others (snapshots of one player differ in their date only): the
    /// names without what all of them share at both ends, cut at word boundaries.
    static QStringList DistinctParts(const QStringList &names);

    /// A charted value as it is written at its point, in the user's number format.
    static QString PointLabelText(double value);

    /// The chart drawn on a white background into a picture of the chart's size.
    QImage RenderPicture();
    /// Writes RenderPicture whole: PNG when the name ends in ".png" (any letter case), else BMP.
    bool SavePicture(const QString &path, QString *error = nullptr);

protected:
    void ZoomOut() override;
    void resizeEvent(QResizeEvent *event) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    void ApplyColours(bool onWhite);
    /// Fits the bottom labels and the legend to the chart's size; true when the labels changed.
    bool UpdateLabels();
    void LabelsMayChange();
    void LayOutNow();
    /// True while the bottom axis shows every category, as SetChartData or the last fit left it.
    bool ShowsWhole() const;
    /// Widens the whole chart's bottom axis so that the last label stands inside; true when it did.
    bool FitLastLabel();
    void RefitWhole();
    void UpdateLegend();
    static QStringList LabelLines(const QString &text, const QFontMetrics &metrics, qreal room);
    QLineSeries *NewSeries();
    bool LegendFits(int entries) const;
    void DrawLines(QPainter *painter) const;

    QCategoryAxis *m_axisX = nullptr;
    QValueAxis *m_axisY = nullptr;
    QList<QLineSeries *> m_series;
    // Keeps the axes' domain for lines the widget draws: zooming, scrolling and mapping go through a series.
    QLineSeries *m_carrier = nullptr;
    // Every line's points one after another, and where each line ends: what the labels and drawn lines read.
    QList<QPointF> m_points;
    QList<qsizetype> m_lineEnds;
    int m_drawnLinesFrom = kDrawnLinesFrom;
    QStringList m_categories;
    QStringList m_shownLabels;
    // The bottom axis of the whole chart: as the categories ask, and as far right as its last label needs.
    qreal m_wholeMin = -0.5;
    qreal m_baseMax = 0.5;
    qreal m_wholeMax = 0.5;
    // The last bottom label shown: its category and the width of its widest line.
    int m_lastLabelPlace = -1;
    qreal m_lastLabelWidth = 0;
    bool m_updatingLabels = false;
    bool m_labelsChanged = false;
    bool m_onWhite = false;
    QString m_emptyText;
};
