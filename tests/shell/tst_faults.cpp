// Hostile services and files, met by the real window: a stats service or image store that is down, silent, slow,
// failing, redirecting, talking garbage, cutting its replies short or sending too much; a cache folder that cannot
// be written; a settings file that is not INI; stats files that are truncated, too large or no stats document; a
// keyring that is missing or never answers. In each the user gets a clear message (or, where the program's rules
// say so, none), the window stays usable, and nothing already saved is lost or replaced.

#include "base/replywait.h"
#include "base/services.h"
#include "base/settings.h"
#include "base/textcodec.h"
#include "gamedata/picturestore.h"
#include "presentation/detailviews.h"
#include "presentation/overviewtab.h"
#include "profile/fetchworkflow.h"
#include "profile/statsarchive.h"
#include "shell/loadingpanel.h"
#include "shell/mainwindow.h"
#include "squad/squadtab.h"
#include "stats/statsclient.h"
#include "tests/support/cannedhttpserver.h"
#include "tests/support/modalanswer.h"
#include "tests/support/streaminghttpserver.h"
#include "tests/support/windowfixture.h"
#include "tools/sampleservice/sampleimagestore.h"
#include "widgets/picturewidget.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kFullPid = QString::fromLatin1(WindowFixture::kFullPid);
const QString kFullNick = QString::fromLatin1(WindowFixture::kFullNick);
const QString kEmptyPid = QString::fromLatin1(WindowFixture::kEmptyPid);
constexpr qint64 kMiB = 1024 * 1024;

// How a hostile server behaves.
enum class Hostile { Down, Silent, Status500, Redirect, NotHttp, WebPage, CutShort, Oversized };

QByteArray ReadBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QStringList Files(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// A local server that misbehaves as told; its base URL, or a port nobody listens on.
class HostileServer {
public:
    explicit HostileServer(Hostile kind, qint64 oversize = 0)
        : m_streaming(StreamingHttpServer::Framing::ContentLength, oversize) {
        switch (kind) {
        case Hostile::Down: {
            QTcpServer closed;
            if (closed.listen(QHostAddress::LocalHost))
                m_url = u"http://127.0.0.1:%1/"_s.arg(closed.serverPort());
            return; // closed again here: the port refuses
        }
        case Hostile::Oversized:
            if (m_streaming.Start())
                m_url = m_streaming.BaseUrl();
            return;
        case Hostile::Silent:
            break;
        case Hostile::Status500:
            m_raw.SetRawReply("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 5\r\n\r\nOops\n");
            break;
        case Hostile::Redirect:
            m_raw.SetRawReply("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n");
            break;
        case Hostile::NotHttp:
            m_raw.SetRawReply(QByteArray("\x00\x01\xff\xfe garbage\r\n\r\n", 16));
            break;
        case Hostile::WebPage:
            m_raw.SetRawReply("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n"
                              "<html><body><p>Down for maintenance</p></body></html>\n");
            break;
        case Hostile::CutShort:
            m_raw.SetRawReply("HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\nO\nH\tpid\tnick\n");
            break;
        }
        if (m_raw.Start())
            m_url = m_raw.BaseUrl();
    }

    QString Url() const { return m_url; }
    int Connections() const { return m_raw.ConnectionCount() + m_streaming.ConnectionCount(); }

private:
    RawTcpServer m_raw;
    StreamingHttpServer m_streaming;
    QString m_url;
};

// The fixture with what a user has already: a remembered profile, a saved stats file shown in the window, and
// automatic saves into the folder that holds it.
struct Saved {
    QString file;
    QByteArray bytes;
    QString shown; // the XML view's text
};

} // namespace

Q_DECLARE_METATYPE(Hostile)
Q_DECLARE_METATYPE(FakeKeyring::Mode)

class TestFaults final : public QObject {
    Q_OBJECT

private:
    // A stats document of the full sample player, as a fetch leaves it.
    static QString SampleDocument(WindowFixture &f) {
        TBF2 client(StatsServiceConfig{f.service.BaseUrl().toString(), {}, 5000});
        client.SetPID(kFullPid);
        client.SetEnabled(true);
        const QString text = client.Document().Text();
        f.service.ClearRequests();
        return text;
    }

    // Remembers the full player, saves its document in the auto-save folder and shows it: what a failure must leave
    // as it was.
    static Saved PrepareSaved(WindowFixture &f) {
        Saved saved;
        saved.file = f.Path(u"saves/keep.xml"_s);
        const ArchiveResult written = WriteArchiveFile(saved.file, SampleDocument(f));
        if (!written.ok)
            return saved;
        saved.bytes = ReadBytes(saved.file);
        const auto ini = f.Ini();
        ini->setValue(u"AutoSave"_s, 1);
        ini->setValue(u"PIDs/"_s + kFullPid, kFullNick);
        ini->setValue(u"Nicknames/"_s + kFullNick, kFullPid);
        return saved;
    }

    static void LoadSaved(WindowFixture &f, Saved &saved) {
        f.Window().Fetcher().LoadStatsFile(saved.file);
        saved.shown = f.XmlView()->toPlainText();
    }

    // The window takes the next fetch or file, and shows what it showed.
    static void CheckUsableAndKept(WindowFixture &f, const Saved &saved) {
        QVERIFY(!f.Window().Fetcher().IsRunning());
        QVERIFY(f.Button(u"bbtnProfilGet"_s)->isEnabled());
        QVERIFY(f.Button(u"bbtnXMLLoad"_s)->isEnabled());
        QVERIFY(!f.Window().Loading()->isVisible());
        QVERIFY(!f.sounds.Playing());
        QCOMPARE(f.XmlView()->toPlainText(), saved.shown);
        QCOMPARE(GetStatValue(f.GetServices().current, piInfos, u"nick"_s), kFullNick);
        QCOMPARE(Files(f.Path(u"saves"_s)), QStringList{u"keep.xml"_s});
        QCOMPARE(ReadBytes(saved.file), saved.bytes);
        QCOMPARE(f.GetServices().settings.PIDs().Count(), 1);
        QCOMPARE(f.GetServices().settings.PIDs().Item(0).PID, kFullPid);
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A failing stats service is told as such, with its cause, after the cough; the shown player, the saved file
    // and the remembered profiles stay. A silent one costs one time limit: its requests went out together, and
    // nothing followed the first time-out.
    void statsServiceFails_data() {
        QTest::addColumn<Hostile>("kind");
        QTest::addColumn<QString>("cause");
        QTest::newRow("down") << Hostile::Down << u"connection refused"_s;
        QTest::newRow("silent") << Hostile::Silent << u"no answer within 1 s"_s;
        QTest::newRow("HTTP 500") << Hostile::Status500 << u"HTTP status 500"_s;
        QTest::newRow("redirect") << Hostile::Redirect << u"HTTP status 302 (a redirect, not followed)"_s;
        QTest::newRow("garbage") << Hostile::NotHttp << u"no HTTP reply"_s;
        QTest::newRow("a web page") << Hostile::WebPage << u"the reply is not a stats service reply"_s;
        QTest::newRow("reply cut short") << Hostile::CutShort << u"reply cut short"_s;
        QTest::newRow("reply too large") << Hostile::Oversized << u"reply too large"_s;
    }

    void statsServiceFails() {
        QFETCH(Hostile, kind);
        QFETCH(QString, cause);
        HostileServer server(kind, 8 * kMiB + 1);
        QVERIFY2(!server.Url().isEmpty(), "cannot start the hostile server on 127.0.0.1");
        WindowFixture f;
        QVERIFY(f.IsReady());
        Saved saved = PrepareSaved(f);
        QVERIFY(!saved.bytes.isEmpty());
        f.SetIni(u"Server/host"_s, server.Url());
        f.SetIni(u"Server/timeout"_s, 1);
        f.Start();
        LoadSaved(f, saved);

        MessageBoxAnswers answers;
        answers.SetProbe([&f] { return f.Playing(); });
        f.Type(f.PidField(), kEmptyPid);
        f.ClickGet();

        QCOMPARE(answers.Texts(), QStringList{u"The stats service failed: "_s + cause});
        QVERIFY2(f.IsCough(answers.Probes().value(0)), qPrintable(answers.Probes().value(0)));
        CheckUsableAndKept(f, saved);
        if (kind == Hostile::Silent)
            QCOMPARE(server.Connections(), 6);
    }

    // Answers that come just before the time limit are answers: the player is shown and saved beside the old file.
    void slowServiceJustInTime() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        Saved saved = PrepareSaved(f);
        f.SetIni(u"Server/timeout"_s, 3);
        f.Start();
        f.service.SetDelay(2000);
        MessageBoxAnswers answers;
        f.Type(f.PidField(), kEmptyPid);
        f.ClickGet();
        QCOMPARE(answers.Texts(), QStringList());
        QCOMPARE(GetStatValue(f.GetServices().current, piInfos, u"pid"_s), kEmptyPid);
        QCOMPARE(Files(f.Path(u"saves"_s)).size(), 2);
        QCOMPARE(ReadBytes(saved.file), saved.bytes);
        QCOMPARE(f.GetServices().settings.PIDs().Count(), 2);
        QVERIFY(!f.Window().Fetcher().IsRunning());
    }

    // An image store that fails leaves the default pictures, silently as the program's rules say; the player is
    // shown, the window stays usable, a picture cached before is neither replaced nor removed, and nothing that
    // failed is cached.
    void imageStoreFails_data() {
        QTest::addColumn<Hostile>("kind");
        QTest::newRow("down") << Hostile::Down;
        QTest::newRow("silent") << Hostile::Silent;
        QTest::newRow("HTTP 500") << Hostile::Status500;
        QTest::newRow("redirect") << Hostile::Redirect;
        QTest::newRow("garbage") << Hostile::NotHttp;
        QTest::newRow("reply cut short") << Hostile::CutShort;
        QTest::newRow("reply too large") << Hostile::Oversized;
    }

    void imageStoreFails() {
        QFETCH(Hostile, kind);
        HostileServer store(kind, 16 * kMiB + 1);
        QVERIFY2(!store.Url().isEmpty(), "cannot start the hostile image store on 127.0.0.1");
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.SetIni(u"Images/host"_s, store.Url());
        // One picture the window shows was cached by an earlier run.
        const QString key = u"ranks/rank_12"_s;
        SampleImageStore pictures;
        const QByteArray cached = pictures.StoredFile(StorePath(key, PictureFormat::Png).section(u'/', -1));
        QVERIFY(!cached.isEmpty());
        QVERIFY(QDir().mkpath(f.CacheFolder()));
        const QString cachedFile = f.CacheFolder() + CacheFileName(key);
        QVERIFY(WriteBytes(cachedFile, cached));
        f.Start();
        // The store's own time limit is not a setting; a short one keeps this test short.
        f.GetServices().pictures.SetTimeout(std::chrono::milliseconds(300));

        MessageBoxAnswers answers;
        f.Type(f.PidField(), kFullPid);
        f.ClickGet();
        QCOMPARE(answers.Texts(), QStringList());
        QCOMPARE(GetStatValue(f.GetServices().current, piInfos, u"nick"_s), kFullNick);
        QVERIFY(!f.Window().Fetcher().IsRunning());
        QVERIFY(f.Button(u"bbtnProfilGet"_s)->isEnabled());
        if (kind != Hostile::Down)
            QVERIFY(store.Connections() > 0);
        // Silent to one picture, the store is left alone for the others rather than making each wait as long.
        if (kind == Hostile::Silent)
            QCOMPARE(store.Connections(), 1);
        QCOMPARE(ReadBytes(cachedFile), cached);
        // Besides that picture, only the sounds the fetch played were written.
        QStringList expected{CacheFileName(key)};
        for (const RecordingSoundPlayer::Call &call : f.sounds.Calls()) {
            if (!call.filePath.isEmpty())
                expected.append(QFileInfo(call.filePath).fileName());
        }
        for (const QString &file : Files(f.CacheFolder()))
            QVERIFY2(expected.contains(file), qPrintable(file));
    }

    // A cache folder that cannot be written (a file stands where it should be): pictures are shown all the same,
    // the fetch ends, and the file in its place is left alone.
    // A picture asked for while a fetch waits for its replies (a row clicked meanwhile) cannot have a wait of its
    // own: it comes as soon as that wait is over, instead of the default picture for good.
    void pictureAskedDuringAFetchComesAfterIt() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.SetIni(u"Squad/"_s + kFullPid, kFullNick);
        f.Start();
        f.Type(f.PidField(), kFullPid);
        f.ClickGet();
        auto *overview = f.Window().findChild<OverviewTab *>(u"tsInfos"_s);
        auto *shown = overview->findChild<PictureWidget *>(u"imgInfos"_s);
        QVERIFY(shown);
        const DetailRequest map{DetailSource::MostPlayedMap, QString()};
        overview->OpenDetail(map);
        const QImage expected = shown->Picture();
        overview->OpenDetail({DetailSource::MostPlayedSoldier, QString()});
        // Nothing cached: the map's picture must come from the store.
        for (const QString &file : Files(f.CacheFolder()))
            QVERIFY(QFile::remove(QDir(f.CacheFolder()).filePath(file)));

        f.service.SetDelay(1000);
        bool asked = false;
        bool duringWait = false;
        QImage meanwhile;
        QObject::connect(&f.service, &SampleStatsService::RequestReceived, &f.Window(), [&] {
            QTimer::singleShot(0, &f.Window(), [&] {
                if (asked)
                    return;
                asked = true;
                duringWait = IsWaitingForReply();
                overview->OpenDetail(map);
                meanwhile = shown->Picture();
            });
        });
        f.Window().Squad()->GenerateSquad();
        QVERIFY(asked);
        QVERIFY(duringWait);
        QVERIFY(meanwhile != expected); // the default picture while the store could not be asked
        QTRY_COMPARE(shown->Picture(), expected);
    }

    void cacheFolderCannotBeWritten() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        const QString blocker = f.Path(u"cache"_s);
        QVERIFY(WriteBytes(blocker, "not a folder"));
        MessageBoxAnswers answers;
        f.Start();
        f.Type(f.PidField(), kFullPid);
        f.ClickGet();
        QCOMPARE(GetStatValue(f.GetServices().current, piInfos, u"nick"_s), kFullNick);
        QVERIFY(!f.Window().Fetcher().IsRunning());
        QVERIFY(f.Button(u"bbtnProfilGet"_s)->isEnabled());
        QCOMPARE(ReadBytes(blocker), QByteArray("not a folder"));
        QVERIFY(f.service.Requests().size() >= 6);
        // The user hears of it once: pictures are downloaded again each time, the game's sounds cannot be extracted.
        QCOMPARE(answers.Texts().size(), 1);
        QVERIFY2(answers.Texts().constFirst().contains(u"cache folder"_s), qPrintable(answers.Texts().join(u'|')));
    }

    // A settings file that is not INI: the window starts with the defaults and works.
    void settingsFileNotIni_data() {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray binary;
        for (int i = 0; i < 4096; ++i)
            binary.append(char((i * 131 + 7) % 256));
        QTest::newRow("binary") << binary;
        QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20);
        QTest::newRow("NUL bytes") << QByteArray(512, '\0');
        QTest::newRow("XML") << QByteArray("<?xml version=\"1.0\"?>\n<settings><AutoLoad>1</AutoLoad></settings>\n");
        QTest::newRow("broken sections") << QByteArray("[Server\nhost=\n[[PIDs]]]\n=\n==\\\n[Order]\nPIDs=/\n");
    }

    void settingsFileNotIni() {
        QFETCH(QByteArray, bytes);
        WindowFixture f;
        QVERIFY(f.IsReady());
        QVERIFY(WriteBytes(f.SettingsFile(), bytes));
        MessageBoxAnswers answers;
        f.Start();
        QCOMPARE(f.PidField()->count(), 0);
        QVERIFY(!f.Window().Fetcher().IsRunning());
        QVERIFY(f.Button(u"bbtnProfilGet"_s)->isEnabled());
        // The defaults: no automatic load, so nothing was asked of any service.
        QVERIFY(f.service.Requests().isEmpty());
        // The unreadable file is kept aside, told once, and the window's settings take its place at close.
        const QFileInfoList kept = QFileInfo(f.SettingsFile())
                                       .dir()
                                       .entryInfoList({QFileInfo(f.SettingsFile()).fileName() + u".*.unreadable"_s});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(ReadBytes(kept.constFirst().filePath()), bytes);
        // (The game's folder was in the settings too: its resources are missed as well.)
        const QStringList told = answers.Texts().filter(u"settings file"_s);
        QVERIFY2(told.size() == 1 && told.constFirst().contains(QDir::toNativeSeparators(kept.constFirst().filePath())),
                 qPrintable(answers.Texts().join(u'|')));
        f.Close();
        QCOMPARE(QSettings(f.SettingsFile(), QSettings::IniFormat).status(), QSettings::NoError);
        QVERIFY(QFileInfo::exists(f.SettingsFile()));
        QCOMPARE(ReadBytes(kept.constFirst().filePath()), bytes);
    }

    // Stats files that are no stats document: the window says so and keeps the player it showed, the file itself
    // is left as it was; one too large to be a stats file is not even read.
    void statsFileFaults_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("size"); // a file of this many zero bytes instead, when not 0
        QTest::addColumn<QString>("message");
        const QString bad = u"Bad XML file :"_s;
        QTest::newRow("truncated") << QByteArray("<?xml version=\"1.0\"?>\r\n<stats>\r\n  <infos>\r\n    <pid>4")
                                   << qint64(0) << bad;
        QTest::newRow("not XML") << QByteArray("O\nH\tpid\tnick\nD\t1\tx\n$\t20\t$\n") << qint64(0) << bad;
        QTest::newRow("binary") << QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) << qint64(0) << bad;
        QTest::newRow("another root") << QByteArray("<html><infos><pid>7</pid><nick>x</nick></infos></html>")
                                      << qint64(0) << bad;
        QTest::newRow("NUL in a processing instruction") << QByteArray("<?ab\0?><stats/>", 15) << qint64(0) << bad;
        QTest::newRow("nested 100,000 deep") << QByteArray("<stats>") + QByteArray("<a>").repeated(100000) +
                                                    QByteArray("</a>").repeated(100000) + QByteArray("</stats>")
                                             << qint64(0) << bad;
        QTest::newRow("too large") << QByteArray() << kMaxArchiveBytes + 1 << u"too large to be a stats file"_s;
    }

    void statsFileFaults() {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, size);
        QFETCH(QString, message);
        WindowFixture f;
        QVERIFY(f.IsReady());
        Saved saved = PrepareSaved(f);
        const QString path = f.Path(u"broken.xml"_s);
        QFile broken(path);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        if (size > 0)
            QVERIFY(broken.resize(size));
        else
            QCOMPARE(broken.write(bytes), bytes.size());
        broken.close();
        f.Start();
        LoadSaved(f, saved);

        MessageBoxAnswers answers;
        answers.SetProbe([&f] { return f.Playing(); });
        f.Window().Fetcher().LoadStatsFile(path);
        QCOMPARE(answers.Texts().size(), 1);
        QVERIFY2(answers.Texts().constFirst().contains(message), qPrintable(answers.Texts().constFirst()));
        if (message == u"Bad XML file :")
            QVERIFY2(f.IsCough(answers.Probes().value(0)), qPrintable(answers.Probes().value(0)));
        QCOMPARE(QFileInfo(path).size(), size > 0 ? size : bytes.size());
        QCOMPARE(GetStatValue(f.GetServices().current, piInfos, u"nick"_s), kFullNick);
        QVERIFY(!f.Window().Fetcher().IsRunning());
        QVERIFY(!f.Window().Loading()->isVisible());
        QCOMPARE(ReadBytes(saved.file), saved.bytes);
        QCOMPARE(f.GetServices().settings.PIDs().Count(), 1);
        // The window still fetches.
        answers.SetProbe(nullptr);
        f.Type(f.PidField(), kEmptyPid);
        f.ClickGet();
        QCOMPARE(GetStatValue(f.GetServices().current, piInfos, u"pid"_s), kEmptyPid);
    }

    // A keyring that is missing or never answers, with the FTP password stored there: the user is told once, after
    // the cough, the window works, and the settings still say where the password is.
    void keyringFaults_data() {
        QTest::addColumn<FakeKeyring::Mode>("mode");
        QTest::newRow("missing") << FakeKeyring::Mode::Failing;
        QTest::newRow("never answers") << FakeKeyring::Mode::Hanging;
    }

    void keyringFaults() {
        QFETCH(FakeKeyring::Mode, mode);
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.SetIni(u"FTP/InKeyring"_s, 1);
        f.SetIni(u"FTP/Server"_s, u"ftp.example.org"_s);
        f.keyring.mode = mode;
        MessageBoxAnswers answers;
        answers.SetProbe([&f] { return f.Playing(); });
        f.Start();
        f.Type(f.PidField(), kFullPid);
        f.ClickGet();
        QCOMPARE(GetStatValue(f.GetServices().current, piInfos, u"nick"_s), kFullNick);
        QVERIFY(f.Button(u"bbtnProfilGet"_s)->isEnabled());
        f.Close();
        QCOMPARE(answers.Texts().size(), 1);
        QVERIFY2(answers.Texts().constFirst().contains(u"keyring"_s), qPrintable(answers.Texts().constFirst()));
        QVERIFY2(f.IsCough(answers.Probes().value(0)), qPrintable(answers.Probes().value(0)));
        QCOMPARE(f.Ini()->value(u"FTP/InKeyring"_s).toString(), u"1"_s);
        QCOMPARE(f.Ini()->value(u"FTP/Server"_s).toString(), u"ftp.example.org"_s);
        QVERIFY(!f.Ini()->contains(u"FTP/Password"_s));
    }
};

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
