#pragma once

#include "presentation/piechart.h"

#include <QChartView>
#include <QFont>
#include <QRect>
#include <QStringList>

#include <optional>

class QPieSeries;

/// One pie chart of the statistics page (the ch… controls): one series of slices, greatest first, and a display
/// style that a click moves on (legend, hatched slices, slice labels; ChartStyleForTag). A double click is one
/// click, then `DoubleClicked`. From the keyboard, Space is a click and Enter a double click. Screen readers find
/// its slices as its children, each with its name, value and share.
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

    /// The slices as last given, greatest first, whether or not the series is built yet.
    const QList<ChartSlice> &ShownSlices() const { return m_slices; }
    /// The colour of the slice at `index` (greatest first).
    static QColor SliceColour(qsizetype index);

    /// The legend as drawn right of the pie: one entry per slice, in columns, each with its (possibly shortened)
    /// label; none while the style hides the legend.
    struct LegendLayout {
        QList<QRect> entries;
        QStringList labels;
        int width = 0; ///< taken from the chart's right side
    };
    LegendLayout Legend() const;

    /// A slice as a screen reader hears it: its name, its value as shown and its share of the whole pie.
    static QString SliceText(const QList<ChartSlice> &slices, qsizetype index);

signals:
    void Clicked();
    void DoubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;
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
    void LayOutLegend();

    bool m_labelsAllowed;
    int m_styleTag = 0;
    bool m_pressed = false;
    std::optional<Slices> m_pending;
    QList<ChartSlice> m_slices;
    QFont m_legendFont;
};
