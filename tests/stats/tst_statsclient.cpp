/*
 * Runs the stats client against servers on the loopback interface and checks what it sends, what
 * document it builds and how it reports trouble. A typical test loads replies into the shared
 * canned server, builds a client from Config(), writes a PID and enables it; the fetch runs inside
 * that write and has ended when it returns, so the checks follow directly. Before each test or
 * data row, init() resets the server and moves a counter that marks the requests, so stragglers of
 * an earlier row are not recorded. Failures the canned server cannot play come from a raw TCP
 * server and a streaming one.
 */
#include "base/replywait.h"
#include "stats/statsclient.h"
#include "tests/support/cannedhttpserver.h"
#include "tests/support/statsreplies.h"
#include "tests/support/streaminghttpserver.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The PID and nickname are also written out in literal reply bodies and request targets further
// down, such as "D\t43812345\tSgt_Pepper", so changing the constant alone breaks those rows.
const QString kPid = u"43812345"_s;
const QString kNick = u"Sgt_Pepper"_s;
const QString kPlayerInfo = u"/ASP/getplayerinfo.aspx"_s;
const QString kAwards = u"/ASP/getawardsinfo.aspx"_s;
const QString kUnlocks = u"/ASP/getunlocksinfo.aspx"_s;
const QString kLeaderBoard = u"/ASP/getleaderboard.aspx"_s;
const QString kRank = u"/ASP/getrankinfo.aspx"_s;
const QString kSearch = u"/ASP/searchforplayers.aspx"_s;
// One full fetch: six requests for five sections, because the player values and the map values are
// two getplayerinfo requests that feed the same infos section. The order is that of the sections,
// and the bad PID tests cut prefixes from it with mid().
const QStringList kAllPaths{kPlayerInfo, kPlayerInfo, kAwards, kUnlocks, kLeaderBoard, kRank};

// Collects the text of the error elements directly below one section, in document order. The infos
// section can hold two, one for each of its requests; an empty list means the section reports no
// error.
QStringList ErrorsOf(const StatsDocument &document, TPlayersInfosKind kind) {
    QStringList errors;
    for (QDomElement e = document.Section(kind).firstChildElement(u"error"_s); !e.isNull();
         e = e.nextSiblingElement(u"error"_s))
        errors.append(e.text());
    return errors;
}

// Keeps document order, so a comparison checks the order of the sections as well as their
// presence.
QStringList SectionNames(const StatsDocument &document) {
    QStringList names;
    for (QDomElement e = document.Root().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names.append(e.tagName());
    return names;
}

// Takes the first argument of each recorded signal, so it suits signals whose first argument is
// the kind. The enum becomes an int, which lets the result compare with a plain
// QList<int>{piInfos, piAwards}.
QList<int> Kinds(const QSignalSpy &spy) {
    QList<int> kinds;
    for (const QList<QVariant> &arguments : spy)
        kinds.append(arguments.at(0).value<TPlayersInfosKind>());
    return kinds;
}

// Bytes of a literal that holds NUL characters.
template <std::size_t N> QByteArray Bytes(const char (&literal)[N]) {
    // N counts the NUL that ends the literal, so one is taken off: "x\0y" has N = 4 and gives 3
    // bytes. Without an explicit length QByteArray would stop at the first NUL inside.
    return QByteArray(literal, N - 1);
}

// "name=text" of every child of a section.
QStringList Children(const StatsDocument &document, TPlayersInfosKind kind) {
    // Name and value in one string let a test check both with one comparison. An element without
    // text still appears, as "tvcr=".
    QStringList children;
    for (QDomElement e = document.Section(kind).firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        children.append(e.tagName() + u'=' + e.text());
    return children;
}

// Works on its own copy. Requests of one fetch arrive in whatever order the network gives, so
// tests compare sorted lists where that order is not the point.
QStringList Sorted(QStringList list) {
    list.sort();
    return list;
}

// The query value `name` of a request.
QString QueryValue(const RecordedRequest &request, const QString &name) {
    // Full decoding turns percent escapes back into characters, so the value compares with what
    // the client was given.
    return QUrlQuery(request.url).queryItemValue(name, QUrl::FullyDecoded);
}

// Serves every player as its own: "Nick" and the PID; "107" answers the player values of PIDs starting with 9.
CannedReply PlayerByPid(const RecordedRequest &request) {
    // Serves as the handler for tests with several players. Because the nickname is built from the
    // PID, a reply that ended up with the wrong player would show.
    const QString pid = QueryValue(request, u"pid"_s);
    const QString nick = u"Nick"_s + pid;
    const QString path = request.Path();
    // Has to come before the general getplayerinfo case. It catches both infos requests of such a
    // PID, which is why fetchMany expects two "Bad PID" errors for player 901.
    if (path == kPlayerInfo && pid.startsWith(u'9'))
        return CannedReply{StatsReplies::Error107()};
    // The map request is recognised by "mtm-" in its info list. The list of the player values has
    // wtm-, vtm-, atm- and ktm- but not that one.
    if (path == kPlayerInfo)
        return CannedReply{request.target.contains(u"mtm-"_s) ? StatsReplies::MapInfo(pid, nick)
                                                              : StatsReplies::PlayerInfo(pid, nick)};
    if (path == kAwards)
        return CannedReply{StatsReplies::Awards(pid, nick)};
    if (path == kUnlocks)
        return CannedReply{StatsReplies::Unlocks(pid, nick)};
    if (path == kLeaderBoard)
        return CannedReply{StatsReplies::LeaderBoard(pid, nick)};
    if (path == kRank)
        return CannedReply{StatsReplies::Rank()};
    // Other paths, the player search among them, count as a failed request.
    return CannedReply{QByteArray(), 404};
}

// Writes the document as text, parses that and writes it again. Equal texts show that the document
// is well-formed and that nothing is lost on the way; text that does not parse gives false before
// the comparison is made.
bool ReloadsUnchanged(const StatsDocument &document) {
    StatsDocument copy;
    return copy.Load(document.Text()) && copy.Text() == document.Text();
}

} // namespace

// Data columns are stored as QVariant, so a type used with addColumn and QFETCH must be known to
// the metatype system. The macro has to stand outside the namespaces.
Q_DECLARE_METATYPE(CannedReply)
Q_DECLARE_METATYPE(ServiceFailure::Kind)

class TestStatsClient : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before each test function and again before each row of a data table, so
    // rows do not share replies or recorded requests.
    void init();

    void fullFetch();
    void requestsAndHeaders();
    void writeSemantics();
    // A slot named after a test with "_data" added fills that test's table and is not run as a
    // test itself.
    void nicknameSources_data();
    void nicknameSources();
    void badPidOnAwards();
    void unknownPlayer_data();
    void unknownPlayer();
    void nicknameWrite_data();
    void nicknameWrite();
    void searchPlayers();
    void failedRequests_data();
    void failedRequests();
    void oversizedReply_data();
    void oversizedReply();
    void malformedReplies_data();
    void malformedReplies();
    void errorReplies_data();
    void errorReplies();
    void lineEnds_data();
    void lineEnds();
    void serviceQuirks_data();
    void serviceQuirks();
    void specialCharacters();
    void proxy();
    void settingsConfig_data();
    void settingsConfig();
    void replyWait();
    void mapInfoAfterBadPid();
    void badPidOnALaterRequest_data();
    void badPidOnALaterRequest();
    void requestsOfAFetchGoOutTogether_data();
    void requestsOfAFetchGoOutTogether();
    void repliesHandledInTheirOrder_data();
    void repliesHandledInTheirOrder();
    void requestsEndAsTheirRepliesCome();
    void silentServiceEndsTheFetch_data();
    void silentServiceEndsTheFetch();
    void oneLateSectionFailsAlone();
    void fetchMany();
    void fetchManySharesTheConnections();
    void fetchManyEndsAtATimeOut();

private:
    // The default limit is generous, for tests that expect answers; tests that wait for a time-out
    // pass a shorter one. The number of connections is left at the default of the struct. A client
    // built without Marker() is not recorded by the canned server after init().
    StatsServiceConfig Config(int timeoutMs = 5000) const { return {m_server.BaseUrl(), Marker(), timeoutMs}; }
    // Marks the requests of the running test: one cancelled in an earlier test may still reach the server, which
    // records only the marked ones.
    HttpHeaders Marker() const { return {{"X-Sentrel-Test", QByteArray::number(m_test)}}; }
    // Sorted, and limited to the running test by the filter that init() sets.
    QStringList OwnPaths() const { return m_server.SortedPaths(); }
    // Holds the replies of a fetch's six requests, answers all but the late one once every one is in, and the late
    // one 300 ms later; until the returned guard goes.
    auto AnswerLast(std::function<bool(const QString &target)> isLate) {
        // Drops what an earlier reference fetch left behind. Holding has to begin before the
        // client under test sends anything, so callers run this first and keep the returned guard
        // in a variable for the rest of the test.
        m_server.ClearRequests();
        m_server.HoldReplies(true);
        connect(&m_server, &CannedHttpServer::RequestReceived, this, [this, isLate] {
            // The signal comes once per request, and nothing is answered until the sixth is held.
            // This needs a client that opens six requests at once; one that waits for a reply
            // first would run into its time limit.
            if (m_server.HeldCount() < 6)
                return;
            // Several requests may count as late: with both getplayerinfo requests late, the other
            // four are answered now and those two after the timer. The predicate is copied into
            // the lambda because it is used after AnswerLast has returned.
            m_server.Release([isLate](const QString &target) { return !isLate(target); });
            QTimer::singleShot(300, &m_server, [this] { m_server.ReleaseAll(); });
        });
        // Cuts the connections from the server to this object. The server outlives the test, so
        // without this the handler would go on releasing replies in later tests.
        return qScopeGuard([this] { disconnect(&m_server, nullptr, this, nullptr); });
    }

    QTemporaryDir m_dir;
    CannedHttpServer m_server;
    // Raised by init() and sent in the X-Sentrel-Test header of marked requests.
    int m_test = 0;
};

// If this function fails, Qt Test runs none of the tests, so the others need not check that the
// server is listening.
void TestStatsClient::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // settingsConfig clears and writes user settings. Both formats are pointed at the temporary
    // directory before a QSettings object exists, so that where settings are files the test works
    // on its own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    if (!m_server.Start())
        QFAIL("cannot start the canned stats service on 127.0.0.1");
}

void TestStatsClient::init() {
    m_server.Reset();
    // The counter moves before the filter is set and before the test builds its configuration, so
    // both carry the same number. A cancelled request of the row before still bears the old one
    // and is passed over.
    ++m_test;
    m_server.RecordOnly("X-Sentrel-Test", QByteArray::number(m_test));
}

// True when every path of `paths` is one of `allowed`, no more often.
bool WithinPaths(QStringList paths, QStringList allowed) {
    // Each match is removed from the local copy of `allowed`, so repeats are counted: two
    // getplayerinfo paths fit into kAllPaths, a third does not. Tests call it both ways round,
    // once for an upper and once for a lower bound on what was sent.
    for (const QString &path : std::as_const(paths)) {
        if (!allowed.removeOne(path))
            return false;
    }
    return true;
}

// The reference case of a player for whom each request succeeds. It fixes the order of sections
// and signals, the layout of the XML and how values and attributes are read.
void TestStatsClient::fullFetch() {
    StatsReplies::ServePlayer(m_server, kPid, kNick);
    TBF2 client(Config());
    QSignalSpy done(&client, &TBF2::RequestDone);
    client.SetPID(kPid);
    // A PID written to a disabled client is only stored. Enabling it then starts the fetch.
    QVERIFY(m_server.Requests().isEmpty());
    client.SetEnabled(true);

    QCOMPARE(client.PID(), kPid);
    QCOMPARE(client.Nickname(), kNick);
    // Five signals for six requests: infos is reported once, after both of its replies have been
    // read.
    QCOMPARE(Kinds(done), (QList<int>{piInfos, piAwards, piUnlocks, piLeaderBoard, piRank}));
    QCOMPARE(m_server.SortedPaths(), Sorted(kAllPaths));

    const QStringList xml = client.XML();
    // XML() gives the document line by line, with sections indented by two blanks. Other tests
    // compare these lines to tell whether two fetches gave the same result.
    QCOMPARE(xml.value(0), u"<?xml version=\"1.0\"?>"_s);
    QCOMPARE(xml.value(1), u"<stats>"_s);
    QCOMPARE(xml.value(2), u"  <infos>"_s);

    const StatsDocument &document = client.Document();
    QCOMPARE(SectionNames(document), (QStringList{u"infos"_s, u"awards"_s, u"unlocks"_s, u"leaderboard"_s, u"rank"_s}));
    QCOMPARE(GetStatValue(document, piInfos, u"nick"_s), kNick);
    QVERIFY(!GetStatValue(document, piInfos, u"wkd-12"_s).isEmpty());
    QVERIFY(!GetStatValue(document, piInfos, u"mls-201"_s).isEmpty());
    // An award is addressed by its id, one level of it by id and level, as in "1031113_2". The
    // fourth argument of GetStatValue picks an attribute instead of the text.
    QCOMPARE(GetStatValue(document, piAwards, u"1031113"_s), u"3"_s);
    QCOMPARE(GetStatValue(document, piAwards, u"1031113"_s, u"type"_s), u"Current level"_s);
    QVERIFY(!GetStatValue(document, piAwards, u"1031113_2"_s).isEmpty());
    QCOMPARE(GetStatValue(document, piAwards, u"2020719"_s, u"number"_s), u"2"_s);
    QVERIFY(!GetStatValue(document, piAwards, u"2020719"_s, u"first"_s).isEmpty());
    // An attribute that is not there reads as an empty string.
    QVERIFY(GetStatValue(document, piAwards, u"2020419"_s, u"first"_s).isEmpty());
    QCOMPARE(GetStatValue(document, piUnlocks, u"11"_s), u"on"_s);
    QCOMPARE(GetStatValue(document, piUnlocks, u"22"_s), u"off"_s);
    QCOMPARE(GetStatValue(document, piLeaderBoard, u"countrycode"_s), u"FR"_s);
    QCOMPARE(GetStatValue(document, piRank, u"rank"_s), u"12"_s);
    for (const TPlayersInfosKind kind : {piInfos, piAwards, piUnlocks, piLeaderBoard, piRank})
        QVERIFY(ErrorsOf(document, kind).isEmpty());
    QVERIFY(ReloadsUnchanged(document));
}

// Pins the exact request lines and headers. A service may depend on the spelling and order of the
// info list, so it is compared as a whole and not by parts.
void TestStatsClient::requestsAndHeaders() {
    StatsReplies::ServePlayer(m_server, kPid, kNick);
    StatsServiceConfig config = StatsServiceConfigFor(u"BF2Hub");
    // Keeps the headers that come with the named service but sends the requests to the local
    // server. The marker is added to those headers; without it the server would record nothing.
    config.baseUrl = m_server.BaseUrl();
    config.headers += Marker();
    TBF2 client(config);
    // Enabled first here, so it is the PID write that starts the fetch.
    client.SetEnabled(true);
    client.SetPID(kPid);

    const QList<RecordedRequest> &requests = m_server.Requests();
    QCOMPARE(requests.size(), 6);
    for (const RecordedRequest &request : requests) {
        QCOMPARE(request.Header("User-Agent"), QByteArray("GameSpyHTTP/1.0"));
        QCOMPARE(request.Header("Connection"), QByteArray("close"));
        // The Host header from the configuration replaces the one made from the URL, although the
        // connection goes to the local server.
        QCOMPARE(request.Header("Host"), QByteArray("BF2web.gamespy.com"));
    }
    // The positions follow kAllPaths: 0 is the player values, 1 the map values and 4 the
    // leaderboard.
    QCOMPARE(requests.at(0).target, u"/ASP/getplayerinfo.aspx?info=per*,cmb*,twsc,cpcp,cacp,dfcp,kila,heal,rviv,rsup,"
                                    u"rpar,tgte,dkas,dsab,cdsc,rank,cmsc,kick,kill,deth,suic,ospm,klpm,klpr,dtpr,bksk,"
                                    u"wdsk,bbrs,tcdr,ban,dtpm,lbtl,osaa,vrk,tsql,tsqm,tlwf,mvks,vmks,mvn*,vmr*,fkit,"
                                    u"fmap,fveh,fwea,wtm-,wkl-,wdt-,wac-,wkd-,vtm-,vkl-,vdt-,vkd-,vkr-,atm-,awn-,alo-,"
                                    u"abr-,ktm-,kkl-,kdt-,kkd-&pid=43812345"_s);
    QCOMPARE(requests.at(1).target, u"/ASP/getplayerinfo.aspx?info=mtm-,mwn-,mls-&pid=43812345"_s);
    QCOMPARE(requests.at(4).target, u"/ASP/getleaderboard.aspx?type=score&id=overall&pid=43812345"_s);

    m_server.ClearRequests();
    TBF2 plain(Config());
    // Not const, because LookupPID takes both strings by reference and writes its result into
    // them.
    QString nickname = u"a b&c=d#é-._~"_s;
    QString pid;
    QVERIFY(!plain.LookupPID(nickname, pid));
    // Characters with a meaning in a query are escaped: the blank as %20, & as %26, = as %3D, # as
    // %23. The é goes out as its two UTF-8 bytes, %C3%A9, while - . _ ~ stay as they are.
    QCOMPARE(m_server.Requests().value(0).target, u"/ASP/getunlocksinfo.aspx?nick=a%20b%26c%3Dd%23%C3%A9-._~"_s);
    // This configuration has no Host header of its own, so the header names the address and port
    // of the URL.
    QCOMPARE(m_server.Requests().value(0).Header("Host"), u"127.0.0.1:%1"_s.arg(m_server.Port()).toLatin1());
}

// Shows which writes start a fetch. The request count is the measure: it goes up by six for a full
// fetch and stays put when a write changes nothing.
void TestStatsClient::writeSemantics() {
    StatsReplies::ServePlayer(m_server, kPid, kNick);
    TBF2 client(Config());
    client.SetEnabled(true);
    QVERIFY(m_server.Requests().isEmpty()); // no PID yet
    client.SetPID(kPid);
    // Writing the same PID again sends nothing, so the count is 6 and not 12.
    client.SetPID(kPid);
    QCOMPARE(m_server.Requests().size(), 6);

    client.SetEnabled(false);
    // Switching off and on does fetch again, even with the PID unchanged, which makes 12.
    client.SetEnabled(true);
    QCOMPARE(m_server.Requests().size(), 12);
    QCOMPARE(client.Nickname(), kNick);

    client.SetPlayerInfos({piRank});
    // A change of the wanted kinds fetches at once. The rank reply carries no nickname, so the
    // client asks the unlocks for it afterwards: two requests after the first twelve.
    QCOMPARE(m_server.RequestedPaths().mid(12), (QStringList{kRank, kUnlocks}));
    client.SetPlayerInfos(TPlayersInfos::All());

    client.SetEnabled(false);
    m_server.ClearRequests();
    // While disabled, a new PID is kept but not fetched. The nickname and document of the player
    // before are dropped, so they cannot be taken for those of the new PID.
    client.SetPID(u"1234"_s);
    QVERIFY(m_server.Requests().isEmpty());
    QCOMPARE(client.PID(), u"1234"_s);
    QVERIFY(client.Nickname().isEmpty());
    QVERIFY(client.XML().isEmpty());
    QVERIFY(!client.Document().IsActive());

    // An unknown nickname writes an empty PID, which fetches and so empties everything.
    client.SetEnabled(true);
    QCOMPARE(client.PID(), u"1234"_s);
    // A reply can be set for a full target as well as for a path. This one answers only the lookup
    // of that nickname, and the empty search below it closes the second way to find a PID.
    m_server.SetReply(u"/ASP/getunlocksinfo.aspx?nick=Nobody"_s, StatsReplies::Error107());
    m_server.SetReply(kSearch, StatsReplies::Search({}));
    client.SetNickname(u"Nobody"_s);
    QVERIFY(client.PID().isEmpty());
    QVERIFY(client.Nickname().isEmpty());
    QVERIFY(client.XML().isEmpty());
}

void TestStatsClient::nicknameSources_data() {
    QTest::addColumn<unsigned>("kinds");
    QTest::addColumn<QString>("nickname");
    QTest::addColumn<QStringList>("paths");

    // The set of kinds travels through the table as its bits and is rebuilt with FromBits in the
    // test.
    QTest::newRow("infos") << TPlayersInfos{piInfos}.Bits() << u"FromInfos"_s << QStringList{kPlayerInfo, kPlayerInfo};
    QTest::newRow("unlocks") << TPlayersInfos{piUnlocks}.Bits() << u"FromUnlocks"_s << QStringList{kUnlocks};
    QTest::newRow("leaderboard") << TPlayersInfos{piLeaderBoard}.Bits() << u"FromBoard"_s << QStringList{kLeaderBoard};
    // Here nothing in the fetch itself names the player, so one more unlocks request follows.
    QTest::newRow("final lookup") << TPlayersInfos{piRank}.Bits() << u"FromUnlocks"_s << QStringList{kRank, kUnlocks};
    // Infos, unlocks and leaderboard each bring a nickname. They are read in that order and a
    // later one replaces an earlier one, so the leaderboard decides.
    QTest::newRow("last place wins") << TPlayersInfos::All().Bits() << u"FromBoard"_s << kAllPaths;
}

void TestStatsClient::nicknameSources() {
    QFETCH(unsigned, kinds);
    QFETCH(QString, nickname);
    QFETCH(QStringList, paths);

    // Each source gives a different nickname, so the result tells which one was used.
    StatsReplies::ServePlayer(m_server, kPid, u"FromInfos"_s);
    m_server.SetReply(kUnlocks, StatsReplies::Unlocks(kPid, u"FromUnlocks"_s));
    m_server.SetReply(kLeaderBoard, StatsReplies::LeaderBoard(kPid, u"FromBoard"_s));
    TBF2 client(Config());
    client.SetPlayerInfos(TPlayersInfos::FromBits(kinds));
    client.SetPID(kPid);
    client.SetEnabled(true);
    QCOMPARE(client.Nickname(), nickname);
    QCOMPARE(client.PID(), kPid);
    // The final lookup follows the fetch's own requests, which go out together.
    QCOMPARE(m_server.SortedPaths(), Sorted(paths));
    // True for the "final lookup" row only; the infos row also has two paths but ends in
    // getplayerinfo. In that row the order of arrival is certain, since the lookup is sent after
    // the fetch has ended.
    if (paths.size() == 2 && paths.constLast() == kUnlocks)
        QCOMPARE(m_server.RequestedPaths(), paths);
}

// A "Bad PID" in the middle of a fetch ends it there. What was read before stays in the document,
// but the client no longer has a player.
void TestStatsClient::badPidOnAwards() {
    StatsReplies::ServePlayer(m_server, kPid, kNick);
    m_server.SetReply(kAwards, StatsReplies::Error107());
    TBF2 client(Config());
    QSignalSpy done(&client, &TBF2::RequestDone);
    client.SetPID(kPid);
    client.SetEnabled(true);

    const StatsDocument &document = client.Document();
    QCOMPARE(SectionNames(document), (QStringList{u"infos"_s, u"awards"_s}));
    QCOMPARE(GetStatValue(document, piInfos, u"nick"_s), kNick);
    QCOMPARE(ErrorsOf(document, piAwards), QStringList{u"Bad PID"_s});
    // The error element carries the PID that was asked for, which the client itself has given up
    // by now.
    QCOMPARE(GetChildValue(document.Section(piAwards), u"error"_s, u"pid"_s), kPid);
    QVERIFY(client.PID().isEmpty());
    QVERIFY(client.Nickname().isEmpty());
    QCOMPARE(Kinds(done), (QList<int>{piInfos, piAwards}));
    // The later requests went out with the others (or were cancelled before they could); their replies are not used,
    // and no lookup follows.
    QVERIFY(WithinPaths(OwnPaths(), kAllPaths));
    // The lower bound: the awards reply is the third in order, so it can only be reached after
    // both infos requests and the awards request have gone out.
    QVERIFY(WithinPaths(kAllPaths.mid(0, 3), OwnPaths()));
}

// `body` answers each request, except that a non-empty `unlocks` answers the unlocks requests. The
// rows differ in how a service says that it has no such player.
void TestStatsClient::unknownPlayer_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("unlocks");
    QTest::addColumn<QString>("infosError");

    // A well-formed reply with a data line and the very PID that was asked for. Only the nickname
    // No_Player tells that nobody is there, so a matching PID alone must not count as found.
    const QByteArray noPlayer = "O\nH\tpid\tnick\tasof\nD\t43812345\tNo_Player\t0\n$\t40\t$\n";
    QTest::newRow("error 107") << StatsReplies::Error107() << 200 << QByteArray() << u"Bad PID"_s;
    QTest::newRow("bare E line") << QByteArray("E\nH\terr\nD\tPlayer Not Found!\n$\t30\t$\n") << 200 << QByteArray()
                                 << u"Bad PID"_s;
    QTest::newRow("own error code") << QByteArray("E\t998\tPlayer not found\r\n") << 200 << QByteArray()
                                    << u"Bad PID"_s;
    // Column names without a data line: the reply is valid but has nothing to read, which gives
    // another message than an error reply does.
    QTest::newRow("no data lines") << QByteArray("O\nH\tpid\tnick\tscor\n$\t20\t$\n") << 200 << QByteArray()
                                   << u"Can't get datas"_s;
    QTest::newRow("No_Player") << QByteArray("O\n$\t2\t$\n") << 200 << noPlayer << u"Can't get datas"_s;
    QTest::newRow("error message lines") << QByteArray("O\n") << 200 << QByteArray("E\nH\terr\nD\tPlayer Not Found!\n")
                                         << u"Can't get datas"_s;
    QTest::newRow("empty replies") << QByteArray() << 200 << QByteArray() << u"Can't get datas"_s;
    // The one row with a failing HTTP status, and so the one in which LastFailure must report a
    // failure.
    QTest::newRow("HTTP 404") << QByteArray("not here") << 404 << QByteArray() << u"Connection failed"_s;
}

void TestStatsClient::unknownPlayer() {
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QByteArray, unlocks);
    QFETCH(QString, infosError);

    // One handler serves the fetch, the lookups and the search further down, so none of them can
    // find the player by another way.
    m_server.SetHandler([&](const RecordedRequest &request) {
        return CannedReply{request.Path() == kUnlocks && !unlocks.isEmpty() ? unlocks : body, status};
    });
    TBF2 client(Config());
    QSignalSpy ended(&client, &TBF2::RequestEnded);
    client.SetPID(kPid);
    client.SetEnabled(true);
    QVERIFY(client.PID().isEmpty());
    QVERIFY(client.Nickname().isEmpty());
    QCOMPARE(ErrorsOf(client.Document(), piInfos).value(0), infosError);
    QCOMPARE(ended.size(), 6); // each request once, those left unread as well
    // A player who is not there is no failure of the service.
    QCOMPARE(client.LastFailure().IsFailure(), status != 200);
    QVERIFY(ReloadsUnchanged(client.Document()));

    // Switched off so that the nickname write below is seen on its own; it looks up the PID even
    // while the client is disabled.
    client.SetEnabled(false);
    client.SetNickname(u"Sgt_Pepper"_s);
    QVERIFY(client.PID().isEmpty());
    QString nickname = u"Player"_s; // every word of the error messages must stay unmatched
    QString pid;
    QVERIFY(!client.LookupPID(nickname, pid));
    // A failed lookup does not leave its arguments alone: the nickname becomes "Unknown" and the
    // PID "-1". The return value tells success from failure.
    QCOMPARE(nickname, u"Unknown"_s);
    QCOMPARE(pid, u"-1"_s);
    QVERIFY(!client.LookupNickname(kPid, nickname));
    QCOMPARE(nickname, u"Unknown"_s);
    // "Not" occurs in some of the replies, as in "Player Not Found!". The search must not take
    // such a line for a player.
    QVERIFY(client.SearchPlayers(u"Not"_s).isEmpty());
}

// A nickname is first looked up through the unlocks, then through the search. `lookupPaths` tells
// how far the client has to go in each row.
void TestStatsClient::nicknameWrite_data() {
    QTest::addColumn<CannedReply>("byNickname");
    QTest::addColumn<QStringList>("searchEntries");
    QTest::addColumn<QString>("pid");
    QTest::addColumn<QStringList>("lookupPaths");

    const CannedReply found{StatsReplies::Unlocks(kPid, kNick)};
    const CannedReply refused{"Forbidden", 403};
    const CannedReply noPlayer{"O\nH\tpid\tnick\tasof\nD\t0\tNo_Player\t0\n$\t30\t$\n"};
    // All three entries contain the typed name, but only the middle one equals it when letter case
    // is ignored. It stands between the others, so taking the first or the last entry would give a
    // wrong PID.
    const QStringList matches{u"111=Sgt_Pepper2"_s, kPid + u"=SGT_PEPPER"_s, u"222=sgt_peppers"_s};

    QTest::newRow("unlocks by nickname") << found << QStringList() << kPid << QStringList{kUnlocks};
    QTest::newRow("search after refusal") << refused << matches << kPid << QStringList{kUnlocks, kSearch};
    QTest::newRow("search after No_Player") << noPlayer << matches << kPid << QStringList{kUnlocks, kSearch};
    // A nickname that merely begins with the typed one is no match, so no PID is found and no
    // fetch follows.
    QTest::newRow("exact match only") << refused << QStringList{u"111=Sgt_Pepper2"_s} << QString()
                                      << QStringList{kUnlocks, kSearch};
    QTest::newRow("search refused too") << refused << QStringList() << QString() << QStringList{kUnlocks, kSearch};
}

void TestStatsClient::nicknameWrite() {
    QFETCH(CannedReply, byNickname);
    QFETCH(QStringList, searchEntries);
    QFETCH(QString, pid);
    QFETCH(QStringList, lookupPaths);

    StatsReplies::ServePlayer(m_server, kPid, kNick);
    // Set for the full target, so it answers only the lookup by nickname. The unlocks request of
    // the later fetch goes by PID and still gets the reply of ServePlayer.
    m_server.SetReply(u"/ASP/getunlocksinfo.aspx?nick=sgt_pepper"_s, byNickname);
    // No entries stands for a search that fails with status 500, not for one that finds nobody.
    m_server.SetReply(kSearch, searchEntries.isEmpty() ? CannedReply{"", 500}
                                                       : CannedReply{StatsReplies::Search(searchEntries)});
    TBF2 client(Config());
    client.SetEnabled(true);
    client.SetNickname(u"sgt_pepper"_s);
    QCOMPARE(client.PID(), pid);
    // A search that answered has the last word, whatever the lookup by nickname said.
    QCOMPARE(client.LastFailure().IsFailure(), pid.isEmpty() && searchEntries.isEmpty());
    // The nickname kept is the one the service spells, "Sgt_Pepper", not the typed "sgt_pepper".
    QCOMPARE(client.Nickname(), pid.isEmpty() ? QString() : kNick);
    // The lookups one after the other, then the fetch's requests together.
    QCOMPARE(m_server.RequestedPaths().mid(0, lookupPaths.size()), lookupPaths);
    QCOMPARE(Sorted(m_server.RequestedPaths().mid(lookupPaths.size())),
             pid.isEmpty() ? QStringList() : Sorted(kAllPaths));
    if (lookupPaths.contains(kSearch))
        QCOMPARE(m_server.Requests().at(1).target, u"/ASP/searchforplayers.aspx?where=b&nick=sgt_pepper"_s);
}

// The canned reply returns all three players whatever is asked, so the filtering seen here is done
// by the client: a part of the name is enough and letter case is ignored.
void TestStatsClient::searchPlayers() {
    m_server.SetReply(kSearch, StatsReplies::Search({u"1=Pepper"_s, u"2=Salt"_s, u"3=PEPPERMINT"_s}));
    TBF2 client(Config());
    QCOMPARE(client.SearchPlayers(u"pep"_s), (QStringList{u"1=Pepper"_s, u"3=PEPPERMINT"_s}));
    QCOMPARE(m_server.Requests().value(0).target, u"/ASP/searchforplayers.aspx?where=b&nick=pep"_s);
    QVERIFY(client.SearchPlayers(u"zzz"_s).isEmpty());
    QVERIFY(client.SearchPlayers(QString()).isEmpty());
    // Three searches but two requests, because an empty name is answered without asking the
    // service.
    QCOMPARE(m_server.Requests().size(), 2);
}

// An empty `raw` makes the server accept and stay silent, and `listen` false leaves nobody on the
// port. `error` is what the document says, while `cause` is the finer reason kept in LastFailure.
void TestStatsClient::failedRequests_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("listen");
    QTest::addColumn<QString>("error");
    QTest::addColumn<ServiceFailure::Kind>("failure");
    QTest::addColumn<QString>("cause");

    using Kind = ServiceFailure::Kind;
    // The test's limit is 300 ms, yet the text speaks of 1 s: the message counts in whole seconds
    // and does not go down to 0.
    QTest::newRow("silent server") << QByteArray() << true << u"Connection failed"_s << Kind::Timeout
                                   << u"no answer within 1 s"_s;
    QTest::newRow("refused") << QByteArray() << false << u"Connection failed"_s << Kind::Refused
                             << u"connection refused"_s;
    // The header promises 400 bytes and the body stops after 13. Its beginning looks like a proper
    // reply, so only the length shows that it is incomplete.
    QTest::newRow("body cut short")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 400\r\nConnection: close\r\n\r\nO\nH\tpid\tnick\n") << true
        << u"Connection failed"_s << Kind::CutShort << u"reply cut short"_s;
    QTest::newRow("server error") << QByteArray("HTTP/1.1 500 Oops\r\nContent-Length: 2\r\n\r\nE\n") << true
                                  << u"Connection failed"_s << Kind::HttpStatus << u"HTTP status 500"_s;
    // The redirect points to another port. Following it would end in a different failure, so the
    // status in the cause shows that the client stayed.
    QTest::newRow("redirect") << QByteArray("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\n"
                                            "Content-Length: 0\r\n\r\n")
                              << true << u"Connection failed"_s << Kind::HttpStatus
                              << u"HTTP status 302 (a redirect, not followed)"_s;
    // Needs Bytes() because the data starts with a NUL.
    QTest::newRow("not HTTP") << Bytes("\x00\x01\xff\xfe garbage\r\n\r\n") << true << u"Connection failed"_s
                              << Kind::NotHttp << u"no HTTP reply"_s;
    QByteArray binary("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
    // A fixed pattern in place of random data, so a failure can be repeated: the bytes start 11,
    // 48, 85. As 37 is odd, each run of 256 steps goes through the 256 byte values once, NUL and
    // line ends included.
    for (int i = 0; i < 2048; ++i)
        binary.append(char((i * 37 + 11) % 256));
    QTest::newRow("binary body") << binary << true << u"Can't get datas"_s << Kind::NotStatsReply
                                 << u"the reply is not a stats service reply"_s;
    QTest::newRow("web page") << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n"
                                            "<html><body>\n<p>Down for maintenance</p>\n</body></html>\n")
                              << true << u"Can't get datas"_s << Kind::NotStatsReply
                              << u"the reply is not a stats service reply"_s;
}

// A service that fails is told apart from a player that is not there: LastFailure names the cause. One time-out
// ends the fetch: the sections after it fail without waiting, and no nickname lookup follows.
void TestStatsClient::failedRequests() {
    QFETCH(QByteArray, raw);
    QFETCH(bool, listen);
    QFETCH(QString, error);
    QFETCH(ServiceFailure::Kind, failure);
    QFETCH(QString, cause);

    // Held by pointer so that the "refused" row can destroy it. The base URL has to be read before
    // that.
    auto server = std::make_unique<RawTcpServer>();
    server->SetRawReply(raw);
    if (!server->Start())
        QFAIL("cannot start the raw TCP server on 127.0.0.1");
    const QString baseUrl = server->BaseUrl();
    if (!listen)
        server.reset(); // the port now refuses connections
    TBF2 client(StatsServiceConfig{baseUrl, {}, 300});
    QSignalSpy done(&client, &TBF2::RequestDone);
    // Two kinds make three requests, since infos needs two. That gives the two errors under infos
    // and the one under rank.
    client.SetPlayerInfos({piInfos, piRank});
    client.SetPID(kPid);
    client.SetEnabled(true);
    QVERIFY(client.PID().isEmpty());
    QCOMPARE(ErrorsOf(client.Document(), piInfos), (QStringList{error, error}));
    QCOMPARE(ErrorsOf(client.Document(), piRank), QStringList{error});
    QCOMPARE(Kinds(done), (QList<int>{piInfos, piRank}));
    QVERIFY(ReloadsUnchanged(client.Document()));
    QCOMPARE(client.LastFailure().kind, failure);
    QCOMPARE(ServiceFailureText(client.LastFailure()), cause);
    // After a time-out the three requests are the only connections. For the other failures the
    // nickname lookup still follows, which makes at least four. The "refused" row has no server
    // left to ask.
    if (server && failure == ServiceFailure::Kind::Timeout)
        QCOMPARE(server->ConnectionCount(), 3);
    else if (server)
        QVERIFY(server->ConnectionCount() >= 4);
}

// The size limit has to hold both when the length is announced in the header and when it shows
// only as the bytes come in.
void TestStatsClient::oversizedReply_data() {
    QTest::addColumn<StreamingHttpServer::Framing>("framing");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("error");

    // The largest reply the client accepts, 8 MiB or 8388608 bytes, repeated here. One byte more
    // fails as a connection, while exactly this size is read and then found not to be a stats
    // reply.
    constexpr qint64 kCap = 8 * 1024 * 1024;
    QTest::newRow("announced, one byte too many")
        << StreamingHttpServer::Framing::ContentLength << kCap + 1 << u"Connection failed"_s;
    QTest::newRow("unannounced, one byte too many")
        << StreamingHttpServer::Framing::ConnectionClose << kCap + 1 << u"Connection failed"_s;
    // Read, but no stats reply.
    QTest::newRow("exactly the cap") << StreamingHttpServer::Framing::ContentLength << kCap << u"Can't get datas"_s;
}

void TestStatsClient::oversizedReply() {
    QFETCH(StreamingHttpServer::Framing, framing);
    QFETCH(qint64, size);
    QFETCH(QString, error);

    StreamingHttpServer server(framing, size);
    if (!server.Start())
        QFAIL("cannot start the streaming server on 127.0.0.1");
    // A long limit, so that sending several megabytes on a slow machine is not ended by the clock
    // and taken for the size check.
    TBF2 client(StatsServiceConfig{server.BaseUrl(), {}, 30000});
    client.SetPlayerInfos({piRank});
    client.SetPID(kPid);
    client.SetEnabled(true);
    QCOMPARE(ErrorsOf(client.Document(), piRank), QStringList{error});
    QVERIFY(client.PID().isEmpty()); // the final nickname lookup failed the same way
    QVERIFY(ReloadsUnchanged(client.Document()));
}

// One line (or column) the document cannot hold is skipped, as a line of the wrong field count is: the rest of the
// section is kept, with no error element, in each of the five replies.
void TestStatsClient::malformedReplies_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<TPlayersInfosKind>("section");
    QTest::addColumn<QStringList>("kept");    // "name=text" children, in this order
    QTest::addColumn<QStringList>("dropped"); // names that must not be there

    // The map values share their path with the player values, so a reply for them alone has to be
    // set by the full target.
    const QString mapTarget = u"/ASP/getplayerinfo.aspx?info=mtm-,mwn-,mls-&pid="_s + kPid;
    QTest::newRow("player info: column name not an XML name")
        << kPlayerInfo << QByteArray("H\tpid\tnick\tbad<name\tscor\nD\t43812345\tSgt_Pepper\t1\t2\n") << piInfos
        << QStringList{u"pid=43812345"_s, u"nick=Sgt_Pepper"_s, u"scor=2"_s} << QStringList{u"error"_s};
    QTest::newRow("player info: column name with a colon")
        << kPlayerInfo << QByteArray("H\tpid\tnick\tx:y\tkill\nD\t43812345\tSgt_Pepper\t1\t9\n") << piInfos
        << QStringList{u"pid=43812345"_s, u"nick=Sgt_Pepper"_s, u"kill=9"_s} << QStringList{u"error"_s};
    // The whole value is dropped, not just the NUL: `scor` is absent, while `kill` in the next
    // column is still read as 9.
    QTest::newRow("player info: value with a NUL")
        << kPlayerInfo << Bytes("H\tpid\tnick\tscor\tkill\nD\t43812345\tSgt_Pepper\tx\0y\t9\n") << piInfos
        << QStringList{u"pid=43812345"_s, u"nick=Sgt_Pepper"_s, u"kill=9"_s} << QStringList{u"scor"_s, u"error"_s};
    QTest::newRow("map info: value with a control character")
        << mapTarget << QByteArray("H\tpid\tnick\tmtm-0\tmtm-1\tmtm-104\nD\t43812345\tSgt_Pepper\t60\t\x02\t70\n")
        << piInfos << QStringList{u"mtm-0=60"_s, u"mtm-104=70"_s} << QStringList{u"mtm-1"_s, u"error"_s};
    // The first digit of an award id becomes a letter, as an XML name may not start with a digit:
    // 3040109 gives c040109. The broken id would give c0x0718, a legal name, so it has to be
    // refused for not being a number.
    QTest::newRow("awards: id not a number")
        << kAwards << QByteArray("D\t3040109\t1\t1100000000\t0\nD\t30x0718\t1\t1100000000\t0\nD\t3040718\t1\t1\t0\n")
        << piAwards << QStringList{u"c040109=1100000000"_s, u"c040718=1"_s} << QStringList{u"c0x0718"_s, u"error"_s};
    QTest::newRow("awards: id not an XML name")
        << kAwards << QByteArray("D\t3040109\t1\t1100000000\t0\nD\t1x<y\t1\t1100000000\t0\nD\t3040718\t1\t1\t0\n")
        << piAwards << QStringList{u"c040109=1100000000"_s, u"c040718=1"_s} << QStringList{u"error"_s};
    // A badge gives its level and one dated element per level: 1031105 at level 1 gives a031105=1
    // and a031105_1=1100000000. The second line would add a031105_x and must not touch the first.
    QTest::newRow("awards: repeated badge level not an integer")
        << kAwards
        << QByteArray("D\t1031105\t1\t1100000000\t0\nD\t1031105\tx\t1100000001\t0\nD\t2051907\t2\t1200000000\t0\n")
        << piAwards << QStringList{u"a031105=1"_s, u"a031105_1=1100000000"_s, u"b051907=1200000000"_s}
        << QStringList{u"a031105_x"_s, u"error"_s};
    // Unlock 11 becomes a1 and 33 becomes c3, with s for on and n for off. The lines "1x" and the
    // one for 22, which lacks its second field, are left out.
    QTest::newRow("unlocks: unknown id and a line of the wrong length")
        << kUnlocks << QByteArray("H\tpid\tnick\nD\t43812345\tSgt_Pepper\nD\t1x\ts\nD\t11\ts\nD\t22\nD\t33\tn\n")
        << piUnlocks << QStringList{u"a1=on"_s, u"c3=off"_s} << QStringList{u"error"_s};
    QTest::newRow("leaderboard: value with a control character")
        << kLeaderBoard << QByteArray("H\tn\tpid\tnick\tcountrycode\nD\t7\t43812345\tSgt_Pepper\tN\x01O\n")
        << piLeaderBoard << QStringList{u"n=7"_s, u"pid=43812345"_s, u"nick=Sgt_Pepper"_s}
        << QStringList{u"countrycode"_s, u"error"_s};
    // A name that starts with a digit is no XML name. The columns after it keep their own values,
    // so the skipped one still counts when values are matched to names.
    QTest::newRow("rank: column name not an XML name")
        << kRank << QByteArray("H\trank\t9lives\tchng\tdecr\nD\t5\t1\t0\t0\n") << piRank
        << QStringList{u"rank=5"_s, u"chng=0"_s, u"decr=0"_s} << QStringList{u"error"_s};
}

void TestStatsClient::malformedReplies() {
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(TPlayersInfosKind, section);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, dropped);

    StatsReplies::ServePlayer(m_server, kPid, kNick);
    m_server.SetReply(path, body);
    TBF2 client(Config());
    // Infos and unlocks are asked for in each row. Thus the player can be found whichever section
    // is under test, and the PID check at the end applies to all rows.
    client.SetPlayerInfos({piInfos, section, piUnlocks});
    client.SetPID(kPid);
    client.SetEnabled(true);

    const QStringList children = Children(client.Document(), section);
    QStringList names;
    for (const QString &child : children)
        names.append(child.section(u'=', 0, 0));
    // Each search starts behind the last hit, so the kept children must appear in the given order,
    // while others may stand between them.
    qsizetype from = 0;
    for (const QString &value : kept) {
        const qsizetype at = children.indexOf(value, from);
        QVERIFY2(at >= 0, qPrintable(value + u" in "_s + children.join(u", "_s)));
        from = at + 1;
    }
    for (const QString &name : dropped)
        QVERIFY2(!names.contains(name), qPrintable(name));
    QVERIFY(client.FailedSections().isEmpty());
    QCOMPARE(client.PID(), kPid);
    QVERIFY(ReloadsUnchanged(client.Document()));
}

// What a real server answers with its database down, or failing inside: a failure told with its own words, never
// a missing player; a section whose reply failed holds an error and is named, never read as empty.
void TestStatsClient::errorReplies_data() {
    // When no player is found, `failedSections` is empty even if each request failed; the failure
    // is then told once through LastFailure. Sections are named only for a player who was found in
    // spite of it.
    QTest::addColumn<QStringList>("paths"); // answered with the reply; empty: every request
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("failure"); // LastFailure's text; empty for none
    QTest::addColumn<QList<int>>("failedSections");

    const QByteArray offline = StatsReplies::ErrorReply(QString(), u"Stats Database Offline"_s);
    QTest::newRow("database offline on every reply")
        << QStringList() << offline << false << u"Stats Database Offline"_s << QList<int>();
    QTest::newRow("internal error") << QStringList() << StatsReplies::ErrorReply(u"500"_s, u"Internal Server Error"_s)
                                    << false << u"Internal Server Error"_s << QList<int>();
    QTest::newRow("an error code alone") << QStringList() << QByteArray("E\t999\n") << false << u"error 999"_s
                                         << QList<int>();
    // The player is still found through infos and leaderboard, so the result is usable and the two
    // gaps are named.
    QTest::newRow("database offline on awards and unlocks")
        << QStringList{kAwards, kUnlocks} << offline << true << u"Stats Database Offline"_s
        << QList<int>{piAwards, piUnlocks};
    QTest::newRow("database offline on the rank")
        << QStringList{kRank} << offline << true << u"Stats Database Offline"_s << QList<int>{piRank};
    // An error reply like the others in form. Its words say that the player is missing, so it does
    // not count as a failure of the service.
    QTest::newRow("player not found") << QStringList() << StatsReplies::ErrorReply(QString(), u"Player Not Found!"_s)
                                      << false << QString() << QList<int>();
}

void TestStatsClient::errorReplies() {
    QFETCH(QStringList, paths);
    QFETCH(QByteArray, reply);
    QFETCH(bool, found);
    QFETCH(QString, failure);
    QFETCH(QList<int>, failedSections);

    // Without paths one handler gives the error to each request. Otherwise a complete player is
    // served first and single replies are then replaced.
    if (paths.isEmpty())
        m_server.SetHandler([reply](const RecordedRequest &) { return CannedReply{reply}; });
    else
        StatsReplies::ServePlayer(m_server, kPid, kNick);
    for (const QString &path : std::as_const(paths))
        m_server.SetReply(path, reply);
    TBF2 client(Config());
    client.SetPID(kPid);
    client.SetEnabled(true);

    QCOMPARE(client.PID(), found ? kPid : QString());
    QCOMPARE(ServiceFailureText(client.LastFailure()), failure);
    QList<int> failed;
    // The document only says "Connection failed"; the service's own words are kept beside it in
    // the section's failure.
    for (const SectionFailure &section : client.FailedSections()) {
        failed.append(section.kind);
        QCOMPARE(ServiceFailureText(section.failure), failure);
        QCOMPARE(ErrorsOf(client.Document(), section.kind), QStringList{u"Connection failed"_s});
    }
    QCOMPARE(failed, failedSections);
    if (!failedSections.isEmpty()) {
        QStringList names;
        for (const int kind : failedSections)
            names.append(SectionElementName(kind));
        // The message gives the cause once, followed by the failed sections in brackets, separated
        // by commas and in document order.
        QCOMPARE(SectionsFailedMessage(client.FailedSections()),
                 u"The stats service failed: %1 (%2)"_s.arg(failure, names.join(u", "_s)));
    }
    QVERIFY(ReloadsUnchanged(client.Document()));
}

void TestStatsClient::lineEnds_data() {
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<bool>("finalLineEnd");

    QTest::newRow("LF") << QByteArray("\n") << true;
    QTest::newRow("CR LF") << QByteArray("\r\n") << true;
    QTest::newRow("CR") << QByteArray("\r") << true;
    QTest::newRow("CR LF, no final line end") << QByteArray("\r\n") << false;
    QTest::newRow("LF, no final line end") << QByteArray("\n") << false;
}

void TestStatsClient::lineEnds() {
    QFETCH(QByteArray, lineEnd);
    QFETCH(bool, finalLineEnd);

    StatsReplies::ServePlayer(m_server, kPid, kNick);
    // Read from the plain LF replies. The converted ones must lead to the same lines, so a stray
    // carriage return in a value would show up as a difference.
    TBF2 reference(Config());
    reference.SetPID(kPid);
    reference.SetEnabled(true);

    m_server.Reset();
    // Replaces each LF by the line end under test. Without a final line end, the last one is cut
    // off again by its own length, which is two bytes for CR LF.
    const auto convert = [&](QByteArray body) {
        body.replace('\n', lineEnd);
        if (!finalLineEnd)
            body.chop(lineEnd.size());
        return body;
    };
    m_server.SetReply(kPlayerInfo, convert(StatsReplies::PlayerInfo(kPid, kNick)));
    m_server.SetReply(u"/ASP/getplayerinfo.aspx?info=mtm-,mwn-,mls-&pid="_s + kPid,
                      convert(StatsReplies::MapInfo(kPid, kNick)));
    m_server.SetReply(kAwards, convert(StatsReplies::Awards(kPid, kNick)));
    m_server.SetReply(kUnlocks, convert(StatsReplies::Unlocks(kPid, kNick)));
    m_server.SetReply(kLeaderBoard, convert(StatsReplies::LeaderBoard(kPid, kNick)));
    m_server.SetReply(kRank, convert(StatsReplies::Rank()));
    TBF2 client(Config());
    client.SetPID(kPid);
    client.SetEnabled(true);
    QCOMPARE(client.XML(), reference.XML());
}

// Replies that are odd but usable. An empty `target` leaves the served player as it is, and
// `values` lists only some of the children, in no particular order.
void TestStatsClient::serviceQuirks_data() {
    QTest::addColumn<QString>("nick");
    QTest::addColumn<QString>("target"); // the request the service answers its own way; empty for none
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<TPlayersInfosKind>("section");
    QTest::addColumn<QStringList>("values"); // "name=text" children the section must hold
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<bool>("found");

    const QString mapTarget = u"/ASP/getplayerinfo.aspx?info=mtm-,mwn-,mls-&pid="_s + kPid;
    // Builds a reply with two pairs of header and data lines. `names` and `values` must have the
    // same number of tab-separated fields, or the line would be dropped for its length.
    const auto infos = [](const QString &names, const QString &values) {
        return StatsReplies::Wrap(
            {u"H\tasof"_s, u"D\t1208800000"_s, u"H\tpid\tnick\t"_s + names, u"D\t43812345\tSgt_Pepper\t"_s + values});
    };

    // Tabs in a row stand for empty values: "0", four empty ones, "0" and "12" make seven fields
    // for seven names. Skipping the empty ones would move 12 away from `scor`; they stay as
    // elements without text.
    QTest::newRow("empty relation values, PlayBF2")
        << kNick << kPlayerInfo << infos(u"kill\ttvcr\ttopr\tmvrs\tvmrs\tmvks\tscor"_s, u"0\t\t\t\t\t0\t12"_s)
        << piInfos
        << QStringList{u"kill=0"_s, u"tvcr="_s, u"topr="_s, u"mvrs="_s, u"vmrs="_s, u"mvks=0"_s, u"scor=12"_s}
        << QStringList() << true;
    // The word in front of the id is taken off, so time601 is stored as 601.
    QTest::newRow("favourites with time, PlayBF2")
        << kNick << kPlayerInfo << infos(u"fkit\tfmap\tfveh\tfwea"_s, u"time3\ttime601\ttime0\ttime12"_s) << piInfos
        << QStringList{u"fkit=3"_s, u"fmap=601"_s, u"fveh=0"_s, u"fwea=12"_s} << QStringList() << true;
    // The text is kept as it comes, blank included. It is a value of its own field and must not
    // disturb the number in the next one.
    QTest::newRow("map fields not available, BF2Hub")
        << kNick << mapTarget
        << infos(u"mtm-0\tmwn-0\tmls-0\tmtm-1"_s, u"NOT VAILABLE\tNOT VAILABLE\tNOT VAILABLE\t3600"_s) << piInfos
        << QStringList{u"mtm-0=NOT VAILABLE"_s, u"mwn-0=NOT VAILABLE"_s, u"mls-0=NOT VAILABLE"_s, u"mtm-1=3600"_s}
        << QStringList() << true;
    QTest::newRow("relation fields not available, BF2Hub")
        << kNick << kPlayerInfo
        << infos(u"vmns\tvmrs\ttopr\tmvns\tmvrs\ttvcr"_s,
                 u"NOT VAILABLE\tNOT VAILABLE\tNOT VAILABLE\tNOT VAILABLE\tNOT VAILABLE\tNOT VAILABLE"_s)
        << piInfos << QStringList{u"vmns=NOT VAILABLE"_s, u"vmrs=NOT VAILABLE"_s, u"tvcr=NOT VAILABLE"_s}
        << QStringList() << true;
    // Only tabs separate fields, so a nickname with blanks stays whole and the number after it
    // keeps its place.
    QTest::newRow("top opponent and victim with a blank")
        << kNick << kPlayerInfo
        << infos(u"vmns\tvmrs\ttopr\tmvns\tmvrs\ttvcr"_s, u"Old Hauk\t9\t45000001\tEira of Lund\t3\t45000002"_s)
        << piInfos << QStringList{u"vmns=Old Hauk"_s, u"topr=45000001"_s, u"mvns=Eira of Lund"_s, u"tvcr=45000002"_s}
        << QStringList() << true;
    QTest::newRow("nickname with a blank") << u"Big Bob"_s << QString() << QByteArray() << piAwards
                                           << QStringList{u"a031105=1"_s} << QStringList() << true;
    QTest::newRow("unknown PID, BF2Hub") << kNick << kPlayerInfo << QByteArray("E\t998\tInvalid PID\n") << piInfos
                                         << QStringList() << QStringList{u"Bad PID"_s} << false;
    // An awards reply without data lines is a player without awards: the section is there, holds
    // no error, and the player counts as found.
    QTest::newRow("never played, BF2Hub")
        << kNick << kAwards << QByteArray("O\n$\t1\t$\n") << piAwards << QStringList() << QStringList() << true;
}

void TestStatsClient::serviceQuirks() {
    QFETCH(QString, nick);
    QFETCH(QString, target);
    QFETCH(QByteArray, body);
    QFETCH(TPlayersInfosKind, section);
    QFETCH(QStringList, values);
    QFETCH(QStringList, errors);
    QFETCH(bool, found);

    StatsReplies::ServePlayer(m_server, kPid, nick);
    if (!target.isEmpty())
        m_server.SetReply(target, body);
    TBF2 client(Config());
    client.SetPID(kPid);
    client.SetEnabled(true);

    const StatsDocument &document = client.Document();
    const QStringList children = Children(document, section);
    for (const QString &value : std::as_const(values))
        QVERIFY2(children.contains(value), qPrintable(value));
    QCOMPARE(ErrorsOf(document, section), errors);
    QCOMPARE(client.PID(), found ? kPid : QString());
    QCOMPARE(client.Nickname(), found ? nick : QString());
    // For a found player the oddity must stay where it is: the other sections are all present and
    // free of errors.
    if (found) {
        QCOMPARE(SectionNames(document),
                 (QStringList{u"infos"_s, u"awards"_s, u"unlocks"_s, u"leaderboard"_s, u"rank"_s}));
        for (const TPlayersInfosKind kind : {piInfos, piAwards, piUnlocks, piLeaderBoard, piRank})
            QCOMPARE(ErrorsOf(document, kind), QStringList());
        QCOMPARE(GetStatValue(document, piLeaderBoard, u"nick"_s), nick);
    }
    // Only award lines become award elements, never the player line before them.
    for (const QString &child : Children(document, piAwards)) {
        // Takes the part before "=", then the part before "_": "a031105_1=1100000000" gives
        // a031105, which is decoded to an award id. An element made from the player line would not
        // be in the id list.
        const QString id = DecodeElementName(child.section(u'=', 0, 0).section(u'_', 0, 0));
        QVERIFY2(TBF2::AwardIdList().contains(id), qPrintable(child));
    }
    QVERIFY(ReloadsUnchanged(document));
}

// The nickname holds the characters that matter to XML, among them the sequence "]]>". It must
// come back unchanged from the client and from a reloaded document.
void TestStatsClient::specialCharacters() {
    const QString nick = u"<Bö&se>]]>[x]\"'"_s;
    StatsReplies::ServePlayer(m_server, kPid, nick);
    TBF2 client(Config());
    client.SetPID(kPid);
    client.SetEnabled(true);
    QCOMPARE(client.Nickname(), nick);
    // Escapes < and &, and the > only where it ends "]]>"; the earlier > stays as it is. Quotes
    // need no escape in element text.
    QVERIFY(client.XML().join(u'\n').contains(u"<nick>&lt;Bö&amp;se>]]&gt;[x]\"'</nick>"_s));

    StatsDocument reloaded;
    QVERIFY(reloaded.Load(client.Document().Text()));
    QCOMPARE(GetStatValue(reloaded, piInfos, u"nick"_s), nick);
    QCOMPARE(GetStatValue(reloaded, piLeaderBoard, u"nick"_s), nick);

    // A PID that XML cannot carry still gives a well-formed "Bad PID".
    m_server.SetReply(kPlayerInfo, StatsReplies::Error107());
    // The client is still enabled, so this write fetches. The control character is dropped from
    // the error element and < is escaped, which leaves "4<2" when read back.
    client.SetPID(u"4\x01<2"_s);
    QCOMPARE(GetChildValue(client.Document().Section(piInfos), u"error"_s, u"pid"_s), u"4<2"_s);
    QVERIFY(ReloadsUnchanged(client.Document()));
}

void TestStatsClient::proxy() {
    const QByteArray credentials = "Basic " + QByteArray("user:s3cret").toBase64();
    StatsReplies::ServePlayer(m_server, kPid, kNick);
    m_server.SetHandler([](const RecordedRequest &) { return CannedReply{}; });
    // Names under .invalid are reserved and do not resolve, so an answer proves that the request
    // went through the proxy.
    TBF2 client(StatsServiceConfig{u"http://stats.invalid/"_s, Marker(), 5000});
    // The first argument switches the login on or off. Here it is off, so the user and password
    // are given but must not be sent.
    client.SetProxy(false, u"127.0.0.1"_s, m_server.Port(), u"user"_s, u"s3cret"_s);
    client.SetPlayerInfos({piRank});
    client.SetPID(kPid);
    client.SetEnabled(true);
    QCOMPARE(client.PID(), kPid);
    QCOMPARE(m_server.Requests().value(0).Header("Host"), QByteArray("stats.invalid"));
    QVERIFY(m_server.Requests().value(0).Header("Proxy-Authorization").isEmpty());

    m_server.Reset();
    // Plays a proxy that asks for a login: a request without the right header gets 407 and a
    // challenge, and only the repeated one with credentials is answered.
    m_server.SetHandler([&credentials](const RecordedRequest &request) {
        if (request.Header("Proxy-Authorization") != credentials)
            return CannedReply{"", 407, 0, {{"Proxy-Authenticate", "Basic realm=\"proxy\""}}};
        return CannedReply{request.Path() == kRank ? StatsReplies::Rank() : StatsReplies::Unlocks(kPid, kNick)};
    });
    client.SetProxy(true, u"127.0.0.1"_s, m_server.Port(), u"user"_s, u"s3cret"_s);
    // Switching off and on starts a new fetch with the changed proxy.
    client.SetEnabled(false);
    client.SetEnabled(true);
    QCOMPARE(client.PID(), kPid);
    QCOMPARE(GetStatValue(client.Document(), piRank, u"rank"_s), u"12"_s);
}

// Each row lists the settings present and the configuration they must lead to. An empty host
// header means that none is set, so the one from the URL is used.
void TestStatsClient::settingsConfig_data() {
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QString>("baseUrl");
    QTest::addColumn<QByteArray>("hostHeader");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<int>("connections");

    const QString hub = u"http://official.ranking.bf2hub.com/"_s;
    const QByteArray hubHost("BF2web.gamespy.com");
    QTest::newRow("nothing set") << QVariantMap() << hub << hubHost << 20000 << 6;
    // The service name is matched without regard to letter case. An unknown name falls back to the
    // default service, as the row after this one shows.
    QTest::newRow("known service") << QVariantMap{{u"Server/service"_s, u"playbf2"_s}} << u"http://bf2web.playbf2.ru/"_s
                                   << QByteArray() << 20000 << 6;
    QTest::newRow("unknown service") << QVariantMap{{u"Server/service"_s, u"Nope"_s}} << hub << hubHost << 20000 << 6;
    // A host given directly goes before the named service, and the Host header of the default
    // service is not sent along with it.
    QTest::newRow("host wins") << QVariantMap{{u"Server/service"_s, u"GameSpy"_s}, {u"Server/host"_s, u"http://x/"_s}}
                               << u"http://x/"_s << QByteArray() << 20000 << 6;
    QTest::newRow("host not repaired") << QVariantMap{{u"Server/host"_s, u"http://x"_s}} << u"http://x"_s
                                       << QByteArray() << 20000 << 6;
    // The setting is in seconds and the configuration in milliseconds: 5 gives 5000. Zero or text
    // gives the default of 20000.
    QTest::newRow("timeout") << QVariantMap{{u"Server/timeout"_s, 5}} << hub << hubHost << 5000 << 6;
    QTest::newRow("timeout zero") << QVariantMap{{u"Server/timeout"_s, 0}} << hub << hubHost << 20000 << 6;
    QTest::newRow("timeout not a number")
        << QVariantMap{{u"Server/timeout"_s, u"soon"_s}} << hub << hubHost << 20000 << 6;
    QTest::newRow("two connections") << QVariantMap{{u"Server/connections"_s, 2}} << hub << hubHost << 20000 << 2;
    // Connections are kept within 1 to 6: 0 gives 1 and 40 gives 6. This differs from the
    // time-out, where zero means the default. Text gives 6.
    QTest::newRow("no connection") << QVariantMap{{u"Server/connections"_s, 0}} << hub << hubHost << 20000 << 1;
    QTest::newRow("more connections than allowed")
        << QVariantMap{{u"Server/connections"_s, 40}} << hub << hubHost << 20000 << 6;
    QTest::newRow("connections not a number")
        << QVariantMap{{u"Server/connections"_s, u"many"_s}} << hub << hubHost << 20000 << 6;
}

void TestStatsClient::settingsConfig() {
    QFETCH(QVariantMap, values);
    QFETCH(QString, baseUrl);
    QFETCH(QByteArray, hostHeader);
    QFETCH(int, timeoutMs);

    {
        // The two names must be those the client reads its settings from. The settings of the row
        // before are cleared, and the block ends before the client is made, so the values are
        // written out by then.
        QSettings settings(u"Tamsel"_s, u"sentrel"_s);
        settings.clear();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            settings.setValue(it.key(), it.value());
    }
    const TBF2 client;
    QCOMPARE(client.Config().baseUrl, baseUrl);
    QByteArray host;
    // Stays empty when no Host header is configured, which is what some rows expect.
    for (const auto &[name, value] : client.Config().headers) {
        if (name == "Host")
            host = value;
    }
    QCOMPARE(host, hostHeader);
    QCOMPARE(client.Config().timeoutMs, timeoutMs);
    // Compares with the data column directly, so this column has no QFETCH above.
    QTEST(client.Config().connections, "connections");
}

// WaitForReply runs an event loop until the reply ends. The test shows that a second wait started
// from inside that loop is turned down instead of nesting.
void TestStatsClient::replyWait() {
    m_server.RecordOnly(QByteArray(), QByteArray()); // plain requests here
    m_server.SetReply(u"/slow"_s, CannedReply{"late", 200, 300});
    RawTcpServer silent;
    if (!silent.Start())
        QFAIL("cannot start the raw TCP server on 127.0.0.1");

    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> slow(network.get(QNetworkRequest(QUrl(m_server.BaseUrl() + u"slow"_s))));
    std::unique_ptr<QNetworkReply> other(network.get(QNetworkRequest(QUrl(m_server.BaseUrl() + u"slow"_s))));
    std::optional<ReplyWait> inner;
    bool waitingInside = false;
    // Fires after 50 ms, while the outer wait still has about 250 ms to go before the delayed
    // reply. The results are stored and checked later, outside the running loop.
    QTimer::singleShot(50, this, [&] {
        waitingInside = IsWaitingForReply();
        inner = WaitForReply(other.get(), std::chrono::seconds(5));
    });
    QCOMPARE(WaitForReply(slow.get(), std::chrono::seconds(5)), ReplyWait::Finished);
    QCOMPARE(slow->readAll(), QByteArray("late"));
    QVERIFY(waitingInside);
    // An optional, so a timer that never fired is told apart from a wait that returned something
    // else.
    QCOMPARE(inner, std::optional<ReplyWait>(ReplyWait::Refused));
    QVERIFY(!IsWaitingForReply());

    std::unique_ptr<QNetworkReply> stalled(network.get(QNetworkRequest(QUrl(silent.BaseUrl()))));
    QCOMPARE(WaitForReply(stalled.get(), std::chrono::milliseconds(100)), ReplyWait::TimedOut);
    // A wait that runs out also aborts the reply, so no request goes on in the background.
    QCOMPARE(stalled->error(), QNetworkReply::OperationCanceledError);
}

void TestStatsClient::mapInfoAfterBadPid() {
    // "Bad PID" on the player's values still reads the map values; nothing after them.
    StatsReplies::ServePlayer(m_server, kPid, kNick);
    // Answers the path only. The map values are served for their full target, which goes before
    // the path, so they still arrive.
    m_server.SetReply(kPlayerInfo, StatsReplies::Error107());
    TBF2 client(Config());
    QSignalSpy done(&client, &TBF2::RequestDone);
    client.SetPID(kPid);
    client.SetEnabled(true);

    QVERIFY(WithinPaths(OwnPaths(), kAllPaths));
    // Searches among all requests because their order of arrival is not fixed.
    QVERIFY(std::any_of(m_server.Requests().cbegin(), m_server.Requests().cend(), [](const RecordedRequest &request) {
        return request.target == u"/ASP/getplayerinfo.aspx?info=mtm-,mwn-,mls-&pid="_s + kPid;
    }));
    const StatsDocument &document = client.Document();
    QCOMPARE(SectionNames(document), QStringList{u"infos"_s});
    // One section holds the result of both requests: the error from the first and the map values
    // from the second, without the player's own values such as `scor`.
    QCOMPARE(ErrorsOf(document, piInfos), QStringList{u"Bad PID"_s});
    QCOMPARE(GetChildValue(document.Section(piInfos), u"error"_s, u"pid"_s), kPid);
    QVERIFY(!GetStatValue(document, piInfos, u"mls-201"_s).isEmpty());
    QVERIFY(GetStatValue(document, piInfos, u"scor"_s).isEmpty());
    QCOMPARE(Kinds(done), QList<int>{piInfos});
    QVERIFY(client.PID().isEmpty());
    QVERIFY(client.Nickname().isEmpty());
    QVERIFY(ReloadsUnchanged(document));
}

void TestStatsClient::badPidOnALaterRequest_data() {
    QTest::addColumn<QString>("target"); // the request answered with error 107
    QTest::addColumn<TPlayersInfosKind>("section");

    // The map values belong to infos, so here the error stands in the same section as the player
    // values that were read before it.
    QTest::newRow("map values") << u"/ASP/getplayerinfo.aspx?info=mtm-,mwn-,mls-&pid="_s + kPid << piInfos;
    QTest::newRow("unlocks") << kUnlocks << piUnlocks;
    QTest::newRow("leaderboard") << kLeaderBoard << piLeaderBoard;
    QTest::newRow("rank") << kRank << piRank;
}

void TestStatsClient::badPidOnALaterRequest() {
    QFETCH(QString, target);
    QFETCH(TPlayersInfosKind, section);

    StatsReplies::ServePlayer(m_server, kPid, kNick);
    m_server.SetReply(target, StatsReplies::Error107());
    TBF2 client(Config());
    QSignalSpy done(&client, &TBF2::RequestDone);
    client.SetPID(kPid);
    client.SetEnabled(true);

    // That section says "Bad PID" with the PID, the sections before it stay filled, no later one is asked for,
    // and no player was found.
    const StatsDocument &document = client.Document();
    const QStringList sections{u"infos"_s, u"awards"_s, u"unlocks"_s, u"leaderboard"_s, u"rank"_s};
    // The kinds count from 0 in section order, so section + 1 names are expected: a bad
    // leaderboard, kind 3, leaves four sections.
    QCOMPARE(SectionNames(document), sections.mid(0, section + 1));
    QCOMPARE(ErrorsOf(document, section), QStringList{u"Bad PID"_s});
    QCOMPARE(GetChildValue(document.Section(section), u"error"_s, u"pid"_s), kPid);
    for (int before = piInfos; before < section; ++before)
        QVERIFY(ErrorsOf(document, TPlayersInfosKind(before)).isEmpty());
    QCOMPARE(GetStatValue(document, piInfos, u"nick"_s), kNick);
    // Every request went out together (or was cancelled before it could); none follows, and the replies after the
    // "Bad PID" are not used.
    QVERIFY(WithinPaths(OwnPaths(), kAllPaths));
    // One more path than sections, because infos takes two: for unlocks, kind 2, the first four
    // paths must have been sent.
    QVERIFY(WithinPaths(kAllPaths.mid(0, section + 2), OwnPaths()));
    QList<int> kinds;
    for (int kind = piInfos; kind <= section; ++kind)
        kinds << kind;
    QCOMPARE(Kinds(done), kinds);
    QVERIFY(client.PID().isEmpty());
    QVERIFY(client.Nickname().isEmpty());
    QVERIFY(ReloadsUnchanged(document));
}

// The requests of one fetch are all open at once, up to the connection setting: the server answers none of them
// before as many as the setting allows have arrived, which a client sending one after another never reaches.
void TestStatsClient::requestsOfAFetchGoOutTogether_data() {
    QTest::addColumn<int>("connections");
    // Each count divides six. The handler releases only a full group, so with any other number the
    // last requests would stay held until the time limit.
    QTest::newRow("six") << 6;
    QTest::newRow("three") << 3;
    QTest::newRow("two") << 2;
    QTest::newRow("one") << 1;
}

void TestStatsClient::requestsOfAFetchGoOutTogether() {
    QFETCH(int, connections);
    StatsReplies::ServePlayer(m_server, kPid, kNick);
    // Fetched before the server starts to hold replies, so it shows what the same player gives
    // without any delay.
    TBF2 reference(Config());
    reference.SetPID(kPid);
    reference.SetEnabled(true);
    m_server.ClearRequests();

    m_server.HoldReplies(true);
    connect(&m_server, &CannedHttpServer::RequestReceived, this, [this, connections] {
        if (m_server.HeldCount() == connections)
            m_server.ReleaseAll();
    });
    // The handler refers to the row's number of connections, so it has to be gone before the next
    // row connects its own.
    const auto disconnectServer = qScopeGuard([this] { disconnect(&m_server, nullptr, this, nullptr); });
    StatsServiceConfig config = Config(3000);
    config.connections = connections;
    TBF2 client(config);
    QSignalSpy done(&client, &TBF2::RequestDone);
    client.SetPID(kPid);
    client.SetEnabled(true);
    QCOMPARE(client.XML(), reference.XML());
    QCOMPARE(Kinds(done), (QList<int>{piInfos, piAwards, piUnlocks, piLeaderBoard, piRank}));
    // Both bounds at once: fewer held at the same time would mean requests sent one by one, more
    // would break the setting.
    QCOMPARE(m_server.MostHeld(), connections);
    QCOMPARE(m_server.SortedPaths(), Sorted(kAllPaths));
    QVERIFY(!client.LastFailure().IsFailure());
}

// Replies that come early wait for their turn: the document, the order of RequestDone and "Bad PID" are those of
// requests made one after another.
void TestStatsClient::repliesHandledInTheirOrder_data() {
    QTest::addColumn<QString>("late");    // the request answered last
    QTest::addColumn<QByteArray>("body"); // its body; empty for the player's own
    QTest::addColumn<QStringList>("sections");

    const QStringList all{u"infos"_s, u"awards"_s, u"unlocks"_s, u"leaderboard"_s, u"rank"_s};
    QTest::newRow("player values last") << kPlayerInfo << QByteArray() << all;
    QTest::newRow("map values last") << u"/ASP/getplayerinfo.aspx?info=mtm-,mwn-,mls-&pid="_s + kPid << QByteArray()
                                     << all;
    // The later replies are in long before this one, yet they must be thrown away once the "Bad
    // PID" is read, so only infos and awards remain.
    QTest::newRow("Bad PID on the awards, last") << kAwards << StatsReplies::Error107() << all.mid(0, 2);
}

void TestStatsClient::repliesHandledInTheirOrder() {
    QFETCH(QString, late);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, sections);

    StatsReplies::ServePlayer(m_server, kPid, kNick);
    if (!body.isEmpty())
        m_server.SetReply(late, body);
    TBF2 reference(Config());
    reference.SetPID(kPid);
    reference.SetEnabled(true);

    // The late request is held until every other one has been answered.
    const auto answering = AnswerLast([late](const QString &target) {
        // A full target matches one request. The bare getplayerinfo path matches the map request
        // as well, so the "player values last" row holds both of them back.
        return target == late || QStringView(target).left(target.indexOf(u'?')) == late;
    });
    TBF2 client(Config());
    QSignalSpy done(&client, &TBF2::RequestDone);
    client.SetPID(kPid);
    client.SetEnabled(true);
    QCOMPARE(client.XML(), reference.XML());
    QCOMPARE(SectionNames(client.Document()), sections);
    QList<int> kinds;
    for (int kind = 0; kind < sections.size(); ++kind)
        kinds << kind;
    QCOMPARE(Kinds(done), kinds);
    QCOMPARE(client.PID(), reference.PID());
    QCOMPARE(client.Nickname(), reference.Nickname());
}

// A request ends as its reply comes, before the replies ahead of it are read: the gauge moves while the first one
// is still out.
void TestStatsClient::requestsEndAsTheirRepliesCome() {
    StatsReplies::ServePlayer(m_server, kPid, kNick);
    // Both infos requests are late here, so no section can be read until the other four requests
    // have ended.
    const auto answering =
        AnswerLast([](const QString &target) { return target.startsWith(u"/ASP/getplayerinfo.aspx"_s); });
    TBF2 client(Config());
    QStringList events;
    // The index names the player in a FetchMany call; a fetch of the client's own player reports
    // -1.
    connect(&client, &TBF2::RequestEnded, this,
            [&events](int index, TPlayersInfosKind kind) { events << u"ended %1 %2"_s.arg(index).arg(int(kind)); });
    connect(&client, &TBF2::RequestDone, this,
            [&events](TPlayersInfosKind kind) { events << u"read %1"_s.arg(int(kind)); });
    client.SetPID(kPid);
    client.SetEnabled(true);

    // Six requests end and five sections are read.
    QCOMPARE(events.size(), 11);
    QStringList first = events.mid(0, 5); // in the network's order
    first.sort();
    QCOMPARE(first, (QStringList{u"ended -1 0"_s, u"ended -1 1"_s, u"ended -1 2"_s, u"ended -1 3"_s, u"ended -1 4"_s}));
    // Reading infos needs both of its replies, so the sixth end comes before the first read. From
    // there the order is fixed, since the other sections are already waiting.
    QCOMPARE(events.mid(5),
             (QStringList{u"ended -1 0"_s, u"read 0"_s, u"read 1"_s, u"read 2"_s, u"read 3"_s, u"read 4"_s}));
}

// A service that accepts and never answers costs one time limit: every section takes its failure path, in order,
// nothing is sent after the first time-out (what waited in line stays unsent), and no nickname lookup follows.
void TestStatsClient::silentServiceEndsTheFetch_data() {
    QTest::addColumn<int>("connections");
    QTest::newRow("six at once") << 6;
    QTest::newRow("two at once") << 2;
}

void TestStatsClient::silentServiceEndsTheFetch() {
    QFETCH(int, connections);
    RawTcpServer silent;
    if (!silent.Start())
        QFAIL("cannot start the silent server on 127.0.0.1");
    StatsServiceConfig config{silent.BaseUrl(), {}, 400};
    config.connections = connections;
    TBF2 client(config);
    QSignalSpy done(&client, &TBF2::RequestDone);
    client.SetPID(kPid);
    client.SetEnabled(true);

    QVERIFY(client.PID().isEmpty());
    QVERIFY(client.Nickname().isEmpty());
    // The sections are reported as in a good fetch, so a listener that counts them still reaches
    // the end.
    QCOMPARE(Kinds(done), (QList<int>{piInfos, piAwards, piUnlocks, piLeaderBoard, piRank}));
    const StatsDocument &document = client.Document();
    QCOMPARE(SectionNames(document), (QStringList{u"infos"_s, u"awards"_s, u"unlocks"_s, u"leaderboard"_s, u"rank"_s}));
    QCOMPARE(ErrorsOf(document, piInfos), (QStringList{u"Connection failed"_s, u"Connection failed"_s}));
    for (const TPlayersInfosKind kind : {piAwards, piUnlocks, piLeaderBoard, piRank})
        QCOMPARE(ErrorsOf(document, kind), QStringList{u"Connection failed"_s});
    QCOMPARE(client.LastFailure().kind, ServiceFailure::Kind::Timeout);
    QCOMPARE(ServiceFailureText(client.LastFailure()), u"no answer within 1 s"_s);
    // As many connections as may be open at once. With two, the other four requests were still in
    // line when the time ran out.
    QCOMPARE(silent.ConnectionCount(), connections);

    // By nickname: the one lookup, and nothing after it.
    client.SetEnabled(false);
    // The write looks up the PID at once, although the client is disabled. The lookup times out,
    // so the search is not tried, and enabling with no PID sends nothing: one more connection in
    // all.
    client.SetNickname(u"Sgt_Pepper"_s);
    client.SetEnabled(true);
    QVERIFY(client.PID().isEmpty());
    QCOMPARE(client.LastFailure().kind, ServiceFailure::Kind::Timeout);
    QCOMPARE(silent.ConnectionCount(), connections + 1);
}

// One section without an answer fails alone: the others, and the player found through them, stay.
void TestStatsClient::oneLateSectionFailsAlone() {
    StatsReplies::ServePlayer(m_server, kPid, kNick);
    // Six times the limit of 500 ms, so only this request runs out of time.
    m_server.SetReply(kRank, CannedReply{StatsReplies::Rank(), 200, 3000});
    TBF2 client(Config(500));
    client.SetPID(kPid);
    client.SetEnabled(true);
    QCOMPARE(client.PID(), kPid);
    QCOMPARE(client.Nickname(), kNick);
    QCOMPARE(ErrorsOf(client.Document(), piRank), QStringList{u"Connection failed"_s});
    for (const TPlayersInfosKind kind : {piInfos, piAwards, piUnlocks, piLeaderBoard})
        QVERIFY(ErrorsOf(client.Document(), kind).isEmpty());
    // The failure is reported even though the player was found, so a caller can tell that the
    // result has a gap.
    QCOMPARE(client.LastFailure().kind, ServiceFailure::Kind::Timeout);
    // No seventh request: the nickname is known from the other sections.
    QCOMPARE(m_server.Requests().size(), 6);
}

// Several players together: each document as a fetch of that PID alone gives it, in the order asked, and the
// client's own player untouched.
void TestStatsClient::fetchMany() {
    m_server.SetHandler(PlayerByPid);
    // A known player, one answered with "Bad PID", an empty PID, another known player, and the
    // first one again. The repeat must get a result of its own and not be merged with the first.
    const QStringList pids{u"101"_s, u"901"_s, QString(), u"103"_s, u"101"_s};
    QList<QStringList> alone;
    for (const QString &pid : pids) {
        TBF2 single(Config());
        single.SetPID(pid);
        single.SetEnabled(true);
        alone.append(single.XML());
    }
    TBF2 client(Config());
    // Gives the client a player before the batch, to check at the end that the batch left it
    // alone.
    client.SetPID(kPid);
    client.SetEnabled(true);
    const QStringList own = client.XML();
    QCOMPARE(client.Nickname(), u"Nick"_s + kPid);
    m_server.ClearRequests();

    QSignalSpy done(&client, &TBF2::RequestDone);
    QList<std::pair<int, TPlayersInfosKind>> progress;
    connect(&client, &TBF2::PlayerRequestDone, this, [&progress](int index, TPlayersInfosKind kind) {
        progress.append({index, kind});
    });
    const QList<PlayerStats> players = client.FetchMany(pids);
    QCOMPARE(players.size(), pids.size());
    const QList<bool> found{true, false, false, true, true};
    for (qsizetype i = 0; i < pids.size(); ++i) {
        const PlayerStats &player = players.at(i);
        QCOMPARE(player.pid, pids.at(i));
        QCOMPARE(player.found, found.at(i));
        QCOMPARE(player.nickname, found.at(i) ? u"Nick"_s + pids.at(i) : QString());
        // Compares with the lines of a separate client that fetched just this PID, so sharing the
        // connections must not change a document.
        QCOMPARE(player.document.Lines(), alone.at(i));
        QVERIFY(!player.failure.IsFailure());
    }
    QCOMPARE(ErrorsOf(players.at(1).document, piInfos), (QStringList{u"Bad PID"_s, u"Bad PID"_s}));
    QVERIFY(!players.at(2).document.IsActive());
    // A batch reports through PlayerRequestDone, which carries the index. RequestDone belongs to
    // the client's own player and stays silent.
    QVERIFY(done.isEmpty());
    // Each player's kinds in order, players in order; "Bad PID" ends a player after its infos, no PID asks nothing.
    const QList<TPlayersInfosKind> all{piInfos, piAwards, piUnlocks, piLeaderBoard, piRank};
    QList<std::pair<int, TPlayersInfosKind>> expected;
    const auto allOf = [&](int index) {
        for (const TPlayersInfosKind kind : all)
            expected.append({index, kind});
    };
    allOf(0);
    expected.append({1, piInfos});
    allOf(3);
    allOf(4);
    QCOMPARE(progress, expected);
    QCOMPARE(client.PID(), kPid);
    QCOMPARE(client.XML(), own);
    // Four PIDs that are not empty, at six requests each. The repeated PID is fetched again, and
    // the requests of 901 had all gone out before its error was read.
    QCOMPARE(m_server.Requests().size(), 6 * 4);
    QVERIFY(!client.LastFailure().IsFailure());
}

// The players' requests go out together, sharing the one connection limit: with two kinds each, the server sees
// three players' requests open at once before it answers any.
void TestStatsClient::fetchManySharesTheConnections() {
    m_server.SetHandler(PlayerByPid);
    m_server.HoldReplies(true);
    connect(&m_server, &CannedHttpServer::RequestReceived, this, [this] {
        // Eight requests are due and six may be open. The first six are released together; the
        // last two can never make six, so the total of eight releases them.
        if (m_server.HeldCount() == 6 || m_server.Requests().size() == 8)
            m_server.ReleaseAll();
    });
    const auto disconnectServer = qScopeGuard([this] { disconnect(&m_server, nullptr, this, nullptr); });
    TBF2 client(Config(3000));
    // The leaderboard brings the nickname, so no lookup is added and four players make exactly
    // eight requests.
    client.SetPlayerInfos({piLeaderBoard, piRank});
    const QList<PlayerStats> players = client.FetchMany({u"201"_s, u"202"_s, u"203"_s, u"204"_s});
    QCOMPARE(players.size(), 4);
    for (const PlayerStats &player : players) {
        QVERIFY(player.found);
        QCOMPARE(GetStatValue(player.document, piLeaderBoard, u"pid"_s), player.pid);
        QCOMPARE(GetStatValue(player.document, piRank, u"rank"_s), u"12"_s);
    }
    QCOMPARE(m_server.MostHeld(), 6);
    QCOMPARE(m_server.Requests().size(), 8);
}

// A time-out ends the whole batch: every player fails with it, and what waited in line is never sent.
void TestStatsClient::fetchManyEndsAtATimeOut() {
    RawTcpServer silent;
    if (!silent.Start())
        QFAIL("cannot start the silent server on 127.0.0.1");
    // The number of connections stays at its default of six. Of the 18 requests for three players,
    // 12 are still in line when the limit is reached.
    TBF2 client(StatsServiceConfig{silent.BaseUrl(), {}, 400});
    const QList<PlayerStats> players = client.FetchMany({u"301"_s, u"302"_s, u"303"_s});
    QCOMPARE(players.size(), 3);
    for (const PlayerStats &player : players) {
        QVERIFY(!player.found);
        QCOMPARE(player.failure.kind, ServiceFailure::Kind::Timeout);
        // Rank is the last kind of a player. Its error shows that the document is filled to the
        // end even where the request was never sent.
        QCOMPARE(ErrorsOf(player.document, piRank), QStringList{u"Connection failed"_s});
    }
    QCOMPARE(client.LastFailure().kind, ServiceFailure::Kind::Timeout);
    QCOMPARE(silent.ConnectionCount(), 6);
}

// Starts a core application without a GUI, which gives the event loop that the network classes and
// timers need.
QTEST_GUILESS_MAIN(TestStatsClient)
#include "tst_statsclient.moc"
