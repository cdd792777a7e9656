/*
 * Checks what the window's refresh timer does on its ticks in three situations: with a current
 * profile, without one, and with the setting off. The tests set up the fixture, start the window
 * and shorten the timer's interval so that ticks come quickly. They then wait on signal spies and
 * stop the timer before comparing request counts. Counts are taken from the fixture's stats
 * service and, for version questions, from a separate local server.
 */
#include "base/services.h"
#include "base/settingskeys.h"
#include "profile/profileboxwidget.h"
#include "shell/mainwindow.h"
#include "shell/shellcommands.h"
#include "squad/squadtab.h"
#include "stats/statsclient.h"
#include "tests/support/cannedhttpserver.h"
#include "tests/support/modalanswer.h"
#include "tests/support/windowfixture.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// In milliseconds, short enough for several ticks within one QTRY wait.
constexpr int kShortInterval = 30;

// Finds the timer by its object name; the tests use the result without a null check, so the name
// must stay the same.
QTimer *AutoRefreshTimer(const WindowFixture &f) {
    return f.Window().findChild<QTimer *>(u"tmrAutoRefresh"_s);
}

// Counts requests for this one path only, so other requests to the service don't disturb the
// comparisons.
int PlayerInfoRequests(const WindowFixture &f) {
    int count = 0;
    for (const RecordedRequest &request : f.service.Requests())
        count += request.Path() == u"/ASP/getplayerinfo.aspx" ? 1 : 0;
    return count;
}

} // namespace

class TestAutoRefresh final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each tick fetches the current profile by its PID and generates the squad, and never asks about a newer
    // version, however due that question is.
    void refetchesAndGeneratesTheSquad() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        CannedHttpServer updates;
        QVERIFY(updates.Start());
        updates.SetReply(u"/bf2/sentrel/version.php"_s, QByteArray("0.9.0"));
        f.SetIni(QString(SettingsKeys::kUpdateCheckUrl), updates.BaseUrl() + u"bf2/sentrel/version.php?"_s);
        f.SetIni(u"AutoRefresh"_s, 1);
        f.Start();
        QTimer *timer = AutoRefreshTimer(f);
        QVERIFY(!timer->isActive()); // never by itself at start-up

        // The first fetch asks; No leaves the question due.
        f.Type(f.NickField(), QString::fromLatin1(WindowFixture::kFullNick));
        {
            // The answer lives only in this block, so it covers the first fetch and no later
            // question.
            const ModalAnswer answer(ModalAnswer::Press(QMessageBox::No));
            f.ClickGet();
            QVERIFY(answer.Answered());
        }
        QCOMPARE(updates.Requests().size(), 1);
        QVERIFY(f.Window().Commands().IsVersionCheckPending());
        QVERIFY(timer->isActive()); // restarted by the fetch
        // Has to be checked before the interval is shortened below.
        QCOMPARE(timer->interval(), MainWindow::kAutoRefreshMilliseconds);

        // The nickname field was the active one; the refresh goes by the PID.
        f.NickField()->setEditText(u"someone else"_s);
        // The first fetch has made requests already, so the ticks are measured from here.
        const int before = PlayerInfoRequests(f);
        QSignalSpy squad(f.Window().Squad(), &SquadTab::SquadGenerated);
        // Collects the text of message boxes during the ticks; the list must still be empty at the
        // end.
        MessageBoxAnswers answers;
        // Setting the interval of an active QTimer restarts it with the new value.
        timer->setInterval(kShortInterval);
        QTRY_VERIFY(squad.count() >= 2);
        timer->stop();
        // At least, not exactly: a further tick may come before the timer is stopped.
        QVERIFY(PlayerInfoRequests(f) >= before + 2);
        QCOMPARE(f.GetServices().stats.PID(), QString::fromLatin1(WindowFixture::kFullPid));
        QCOMPARE(f.Window().ProfileBox()->ActiveProfileBox(), ProfileField::Pid);
        QCOMPARE(updates.Requests().size(), 1);
        QCOMPARE(answers.Texts(), QStringList());
        // Still due for the user's next fetch.
        QVERIFY(f.Window().Commands().IsVersionCheckPending());
    }

    void withoutAPidOnlyTheSquad() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.SetIni(u"AutoRefresh"_s, 1);
        f.Start();
        QSignalSpy squad(f.Window().Squad(), &SquadTab::SquadGenerated);
        QTimer *timer = AutoRefreshTimer(f);
        // No fetch has taken place that could have started the timer, so the test starts it.
        timer->start(kShortInterval);
        QTRY_VERIFY(squad.count() >= 2);
        timer->stop();
        QCOMPARE(PlayerInfoRequests(f), 0);
    }

    void offItsTicksDoNothing() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        f.Type(f.PidField(), QString::fromLatin1(WindowFixture::kFullPid));
        // Gives the window a current profile, so a tick would have something to fetch if the
        // setting were ignored.
        f.ClickGet();
        QTimer *timer = AutoRefreshTimer(f);
        QVERIFY(!timer->isActive()); // a fetch starts it only while the refresh is on
        const int before = PlayerInfoRequests(f);
        QSignalSpy squad(f.Window().Squad(), &SquadTab::SquadGenerated);
        // Proves that the timer fired; without it, the unchanged counts below would also pass if
        // no tick had come.
        QSignalSpy ticks(timer, &QTimer::timeout);
        timer->start(kShortInterval);
        QTRY_VERIFY(ticks.count() >= 3);
        timer->stop();
        QCOMPARE(squad.count(), 0);
        QCOMPARE(PlayerInfoRequests(f), before);
    }
};

QTEST_MAIN(TestAutoRefresh)
#include "tst_autorefresh.moc"
