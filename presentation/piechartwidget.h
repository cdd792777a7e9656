#pragma once

#include "presentation/piechart.h"

#include <QChartView>

#include <optional>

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
    /// A chart out of sight builds its series when it comes into view (or is asked for it): a fill rebuilds seven
    /// charts of which one at most is seen.
    void ShowSlices(const QString &chartTitle, const QString &seriesTitle, const QList<ChartSlice> &slices);

    /// The style tag, 0 at start; NextStyle moves it on and applies it.
    int StyleTag() const { return m_styleTag; }
    ChartStyle Style() const;
    void NextStyle();

    /// The chart's series, as last given to ShowSlices; none before the first.
    QPieSeries *Series();

    QSize sizeHint() const override;

signals:
    void Clicked();
    void DoubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Slices {
        QString chartTitle;
        QString seriesTitle;
        QList<ChartSlice> slices;
    };

    void Build(const Slices &slices);
    void BuildPending();
    QPieSeries *CurrentSeries() const;
    void ApplyStyle();

    bool m_labelsAllowed;
    int m_styleTag = 0;
    bool m_pressed = false;
    std::optional<Slices> m_pending;
};
