/*
 * Drives the whole main window against the sample service and follows a fetch into the history and
 * back out to the pages. The first test fetches, changes the player behind the service, fetches
 * again and compares the overview, the player list, the chart and a reopened snapshot. Recording
 * finishes apart from the click, so the tests wait for the history to be idle before they look at
 * its results. The second test checks that switching recording off leaves no database file.
 */
#include "history/historyrecorder.h"
#include "history/historytab.h"
#include "history/timechartwidget.h"
#include "presentation/overviewtab.h"
#include "shell/mainwindow.h"
#include "stats/statsdocument.h"
#include "tests/history/historywindowsupport.h"

#include <QApplication>
#include <QDateTimeAxis>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "base/services.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
const QString kPid = QString::fromLatin1(WindowFixture::kFullPid);
}

class TestHistoryWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void changesChartAndReopen();
    void recordingOff();
};

// Two fetches of a player whose values changed in between: the overview tells what changed, the history page lists
// the player and charts a key over both snapshots, and a snapshot reopened fills the pages again.
void TestHistoryWindow::changesChartAndReopen() {
    WindowFixture f;
    QVERIFY(f.IsReady());
    ChangingPlayers players(f);
    f.Start();
    Services &services = f.GetServices();

    f.Type(f.PidField(), kPid);
    f.ClickGet();
    services.history.WaitForIdle();
    const QString firstText = f.XmlView()->toPlainText();
    auto *pointsLeft = f.Window().findChild<QLabel *>(u"lblRankPointsLeft"_s);
    QVERIFY(pointsLeft);
    // The player starts with 71842 points, 3158 short of 75000. The number is written in the
    // system locale, as the label writes it.
    const QString pointsText = QLocale::system().toString(3158) + u" points to "_s;
    QVERIFY2(pointsLeft->text().startsWith(pointsText), qPrintable(pointsLeft->text()));
    auto *changes = f.Window().findChild<QLabel *>(u"lblHistoryChanges"_s);
    QVERIFY(changes);
    QVERIFY(changes->isHidden()); // the history knew nobody before

    // The score rises by 76000 - 71842 = 4158 and the kills by 4. Deaths stay as they were, so the
    // overview must not mention them.
    players.Set(kPid, u"scor"_s, u"76000"_s);
    players.Set(kPid, u"rank"_s, u"13"_s);
    players.Set(kPid, u"kill"_s, u"21470"_s);
    players.Award(kPid, {u"3040718"_s, u"1"_s, u"1246320000"_s, u"0"_s});
    // Snapshot times are whole seconds, and a second snapshot at the same time would be dropped as
    // a duplicate. 1100 ms is sure to cross into a later second.
    QTest::qWait(1100); // the next snapshot a second later
    f.ClickGet();
    services.history.WaitForIdle();
    // The label may follow only after more events are handled, so this keeps trying instead of
    // looking once.
    QTRY_VERIFY(!changes->isHidden());
    QVERIFY2(changes->text().contains(u"Points: +"_s + QLocale::system().toString(4158)), qPrintable(changes->text()));
    QVERIFY(changes->text().contains(u"Kills: +4"_s));
    QVERIFY(changes->text().contains(u"Promoted to "_s));
    QVERIFY(changes->text().contains(u"New award: "_s));
    QVERIFY(!changes->text().contains(u"Deaths"_s));

    HistoryTab *page = f.Window().findChild<HistoryTab *>(u"tsHistory"_s);
    f.Window().Pages()->setCurrentWidget(page);
    QCOMPARE(f.Window().Pages()->currentIndex(), int(MainWindow::kHistoryPage));
    QTreeWidget *list = page->Players();
    QTRY_COMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QString::fromLatin1(WindowFixture::kFullNick));
    QCOMPARE(list->topLevelItem(0)->text(2), u"2"_s);
    QVERIFY(list->topLevelItem(0)->isSelected());
    page->SetChosenKeys({u"scor"_s});
    QCOMPARE(page->Chart()->Series().size(), 1);
    const QList<QPointF> points = page->Chart()->Series().constFirst()->points();
    QCOMPARE(points.size(), 2);
    QCOMPARE(points.at(0).y(), 71842.0);
    QCOMPARE(points.at(1).y(), 76000.0);
    QVERIFY(points.at(1).x() > points.at(0).x());
    // The time axis writes its dates: the first of them at the start of the range.
    const QDateTimeAxis *axis = page->Chart()->TimeAxis();
    const QString firstDate = axis->min().toString(axis->format());
    const QList<QGraphicsItem *> items = page->Chart()->scene()->items();
    QVERIFY2(std::any_of(items.cbegin(), items.cend(),
                         [&firstDate](const QGraphicsItem *item) {
                             const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
                             return text && text->isVisible() && text->toPlainText() == firstDate;
                         }),
             qPrintable(firstDate));

    // A point's x is the time of its snapshot in the axis's unit, so it can be handed straight
    // back to reopen the first one. The XML, the current stats and the points label must all
    // return to 71842.
    page->ReopenSnapshot(qint64(points.at(0).x()));
    QCOMPARE(f.XmlView()->toPlainText(), firstText);
    QCOMPARE(GetStatValue(services.current, piInfos, u"scor"_s), u"71842"_s);
    QVERIFY(pointsLeft->text().startsWith(pointsText));
}

void TestHistoryWindow::recordingOff() {
    WindowFixture f;
    QVERIFY(f.IsReady());
    // Set before Start, so the window comes up with recording already off.
    f.SetIni(u"History/Record"_s, 0);
    f.Start();
    f.Type(f.PidField(), kPid);
    f.ClickGet();
    f.GetServices().history.WaitForIdle();
    // The file must not exist at all; an empty database would also fail the test.
    QVERIFY(!QFileInfo::exists(f.GetServices().history.Path()));
}

QTEST_MAIN(TestHistoryWindow)
#include "tst_historywindow.moc"
