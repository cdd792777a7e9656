#include "charts/historychartwidget.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFontMetrics>
#include <QLegend>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kHint = u"Left button to zoom / Rigth button to move"_s;

// Bright enough on the dark page and still readable on the white of a saved picture.
const QList<QColor> kSeriesColours{
    QColor(0xe0, 0xa6, 0x46), QColor(0x5f, 0xb8, 0x3c), QColor(0x3f, 0x9f, 0xd0), QColor(0xd0, 0x52, 0x52),
    QColor(0xa8, 0x7c, 0xd6), QColor(0xc2, 0xb2, 0x2e), QColor(0x2f, 0xb5, 0x98), QColor(0xd6, 0x7d, 0x3c),
    QColor(0x7d, 0x8f, 0xf0), QColor(0xe0, 0x7a, 0xc0),
};
const QColor kDarkBackground(0x1b, 0x1e, 0x15);
const QColor kDarkText(0xd4, 0xd3, 0xc8);
const QColor kDarkGrid(0x3a, 0x38, 0x28);
const QColor kDarkLine(0x8a, 0x82, 0x62);

// Values written at the points stop once they would run into each other.
constexpr int kMaxPointLabels = 150;
constexpr int kPointLabelSpacing = 44;
constexpr qreal kEndMargin = 0.3; // categories' room at both ends of the bottom axis
constexpr qreal kHeadroom = 0.08; // above and below the values, so the values written at the points stay inside

} // namespace

HistoryChartWidget::HistoryChartWidget(QWidget *parent)
    : QChartView(parent) {
    setObjectName(u"ChartStats"_s);
    setToolTip(kHint);
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::RectangleRubberBand);
    setFrameShape(QFrame::NoFrame);

    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale());
    chart->setMargins(QMargins(6, 6, 6, 6));
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->hide();

    m_axisX = new QCategoryAxis(chart);
    m_axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_axisY = new QValueAxis(chart);
    chart->addAxis(m_axisX, Qt::AlignBottom);
    chart->addAxis(m_axisY, Qt::AlignLeft);
    m_axisX->setVisible(false);
    m_axisY->setVisible(false);
    setChart(chart);
    ApplyColours(false);

    connect(chart, &QChart::plotAreaChanged, this, [this] { UpdateLabels(); });
    connect(m_axisX, &QValueAxis::rangeChanged, this, [this] { UpdateLabels(); });
}

QLineSeries *HistoryChartWidget::NewSeries() {
    auto *series = new QLineSeries;
    series->setPointLabelsFormat(u"@yPoint"_s);
    series->setPointLabelsClipping(false);
    chart()->addSeries(series);
    series->attachAxis(m_axisX);
    series->attachAxis(m_axisY);
    return series;
}

void HistoryChartWidget::SetChartData(const ChartData &chartData) {
    QChart *chart = this->chart();
    chart->zoomReset();
    chart->setLocale(QLocale());
    m_categories = chartData.categories;

    // Ranges first, so that the series come into fixed axes.
    const qsizetype count = m_categories.size();
    if (count <= 1)
        m_axisX->setRange(-0.5, 0.5);
    else
        m_axisX->setRange(-kEndMargin, qreal(count - 1) + kEndMargin);
    qreal low = 0;
    qreal high = 0;
    bool any = false;
    for (const ChartSeriesData &series : chartData.series) {
        for (const QPointF &point : series.points) {
            low = any ? std::min(low, point.y()) : point.y();
            high = any ? std::max(high, point.y()) : point.y();
            any = true;
        }
    }
    const qreal span = high - low;
    if (span <= 0) {
        low -= 1;
        high += 1;
    } else {
        low -= span * kHeadroom;
        high += span * kHeadroom;
    }
    m_axisY->setRange(low, high);
    m_axisY->applyNiceNumbers();

    // Series are kept and refilled: making and dropping them is what costs with many files.
    while (m_series.size() > chartData.series.size()) {
        const std::unique_ptr<QLineSeries> dropped(m_series.takeLast());
        chart->removeSeries(dropped.get());
    }
    for (qsizetype i = 0; i < chartData.series.size(); ++i) {
        if (i == m_series.size())
            m_series.append(NewSeries());
        QLineSeries *series = m_series.at(i);
        const ChartSeriesData &source = chartData.series.at(i);
        series->setName(source.title);
        series->setColor(kSeriesColours.at(i % kSeriesColours.size()));
        series->replace(source.points);
    }

    const bool shown = !chartData.IsEmpty();
    m_axisX->setVisible(shown);
    m_axisY->setVisible(shown);
    chart->legend()->setVisible(shown);
    ApplyColours(false);
    UpdateLabels();
}

QStringList HistoryChartWidget::ShownCategoryLabels() const {
    QStringList labels = m_axisX->categoriesLabels();
    for (QString &label : labels)
        label.remove(QChar(0x200B));
    return labels;
}

void HistoryChartWidget::UpdateLabels() {
    if (m_updatingLabels)
        return;
    m_updatingLabels = true;

    const qreal width = std::max<qreal>(chart()->plotArea().width(), 100);
    const int first = std::max(0, int(std::ceil(m_axisX->min())));
    const int last = std::min(int(m_categories.size()) - 1, int(std::floor(m_axisX->max())));
    const int visible = std::max(0, last - first + 1);

    // As many labels as fit side by side, spread evenly over what is in view.
    const QFontMetrics metrics(m_axisX->labelsFont());
    int widest = 0;
    for (int i = first; i <= last; ++i)
        widest = std::max(widest, metrics.horizontalAdvance(m_categories.at(i)));
    const qreal room = widest + 2 * metrics.averageCharWidth();
    const int step = visible == 0 ? 1 : std::max(1, int(std::ceil(visible * room / width)));

    QList<std::pair<QString, int>> wanted;
    QStringList used;
    for (int i = first; i <= last; i += step) {
        // The axis takes each label once; a name repeated in another folder gets invisible marks.
        QString label = m_categories.at(i);
        while (used.contains(label))
            label += QChar(0x200B);
        used.append(label);
        wanted.append({label, i});
    }
    QList<std::pair<QString, int>> current;
    for (const QString &label : m_axisX->categoriesLabels())
        current.append({label, int(std::lround(m_axisX->endValue(label)))});
    if (current != wanted) {
        for (const auto &[label, place] : current)
            m_axisX->remove(label);
        m_axisX->setStartValue(first - 1);
        for (const auto &[label, place] : wanted)
            m_axisX->append(label, place);
    }

    const bool pointLabels =
        visible > 0 && visible * m_series.size() <= kMaxPointLabels && visible * kPointLabelSpacing <= width;
    m_pointLabels = pointLabels;
    for (QLineSeries *series : std::as_const(m_series)) {
        if (series->pointLabelsVisible() != pointLabels)
            series->setPointLabelsVisible(pointLabels);
    }
    m_updatingLabels = false;
}

void HistoryChartWidget::ApplyColours(bool onWhite) {
    const QColor text = onWhite ? QColor(Qt::black) : kDarkText;
    const QColor grid = onWhite ? QColor(0xd4, 0xd4, 0xd4) : kDarkGrid;
    const QColor line = onWhite ? QColor(0x60, 0x60, 0x60) : kDarkLine;
    QChart *chart = this->chart();
    chart->setBackgroundBrush(onWhite ? QColor(Qt::white) : kDarkBackground);
    chart->setBackgroundPen(Qt::NoPen);
    chart->legend()->setLabelColor(text);
    for (QAbstractAxis *axis : {static_cast<QAbstractAxis *>(m_axisX), static_cast<QAbstractAxis *>(m_axisY)}) {
        axis->setLabelsColor(text);
        axis->setGridLineColor(grid);
        axis->setLinePenColor(line);
    }
    for (QLineSeries *series : std::as_const(m_series))
        series->setPointLabelsColor(text);
    setBackgroundBrush(onWhite ? QColor(Qt::white) : kDarkBackground);
}

QImage HistoryChartWidget::RenderPicture() {
    const QSize size = viewport()->size();
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ApplyColours(true);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        render(&painter, QRectF(QPointF(0, 0), size), viewport()->rect());
    }
    ApplyColours(false);
    return picture;
}

bool HistoryChartWidget::SavePicture(const QString &path, QString *error) {
    const QImage picture = RenderPicture();
    const char *format = path.endsWith(u".png"_s, Qt::CaseInsensitive) ? "PNG" : "BMP";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!picture.save(&file, format)) {
        if (error)
            *error = file.error() != QFileDevice::NoError ? file.errorString() : u"The picture could not be written."_s;
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

void HistoryChartWidget::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton) {
        m_panning = true;
        m_panFrom = event->position().toPoint();
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton)
        m_zoomFrom = event->position().toPoint();
    QChartView::mousePressEvent(event);
}

void HistoryChartWidget::mouseMoveEvent(QMouseEvent *event) {
    if (m_panning) {
        const QPoint at = event->position().toPoint();
        const QPoint moved = at - m_panFrom;
        chart()->scroll(-moved.x(), moved.y());
        m_panFrom = at;
        event->accept();
        return;
    }
    QChartView::mouseMoveEvent(event);
}

void HistoryChartWidget::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton) {
        // The right button only moves the chart; it never zooms out as the view would.
        m_panning = false;
        event->accept();
        return;
    }
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && at.x() < m_zoomFrom.x() && at.y() < m_zoomFrom.y()) {
        // A rectangle dragged up and to the left zooms back out to the whole chart.
        setRubberBand(QChartView::NoRubberBand);
        QChartView::mouseReleaseEvent(event);
        setRubberBand(QChartView::RectangleRubberBand);
        chart()->zoomReset();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void HistoryChartWidget::resizeEvent(QResizeEvent *event) {
    QChartView::resizeEvent(event);
    UpdateLabels();
}
