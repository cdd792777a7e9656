// Runs on a private X server with a real notification area (tests/run-on-desktop.sh).

#include "history/historyrecorder.h"
#include "history/historytab.h"
#include "shell/mainwindow.h"
#include "tests/history/historywindowsupport.h"

#include "base/services.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QString kPid = QString::fromLatin1(WindowFixture::kFullPid);

// Finds the tray message on screen by the class name QBalloonTip, since Qt does not export that
// class. It returns null when no such top-level widget is visible, so it also serves as a
// yes-or-no check.
QWidget *Balloon() {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qstrcmp(widget->metaObject()->className(), "QBalloonTip") == 0 && widget->isVisible())
            return widget;
    }
    return nullptr;
}

QString BalloonText(QWidget *balloon) {
    QStringList texts;
    for (const QLabel *label : balloon->findChildren<QLabel *>())
        texts.append(label->text());
    return texts.join(u'\n');
}

} // namespace

class TestHistoryNotify : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QTRY_VERIFY2_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), "no notification area on the display",
                                  10000);
    }
    void hourlyRefreshTellsOfPromotion_data();
    void hourlyRefreshTellsOfPromotion();
};

void TestHistoryNotify::hourlyRefreshTellsOfPromotion_data() {
    QTest::addColumn<bool>("notify");
    QTest::addColumn<bool>("promoted");
    QTest::addColumn<int>("notifications");
    // The rows cross the setting with the event: a promotion is told once with the setting on, a
    // refresh without one tells nothing, and with the setting off even a promotion stays silent.
    QTest::newRow("promotion") << true << true << 1;
    QTest::newRow("nothing new") << true << false << 0;
    QTest::newRow("switched off") << false << true << 0;
}

// The hourly refresh that finds a promotion raises one notification, through the tray icon's message.
void TestHistoryNotify::hourlyRefreshTellsOfPromotion() {
    QFETCH(bool, notify);
    QFETCH(bool, promoted);
    QFETCH(int, notifications);
    WindowFixture f;
    QVERIFY(f.IsReady());
    ChangingPlayers players(f);
    f.SetIni(u"AutoRefresh"_s, 1);
    f.SetIni(u"History/Notify"_s, notify ? 1 : 0);
    f.Start();
    f.Type(f.PidField(), kPid);
    f.ClickGet();
    f.GetServices().history.WaitForIdle();
    // More than a second passes, so that the refresh's snapshot falls in a later second than the
    // first one.
    QTest::qWait(1100);

    if (promoted) {
        players.Set(kPid, u"scor"_s, u"76000"_s);
        players.Set(kPid, u"rank"_s, u"13"_s);
    } else {
        // The values still change, but the rank does not, so the refresh finds news that is no
        // promotion.
        players.Set(kPid, u"kill"_s, u"21470"_s);
    }
    // The spy starts after the first fetch, so it counts what the timed refresh raises and nothing
    // from the click.
    QSignalSpy told(f.Window().findChild<HistoryTab *>(u"tsHistory"_s), &HistoryTab::NotificationRequested);
    auto *timer = f.Window().findChild<QTimer *>(u"tmrAutoRefresh"_s);
    QVERIFY(timer);
    QSignalSpy ticks(timer, &QTimer::timeout);
    // One refresh: after the first tick the timer is back to its hour.
    connect(timer, &QTimer::timeout, &f.Window(),
            [timer] { timer->setInterval(MainWindow::kAutoRefreshMilliseconds); });
    // Ten milliseconds stand in for the hour. The lambda above has to be connected before this
    // start, or further ticks 10 ms apart could add refreshes to the count.
    timer->start(10);
    QTRY_VERIFY(ticks.count() >= 1);
    f.GetServices().history.WaitForIdle();
    QCoreApplication::processEvents();
    QTRY_COMPARE(told.count(), notifications);
    // QTRY_COMPARE succeeds at once on a count of 0, so the quiet cases wait another 200 ms and
    // look again for a late signal or balloon.
    if (notifications == 0) {
        QTest::qWait(200);
        QCOMPARE(told.count(), 0);
        QVERIFY(!Balloon());
        return;
    }
    QCOMPARE(told.constFirst().at(0).toString(), QString::fromLatin1(WindowFixture::kFullNick));
    QTRY_VERIFY(Balloon());
    QVERIFY2(BalloonText(Balloon()).contains(u"Promoted to "_s), qPrintable(BalloonText(Balloon())));
}

QTEST_MAIN(TestHistoryNotify)
#include "tst_historynotify.moc"
