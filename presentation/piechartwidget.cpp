#include "presentation/piechartwidget.h"

#include <QCursor>
#include <QLegend>
#include <QLegendMarker>
#include <QMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QToolTip>

#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// The page's dark olive and light grey (the window's style sheet does not reach into the chart's scene).
const QColor kBackground(0x1b, 0x1e, 0x15);
const QColor kText(0xd4, 0xd3, 0xc8);
const QColor kTitle(0xe0, 0xa6, 0x46);
constexpr qreal kLabelArmLength = 0.08; // short label arms, like the game's marks
const char *const kPlainLabel = "plainLabel";
// Slices in distinct muted colours on the dark page (a pie series of the chart themes shades one colour only).
const QColor kSliceColours[] = {QColor(0xe0, 0xa6, 0x46), QColor(0x8f, 0xb5, 0x73), QColor(0x6f, 0x9f, 0xc4),
                                QColor(0xc4, 0x68, 0x3d), QColor(0xc8, 0xbf, 0x96), QColor(0x4f, 0xa6, 0x9a),
                                QColor(0x9b, 0x7b, 0xb4), QColor(0xa9, 0xb0, 0x60), QColor(0xd9, 0x8c, 0x7a),
                                QColor(0x7b, 0x8a, 0x99), QColor(0xa8, 0x55, 0x3a), QColor(0x5f, 0x8a, 0x4e),
                                QColor(0x8c, 0xc3, 0xd9)};
const Qt::BrushStyle kPatterns[] = {Qt::BDiagPattern, Qt::FDiagPattern, Qt::DiagCrossPattern, Qt::HorPattern,
                                    Qt::VerPattern,   Qt::CrossPattern, Qt::Dense5Pattern};

QString FirstLine(const QString &label) {
    return label.section(u'\n', 0, 0);
}

} // namespace

PieChartWidget::PieChartWidget(const QString &name, bool labelsAllowed, QWidget *parent)
    : QChartView(parent)
    , m_labelsAllowed(labelsAllowed) {
    setObjectName(name);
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
    QLegend *legend = chart->legend();
    legend->setAlignment(Qt::AlignRight);
    legend->setLabelColor(kText);
    QFont legendFont = legend->font();
    legendFont.setPointSizeF(8);
    legend->setFont(legendFont);
    ApplyStyle();
}

void PieChartWidget::ShowSlices(const QString &chartTitle, const QString &seriesTitle,
                                const QList<ChartSlice> &slices) {
    m_pending = Slices{chartTitle, seriesTitle, slices};
    if (isVisible())
        BuildPending();
}

void PieChartWidget::BuildPending() {
    if (!m_pending)
        return;
    const Slices slices = std::move(*m_pending);
    m_pending.reset();
    Build(slices);
}

void PieChartWidget::Build(const Slices &given) {
    const QList<ChartSlice> &slices = given.slices;
    QChart *chart = this->chart();
    chart->removeAllSeries();
    chart->setTitle(given.chartTitle);
    auto *series = new QPieSeries;
    series->setName(given.seriesTitle);
    series->setPieSize(0.62);
    // Slice labels are rich text: a line break needs <br>, and a name's "&" or "<" must stay text.
    for (const ChartSlice &slice : slices)
        series->append(slice.label.toHtmlEscaped().replace(u'\n', u"<br>"_s), slice.value);
    chart->addSeries(series);
    // The legend lists what room allows (a chart of every map has more slices than that): each slice names itself
    // when the pointer rests on it.
    connect(series, &QPieSeries::hovered, this, [this](QPieSlice *slice, bool entered) {
        if (entered)
            QToolTip::showText(QCursor::pos(), slice->property(kPlainLabel).toString(), this);
        else
            QToolTip::hideText();
    });
    const QList<QPieSlice *> added = series->slices();
    for (qsizetype i = 0; i < added.size(); ++i) {
        QPieSlice *slice = added.at(i);
        QString plain = slices.at(i).label;
        slice->setProperty(kPlainLabel, plain.replace(u'\n', u' '));
        slice->setColor(kSliceColours[static_cast<size_t>(i) % std::size(kSliceColours)]);
        slice->setBorderColor(kBackground);
        slice->setLabelColor(kText);
        slice->setLabelArmLengthFactor(kLabelArmLength);
    }
    const QList<QLegendMarker *> markers = chart->legend()->markers(series);
    for (qsizetype i = 0; i < markers.size() && i < slices.size(); ++i)
        markers.at(i)->setLabel(FirstLine(slices.at(i).label).toHtmlEscaped());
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

QPieSeries *PieChartWidget::Series() {
    BuildPending();
    return CurrentSeries();
}

QPieSeries *PieChartWidget::CurrentSeries() const {
    const QList<QAbstractSeries *> series = chart()->series();
    return series.isEmpty() ? nullptr : qobject_cast<QPieSeries *>(series.constFirst());
}

QSize PieChartWidget::sizeHint() const {
    // A fixed hint: the view's own would measure the whole scene each time a layout asks.
    return {240, 180};
}

void PieChartWidget::showEvent(QShowEvent *event) {
    BuildPending();
    QChartView::showEvent(event);
}

void PieChartWidget::ApplyStyle() {
    const ChartStyle style = Style();
    chart()->legend()->setVisible(style.legend);
    QPieSeries *series = CurrentSeries();
    if (!series)
        return;
    const QList<QPieSlice *> slices = series->slices();
    for (qsizetype i = 0; i < slices.size(); ++i) {
        QPieSlice *slice = slices.at(i);
        QColor colour = slice->color();
        if (!colour.isValid())
            colour = slice->brush().color();
        slice->setBrush(QBrush(colour, style.patterns ? kPatterns[static_cast<size_t>(i) % std::size(kPatterns)]
                                                      : Qt::SolidPattern));
        slice->setLabelVisible(style.labels);
    }
}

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

void PieChartWidget::mouseDoubleClickEvent(QMouseEvent *event) {
    // The second press of a double click is not a click of its own.
    m_pressed = false;
    QChartView::mouseDoubleClickEvent(event);
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit DoubleClicked();
}
