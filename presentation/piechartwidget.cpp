/*
 * Draws one pie chart with its own legend and turns mouse and keyboard input into Clicked and
 * DoubleClicked. ShowSlices records the data at once, but Build makes the series only when the
 * chart is visible, comes into view or is asked for it through Series. Legend works out the legend
 * from m_slices, the style tag, the title and the widget's size, both for the chart's margin and
 * for each paint. Colours and hatches go by slice index alone, which keeps pie and legend in step.
 * The accessibility classes read m_slices too, so they do not depend on the series being built.
 */
#include "presentation/piechartwidget.h"

#include "widgets/fittedtext.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCursor>
#include <QKeyEvent>
#include <QLegend>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QResizeEvent>
#include <QToolTip>

#include <algorithm>
#include <iterator>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// The page's dark olive and light grey (the window's style sheet does not reach into the chart's scene).
const QColor kBackground(0x1b, 0x1e, 0x15);
const QColor kText(0xd4, 0xd3, 0xc8);
const QColor kTitle(0xe0, 0xa6, 0x46);
constexpr qreal kLabelArmLength = 0.08; // short label arms, like the game's marks
// Dynamic property of each QPieSlice holding its label as plain text for the tooltip, since the
// label given to the series is HTML.
const char *const kPlainLabel = "plainLabel";
// Slices in colours told apart on the dark page, for as many slices as a table has rows (the maps' 25): no two of
// them, nor any of them and the page, closer than a clear step of lightness or hue.
const QRgb kSliceColours[] = {QRgb(0xe0a646), QRgb(0x8fb573), QRgb(0x6f9fc4), QRgb(0xc4683d), QRgb(0xe539e5),
                              QRgb(0x39e539), QRgb(0x23238c), QRgb(0xb72d72), QRgb(0xc8e539), QRgb(0xd895e5),
                              QRgb(0x39e5e5), QRgb(0x39e58f), QRgb(0x3939e5), QRgb(0xe595a2), QRgb(0x238c23),
                              QRgb(0x238c7a), QRgb(0x677ce5), QRgb(0x735b8c), QRgb(0xe53956), QRgb(0xe5bd95),
                              QRgb(0x8c723f), QRgb(0x8c3f4b), QRgb(0x8c238c), QRgb(0xbb67e5), QRgb(0x8c8c23)};
constexpr qreal kSmallestLabelledShare = 4.0; // percent: smaller slices are named by the legend only
// Legend measures in pixels. Legend and drawForeground must share them, or the text would not
// start where its column was measured.
constexpr int kLegendSwatch = 10;
constexpr int kLegendGap = 4;
constexpr int kLegendColumnGap = 10;
constexpr int kLegendMargin = 6;
// Hatches by slice index, repeating after seven: slice 7 has the hatch of slice 0 but not its
// colour, as the colours repeat only after 25.
const Qt::BrushStyle kPatterns[] = {Qt::BDiagPattern, Qt::FDiagPattern, Qt::DiagCrossPattern, Qt::HorPattern,
                                    Qt::VerPattern,   Qt::CrossPattern, Qt::Dense5Pattern};

QString FirstLine(const QString &label) {
    return label.section(u'\n', 0, 0);
}

// One slice as a screen reader sees it: a list item of the chart, read from the chart's slices as they are now.
class SliceAccessible final : public QAccessibleInterface {
public:
    SliceAccessible(PieChartWidget *chart, int index)
        : m_chart(chart)
        , m_index(index) {}

    // Turns false when the chart is gone or a refill left fewer slices: with 5 slices, the
    // interface of index 5 is invalid until the list grows again.
    bool isValid() const override { return m_chart && m_index < m_chart->ShownSlices().size(); }
    // A slice has no QObject, so PieChartAccessible has to register and delete these interfaces by
    // id.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_chart ? m_chart->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_chart); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid())
            return {};
        const ChartSlice &slice = m_chart->ShownSlices().at(m_index);
        switch (kind) {
        case QAccessible::Name:
            return PieChartWidget::SliceText(m_chart->ShownSlices(), m_index);
        case QAccessible::Value:
            // All after the label's first line, joined into one line; empty when the label has
            // only one.
            return slice.label.section(u'\n', 1).replace(u'\n', u' ');
        default:
            return {};
        }
    }

    // No outline is worked out for the single slice: the whole chart's area in screen coordinates
    // stands for it.
    QRect rect() const override {
        return m_chart ? QRect(m_chart->mapToGlobal(QPoint(0, 0)), m_chart->size()) : QRect();
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !m_chart || !m_chart->isVisible();
        return state;
    }

private:
    // Becomes null when the chart is destroyed, so an interface that outlives it reports itself
    // invalid instead of following a dangling pointer.
    QPointer<PieChartWidget> m_chart;
    // A position in ShownSlices, not a certain slice: after a refill the same interface speaks for
    // whatever now stands there.
    int m_index;
};

// The chart with its slices as children (the view's scroll bars and viewport say nothing to a listener).
class PieChartAccessible final : public QAccessibleWidget {
public:
    explicit PieChartAccessible(PieChartWidget *chart)
        : QAccessibleWidget(chart, QAccessible::Chart) {}

    // The slice interfaces have no QObject whose end would remove them from Qt's accessibility
    // cache, so they are deleted here.
    ~PieChartAccessible() override {
        for (const QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return Chart() ? static_cast<int>(Chart()->ShownSlices().size()) : 0; }

    // Creates interfaces on demand up to `index`: asking for child 3 first makes 0 to 3. The list
    // never shrinks; after a refill with fewer slices childCount hides the surplus, which serves
    // again when there are more.
    QAccessibleInterface *child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        while (m_children.size() <= index) {
            auto *slice = new SliceAccessible(Chart(), static_cast<int>(m_children.size()));
            m_children << QAccessible::registerAccessibleInterface(slice);
        }
        return QAccessible::accessibleInterface(m_children.at(index));
    }

    // An interface left over from a longer pie is still in m_children but lies past childCount, so
    // it is reported as no child.
    int indexOfChild(const QAccessibleInterface *child) const override {
        for (qsizetype i = 0; i < m_children.size() && i < childCount(); ++i) {
            if (QAccessible::accessibleInterface(m_children.at(i)) == child)
                return static_cast<int>(i);
        }
        return -1;
    }

    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

private:
    // The cast holds because the constructor takes nothing but a PieChartWidget.
    PieChartWidget *Chart() const { return static_cast<PieChartWidget *>(widget()); }

    // Ids of the slice interfaces, each at the index of its slice; mutable because the const
    // child() fills the list.
    mutable QList<QAccessible::Id> m_children;
};

// Null for an object of another class lets Qt go on to its other factories.
QAccessibleInterface *PieChartAccessibleFactory(const QString &, QObject *object) {
    if (auto *chart = qobject_cast<PieChartWidget *>(object))
        return new PieChartAccessible(chart);
    return nullptr;
}

} // namespace

PieChartWidget::PieChartWidget(const QString &name, bool labelsAllowed, QWidget *parent)
    : QChartView(parent)
    , m_labelsAllowed(labelsAllowed) {
    // A static initialiser runs once per process: the first chart installs the factory, later ones
    // skip it.
    static const bool accessible = [] {
        QAccessible::installFactory(PieChartAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessible)
    setObjectName(name);
    // Without keyboard focus keyPressEvent would get no keys.
    setFocusPolicy(Qt::StrongFocus);
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    QChart *chart = this->chart();
    chart->setTheme(QChart::ChartThemeDark);
    chart->setBackgroundBrush(kBackground);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setTitleBrush(kTitle);
    QFont title = chart->titleFont();
    title.setBold(true);
    chart->setTitleFont(title);
    // The chart's own legend lists what one column holds (13 of the maps' 25): the legend is drawn here instead, in
    // as many columns as the slices need.
    chart->legend()->setVisible(false);
    m_legendFont = font();
    m_legendFont.setPointSizeF(8);
    // There is no series yet, so this only sets the margins.
    ApplyStyle();
}

void PieChartWidget::ShowSlices(const QString &chartTitle, const QString &seriesTitle,
                                const QList<ChartSlice> &slices) {
    // Replaces a pie still waiting to be built: of several fills while hidden, only the last is
    // built.
    m_pending = Slices{chartTitle, seriesTitle, slices};
    // Kept apart from m_pending, which is emptied on building: legend and screen readers need the
    // slices before and after that.
    m_slices = slices;
    setAccessibleName(chartTitle.isEmpty() ? seriesTitle : chartTitle);
    if (isVisible())
        BuildPending();
}

void PieChartWidget::BuildPending() {
    if (!m_pending)
        return;
    // Taken out and cleared first, so further calls do nothing until the next ShowSlices.
    const Slices slices = std::move(*m_pending);
    m_pending.reset();
    Build(slices);
}

void PieChartWidget::Build(const Slices &given) {
    const QList<ChartSlice> &slices = given.slices;
    QChart *chart = this->chart();
    // The chart owns its series: this deletes the old one with its slices and its hovered
    // connection, and addSeries below hands over the new one.
    chart->removeAllSeries();
    chart->setTitle(given.chartTitle);
    auto *series = new QPieSeries;
    series->setName(given.seriesTitle);
    series->setPieSize(0.62);
    // Slice labels are rich text: a line break needs <br>, and a name's "&" or "<" must stay text.
    for (const ChartSlice &slice : slices)
        series->append(slice.label.toHtmlEscaped().replace(u'\n', u"<br>"_s), slice.value);
    chart->addSeries(series);
    // Each slice names itself when the pointer rests on it, the small ones without a label too.
    connect(series, &QPieSeries::hovered, this, [this](QPieSlice *slice, bool entered) {
        if (entered)
            QToolTip::showText(QCursor::pos(), slice->property(kPlainLabel).toString(), this);
        else
            QToolTip::hideText();
    });
    // Slices come back in the order they were appended, so index i is the same slice here, in the
    // given list and in the legend.
    const QList<QPieSlice *> added = series->slices();
    for (qsizetype i = 0; i < added.size(); ++i) {
        QPieSlice *slice = added.at(i);
        QString plain = slices.at(i).label;
        slice->setProperty(kPlainLabel, plain.replace(u'\n', u' '));
        slice->setColor(SliceColour(i));
        slice->setBorderColor(kBackground);
        slice->setLabelColor(kText);
        slice->setLabelArmLengthFactor(kLabelArmLength);
    }
    // A new series shows the chart's style, so the next click moves on from what is seen.
    ApplyStyle();
}

ChartStyle PieChartWidget::Style() const {
    return ChartStyleForTag(m_styleTag, m_labelsAllowed);
}

void PieChartWidget::NextStyle() {
    m_styleTag = NextChartStyleTag(m_styleTag);
    ApplyStyle();
}

// Builds a waiting pie first, so the caller does not get the series of an earlier fill.
QPieSeries *PieChartWidget::Series() {
    BuildPending();
    return CurrentSeries();
}

// Builds nothing, unlike Series, so ApplyStyle can run on a hidden chart without forcing its
// pending build.
QPieSeries *PieChartWidget::CurrentSeries() const {
    const QList<QAbstractSeries *> series = chart()->series();
    return series.isEmpty() ? nullptr : qobject_cast<QPieSeries *>(series.constFirst());
}

QColor PieChartWidget::SliceColour(qsizetype index) {
    return QColor(kSliceColours[static_cast<std::size_t>(index) % std::size(kSliceColours)]);
}

// Entries fill one column from top to bottom, then the next. With a height of 180, no title and a
// line of 15, rows is (180 - 6 - 6) / 15 = 11, and 25 slices need (25 + 10) / 11 = 3 columns.
PieChartWidget::LegendLayout PieChartWidget::Legend() const {
    LegendLayout legend;
    if (!Style().legend || m_slices.isEmpty())
        return legend;
    const QFontMetrics metrics(m_legendFont);
    const int line = metrics.height() + 2;
    const QString title = chart()->title();
    const int top = kLegendMargin + (title.isEmpty() ? 0 : QFontMetrics(chart()->titleFont()).height() + kLegendGap);
    // At least one row: a chart too low for a single line would otherwise cause a division by zero
    // below.
    const int rows = std::max(1, (height() - top - kLegendMargin) / line);
    const int columns = static_cast<int>((m_slices.size() + rows - 1) / rows);
    // Each column as wide as its longest label. The pie keeps a square as high as the chart, and at least half the
    // width; where the columns do not fit beside it, the narrower keep their width and the wider share the rest.
    QList<int> widths(columns, 0);
    for (qsizetype i = 0; i < m_slices.size(); ++i) {
        int &widest = widths[i / rows];
        widest = std::max(widest, metrics.horizontalAdvance(FirstLine(m_slices.at(i).label)));
    }
    // A chart of 240 by 180 gives the legend max(120, 60) = 120; with three columns, 120 - 6 - 3 *
    // 24 = 42 is left for text.
    const int share = std::max(width() / 2, width() - height());
    int room = share - kLegendMargin - columns * (kLegendSwatch + kLegendGap + kLegendColumnGap);
    QList<int> narrowestFirst(columns);
    std::iota(narrowestFirst.begin(), narrowestFirst.end(), 0);
    std::stable_sort(narrowestFirst.begin(), narrowestFirst.end(),
                     [&widths](int a, int b) { return widths.at(a) < widths.at(b); });
    int open = columns;
    // Each column gets at most an equal part of what is left. With 42 for widths 10, 30 and 40,
    // the first needs only 10 of its 14, the second is cut to 32 / 2 = 16 and the last gets the
    // remaining 16. The lower bound 0 covers a room that is already negative.
    for (const int column : std::as_const(narrowestFirst)) {
        widths[column] = std::clamp(room / open--, 0, widths.at(column));
        room -= widths.at(column);
    }
    QList<int> lefts(columns, 0);
    int used = 0;
    for (int column = 0; column < columns; ++column) {
        lefts[column] = used;
        used += kLegendSwatch + kLegendGap + widths.at(column) + kLegendColumnGap;
    }
    // `used` counts a gap after the last column too; adding it back puts the legend's right edge
    // exactly at the margin. The width below drops the same gap.
    const int left = width() - kLegendMargin - used + kLegendColumnGap;
    for (qsizetype i = 0; i < m_slices.size(); ++i) {
        const int column = static_cast<int>(i / rows);
        const int row = static_cast<int>(i % rows);
        legend.entries << QRect(left + lefts.at(column), top + row * line,
                                kLegendSwatch + kLegendGap + widths.at(column), line);
        legend.labels << FittedText(metrics, FirstLine(m_slices.at(i).label), widths.at(column));
    }
    legend.width = used - kLegendColumnGap + kLegendMargin;
    return legend;
}

// The right margin keeps the pie clear of the legend. The explicit update is needed because the
// legend is painted in the foreground and can change while the margins stay equal, as when only
// the hatching changes.
void PieChartWidget::LayOutLegend() {
    const LegendLayout legend = Legend();
    chart()->setMargins(QMargins(4, 4, 4 + legend.width, 4));
    viewport()->update();
}

void PieChartWidget::drawForeground(QPainter *painter, const QRectF &rect) {
    QChartView::drawForeground(painter, rect);
    const LegendLayout legend = Legend();
    if (legend.entries.isEmpty())
        return;
    const ChartStyle style = Style();
    painter->save();
    painter->setFont(m_legendFont);
    for (qsizetype i = 0; i < legend.entries.size(); ++i) {
        const QRect entry = legend.entries.at(i);
        const QRect swatch(entry.left(), entry.center().y() - kLegendSwatch / 2, kLegendSwatch, kLegendSwatch);
        // A hatch leaves gaps, so the swatch is first cleared to the page colour and shows the
        // same contrast as the slice.
        painter->fillRect(swatch, kBackground);
        painter->fillRect(swatch, QBrush(SliceColour(i),
                                         style.patterns ? kPatterns[static_cast<std::size_t>(i) % std::size(kPatterns)]
                                                        : Qt::SolidPattern));
        painter->setPen(kText);
        painter->drawText(entry.adjusted(kLegendSwatch + kLegendGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          legend.labels.at(i));
    }
    painter->restore();
}

// The legend's rows follow from the height and its share from the width, so a new size means a new
// margin.
void PieChartWidget::resizeEvent(QResizeEvent *event) {
    QChartView::resizeEvent(event);
    LayOutLegend();
}

// With values 30 and 10, the slice labelled "A", line break, "30" reads as "A, 30, 75.00 %" in a
// locale with a decimal point. The share is left out when the values do not add up to more than 0,
// and an index out of range gives an empty text.
QString PieChartWidget::SliceText(const QList<ChartSlice> &slices, qsizetype index) {
    if (index < 0 || index >= slices.size())
        return {};
    double whole = 0;
    for (const ChartSlice &slice : slices)
        whole += slice.value;
    const ChartSlice &slice = slices.at(index);
    const QString share = whole > 0 ? QLocale().toString(slice.value * 100.0 / whole, 'f', 2) + u" %"_s : QString();
    QStringList parts{FirstLine(slice.label)};
    const QString value = slice.label.section(u'\n', 1).replace(u'\n', u' ');
    if (!value.isEmpty())
        parts << value;
    if (!share.isEmpty())
        parts << share;
    return parts.join(u", "_s);
}

QSize PieChartWidget::sizeHint() const {
    // A fixed hint: the view's own would measure the whole scene each time a layout asks.
    return {240, 180};
}

// Builds before the base class handles the event, so the pie is there when the chart is first
// painted.
void PieChartWidget::showEvent(QShowEvent *event) {
    BuildPending();
    QChartView::showEvent(event);
}

// Brings margin, hatching and labels in line with the current style. It runs on each new series as
// well as on each style change, since new slices start without the style.
void PieChartWidget::ApplyStyle() {
    const ChartStyle style = Style();
    LayOutLegend();
    QPieSeries *series = CurrentSeries();
    if (!series)
        return;
    const QList<QPieSlice *> slices = series->slices();
    for (qsizetype i = 0; i < slices.size(); ++i) {
        QPieSlice *slice = slices.at(i);
        // The colour is read back from the slice, so a new brush changes the pattern and nothing
        // else.
        QColor colour = slice->color();
        if (!colour.isValid())
            colour = slice->brush().color();
        slice->setBrush(QBrush(colour, style.patterns ? kPatterns[static_cast<size_t>(i) % std::size(kPatterns)]
                                                      : Qt::SolidPattern));
        // A small slice's label would print over its neighbours'.
        slice->setLabelVisible(style.labels && slice->percentage() * 100.0 >= kSmallestLabelledShare);
    }
}

// A press only arms the click and the release fires it. Pressing another button meanwhile disarms
// it.
void PieChartWidget::mousePressEvent(QMouseEvent *event) {
    m_pressed = event->button() == Qt::LeftButton;
    QChartView::mousePressEvent(event);
    event->accept(); // the chart's clicks are its own, not its box's
}

void PieChartWidget::mouseReleaseEvent(QMouseEvent *event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton;
    m_pressed = false;
    QChartView::mouseReleaseEvent(event);
    event->accept();
    if (click)
        emit Clicked();
}

// Space and Enter emit the same signals as the mouse; other keys keep their meaning in the base
// view.
void PieChartWidget::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Space:
        emit Clicked();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit DoubleClicked();
        break;
    default:
        QChartView::keyPressEvent(event);
    }
}

// Qt sends press, release, double click, release. The first release emits Clicked, this handler
// emits DoubleClicked, and the last release finds m_pressed false and emits nothing.
void PieChartWidget::mouseDoubleClickEvent(QMouseEvent *event) {
    // The second press of a double click is not a click of its own.
    m_pressed = false;
    QChartView::mouseDoubleClickEvent(event);
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit DoubleClicked();
}
