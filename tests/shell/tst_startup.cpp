/*
 * Takes the main window and its services through start, use and close, and checks what comes out:
 * sounds, cursors, message boxes, requests, the settings file and the keyring. Each test that
 * opens a window has a WindowFixture of its own, filled with ini values, keyring secrets or faults
 * before Start(), since start-up is what reads them. What the program saves is checked after
 * Close(). A message box holds up the code that raises it, so the object that answers it must
 * exist before that code runs. The last test needs no window and hands argument lists to
 * ParseStartOptions.
 */
#include "base/memorykeyring.h"
#include "base/services.h"
#include "base/settings.h"
#include "gamedata/gamesettingskeys.h"
#include "gamedata/imagestoresettings.h"
#include "gamedata/localizationcatalogue.h"
#include "shell/mainwindow.h"
#include "shell/startoptions.h"
#include "stats/statsclient.h"
#include "stats/statsservices.h"
#include "tests/support/modalanswer.h"
#include "tests/support/recordingproxy.h"
#include "tests/support/windowfixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Profiles whose names the settings file must carry unchanged.
const QList<TPIDNick> kHostileProfiles = {
    {u"1/2"_s, u"a/b\\c"_s},     {u"3"_s, u"x=y z"_s},        {u"4"_s, u"\"quoted\" 'too'"_s},
    {u"5 6"_s, u"  spaced  "_s}, {u"7"_s, u"%2F;#[group]"_s},
};

// Returns a QList<TPIDNick> by value, so that QCOMPARE has the same type on both sides when the
// expected list is compared.
QList<TPIDNick> Items(const ProfileList &list) {
    return list.Items();
}

// A file that can't be opened gives an empty array, just as an empty file does. A test that has to
// tell the two apart opens the file itself, as passwordsNeverReachTheSettingsFile does.
QByteArray Contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs each private slot as a test. Where a slot of the same name ending in _data exists,
// it runs first and fills a table, and the test then runs once per row and reads it with QFETCH. A
// failed check returns from the slot at once.
class TestStartup final : public QObject {
    Q_OBJECT

private slots:
    void pageChangePlaysTheMenuSound() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        // Drops whatever start-up played, so that the list below holds the page change alone.
        f.sounds.Clear();
        // A tab widget reports a change only when the index differs, so this counts on the window
        // opening on another page.
        f.Window().Pages()->setCurrentIndex(MainWindow::kXmlPage);
        // Compares the whole list: one sound and no second one. It also makes sure that
        // constFirst() below has an entry to return.
        QCOMPARE(f.sounds.PlayedFiles(), QStringList{f.SoundFile(u"Sound\\Menu\\rosePress.wav"_s)});
        QVERIFY(!f.sounds.Calls().constFirst().loop);
    }

    void toolButtonsClickOnMouseDown() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        f.Window().Pages()->setCurrentIndex(MainWindow::kXmlPage);
        // Cleared after the page change and not before it, because the change plays a sound of its
        // own.
        f.sounds.Clear();
        auto *copy = f.Window().findChild<QAbstractButton *>(u"bbtnCopyXML"_s);
        QVERIFY(copy);
        QTest::mousePress(copy, Qt::LeftButton);
        // Checked while the button is still down: a sound tied to the click, which Qt signals on
        // release, would not be in the list yet.
        QCOMPARE(f.sounds.PlayedFiles(), QStringList{f.SoundFile(u"Sound\\Menu\\front_end\\menuButtonOpen.wav"_s)});
        QTest::mouseRelease(copy, Qt::LeftButton);
    }

    void gameCursorsInstalled() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        // Has to come before Start(), so that the cursor files are there when the window is set
        // up.
        f.Game().WriteCursors();
        f.Start();
        QVERIFY(!f.Window().Cursors().IsEmpty());
        // The window and its controls show the game's arrow instead of the system's.
        QCOMPARE(f.Window().cursor().shape(), Qt::BitmapCursor);
        // A widget without a cursor of its own reports its parent's, so an inherited arrow passes
        // too. A field that kept the text beam would fail.
        QCOMPARE(f.PidField()->cursor().shape(), Qt::BitmapCursor);
    }

    void localizationWarningComesWithTheCough_data() {
        QTest::addColumn<int>("omitted");
        QTest::addColumn<QString>("warning");
        QTest::addRow("patch") << int(FakeLocalizationFile::Patch) << u"Patch ressources file can't be found"_s;
        QTest::addRow("autorun") << int(FakeLocalizationFile::Autorun) << u"Autorun ressources file can't be found"_s;
    }

    void localizationWarningComesWithTheCough() {
        QFETCH(int, omitted);
        QFETCH(QString, warning);
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Localization().Omit(FakeLocalizationFile(omitted));
        QString text;
        QString playing;
        QString okCaption;
        // Runs while the box holds up Start(). The sound and the caption are read first, because
        // Press closes the box, after which neither could be read in that state.
        const ModalAnswer answer([&](QWidget *dialog) {
            playing = f.Playing();
            auto *box = qobject_cast<QMessageBox *>(dialog);
            QVERIFY(box);
            okCaption = box->button(QMessageBox::Ok)->text();
            // Press returns a callable. It is called at once with this dialog, and stores the
            // box's text in passing.
            ModalAnswer::Press(QMessageBox::Ok, &text)(dialog);
        });
        f.Start();
        // Tells a start without any box apart from a box with the wrong text.
        QVERIFY(answer.Answered());
        QCOMPARE(text, warning);
        QVERIFY2(f.IsCough(playing), qPrintable(playing));
        // Shown before the window was translated: the toolkit's own caption.
        QVERIFY(okCaption != u"Roger"_s);
        // Start-up went on with what was read.
        QCOMPARE(f.Window().Pages()->tabText(MainWindow::kInfosPage), u"FIELD MANUAL"_s);
    }

    // Without the game's texts every start would wait behind the warning, an autostart at log-on too: it comes
    // once for a game folder and language, and the status bar keeps saying which texts are in use.
    void missingTextsAreToldOnce() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Localization().Omit(FakeLocalizationFile::Base);
        // The answers live for one call, so the returned list holds the boxes of that start and
        // none of an earlier one.
        const auto start = [&f] {
            MessageBoxAnswers answers;
            f.Start();
            const QStringList told = answers.Texts();
            return told;
        };
        QCOMPARE(start(), QStringList{u"Ressources file can't be found"_s});
        auto *texts = f.Window().findChild<QLabel *>(u"lblTexts"_s);
        // isVisibleTo() asks whether the label would show once its window does, so the result
        // doesn't depend on the window being on screen.
        QVERIFY(texts && texts->isVisibleTo(&f.Window()));
        QCOMPARE(texts->text(), u"Built-in English texts"_s);
        QVERIFY(texts->toolTip().contains(u"Ressources file can't be found"_s));
        f.Close();

        // Same folder and language as before, and the file is still missing: no box this time, but
        // the label must still say so.
        QCOMPARE(start(), QStringList());
        QCOMPARE(f.Window().findChild<QLabel *>(u"lblTexts"_s)->text(), u"Built-in English texts"_s);
        f.Close();

        // Another language makes the folder and language pair a new one, so the same missing file
        // is told again.
        f.SetIni(kGameLanguageKey.toString(), u"French"_s);
        QCOMPARE(start(), QStringList{u"Ressources file can't be found"_s});
        f.Close();

        // The game's texts found again: a later loss is news again.
        f.SetIni(kGameLanguageKey.toString(), f.Localization().Language());
        // A fresh object has nothing omitted, which takes back the Omit() at the top.
        f.Localization() = FakeLocalization();
        QCOMPARE(start(), QStringList());
        QCOMPARE(f.Window().findChild<QLabel *>(u"lblTexts"_s)->text(),
                 u"Game texts: "_s + f.Localization().Language());
        f.Close();
    }

    void profileListsRoundTripThroughTheClose() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        {
            // The block ends before Start(), so this Settings object is gone by the time the
            // window works on the same file.
            MemoryKeyring keyring;
            SecretStore secrets(keyring);
            Settings settings(secrets, f.SettingsFile());
            // The same five profiles go into both lists, so separators, quotes, outer spaces and
            // percent signs are tried as PID and as nickname alike.
            for (const TPIDNick &profile : kHostileProfiles) {
                settings.Nicknames().Append(profile);
                settings.PIDs().Append(profile);
            }
            // The two lists get different selections, neither at an end, so one that was lost,
            // reset or shared between them would show. Index 2 is the profile with PID "4", index
            // 1 the one with PID "3".
            settings.Nicknames().Select(2);
            settings.PIDs().Select(1);
            QVERIFY(settings.SaveProfilesAndAccounts());
        }
        f.Start();
        QCOMPARE(f.NickField()->count(), kHostileProfiles.size());
        QCOMPARE(f.NickField()->currentText(), kHostileProfiles.at(2).Nick);
        QCOMPARE(f.PidField()->currentText(), kHostileProfiles.at(1).PID);
        // A fetched profile joins both lists and is selected.
        f.Type(f.NickField(), WindowFixture::HostileNick());
        // Nothing waits between Enter and the close: by the time Close() saves, the fetched
        // profile must be in both lists.
        f.PressEnter(f.NickField());
        f.Close();

        // Reads the file back through a new Settings object with an empty keyring, so that the
        // comparison rests on what was saved and not on what the window still held in memory.
        MemoryKeyring keyring;
        SecretStore secrets(keyring);
        Settings settings(secrets, f.SettingsFile());
        settings.LoadSettings();
        QList<TPIDNick> expected = kHostileProfiles;
        expected.append({QString::fromLatin1(WindowFixture::kHostilePid), WindowFixture::HostileNick()});
        QCOMPARE(Items(settings.Nicknames()), expected);
        QCOMPARE(Items(settings.PIDs()), expected);
        // The fetched profile is appended after the five, so each list has 6 entries and the
        // selected index is 5.
        QCOMPARE(settings.Nicknames().Selected(), expected.size() - 1);
        QCOMPARE(settings.PIDs().Selected(), expected.size() - 1);
    }

    void passwordsNeverReachTheSettingsFile() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        // An older version kept them in clear; they move to the keyring at the close.
        f.SetIni(u"FTP/Password"_s, u"ftp-secret-1"_s);
        f.SetIni(u"Proxy/Password"_s, u"proxy-secret-2"_s);
        f.Start();
        // The clear text must still work in this run: it is loaded at start-up, before the close
        // moves it.
        QCOMPARE(f.GetServices().settings.Ftp().password, u"ftp-secret-1"_s);
        QCOMPARE(f.GetServices().settings.Proxy().password, u"proxy-secret-2"_s);
        f.Close();

        // Searched as raw bytes, whatever key or section the text might stand under. The file must
        // open, or the three negative checks below would pass on nothing.
        QFile file(f.SettingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        QVERIFY(!stored.contains("ftp-secret-1"));
        QVERIFY(!stored.contains("proxy-secret-2"));
        // Goes further than the two values: the key itself must be gone, even one left with an
        // empty value.
        QVERIFY(!stored.contains("Password"));
        QCOMPARE(f.keyring.secrets.value(u"FTP"_s), u"ftp-secret-1"_s);
        QCOMPARE(f.keyring.secrets.value(u"Proxy"_s), u"proxy-secret-2"_s);
    }

    void proxyAppliedAtStartUp() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        // A proxy that refuses every request at once.
        QTcpServer proxy;
        // Without a port given, the system picks a free one; serverPort() passes it on to the
        // settings below.
        QVERIFY(proxy.listen(QHostAddress::LocalHost));
        int connections = 0;
        // One signal can stand for several waiting connections, so the loop takes them until
        // nextPendingConnection() returns null.
        connect(&proxy, &QTcpServer::newConnection, &proxy, [&proxy, &connections] {
            while (QTcpSocket *socket = proxy.nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    // The zero length and the close tell the client that the answer is complete,
                    // so the request fails at once instead of waiting for a body.
                    socket->write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
            }
        });
        f.SetIni(u"Proxy/Server"_s, u"127.0.0.1"_s);
        f.SetIni(u"Proxy/Port"_s, proxy.serverPort());
        f.Start();
        QString warning;
        // Must exist before ClickGet(), which raises the box and is held up by it until Ok is
        // pressed.
        const ModalAnswer answer(ModalAnswer::Press(QMessageBox::Ok, &warning));
        f.Type(f.PidField(), QString::fromLatin1(WindowFixture::kFullPid));
        f.ClickGet();
        QCOMPARE(warning, u"The stats service failed: HTTP status 502"_s);
        // Two halves of one proof: the proxy was asked, and after its refusal the request did not
        // go straight to the sample service.
        QVERIFY(connections > 0);
        QVERIFY(f.service.Requests().isEmpty());
    }

    void proxyCarriesStatsAndPictures() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        RecordingProxy proxy(f.service.Port());
        if (!proxy.Start())
            QFAIL("cannot start the recording proxy on 127.0.0.1");
        // Basic authentication is the Base64 form of name, colon and password. The name and
        // password must match the ones given to the settings and the keyring below.
        proxy.RequireAuthorization("Basic " + QByteArray("scout:p@ss word").toBase64());
        // Hosts that never resolve: only through the proxy do the stats service and the image store answer.
        f.SetIni(kServerHostKey.toString(), u"http://stats.sentrel.invalid/"_s);
        f.SetIni(kImageStoreHostKey.toString(), u"http://images.sentrel.invalid/"_s);
        f.SetIni(u"Proxy/Server"_s, u"127.0.0.1"_s);
        f.SetIni(u"Proxy/Port"_s, proxy.Port());
        f.SetIni(u"Proxy/Basic Authentication"_s, 1);
        f.SetIni(u"Proxy/Username"_s, u"scout"_s);
        // The mark says that the password lies in the keyring, so it goes together with the secret
        // inserted below; the settings file holds no password here.
        f.SetIni(u"Proxy/InKeyring"_s, 1);
        f.keyring.secrets.insert(u"Proxy"_s, u"p@ss word"_s);
        f.Start();
        f.Type(f.PidField(), QString::fromLatin1(WindowFixture::kFullPid));
        f.ClickGet();
        QTRY_COMPARE(f.GetServices().stats.Nickname(), QString::fromLatin1(WindowFixture::kFullNick));

        // Compares only the start of each request line, as the query varies. A full address after
        // GET is the form a client uses towards a proxy; a direct request would name the path
        // alone.
        const auto sent = [&proxy](const QByteArray &start) {
            for (const QByteArray &line : proxy.RequestLines()) {
                if (line.startsWith(start))
                    return true;
            }
            return false;
        };
        QVERIFY(sent("GET http://stats.sentrel.invalid/ASP/getplayerinfo.aspx?"));
        // Tried repeatedly, because pictures may still be on their way when the nickname is
        // already there.
        QTRY_VERIFY(sent("GET http://images.sentrel.invalid/bf2/sentrel/datas/"));
        QVERIFY(proxy.Challenges() > 0); // the credentials went with the retry, not unasked
    }

    void keyringStaysQuietWithoutPasswords_data() {
        QTest::addColumn<FakeKeyring::Mode>("mode");
        QTest::newRow("keyring works") << FakeKeyring::Mode::Working;
        QTest::newRow("keyring fails") << FakeKeyring::Mode::Failing;
        QTest::newRow("keyring never answers") << FakeKeyring::Mode::Hanging;
    }

    void keyringStaysQuietWithoutPasswords() {
        QFETCH(FakeKeyring::Mode, mode);
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.keyring.mode = mode;
        MessageBoxAnswers answers;
        f.Start();
        f.Close();
        // No job may even be started. That is why the three modes give the same result, and why a
        // keyring that never answers can't hold up the start or the close.
        QCOMPARE(f.keyring.startedJobs, 0);
        QCOMPARE(answers.Texts(), QStringList());
        for (const QString &played : f.sounds.PlayedFiles())
            QVERIFY2(!f.IsCough(played), qPrintable(played));
        // Asks for the key and not its value: a mark written as 0 or left empty would fail too.
        QVERIFY(!f.Ini()->contains(u"FTP/InKeyring"_s));
        QVERIFY(!f.Ini()->contains(u"Proxy/InKeyring"_s));
    }

    void storedPasswordsAreReadOnceAndWrittenOnlyWhenChanged_data() {
        QTest::addColumn<QVariant>("ftp"); // set during the run; invalid: left alone
        // Jobs beyond the two reads at start-up.
        QTest::addColumn<int>("jobsAtClose");
        QTest::newRow("unchanged") << QVariant() << 0;
        // Under a label of its own, and the earlier version's item goes.
        QTest::newRow("changed") << QVariant(u"ftp-secret-3"_s) << 2;
        // A QVariant holding an empty string is still valid, so this row sets an empty password,
        // unlike the first row, which sets none. One job is left: removing the item.
        QTest::newRow("emptied") << QVariant(QString()) << 1;
    }

    void storedPasswordsAreReadOnceAndWrittenOnlyWhenChanged() {
        QFETCH(QVariant, ftp);
        QFETCH(int, jobsAtClose);
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.SetIni(u"FTP/InKeyring"_s, 1);
        f.SetIni(u"Proxy/InKeyring"_s, 1);
        f.keyring.secrets.insert(u"FTP"_s, u"ftp-secret-1"_s);
        f.keyring.secrets.insert(u"Proxy"_s, u"proxy-secret-2"_s);
        MessageBoxAnswers answers;
        f.Start();
        // One read for each of the two marked passwords.
        QCOMPARE(f.keyring.startedJobs, 2);
        QVERIFY(f.GetServices().settings.Ftp().password == u"ftp-secret-1"_s);
        QVERIFY(f.GetServices().settings.Proxy().password == u"proxy-secret-2"_s);
        // What the options dialog does with a password typed there.
        if (ftp.isValid()) {
            // Changes a copy and hands it back whole, so the other FTP settings stay as they were
            // loaded.
            FtpSettings changed = f.GetServices().settings.Ftp();
            changed.password = ftp.toString();
            f.GetServices().settings.SetFtp(changed);
        }
        f.Close();

        // The totals are 2 for unchanged, 4 for changed and 3 for emptied. A second read or a
        // needless write would raise them.
        QCOMPARE(f.keyring.startedJobs, 2 + jobsAtClose);
        QCOMPARE(answers.Texts(), QStringList());
        const QString expected = ftp.isValid() ? ftp.toString() : u"ftp-secret-1"_s;
        // After emptying, the item should be gone; value() then returns an empty string, which
        // equals the expected one.
        QVERIFY(f.keyring.secrets.value(u"FTP"_s) == expected);
        QVERIFY(f.keyring.secrets.value(u"Proxy"_s) == u"proxy-secret-2"_s);
        // The mark follows the secret: "1" while the keyring holds one, no value once the password
        // is emptied. The proxy's mark must not change with it.
        QCOMPARE(f.Ini()->value(u"FTP/InKeyring"_s).toString(), expected.isEmpty() ? QString() : u"1"_s);
        QCOMPARE(f.Ini()->value(u"Proxy/InKeyring"_s).toString(), u"1"_s);
    }

    void unreachableKeyringIsToldOnce_data() {
        QTest::addColumn<QVariant>("plain"); // FTP/Password of an earlier version; invalid: none
        QTest::addColumn<bool>("marked");    // the keyring holds the FTP password
        QTest::addColumn<QVariant>("typed"); // FTP password typed during the run; invalid: none
        // Counted over the whole run, start and close together.
        QTest::addColumn<int>("messages");
        QTest::newRow("stored password unreadable") << QVariant() << true << QVariant() << 1;
        QTest::newRow("typed password cannot be stored") << QVariant() << false << QVariant(u"ftp-secret-3"_s) << 1;
        // The keyring fails twice here, on reading at start-up and on storing at the close, yet
        // one message is expected.
        QTest::newRow("stored password unreadable, then typed")
            << QVariant() << true << QVariant(u"ftp-secret-3"_s) << 1;
        // Moving it is the program's own business: it stays where it was and waits for a keyring.
        QTest::newRow("earlier plain text cannot move") << QVariant(u"ftp-secret-1"_s) << false << QVariant() << 0;
        // Unlike the row above, the user has typed something that can't be stored, so this time it
        // is told.
        QTest::newRow("earlier plain text changed")
            << QVariant(u"ftp-secret-1"_s) << false << QVariant(u"ftp-secret-3"_s) << 1;
    }

    void unreachableKeyringIsToldOnce() {
        QFETCH(QVariant, plain);
        QFETCH(bool, marked);
        QFETCH(QVariant, typed);
        QFETCH(int, messages);
        WindowFixture f;
        QVERIFY(f.IsReady());
        if (plain.isValid())
            f.SetIni(u"FTP/Password"_s, plain);
        if (marked)
            f.SetIni(u"FTP/InKeyring"_s, 1);
        // Set before Start(), so that the read at start-up fails as well as the write at the
        // close.
        f.keyring.mode = FakeKeyring::Mode::Failing;
        MessageBoxAnswers answers;
        // The probe runs for each box while it is up, so Probes().at(i) is the sound that went
        // with Texts().at(i).
        answers.SetProbe([&f] { return f.Playing(); });
        f.Start();
        if (typed.isValid()) {
            FtpSettings changed = f.GetServices().settings.Ftp();
            changed.password = typed.toString();
            f.GetServices().settings.SetFtp(changed);
        }
        // The typed password is stored at the close, so the boxes can be counted only after it.
        f.Close();
        QCOMPARE(answers.Texts().size(), messages);
        for (int i = 0; i < messages; ++i) {
            const QString &text = answers.Texts().at(i);
            QVERIFY2(text.contains(u"keyring"_s), qPrintable(text));
            // The common beginning covers both the earlier password and the typed one.
            QVERIFY(!text.contains(u"ftp-secret"_s));
            QVERIFY2(f.IsCough(answers.Probes().at(i)), qPrintable(answers.Probes().at(i)));
        }
        // Kept where it was rather than lost: the earlier plain text, and the mark of what the keyring holds.
        QCOMPARE(f.Ini()->value(u"FTP/Password"_s), plain);
        // A typed password that was not stored must not leave a mark, or the next start would look
        // for a secret that isn't there.
        QCOMPARE(f.Ini()->value(u"FTP/InKeyring"_s).toString(), marked ? u"1"_s : QString());
        // The typed password must not fall back to clear text, even where the earlier one stays in
        // the file.
        QVERIFY(!Contents(f.SettingsFile()).contains("ftp-secret-3"));
    }

    void startOptions_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("imageStore");
        QTest::addColumn<QString>("cache");
        // No arguments are valid, and each option left out must come back as an empty string.
        QTest::addRow("none") << QStringList{} << true << QString() << QString() << QString() << QString();
        QTest::addRow("all") << QStringList{u"--settings"_s,    u"/tmp/s.conf"_s,
                                            u"--server"_s,      u"http://127.0.0.1:81/"_s,
                                            u"--image-store"_s, u"http://127.0.0.1:82"_s,
                                            u"--cache"_s,       u"/tmp/c"_s}
                             << true << u"/tmp/s.conf"_s << u"http://127.0.0.1:81/"_s << u"http://127.0.0.1:82"_s
                             << u"/tmp/c"_s;
        // Rows that must be refused leave the last four columns empty; the test returns before it
        // reads them.
        QTest::addRow("not http") << QStringList{u"--server"_s, u"file:///etc/passwd"_s} << false << QString()
                                  << QString() << QString() << QString();
        QTest::addRow("unknown option") << QStringList{u"--bogus"_s} << false << QString() << QString() << QString()
                                        << QString();
        QTest::addRow("stray argument") << QStringList{u"player"_s} << false << QString() << QString() << QString()
                                        << QString();
    }

    void startOptions() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, valid);
        // Stands in the place of the program's name, which comes first in a real command line.
        // Without it the first option of a row would take that place.
        arguments.prepend(u"sentrel"_s);
        QString error;
        const std::optional<StartOptions> options = ParseStartOptions(arguments, &error);
        // Must come before the values are compared, as reading an empty optional is undefined.
        QCOMPARE(bool(options), valid);
        if (!valid) {
            QVERIFY(!error.isEmpty());
            return;
        }
        // QTEST compares with the named column of the current row, so these names must match the
        // ones in startOptions_data.
        QTEST(options->services.settingsFile, "settings");
        QTEST(options->services.serverUrl, "server");
        QTEST(options->services.imageStoreUrl, "imageStore");
        QTEST(options->services.cacheFolder, "cache");
    }
};

// Creates the QApplication that the windows need and runs the slots. The .moc is included below
// because a class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
