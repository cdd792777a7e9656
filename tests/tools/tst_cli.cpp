/*
 * Runs the command line's RunCli in-process with string streams and checks its exit code, standard
 * output and standard error exactly. The requests go to servers on the loopback address that
 * initTestCase starts once: a canned HTTP server, two sample stats services and an FTP server.
 * Before each data row, init gives the canned server its player back and empties the stored
 * settings, so a test may change either freely. The expected codes are 0 for success, 1 for wrong
 * usage or an unusable file, 2 for a player not found and 3 for a failing service or upload. Only
 * chartBytes starts the built program as a process.
 */
#include "gamedata/gamesettingskeys.h"
#include "profile/publishrenderers.h"
#include "stats/statsdocument.h"
#include "tests/support/cannedhttpserver.h"
#include "tests/support/fakekeyring.h"
#include "tests/support/fakelocalization.h"
#include "tests/support/ftptestserver.h"
#include "tests/support/statsreplies.h"
#include "tools/cli/clicommands.h"
#include "tools/sampleservice/samplestatsreply.h"
#include "tools/sampleservice/samplestatsservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The player init sets up on the canned server. The nickname has a non-ASCII letter, brackets and
// mixed case, so that searching, encoding and the naming of published files all have to cope with
// them.
const QString kPid = u"43812345"_s;
const QString kNick = u"Zoé_[x]"_s;
const QString kFtpUser = u"cron"_s;
const QString kFtpPassword = u"Pw-cli-Ftp-93"_s;
// Only A to Z lowered.
const QStringList kPublished{u"sentrel_zoé_[x].js"_s, u"sentrel_zoé_[x].php"_s, u"sentrel_zoé_[x].xml"_s};

// What one run left behind. The code starts at -1, which no case expects, so a passing comparison
// needs a code returned by RunCli.
struct CliRun {
    int code = -1;
    QString out;
    QString err;
};

// Puts a program name before the arguments, as a real argument list has, and collects both streams
// in the result. The streams write into the strings of `run`, so `run` has to be declared before
// them and outlive them. Only publish passes a keyring; the other tests leave it null.
CliRun Run(const QStringList &arguments, Keyring *keyring = nullptr) {
    CliRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.code = RunCli(QStringList{u"sentrel-cli"_s} + arguments, out, err, keyring);
    return run;
}

// True only when the file opened and every byte was taken. The file is closed on return, so a
// following Run reads the full content.
bool WriteFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A missing file and an empty one both give an empty array. A caller comparing two files therefore
// has to check first that one of them is not empty, as publish does.
QByteArray ReadFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A saved snapshot with the values the chart cases read.
QByteArray Snapshot(const char *scor, const char *kill, const char *ospm, const char *klpm) {
    // The four values are pasted in without escaping, so they must be plain text. Fractions are
    // written with a point, such as 12.5; how they are printed is then up to the chart.
    return QByteArray("<?xml version=\"1.0\"?>\r\n<stats>\r\n  <infos>\r\n    <nick>Zo\xc3\xa9</nick>\r\n    <scor>") +
           scor + "</scor>\r\n    <kill>" + kill + "</kill>\r\n    <ospm>" + ospm + "</ospm>\r\n    <klpm>" + klpm +
           "</klpm>\r\n  </infos>\r\n</stats>\r\n";
}

// Two small players for the squad, one whose PID nobody holds, and one whose leaderboard request the service
// fails.
QList<SamplePlayer> SquadPlayers() {
    // Each player is there for a reason. 601 and 602 differ in every value the scoreboard shows,
    // and the nickname of 602 holds a comma and quotes to force CSV quoting. 603 answers with an
    // error instead of data. 604 is complete here; its failure comes from the leaderboard route
    // that initTestCase adds.
    const QStringList files{
        u"[player]\npid = 601\nnick = Rime Halla\nscor = 12\ntime = 0\nrank = 5\nospm = 1.25\nkkd-0 = 7:2\n"
        u"[unlocks]\nenlisted = 0\nofficer = 0\n11 = s\n[leaderboard]\nn = 3\ncountrycode = NO\n"
        u"[rank]\nchng = 0\ndecr = 0\n"_s,
        u"[player]\npid = 602\nnick = Zoé,\"x\"\nscor = 7\ntime = 3600\nrank = 1\nospm = 0.5\nkkd-0 = 10:0\n"
        u"[awards]\n1031105 1 2006-01-22T18:40:31Z 0\n1031105 2 2007-03-09T21:05:57Z 0\n"
        u"[unlocks]\nenlisted = 0\nofficer = 0\n11 = n\n[leaderboard]\nn = 9\ncountrycode = IS\n"
        u"[rank]\nchng = 1\ndecr = 0\n"_s,
        u"[player]\npid = 603\n[service]\nerror = 998\n"_s,
        u"[player]\npid = 604\nnick = Failing\nscor = 1\n[unlocks]\nenlisted = 0\nofficer = 0\n"
        u"[leaderboard]\nn = 1\ncountrycode = FI\n[rank]\nchng = 0\ndecr = 0\n"_s,
    };
    QList<SamplePlayer> players;
    for (const QString &file : files) {
        // A text that does not parse is dropped silently here; initTestCase notices it by
        // comparing the number of players with 4.
        if (const std::optional<SamplePlayer> player = ParseSamplePlayer(file))
            players.append(*player);
    }
    return players;
}

// One value for each rule of the renderers: an apostrophe that JavaScript must escape, a dollar
// sign that PHP must escape, and a number with a decimal comma. The score element is expected in
// neither rendering.
const QByteArray kSmallDocument("<?xml version=\"1.0\"?>\n<stats><infos><pid>7</pid><nick>O'Brien $</nick>"
                                "<kdr>1,5</kdr><score>9</score></infos></stats>\n");

} // namespace

// The servers and the temporary folder are members, shared by all cases. Files one test leaves in
// the folder are still there for the next one, so tests that look for absent files depend on what
// ran before.
class TestCli : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls the slots in the order they are declared here. unreadableFiles expects the FTP
    // folder to be empty and publish leaves its files there, so publish has to stay after it.
    void initTestCase();
    void init();
    void fetch_data();
    void fetch();
    void notFound();
    void serviceFailures_data();
    void serviceFailures();
    void errorReplies_data();
    void errorReplies();
    void samplePlayers_data();
    void samplePlayers();
    void everyMapPublished();
    void search();
    void flatten_data();
    void flatten();
    void unreadableFiles_data();
    void unreadableFiles();
    void usage_data();
    void usage();
    void render_data();
    void render();
    void publish_data();
    void publish();
    void publishFailures_data();
    void publishFailures();
    void chart_data();
    void chart();
    void chartBytes_data();
    void chartBytes();
    void noChart_data();
    void noChart();
    void squad_data();
    void squad();
    void squadRefused();

private:
    // These absolute paths show up in the expected charts. The name with a space tests quoting, so
    // the temporary folder's own path must not need quotes.
    QString ChartFile(const QString &name) const { return m_dir.filePath(u"charts/"_s + name); }
    // An INI file with the FTP account of the test's server and the given switches.
    QString PublishSettings(bool javaScript = true, bool php = true, bool xml = true, bool server = true) const;

    // Declared first and so destroyed last: the FTP server works in a folder below it and must be
    // gone before the folder is removed.
    QTemporaryDir m_dir;
    CannedHttpServer m_server;
    FtpTestServer m_ftp;
    // Serves the players of SquadPlayers, except that initTestCase replaces its leaderboard route
    // to make one member fail.
    SampleStatsService m_squadService{SquadPlayers()};
    SampleStatsService m_sampleService; // the built-in sample players
};

void TestCli::initTestCase() {
    // This and setPath come before any QSettings exists, because setPath does not affect objects
    // already created. Without the redirection, init would clear the settings of the person
    // running the tests.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    if (!m_server.Start())
        QFAIL("cannot start the canned stats service on 127.0.0.1");
    QVERIFY2(m_ftp.Start(m_dir.filePath(u"ftp"_s), kFtpUser, kFtpPassword), qPrintable(m_ftp.Error()));
    // PublishSettings gives /www as the FTP path, which is this folder below the server's root. It
    // has to exist before the first upload.
    QVERIFY(QDir().mkpath(m_dir.filePath(u"ftp/www"_s)));
    QVERIFY(QDir(m_dir.path()).mkpath(u"charts"_s));
    QVERIFY(WriteFile(ChartFile(u"a b.xml"_s), Snapshot("100", "7", "12.5", "0.5")));
    QVERIFY(WriteFile(ChartFile(u"b.xml"_s), Snapshot("250", "9", "3", "0.25")));
    // This file and the next are for noChart: one is a valid document without the value kill, the
    // other breaks off and is not well-formed XML.
    QVERIFY(WriteFile(ChartFile(u"no kills.xml"_s), "<stats><infos><scor>1</scor><ospm>1</ospm></infos></stats>"));
    QVERIFY(WriteFile(ChartFile(u"broken.xml"_s), "<stats><infos>"));
    // The chart names its keys with the game's texts.
    FakeLocalization texts = FakeLocalization::Empty();
    // The chart test expects this text as "Global score", while "Score/minute" comes out as
    // written. The comma in the next text makes its heading need quotes.
    texts.AddEntry(FakeLocalizationFile::Base, u"BFHQ_globalscore"_s, u"GLOBAL SCORE"_s);
    texts.AddEntry(FakeLocalizationFile::Base, u"BFHQ_kills"_s, u"Kills, all"_s);
    texts.AddEntry(FakeLocalizationFile::Base, u"BFHQ_scoreperminute"_s, u"Score/minute"_s);
    texts.AddEntry(FakeLocalizationFile::Base, u"BFHQ_killsperminute"_s, u"Kills/minute"_s);
    // The chart test points the game folder setting here. chartBytes does not, and gets the
    // built-in texts instead.
    QVERIFY(texts.Write(m_dir.filePath(u"game"_s)));

    QCOMPARE(m_squadService.Players().size(), 4);
    m_squadService.AddRoute(u"/ASP/getleaderboard.aspx"_s, [this](const QHttpServerRequest &request) {
        // Only the leaderboard request for 604 fails; its other requests succeed. The squad case
        // thus shows that a single failed request of one member is enough to fail the run.
        if (QUrlQuery(request.url()).queryItemValue(u"pid"_s) == u"604")
            return QHttpServerResponse(QHttpServerResponder::StatusCode::InternalServerError);
        // For the other members this route answers from the same player list, so they see no
        // difference from a service without the added route.
        const SampleStatsReply reply = AnswerStatsRequest(m_squadService.Players(), request.url());
        return QHttpServerResponse("text/plain", reply.body);
    });
    if (!m_squadService.Listen() || !m_sampleService.Listen())
        QFAIL("cannot start the sample stats service on 127.0.0.1");
}

void TestCli::init() {
    m_server.Reset();
    StatsReplies::ServePlayer(m_server, kPid, kNick);
    // Two hits on purpose: a fetch for zoé_[X] has to pick the first by comparing the whole
    // nickname without regard to case, not settle for the shorter zoé.
    m_server.SetReply(u"/ASP/searchforplayers.aspx"_s, StatsReplies::Search({kPid + u'=' + kNick, u"7=zoé"_s}));
    // Drops what an earlier row stored, such as the one-second time-out of serviceFailures or the
    // server address of fetch. Left in place, they would change the outcome of later tests.
    QSettings(u"Tamsel"_s, u"sentrel"_s).clear();
}

void TestCli::fetch_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<bool>("fromSettings");

    QTest::newRow("by PID") << QStringList{u"fetch"_s, u"--pid"_s, kPid}
                            << QStringList{u"infos"_s, u"awards"_s, u"unlocks"_s, u"leaderboard"_s, u"rank"_s} << false;
    // The kinds are given as "rank,Infos" but expected as infos, then rank: case does not matter,
    // and the sections keep the document's order rather than the option's.
    QTest::newRow("by nickname, some kinds")
        << QStringList{u"fetch"_s, u"--nick=zoé_[X]"_s, u"--only"_s, u"rank,Infos"_s}
        << QStringList{u"infos"_s, u"rank"_s} << false;
    QTest::newRow("server from settings")
        << QStringList{u"fetch"_s, u"--pid"_s, kPid, u"--only"_s, u"unlocks"_s} << QStringList{u"unlocks"_s} << true;
}

void TestCli::fetch() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, sections);
    QFETCH(bool, fromSettings);

    // In this row no --server option is given, so the run can only reach the canned server through
    // the stored address.
    if (fromSettings)
        QSettings(u"Tamsel"_s, u"sentrel"_s).setValue(u"Server/host"_s, m_server.BaseUrl());
    else
        arguments << u"--server"_s << m_server.BaseUrl();
    const CliRun run = Run(arguments);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.code, 0);

    StatsDocument document;
    QVERIFY(document.Load(run.out));
    // Loading the output and writing it again must give the same text, so the command prints
    // exactly the form in which the document class writes itself.
    QCOMPARE(document.Text(), run.out);
    QStringList names;
    // Walks only the element children of the root, so whitespace between the sections is not
    // counted. The comparison then covers names, order and the absence of further sections.
    for (QDomElement e = document.Root().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names.append(e.tagName());
    QCOMPARE(names, sections);
    // Has to come before the next check, because constLast needs a list that is not empty.
    QVERIFY(!m_server.Requests().isEmpty());
    QCOMPARE(m_server.Requests().constLast().Header("User-Agent"), QByteArray("GameSpyHTTP/1.0"));
}

void TestCli::notFound() {
    // init has already given the server a player, so its replies are reset before the handler
    // takes over. From then on every request gets the same error reply, whatever its path.
    m_server.Reset();
    m_server.SetHandler([](const RecordedRequest &) { return CannedReply{StatsReplies::Error107()}; });
    // The three ways to name a player have to end alike: same code, same message, and nothing on
    // standard output that a script could take for a result.
    for (const QStringList &arguments :
         {QStringList{u"fetch"_s, u"--pid"_s, u"1"_s}, QStringList{u"fetch"_s, u"--nick"_s, u"nobody"_s},
          QStringList{u"search"_s, u"nob"_s}}) {
        const CliRun run = Run(arguments + QStringList{u"--server"_s, m_server.BaseUrl()});
        QCOMPARE(run.code, 2);
        QCOMPARE(run.err, u"Can't get datas for this user\n"_s);
        QCOMPARE(run.out, QString());
    }
}

// A failing service is not a missing player: exit 3 and the cause, for every command that asks the service.
void TestCli::serviceFailures_data() {
    QTest::addColumn<QByteArray>("raw"); // what the server answers; empty: nothing
    QTest::addColumn<bool>("listen");
    QTest::addColumn<QString>("cause");

    QTest::newRow("no answer") << QByteArray() << true << u"no answer within 1 s"_s;
    // With `listen` false the test closes the server before running, so the reply column is not
    // used in this row.
    QTest::newRow("refused") << QByteArray() << false << u"connection refused"_s;
    QTest::newRow("HTTP 500") << QByteArray("HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n") << true
                              << u"HTTP status 500"_s;
    QTest::newRow("redirect") << QByteArray("HTTP/1.1 301 Moved\r\nLocation: http://127.0.0.1:1/\r\n"
                                            "Content-Length: 0\r\n\r\n")
                              << true << u"HTTP status 301 (a redirect, not followed)"_s;
    // The header announces 900 bytes but only 8 follow. What did arrive looks like the start of a
    // real reply, so the failure must be found from the length.
    QTest::newRow("cut short") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\nO\nH\tpid\n") << true
                               << u"reply cut short"_s;
    // The body is exactly 22 bytes long with its line feed, so the transfer is complete and the
    // status is 200. Only the content can give this reply away.
    QTest::newRow("a web page") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 22\r\n\r\n<html>Welcome!</html>\n")
                                << true << u"the reply is not a stats service reply"_s;
}

void TestCli::serviceFailures() {
    QFETCH(QByteArray, raw);
    QFETCH(bool, listen);
    QFETCH(QString, cause);

    // Held by pointer so that the row for a refused connection can destroy it in the middle of the
    // test.
    auto server = std::make_unique<RawTcpServer>();
    server->SetRawReply(raw);
    if (!server->Start())
        QFAIL("cannot start the raw TCP server on 127.0.0.1");
    // Taken before the server may be destroyed, since the address with its port is needed for the
    // runs either way.
    const QString baseUrl = server->BaseUrl();
    if (!listen)
        server.reset(); // the port now refuses connections
    // Keeps the row without an answer short and fixes the number in its message, "no answer within
    // 1 s".
    QSettings(u"Tamsel"_s, u"sentrel"_s).setValue(u"Server/timeout"_s, 1);
    for (const QStringList &arguments :
         {QStringList{u"fetch"_s, u"--pid"_s, kPid}, QStringList{u"fetch"_s, u"--nick"_s, kNick},
          QStringList{u"search"_s, u"Zo"_s}}) {
        const CliRun run = Run(arguments + QStringList{u"--server"_s, baseUrl});
        QCOMPARE(run.code, 3);
        QCOMPARE(run.err, u"sentrel-cli: The stats service failed: "_s + cause + u'\n');
        QCOMPARE(run.out, QString());
    }
    // Counts the connections of all three runs together, 8 in total. A retry after a time-out, or
    // a nickname fetch that went on after its failed search, would raise the number. The pointer
    // is null in the row for a refused connection, hence the first condition.
    if (server && raw.isEmpty()) // one request by PID, one by nickname, one search: nothing after a time-out
        QCOMPARE(server->ConnectionCount(), 6 + 1 + 1);
}

// What a real server answers when its database is down or the request is refused: a failure told with the
// server's own words, never a missing player, and no document with empty sections.
void TestCli::errorReplies_data() {
    QTest::addColumn<QStringList>("paths"); // the requests answered with the error reply; empty: every one
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("err");

    const QByteArray offline = StatsReplies::ErrorReply(QString(), u"Stats Database Offline"_s);
    const QString offlineText = u"sentrel-cli: The stats service failed: Stats Database Offline\n"_s;
    const QStringList byPid{u"fetch"_s, u"--pid"_s, kPid};
    QTest::newRow("database offline, fetch by PID") << QStringList() << offline << byPid << 3 << offlineText;
    QTest::newRow("database offline, fetch by nickname")
        << QStringList() << offline << QStringList{u"fetch"_s, u"--nick"_s, kNick} << 3 << offlineText;
    QTest::newRow("database offline, search")
        << QStringList() << offline << QStringList{u"search"_s, u"Zo"_s} << 3 << offlineText;
    QTest::newRow("database offline, squad")
        << QStringList() << offline << QStringList{u"squad"_s, kPid} << 3 << offlineText;
    // The reply carries a code and a text, but the message is expected to show the text alone.
    QTest::newRow("internal error") << QStringList() << StatsReplies::ErrorReply(u"500"_s, u"Internal Server Error"_s)
                                    << byPid << 3
                                    << u"sentrel-cli: The stats service failed: Internal Server Error\n"_s;
    // When only some sections fail, the message names them in brackets, and the sections that did
    // arrive are not printed. In the rows where every request fails, no section is named.
    QTest::newRow("database offline on awards and unlocks")
        << QStringList{u"/ASP/getawardsinfo.aspx"_s, u"/ASP/getunlocksinfo.aspx"_s} << offline << byPid << 3
        << u"sentrel-cli: The stats service failed: Stats Database Offline (awards, unlocks)\n"_s;
    QTest::newRow("invalid search") << QStringList{u"/ASP/searchforplayers.aspx"_s}
                                    << StatsReplies::ErrorReply(QString(), u"Invalid Syntax!"_s)
                                    << QStringList{u"search"_s, u"Ø"_s} << 3
                                    << u"sentrel-cli: The stats service failed: Invalid Syntax!\n"_s;
    // Built the same way as the offline reply; only the words differ. They alone must turn the
    // outcome from a failing service, code 3, into a missing player, code 2.
    const QByteArray notFound = StatsReplies::ErrorReply(QString(), u"Player Not Found!"_s);
    QTest::newRow("player not found") << QStringList() << notFound << byPid << 2
                                      << u"Can't get datas for this user\n"_s;
    QTest::newRow("player not found, search")
        << QStringList() << notFound << QStringList{u"search"_s, u"Zo"_s} << 2 << u"Can't get datas for this user\n"_s;
}

void TestCli::errorReplies() {
    QFETCH(QStringList, paths);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, err);

    // With no paths given, one handler answers everything. Otherwise only the listed paths are
    // overwritten, and the replies init set for the player stay in force for the rest.
    if (paths.isEmpty()) {
        m_server.Reset();
        m_server.SetHandler([reply](const RecordedRequest &) { return CannedReply{reply}; });
    }
    for (const QString &path : std::as_const(paths))
        m_server.SetReply(path, reply);
    const CliRun run = Run(arguments + QStringList{u"--server"_s, m_server.BaseUrl()});
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.code, code);
}

// The sample players that answer as real servers do.
void TestCli::samplePlayers_data() {
    QTest::addColumn<QString>("pid");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QStringList>("values"); // "name=text" lines the flattened document holds

    QTest::newRow("database offline") << u"45930017"_s << 3
                                      << u"sentrel-cli: The stats service failed: Stats Database Offline\n"_s
                                      << QStringList();
    QTest::newRow("database offline on awards and unlocks")
        << u"45930025"_s << 3 << u"sentrel-cli: The stats service failed: Stats Database Offline (awards, unlocks)\n"_s
        << QStringList();
    QTest::newRow("booster-pack maps and the EU ribbon")
        << u"45940033"_s << 0 << QString()
        << QStringList{u"mtm-104=97200"_s, u"mtm-120=36000"_s, u"mtm-200=36000"_s,      u"mtm-602=151200"_s,
                       u"mwn-602=84"_s,    u"fmap=602"_s,      u"c270519=1261257446"_s, u"wkd-0=30:0"_s};
    // A player without any play is still a found player: the code is 0 and the document is whole,
    // with 0 or a dash where there is nothing to tell.
    QTest::newRow("never played") << u"45950041"_s << 0 << QString()
                                  << QStringList{u"fkit=0"_s, u"vmns=-"_s, u"topr=0"_s, u"mvks=0"_s};
}

void TestCli::samplePlayers() {
    QFETCH(QString, pid);
    QFETCH(int, code);
    QFETCH(QString, err);
    QFETCH(QStringList, values);

    const CliRun run = Run({u"fetch"_s, u"--server"_s, m_sampleService.BaseUrl().toString(), u"--pid"_s, pid});
    QCOMPARE(run.err, err);
    QCOMPARE(run.code, code);
    // A failed run has no document to load, so the checks end here once standard output is known
    // to be empty.
    if (code != 0) {
        QCOMPARE(run.out, QString());
        return;
    }
    StatsDocument document;
    QVERIFY(document.Load(run.out));
    QStringList flat;
    // Gives one "name=text" line per value. The search below compares whole lines, so
    // mtm-104=97200 is not satisfied by a longer number that starts the same way.
    FlattenStats(document, flat);
    for (const QString &value : values)
        QVERIFY2(flat.contains(value), qPrintable(value));
}

// Every map the service sends reaches the flattened values and the published files, map 104 included.
void TestCli::everyMapPublished() {
    // Follows one player through the whole chain: fetch, save, flatten, then render from the saved
    // file. A map lost at any step shows up as a wrong count or a missing name.
    const CliRun fetched =
        Run({u"fetch"_s, u"--server"_s, m_sampleService.BaseUrl().toString(), u"--pid"_s, u"45940033"_s});
    QCOMPARE(fetched.code, 0);
    const QString file = m_dir.filePath(u"booster.xml"_s);
    QVERIFY(WriteFile(file, fetched.out.toUtf8()));
    const CliRun flat = Run({u"flatten"_s, file});
    QCOMPARE(flat.code, 0);
    int maps = 0;
    for (const QString &line : flat.out.split(u'\n')) {
        if (line.startsWith(u"mtm-"))
            ++maps;
    }
    // An exact count, so a map that is dropped and a map that is listed twice both fail. It must
    // follow the built-in sample player if that player's maps change.
    QCOMPARE(maps, 31);
    for (const QString &kind : {u"--js"_s, u"--php"_s}) {
        const CliRun rendered = Run({u"render"_s, kind, file});
        QCOMPARE(rendered.code, 0);
        for (const QString &map : {u"mtm-104"_s, u"mtm-120"_s, u"mtm-200"_s, u"mtm-201"_s, u"mtm-202"_s, u"mtm-602"_s})
            QVERIFY2(rendered.out.contains(map), qPrintable(kind + u' ' + map));
    }
}

void TestCli::search() {
    const CliRun run = Run({u"search"_s, u"--server"_s, m_server.BaseUrl(), u"ZOÉ"_s});
    QCOMPARE(run.code, 0);
    // Every hit of the reply is printed as "pid=nick", in the reply's order, not just the best
    // match.
    QCOMPARE(run.out, kPid + u'=' + kNick + u"\n7=zoé\n"_s);
    // É is sent as its two UTF-8 bytes, C3 89, percent-encoded, and in the case the user typed.
    // Reading with value(0) makes an empty request list fail the comparison instead of crashing.
    QCOMPARE(m_server.Requests().value(0).target, u"/ASP/searchforplayers.aspx?where=b&nick=ZO%C3%89"_s);
}

void TestCli::flatten_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");

    // The nested rank element comes out as rank=3, while score is left out of the flattened lines.
    QTest::newRow("UTF-8") << QByteArray(
                                  "<?xml version=\"1.0\"?>\n<stats><infos><nick>Zo\xc3\xa9</nick><score>1</score>"
                                  "</infos><rank><rank>3</rank></rank></stats>\n")
                           << 0 << u"nick=Zoé\nrank=3\n"_s;
    // Here é is the single byte E9, which is not valid UTF-8 at this place. It is read correctly
    // only if the encoding named in the XML declaration is followed.
    QTest::newRow("Windows-1252") << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<stats><infos>"
                                                "<nick>Zo\xe9</nick></infos></stats>")
                                  << 0 << u"nick=Zoé\n"_s;
    QTest::newRow("not XML") << QByteArray("<stats><infos></stats>") << 1 << QString();
    QTest::newRow("another root") << QByteArray("<?xml version=\"1.0\"?>\n<html><infos><nick>x</nick></infos></html>")
                                  << 1 << QString();
    // The length is given because the text contains a NUL: 5 bytes up to and including it, 2 to
    // close the instruction and 8 for the root element make 15. Without the length, the array
    // would end after 4 bytes.
    QTest::newRow("NUL in a processing instruction") << QByteArray("<?ab\0?><stats/>", 15) << 1 << QString();
    QTest::newRow("truncated") << QByteArray("<?xml version=\"1.0\"?>\n<stats>\n  <infos>\n    <nick>Zo") << 1
                               << QString();
}

void TestCli::flatten() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    QFETCH(QString, out);

    const QString fileName = m_dir.filePath(u"saved.xml"_s);
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    // Closes the file before the run, so that buffered bytes are on disk when the command opens it
    // under the same name.
    file.close();
    const CliRun run = Run({u"flatten"_s, fileName});
    QCOMPARE(run.code, code);
    QCOMPARE(run.out, out);
    // Standard error is empty exactly when the run succeeds, so a warning beside a good result
    // would fail as well.
    QCOMPARE(run.err.isEmpty(), code == 0);
    if (code != 0)
        QVERIFY2(run.err.startsWith(u"sentrel-cli: %1 is not a stats document: "_s.arg(fileName)), qPrintable(run.err));
}

// Files the window refuses, the command line refuses the same way, and a device without end is not read forever.
void TestCli::unreadableFiles_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("size"); // of a file written at `path` in the test's folder; -1 for none
    QTest::addColumn<QString>("message");

    const QString tooLarge = u"too large to be a stats file"_s;
    // The commands are kept as one text with spaces, used for the row names and split into
    // arguments by the test. An argument containing a space could not be written this way.
    for (const QString &command : {u"flatten"_s, u"render --js"_s, u"publish"_s}) {
        QTest::addRow("%s /dev/zero", qPrintable(command)) << command << u"/dev/zero"_s << qint64(-1) << tooLarge;
        // The size is 33554433 bytes, one more than 32 MiB, so the row fails if the limit is
        // raised by even a single byte.
        QTest::addRow("%s over 32 MiB", qPrintable(command))
            << command << u"huge.xml"_s << qint64(32 * 1024 * 1024 + 1) << tooLarge;
    }
    QTest::addRow("flatten a folder") << u"flatten"_s << u"folder"_s << qint64(-1) << u"can't read"_s;
}

void TestCli::unreadableFiles() {
    QFETCH(QString, command);
    QFETCH(QString, path);
    QFETCH(qint64, size);
    QFETCH(QString, message);

    QDir folder(m_dir.path());
    QVERIFY(folder.mkpath(u"folder"_s));
    // An absolute path such as /dev/zero is returned unchanged, while huge.xml and folder end up
    // in the test's own folder.
    const QString file = folder.absoluteFilePath(path);
    if (size >= 0) {
        QFile sparse(file);
        QVERIFY(sparse.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Sets the length without writing data, so on file systems with sparse files the row needs
        // hardly any disk space or time.
        QVERIFY(sparse.resize(size));
    }
    QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    QStringList arguments = command.split(u' ');
    // publish needs a complete account; otherwise it could stop over a missing setting with the
    // same code 1, and the file would never be looked at.
    if (command == u"publish")
        arguments << u"--settings"_s << PublishSettings() << u"--password-file"_s << m_dir.filePath(u"password"_s)
                  << u"--cache"_s << m_dir.filePath(u"cache"_s);
    QVERIFY(WriteFile(m_dir.filePath(u"password"_s), kFtpPassword.toUtf8()));
    const CliRun run = Run(arguments << file);
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.startsWith(u"sentrel-cli: can't read "_s), qPrintable(run.err));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    // Nothing may have been uploaded. This relies on the folder being empty beforehand, which
    // holds as long as the publish test runs later.
    QVERIFY(QDir(m_dir.filePath(u"ftp/www"_s)).entryList(QDir::Files).isEmpty());
    // Removes only the file written above. For /dev/zero and the folder the size is -1, and they
    // are left alone.
    if (size >= 0)
        QFile::remove(file);
}

void TestCli::usage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");

    QTest::newRow("help") << QStringList{u"--help"_s} << 0;
    QTest::newRow("no command") << QStringList() << 1;
    QTest::newRow("unknown command") << QStringList{u"fletch"_s} << 1;
    QTest::newRow("unknown option") << QStringList{u"fetch"_s, u"--pid"_s, u"1"_s, u"--loud"_s} << 1;
    // From here on most rows are combinations: each option is known, but it is missing, doubled or
    // given to a command that does not take it. A typical pair is a PID together with a nickname.
    QTest::newRow("no identity") << QStringList{u"fetch"_s} << 1;
    QTest::newRow("PID and nickname") << QStringList{u"fetch"_s, u"--pid"_s, u"1"_s, u"--nick"_s, u"a"_s} << 1;
    QTest::newRow("empty PID") << QStringList{u"fetch"_s, u"--pid="_s} << 1;
    QTest::newRow("unknown kind") << QStringList{u"fetch"_s, u"--pid"_s, u"1"_s, u"--only"_s, u"rank,medals"_s} << 1;
    QTest::newRow("unknown service") << QStringList{u"fetch"_s, u"--pid"_s, u"1"_s, u"--service"_s, u"Nope"_s} << 1;
    QTest::newRow("service and server") << QStringList{u"search"_s,   u"--service"_s, u"BF2Hub"_s,
                                                       u"--server"_s, u"http://x/"_s, u"a"_s}
                                        << 1;
    QTest::newRow("search without fragment") << QStringList{u"search"_s} << 1;
    QTest::newRow("flatten with an option") << QStringList{u"flatten"_s, u"--pid"_s, u"1"_s, u"file"_s} << 1;
    QTest::newRow("flatten a missing file") << QStringList{u"flatten"_s, u"/nonexistent/file.xml"_s} << 1;
    QTest::newRow("chart without keys") << QStringList{u"chart"_s, u"a.xml"_s} << 1;
    QTest::newRow("chart without files") << QStringList{u"chart"_s, u"--keys"_s, u"scor,kill"_s} << 1;
    QTest::newRow("chart with an unknown axis")
        << QStringList{u"chart"_s, u"--keys"_s, u"scor,kill"_s, u"--axis"_s, u"zz"_s, u"a.xml"_s} << 1;
    QTest::newRow("keys outside chart") << QStringList{u"flatten"_s, u"--keys"_s, u"scor"_s, u"a.xml"_s} << 1;
    QTest::newRow("render without a kind") << QStringList{u"render"_s, u"file"_s} << 1;
    QTest::newRow("render both kinds") << QStringList{u"render"_s, u"--js"_s, u"--php"_s, u"file"_s} << 1;
    QTest::newRow("render without a file") << QStringList{u"render"_s, u"--js"_s} << 1;
    QTest::newRow("render a missing file") << QStringList{u"render"_s, u"--php"_s, u"/nonexistent/file.xml"_s} << 1;
    QTest::newRow("fetch with a rendering") << QStringList{u"fetch"_s, u"--pid"_s, u"1"_s, u"--js"_s} << 1;
    QTest::newRow("publish without a player") << QStringList{u"publish"_s} << 1;
    QTest::newRow("publish a PID and a file") << QStringList{u"publish"_s, u"--pid"_s, u"1"_s, u"file"_s} << 1;
    // A saved file needs no stats service, so naming a server along with it is refused rather than
    // ignored.
    QTest::newRow("publish a file from a service")
        << QStringList{u"publish"_s, u"--server"_s, u"http://x/"_s, u"file"_s} << 1;
    QTest::newRow("squad without PIDs") << QStringList{u"squad"_s} << 1;
    QTest::newRow("squad with --pid") << QStringList{u"squad"_s, u"--pid"_s, u"1"_s, u"2"_s} << 1;
    QTest::newRow("squad with some kinds") << QStringList{u"squad"_s, u"--only"_s, u"rank"_s, u"1"_s} << 1;
    QTest::newRow("squad with an empty PID") << QStringList{u"squad"_s, u"1"_s, QString()} << 1;
    QTest::newRow("squad with a rendering") << QStringList{u"squad"_s, u"--js"_s, u"1"_s} << 1;
    QTest::newRow("publish with a missing settings file")
        << QStringList{u"publish"_s, u"--settings"_s, u"/nonexistent/sentrel.conf"_s, u"--pid"_s, u"1"_s} << 1;
}

void TestCli::usage() {
    QFETCH(QStringList, arguments);
    QFETCH(int, code);

    const CliRun run = Run(arguments);
    QCOMPARE(run.code, code);
    // Help was asked for and goes to standard output. A complaint goes to standard error behind
    // the program's name, so a script can keep the two apart.
    if (code == 0)
        QVERIFY(run.out.startsWith(u"Usage:"_s));
    else
        QVERIFY(run.err.startsWith(u"sentrel-cli: "_s));
    QVERIFY(m_server.Requests().isEmpty());
}

QString TestCli::PublishSettings(bool javaScript, bool php, bool xml, bool server) const {
    const QString file = m_dir.filePath(u"publish.conf"_s);
    // Every call uses the same file name, so the old file is deleted first and no key of an
    // earlier row survives. A path returned earlier then refers to the new content.
    QFile::remove(file);
    QSettings ini(file, QSettings::IniFormat);
    // The command line publishes whatever Active says: it was asked to.
    ini.setValue(u"FTP/Active"_s, 0);
    ini.setValue(u"FTP/JavaScript"_s, javaScript ? 1 : 0);
    ini.setValue(u"FTP/PHP"_s, php ? 1 : 0);
    ini.setValue(u"FTP/XML"_s, xml ? 1 : 0);
    // An empty value stands for an account without a server; publishFailures expects it to be
    // refused with code 1.
    ini.setValue(u"FTP/Server"_s, server ? u"127.0.0.1"_s : QString());
    ini.setValue(u"FTP/Port"_s, m_ftp.Port());
    ini.setValue(u"FTP/Username"_s, kFtpUser);
    ini.setValue(u"FTP/Path"_s, u"/www"_s);
    ini.setValue(u"FTP/Passive"_s, 1);
    ini.setValue(u"FTP/InKeyring"_s, 1); // as the window leaves it once the password is stored
    // publish is run without --server, so the address for fetching the player has to come from
    // this settings file.
    ini.setValue(u"Server/host"_s, m_server.BaseUrl());
    // The settings object is destroyed on return and writes its values out then, so the file is
    // complete before a caller hands its path to Run.
    return file;
}

void TestCli::render_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("out");

    // A whole number is written bare, text goes in single quotes with the apostrophe escaped, and
    // 1,5 stays quoted text. Lines end in CR LF, with an empty line at the end.
    QTest::newRow("JavaScript") << u"--js"_s << QLocale::c()
                                << u"var bf2stats=new Array();\r\n"
                                   u"  bf2stats['pid'] = 7;\r\n"
                                   u"  bf2stats['nick'] = 'O\\'Brien $';\r\n"
                                   u"  bf2stats['kdr'] = '1,5';\r\n"
                                   u"\r\n"_s;
    // With a German default locale, 1,5 has to become the bare number 1.5, because PHP source
    // takes only a point. In double quotes the dollar sign is escaped and the apostrophe is not.
    QTest::newRow("PHP, decimal comma") << u"--php"_s << QLocale(QLocale::German, QLocale::Germany)
                                        << u"<?php\r\n"
                                           u"  $bf2stats = array();\r\n"
                                           u"  $bf2stats[\"pid\"] = 7;\r\n"
                                           u"  $bf2stats[\"nick\"] = \"O'Brien \\$\";\r\n"
                                           u"  $bf2stats[\"kdr\"] = 1.5;\r\n"
                                           u"?>\r\n"_s;
}

void TestCli::render() {
    QFETCH(QString, kind);
    QFETCH(QLocale, locale);
    QFETCH(QString, out);
    const QString fileName = m_dir.filePath(u"render.xml"_s);
    QVERIFY(WriteFile(fileName, kSmallDocument));
    // A default-constructed QLocale is a copy of the current default. It is put back directly
    // after the run, before the comparisons, because a failing QCOMPARE leaves the function and
    // would pass the German locale on to later tests.
    const QLocale previous;
    QLocale::setDefault(locale);
    const CliRun run = Run({u"render"_s, kind, fileName});
    QLocale::setDefault(previous);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, out);
}

void TestCli::publish_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("keyring"); // the password comes from the keyring, not a file

    QTest::newRow("fetched by PID, password file") << QStringList{u"--pid"_s, kPid} << false;
    QTest::newRow("fetched by nickname, keyring") << QStringList{u"--nick"_s, u"zoé_[X]"_s} << true;
    // The name is only a marker here; the test replaces it with the full path of the file it has
    // just saved.
    QTest::newRow("a saved file") << QStringList{u"saved.xml"_s} << false;
}

void TestCli::publish() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, keyring);
    const QString saved = m_dir.filePath(u"saved.xml"_s);
    const CliRun fetched = Run({u"fetch"_s, u"--server"_s, m_server.BaseUrl(), u"--pid"_s, kPid});
    QCOMPARE(fetched.code, 0);
    QVERIFY(WriteFile(saved, fetched.out.toUtf8()));
    arguments.replaceInStrings(u"saved.xml"_s, saved);
    const QString passwordFile = m_dir.filePath(u"password"_s);
    // Only the first line is the password, without its CR LF. If the command took the whole file,
    // the FTP login would be refused.
    QVERIFY(WriteFile(passwordFile, (kFtpPassword + u"\r\nnot the password\n"_s).toUtf8()));
    QTemporaryDir cache;
    // Removes the uploads of the previous row, so that the comparison below cannot succeed with a
    // leftover file.
    for (const QString &name : kPublished)
        QFile::remove(m_dir.filePath(u"ftp/www/"_s + name));
    FakeKeyring fakeKeyring;
    // The keyring holds the right password in every row. The count of started jobs then shows
    // whether it was asked: it must be when no password file is given, and must not be when there
    // is one.
    fakeKeyring.secrets.insert(u"FTP"_s, kFtpPassword);

    QStringList command{u"publish"_s, u"--settings"_s, PublishSettings(), u"--cache"_s, cache.path()};
    if (!keyring)
        command << u"--password-file"_s << passwordFile;
    const CliRun run = Run(command + arguments, &fakeKeyring);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.code, 0);
    // The separator carries the folder for the second and third name, so the expected text is
    // three lines, each "/www/" and a file name, in the order JavaScript, PHP, XML.
    QCOMPARE(run.out, u"/www/"_s + kPublished.join(u"\n/www/"_s) + u'\n');
    QCOMPARE(fakeKeyring.startedJobs > 0, keyring);
    for (const QString &name : kPublished) {
        const QByteArray local = ReadFile(QDir(cache.path()).filePath(name));
        // Without this check, a file missing on both sides would compare equal, as ReadFile gives
        // an empty array for each.
        QVERIFY(!local.isEmpty());
        QCOMPARE(ReadFile(m_dir.filePath(u"ftp/www/"_s + name)), local);
    }
    // What render prints is what was sent.
    const QString renderedFrom = m_dir.filePath(u"rendered.xml"_s);
    // Index 2 is the published XML and index 0 the published JavaScript. Rendering the first must
    // give the second byte for byte.
    QVERIFY(WriteFile(renderedFrom, ReadFile(QDir(cache.path()).filePath(kPublished.at(2)))));
    const CliRun js = Run({u"render"_s, u"--js"_s, renderedFrom});
    QCOMPARE(js.out.toUtf8(), ReadFile(m_dir.filePath(u"ftp/www/"_s + kPublished.at(0))));
}

void TestCli::publishFailures_data() {
    QTest::addColumn<QString>("settings"); // "no server", "no switch", or the account of the test's server
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    // The login fails at the first upload, so the message names the JavaScript file, the first of
    // the three. The reason after the colon is left open, as the comparison covers only the start.
    QTest::newRow("refused login") << QString() << u"Wrong-Pw-cli-5"_s << true << 3
                                   << u"sentrel-cli: Can't upload file / Tranfert échoué (sentrel_zoé_[x].js): "_s;
    QTest::newRow("no player") << QString() << kFtpPassword << false << 2 << u"Can't get datas for this user"_s;
    QTest::newRow("no FTP server") << u"no server"_s << kFtpPassword << true << 1
                                   << u"sentrel-cli: no FTP server is set"_s;
    QTest::newRow("nothing switched on") << u"no switch"_s << kFtpPassword << true << 1
                                         << u"sentrel-cli: nothing to publish"_s;
}

void TestCli::publishFailures() {
    QFETCH(QString, settings);
    QFETCH(QString, password);
    QFETCH(bool, found);
    QFETCH(int, code);
    QFETCH(QString, message);
    // Replaces the player from init by an error for every request, so the run has to end with code
    // 2 before anything is uploaded.
    if (!found) {
        m_server.Reset();
        m_server.SetHandler([](const RecordedRequest &) { return CannedReply{StatsReplies::Error107()}; });
    }
    const QString passwordFile = m_dir.filePath(u"password"_s);
    QVERIFY(WriteFile(passwordFile, password.toUtf8()));
    // Maps the row's word to the switches: "no server" keeps the three kinds but empties the
    // server, "no switch" turns all three kinds off, and an empty word gives the full account.
    const QString ini = settings == u"no server"   ? PublishSettings(true, true, true, false)
                        : settings == u"no switch" ? PublishSettings(false, false, false)
                                                   : PublishSettings();
    QTemporaryDir cache;

    const CliRun run = Run({u"publish"_s, u"--settings"_s, ini, u"--password-file"_s, passwordFile, u"--cache"_s,
                            cache.path(), u"--pid"_s, kPid});
    QCOMPARE(run.code, code);
    QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
    // An error message may quote the file or the server's answer, but it must not give away the
    // password, not even a wrong one.
    QVERIFY(!run.err.contains(password));
    QCOMPARE(run.out, QString());
    // A failed upload ends the run: the later files are not even written.
    QCOMPARE(QDir(cache.path()).entryList(QDir::Files), code == 3 ? QStringList{kPublished.at(0)} : QStringList());
}

void TestCli::chart_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out");

    const QString a = ChartFile(u"a b.xml"_s);
    const QString b = ChartFile(u"b.xml"_s);
    // The text starts with a byte order mark, then a row of names and a row of keys. "Kills, all"
    // is quoted for its comma, while "Global score" is not. In the first column a space is enough
    // for quotes, which is why the first file is quoted and the second is not.
    QTest::newRow("a row per file, names from the game's texts")
        << QStringList{u"--keys"_s, u"scor,kill"_s, a, b}
        << u"\uFEFF,Global score,\"Kills, all\"\r\n,scor,kill\r\n\"%1\",100,7\r\n%2,250,9\r\n"_s.arg(a, b);
    // Turned round, the files are headings, and the path with a space now stands without quotes.
    // Each key's row begins with its name and the key itself.
    QTest::newRow("a row per key")
        << QStringList{u"--axis=YX"_s, u"--keys"_s, u"ospm,klpm"_s, a, b}
        << u"\uFEFF,,%1,%2\r\nScore/minute,ospm,12.5,3\r\nKills/minute,klpm,0.5,0.25\r\n"_s.arg(a, b);
    // The space before kill is trimmed, and SCOR counts as scor. The repeated file is dropped too,
    // so the output equals that of the first row.
    QTest::newRow("a file and a key given twice count once")
        << QStringList{u"--keys"_s, u"scor, kill,SCOR"_s, a, ChartFile(u"b.xml"_s), a}
        << u"\uFEFF,Global score,\"Kills, all\"\r\n,scor,kill\r\n\"%1\",100,7\r\n%2,250,9\r\n"_s.arg(a, b);
}

void TestCli::chart() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);

    QSettings settings(u"Tamsel"_s, u"sentrel"_s);
    settings.setValue(kGameFolderKey.toString(), m_dir.filePath(u"game"_s));
    settings.setValue(kGameLanguageKey.toString(), u"English"_s);
    // Writes the settings out before the run, which opens them through an object of its own.
    settings.sync();
    const CliRun run = Run(QStringList{u"chart"_s} + arguments);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, out);
}

void TestCli::chartBytes_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("out");

    const QByteArray a = ChartFile(u"a b.xml"_s).toUtf8();
    const QByteArray b = ChartFile(u"b.xml"_s).toUtf8();
    // A comma separates the columns and is also the French decimal sign, so 12.5 becomes "12,5" in
    // quotes, while 3 needs none. The first three bytes are the UTF-8 form of the byte order mark.
    QTest::newRow("X/Y") << QStringList{u"--keys=ospm,klpm"_s, QString::fromUtf8(a), QString::fromUtf8(b)}
                         << QByteArray("\xEF\xBB\xBF,Score per minute,Kills per minute\r\n,ospm,klpm\r\n\"" + a +
                                       "\",\"12,5\",\"0,5\"\r\n" + b + ",3,\"0,25\"\r\n");
    // "Global score" is quoted here because it stands in the first column and has a space. The
    // score is a whole number, so no decimal comma appears.
    QTest::newRow("Y/X") << QStringList{u"--keys=scor,kill"_s, u"--axis=yx"_s, QString::fromUtf8(a),
                                        QString::fromUtf8(b)}
                         << QByteArray("\xEF\xBB\xBF,," + a + "," + b +
                                       "\r\n\"Global score\",scor,100,250\r\nKills,kill,7,9\r\n");
}

void TestCli::chartBytes() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, out);

    // The program itself, as a script runs it: a French user's decimal comma, the built-in English texts.
    const QString program = QCoreApplication::applicationDirPath() + u"/../../app/sentrel-cli"_s;
    // The program is looked for relative to the test's own folder in the build tree. If it is not
    // there, the test fails with its path instead of being skipped.
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program + u" is not built"_s));
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks LANG and the other LC_ variables, so the language of the person running the
    // tests does not matter. The home and configuration folders are fresh, so no stored settings
    // apply.
    environment.insert(u"LC_ALL"_s, u"fr_FR.UTF-8"_s);
    environment.insert(u"HOME"_s, home.path());
    environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
    environment.remove(u"WINEPREFIX"_s);
    QProcess cli;
    cli.setProcessEnvironment(environment);
    cli.start(program, QStringList{u"chart"_s} + arguments);
    // Waits up to 30 seconds and is also false when the program could not be started. The exit
    // code read below means something only after the process has ended.
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.readAllStandardError(), QByteArray());
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(cli.readAllStandardOutput(), out);
}

void TestCli::noChart_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    const QString a = ChartFile(u"a b.xml"_s);
    const QString b = ChartFile(u"b.xml"_s);
    QTest::newRow("one key") << QStringList{u"--keys"_s, u"scor"_s, a, b} << u"at least two keys"_s;
    // Repeated keys are merged before they are counted, so scor and Scor are one key and fall
    // short of the two a chart needs.
    QTest::newRow("a key twice is one key") << QStringList{u"--keys"_s, u"scor,Scor"_s, a} << u"at least two keys"_s;
    // ospm is a fraction and scor is not, and one chart may not hold both. The message lists the
    // keys of each group so the user can see which to drop.
    QTest::newRow("mixed groups") << QStringList{u"--keys"_s, u"scor,ospm"_s, a, b}
                                  << u"fractions (ospm) and other values (scor)"_s;
    // The first file has both values, so the refusal must come from looking at every file, not
    // only the first.
    QTest::newRow("a file without the key")
        << QStringList{u"--keys"_s, u"scor,kill"_s, a, ChartFile(u"no kills.xml"_s)} << u"has no value kill"_s;
    QTest::newRow("a missing file") << QStringList{u"--keys"_s, u"scor,kill"_s, a, ChartFile(u"gone.xml"_s)}
                                    << u"can't read"_s;
    QTest::newRow("not a stats document")
        << QStringList{u"--keys"_s, u"scor,kill"_s, ChartFile(u"broken.xml"_s), a} << u"is not a stats document"_s;
}

void TestCli::noChart() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const CliRun run = Run(QStringList{u"chart"_s} + arguments);
    QCOMPARE(run.code, 1);
    // Even when the first file was fine, nothing of a chart may be printed once another one is
    // refused.
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(u"sentrel-cli: "_s) && run.err.contains(message), qPrintable(run.err));
}

// The scoreboard in roster order, exactly; the exit code says whether anyone was found and whether the service
// failed, and nothing is printed but a whole scoreboard.
void TestCli::squad_data() {
    QTest::addColumn<QStringList>("pids");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // One column per argument, so 601 given twice has two. 603 gets Unknown, zeros and an error
    // text. The nickname with quotes has them doubled inside its own. The award lines of 602 give
    // a031105 the value 2 and their times as Unix seconds: 2006-01-22T18:40:31Z is 1137955231.
    // Members without that award get 0.
    QTest::newRow("members, one nobody holds, one twice")
        << QStringList{u"601"_s, u"602"_s, u"603"_s, u"601"_s} << 0
        << u"name,\"Rime Halla\",\"Zoé,\"\"x\"\"\",Unknown,\"Rime Halla\"\n"
           u"pid,601,602,0,601\n"
           u"nick,\"Rime Halla\",\"Zoé,\"\"x\"\"\",0,\"Rime Halla\"\n"
           u"scor,12,7,0,12\n"
           u"time,0,3600,0,0\n"
           u"rank,5,1,0,5\n"
           u"ospm,1.25,0.5,0,1.25\n"
           u"kkd-0,7:2,10:0,0,7:2\n"
           u"a1,on,off,0,on\n"
           u"n,3,9,0,3\n"
           u"countrycode,NO,IS,0,NO\n"
           u"a031105,0,2,0,0\n"
           u"a031105_1,0,1137955231,0,0\n"
           u"a031105_2,0,1173474357,0,0\n"
           u"error,0,0,\"Can't get datas\",0\n"_s
        << QString();
    // The service knows 603 but answers with an error, and does not know 999 at all. Both count as
    // not found, and with no other member there is no scoreboard.
    QTest::newRow("nobody found") << QStringList{u"603"_s, u"999"_s} << 2 << QString()
                                  << u"Can't get datas for this user\n"_s;
    // 601 would be found, but one failed request for 604 outweighs it: code 3 and no partial
    // scoreboard.
    QTest::newRow("the service fails for one member") << QStringList{u"601"_s, u"604"_s} << 3 << QString()
                                                      << u"sentrel-cli: The stats service failed: HTTP status 500\n"_s;
}

void TestCli::squad() {
    QFETCH(QStringList, pids);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);

    m_squadService.ClearRequests();
    const CliRun run = Run(QStringList{u"squad"_s, u"--server"_s, m_squadService.BaseUrl().toString()} + pids);
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, out);
    QCOMPARE(run.code, code);
}

void TestCli::squadRefused() {
    quint16 port = 0;
    {
        // Listens on a port the system picks, only to learn a number that is free. The server
        // closes at the end of the block, so the run that follows finds nobody listening there.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    const CliRun run = Run({u"squad"_s, u"--server"_s, u"http://127.0.0.1:%1/"_s.arg(port), u"601"_s});
    QCOMPARE(run.code, 3);
    QCOMPARE(run.err, u"sentrel-cli: The stats service failed: connection refused\n"_s);
    QCOMPARE(run.out, QString());
}

// No window is needed, so a main function without the GUI is enough; it still creates the
// application object that the sockets and servers depend on. The include after it is needed
// because a class with Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
