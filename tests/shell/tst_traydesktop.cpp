// Runs on a private X server with a real notification area (tests/run-on-desktop.sh).

#include "base/busygate.h"
#include "base/services.h"
#include "profile/curlftpuploader.h"
#include "profile/fetchworkflow.h"
#include "shell/mainwindow.h"
#include "shell/trayicon.h"
#include "shell/versioninfo.h"
#include "shell/webpages.h"
#include "shell/windowtray.h"
#include "squad/squadtab.h"
#include "tests/support/urlrecorder.h"
#include "tests/support/windowfixture.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The visible top-level widget of a Qt class of its own (the icon in the notification area, the balloon).
QWidget *TopLevelOfClass(const char *className) {
    // Goes by the exact class name, as these widget classes are private to Qt and can't be named
    // in a cast. A hidden widget is passed over, and null means none is showing.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qstrcmp(widget->metaObject()->className(), className) == 0 && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Looked up afresh at each call and null until the icon is there, so the tests wait for it with
// QTRY_VERIFY before they click.
QWidget *TrayWidget() {
    return TopLevelOfClass("QSystemTrayIconSys");
}

// Qt counts a minimised window as visible, so both questions are needed.
bool IsShown(const QWidget &window) {
    return window.isVisible() && !window.isMinimized();
}

// The program quit from the tray in one state, in a process of its own: its event loop must end.
constexpr const char *kQuitChild = "--quit-from-tray";
// The codes above 0 tell the parent where the child gave up: setting up, waiting for the icon, or
// reaching the state.
enum ChildExit { kQuitted = 0, kNoFixture = 10, kNoTray = 11, kStateMissed = 12 };

// Brings the window into the named state, triggers Quit from within the running event loop, and
// returns kQuitted only if the state was really reached and the loop ended with 0. If the loop
// never ends, nothing is returned, and the parent stops the process after its own time limit.
int RunQuitChild(const QString &state) {
    WindowFixture f;
    QTcpServer silentFtp; // accepts and never greets, so the upload waits
    CurlFtpUploader uploader;
    if (!f.IsReady() || !silentFtp.listen(QHostAddress::LocalHost))
        return kNoFixture;
    if (state == u"uploading") {
        f.SetIni(u"FTP/Active"_s, 1);
        f.SetIni(u"FTP/XML"_s, 1);
        f.SetIni(u"FTP/Server"_s, u"127.0.0.1"_s);
        f.SetIni(u"FTP/Port"_s, silentFtp.serverPort());
        f.SetIni(u"FTP/Username"_s, u"publisher"_s);
        f.UseUploader(uploader);
    }
    // Gives the squad one member to generate, and the PID list one entry, selected by index 0, for
    // FetchProfile(), which takes no argument.
    f.SetIni(u"Squad/"_s + QString::fromLatin1(WindowFixture::kFullPid), QString::fromLatin1(WindowFixture::kFullNick));
    f.SetIni(u"PIDs/"_s + QString::fromLatin1(WindowFixture::kFullPid), QString::fromLatin1(WindowFixture::kFullNick));
    f.SetIni(u"PID"_s, 0);
    f.Start();
    MainWindow &window = f.Window();
    if (!QTest::qWaitFor([&] { return window.Tray().Tray().IsPresent(); }, 10000))
        return kNoTray;
    QAction *quit = window.Tray().TrayMenu().findChild<QAction *>(u"mClose"_s);

    bool reached = false;
    // The state is judged before Quit is triggered: afterwards the window is hidden in any case,
    // and the check would prove nothing.
    const auto quitNow = [&](bool inState) {
        reached = inState;
        quit->trigger();
    };
    // Going to the tray doesn't end with showMinimized(), so this runs the event loop until the
    // window is hidden, and returns false after 10 s.
    const auto hide = [&] {
        window.showMinimized();
        return QTest::qWaitFor([&] { return !window.isVisible(); }, 10000);
    };
    // The quit comes while the work waits for its first answer.
    const auto quitOnFirst = [&](const std::function<bool()> &busy) {
        f.service.SetDelay(5000);
        // The 5 s delay keeps the request open while Quit is triggered. The zero timer leaves the
        // service's signal first, so that Quit comes from the event loop. A later request doesn't
        // quit again once the state was reached.
        QObject::connect(&f.service, &SampleStatsService::RequestReceived, &window, [&, busy] {
            if (!reached)
                QTimer::singleShot(0, &window, [&, busy] { quitNow(busy() && !window.isVisible()); });
        });
    };
    // Queued here and run once exec() has started, because a quit before exec() would have no
    // effect on it.
    QTimer::singleShot(0, &window, [&] {
        if (state == u"shown") {
            quitNow(IsShown(window));
        } else if (state == u"minimised") {
            quitNow(hide());
        } else if (state == u"fetching") {
            quitOnFirst([&] { return window.Fetcher().IsRunning(); });
            hide();
            window.Fetcher().FetchProfile();
        } else if (state == u"generating a squad") {
            // The busy gate is held during a profile fetch too; asking that the fetcher is idle
            // tells the squad's work apart.
            quitOnFirst([&] { return f.GetServices().busy.IsBusy() && !window.Fetcher().IsRunning(); });
            hide();
            window.Squad()->GenerateSquad();
        } else if (state == u"uploading") {
            // Connected before the fetch starts, so the upload's connection can't be missed. By
            // then the stats have arrived and the fetcher runs on, waiting for a greeting.
            QObject::connect(&silentFtp, &QTcpServer::newConnection, &window, [&] {
                QTimer::singleShot(0, &window, [&] { quitNow(window.Fetcher().IsRunning() && !window.isVisible()); });
            });
            hide();
            window.Fetcher().FetchProfile();
        }
    });
    const int code = QApplication::exec();
    return reached && code == 0 ? kQuitted : kStateMissed;
}

} // namespace

class TestTrayDesktop final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Runs once before the tests; if a check fails here, Qt Test skips the rest.
        QStandardPaths::setTestModeEnabled(true);
        QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), "no notification area on the display",
                                  10000);
    }

    void iconAppears() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QTRY_VERIFY(TrayWidget());
        QVERIFY(f.Window().Tray().Tray().IsPresent());
        auto *icon = f.Window().findChild<QSystemTrayIcon *>();
        QVERIFY(icon);
        // The place on screen is known only after the notification area has taken the icon in,
        // hence the repeated try.
        QTRY_VERIFY(!icon->geometry().isEmpty());
        QCOMPARE(icon->toolTip(), QString::fromUtf8(SENTREL_INTERNAL_NAME));
        QVERIFY(!icon->icon().isNull());
    }

    void minimisedToTheIconAndBack() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&f.Window()));
        QTRY_VERIFY(TrayWidget());
        f.Window().showMinimized();
        QTRY_VERIFY(!f.Window().isVisible());
        QTest::mouseClick(TrayWidget(), Qt::LeftButton);
        // Only once the double-click time has passed.
        QVERIFY(!f.Window().isVisible());
        QTRY_VERIFY(IsShown(f.Window()));
    }

    void clickWhileInFrontHides() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        // No window manager hands out the focus here, and a slow start may miss the one the window asks for.
        QVERIFY(QTest::qWaitForWindowExposed(&f.Window()));
        f.Window().activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(f.Window().isActiveWindow(), 20000);
        QTRY_VERIFY(TrayWidget());
        // The same click has two results: it hides the window while it is active, and the next one
        // brings it back from hidden. That is why the test waits for isActiveWindow() first.
        QTest::mouseClick(TrayWidget(), Qt::LeftButton);
        QTRY_VERIFY(!f.Window().isVisible());
        QTest::mouseClick(TrayWidget(), Qt::LeftButton);
        QTRY_VERIFY(IsShown(f.Window()));
    }

    void doubleClickShowsTheBalloonOnly() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&f.Window()));
        QTRY_VERIFY(TrayWidget());
        // Must exist before the balloon is clicked, to record the address that the click opens.
        UrlRecorder browser;
        QTest::mouseDClick(TrayWidget(), Qt::LeftButton);
        QTRY_VERIFY(TopLevelOfClass("QBalloonTip"));
        QWidget *balloon = TopLevelOfClass("QBalloonTip");
        QStringList texts;
        for (const QLabel *label : balloon->findChildren<QLabel *>())
            texts.append(label->text());
        // The labels are joined, so the test doesn't depend on which of them holds the name and
        // which the version.
        QVERIFY2(texts.join(u'|').contains(QString::fromUtf8(SENTREL_ORIGINAL_FILENAME)), qPrintable(texts.join(u'|')));
        QVERIFY(texts.join(u'|').contains(QString::fromUtf8(SENTREL_PRODUCT_VERSION)));
        // No single click is waiting: the window stays as it was.
        QVERIFY(!f.Window().findChild<QTimer *>(u"tmrSystrayClick"_s)->isActive());
        QVERIFY(IsShown(f.Window()));
        // A click on the balloon leads to the product page.
        QTest::mouseClick(balloon, Qt::LeftButton);
        QTRY_COMPARE(browser.Opened(), QList<QUrl>{WebPageUrl(WebPage::Product)});
    }

    void quitEndsTheProgram_data() {
        QTest::addColumn<QString>("state");
        // The names are matched word for word in RunQuitChild. One that is missing there would
        // trigger no Quit, and the child would run until it is killed.
        for (const char *state : {"shown", "minimised", "fetching", "generating a squad", "uploading"})
            QTest::addRow("%s", state) << QString::fromLatin1(state);
    }

    // Quit from the tray menu ends the process whatever the window is doing, hidden in the tray included.
    void quitEndsTheProgram() {
        QFETCH(QString, state);
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        // Starts this same test program again; main() sees the two arguments and runs RunQuitChild
        // instead of the tests.
        program.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kQuitChild), state});
        QVERIFY(program.waitForStarted());
        // Longer than the child's own waits of 10 s for the icon and 10 s for hiding, so a child
        // that gives up still gets to return its code.
        const bool ended = program.waitForFinished(60000);
        if (!ended) {
            program.kill();
            // Waits for the killed process to end, so that the QProcess isn't destroyed while it
            // still runs.
            program.waitForFinished();
        }
        QVERIFY2(ended, "the program still runs after Quit");
        // A crash is told apart from a wrong exit code, which the next line checks.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), int(kQuitted));
    }

    void menuEntriesAct() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&f.Window()));
        QTRY_VERIFY(TrayWidget());
        QMenu &menu = f.Window().Tray().TrayMenu();
        QTest::mouseClick(TrayWidget(), Qt::RightButton);
        QTRY_VERIFY(menu.isVisible());
        // Triggered directly and not by a click on the entry, so the menu stays open and has to be
        // closed by hand. The same entry hides the window here and shows it again below.
        menu.findChild<QAction *>(u"aShow1"_s)->trigger();
        menu.close();
        QTRY_VERIFY(!f.Window().isVisible());
        QTest::mouseClick(TrayWidget(), Qt::RightButton);
        QTRY_VERIFY(menu.isVisible());
        menu.findChild<QAction *>(u"aShow1"_s)->trigger();
        menu.close();
        QTRY_VERIFY(IsShown(f.Window()));

        f.Type(f.PidField(), QString::fromLatin1(WindowFixture::kFullPid));
        f.ClickGet();
        menu.findChild<QAction *>(u"mClose"_s)->trigger();
        // Checked without waiting: when trigger() returns, the window must be hidden and the
        // fetched profile saved.
        QVERIFY(!f.Window().isVisible());
        QCOMPARE(f.Ini()->value(u"PIDs/"_s + QString::fromLatin1(WindowFixture::kFullPid)).toString(),
                 QString::fromLatin1(WindowFixture::kFullNick));
    }
};

// Written out instead of QTEST_MAIN, because the child's arguments must be caught before
// QTest::qExec() reads them as its own.
int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    // Needed here as well as in initTestCase(), which the child never runs.
    QStandardPaths::setTestModeEnabled(true);
    if (argc == 3 && qstrcmp(argv[1], kQuitChild) == 0)
        return RunQuitChild(QString::fromLocal8Bit(argv[2]));
    TestTrayDesktop test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_traydesktop.moc"
