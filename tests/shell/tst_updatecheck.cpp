/*
 * Checks the version question the program puts to a web server, first through CheckVersion alone
 * and then through the main window. The early tests build a request by hand, point it at a local
 * server or proxy, and compare the outcome and what reached the other end. The window tests store
 * the server's address in the settings, start the window, and follow the check, the question to
 * the user and the player fetch in that order. A check that fails or finds the same version must
 * leave the fetch to go on unasked.
 */
#include "base/services.h"
#include "base/settingskeys.h"
#include "shell/mainwindow.h"
#include "shell/shellcommands.h"
#include "shell/updatecheck.h"
#include "shell/webpages.h"
#include "shell/websitedefaults.h"
#include "stats/statsclient.h"
#include "tests/support/cannedhttpserver.h"
#include "tests/support/modalanswer.h"
#include "tests/support/recordingproxy.h"
#include "tests/support/urlrecorder.h"
#include "tests/support/windowfixture.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Starts with a slash because the server matches and records paths as they stand in the request
// line, while CheckAddress leaves it out.
const QString kVersionPath = u"/bf2/sentrel/version.php"_s;

// The base address has to end in a slash, since the path is joined on without one. The question
// mark stays at the end so that the version appended to it becomes the query.
QString CheckAddress(const QString &baseUrl) {
    return baseUrl + u"bf2/sentrel/version.php?"_s;
}

UpdateCheckRequest RequestTo(const QString &baseUrl) {
    UpdateCheckRequest request;
    request.address = CheckAddress(baseUrl);
    request.fileVersion = u"4.3.1.0"_s;
    request.productVersion = u"4.3.1.0"_s;
    return request;
}

} // namespace

// Lets the outcome be a column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(UpdateCheckOutcome)

class TestUpdateCheck final : public QObject {
    Q_OBJECT

private slots:
    // Sends the standard paths to test locations, so that a run leaves the user's own settings
    // alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Only the text up to the server's second dot counts, compared with as much of ours.
    void otherVersion_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("other");
        // "4.3" stands before the second dot on both sides, so the 9 is not looked at.
        QTest::addRow("same minor, later patch") << u"4.3.9"_s << false;
        QTest::addRow("same four parts") << u"4.3.1.0"_s << false;
        QTest::addRow("higher minor") << u"4.4.0"_s << true;
        QTest::addRow("lower minor") << u"4.2.0"_s << true;
        QTest::addRow("higher major") << u"5.0.0"_s << true;
        // Without a second dot there is nothing to compare, so even a differing minor number does
        // not count as another version.
        QTest::addRow("no second dot") << u"4.4"_s << false;
        QTest::addRow("no dot at all") << u"44"_s << false;
        QTest::addRow("empty") << QString() << false;
        // The server's "4.30" is four characters long and meets "4.3." of ours, which differs.
        QTest::addRow("two-digit minor compared as text") << u"4.30.1"_s << true;
    }

    void otherVersion() {
        QFETCH(QString, reply);
        QTEST(IsOtherVersion(reply, u"4.3.1.0"), "other");
    }

    void askedOfALocalServer_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<UpdateCheckOutcome>("outcome");
        QTest::addRow("4.3.9") << QByteArray("4.3.9") << 200 << UpdateCheckOutcome::SameVersion;
        QTest::addRow("4.4.0") << QByteArray("4.4.0") << 200 << UpdateCheckOutcome::OtherVersion;
        QTest::addRow("4.2.0") << QByteArray("4.2.0") << 200 << UpdateCheckOutcome::OtherVersion;
        QTest::addRow("no second dot") << QByteArray("4.4") << 200 << UpdateCheckOutcome::SameVersion;
        // The literal is split because a hex escape takes in every hex digit that follows: written
        // in one piece, the 4 of the version would become part of \xbf.
        QTest::addRow("line break and byte-order mark") << QByteArray("\xef\xbb\xbf"
                                                                      "4.4.0\r\n")
                                                        << 200 << UpdateCheckOutcome::OtherVersion;
        // The body would mean OtherVersion with status 200, so Failed can come from the status
        // alone.
        QTest::addRow("not found") << QByteArray("4.4.0") << 404 << UpdateCheckOutcome::Failed;
        QTest::addRow("server error") << QByteArray("4.4.0") << 500 << UpdateCheckOutcome::Failed;
    }

    void askedOfALocalServer() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        CannedHttpServer server;
        QVERIFY(server.Start());
        server.SetReply(kVersionPath, CannedReply{body, status});
        // CheckVersion returns the outcome itself, so the recorded requests can be read straight
        // after it.
        QTEST(CheckVersion(RequestTo(server.BaseUrl())), "outcome");
        // The file version follows the question mark with no parameter name.
        QCOMPARE(server.Requests().size(), 1);
        QCOMPARE(server.Requests().constFirst().target, kVersionPath + u"?4.3.1.0"_s);
    }

    void silentServerEndsAtTheTimeLimit() {
        RawTcpServer silent;
        QVERIFY(silent.Start());
        UpdateCheckRequest request = RequestTo(silent.BaseUrl());
        // Short, so that the test need not sit through the limit a request has by default.
        request.timeLimit = std::chrono::milliseconds(300);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(CheckVersion(request), UpdateCheckOutcome::Failed);
        // One connection shows that the failure came from waiting for an answer and not from a
        // server that could not be reached.
        QCOMPARE(silent.ConnectionCount(), 1);
        // Far below the stats service's 20 s, whatever the machine's load.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    }

    void goesThroughTheProxy() {
        CannedHttpServer server;
        QVERIFY(server.Start());
        server.SetReply(kVersionPath, QByteArray("4.4.0"));
        RecordingProxy proxy(server.Port());
        QVERIFY(proxy.Start());
        // Names under .invalid never resolve, so the 4.4.0 reply can arrive only if the request is
        // handed to the proxy, which passes it on to the local server's port.
        UpdateCheckRequest request = RequestTo(u"http://updates.sentrel.invalid/"_s);
        request.proxy = QNetworkProxy(QNetworkProxy::HttpProxy, u"127.0.0.1"_s, proxy.Port());
        QCOMPARE(CheckVersion(request), UpdateCheckOutcome::OtherVersion);
        QCOMPARE(proxy.RequestLines().size(), 1);
        // A plain HTTP request through a proxy names the whole address in its request line, not
        // just the path.
        QVERIFY(proxy.RequestLines().constFirst().startsWith(
            "GET http://updates.sentrel.invalid/bf2/sentrel/version.php?4.3.1.0 "));
    }

    void addressFromTheSettings() {
        QTemporaryDir dir;
        QSettings settings(dir.filePath(u"s.conf"_s), QSettings::IniFormat);
        // With nothing stored under the key, the built-in address applies.
        QCOMPARE(UpdateCheckAddress(settings), QString::fromUtf16(kDefaultUpdateCheckUrl));
        // Blanks around the stored address are dropped, while the question mark at its end has to
        // survive.
        settings.setValue(SettingsKeys::kUpdateCheckUrl, u" http://127.0.0.1:1/v? "_s);
        QCOMPARE(UpdateCheckAddress(settings), u"http://127.0.0.1:1/v?"_s);
        // Empty switches the check off: nothing is sent.
        settings.setValue(SettingsKeys::kUpdateCheckUrl, QString());
        QCOMPARE(UpdateCheckAddress(settings), QString());
        QCOMPARE(CheckVersion(UpdateCheckRequest{}), UpdateCheckOutcome::Failed);
    }

    // Before each fetch until the user accepts once; No brings the question back at the next fetch.
    void promptBeforeFetchUntilAccepted() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        CannedHttpServer server;
        QVERIFY(server.Start());
        // Differs from the program's own version in the minor number; 0.1.9, used in the next
        // test, counts as the same.
        server.SetReply(kVersionPath, QByteArray("0.2.0"));
        f.SetIni(QString(SettingsKeys::kUpdateCheckUrl), CheckAddress(server.BaseUrl()));
        f.Localization().AddEntry(FakeLocalizationFile::Base, u"AUTORUN_upgrade"_s, u"GET THE NEW VERSION"_s);
        UrlRecorder browser;
        f.Start();
        f.Type(f.PidField(), QString::fromLatin1(WindowFixture::kFullPid));

        // Starts at -1 so that the 0 expected later proves the dialog handler ran.
        int statsRequestsAtPrompt = -1;
        QString question;
        {
            // Has to be in place before the click, because the question is modal and ClickGet does
            // not return until it is answered. The handler counts the stats requests first and
            // only then presses No, which also stores the question's text.
            const ModalAnswer answer([&](QWidget *dialog) {
                statsRequestsAtPrompt = int(f.service.Requests().size());
                ModalAnswer::Press(QMessageBox::No, &question)(dialog);
            });
            f.ClickGet();
            QVERIFY(answer.Answered());
        }
        // Made from the catalogue's "GET THE NEW VERSION": lower case after the first letter, with
        // " ?" added.
        QCOMPARE(question, u"Get the new version ?"_s);
        QCOMPARE(statsRequestsAtPrompt, 0);
        // Answering No does not cancel the fetch: the player is loaded all the same.
        QCOMPARE(f.GetServices().stats.Nickname(), QString::fromLatin1(WindowFixture::kFullNick));
        QVERIFY(browser.Opened().isEmpty());

        {
            const ModalAnswer answer(ModalAnswer::Press(QMessageBox::Yes));
            f.ClickGet();
            QVERIFY(answer.Answered());
        }
        // Accepting opens the product page, and nothing had been opened after No.
        QCOMPARE(browser.Opened(), QList<QUrl>{WebPageUrl(WebPage::Product)});

        MessageBoxAnswers later;
        f.ClickGet();
        QCOMPARE(later.Texts(), QStringList());
        // One request for the fetch answered No and one for the fetch answered Yes. The third
        // click sends none, since accepting ended the checks.
        QCOMPARE(server.Requests().size(), 2);
    }

    void sameVersionAsksNothing() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        CannedHttpServer server;
        QVERIFY(server.Start());
        server.SetReply(kVersionPath, QByteArray("0.1.9"));
        f.SetIni(QString(SettingsKeys::kUpdateCheckUrl), CheckAddress(server.BaseUrl()));
        f.Start();
        MessageBoxAnswers answers;
        f.Type(f.PidField(), QString::fromLatin1(WindowFixture::kFullPid));
        f.ClickGet();
        QCOMPARE(answers.Texts(), QStringList());
        QCOMPARE(server.Requests().size(), 1);
        QCOMPARE(f.GetServices().stats.Nickname(), QString::fromLatin1(WindowFixture::kFullNick));
        // Still due: the check runs again before the next fetch.
        QVERIFY(f.Window().Commands().IsVersionCheckPending());
        f.ClickGet();
        QCOMPARE(server.Requests().size(), 2);
    }

    void silentServerDoesNotHoldTheFetchUp() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        RawTcpServer silent;
        QVERIFY(silent.Start());
        f.SetIni(QString(SettingsKeys::kUpdateCheckUrl), CheckAddress(silent.BaseUrl()));
        f.Start();
        // Set between Start and the click, because the commands object belongs to the started
        // window and the check runs inside the click.
        f.Window().Commands().SetUpdateCheckTimeLimit(std::chrono::milliseconds(300));
        MessageBoxAnswers answers;
        f.Type(f.PidField(), QString::fromLatin1(WindowFixture::kFullPid));
        f.ClickGet();
        // The check was really tried; the nickname below then shows that the fetch ran after it
        // had timed out.
        QCOMPARE(silent.ConnectionCount(), 1);
        QCOMPARE(answers.Texts(), QStringList());
        QCOMPARE(f.GetServices().stats.Nickname(), QString::fromLatin1(WindowFixture::kFullNick));
    }

    void autoLoadChecksFirst() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        CannedHttpServer server;
        QVERIFY(server.Start());
        int statsRequestsAtCheck = -1;
        // Runs when the version is asked for and notes how many stats requests were made by then.
        // A count of 0 means the check came before the load.
        server.SetHandler([&](const RecordedRequest &) {
            statsRequestsAtCheck = int(f.service.Requests().size());
            return CannedReply{QByteArray("0.1.0")};
        });
        // These settings have to be stored before Start, because with AutoLoad on it is Start
        // itself that checks and fetches, without a click.
        f.SetIni(QString(SettingsKeys::kUpdateCheckUrl), CheckAddress(server.BaseUrl()));
        f.SetIni(u"AutoLoad"_s, 1);
        f.SetIni(u"PIDs/"_s + QString::fromLatin1(WindowFixture::kFullPid),
                 QString::fromLatin1(WindowFixture::kFullNick));
        f.SetIni(u"PID"_s, 0);
        f.Start();
        QCOMPARE(server.Requests().size(), 1);
        QCOMPARE(statsRequestsAtCheck, 0);
        QCOMPARE(f.GetServices().stats.Nickname(), QString::fromLatin1(WindowFixture::kFullNick));
    }
};

QTEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
