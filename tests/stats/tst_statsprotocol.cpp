/*
 * Qt Test cases for the addresses requested from a player stats service and for the readers of its
 * replies. A reply is tab-separated text whose lines begin with a mark: H for column names, D for
 * values, E for an error. The tests start with the basic steps, cutting text into lines and lines
 * into fields, and go on to the readers that turn a whole reply into columns, awards, unlocks or
 * player matches. Readings are rendered as plain strings before they are compared. Replies are
 * written out in the tables, so no network is used.
 */
#include "stats/statsprotocol.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Lets the enums travel through the test tables, which store their columns by meta type. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(StatsError)
Q_DECLARE_METATYPE(StatsRequest)

namespace {

// The replies below spell this number out, so a change here has to be made in them too.
const QString kPid = u"43812345"_s;

// Keeps the order of the columns, so the comparison covers it as well. An empty value shows as
// "nick=", which sets it apart from a column that is missing.
QStringList Pairs(const ColumnsReading &reading) {
    QStringList pairs;
    for (const StatColumn &column : reading.columns)
        pairs.append(column.name + u'=' + column.value);
    return pairs;
}

} // namespace

class TestStatsProtocol : public QObject {
    Q_OBJECT

private slots:
    void requestUrls_data();
    void requestUrls();
    void lines_data();
    void lines();
    void fields_data();
    void fields();
    void columns_data();
    void columns();
    void awards_data();
    void awards();
    void unlocks_data();
    void unlocks();
    void nicknameOfPid_data();
    void nicknameOfPid();
    void playerByNickname_data();
    void playerByNickname();
    void searchResults();
    void replyText();
    void errorReply_data();
    void errorReply();
};

void TestStatsProtocol::requestUrls_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<StatsRequest>("request");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("url");

    const QString base = u"http://stats.example/"_s;
    // The commas between the column groups stay as they are; percent-encoding is for the value
    // appended at the end.
    QTest::newRow("map info") << base << StatsRequest::MapInfo << kPid
                              << QByteArray(
                                     "http://stats.example/ASP/getplayerinfo.aspx?info=mtm-,mwn-,mls-&pid=43812345");
    QTest::newRow("awards") << base << StatsRequest::Awards << kPid
                            << QByteArray("http://stats.example/ASP/getawardsinfo.aspx?pid=43812345");
    QTest::newRow("unlocks") << base << StatsRequest::Unlocks << kPid
                             << QByteArray("http://stats.example/ASP/getunlocksinfo.aspx?pid=43812345");
    QTest::newRow("leaderboard")
        << base << StatsRequest::LeaderBoard << kPid
        << QByteArray("http://stats.example/ASP/getleaderboard.aspx?type=score&id=overall&pid=43812345");
    QTest::newRow("rank") << base << StatsRequest::Rank << kPid
                          << QByteArray("http://stats.example/ASP/getrankinfo.aspx?pid=43812345");
    // Characters with a meaning in a query are percent-encoded, so that & or = in a nickname can't
    // end the value, and + can't be taken for a blank. The letter é becomes its two UTF-8 bytes,
    // %C3%A9, while - . _ ~ need no encoding.
    QTest::newRow("nickname encoded") << base << StatsRequest::UnlocksByNick << u"a b&c=d#e+f/é-._~"_s
                                      << QByteArray("http://stats.example/ASP/getunlocksinfo.aspx?"
                                                    "nick=a%20b%26c%3Dd%23e%2Bf%2F%C3%A9-._~");
    QTest::newRow("search") << base << StatsRequest::Search << u"[TAG]"_s
                            << QByteArray("http://stats.example/ASP/searchforplayers.aspx?where=b&nick=%5BTAG%5D");
    // A PID is encoded just like a nickname, so the text after & remains part of the pid value and
    // does not become a parameter x.
    QTest::newRow("PID encoded") << base << StatsRequest::Rank << u"12&x=1"_s
                                 << QByteArray("http://stats.example/ASP/getrankinfo.aspx?pid=12%26x%3D1");
    // The base goes in front of the path unchanged, so it has to end in a slash. Without one, ASP
    // runs into the host name, which QUrl turns to lower case.
    QTest::newRow("base without slash") << u"http://stats.example"_s << StatsRequest::Rank << u"1"_s
                                        << QByteArray("http://stats.exampleasp/getrankinfo.aspx?pid=1");
}

void TestStatsProtocol::requestUrls() {
    QFETCH(QString, base);
    QFETCH(StatsRequest, request);
    QFETCH(QString, value);
    QFETCH(QByteArray, url);
    // Compares the encoded bytes, since the readable form of a QUrl can show some characters
    // decoded and hide a difference.
    QCOMPARE(RequestUrl(base, request, value).toEncoded(), url);
}

void TestStatsProtocol::lines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    // A line end closes a line and does not open another: two line ends give two lines, with no
    // empty third one.
    QTest::newRow("LF") << u"a\nb\n"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("CR LF") << u"a\r\nb\r\n"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("CR") << u"a\rb"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("no final line end") << u"a\r\nb"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("empty line kept") << u"a\n\nb"_s << QStringList{u"a"_s, QString(), u"b"_s};
    // CR LF counts as one line end, but in the reverse order the LF ends "a" and the CR ends an
    // empty line.
    QTest::newRow("LF CR is two line ends") << u"a\n\rb"_s << QStringList{u"a"_s, QString(), u"b"_s};
    QTest::newRow("empty") << QString() << QStringList();
}

void TestStatsProtocol::lines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(CutLines(text), lines);
}

void TestStatsProtocol::fields_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("tabs") << u"D\t1\tabc"_s << QStringList{u"D"_s, u"1"_s, u"abc"_s};
    // A tab separates and is never merged with its neighbour, so a line with n tabs has n + 1
    // fields: three tabs here make four fields. Readers depend on this to match values with column
    // names by position.
    QTest::newRow("two tabs enclose an empty field")
        << u"D\t1\t\t2"_s << QStringList{u"D"_s, u"1"_s, QString(), u"2"_s};
    QTest::newRow("leading and trailing tabs") << u"\tD\t"_s << QStringList{QString(), u"D"_s, QString()};
    QTest::newRow("blank belongs to the value") << u"D\tMy Nick\t3"_s << QStringList{u"D"_s, u"My Nick"_s, u"3"_s};
    QTest::newRow("blanks around a value stay") << u"D\t a \t"_s << QStringList{u"D"_s, u" a "_s, QString()};
    QTest::newRow("leading double quote stays")
        << u"D\t\"My Nick\"\t3"_s << QStringList{u"D"_s, u"\"My Nick\""_s, u"3"_s};
    // Quotes have no special meaning, unlike in CSV: the tab between them still separates, and
    // both halves keep their quote.
    QTest::newRow("quote does not run past a tab") << u"D\t\"a\tb\""_s << QStringList{u"D"_s, u"\"a"_s, u"b\""_s};
    QTest::newRow("control characters stay") << u"D\t1\x01\x1f 2"_s << QStringList{u"D"_s, u"1\x01\x1f 2"_s};
    QTest::newRow("non-ASCII") << u"D\tZoé\t[x]"_s << QStringList{u"D"_s, u"Zoé"_s, u"[x]"_s};
    // A first field can therefore be asked for even on an empty line.
    QTest::newRow("empty line is one empty field") << QString() << QStringList{QString()};
}

void TestStatsProtocol::fields() {
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QCOMPARE(SplitFields(line), fields);
}

void TestStatsProtocol::columns_data() {
    QTest::addColumn<StatsRequest>("request");
    QTest::addColumn<QString>("text");
    QTest::addColumn<StatsError>("error");
    QTest::addColumn<QStringList>("pairs");

    const auto player = StatsRequest::PlayerInfo;
    // The reply has two pairs of H and D lines; the columns come from the later one, and the
    // closing $ line adds nothing.
    QTest::newRow("player info") << player << u"O\nH\tasof\nD\t1\nH\tpid\tnick\tscor\nD\t43812345\tBob\t10\n$\t9\t$"_s
                                 << StatsError::None << QStringList{u"pid=43812345"_s, u"nick=Bob"_s, u"scor=10"_s};
    QTest::newRow("empty value") << player << u"H\tpid\tnick\tscor\nD\t43812345\t\t10\n"_s << StatsError::None
                                 << QStringList{u"pid=43812345"_s, u"nick="_s, u"scor=10"_s};
    // Five tabs after the PID enclose four empty values, so 0 falls to mvks. If neighbouring tabs
    // were merged, it would end up under tvcr.
    QTest::newRow("empty relation values")
        << player << u"H\tpid\ttvcr\ttopr\tmvrs\tvmrs\tmvks\nD\t43812345\t\t\t\t\t0\n"_s << StatsError::None
        << QStringList{u"pid=43812345"_s, u"tvcr="_s, u"topr="_s, u"mvrs="_s, u"vmrs="_s, u"mvks=0"_s};
    QTest::newRow("empty last value") << player << u"H\tpid\tvmrs\nD\t43812345\t\n"_s << StatsError::None
                                      << QStringList{u"pid=43812345"_s, u"vmrs="_s};
    QTest::newRow("blank in nickname") << player << u"H\tpid\tnick\tscor\nD\t43812345\tBig Bob\t10\n"_s
                                       << StatsError::None
                                       << QStringList{u"pid=43812345"_s, u"nick=Big Bob"_s, u"scor=10"_s};
    QTest::newRow("blank in top opponent and victim")
        << player << u"H\tpid\tvmns\tvmrs\tmvns\nD\t43812345\tOld Hauk\t7\t Eira of Lund \n"_s << StatsError::None
        << QStringList{u"pid=43812345"_s, u"vmns=Old Hauk"_s, u"vmrs=7"_s, u"mvns= Eira of Lund "_s};
    // The service's own wording for a missing value is passed on as text and not replaced by an
    // empty string.
    QTest::newRow("not available relation values")
        << player << u"H\tpid\ttopr\tvmrs\tvmks\nD\t43812345\tNOT VAILABLE\tNOT VAILABLE\t3\n"_s << StatsError::None
        << QStringList{u"pid=43812345"_s, u"topr=NOT VAILABLE"_s, u"vmrs=NOT VAILABLE"_s, u"vmks=3"_s};
    QTest::newRow("leading double quote stays")
        << player << u"H\tpid\tnick\nD\t43812345\t\"Big Bob\"\n"_s << StatsError::None
        << QStringList{u"pid=43812345"_s, u"nick=\"Big Bob\""_s};
    // Three names but two values: the reading fails as a whole instead of returning the columns
    // that could be filled.
    QTest::newRow("still one value short")
        << player << u"H\tpid\tnick\tscor\nD\t43812345\tBob\n"_s << StatsError::Parse << QStringList();
    // The word "time" in front of the number is removed in the four favourite columns, so time601
    // becomes 601. In scor the same text is left alone.
    QTest::newRow("favourites with time")
        << player << u"H\tpid\tfkit\tfmap\tfveh\tfwea\tscor\nD\t43812345\ttime3\ttime601\ttime0\ttime12\ttime7\n"_s
        << StatsError::None
        << QStringList{u"pid=43812345"_s, u"fkit=3"_s, u"fmap=601"_s, u"fveh=0"_s, u"fwea=12"_s, u"scor=time7"_s};
    // The prefix is cut off when a number follows directly. Bare "time", "times2" and other text
    // stay unchanged.
    QTest::newRow("favourites that are no index stay")
        << player << u"H\tpid\tfkit\tfmap\tfveh\tfwea\nD\t43812345\ttime\tNOT VAILABLE\ttimes2\t\n"_s
        << StatsError::None
        << QStringList{u"pid=43812345"_s, u"fkit=time"_s, u"fmap=NOT VAILABLE"_s, u"fveh=times2"_s, u"fwea="_s};
    // The later pair replaces the earlier one and is not merged with it, so the column "old" is
    // gone.
    QTest::newRow("last lines win") << player << u"H\tpid\told\nD\t43812345\t1\nH\tpid\tnew\nD\t43812345\t2\n"_s
                                    << StatsError::None << QStringList{u"pid=43812345"_s, u"new=2"_s};
    QTest::newRow("no header") << player << u"D\t43812345\tBob\n"_s << StatsError::Parse << QStringList();
    QTest::newRow("no data") << player << u"H\tpid\tnick\n"_s << StatsError::Parse << QStringList();
    QTest::newRow("error 107") << player << u"E\t107\nH\terr\nD\tPlayer Not Found!\n"_s << StatsError::Service
                               << QStringList();
    // Error 107 is looked for in the whole text, so it counts even in the middle of a data line.
    QTest::newRow("error 107 inside a line")
        << player << u"H\tpid\tx\nD\t43812345\tE\t107\n"_s << StatsError::Service << QStringList();
    // An E line without a code is a service error too, if the player's columns are not there.
    QTest::newRow("bare error line") << player << u"E\nH\terr\nD\tPlayer Not Found!\n"_s << StatsError::Service
                                     << QStringList();
    QTest::newRow("unknown PID, BF2Hub") << player << u"E\t998\n"_s << StatsError::Service << QStringList();
    // An E line with 998 outweighs columns that could be read, while code 104 in the next row does
    // not.
    QTest::newRow("unknown PID beside readable columns, BF2Hub")
        << player << u"O\nH\tpid\tnick\nD\t43812345\tBob\nE\t998\tInvalid PID\n"_s << StatsError::Service
        << QStringList();
    QTest::newRow("other error line beside readable columns")
        << player << u"E\t104\nH\tpid\tnick\nD\t43812345\tBob\n"_s << StatsError::None
        << QStringList{u"pid=43812345"_s, u"nick=Bob"_s};
    // Unlike 107, code 998 counts at the start of a line only. Here E is a nickname and 998 a
    // score.
    QTest::newRow("998 as a value is no error line")
        << player << u"H\tpid\tnick\tscor\nD\t43812345\tE\t998\n"_s << StatsError::None
        << QStringList{u"pid=43812345"_s, u"nick=E"_s, u"scor=998"_s};
    // Both columns are left out of the map info, while the player info rows above keep them.
    QTest::newRow("map info skips pid and nick")
        << StatsRequest::MapInfo << u"H\tpid\tnick\tmtm-0\nD\t43812345\tBob\t60\n"_s << StatsError::None
        << QStringList{u"mtm-0=60"_s};
    // The same reply is a service error for the player info but a parse error here.
    QTest::newRow("map info error line") << StatsRequest::MapInfo << u"E\t998\n"_s << StatsError::Parse
                                         << QStringList();
    QTest::newRow("map info not available")
        << StatsRequest::MapInfo << u"H\tpid\tnick\tmtm-0\tmwn-0\tmls-0\nD\t43812345\tBob\tNOT VAILABLE\t\t2\n"_s
        << StatsError::None << QStringList{u"mtm-0=NOT VAILABLE"_s, u"mwn-0="_s, u"mls-0=2"_s};
    // The prefix "time" is removed by the player info reader alone.
    QTest::newRow("map info keeps time text") << StatsRequest::MapInfo << u"H\tpid\tfmap\nD\t43812345\ttime1\n"_s
                                              << StatsError::None << QStringList{u"fmap=time1"_s};
    QTest::newRow("leaderboard") << StatsRequest::LeaderBoard
                                 << u"H\tsize\tasof\nD\t100\t5\nH\tn\tpid\tnick\nD\t7\t43812345\tBob\n"_s
                                 << StatsError::None << QStringList{u"n=7"_s, u"pid=43812345"_s, u"nick=Bob"_s};
    QTest::newRow("leaderboard nickname with a blank")
        << StatsRequest::LeaderBoard << u"H\tn\tpid\tnick\tcountrycode\nD\t7\t43812345\tBig Bob\t\n"_s
        << StatsError::None << QStringList{u"n=7"_s, u"pid=43812345"_s, u"nick=Big Bob"_s, u"countrycode="_s};
    // ReadRank is given no PID, since this reply has no column to match it with.
    QTest::newRow("rank") << StatsRequest::Rank << u"O\nH\trank\tchng\tdecr\nD\t5\t1\t0\n$\t30\t$\n"_s
                          << StatsError::None << QStringList{u"rank=5"_s, u"chng=1"_s, u"decr=0"_s};
    QTest::newRow("rank error 107") << StatsRequest::Rank << u"E\t107\n"_s << StatsError::Service << QStringList();
}

void TestStatsProtocol::columns() {
    QFETCH(StatsRequest, request);
    QFETCH(QString, text);
    QFETCH(StatsError, error);
    QFETCH(QStringList, pairs);

    ColumnsReading reading;
    // Requests without a case of their own fall to ReadRank, so a table row with another request
    // needs its own case first.
    switch (request) {
    case StatsRequest::PlayerInfo:
        reading = ReadPlayerInfo(text, kPid);
        break;
    case StatsRequest::MapInfo:
        reading = ReadMapInfo(text, kPid);
        break;
    case StatsRequest::LeaderBoard:
        reading = ReadLeaderBoard(text, kPid);
        break;
    default:
        reading = ReadRank(text);
        break;
    }
    QCOMPARE(reading.error, error);
    // Rows with an error expect an empty list, so a failed reading must not hand out columns it
    // has already collected.
    QCOMPARE(Pairs(reading), pairs);
}

void TestStatsProtocol::awards_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<StatsError>("error");
    QTest::addColumn<QStringList>("awards");

    // An award line has exactly five fields, counting the D. The player line has four, the third
    // award lacks its last field, and the fourth has one too many, so two awards remain.
    QTest::newRow("five fields only")
        << u"O\nH\tpid\tnick\tasof\nD\t43812345\tBob\t1\nH\taward\tlevel\twhen\tfirst\n"
           u"D\t1031105\t1\t100\t0\nD\t2051902\t2\t200\t150\nD\t3190105\t1\t300\nD\t3190105\t1\t300\t0\t9\n"_s
        << StatsError::None << QStringList{u"1031105 1 100 0"_s, u"2051902 2 200 150"_s};
    // Cut at blanks, this player line had five fields and read as an award.
    QTest::newRow("nickname with a blank is no award")
        << u"O\nH\tpid\tnick\tasof\nD\t43812345\tBig Bob\t1\nH\taward\tlevel\twhen\tfirst\n"
           u"D\t3190105\t1\t300\t0\n"_s
        << StatsError::None << QStringList{u"3190105 1 300 0"_s};
    // The tab at the end makes an empty fifth field, so the line counts. The expected text ends in
    // a blank because the joined last field is empty.
    QTest::newRow("empty first field") << u"D\t2051902\t2\t200\t\n"_s << StatsError::None
                                       << QStringList{u"2051902 2 200 "_s};
    // A reply without award lines is a valid empty result and not an error.
    QTest::newRow("never played, BF2Hub") << u"O\n$\t1\t$\n"_s << StatsError::None << QStringList();
    QTest::newRow("error 107") << u"O\nE\t107\n"_s << StatsError::Service << QStringList();
}

void TestStatsProtocol::awards() {
    QFETCH(QString, text);
    QFETCH(StatsError, error);
    QFETCH(QStringList, awards);

    const AwardsReading reading = ReadAwards(text);
    QCOMPARE(reading.error, error);
    QStringList read;
    for (const AwardLine &award : reading.awards)
        read.append(QStringList{award.id, award.level, award.when, award.first}.join(u' '));
    QCOMPARE(read, awards);
}

void TestStatsProtocol::unlocks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("unlocks");
    QTest::addColumn<QString>("nickname");

    // The line with 12 is left out of the result although it has the same form as the others, and
    // "D 0 0" gives no unlock either. The nickname comes from the player line at the top.
    QTest::newRow("real reply") << u"O\nH\tpid\tnick\tasof\nD\t43812345\tBob\t1\nH\tenlisted\tofficer\nD\t0\t0\n"
                                   u"H\tid\tstate\nD\t11\ts\nD\t12\ts\nD\t555\tn\n$\t99\t$\n"_s
                                << QStringList{u"11=s"_s, u"555=n"_s} << u"Bob"_s;
    QTest::newRow("No_Player") << u"H\tpid\tnick\tasof\nD\t0\tNo_Player\t1\n"_s << QStringList() << QString();
    QTest::newRow("error message") << u"E\nH\terr\nD\tPlayer Not Found!\n"_s << QStringList() << QString();
    QTest::newRow("short line") << u"D\tBob\n"_s << QStringList() << QString();
    QTest::newRow("nickname with a blank")
        << u"O\nH\tpid\tnick\tasof\nD\t43812345\tBig Bob\t1\nH\tid\tstate\nD\t11\ts\nD\t22\tn\n"_s
        << QStringList{u"11=s"_s, u"22=n"_s} << u"Big Bob"_s;
}

void TestStatsProtocol::unlocks() {
    QFETCH(QString, text);
    QFETCH(QStringList, unlocks);
    QFETCH(QString, nickname);

    const UnlocksReading reading = ReadUnlocks(text);
    QStringList pairs;
    for (const UnlockLine &unlock : reading.unlocks)
        pairs.append(unlock.id + u'=' + unlock.state);
    QCOMPARE(pairs, unlocks);
    QCOMPARE(reading.nickname, nickname);
    // The rows above do not compare the error, so this separate reply checks that 107 is reported.
    QCOMPARE(ReadUnlocks(u"E\t107\n"_s).error, StatsError::Service);
}

void TestStatsProtocol::nicknameOfPid_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pid");
    QTest::addColumn<QString>("nickname");

    const QString reply = u"O\nH\tpid\tnick\tasof\nD\t43812345\tBob\t1\nH\tid\tstate\nD\t11\ts\n"_s;
    QTest::newRow("found") << reply << kPid << u"Bob"_s;
    // This line has 11 in the place of the PID, so a match on that field alone would return the
    // state s as a nickname.
    QTest::newRow("unlock line is not a player") << reply << u"11"_s << QString();
    QTest::newRow("other PID") << reply << u"999"_s << QString();
    // The error wins over the matching player line that follows it.
    QTest::newRow("error 107") << u"E\t107\nD\t43812345\tBob\t1\n"_s << kPid << QString();
    QTest::newRow("No_Player") << u"D\t43812345\tNo_Player\t1\n"_s << kPid << QString();
    QTest::newRow("nickname with a blank")
        << u"H\tpid\tnick\tasof\nD\t43812345\tBig Bob\t1\n"_s << kPid << u"Big Bob"_s;
}

void TestStatsProtocol::nicknameOfPid() {
    QFETCH(QString, text);
    QFETCH(QString, pid);
    QFETCH(QString, nickname);
    // A missing result and an empty nickname look the same here; the rows expect an empty string
    // where no player is found.
    QCOMPARE(ReadNicknameOfPid(text, pid).value_or(QString()), nickname);
}

void TestStatsProtocol::playerByNickname_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("nickname");
    QTest::addColumn<QString>("found");

    // The match ignores case, but the result keeps the spelling of the reply.
    QTest::newRow("case ignored") << u"H\tpid\tnick\tasof\nD\t42\tBoB\t1\n"_s << u"bob"_s << u"42=BoB"_s;
    // Part of a nickname is enough, so bob also finds Bobby, and the later line replaces the
    // earlier one.
    QTest::newRow("last match wins") << u"D\t42\tbob\t1\nD\t43\tBobby\t1\n"_s << u"bob"_s << u"43=Bobby"_s;
    // Fields are counted from 0, with D as the first: Alice is field 2 and bob field 3.
    QTest::newRow("nickname must be in field 2") << u"D\t42\tAlice\tbob\n"_s << u"bob"_s << QString();
    // The searched text is contained in No_Player, so that name has to be ruled out separately.
    QTest::newRow("No_Player") << u"D\t0\tNo_Player\t1\n"_s << u"player"_s << QString();
    QTest::newRow("error message") << u"E\nD\tPlayer Not Found!\n"_s << u"not"_s << QString();
    // An empty text is contained in every nickname and would match the first line at hand, so it
    // has to find nothing.
    QTest::newRow("empty nickname") << u"D\t42\tbob\t1\n"_s << QString() << QString();
    QTest::newRow("nickname with a blank") << u"D\t42\tBig Bob\t1\n"_s << u"big bob"_s << u"42=Big Bob"_s;
}

void TestStatsProtocol::playerByNickname() {
    QFETCH(QString, text);
    QFETCH(QString, nickname);
    QFETCH(QString, found);
    const std::optional<PlayerMatch> match = ReadPlayerByNickname(text, nickname);
    QCOMPARE(match ? match->pid + u'=' + match->nickname : QString(), found);
}

void TestStatsProtocol::searchResults() {
    const QList<PlayerMatch> matches = ReadSearchResults(
        u"O\nH\tasof\nD\t1\nH\tn\tpid\tnick\nD\t1\t42\tPepper\nD\t2\t43\tSalt\nD\t3\t44\tPEPPERMINT\nD\t4\tpep\n"
        u"D\t5\t45\tPep Talk\t10\n"_s,
        u"pep"_s);
    QCOMPARE(matches.size(), 3);
    QCOMPARE(matches.at(0).pid, u"42"_s);
    QCOMPARE(matches.at(1).nickname, u"PEPPERMINT"_s);
    QCOMPARE(matches.at(2).nickname, u"Pep Talk"_s);
    // With error 107 the list stays empty, even though the line below it would match.
    QVERIFY(ReadSearchResults(u"E\t107\nD\t1\t42\tpep\n"_s, u"pep"_s).isEmpty());
}

void TestStatsProtocol::replyText() {
    QCOMPARE(DecodeReplyBody("D\tZo\xc3\xa9"), u"D\tZoé"_s);
    // The lone byte E9 is not valid UTF-8, so the body is read in a single-byte encoding, where it
    // is é. Both bodies give the same text.
    QCOMPARE(DecodeReplyBody("D\tZo\xe9"), u"D\tZoé"_s);
    QVERIFY(HasError107(u"O\nE\t107\n"_s));
    // The E has to be a capital and a tab has to stand before the number; a blank or a small e
    // does not count.
    QVERIFY(!HasError107(u"E 107"_s));
    QVERIFY(!HasError107(u"e\t107"_s));
}

void TestStatsProtocol::errorReply_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isError");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("notFound");

    // The E line has no code, so the code stays empty, and the message is taken from the err
    // column of the data line.
    QTest::newRow("database offline") << u"E\nH\tasof\terr\nD\t1246320000\tStats Database Offline\n$\t50\t$\n"_s << true
                                      << QString() << u"Stats Database Offline"_s << false;
    QTest::newRow("internal error") << u"E\t500\r\nH\tasof\terr\r\nD\t1\tInternal Server Error\r\n"_s << true
                                    << u"500"_s << u"Internal Server Error"_s << false;
    QTest::newRow("invalid search") << u"E\nH\tasof\terr\nD\t1\tInvalid Syntax!\n"_s << true << QString()
                                    << u"Invalid Syntax!"_s << false;
    // Without a code, it is the message that marks the player as not found.
    QTest::newRow("player not found") << u"E\nH\tasof\terr\nD\t1\tPlayer Not Found!\n"_s << true << QString()
                                      << u"Player Not Found!"_s << true;
    QTest::newRow("error 107") << u"E\t107\nH\terr\nD\tPlayer Not Found!\n"_s << true << u"107"_s
                               << u"Player Not Found!"_s << true;
    // The message may also follow the code on the E line itself.
    QTest::newRow("unknown PID, BF2Hub") << u"E\t998\tInvalid PID\n"_s << true << u"998"_s << u"Invalid PID"_s << true;
    // Empty lines in front of the E line are skipped, and a code without a message still makes an
    // error reply.
    QTest::newRow("code alone") << u"\n\nE\t999\n"_s << true << u"999"_s << QString() << false;
    // The tab ends the field before Offline, so the message is the err field alone, with the
    // blanks around it removed.
    QTest::newRow("blanks simplified") << u"E\nH\tasof\terr\nD\t1\t  Stats \t Offline \n"_s << true << QString()
                                       << u"Stats"_s << false;
    // The E line has to come before the data. Here the reply opens with O and readable columns, so
    // it is no error reply.
    QTest::newRow("error line after data is no error reply")
        << u"O\nH\tpid\tnick\nD\t43812345\tBob\nE\t104\n"_s << false << QString() << QString() << false;
    QTest::newRow("empty") << QString() << false << QString() << QString() << false;
    // Of 300 characters the first 200 are kept and an ellipsis is added, which makes 201.
    QTest::newRow("long message cut") << u"E\t1\t"_s + QString(300, u'x') << true << u"1"_s << QString(200, u'x') + u'…'
                                      << false;
}

void TestStatsProtocol::errorReply() {
    QFETCH(QString, text);
    QFETCH(bool, isError);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(bool, notFound);

    const std::optional<ErrorReply> reply = ReadErrorReply(text);
    QCOMPARE(reply.has_value(), isError);
    // An empty optional must not be dereferenced, so rows that are no error reply end here and
    // their other columns are not compared.
    if (!reply)
        return;
    QCOMPARE(reply->code, code);
    QCOMPARE(reply->message, message);
    QCOMPARE(reply->notFound, notFound);
}

// The moc output is included after the class because a class with Q_OBJECT defined in a source
// file needs its meta-object code in the same unit.
QTEST_GUILESS_MAIN(TestStatsProtocol)
#include "tst_statsprotocol.moc"
