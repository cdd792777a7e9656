#include "charts/historychartwidget.h"

#include "widgets/fittedtext.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QSaveFile>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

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

// Beyond this many points in view the values are not written at all.
constexpr int kMaxPointLabels = 400;
constexpr int kPointLabelLift = 5;     // between a point and the value written above it
constexpr int kLegendWidth = 150;      // the longest legend label, shortened in its middle beyond
constexpr int kLegendEntrySpacing = 4; // between two legend lines
constexpr int kMaxLabelLines = 3;      // a bottom label that needs more lines is left out, as when it overlapped
constexpr qreal kLabelShare = 0.8;     // of the room between two bottom labels, the rest keeps them apart
constexpr qreal kAxisLabelPadding = 6; // the axis cuts a bottom label a little narrower than its share
constexpr qreal kLabelEdge = 3;        // a bottom label's own margin beyond its text, and a pixel more
constexpr qreal kEndMargin = 0.3;      // categories' room at both ends of the bottom axis
constexpr qreal kHeadroom = 0.08;      // above and below the values, so the values written at the points stay inside

} // namespace

HistoryChartWidget::HistoryChartWidget(QWidget *parent)
    : ZoomPanChartView(parent) {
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
    // Beside the chart, one line a file: a dozen snapshots and more are still each named.
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->hide();

    m_axisX = new QCategoryAxis(chart);
    m_axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_axisY = new QValueAxis(chart);
    chart->addAxis(m_axisX, Qt::AlignBottom);
    chart->addAxis(m_axisY, Qt::AlignLeft);
    m_axisX->setVisible(false);
    m_axisY->setVisible(false);
    // The view made a chart of its own, which it gives up on setChart without freeing it.
    QChart *defaultChart = QChartView::chart();
    setChart(chart);
    if (defaultChart && defaultChart != chart)
        defaultChart->deleteLater();
    ApplyColours(false);

    connect(chart, &QChart::plotAreaChanged, this, &HistoryChartWidget::LabelsMayChange);
    connect(m_axisX, &QValueAxis::rangeChanged, this, &HistoryChartWidget::LabelsMayChange);
    // Lines and values drawn in the foreground are no scene item: the scene does not know to repaint them, and a
    // zoom or a drag would leave them where the lines were.
    const auto repaintDrawnLines = [this] {
        viewport()->update();
    };
    connect(chart, &QChart::plotAreaChanged, this, repaintDrawnLines);
    connect(m_axisX, &QValueAxis::rangeChanged, this, repaintDrawnLines);
    connect(m_axisY, &QValueAxis::rangeChanged, this, repaintDrawnLines);
}

QLineSeries *HistoryChartWidget::NewSeries() {
    auto *series = new QLineSeries;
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
    m_wholeMin = count <= 1 ? -0.5 : -kEndMargin;
    m_baseMax = count <= 1 ? 0.5 : qreal(count - 1) + kEndMargin;
    m_wholeMax = m_baseMax;
    m_axisX->setRange(m_wholeMin, m_wholeMax);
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
    const bool noneBelowZero = low >= 0;
    const bool noneAboveZero = high <= 0;
    if (span <= 0) {
        low -= 1;
        high += 1;
    } else {
        low -= span * kHeadroom;
        high += span * kHeadroom;
    }
    // Counts and times are never below 0: their axis starts there rather than at a headroom below it.
    if (noneBelowZero && any)
        low = std::max<qreal>(low, 0);
    if (noneAboveZero && any && high > 0 && low < 0)
        high = 0;
    m_axisY->setRange(low, high);
    m_axisY->applyNiceNumbers();
    const qreal interval = (m_axisY->max() - m_axisY->min()) / std::max(1, m_axisY->tickCount() - 1);
    bool whole = std::floor(interval) == interval;
    for (const ChartSeriesData &series : chartData.series) {
        for (const QPointF &point : series.points)
            whole = whole && std::floor(point.y()) == point.y();
    }
    m_axisY->setLabelFormat(whole ? u"%.0f"_s : u"%.2f"_s);

    m_points.clear();
    m_lineEnds.clear();
    for (const ChartSeriesData &series : chartData.series) {
        m_points.append(series.points);
        m_lineEnds.append(m_points.size());
    }
    const bool drawn = chartData.series.size() >= m_drawnLinesFrom;

    // A legend whose entries cannot be read is left out before the series come, which also spares laying it out.
    const bool shown = !chartData.IsEmpty();
    chart->legend()->setVisible(shown && !drawn && LegendFits(int(chartData.series.size())));

    // Series are kept and refilled: making and dropping them is what costs with many files.
    const qsizetype wanted = drawn ? 0 : chartData.series.size();
    while (m_series.size() > wanted) {
        const std::unique_ptr<QLineSeries> dropped(m_series.takeLast());
        chart->removeSeries(dropped.get());
    }
    if (drawn && !m_carrier) {
        m_carrier = NewSeries();
        // Never drawn, even should the legend be shown.
        for (QLegendMarker *marker : chart->legend()->markers(m_carrier))
            marker->setVisible(false);
    } else if (!drawn && m_carrier) {
        const std::unique_ptr<QLineSeries> dropped(std::exchange(m_carrier, nullptr));
        chart->removeSeries(dropped.get());
    }
    for (qsizetype i = 0; i < wanted; ++i) {
        if (i == m_series.size())
            m_series.append(NewSeries());
        QLineSeries *series = m_series.at(i);
        const ChartSeriesData &source = chartData.series.at(i);
        series->setName(source.title);
        series->setColor(kSeriesColours.at(i % kSeriesColours.size()));
        series->replace(source.points);
    }

    m_axisX->setVisible(shown);
    m_axisY->setVisible(shown);
    ApplyColours(false);
    UpdateLabels();
    LayOutNow();
    viewport()->update();
}

QStringList HistoryChartWidget::ShownCategoryLabels() const {
    return m_shownLabels;
}

bool HistoryChartWidget::UpdateLabels() {
    if (m_updatingLabels)
        return false;
    m_updatingLabels = true;
    const bool changedBefore = m_labelsChanged;
    m_labelsChanged = false;

    const qreal width = std::max<qreal>(chart()->plotArea().width(), 100);
    const int first = std::max(0, int(std::ceil(m_axisX->min())));
    const int last = std::min(int(m_categories.size()) - 1, int(std::floor(m_axisX->max())));
    const int visible = std::max(0, last - first + 1);

    // As many labels as fit side by side, spread evenly over what is in view; a long one is broken into a few
    // lines rather than cut.
    const QFontMetrics metrics(m_axisX->labelsFont());
    const qreal perCategory = visible == 0 ? width : width / visible;
    const qreal gap = 2 * metrics.averageCharWidth();
    QString widest;
    for (int i = first; i <= last; ++i) {
        if (metrics.horizontalAdvance(m_categories.at(i)) > metrics.horizontalAdvance(widest))
            widest = m_categories.at(i);
    }
    const auto roomAt = [&](int step) {
        // The axis itself cuts a line wider than an even share of its width with an ellipsis.
        const int shown = visible == 0 ? 1 : (visible - 1) / step + 1;
        return std::min(kLabelShare * step * perCategory - gap, width / (shown + 1) - kAxisLabelPadding);
    };
    int step = 1;
    while (step < visible && LabelLines(widest, metrics, roomAt(step)).size() > kMaxLabelLines)
        ++step;
    const int room = std::max(1, int(roomAt(step)));

    QList<std::pair<QString, int>> wanted;
    QStringList used;
    m_shownLabels.clear();
    m_lastLabelPlace = -1;
    for (int i = first; i <= last; i += step) {
        QStringList lines = LabelLines(m_categories.at(i), metrics, room);
        m_lastLabelPlace = i;
        m_lastLabelWidth = 0;
        for (QString &line : lines) {
            m_lastLabelWidth = std::max<qreal>(m_lastLabelWidth, metrics.horizontalAdvance(line));
            line = line.toHtmlEscaped();
        }
        // The axis takes each label once; a name repeated in another folder gets invisible marks.
        QString label = lines.join(u"<br>"_s);
        while (used.contains(label))
            label += QChar(0x200B);
        used.append(label);
        wanted.append({label, i});
        m_shownLabels.append(m_categories.at(i));
    }
    QList<std::pair<QString, int>> current;
    const QStringList currentLabels = m_axisX->categoriesLabels();
    for (const QString &label : currentLabels)
        current.append({label, int(std::lround(m_axisX->endValue(label)))});
    if (current != wanted) {
        for (const auto &[label, place] : current)
            m_axisX->remove(label);
        m_axisX->setStartValue(first - 1);
        for (const auto &[label, place] : wanted)
            m_axisX->append(label, place);
        m_labelsChanged = true;
    }

    UpdateLegend();
    const bool changed = m_labelsChanged;
    m_labelsChanged = changedBefore || changed;
    m_updatingLabels = false;
    return changed;
}

void HistoryChartWidget::LayOutNow() {
    // The axis takes the height of new labels only in a later layout, and a layout can change the labels again
    // (the plot's width decides how many fit): lay out until they stay.
    QGraphicsLayout *layout = chart()->layout();
    for (int pass = 0; layout && pass < 4; ++pass) {
        m_labelsChanged = false;
        layout->invalidate();
        layout->activate();
        if (FitLastLabel())
            m_labelsChanged = true;
        if (!m_labelsChanged)
            break;
    }
}

bool HistoryChartWidget::ShowsWhole() const {
    const qreal tolerance = 1e-9 * std::max<qreal>(1, m_wholeMax - m_wholeMin);
    return std::abs(m_axisX->min() - m_wholeMin) <= tolerance && std::abs(m_axisX->max() - m_wholeMax) <= tolerance;
}

bool HistoryChartWidget::FitLastLabel() {
    // A bottom label is centred on its category: half of a long last one would stand beyond the chart's right edge,
    // or run under the legend. While the whole chart shows, the axis reaches far enough right to hold it; it only
    // grows here, so that labels that change with it cannot make it swing.
    if (m_lastLabelPlace < 0 || !ShowsWhole())
        return false;
    const QRectF plot = chart()->plotArea();
    const qreal beside =
        chart()->legend()->isVisible() ? 0 : std::max<qreal>(0, chart()->size().width() - plot.right() - 1);
    const qreal room = plot.width() + beside - m_lastLabelWidth / 2 - kLabelEdge;
    if (plot.width() <= 0 || room <= 0)
        return false;
    const qreal needed = m_wholeMin + (m_lastLabelPlace - m_wholeMin) * plot.width() / room;
    // Half a pixel's worth more, so rounding never leaves a sliver cut.
    const qreal pixel = (m_wholeMax - m_wholeMin) / plot.width();
    if (needed <= m_wholeMax + pixel / 4)
        return false;
    m_wholeMax = needed + pixel / 2;
    m_axisX->setRange(m_wholeMin, m_wholeMax);
    return true;
}

void HistoryChartWidget::RefitWhole() {
    // A new size can need less room at the end than the old one did: fitted again from the start.
    if (!ShowsWhole() || m_wholeMax == m_baseMax)
        return;
    m_wholeMax = m_baseMax;
    m_axisX->setRange(m_wholeMin, m_wholeMax);
}

void HistoryChartWidget::ZoomOut() {
    // Back to the range of before the zoom, which fitted the size the chart had then.
    ZoomPanChartView::ZoomOut();
    RefitWhole();
    LayOutNow();
}

void HistoryChartWidget::LabelsMayChange() {
    if (UpdateLabels())
        QMetaObject::invokeMethod(this, &HistoryChartWidget::LayOutNow, Qt::QueuedConnection);
}

QStringList HistoryChartWidget::LabelLines(const QString &text, const QFontMetrics &metrics, qreal room) {
    // Pieces end after a separator, so a snapshot's name breaks between the player, the day and the time.
    QStringList pieces;
    QString piece;
    for (const QChar c : text) {
        piece += c;
        if (c == u'_' || c == u'-' || c == u' ' || c == u'.') {
            pieces.append(piece);
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);

    QStringList lines;
    QString line;
    for (const QString &next : std::as_const(pieces)) {
        if (!line.isEmpty() && metrics.horizontalAdvance(line + next) > room) {
            lines.append(line);
            line.clear();
        }
        line += next;
        // A piece wider than the room on its own is cut where it must be.
        while (metrics.horizontalAdvance(line) > room && line.size() > 1) {
            qsizetype fits = line.size() - 1;
            while (fits > 1 && metrics.horizontalAdvance(line.first(fits)) > room)
                --fits;
            lines.append(line.first(fits));
            line.remove(0, fits);
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

bool HistoryChartWidget::LegendFits(int entries) const {
    // One entry a line beside the chart.
    const QFontMetrics metrics(chart()->legend()->font());
    return entries > 0 && entries * (metrics.height() + kLegendEntrySpacing) <= height() - 2 * kLegendEntrySpacing &&
           width() >= 4 * kLegendWidth;
}

void HistoryChartWidget::UpdateLegend() {
    // The entries name the series; a long path keeps its end, where the file's name is.
    QLegend *legend = chart()->legend();
    if (!legend->isVisible() || m_series.isEmpty())
        return;
    const QFontMetrics metrics(legend->font());
    QStringList names;
    for (const QLineSeries *series : std::as_const(m_series))
        names << series->name();
    const QStringList distinct = DistinctParts(names);
    for (qsizetype i = 0; i < m_series.size(); ++i) {
        const QList<QLegendMarker *> markers = legend->markers(m_series.at(i));
        const QString label = FittedText(metrics, distinct.at(i), kLegendWidth, Qt::ElideMiddle);
        for (QLegendMarker *marker : markers) {
            if (marker->label() != label)
                marker->setLabel(label);
        }
    }
}

QStringList HistoryChartWidget::DistinctParts(const QStringList &names) {
    if (names.size() < 2)
        return names;
    // What all names share at both ends (a folder, a nickname, the extension) tells nothing apart.
    qsizetype front = names.constFirst().size();
    qsizetype back = names.constFirst().size();
    for (const QString &name : names) {
        const QString &first = names.constFirst();
        qsizetype same = 0;
        while (same < std::min(front, name.size()) && name.at(same) == first.at(same))
            ++same;
        front = same;
        same = 0;
        while (same < std::min(back, name.size()) &&
               name.at(name.size() - 1 - same) == first.at(first.size() - 1 - same))
            ++same;
        back = same;
    }
    // Whole words: a date's common "2026-12-" stays with the rest of the date.
    const auto isBreak = [](QChar c) {
        return c.isSpace() || QStringView(u"/\\_.").contains(c);
    };
    const QString &first = names.constFirst();
    while (front > 0 && !isBreak(first.at(front - 1)))
        --front;
    while (back > 0 && !isBreak(first.at(first.size() - back)))
        --back;
    QStringList parts;
    for (const QString &name : names) {
        const qsizetype length = std::max<qsizetype>(0, name.size() - front - back);
        const QString part = name.mid(front, length);
        parts << (part.isEmpty() ? name : part);
    }
    return parts;
}

QString HistoryChartWidget::PointLabelText(double value) {
    const QLocale locale;
    if (std::floor(value) == value && std::abs(value) < 1e15)
        return locale.toString(qint64(value));
    return locale.toString(value, 'g', 6);
}

QList<std::pair<QString, QRectF>> HistoryChartWidget::PointLabels() const {
    QList<std::pair<QString, QRectF>> labels;
    const QRectF plot = chart()->plotArea();
    qsizetype inView = 0;
    for (const QPointF &point : m_points)
        inView += point.x() >= m_axisX->min() && point.x() <= m_axisX->max() ? 1 : 0;
    if (inView == 0 || inView > kMaxPointLabels)
        return labels;
    const QFontMetrics metrics(m_axisX->labelsFont());
    // Every series shares the two axes, so any of them maps a value as the others would.
    for (const QPointF &point : m_points) {
        const QPointF at = chart()->mapToPosition(point);
        if (!plot.contains(at))
            continue;
        const QString text = PointLabelText(point.y());
        const qreal textWidth = metrics.horizontalAdvance(text);
        QRectF box(at.x() - textWidth / 2, at.y() - kPointLabelLift - metrics.height(), textWidth, metrics.height());
        // Kept inside the chart, and left out where it would cover a value already written.
        box.moveLeft(std::clamp(box.left(), 0.0, std::max(0.0, chart()->size().width() - textWidth)));
        const QRectF inScene = chart()->mapToScene(box).boundingRect();
        const bool covers = std::any_of(labels.begin(), labels.end(), [&inScene](const auto &label) {
            return label.second.intersects(inScene.adjusted(-2, 0, 2, 0));
        });
        if (!covers)
            labels.append({text, inScene});
    }
    return labels;
}

QList<QPolygonF> HistoryChartWidget::LinePositions() const {
    QList<QPolygonF> lines;
    lines.reserve(m_lineEnds.size());
    qsizetype begin = 0;
    for (const qsizetype end : m_lineEnds) {
        QPolygonF line;
        line.reserve(end - begin);
        for (qsizetype i = begin; i < end; ++i)
            line.append(chart()->mapToPosition(m_points.at(i)));
        lines.append(chart()->mapToScene(line));
        begin = end;
    }
    return lines;
}

void HistoryChartWidget::DrawLines(QPainter *painter) const {
    // As a series draws itself: the theme's pen in the line's colour, one segment after another, inside the plot
    // widened by the fraction of a pixel that lets a line along the plot's edge show whole.
    const QRectF plot = chart()->mapRectToScene(chart()->plotArea());
    const qreal left = plot.left() - std::trunc(plot.left());
    const qreal top = plot.top() - std::trunc(plot.top());
    const qreal right = plot.width() + 0.5 - std::trunc(plot.width() + 0.5);
    const qreal bottom = plot.height() + 0.5 - std::trunc(plot.height() + 0.5);
    painter->save();
    painter->setClipRect(plot.adjusted(-left, -top, std::max(left, right), std::max(top, bottom)), Qt::IntersectClip);
    QPen pen = m_carrier->pen();
    qsizetype line = 0;
    qsizetype begin = 0;
    for (const qsizetype end : m_lineEnds) {
        pen.setColor(kSeriesColours.at(line % kSeriesColours.size()));
        painter->setPen(pen);
        QPointF from;
        for (qsizetype i = begin; i < end; ++i) {
            const QPointF to = chart()->mapToScene(chart()->mapToPosition(m_points.at(i)));
            if (i > begin)
                painter->drawLine(from, to);
            from = to;
        }
        begin = end;
        ++line;
    }
    painter->restore();
}

void HistoryChartWidget::SetEmptyText(const QString &text) {
    m_emptyText = text;
    viewport()->update();
}

void HistoryChartWidget::drawForeground(QPainter *painter, const QRectF &rect) {
    QChartView::drawForeground(painter, rect);
    if (SeriesCount() == 0 && !m_emptyText.isEmpty()) {
        painter->save();
        painter->setPen(m_onWhite ? QColor(Qt::black) : kDarkText);
        painter->drawText(QRectF(viewport()->rect()).adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                          m_emptyText);
        painter->restore();
        return;
    }
    if (DrawsLines())
        DrawLines(painter);
    const QList<std::pair<QString, QRectF>> labels = PointLabels();
    if (labels.isEmpty())
        return;
    painter->save();
    painter->setFont(m_axisX->labelsFont());
    painter->setPen(m_onWhite ? QColor(Qt::black) : kDarkText);
    for (const auto &[text, box] : labels)
        painter->drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter->restore();
}

void HistoryChartWidget::ApplyColours(bool onWhite) {
    m_onWhite = onWhite;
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

void HistoryChartWidget::resizeEvent(QResizeEvent *event) {
    QChartView::resizeEvent(event);
    QLegend *legend = chart()->legend();
    const bool legendFits = !m_series.isEmpty() && LegendFits(int(m_series.size()));
    if (legend->isVisible() != legendFits)
        legend->setVisible(legendFits);
    RefitWhole();
    // Laid out again whether or not the labels change: the last one may need the axis longer at the new size.
    UpdateLabels();
    QMetaObject::invokeMethod(this, &HistoryChartWidget::LayOutNow, Qt::QueuedConnection);
}
