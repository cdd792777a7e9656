/*
 * Tests a chart widget that shows its lines either as Qt Charts series or by drawing them itself
 * over a single carrier series. The helpers build made-up data, show a widget of fixed size and
 * send mouse events to its viewport. The tests then read back axes, label items, line positions or
 * pixels. Settings come before data, and pending events are run before geometry is read, because
 * layout may settle only then. The comparison test puts the same data and mouse work through both
 * ways and expects equal images.
 */
#include "charts/historychartwidget.h"

#include <QApplication>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QMouseEvent>
#include <QTest>
#include <QValueAxis>

#include <limits>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

// Lets QVariant hold a ChartData, which the test tables need for their "data" columns. It has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(ChartData)

namespace {

// Lines of `points` points each over as many categories, values spread so that the lines cross and reach the ends.
ChartData Lines(int lines, int points) {
    ChartData data;
    for (int i = 0; i < points; ++i)
        data.categories.append(u"key%1"_s.arg(i));
    for (int line = 0; line < lines; ++line) {
        ChartSeriesData series;
        series.title = u"/saves/player_%1.xml"_s.arg(line);
        for (int i = 0; i < points; ++i)
            series.points.append(QPointF(i, ((line * 37 + i * (line % 5 + 3) * 11) % 97) * 10.5));
        data.series.append(series);
    }
    return data;
}

// A chart of its own size, the lines drawn as series or by the widget.
std::unique_ptr<HistoryChartWidget> Chart(const ChartData &data, bool drawnByWidget) {
    auto chart = std::make_unique<HistoryChartWidget>();
    chart->resize(520, 360);
    // Set before the data, so that the data is laid out under this limit. A limit of 1 has even
    // one line drawn by the widget; the largest int keeps 120 lines as series.
    chart->SetDrawnLinesFrom(drawnByWidget ? 1 : std::numeric_limits<int>::max());
    chart->show();
    chart->SetChartData(data);
    QApplication::processEvents();
    return chart;
}

// For a move, `button` is the one held down during it. The event goes to the viewport, since a
// graphics view takes its mouse input there and not on its frame.
void Mouse(HistoryChartWidget &chart, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    // Qt's convention: a release no longer lists its own button as held, and a move names no
    // button of its own but lists the held ones.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), chart.viewport()->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(chart.viewport(), &event);
}

// Two moves, one halfway and one at the end, so that the drag is seen under way before the button
// is released.
void Drag(HistoryChartWidget &chart, Qt::MouseButton button, QPoint from, QPoint to) {
    Mouse(chart, QEvent::MouseButtonPress, button, from);
    Mouse(chart, QEvent::MouseMove, button, (from + to) / 2);
    Mouse(chart, QEvent::MouseMove, button, to);
    Mouse(chart, QEvent::MouseButtonRelease, button, to);
    QApplication::processEvents();
}

// Categories of long snapshot names (the bottom axis of one series per key), or of keys (one series per file).
ChartData Named(const QStringList &categories, int lines) {
    ChartData data;
    data.categories = categories;
    for (int line = 0; line < lines; ++line) {
        ChartSeriesData series;
        series.title = u"/saves/series %1"_s.arg(line);
        for (int i = 0; i < categories.size(); ++i)
            series.points.append(QPointF(i, 1000 + line * 300 + i * 7));
        data.series.append(series);
    }
    return data;
}

// The names differ only in the hour, 10 to 14 for a count of 5, so a label cut at its end could
// not be told from the others. Counts above 10 would give three-digit hours.
QStringList Snapshots(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(u"Vargr_Tallon_2009-06-01_1%1-00-00"_s.arg(i));
    return names;
}

QStringList Keys(const QString &prefix, int count) {
    QStringList keys;
    for (int i = 0; i < count; ++i)
        keys.append(prefix + QString::number(i));
    return keys;
}

// The bottom labels as the scene holds them: their text without line breaks, and where they stand.
QList<std::pair<QString, QRectF>> BottomLabels(const HistoryChartWidget &chart, const QStringList &categories) {
    QList<std::pair<QString, QRectF>> labels;
    for (const QGraphicsItem *item : chart.scene()->items()) {
        const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
        if (!text || !text->isVisible())
            continue;
        QString plain = text->toPlainText();
        // A label may be wrapped with line breaks or invisible break marks; without them it equals
        // its category again.
        plain.remove(u'\n').remove(QChar(0x200B)).remove(QChar(0x2028));
        // Texts ending in an ellipsis are taken too, so that a cut label reaches the caller and
        // fails there by name instead of going unnoticed.
        if (categories.contains(plain) || plain.endsWith(u"..."_s) || plain.endsWith(QChar(0x2026)))
            labels.append({plain, text->sceneBoundingRect()});
    }
    return labels;
}

// One fixed pixel format for both charts, so that comparing the images compares colours and not
// formats or alpha.
QImage OnScreen(HistoryChartWidget &chart) {
    chart.viewport()->repaint();
    return chart.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once per row.
class TestChartWidget : public QObject {
    Q_OBJECT

private slots:
    void distinctParts_data();
    void distinctParts();
    void positiveValuesStartAtZero();
    void drawingWay_data();
    void drawingWay();
    void drawnLinesLookTheSame_data();
    void drawnLinesLookTheSame();
    void drawnLinesStandOnTheirPoints();
    void bottomLabelsStandWhole_data();
    void bottomLabelsStandWhole();
};

void TestChartWidget::distinctParts_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("parts");
    // The names first differ within the day, yet the whole date and time are expected, not just
    // the part from the first differing character on.
    QTest::newRow("snapshots of one player")
        << QStringList{u"/saves/Vargr_Tallon 2026-12-01 10-00.xml"_s, u"/saves/Vargr_Tallon 2026-12-14 09-30.xml"_s}
        << QStringList{u"2026-12-01 10-00"_s, u"2026-12-14 09-30"_s};
    // Cutting off all that the names share would leave nothing of the first one, so the shared "s"
    // has to stay.
    QTest::newRow("one name is the start of another")
        << QStringList{u"/x/s.xml"_s, u"/x/s2.xml"_s} << QStringList{u"s"_s, u"s2"_s};
    QTest::newRow("a single name stays whole") << QStringList{u"/x/s.xml"_s} << QStringList{u"/x/s.xml"_s};
}

void TestChartWidget::distinctParts() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, parts);
    QCOMPARE(HistoryChartWidget::DistinctParts(names), parts);
}

// Values all above 0 start their axis at 0, not at a headroom below it.
void TestChartWidget::positiveValuesStartAtZero() {
    HistoryChartWidget chart;
    chart.resize(800, 500);
    chart.show();
    ChartData data;
    data.categories = {u"a"_s, u"b"_s};
    // The values reach from 5 to 1000000, so a headroom in proportion to that span would push the
    // lower end of the axis far below 0.
    data.series = {{u"one"_s, {QPointF(0, 100000), QPointF(1, 1000000)}}, {u"two"_s, {QPointF(0, 5), QPointF(1, 9)}}};
    chart.SetChartData(data);
    const auto *axis = qobject_cast<QValueAxis *>(chart.chart()->axes(Qt::Vertical).value(0));
    QVERIFY(axis);
    // QCOMPARE allows doubles a relative difference, which is none at all against 0.0: only an
    // exact 0 passes.
    QCOMPARE(axis->min(), 0.0);
    QVERIFY(axis->max() >= 1000000);
}

void TestChartWidget::drawingWay_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("drawn");

    QTest::newRow("a few lines are series") << 3 << false;
    // This row and the next stand on either side of the limit and follow the constant when it
    // changes.
    QTest::newRow("one line short of drawing") << HistoryChartWidget::kDrawnLinesFrom - 1 << false;
    QTest::newRow("from the limit on, drawn") << HistoryChartWidget::kDrawnLinesFrom << true;
    QTest::newRow("a thousand files") << 1000 << true;
}

void TestChartWidget::drawingWay() {
    QFETCH(int, lines);
    QFETCH(bool, drawn);

    HistoryChartWidget chart;
    chart.resize(800, 1400); // room for every legend line: only the number of lines decides
    chart.show();
    // From many lines to these and back to many: series and the carrier come and go with the data.
    chart.SetChartData(Lines(1000, 2));
    chart.SetChartData(Lines(lines, 2));
    QCOMPARE(chart.SeriesCount(), lines);
    QCOMPARE(chart.DrawsLines(), drawn);
    QCOMPARE(chart.Series().size(), drawn ? 0 : lines);
    // When the widget draws, the chart still holds one series, the carrier, which Series() leaves
    // out.
    QCOMPARE(chart.chart()->series().size(), drawn ? 1 : lines);
    QCOMPARE(chart.chart()->legend()->isVisible(), !drawn);
    QCOMPARE(chart.LinePositions().size(), lines);

    // Empty data must also take away the carrier and the line positions left from the round
    // before.
    chart.SetChartData(ChartData());
    QCOMPARE(chart.SeriesCount(), 0);
    QVERIFY(!chart.DrawsLines());
    QVERIFY(chart.chart()->series().isEmpty());
    QVERIFY(chart.LinePositions().isEmpty());
}

void TestChartWidget::drawnLinesLookTheSame_data() {
    QTest::addColumn<ChartData>("data");
    // The mouse work done on both charts before they are compared; an empty text means none.
    QTest::addColumn<QString>("drag");

    // Few enough points to write their values, too many for that, lines of many segments, one point a line.
    QTest::newRow("two keys, values written") << Lines(6, 2) << QString();
    QTest::newRow("two keys, many files") << Lines(120, 2) << QString();
    QTest::newRow("many keys") << Lines(9, 14) << QString();
    QTest::newRow("single points") << Lines(8, 1) << QString();
    QTest::newRow("zoomed in") << Lines(30, 5) << u"zoom"_s;
    QTest::newRow("zoomed in and back out") << Lines(30, 5) << u"unzoom"_s;
    QTest::newRow("moved") << Lines(30, 5) << u"pan"_s;
}

void TestChartWidget::drawnLinesLookTheSame() {
    QFETCH(ChartData, data);
    QFETCH(QString, drag);

    const auto series = Chart(data, false);
    const auto drawn = Chart(data, true);
    QVERIFY(!series->DrawsLines());
    QVERIFY(drawn->DrawsLines());
    // The axes are fetched once and read again after the drags, so a drag has to change the range
    // of these axes and not replace them.
    const auto *seriesY = qobject_cast<QValueAxis *>(series->chart()->axes(Qt::Vertical).value(0));
    const auto *drawnY = qobject_cast<QValueAxis *>(drawn->chart()->axes(Qt::Vertical).value(0));
    const std::pair<qreal, qreal> whole{drawnY->min(), drawnY->max()};
    for (HistoryChartWidget *chart : {series.get(), drawn.get()}) {
        const QRect plot = chart->chart()->plotArea().toRect();
        // Both kinds begin by zooming in: the drag runs from a quarter across and a fifth down to
        // about five eighths across and two thirds down.
        if (drag == u"zoom" || drag == u"unzoom")
            Drag(*chart, Qt::LeftButton, plot.topLeft() + QPoint(plot.width() / 4, plot.height() / 5),
                 plot.center() + QPoint(plot.width() / 8, plot.height() / 6));
        // A left drag up and to the left zooms back out, here from the range the first drag left.
        if (drag == u"unzoom")
            Drag(*chart, Qt::LeftButton, plot.center(), plot.center() - QPoint(40, 30));
        // The 40 pixels upwards matter: a purely sideways move would leave the vertical range as
        // it was, and the check on `whole` would fail.
        if (drag == u"pan")
            Drag(*chart, Qt::RightButton, plot.center(), plot.center() + QPoint(70, -40));
    }
    // The same axes after the same mouse work, which moved them unless it zoomed back out.
    QCOMPARE(drawnY->min(), seriesY->min());
    QCOMPARE(drawnY->max(), seriesY->max());
    // Pairs are compared exactly, so zooming back out has to restore the very same ends, not
    // nearly the same.
    QCOMPARE(std::pair(drawnY->min(), drawnY->max()) != whole, drag == u"zoom" || drag == u"pan");
    QCOMPARE(drawn->PointLabels(), series->PointLabels());

    // Pixel for pixel, on the dark page and on the white of a saved picture.
    QCOMPARE(OnScreen(*drawn), OnScreen(*series));
    QCOMPARE(drawn->RenderPicture(), series->RenderPicture());
}

void TestChartWidget::drawnLinesStandOnTheirPoints() {
    const ChartData data = Lines(60, 3);
    const auto chart = Chart(data, false);
    // The chart starts with series and gets the same data again under the normal limit, so the
    // positions are also checked after a change from one way to the other.
    chart->SetDrawnLinesFrom(HistoryChartWidget::kDrawnLinesFrom);
    chart->SetChartData(data);
    QVERIFY(chart->DrawsLines());
    const QImage picture = chart->RenderPicture();
    const QList<QPolygonF> lines = chart->LinePositions();
    QCOMPARE(lines.size(), data.series.size());
    const QRectF plot = chart->chart()->plotArea();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines.at(i).size(), data.series.at(i).points.size());
        // Left to right along the categories, higher values higher up.
        for (qsizetype p = 0; p < lines.at(i).size(); ++p) {
            const QPointF at = lines.at(i).at(p);
            QVERIFY(plot.adjusted(-0.5, -0.5, 0.5, 0.5).contains(at));
            // The formula expects three categories on an axis from -0.3 to 2.3, which is 2.6 wide.
            // With a plot 260 wide starting at 50, point 1 stands at 50 + 1.3 / 2.6 * 260 = 180.
            QCOMPARE(qRound(plot.left() + (data.series.at(i).points.at(p).x() + 0.3) / 2.6 * plot.width()),
                     qRound(at.x()));
        }
    }
    // The last line is drawn over the others: its middle takes its colour, the tenth of the palette.
    const QPolygonF last = lines.constLast();
    // The line has index 59, and 59 % 10 = 9 picks the tenth colour, which a chart of ten real
    // series supplies below.
    const QPoint middle = ((last.at(0) + last.at(1)) / 2).toPoint();
    const auto seriesChart = Chart(Lines(10, 3), false);
    const QColor colour = seriesChart->Series().at(9)->color();
    bool found = false;
    // Rounding and smoothed edges can shift or blend the centre pixel, so one exact match among
    // the nine pixels around it is enough.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx)
            found = found || picture.pixelColor(middle + QPoint(dx, dy)) == colour;
    }
    QVERIFY2(found, qPrintable(picture.pixelColor(middle).name()));
}

void TestChartWidget::bottomLabelsStandWhole_data() {
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<QSize>("size");
    // What happens to the chart once its data is shown, so that labels laid out for one width or
    // range must be laid out anew.
    QTest::addColumn<QString>("then");

    QTest::newRow("snapshots, no legend") << Named(Snapshots(5), 3) << QSize(520, 360) << QString();
    QTest::newRow("snapshots beside the legend") << Named(Snapshots(5), 3) << QSize(760, 420) << QString();
    QTest::newRow("two snapshots, narrow") << Named(Snapshots(2), 2) << QSize(400, 300) << QString();
    QTest::newRow("one snapshot") << Named(Snapshots(1), 2) << QSize(400, 300) << QString();
    QTest::newRow("many keys, narrow") << Named(Keys(u"wkl-"_s, 13), 1) << QSize(400, 300) << QString();
    QTest::newRow("long keys") << Named(Keys(u"mtm-60"_s, 4), 1) << QSize(400, 300) << QString();
    QTest::newRow("zoomed in and back out") << Named(Snapshots(5), 3) << QSize(520, 360) << u"unzoom"_s;
    QTest::newRow("made narrower") << Named(Snapshots(5), 3) << QSize(1000, 500) << u"narrower"_s;
    QTest::newRow("made wider") << Named(Snapshots(5), 3) << QSize(400, 300) << u"wider"_s;
}

// Every bottom label is written whole: none cut with an ellipsis, none beyond the chart's edges or under its
// legend, the last one's too.
void TestChartWidget::bottomLabelsStandWhole() {
    QFETCH(ChartData, data);
    QFETCH(QSize, size);
    QFETCH(QString, then);

    HistoryChartWidget chart;
    chart.resize(size);
    chart.show();
    chart.SetChartData(data);
    // The first layout has to be settled here, as the drags below are measured from the plot area.
    QApplication::processEvents();
    if (then == u"unzoom") {
        const QRect plot = chart.chart()->plotArea().toRect();
        Drag(chart, Qt::LeftButton, plot.topLeft() + QPoint(plot.width() / 3, 10), plot.bottomRight() - QPoint(10, 10));
        Drag(chart, Qt::LeftButton, plot.center(), plot.center() - QPoint(40, 30));
    } else if (then == u"narrower") {
        chart.resize(420, 320);
    } else if (then == u"wider") {
        chart.resize(560, 320);
    }
    // Handling a resize can post further events, such as layout requests; the second pass takes
    // those before the labels are read.
    QApplication::processEvents();
    QApplication::processEvents();

    const QStringList shown = chart.ShownCategoryLabels();
    // Without this check a chart showing no labels would pass, since the loop below would have
    // nothing to look at.
    QVERIFY(!shown.isEmpty());
    const QList<std::pair<QString, QRectF>> labels = BottomLabels(chart, data.categories);
    // Ties what the widget reports to what the scene really holds; labels the widget leaves out on
    // purpose are in neither.
    QCOMPARE(labels.size(), shown.size());
    const QLegend *legend = chart.chart()->legend();
    // A visible legend stands to the right of the plot, so its left edge is the limit; otherwise
    // it is the viewport's width.
    const qreal right = legend->isVisible() ? legend->geometry().left() : qreal(chart.viewport()->width());
    for (const auto &[text, box] : labels) {
        QVERIFY2(data.categories.contains(text), qPrintable(u"cut: "_s + text));
        // The boxes are in scene coordinates and the limits in viewport pixels, which agree as
        // long as the view is neither scrolled nor scaled.
        QVERIFY2(box.left() >= 0 && box.right() <= right && box.bottom() <= chart.viewport()->height(),
                 qPrintable(text + u" stands beyond the chart"_s));
    }
}

// Creates the QApplication that widgets need. The moc output is included below because the
// Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestChartWidget)
#include "tst_chartwidget.moc"
