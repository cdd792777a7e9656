#pragma once

#include "presentation/piechart.h"

#include <QChartView>

class QPieSeries;

/// One pie chart of the statistics page (the ch… controls): one series of slices, greatest first, and a display
/// style that a click moves on (legend, hatched slices, slice labels; ChartStyleForTag). A double click is one
/// click, then `DoubleClicked`.
class PieChartWidget final : public QChartView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PieChartWidget)

public:
    /// `labelsAllowed` false keeps the slice labels hidden in every style.
    PieChartWidget(const QString &name, bool labelsAllowed, QWidget *parent = nullptr);

    /// Replaces the series by a new one of these slices, titled `seriesTitle`, under the chart title `chartTitle`
    /// (none when empty). The chart keeps its style. The legend names each slice by the first line of its label.
    void ShowSlices(const QString &chartTitle, const QString &seriesTitle, const QList<ChartSlice> &slices);

    /// The style tag, 0 at start; NextStyle moves it on and applies it.
    int StyleTag() const { return m_styleTag; }
    ChartStyle Style() const;
    void NextStyle();

    /// The chart's series; none before the first ShowSlices.
    QPieSeries *Series() const;

signals:
    void Clicked();
    void DoubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void ApplyStyle();

    bool m_labelsAllowed;
    int m_styleTag = 0;
    bool m_pressed = false;
};
