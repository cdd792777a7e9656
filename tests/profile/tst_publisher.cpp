/*
 * Publishes small statistics documents and checks the result status, the files left in the cache
 * folder and the calls made to the uploader. A recording uploader takes the place of an FTP
 * server: it keeps the bytes and settings of each call and can be told to fail for a given file
 * name. Publishing goes file by file, written first and then sent, and a failure leaves the
 * publisher stopped for later players. The last test is separate and takes the FTP encryption
 * settings from an ini file through Settings and back.
 */
#include "base/memorykeyring.h"
#include "base/secretstore.h"
#include "base/settings.h"
#include "profile/publisher.h"
#include "profile/publishrenderers.h"
#include "stats/statsdocument.h"
#include "tests/support/recordingftpuploader.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The documents hold numbers with a decimal comma, so the publisher needs a matching locale to
// read "12,5" as 12.5.
const QLocale kGerman(QLocale::German, QLocale::Germany);

// Builds the smallest document these tests need: one section with an ID, a nickname and a ratio.
// The default ratio is the one the JavaScript check in switches() expects to find as 12.5.
QString Document(const QString &nick, const QString &ratio = u"12,5"_s) {
    StatsDocument document;
    document.Start();
    QDomElement infos = document.AddSection(piInfos);
    document.AddValue(infos, u"pid"_s, u"45377051"_s);
    document.AddValue(infos, u"nick"_s, nick);
    document.AddValue(infos, u"kdr"_s, ratio);
    return document.Text();
}

// The three switches choose which file kinds are published, and the other values are fixed so that
// switches() can compare them with what the uploader received.
FtpSettings Account(bool javaScript, bool php, bool xml) {
    FtpSettings account;
    account.active = true;
    account.javaScript = javaScript;
    account.php = php;
    account.xml = xml;
    account.server = u"ftp.example.org"_s;
    account.username = u"me"_s;
    account.password = u"Pw-Publisher-1"_s;
    account.path = u"/www/stats"_s;
    return account;
}

// Sorted by name, so an expected list must be sorted before it is compared with this one.
QStringList Written(const QTemporaryDir &dir) {
    return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
}

} // namespace

// Needed for the FtpTls column in the table of tlsSettings.
Q_DECLARE_METATYPE(FtpTls)

class TestPublisher final : public QObject {
    Q_OBJECT

private slots:
    void switches_data() {
        QTest::addColumn<bool>("javaScript");
        QTest::addColumn<bool>("php");
        QTest::addColumn<bool>("xml");
        QTest::addColumn<QStringList>("files");

        // The nickname "A/B" appears in the file names as "a_b": the slash would otherwise split
        // the path, and the letters are lowered.
        QTest::addRow("all three, in order")
            << true << true << true << QStringList{u"sentrel_a_b.js"_s, u"sentrel_a_b.php"_s, u"sentrel_a_b.xml"_s};
        QTest::addRow("JavaScript off") << false << true << true
                                        << QStringList{u"sentrel_a_b.php"_s, u"sentrel_a_b.xml"_s};
        QTest::addRow("XML only") << false << false << true << QStringList{u"sentrel_a_b.xml"_s};
        QTest::addRow("none") << false << false << false << QStringList();
    }

    void switches() {
        QFETCH(bool, javaScript);
        QFETCH(bool, php);
        QFETCH(bool, xml);
        QFETCH(QStringList, files);
        QTemporaryDir cache;
        // Declared before the services and the publisher that use it, so it is destroyed after
        // them.
        RecordingFtpUploader uploader;
        PublishingServices services{uploader, cache.path()};
        const FtpSettings account = Account(javaScript, php, xml);
        Publisher publisher(services, account, kGerman);
        const QString document = Document(u"A/B"_s);

        const PublishResult result = publisher.Publish(u"A/B"_s, document);
        QCOMPARE(result.status, PublishResult::Status::Done);
        // Compared unsorted, because the order of sending matters: JavaScript, then PHP, then XML.
        QCOMPARE(uploader.FileNames(), files);
        QStringList sorted = files;
        sorted.sort();
        QCOMPARE(Written(cache), sorted);
        for (const RecordingFtpUploader::Call &call : uploader.calls) {
            // Both sides are made absolute, so a difference in how the folder is written does not
            // count.
            QCOMPARE(QFileInfo(call.localPath).absolutePath(), QDir(cache.path()).absolutePath());
            QCOMPARE(call.settings.server, account.server);
            QCOMPARE(call.settings.path, account.path);
            QVERIFY(call.settings.password == account.password); // QCOMPARE would print it on failure
            // The kind is derived from the file ending, with XML for whatever is neither .js nor
            // .php.
            const PublicationKind kind = call.fileName.endsWith(u".js"_s)    ? PublicationKind::JavaScript
                                         : call.fileName.endsWith(u".php"_s) ? PublicationKind::PHP
                                                                             : PublicationKind::XML;
            // The whole file was there when it was sent: UTF-8, the text and one CR LF.
            QCOMPARE(call.bytes, PublicationFileBytes(PublicationText(kind, document, kGerman)));
        }
        // constFirst needs at least one call, and with JavaScript on the first call is the .js
        // file. The comma in "12,5" must have become a point, since a comma would not be a valid
        // number in JavaScript.
        if (javaScript)
            QVERIFY(uploader.calls.constFirst().bytes.contains("  bf2stats['kdr'] = 12.5;\r\n"));
    }

    // One failure ends the run: later files of that player and every later player are neither written nor sent.
    void firstFailureStopsTheRun_data() {
        QTest::addColumn<QString>("failing");
        // Includes the failing file as the last entry, because the uploader records a call even
        // when it fails. With PHP failing, the .js and .php files are listed and the .xml file is
        // not.
        QTest::addColumn<QStringList>("sent");

        QTest::addRow("JavaScript") << u"sentrel_first.js"_s << QStringList{u"sentrel_first.js"_s};
        QTest::addRow("PHP") << u"sentrel_first.php"_s << QStringList{u"sentrel_first.js"_s, u"sentrel_first.php"_s};
        QTest::addRow("XML") << u"sentrel_first.xml"_s
                             << QStringList{u"sentrel_first.js"_s, u"sentrel_first.php"_s, u"sentrel_first.xml"_s};
    }

    void firstFailureStopsTheRun() {
        QFETCH(QString, failing);
        QFETCH(QStringList, sent);
        QTemporaryDir cache;
        RecordingFtpUploader uploader;
        // Failures are selected by bare file name, not by path.
        uploader.failing.insert(failing);
        PublishingServices services{uploader, cache.path()};
        Publisher publisher(services, Account(true, true, true), kGerman);

        const PublishResult first = publisher.Publish(u"First"_s, Document(u"First"_s));
        QCOMPARE(first.status, PublishResult::Status::UploadFailed);
        QCOMPARE(QFileInfo(first.path).fileName(), failing);
        QVERIFY(!first.error.isEmpty());
        QVERIFY(publisher.Stopped());
        // Has to be the same publisher, since the stop is part of its state. The second player's
        // document is fine, so Skipped can come only from the first failure.
        const PublishResult second = publisher.Publish(u"Second"_s, Document(u"Second"_s));
        QCOMPARE(second.status, PublishResult::Status::Skipped);

        QCOMPARE(uploader.FileNames(), sent);
        // Holds no file of the second player, so the comparison below also proves that nothing was
        // written for it.
        QStringList written = sent;
        written.sort();
        // The files written stay.
        QCOMPARE(Written(cache), written);
    }

    void fileThatCannotBeWritten_data() {
        QTest::addColumn<bool>("folderIsAFile");
        // The folder's path names an ordinary file, so no file can be created below it. In the
        // other row the path stays empty.
        QTest::addRow("the folder is a file") << true;
        QTest::addRow("no folder") << false;
    }

    void fileThatCannotBeWritten() {
        QFETCH(bool, folderIsAFile);
        QTemporaryDir dir;
        QString folder;
        if (folderIsAFile) {
            folder = dir.filePath(u"cache"_s);
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        RecordingFtpUploader uploader;
        PublishingServices services{uploader, folder};
        Publisher publisher(services, Account(true, true, true), kGerman);
        // With an empty folder, a path built carelessly could end up in the current directory. The
        // listing taken before the run lets the end of the test show that no file appeared there.
        const QString before = QDir::currentPath();
        const QStringList beforeFiles = QDir().entryList(QDir::Files);

        const PublishResult result = publisher.Publish(u"Nick"_s, Document(u"Nick"_s));
        QCOMPARE(result.status, PublishResult::Status::FileError);
        // The JavaScript file is the first one written, so it is the one reported.
        QVERIFY(result.path.endsWith(u"sentrel_nick.js"_s));
        QVERIFY(!result.error.isEmpty());
        // Writing comes before sending, so a file that cannot be written never reaches the
        // uploader.
        QVERIFY(uploader.calls.isEmpty());
        // An error in writing stops the run just as a failed upload does.
        QCOMPARE(publisher.Publish(u"Other"_s, Document(u"Other"_s)).status, PublishResult::Status::Skipped);
        QCOMPARE(QDir(before).entryList(QDir::Files), beforeFiles);
    }

    // The FTP group's TLS values: 0 plain, 1 when offered, 2 required; anything else is plain.
    void tlsSettings_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<FtpTls>("tls");

        // An invalid QVariant means that nothing is stored, so the ini file does not exist when
        // the settings are loaded.
        QTest::addRow("absent") << QVariant() << FtpTls::Off;
        QTest::addRow("0") << QVariant(0) << FtpTls::Off;
        QTest::addRow("1") << QVariant(1) << FtpTls::WhenOffered;
        QTest::addRow("2") << QVariant(2) << FtpTls::Required;
        QTest::addRow("out of range") << QVariant(7) << FtpTls::Off;
        QTest::addRow("not a number") << QVariant(u"yes"_s) << FtpTls::Off;
    }

    void tlsSettings() {
        QFETCH(QVariant, stored);
        QFETCH(FtpTls, tls);
        QTemporaryDir dir;
        const QString ini = dir.filePath(u"sentrel.conf"_s);
        if (stored.isValid()) {
            // The block ends the life of this QSettings, which writes its values out before
            // Settings loads the same file.
            QSettings raw(ini, QSettings::IniFormat);
            raw.setValue(u"FTP/TLS"_s, stored);
            raw.setValue(u"FTP/CAFile"_s, u"/etc/private-ca.pem"_s);
        }
        // Keeps secrets in memory, so the test does not depend on a keyring of the system.
        MemoryKeyring keyring;
        SecretStore secrets(keyring);
        {
            Settings settings(secrets, ini);
            settings.LoadSettings();
            QCOMPARE(settings.Ftp().tls, tls);
            QCOMPARE(settings.Ftp().caFile, stored.isValid() ? u"/etc/private-ca.pem"_s : QString());
            // A local copy: the changes reach the settings only through SetFtp, which takes the
            // whole group.
            FtpSettings ftp = settings.Ftp();
            ftp.tls = FtpTls::Required;
            ftp.caFile = u"/home/me/ca.pem"_s;
            settings.SetFtp(ftp);
            QVERIFY(settings.SaveProfilesAndAccounts());
        }
        // Opened after the Settings object is gone, so this reads what was saved. Required must be
        // stored as the number 2, the same value the table above loads, and it must replace
        // whatever the row had stored before.
        const QSettings raw(ini, QSettings::IniFormat);
        QCOMPARE(raw.value(u"FTP/TLS"_s).toString(), u"2"_s);
        QCOMPARE(raw.value(u"FTP/CAFile"_s).toString(), u"/home/me/ca.pem"_s);
    }
};

// Publishing and settings need no window, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestPublisher)
#include "tst_publisher.moc"
