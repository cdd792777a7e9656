#pragma once

#include "charts/chartquery.h"

#include <QChartView>
#include <QImage>
#include <QList>
#include <QStringList>

#include <utility>

class QCategoryAxis;
class QFontMetrics;
class QLineSeries;
class QValueAxis;

/// The history chart (ChartStats): line series over a category axis of files or keys, with their values written at
/// the points. The left button drags a rectangle to zoom in (dragged up and to the left it zooms back out); the
/// right button drags the chart along.
class HistoryChartWidget final : public QChartView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryChartWidget)

public:
    explicit HistoryChartWidget(QWidget *parent = nullptr);

    /// Shows `data` at once: the series, axes and legend are rebuilt before this returns. Empty data empties the
    /// chart.
    void SetChartData(const ChartData &chartData);

    int SeriesCount() const { return int(m_series.size()); }
    const QList<QLineSeries *> &Series() const { return m_series; }
    /// The labels shown along the bottom axis now (fewer than the categories when they would overlap).
    QStringList ShownCategoryLabels() const;
    /// The values written at the points now, with where they stand in the view; a value that would run into
    /// one written before it is left out.
    QList<std::pair<QString, QRectF>> PointLabels() const;
    /// A charted value as it is written at its point, in the user's number format.
    static QString PointLabelText(double value);

    /// The chart drawn on a white background into a picture of the chart's size.
    QImage RenderPicture();
    /// Writes RenderPicture whole: PNG when the name ends in ".png" (any letter case), else BMP.
    bool SavePicture(const QString &path, QString *error = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    void ApplyColours(bool onWhite);
    /// Fits the bottom labels and the legend to the chart's size; true when the labels changed.
    bool UpdateLabels();
    void LabelsMayChange();
    void LayOutNow();
    void UpdateLegend();
    static QStringList LabelLines(const QString &text, const QFontMetrics &metrics, qreal room);
    QLineSeries *NewSeries();

    QCategoryAxis *m_axisX = nullptr;
    QValueAxis *m_axisY = nullptr;
    QList<QLineSeries *> m_series;
    QStringList m_categories;
    QStringList m_shownLabels;
    QPoint m_zoomFrom;
    QPoint m_panFrom;
    bool m_panning = false;
    bool m_updatingLabels = false;
    bool m_labelsChanged = false;
    bool m_onWhite = false;
};
