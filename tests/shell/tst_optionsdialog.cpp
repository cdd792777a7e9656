/*
 * Tests the options dialog from the outside: a main window is started on a fixture, its options
 * button is clicked, and a callback works the controls while the dialog is open. RunOptions()
 * carries that sequence for the tests; afterwards they look for the effect in the settings object,
 * the ini file, the fake keyring, the log-on start entry or the stats client. A test builds its
 * own WindowFixture, prepares stored values before starting it, and only then opens the dialog.
 * The one thing the tests share is a temporary configuration folder, so a start entry left there
 * by one test is seen by the next.
 */
#include "base/autostart.h"
#include "base/services.h"
#include "base/settings.h"
#include "gamedata/soundcues.h"
#include "profile/xmltab.h"
#include "shell/ftpoptionspanel.h"
#include "shell/mainwindow.h"
#include "shell/optionsdialog.h"
#include "stats/statsclient.h"
#include "stats/statsservices.h"
#include "tests/support/cannedhttpserver.h"
#include "tests/support/modalanswer.h"
#include "tests/support/windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Edit = std::function<void(QDialog *dialog)>;

// A file that cannot be opened gives an empty array, the same as an empty file, so callers that
// must tell the two apart need a further check.
QByteArray Contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Searches the whole tree below the dialog, so controls nested in tab pages are found by object
// name alone. A wrong name or a wrong widget type gives null after a warning that names it;
// SetText(), Check() and Choose() then do nothing, while callers that dereference the result
// directly need the control to exist.
template <class Widget> Widget *Find(QWidget *dialog, const QString &name) {
    auto *widget = dialog->findChild<Widget *>(name);
    if (!widget)
        qWarning("no %s in the options dialog", qPrintable(name));
    return widget;
}

// Replaces the text by select, delete and insert instead of setText(), because insert() puts the
// new text through the field's validator and input mask, much as typing would.
void SetText(QWidget *dialog, const QString &name, const QString &text) {
    if (auto *edit = Find<QLineEdit>(dialog, name)) {
        edit->selectAll();
        edit->del();
        edit->insert(text);
    }
}

// setChecked() also works on a disabled box, unlike a mouse click. Tests that need the disabled
// state respected click the box instead.
void Check(QWidget *dialog, const QString &name, bool checked) {
    if (auto *box = Find<QCheckBox>(dialog, name))
        box->setChecked(checked);
}

// The text must match an entry exactly, both languages of a bilingual entry included. With no
// match findText() gives -1, which leaves the combo box with nothing selected.
void Choose(QWidget *dialog, const QString &name, const QString &text) {
    if (auto *combo = Find<QComboBox>(dialog, name))
        combo->setCurrentIndex(combo->findText(text));
}

// Opens the options from their button, lets `edit` work in the dialog, then confirms or cancels it.
bool RunOptions(WindowFixture &f, const Edit &edit, bool confirm) {
    // Set only when the modal widget really was the options dialog, so some other modal window
    // appearing in its place makes the function return false. The answer object must exist before
    // the button is clicked, since the result is read as soon as that click returns.
    bool opened = false;
    const ModalAnswer answer([&](QWidget *widget) {
        auto *dialog = qobject_cast<OptionsDialog *>(widget);
        if (!dialog)
            return;
        opened = true;
        // A QVERIFY or QCOMPARE that fails inside the callback returns from the callback only. The
        // button below is still clicked, so the dialog does not stay open after a failure.
        edit(dialog);
        // BitBtn1 is the cancel button. A disabled OK button ignores the click, so a test that
        // expects OK to be disabled at the end has to cancel.
        QTest::mouseClick(Find<QPushButton>(dialog, confirm ? u"bbtnOk"_s : u"BitBtn1"_s), Qt::LeftButton);
    });
    QTest::mouseClick(f.Button(u"bbtnProxyConfigure"_s), Qt::LeftButton);
    return opened && answer.Answered();
}

// The two values that depend on the fixture's paths and so cannot be literals in EditEverything().
// The caller keeps them to compare with what was stored.
struct Everything {
    QString saveFolder;
    QString caFile;
};

// Every control away from its default.
void EditEverything(QDialog *d, const Everything &values) {
    // A named service replaces the fixture's own address, which is why the round trip later
    // expects a service name and no host in the ini file.
    Choose(d, u"cbStatsService"_s, u"PlayBF2"_s);
    Find<QSpinBox>(d, u"seStatsServiceTimeout"_s)->setValue(45);
    Check(d, u"cbBasicAuthentication"_s, true);
    SetText(d, u"edServer"_s, u"proxy.example"_s);
    SetText(d, u"medPort"_s, u"3128"_s);
    SetText(d, u"edUsername"_s, u"scout"_s);
    // This password and the FTP one both contain the word "secret", so a single search of the
    // settings file for that word covers the two of them.
    SetText(d, u"edPassword"_s, u"proxy-secret-7"_s);
    Check(d, u"cbAutoStart"_s, true);
    Check(d, u"cbAutoLoad"_s, true);
    Check(d, u"cbShowHint"_s, false);
    Check(d, u"cbAutoRefresh"_s, true);
    Check(d, u"cbAutoSave"_s, true);
    SetText(d, u"sdeAutoSavePath"_s, values.saveFolder);
    Check(d, u"cbSound"_s, false);
    Check(d, u"cbRankNotice"_s, false);
    Check(d, u"cbFTPActive"_s, true);
    Check(d, u"cbFTPJavaScript"_s, true);
    Check(d, u"cbFTPPHP"_s, true);
    Check(d, u"cbFTPXML"_s, true);
    SetText(d, u"edFTPServer"_s, u"ftp.example"_s);
    SetText(d, u"meFTPPort"_s, u"2121"_s);
    SetText(d, u"edFTPUsername"_s, u"publisher"_s);
    SetText(d, u"edFTPPassword"_s, u"ftp-secret-8"_s);
    SetText(d, u"edFTPPath"_s, u"/htdocs/stats"_s);
    Check(d, u"cbFTPPassive"_s, true);
    Choose(d, u"cbFTPTLS"_s, u"TLS required / TLS obligatoire"_s);
    SetText(d, u"edFTPCAFile"_s, values.caFile);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase() first, and calls a
// slot once per row when a slot of the same name ending in _data exists. The order matters for the
// start entry: the first test removes the one it created, and cancelChangesNothing() then relies
// on finding none.
class TestOptionsDialog final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // A failure here ends the run before the first test, so no test can write a start entry
        // while the variable below is still unset.
        QVERIFY(m_config.isValid());
        // The log-on start entry goes here, never into the user's own autostart folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

    // Follows one set of values through the settings in memory, the start entry, the keyring and
    // ini file, a reopened dialog, and finally a fresh Settings object reading the same storage.
    void everySettingRoundTrips() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        // The slash at the end belongs to the expected value: the stored folder is compared as an
        // exact string.
        const Everything values{f.Path(u"saves"_s) + u'/', f.Path(u"authority.pem"_s)};
        QVERIFY(RunOptions(
            f, [&](QDialog *d) { EditEverything(d, values); }, true));

        Settings &settings = f.GetServices().settings;
        const OptionSettings &options = settings.Options();
        // showHint, sound and rankNotice are on by default, so the edit switched them off and they
        // are checked negated.
        QVERIFY(options.autoStart && options.autoLoad && !options.showHint && options.autoRefresh && options.autoSave &&
                !options.sound && !options.rankNotice);
        QCOMPARE(options.autoSavePath, values.saveFolder);
        const FtpSettings &ftp = settings.Ftp();
        QVERIFY(ftp.active && ftp.javaScript && ftp.php && ftp.xml && ftp.passive);
        QCOMPARE(ftp.server, u"ftp.example"_s);
        QCOMPARE(ftp.port, 2121);
        QCOMPARE(ftp.username, u"publisher"_s);
        QCOMPARE(ftp.path, u"/htdocs/stats"_s);
        QCOMPARE(ftp.tls, FtpTls::Required);
        QCOMPARE(ftp.caFile, values.caFile);
        const ProxySettings &proxy = settings.Proxy();
        QVERIFY(proxy.basicAuthentication);
        QCOMPARE(proxy.server, u"proxy.example"_s);
        QCOMPARE(proxy.port, 3128);
        QCOMPARE(proxy.username, u"scout"_s);
        QVERIFY(HasAutoStartEntry());
        // The entry is the installed one, started by the program's full path.
        const QStringList entry = QString::fromUtf8(Contents(AutoStartEntryLocation())).split(u'\n');
        for (const QString &line :
             {u"[Desktop Entry]"_s, u"Type=Application"_s, u"Name=Sentrel"_s, u"Icon=net.tamsel.Sentrel"_s,
              u"X-GNOME-Autostart-enabled=true"_s, u"Exec=\""_s + f.GetServices().settings.ExecutablePath() + u'"'})
            QVERIFY2(entry.contains(line), qPrintable(line));
        // The pattern is anchored to the start of the line, so a second Exec line beside the
        // expected quoted one would raise the count to 2 and fail.
        QCOMPARE(entry.filter(QRegularExpression(u"^Exec="_s)).size(), 1);

        // Stored at once: the passwords in the keyring, never in the settings file.
        QCOMPARE(f.keyring.secrets.value(u"FTP"_s), u"ftp-secret-8"_s);
        QCOMPARE(f.keyring.secrets.value(u"Proxy"_s), u"proxy-secret-7"_s);
        const QByteArray file = Contents(f.SettingsFile());
        QVERIFY(!file.contains("secret"));
        QCOMPARE(f.Ini()->value(u"Server/service"_s).toString(), u"PlayBF2"_s);
        QCOMPARE(f.Ini()->value(u"Server/timeout"_s).toInt(), 45);
        // Choosing a service by name must also drop the address stored for the former one;
        // otherwise the file would hold two answers to which service to ask.
        QVERIFY(!f.Ini()->contains(u"Server/host"_s));
        QCOMPARE(f.Ini()->value(u"RankNotice"_s).toInt(), 0);

        // The dialog shows again what it stored.
        QVERIFY(RunOptions(
            f,
            [&](QDialog *d) {
                QCOMPARE(Find<QComboBox>(d, u"cbStatsService"_s)->currentText(), u"PlayBF2"_s);
                QCOMPARE(Find<QSpinBox>(d, u"seStatsServiceTimeout"_s)->value(), 45);
                QCOMPARE(Find<QLineEdit>(d, u"medPort"_s)->text().trimmed(), u"3128"_s);
                QCOMPARE(Find<QLineEdit>(d, u"edPassword"_s)->text(), u"proxy-secret-7"_s);
                QCOMPARE(Find<QLineEdit>(d, u"meFTPPort"_s)->text().trimmed(), u"2121"_s);
                QCOMPARE(Find<QLineEdit>(d, u"edFTPPassword"_s)->text(), u"ftp-secret-8"_s);
                // Holds only while the combo box lists its entries in the order of the FtpTls
                // enumerators, since the index is compared with the enumerator's number.
                QCOMPARE(Find<QComboBox>(d, u"cbFTPTLS"_s)->currentIndex(), int(FtpTls::Required));
                QVERIFY(!Find<QCheckBox>(d, u"cbSound"_s)->isChecked());
                QVERIFY(!Find<QCheckBox>(d, u"cbRankNotice"_s)->isChecked());
                QVERIFY(Find<QCheckBox>(d, u"cbFTPPassive"_s)->isChecked());
            },
            false));

        // And a later run reads the same from the settings file and the keyring.
        const int jobs = f.keyring.startedJobs;
        f.Close();
        QCOMPARE(f.keyring.startedJobs, jobs); // nothing changed since: nothing written at the close
        // A second store and settings object over the same keyring and file play the part of the
        // next run. The window is closed first, so anything written at the close would already be
        // in the file.
        SecretStore secrets(f.keyring);
        Settings later(secrets, f.SettingsFile());
        later.LoadSettings();
        QCOMPARE(later.Ftp().password, u"ftp-secret-8"_s);
        QCOMPARE(later.Proxy().password, u"proxy-secret-7"_s);
        QCOMPARE(later.Ftp().tls, FtpTls::Required);
        QCOMPARE(later.Options().autoSavePath, values.saveFolder);
        QVERIFY(!later.Options().sound);

        // Off again, the log-on start entry goes.
        WindowFixture again;
        QVERIFY(again.IsReady());
        // The entry written in the first half still lies in the shared folder. Starting with the
        // option on gives a ticked box, so unticking it is a real change; it also leaves no entry
        // behind for the next test.
        again.SetIni(u"AutoStart"_s, 1);
        again.Start();
        QVERIFY(RunOptions(
            again, [](QDialog *d) { Check(d, u"cbAutoStart"_s, false); }, true));
        QVERIFY(!HasAutoStartEntry());
    }

    // Makes the same edits as the round trip but cancels, then checks that the file, keyring,
    // settings, sounds, stats client and start entry are as they were.
    void cancelChangesNothing() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        // The flag says that the FTP password is held in the keyring, under the secret inserted
        // next. Both have to be there before Start(), as the password is expected in the settings
        // afterwards.
        f.SetIni(u"FTP/InKeyring"_s, 1);
        f.keyring.secrets.insert(u"FTP"_s, u"ftp-secret-1"_s);
        f.Start();
        const QByteArray before = Contents(f.SettingsFile());
        // Counted after the start, so keyring jobs belonging to the start itself are left out. An
        // equal count later means that cancelling started no job at all.
        const int jobs = f.keyring.startedJobs;
        // Held by value, not by reference, so the later comparison is with the configuration as it
        // was before the dialog opened.
        const StatsServiceConfig config = f.GetServices().stats.Config();
        const Everything values{f.Path(u"saves"_s) + u'/', f.Path(u"authority.pem"_s)};
        QVERIFY(RunOptions(
            f, [&](QDialog *d) { EditEverything(d, values); }, false));

        QCOMPARE(Contents(f.SettingsFile()), before);
        QCOMPARE(f.keyring.startedJobs, jobs);
        QCOMPARE(f.keyring.secrets.value(u"FTP"_s), u"ftp-secret-1"_s);
        const Settings &settings = f.GetServices().settings;
        QVERIFY(!settings.Ftp().active);
        QCOMPARE(settings.Ftp().password, u"ftp-secret-1"_s);
        QVERIFY(settings.Proxy().server.isEmpty());
        QVERIFY(settings.Options().sound);
        QVERIFY(f.GetServices().sounds.SoundEnabled());
        QCOMPARE(f.GetServices().stats.Config().baseUrl, config.baseUrl);
        QVERIFY(!HasAutoStartEntry());
    }

    // Each row types the same text into both port fields. What cannot be a port falls back to 21
    // for FTP and to 0 for the proxy: 99999 lies above 65535, the highest port, and is replaced as
    // a whole, not cut down to fit.
    void ports_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("ftp");
        QTest::addColumn<int>("proxy");
        QTest::addRow("2121") << u"2121"_s << 2121 << 2121;
        QTest::addRow("cleared") << QString() << 21 << 0;
        QTest::addRow("beyond the last port") << u"99999"_s << 21 << 0;
        QTest::addRow("zero") << u"0"_s << 21 << 0;
    }

    void ports() {
        QFETCH(QString, typed);
        WindowFixture f;
        QVERIFY(f.IsReady());
        // The stored ports differ from the fallbacks on purpose. For the cleared row the FTP port
        // must become 21; if the old value were kept, 4021 would show it.
        f.SetIni(u"FTP/Port"_s, 4021);
        // FTP has to be on with at least one format, or the FTP port field would be disabled and
        // ignore the simulated keys.
        f.SetIni(u"FTP/Active"_s, 1);
        f.SetIni(u"FTP/XML"_s, 1);
        f.SetIni(u"Proxy/Port"_s, 8080);
        f.Start();
        QVERIFY(RunOptions(
            f,
            [&](QDialog *d) {
                // Typed into the masked fields as the user types.
                for (const QString &name : {u"meFTPPort"_s, u"medPort"_s}) {
                    auto *field = Find<QLineEdit>(d, name);
                    field->setFocus();
                    field->selectAll();
                    // Delete empties the selected field before typing. The cleared row then types
                    // an empty string, which leaves the field empty.
                    QTest::keyClick(field, Qt::Key_Delete);
                    QTest::keyClicks(field, typed);
                }
            },
            true));
        QTEST(f.GetServices().settings.Ftp().port, "ftp");
        QTEST(f.GetServices().settings.Proxy().port, "proxy");
    }

    // The first two columns are the switches to set, the last two what should be enabled: the
    // format boxes follow the main switch alone, the account fields need the main switch and a
    // format. With FTP on and XML off, for example, the formats can be chosen but the server
    // cannot be edited.
    void ftpFieldsFollowTheSwitches_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("xml");
        QTest::addColumn<bool>("formats");
        QTest::addColumn<bool>("account");
        QTest::addRow("off") << false << false << false << false;
        QTest::addRow("off with a format") << false << true << false << false;
        QTest::addRow("on without a format") << true << false << true << false;
        QTest::addRow("on with a format") << true << true << true << true;
    }

    void ftpFieldsFollowTheSwitches() {
        QFETCH(bool, active);
        QFETCH(bool, xml);
        QFETCH(bool, formats);
        QFETCH(bool, account);
        WindowFixture f;
        QVERIFY(f.IsReady());
        // The stored state is what the dialog opens with.
        f.SetIni(u"FTP/Active"_s, 1);
        // With FTP and PHP stored as on, the account fields start enabled. Unticking PHP in the
        // dialog then leaves XML as the only format, so the rows test changes made while the
        // dialog is open.
        f.SetIni(u"FTP/PHP"_s, 1);
        f.Start();
        QVERIFY(RunOptions(
            f,
            [&](QDialog *d) {
                QVERIFY(Find<QLineEdit>(d, u"edFTPServer"_s)->isEnabled());
                Check(d, u"cbFTPPHP"_s, false);
                // A click on a caption clicks its box.
                if (!active) {
                    // The box opens ticked because of the stored value, so a single click on its
                    // caption turns it off. Rows with FTP on leave it alone.
                    QTest::mouseClick(Find<QLabel>(d, u"lblFTPActive"_s), Qt::LeftButton);
                    QVERIFY(!Find<QCheckBox>(d, u"cbFTPActive"_s)->isChecked());
                }
                // In the rows with FTP off this box is already disabled; setChecked() still ticks
                // it, which is how a chosen format without the main switch is reached.
                Check(d, u"cbFTPXML"_s, xml);
                for (const QString &name : {u"cbFTPJavaScript"_s, u"cbFTPPHP"_s, u"cbFTPXML"_s, u"lblFTPXML"_s})
                    QCOMPARE(Find<QWidget>(d, name)->isEnabled(), formats);
                for (const QString &name :
                     {u"edFTPServer"_s, u"meFTPPort"_s, u"edFTPUsername"_s, u"edFTPPassword"_s, u"edFTPPath"_s,
                      u"cbFTPPassive"_s, u"lblFTPServer"_s, u"lblFTPPassive"_s, u"cbFTPTLS"_s, u"edFTPCAFile"_s})
                    QCOMPARE(Find<QWidget>(d, name)->isEnabled(), account);
                // The main switch has to stay usable in every row, or FTP could not be turned on
                // again.
                QVERIFY(Find<QCheckBox>(d, u"cbFTPActive"_s)->isEnabled());
            },
            false));
    }

    void plainFtpIsToldToSendThePasswordInClear() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QVERIFY(RunOptions(
            f,
            [&](QDialog *d) {
                auto *note = Find<QLabel>(d, u"lblFTPTLSNote"_s);
                // Nothing about TLS was stored, so this also shows that a fresh configuration
                // opens with TLS off.
                QCOMPARE(note->text(), FtpOptionsPanel::TlsNote(FtpTls::Off));
                // Comparing with TlsNote() alone would accept whatever wording it returns. The
                // word checks make sure that the note really speaks of the password being sent in
                // clear.
                QVERIFY(note->text().contains(u"password"_s) && note->text().contains(u"clear"_s));
                // TLS only when offered: a server without it, or anyone who strips the offer, gets the password.
                Choose(d, u"cbFTPTLS"_s, u"TLS when the server offers it / TLS si le serveur le propose"_s);
                QCOMPARE(note->text(), FtpOptionsPanel::TlsNote(FtpTls::WhenOffered));
                QVERIFY(note->text().contains(u"offer"_s) && note->text().contains(u"password in the clear"_s));
                Choose(d, u"cbFTPTLS"_s, u"TLS required / TLS obligatoire"_s);
                QCOMPARE(note->text(), FtpOptionsPanel::TlsNote(FtpTls::Required));
            },
            false));
    }

    void passwordsAreNeverShownInClear() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QVERIFY(RunOptions(
            f,
            [&](QDialog *d) {
                for (const QString &name : {u"edPassword"_s, u"edFTPPassword"_s})
                    QCOMPARE(Find<QLineEdit>(d, name)->echoMode(), QLineEdit::Password);
            },
            false));
    }

    // Known services by name, or an address of one's own, reach the stats client at once.
    void serviceChoiceReachesTheClient_data() {
        // hostHeader says whether the client is expected to send extra request headers for the
        // service; the test checks that there are some, not which.
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<bool>("hostHeader");
        QTest::addRow("BF2Hub") << u"BF2Hub"_s << u"http://official.ranking.bf2hub.com/"_s << true;
        QTest::addRow("PlayBF2") << u"PlayBF2"_s << u"http://bf2web.playbf2.ru/"_s << false;
    }

    void serviceChoiceReachesTheClient() {
        QFETCH(QString, service);
        QFETCH(QString, baseUrl);
        QFETCH(bool, hostHeader);
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QVERIFY(RunOptions(
            f,
            [&](QDialog *d) {
                // The fixture's own service is an address of its own.
                QCOMPARE(Find<QComboBox>(d, u"cbStatsService"_s)->currentIndex(),
                         Find<QComboBox>(d, u"cbStatsService"_s)->count() - 1);
                Choose(d, u"cbStatsService"_s, service);
                // A named service brings its own address, so the address field is closed to
                // editing as soon as one is picked.
                QVERIFY(!Find<QLineEdit>(d, u"edStatsServiceHost"_s)->isEnabled());
                Find<QSpinBox>(d, u"seStatsServiceTimeout"_s)->setValue(7);
            },
            true));
        const StatsServiceConfig &config = f.GetServices().stats.Config();
        QCOMPARE(config.baseUrl, baseUrl);
        // The dialog counts the time limit in seconds and the client in milliseconds, so 7 becomes
        // 7000.
        QCOMPARE(config.timeoutMs, 7000);
        QCOMPARE(!config.headers.isEmpty(), hostHeader);
    }

    // Moves a running window from the fixture's service to a second local server and proves by the
    // request logs that the next fetch goes to the new one only.
    void ownAddressIsAskedWithoutRestart() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        CannedHttpServer other;
        QVERIFY(other.Start());
        f.Start();
        const QString address = other.BaseUrl().chopped(1); // the slash is added
        QVERIFY(RunOptions(
            f,
            [&](QDialog *d) {
                auto *ok = Find<QPushButton>(d, u"bbtnOk"_s);
                // OK is off with the reason beside the address.
                auto *why = Find<QLabel>(d, u"lblStatsServiceHostError"_s);
                QVERIFY(!why->isVisibleTo(d));
                // Three inputs in turn: a well-formed address with a scheme other than http, text
                // that is no address, and a usable address. The last shows that the error is
                // withdrawn and OK comes back without reopening the dialog.
                SetText(d, u"edStatsServiceHost"_s, u"ftp://127.0.0.1/"_s);
                QVERIFY(!ok->isEnabled());
                QVERIFY(why->isVisibleTo(d));
                QVERIFY(why->text().contains(u"http://"_s));
                SetText(d, u"edStatsServiceHost"_s, u"not an address"_s);
                QVERIFY(!ok->isEnabled());
                QVERIFY(why->isVisibleTo(d));
                SetText(d, u"edStatsServiceHost"_s, address);
                QVERIFY(ok->isEnabled());
                QVERIFY(!why->isVisibleTo(d));
            },
            true));
        QCOMPARE(f.Ini()->value(u"Server/host"_s).toString(), other.BaseUrl());
        // Has to exist before the fetch, so that the message about the player not being found is
        // answered and does not block the test.
        MessageBoxAnswers answers; // nobody is found there
        f.Type(f.PidField(), QString::fromLatin1(WindowFixture::kFullPid));
        f.ClickGet();
        QVERIFY(!other.Requests().isEmpty());
        QVERIFY(other.Requests().constFirst().target.startsWith(u"/ASP/"_s));
        // The fixture's service was the configured one until the dialog was confirmed, so a
        // request here would mean the client still used the old address.
        QVERIFY(f.service.Requests().isEmpty());
    }

    // An unusable address written into the settings by hand: the dialog says what holds OK back.
    void unusableStoredAddressIsExplained() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        // Written before the start, so the dialog opens with the bad address and must judge it at
        // once, not only after an edit. As OK is disabled, the dialog is left by cancelling.
        f.SetIni(u"Server/host"_s, u"htp:/127.0.0.1"_s);
        f.Start();
        QVERIFY(RunOptions(
            f,
            [&](QDialog *d) {
                QVERIFY(!Find<QPushButton>(d, u"bbtnOk"_s)->isEnabled());
                QVERIFY(Find<QLabel>(d, u"lblStatsServiceHostError"_s)->isVisibleTo(d));
            },
            false));
    }

    // The command line lasts the run: confirming the options with the time limit changed keeps --server (the
    // stored service is one nobody answers at), the service page says which service this run asks, and a run with
    // its own settings file neither touches the user's autostart entry nor loses the file's plain-text password.
    void commandLineLastsTheRun() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        // Stored values that the run must leave alone: an address other than the one on the
        // command line, the start option switched on, and an FTP password in plain text without
        // the keyring flag.
        f.SetIni(u"Server/host"_s, u"http://127.0.0.1:9/"_s);
        f.SetIni(u"AutoStart"_s, 1);
        f.SetIni(u"FTP/Server"_s, u"127.0.0.1"_s);
        f.SetIni(u"FTP/Password"_s, u"plain-ftp-5"_s);
        const QString server = f.service.BaseUrl().toString();
        QVERIFY(f.StartFromCommandLine({u"--server"_s, server}));
        QVERIFY(RunOptions(
            f,
            [&](QDialog *d) {
                auto *run = Find<QLabel>(d, u"lblStatsServiceRun"_s);
                QVERIFY(run->isVisibleTo(d));
                QVERIFY2(run->text().contains(server), qPrintable(run->text()));
                Find<QSpinBox>(d, u"seStatsServiceTimeout"_s)->setValue(30);
                auto *autoStart = Find<QCheckBox>(d, u"cbAutoStart"_s);
                QVERIFY(!autoStart->isEnabled());
                // A real click, because Check() would tick even a disabled box. The click must
                // have no effect here.
                QTest::mouseClick(autoStart, Qt::LeftButton);
                QCOMPARE(Find<QLineEdit>(d, u"edFTPPassword"_s)->text(), u"plain-ftp-5"_s);
            },
            true));

        const StatsServiceConfig &config = f.GetServices().stats.Config();
        QCOMPARE(config.baseUrl, server);
        QCOMPARE(config.timeoutMs, 30000);
        // The changed time limit is stored, as 30 seconds, while the stored address stays as it
        // was: the address from the command line is used for the run but not written back.
        QCOMPARE(f.Ini()->value(u"Server/timeout"_s).toInt(), 30);
        QCOMPARE(f.Ini()->value(u"Server/host"_s).toString(), u"http://127.0.0.1:9/"_s);
        {
            MessageBoxAnswers answers; // the stored service would fail the fetch
            f.Type(f.PidField(), QString::fromLatin1(WindowFixture::kFullPid));
            f.ClickGet();
            // Polls until the text appears, since the reply arrives only while the event loop
            // runs. The nickname comes from the fixture's service, which shows that the command
            // line address was asked.
            QTRY_VERIFY(f.XmlView()->toPlainText().contains(u"<nick>Vargr_Tallon</nick>"_s));
            QCOMPARE(answers.Texts(), QStringList());
        }

        QVERIFY(!HasAutoStartEntry());
        QCOMPARE(f.GetServices().settings.Ftp().password, u"plain-ftp-5"_s);
        f.Close();
        QCOMPARE(f.Ini()->value(u"FTP/Password"_s).toString(), u"plain-ftp-5"_s);
        // No keyring flag may appear, since it would mark the password as held in the keyring
        // while this file still carries it in plain text.
        QVERIFY(!f.Ini()->contains(u"FTP/InKeyring"_s));
    }

    // Settings that cannot be written: the user hears it when the options are confirmed, naming the file and
    // the cause, and once only (the close that cannot save either says nothing new); what was set still holds.
    void unwritableSettingsAreTold() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        // A folder where the file was: no write can replace it, whoever runs the test.
        QVERIFY(QFile::remove(f.SettingsFile()));
        QVERIFY(QDir().mkpath(f.SettingsFile()));
        // Lives to the end of the test, so the final count covers the confirmation and the close
        // together: one message in all.
        MessageBoxAnswers answers;
        QVERIFY(RunOptions(
            f, [&](QDialog *d) { Check(d, u"cbAutoLoad"_s, true); }, true));
        QCOMPARE(answers.Texts().size(), 1);
        const QString told = answers.Texts().constFirst();
        QVERIFY2(told.contains(QDir::toNativeSeparators(f.SettingsFile())), qPrintable(told));
        QVERIFY2(told.contains(u"cannot be written: "_s), qPrintable(told));
        // The failed write does not undo the choice; the option stays on for this run.
        QVERIFY(f.GetServices().settings.Options().autoLoad);
        f.Close();
        QCOMPARE(answers.Texts().size(), 1);
    }

    // An autostart folder that cannot be written: told, and the option shows unticked.
    void unwritableAutoStartIsTold() {
        const QString blocker = m_config.path() + u"/autostart"_s;
        // Earlier tests may have left the folder. removeRecursively() also succeeds when there is
        // none, so the test can run alone.
        QVERIFY(QDir(blocker).removeRecursively());
        QFile file(blocker);
        // An ordinary file now has the name the autostart folder needs, so neither the folder nor
        // an entry inside it can be created.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        MessageBoxAnswers answers;
        QVERIFY(RunOptions(
            f, [&](QDialog *d) { Check(d, u"cbAutoStart"_s, true); }, true));
        // Removed before the remaining checks, so the shared configuration folder can hold an
        // autostart folder again.
        QVERIFY(QFile::remove(blocker));
        QCOMPARE(answers.Texts().size(), 1);
        QVERIFY2(answers.Texts().constFirst().contains(QDir::toNativeSeparators(AutoStartEntryLocation())),
                 qPrintable(answers.Texts().constFirst()));
        // The box was confirmed ticked, yet it must open unticked now: the option shows what was
        // achieved, not what was asked for.
        QVERIFY(RunOptions(
            f, [&](QDialog *d) { QVERIFY(!Find<QCheckBox>(d, u"cbAutoStart"_s)->isChecked()); }, false));
        QCOMPARE(f.Ini()->value(u"AutoStart"_s).toInt(), 0);
    }

    void autoRefreshStartsWhenSwitchedOn() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        auto *timer = f.Window().findChild<QTimer *>(u"tmrAutoRefresh"_s);
        QVERIFY(timer && !timer->isActive());
        QVERIFY(RunOptions(
            f, [](QDialog *d) { Check(d, u"cbAutoRefresh"_s, true); }, true));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), MainWindow::kAutoRefreshMilliseconds);
        // Confirmed again while on, the hour already running is not started over.
        timer->stop();
        // The timer was stopped by hand to make a restart visible. If confirming unchanged options
        // started it again, it would be active afterwards.
        QVERIFY(RunOptions(
            f, [](QDialog *) {}, true));
        QVERIFY(!timer->isActive());
    }

    void appliedAtOnce() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        // This folder is never created, while the next one is; the two cover the fallback and the
        // accepted case.
        const QString gone = f.Path(u"gone/"_s);
        const QString kept = f.Path(u"kept/"_s);
        QVERIFY(QDir().mkpath(kept));
        QVERIFY(RunOptions(
            f,
            [&](QDialog *d) {
                Check(d, u"cbSound"_s, false);
                SetText(d, u"sdeAutoSavePath"_s, gone);
            },
            true));
        // A folder that does not exist: the program's folder instead, without a word.
        QCOMPARE(f.GetServices().settings.Options().autoSavePath, Settings::DefaultAutoSavePath());
        QVERIFY(!f.GetServices().sounds.SoundEnabled());
        f.sounds.Clear();
        // Only the press is of interest, as it would play the button's sound. The release lies
        // outside the button, so it does not count as a click and the button's action does not
        // run.
        QTest::mousePress(f.Button(u"bbtnWeb"_s), Qt::LeftButton);
        QTest::mouseRelease(f.Button(u"bbtnWeb"_s), Qt::LeftButton, {}, QPoint(-5, -5));
        QCOMPARE(f.sounds.PlayedFiles(), QStringList());

        QVERIFY(RunOptions(
            f, [&](QDialog *d) { SetText(d, u"sdeAutoSavePath"_s, kept); }, true));
        QCOMPARE(f.GetServices().settings.Options().autoSavePath, kept);
        // The stats-file dialogs open there now.
        QCOMPARE(f.Window().findChild<XmlTab *>(u"tsXML"_s)->SaveFolder(), kept);
    }

    // The game's texts come in capitals and must appear with only the first letter capital: "VIDEO
    // OPTIONS" becomes "Video options". The entries are added before Start(), so they are there
    // when the window and its dialog are built.
    void translatedAndCapitalized() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Localization().AddEntry(FakeLocalizationFile::Base, u"OPTIONS_3_videooptions"_s, u"VIDEO OPTIONS"_s);
        f.Localization().AddEntry(FakeLocalizationFile::Base, u"BUTTON_cancel"_s, u"ABORT"_s);
        f.Localization().AddEntry(FakeLocalizationFile::Base, u"LOGIN_password"_s, u"PASSWORD"_s);
        f.Start();
        QVERIFY(RunOptions(
            f,
            [&](QDialog *d) {
                QCOMPARE(d->windowTitle(), u"Video options"_s);
                QCOMPARE(Find<QPushButton>(d, u"bbtnOk"_s)->text(), u"Roger"_s);
                QCOMPARE(Find<QPushButton>(d, u"BitBtn1"_s)->text(), u"Abort"_s);
                QCOMPARE(Find<QLabel>(d, u"lblFTPPassword"_s)->text(), u"Password"_s);
                // Label hints are capitalized, the check boxes' hints stay as designed.
                QCOMPARE(Find<QLabel>(d, u"lblShowHint"_s)->toolTip(),
                         u"Show bitmap hints / affiche les dessins en info-bulle"_s);
                QCOMPARE(Find<QCheckBox>(d, u"cbShowHint"_s)->toolTip(),
                         u"Show bitmap hints / Affiche les dessins en info-bulle"_s);
                QCOMPARE(Find<QTabWidget>(d, u"pcParams"_s)->count(), 3);
            },
            false));
    }

private:
    // Lives as long as the test object, because XDG_CONFIG_HOME points into it for the whole run;
    // the folder is deleted with it.
    QTemporaryDir m_config;
};

// Supplies main() with the application object that widgets need. The moc output has to be included
// below, as a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
