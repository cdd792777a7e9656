/*
 * Checks that the time chart draws its date labels whole, by filling a widget with 26 weeks of
 * made-up values and reading the text items back from its scene. The rows vary the size and
 * whether the chart is shown before or after it gets its data, since the layout takes a different
 * path in each case.
 */
#include "history/timechartwidget.h"

#include <QApplication>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

// Kept in 64 bits: 25 weeks are 15,120,000,000 ms, more than an int holds.
constexpr qint64 kWeekMs = 7 * 86400000LL;

// A season of weekly snapshots: two keys growing week by week.
QList<TimeSeriesData> Season(int weeks) {
    QList<TimeSeriesData> lines{{u"scor"_s, {}}, {u"kill"_s, {}}};
    const qint64 start = QDateTime(QDate(2009, 1, 4), QTime(20, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    for (int week = 0; week < weeks; ++week) {
        lines[0].points.append(QPointF(double(start + week * kWeekMs), 60000 + week * 450));
        lines[1].points.append(QPointF(double(start + week * kWeekMs), 18000 + week * 130));
    }
    return lines;
}

// The dates along the time axis as the scene holds them, left to right.
QList<std::pair<QString, QRectF>> DateLabels(const TimeChartWidget &chart) {
    QList<std::pair<QString, QRectF>> labels;
    for (const QGraphicsItem *item : chart.scene()->items()) {
        const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
        if (!text || !text->isVisible())
            continue;
        const QString plain = text->toPlainText();
        // Picks dates out of the other texts by their look: "4 Jan 2009" has a 20 and a space,
        // while a value such as 60000 has no space.
        if (plain.contains(u"20"_s) && !plain.startsWith(u'0') && plain.contains(u' '))
            labels.append({plain, text->sceneBoundingRect()});
    }
    // The scene does not list its items from left to right, and the test relies on the first and
    // last label.
    std::sort(labels.begin(), labels.end(), [](const auto &a, const auto &b) { return a.second.x() < b.second.x(); });
    return labels;
}

} // namespace

class TestTimeChartWidget final : public QObject {
    Q_OBJECT

private slots:
    void datesStandWhole_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("shownFirst");

        QTest::addRow("shown empty, then filled") << QSize(760, 420) << true;
        QTest::addRow("filled, then shown") << QSize(760, 420) << false;
        QTest::addRow("narrow") << QSize(360, 300) << true;
        QTest::addRow("wide") << QSize(1300, 420) << true;
    }

    // The time axis writes its dates, as many as fit, each whole and inside the chart, from the first snapshot's
    // to the last one's.
    void datesStandWhole() {
        QFETCH(QSize, size);
        QFETCH(bool, shownFirst);

        TimeChartWidget chart;
        chart.resize(size);
        // Lays the chart out while it is still empty, so that the series arrives in a chart
        // already on screen.
        if (shownFirst) {
            chart.show();
            QApplication::processEvents();
        }
        chart.SetSeries(Season(26));
        chart.show();
        QApplication::processEvents();

        const QList<std::pair<QString, QRectF>> labels = DateLabels(chart);
        QVERIFY2(labels.size() >= 2, qPrintable(QString::number(labels.size())));
        // Each tick needs a visible label; one that was hidden for lack of room would make the
        // counts differ.
        QCOMPARE(labels.size(), chart.TimeAxis()->tickCount());
        // The C locale fixes the month names, whatever language the system uses.
        const QLocale c = QLocale::c();
        QCOMPARE(labels.constFirst().first, c.toString(QDate(2009, 1, 4), u"d MMM yyyy"_s));
        // The 26th snapshot comes 25 weeks, or 175 days, after 4 January, which is 28 June.
        QCOMPARE(labels.constLast().first, c.toString(QDate(2009, 6, 28), u"d MMM yyyy"_s));
        for (const auto &[text, box] : labels) {
            // A label cut short to fit ends in dots, so dots mean that the date does not stand
            // whole.
            QVERIFY2(!text.contains(u"..."_s), qPrintable(text));
            QVERIFY2(box.left() >= 0 && box.right() <= chart.viewport()->width(), qPrintable(text));
        }
    }
};

QTEST_MAIN(TestTimeChartWidget)
#include "tst_timechartwidget.moc"
