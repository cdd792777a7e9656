/*
 * Runs real FTP uploads against servers started for the test and checks three things: the result
 * handed back, the bytes that land in the server's folder and the commands the server received.
 * One plain, one TLS and one silent server are started before the first test and shared by the
 * rest, so a test reads only the part of the command log that its own upload added. Local sources,
 * server folders and certificate files lie in one temporary folder. The later tests cover
 * cancelling during a stall, line breaks in a file name and a whole publishing run that goes
 * through the uploader.
 */
#include "base/replywait.h"
#include "base/settings.h"
#include "profile/curlftpuploader.h"
#include "profile/publisher.h"
#include "profile/publishrenderers.h"
#include "stats/statsdocument.h"
#include "tests/support/ftptestserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QString kUser = u"publisher"_s;
const QString kPassword = u"Pw-ftp-4711"_s;

// CR LF lines, a lone LF and CR, and text beyond ASCII: an ASCII transfer must deliver them as they are.
const QByteArray kBody("var bf2stats=new Array();\r\n  bf2stats['nick'] = 'Zo\xc3\xa9';\r\nlone\nlf\rcr\r\n");

// Short enough for the tests; the refused login is answered after pyftpdlib's 3-second delay.
constexpr FtpLimits kLimits{std::chrono::milliseconds(5000), std::chrono::milliseconds(5000),
                            std::chrono::milliseconds(5000), std::chrono::milliseconds(30000)};

// Picks the server for a data row; None stands for a port where nothing listens, so the connection
// itself fails.
enum class Server { Plain, Tls, Silent, None };

// Opened without the Text flag, so CR and LF reach the disk unchanged. QSaveFile puts the content
// in place only at commit(), and a short write returns false before that.
bool WriteFile(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// A missing file and an empty one both give an empty array. tls() relies on this to show that
// nothing arrived, while publishingRun() first checks that the local bytes are not empty.
QByteArray ReadFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A port nothing listens on.
quint16 ClosedPort() {
    // Listening without a port number makes the system choose a free one; the destructor closes it
    // on return, and the number is left with no listener.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

// Builds a small document whose kdr value of 1.5 publishingRun() later looks for in the JavaScript
// file.
QString StatsDocumentText(const QString &nick) {
    StatsDocument document;
    document.Start();
    QDomElement infos = document.AddSection(piInfos);
    document.AddValue(infos, u"pid"_s, u"45377051"_s);
    document.AddValue(infos, u"nick"_s, nick);
    document.AddValue(infos, u"kdr"_s, u"1.5"_s);
    return document.Text();
}

} // namespace

// Lets the enum travel through the QVariant-based columns of QTest and QFETCH. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Server)
Q_DECLARE_METATYPE(FtpTls)

class TestCurlFtpUploader final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other tests and skips them if a check here fails. The
    // certificate comes first because StartTls() needs the two paths it fills in.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QString error;
        QVERIFY2(FtpTestServer::MakeCertificate(m_dir.path(), &m_certFile, &m_keyFile, &error), qPrintable(error));
        QVERIFY2(m_plain.Start(m_dir.filePath(u"plain"_s), kUser, kPassword), qPrintable(m_plain.Error()));
        QVERIFY2(m_tls.StartTls(m_dir.filePath(u"tls"_s), kUser, kPassword, m_certFile, m_keyFile),
                 qPrintable(m_tls.Error()));
        QVERIFY(m_silent.Start());
        // The upload rows expect these folders to exist. No folder called "nowhere" is made, and
        // the missing-folder rows depend on that.
        QVERIFY(QDir().mkpath(m_dir.filePath(u"plain/up/deeper"_s)));
        QVERIFY(QDir().mkpath(m_dir.filePath(u"tls/up"_s)));
        QVERIFY(QDir().mkpath(m_dir.filePath(u"local"_s)));
    }

    void uploads_data() {
        QTest::addColumn<bool>("passive");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("stored");  // where the file lands, under the server's folder
        QTest::addColumn<QString>("command"); // the STOR command the server received

        QTest::addRow("passive, folder under the login folder")
            << true << u"up"_s << u"sentrel_a_b.js"_s << u"up/sentrel_a_b.js"_s << u"STOR up/sentrel_a_b.js"_s;
        QTest::addRow("active") << false << u"up"_s << u"sentrel_a_b.php"_s << u"up/sentrel_a_b.php"_s
                                << u"STOR up/sentrel_a_b.php"_s;
        QTest::addRow("absolute folder") << true << u"/up/deeper"_s << u"sentrel_x.xml"_s
                                         << u"up/deeper/sentrel_x.xml"_s << u"STOR /up/deeper/sentrel_x.xml"_s;
        // The folder's own slash must not be doubled: "up/" and "sentrel_y.js" give "STOR
        // up/sentrel_y.js".
        QTest::addRow("folder ending in a slash")
            << true << u"up/"_s << u"sentrel_y.js"_s << u"up/sentrel_y.js"_s << u"STOR up/sentrel_y.js"_s;
        // An empty path means the server's root, so the command carries a leading slash, unlike
        // the "up" rows, which stay relative to the login folder.
        QTest::addRow("no folder: the root")
            << true << QString() << u"sentrel_z.js"_s << u"sentrel_z.js"_s << u"STOR /sentrel_z.js"_s;
        // Put into a URL unescaped, "#" would start a fragment and "%41" would turn into "A"; the
        // stored name shows that both survive.
        QTest::addRow("blanks, accents, hash and percent")
            << true << u"up"_s << u"sentrel_zoé x#%41.php"_s << u"up/sentrel_zoé x#%41.php"_s
            << u"STOR up/sentrel_zoé x#%41.php"_s;
    }

    void uploads() {
        QFETCH(bool, passive);
        QFETCH(QString, path);
        QFETCH(QString, fileName);
        QFETCH(QString, stored);
        QFETCH(QString, command);
        const QString local = m_dir.filePath(u"local/"_s + fileName);
        QVERIFY(WriteFile(local, kBody));
        // The plain server's log keeps growing from row to row; remembering its length lets
        // mid(before) return this upload's commands alone.
        const qsizetype before = m_plain.Commands().size();

        CurlFtpUploader uploader(kLimits);
        const FtpUploadResult result = uploader.Upload(Account(m_plain.Port(), path, passive), local);
        QVERIFY2(result.Ok(), qPrintable(result.error));
        QCOMPARE(ReadFile(m_dir.filePath(u"plain/"_s + stored)), kBody);
        const QStringList commands = m_plain.Commands().mid(before);
        QVERIFY2(commands.contains(u"TYPE A"_s), qPrintable(commands.join(u" | ")));
        QVERIFY2(commands.contains(command), qPrintable(commands.join(u" | ")));
        // Either form counts, since a client may use the extended command or the older one. EPSV
        // and PASV are compared whole, whereas EPRT and PORT carry an address and are matched by
        // their prefix.
        const bool passiveSeen = commands.contains(u"EPSV"_s) || commands.contains(u"PASV"_s);
        const bool activeSeen = std::any_of(commands.cbegin(), commands.cend(), [](const QString &c) {
            return c.startsWith(u"EPRT "_s) || c.startsWith(u"PORT "_s);
        });
        QCOMPARE(passiveSeen, passive);
        QCOMPARE(activeSeen, !passive);
    }

    void replacesTheRemoteFile() {
        const QString remote = m_dir.filePath(u"plain/up/sentrel_again.js"_s);
        // Longer than kBody, so a server file that was overwritten but not cut to the new length
        // would still end in x characters.
        QVERIFY(WriteFile(remote, QByteArray(4096, 'x')));
        const QString local = m_dir.filePath(u"local/sentrel_again.js"_s);
        QVERIFY(WriteFile(local, kBody));
        CurlFtpUploader uploader(kLimits);
        QVERIFY(uploader.Upload(Account(m_plain.Port(), u"up"_s), local).Ok());
        QCOMPARE(ReadFile(remote), kBody);
    }

    void failures_data() {
        QTest::addColumn<Server>("server");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("path");

        // The server answers, but the password differs from the one it was started with.
        QTest::addRow("refused login") << Server::Plain << u"wrong-Pw-1"_s << u"up"_s;
        QTest::addRow("missing folder") << Server::Plain << kPassword << u"nowhere"_s;
        QTest::addRow("no server") << Server::None << kPassword << u"up"_s;
        // Here the uploader's own time limits must end the attempt.
        QTest::addRow("stalled server") << Server::Silent << kPassword << u"up"_s;
    }

    void failures() {
        QFETCH(Server, server);
        QFETCH(QString, password);
        QFETCH(QString, path);
        const QString local = m_dir.filePath(u"local/sentrel_failing.js"_s);
        QVERIFY(WriteFile(local, kBody));
        // Account() fills in the valid password; the row's password replaces it, which matters
        // only for the refused login.
        FtpSettings account = Account(PortOf(server), path);
        account.password = password;

        CurlFtpUploader uploader(kLimits);
        QElapsedTimer clock;
        clock.start();
        const FtpUploadResult result = uploader.Upload(account, local);
        QCOMPARE(result.status, FtpUploadResult::Status::Failed);
        QVERIFY(!result.error.isEmpty());
        // The error text must not repeat the password, whichever step failed.
        QVERIFY(!result.error.contains(password));
        // Three of the limits are 5 seconds and the last is 30, so staying under 15 shows that a
        // stall ends on a short limit and not on the longest one.
        QVERIFY2(clock.elapsed() < 15000, "the upload outlived its limits");
        // For the missing folder this also shows that the upload did not create it on the server.
        QVERIFY(!QFile::exists(m_dir.filePath(u"plain/"_s + path + u"/sentrel_failing.js"_s)));
        QVERIFY(QFile::exists(local));
    }

    void tls_data() {
        QTest::addColumn<FtpTls>("tls");
        QTest::addColumn<Server>("server");
        QTest::addColumn<bool>("authority"); // the settings name the test's authority file
        QTest::addColumn<bool>("uploaded");

        QTest::addRow("required, the server's authority") << FtpTls::Required << Server::Tls << true << true;
        QTest::addRow("when offered, offered") << FtpTls::WhenOffered << Server::Tls << true << true;
        // With no TLS on offer, WhenOffered goes on unencrypted and the upload succeeds; the next
        // row has the same server but requires TLS, so it must fail.
        QTest::addRow("when offered, plain server") << FtpTls::WhenOffered << Server::Plain << false << true;
        QTest::addRow("required, plain server") << FtpTls::Required << Server::Plain << false << false;
        // The server does offer TLS, but without caFile its certificate cannot be traced to a
        // known authority, and the upload must fail.
        QTest::addRow("required, unknown authority") << FtpTls::Required << Server::Tls << false << false;
    }

    void tls() {
        QFETCH(FtpTls, tls);
        QFETCH(Server, server);
        QFETCH(bool, authority);
        QFETCH(bool, uploaded);
        FtpTestServer &ftp = server == Server::Tls ? m_tls : m_plain;
        const QString folder = server == Server::Tls ? u"tls/"_s : u"plain/"_s;
        // Folder and name together differ for every row, so a file left by an earlier row cannot
        // pass for this one's upload.
        const QString name = u"sentrel_tls_%1_%2.js"_s.arg(int(tls)).arg(authority);
        const QString local = m_dir.filePath(u"local/"_s + name);
        QVERIFY(WriteFile(local, kBody));
        const qsizetype before = ftp.Commands().size();
        FtpSettings account = Account(ftp.Port(), u"up"_s);
        account.tls = tls;
        if (authority)
            account.caFile = m_certFile;

        CurlFtpUploader uploader(kLimits);
        const FtpUploadResult result = uploader.Upload(account, local);
        QVERIFY2(result.Ok() == uploaded, qPrintable(result.error));
        QCOMPARE(ReadFile(m_dir.filePath(folder + u"up/"_s + name)), uploaded ? kBody : QByteArray());
        const QStringList commands = ftp.Commands().mid(before);
        // AUTH TLS protects the control connection and PROT P the data connection; both are needed
        // for the file itself to travel encrypted. The plain server is left out, as its successful
        // row runs without TLS.
        if (server == Server::Tls && uploaded) {
            QVERIFY2(commands.contains(u"AUTH TLS"_s) && commands.contains(u"PROT P"_s),
                     qPrintable(commands.join(u" | ")));
        }
        // Where TLS is required and cannot be had, the password is never sent.
        if (tls == FtpTls::Required && !uploaded)
            QVERIFY2(!commands.contains(u"PASS ******"_s), qPrintable(commands.join(u" | ")));
    }

    // The window goes on while an upload waits; closing it (cancelling the network waits) ends the upload at once.
    void cancelledWhileTheServerStalls() {
        const QString local = m_dir.filePath(u"local/sentrel_stalled.js"_s);
        QVERIFY(WriteFile(local, kBody));
        // Counts timer events delivered during Upload(). They arrive only if the upload keeps the
        // event loop running, which the cancelling timer below needs as well.
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start(20);
        QTimer::singleShot(500, this, [] { CancelNetworkWaits(); });

        CurlFtpUploader uploader; // the default limits, far longer than the test
        QElapsedTimer clock;
        clock.start();
        const FtpUploadResult result = uploader.Upload(Account(m_silent.Port(), u"up"_s), local);
        // Comes before the checks because a failing QCOMPARE returns at once and would leave the
        // waits cancelled for the tests that follow.
        ResumeNetworkWaits();
        QCOMPARE(result.status, FtpUploadResult::Status::Cancelled);
        QVERIFY2(clock.elapsed() < 5000, "the transfer was not aborted");
        // At 20 ms a tick, 500 ms leave room for about 25; asking for 5 tolerates a slow machine.
        QVERIFY(ticks >= 5);
        // Shows that the upload had reached the server, so the cancel struck a transfer in
        // progress and not one that never began.
        QVERIFY(m_silent.Connections() > 0);
    }

    // FTP commands end at CR LF, so this name sent as it is would finish the STOR line and make
    // "DELE keep.txt" a command of its own. The upload's result is not examined; what counts is
    // that the file remains and no DELE was received.
    void noCommandFromAFileName() {
        const QString keep = m_dir.filePath(u"plain/up/keep.txt"_s);
        QVERIFY(WriteFile(keep, "kept"));
        const QString local = m_dir.filePath(u"local/sentrel_x\r\nDELE keep.txt"_s);
        QVERIFY(WriteFile(local, kBody));
        CurlFtpUploader uploader(kLimits);
        const qsizetype before = m_plain.Commands().size();
        uploader.Upload(Account(m_plain.Port(), u"up"_s), local);
        QVERIFY(QFile::exists(keep));
        for (const QString &command : m_plain.Commands().mid(before))
            QVERIFY2(!command.startsWith(u"DELE"_s), qPrintable(command));
    }

    // A run through the real server: the files arrive under their names with the bytes written locally; a failure
    // stops the rest of the run.
    void publishingRun_data() {
        QTest::addColumn<Server>("server");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("published");

        QTest::addRow("published") << Server::Plain << kPassword << u"up"_s << true;
        QTest::addRow("refused login") << Server::Plain << u"wrong-Pw-2"_s << u"up"_s << false;
        QTest::addRow("missing folder") << Server::Plain << kPassword << u"nowhere"_s << false;
        QTest::addRow("stalled server") << Server::Silent << kPassword << u"up"_s << false;
    }

    void publishingRun() {
        QFETCH(Server, server);
        QFETCH(QString, password);
        QFETCH(QString, path);
        QFETCH(bool, published);
        QTemporaryDir cache;
        QVERIFY(cache.isValid());
        FtpSettings account = Account(PortOf(server), path);
        account.password = password;
        // Three formats make three files per profile, uploaded in the order js, php, xml.
        account.javaScript = account.php = account.xml = true;
        CurlFtpUploader uploader(kLimits);
        PublishingServices services{uploader, cache.path()};
        Publisher publisher(services, account, QLocale::c());
        const QString document = StatsDocumentText(u"A/B"_s);
        // uploads() and earlier rows store files under the same names; removing them makes sure
        // that what is found afterwards came from this run.
        for (const QString &name : {u"sentrel_a_b.js"_s, u"sentrel_a_b.php"_s, u"sentrel_a_b.xml"_s})
            QFile::remove(m_dir.filePath(u"plain/up/"_s + name));

        const PublishResult result = publisher.Publish(u"A/B"_s, document);
        QCOMPARE(result.status, published ? PublishResult::Status::Done : PublishResult::Status::UploadFailed);
        const QStringList names{u"sentrel_a_b.js"_s, u"sentrel_a_b.php"_s, u"sentrel_a_b.xml"_s};
        if (published) {
            for (const QString &name : names) {
                const QByteArray local = ReadFile(QDir(cache.path()).filePath(name));
                QVERIFY(!local.isEmpty());
                QCOMPARE(ReadFile(m_dir.filePath(u"plain/up/"_s + name)), local);
            }
            // The number stands without quotes and the line ends in CR LF, as the JavaScript file
            // is expected to hold it.
            QVERIFY(ReadFile(QDir(cache.path()).filePath(names.at(0))).contains("bf2stats['kdr'] = 1.5;\r\n"));
        } else {
            // Only the first file exists locally: its upload failed, and the php and xml files
            // were not even written.
            QCOMPARE(QDir(cache.path()).entryList(QDir::Files), QStringList{names.at(0)});
            // The same publisher remembers the failure, so another profile is skipped, and the
            // unchanged cache folder shows that no file was written for it.
            QCOMPARE(publisher.Publish(u"C"_s, document).status, PublishResult::Status::Skipped);
            QCOMPARE(QDir(cache.path()).entryList(QDir::Files), QStringList{names.at(0)});
        }
    }

private:
    // Gives settings that log in to the local servers. TLS mode, authority file and formats keep
    // their FtpSettings defaults until a test changes them.
    FtpSettings Account(quint16 port, const QString &path, bool passive = true) const {
        FtpSettings account;
        account.server = u"127.0.0.1"_s;
        account.port = port;
        account.username = kUser;
        account.password = kPassword;
        account.path = path;
        account.passive = passive;
        return account;
    }

    // Without a default label, compilers can warn when a new Server value is not handled; None
    // leaves the switch and gets a closed port.
    quint16 PortOf(Server server) const {
        switch (server) {
        case Server::Plain:
            return m_plain.Port();
        case Server::Tls:
            return m_tls.Port();
        case Server::Silent:
            return m_silent.Port();
        case Server::None:
            break;
        }
        return ClosedPort();
    }

    // Declared before the servers and so destroyed after them: the folder is removed only once the
    // servers working in it are gone.
    QTemporaryDir m_dir;
    // The TLS server presents this certificate, and tls() also names it as the authority the
    // client should accept.
    QString m_certFile;
    QString m_keyFile;
    FtpTestServer m_plain;
    FtpTestServer m_tls;
    SilentFtpServer m_silent;
};

// Provides a QCoreApplication, enough for timers and sockets without a display. The .moc include
// below is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCurlFtpUploader)
#include "tst_curlftpuploader.moc"
