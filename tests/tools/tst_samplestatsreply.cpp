/*
 * Checks the sample statistics service without a network: requests go straight to
 * AnswerStatsRequest with the built-in players, and the replies are read back with small parsers
 * that follow the client's reading rules. The players are loaded once before the tests and shared
 * by them, so no test may change them. Most tests look a player up by PID, send one or more
 * requests and compare columns or data lines with the sample's own values. The last group feeds
 * text to ParseSamplePlayer and checks the parsed values or the exact error message.
 */
#include "tools/sampleservice/samplestatsreply.h"

#include "presentation/nametables.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Three forms of entry are mixed here: plain keys such as "kill", groups or prefixes ending in a
// star, and index families ending in a dash. mainRequestCoversEveryKey fails if a sample player
// gains a key that none of these entries reach, unless it is a per-map key.
const QString kMainInfo =
    u"per*,cmb*,twsc,cpcp,cacp,dfcp,kila,heal,rviv,rsup,rpar,tgte,dkas,dsab,cdsc,rank,cmsc,kick,kill,deth,suic,"
    "ospm,klpm,klpr,dtpr,bksk,wdsk,bbrs,tcdr,ban,dtpm,lbtl,osaa,vrk,tsql,tsqm,tlwf,mvks,vmks,mvn*,vmr*,fkit,fmap,"
    "fveh,fwea,wtm-,wkl-,wdt-,wac-,wkd-,vtm-,vkl-,vdt-,vkd-,vkr-,atm-,awn-,alo-,abr-,ktm-,kkl-,kdt-,kkd-"_s;
// The per-map families are asked for separately, which is why mainRequestCoversEveryKey leaves
// these three prefixes out of its expected set.
const QString kMapInfo = u"mtm-,mwn-,mls-"_s;
const QString kVeteran = u"45183207"_s;
const QString kAccented = u"45377051"_s;
const QString kRecruit = u"45902114"_s;
// Holds letters beyond ASCII as well as "<", "&" and ">", so one name exercises UTF-8 output,
// percent-encoding and case-insensitive lookup together.
const QString kAccentedNick = u"Måns<&>Ñandú"_s;
const QString kNoKills = u"45611873"_s;     // PlayBF2: empty values, "time" favourites
const QString kUnavailable = u"45724406"_s; // BF2Hub: NOT VAILABLE
const QString kBlankRelations = u"45758132"_s;
const QString kBlankNick = u"45790265"_s;
const QString kUnknown = u"45846650"_s;     // BF2Hub: E 998
const QString kNeverPlayed = u"45871209"_s; // BF2Hub: bare awards reply
const QString kExpansion = u"45563184"_s;   // expansion awards only, one dated 0
// Used to tell unlock lines from other three-field data lines; its 14 ids are also the number of
// lines unlocksAndNickname expects.
const QSet<QString> kUnlockIds = {u"11"_s, u"22"_s, u"33"_s,  u"44"_s,  u"55"_s,  u"66"_s,  u"77"_s,
                                  u"88"_s, u"99"_s, u"111"_s, u"222"_s, u"333"_s, u"444"_s, u"555"_s};

// The client's reading of a reply: lines at CR LF, LF or CR; fields at tabs only, empty ones included.
QStringList Lines(const QByteArray &body) {
    // Empty parts are dropped, so the line break at the end of a reply does not add a line to the
    // counts that tests compare.
    return QString::fromUtf8(body).split(QRegularExpression(u"\r\n|\n|\r"_s), Qt::SkipEmptyParts);
}

QStringList Fields(const QString &line) {
    // Empty fields must stay, or every later value would move one column to the left: "a", tab,
    // tab, "b" gives three fields.
    return line.split(u'\t');
}

// Header: the last line containing the header mark; data: the last other line containing the data mark.
std::optional<QList<std::pair<QString, QString>>> ReadColumns(const QByteArray &body, const QString &headerMark,
                                                              const QString &dataMark) {
    QStringList header;
    QStringList data;
    for (const QString &line : Lines(body)) {
        // The header mark is tested first, so a line that holds both marks counts as the header
        // and never as data.
        if (line.contains(headerMark))
            header = Fields(line);
        else if (line.contains(dataMark))
            data = Fields(line);
    }
    // A missing line or a differing number of fields gives no result, so a lost or extra tab fails
    // the calling test instead of pairing names with the wrong values.
    if (header.isEmpty() || data.isEmpty() || header.size() != data.size())
        return std::nullopt;
    QList<std::pair<QString, QString>> columns;
    // Starts at 1 because field 0 is the line's own letter, "H" or "D", and not a column.
    for (qsizetype i = 1; i < header.size(); ++i)
        columns.append({header[i], data[i]});
    return columns;
}

QStringList Names(const QList<std::pair<QString, QString>> &columns) {
    QStringList names;
    for (const auto &column : columns)
        names.append(column.first);
    return names;
}

// Gives the first match. An absent column and an empty one both come back as an empty string, so
// callers that care about the difference check Names as well.
QString ValueOf(const QList<std::pair<QString, QString>> &columns, const QString &name) {
    for (const auto &[key, value] : columns) {
        if (key == name)
            return value;
    }
    return {};
}

// The "D" lines with exactly the given number of fields.
QList<QStringList> DataLines(const QByteArray &body, qsizetype fieldCount) {
    // The field count is what separates the kinds of "D" line: in an awards reply the line with
    // PID, nickname and time has 4 fields, while each award has 5.
    QList<QStringList> lines;
    for (const QString &line : Lines(body)) {
        const QStringList fields = Fields(line);
        if (line.contains(u"D\t"_s) && fields.size() == fieldCount)
            lines.append(fields);
    }
    return lines;
}

// Joins the prefix to each index in the order given: "mtm-" with 0 and 110 gives "mtm-0" and
// "mtm-110".
QStringList Family(const QString &prefix, std::initializer_list<int> indexes) {
    QStringList keys;
    for (const int index : indexes)
        keys.append(prefix + QString::number(index));
    return keys;
}

// Turns an ISO date into the decimal text the replies carry; the "Z" at the end makes it UTC, so
// the result does not depend on the machine's time zone. "1970-01-02T00:00:00Z" would give
// "86400".
QString Seconds(const char *isoUtc) {
    return QString::number(QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODate).toSecsSinceEpoch());
}

} // namespace

// Holds the players and the request helpers that the test slots share. Qt Test runs initTestCase
// before the other slots, so these can rely on a filled player list.
class TestSampleStatsReply final : public QObject {
    Q_OBJECT

    QList<SamplePlayer> m_players;

    // Returns a reference into m_players, which stays valid because the list is not changed after
    // initTestCase.
    const SamplePlayer &Player(const QString &pid) const {
        const auto found =
            std::find_if(m_players.begin(), m_players.end(), [&pid](const SamplePlayer &p) { return p.pid == pid; });
        // A PID without a sample is a mistake in the test data. qFatal ends the program, so the
        // end iterator is never dereferenced below.
        if (found == m_players.end())
            qFatal("no sample player %s", qPrintable(pid));
        return *found;
    }

    // The text is parsed as a relative URL, so values with "&" or other special characters must be
    // percent-encoded by the caller.
    SampleStatsReply Ask(const QString &pathAndQuery) const {
        return AnswerStatsRequest(m_players, QUrl(pathAndQuery));
    }

    // Drops the status and keeps only the body; tests that need the status call Ask themselves.
    QByteArray PlayerInfo(const QString &info, const QString &pid) const {
        return Ask(u"ASP/getplayerinfo.aspx?info=%1&pid=%2"_s.arg(info, pid)).body;
    }

    // The order is part of the contract: unknownPidTheBF2HubWay and databaseOffline judge replies
    // by index. Indexes 0 and 1 are player information, then come awards, unlocks, leaderboard and
    // rank. A request added or moved here needs the same change in those tests.
    QStringList AllPidRequests(const QString &pid) const {
        return {u"ASP/getplayerinfo.aspx?info=%1&pid=%2"_s.arg(kMainInfo, pid),
                u"ASP/getplayerinfo.aspx?info=%1&pid=%2"_s.arg(kMapInfo, pid),
                u"ASP/getawardsinfo.aspx?pid="_s + pid,
                u"ASP/getunlocksinfo.aspx?pid="_s + pid,
                u"ASP/getleaderboard.aspx?type=score&id=overall&pid="_s + pid,
                u"ASP/getrankinfo.aspx?pid="_s + pid};
    }

private slots:
    void initTestCase() {
        // Set before the players are loaded, so that standard paths resolved from here on point to
        // Qt's test locations and not to the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        m_players = BuiltInSamplePlayers();
        // The count includes players that searches do not list: the full list in search_data has
        // 12 of these 14.
        QCOMPARE(m_players.size(), 14);
    }

    void builtInPlayers() {
        QCOMPARE(m_players[0].pid, kVeteran);
        QCOMPARE(m_players[0].nick, u"Vargr_Tallon"_s);
        QCOMPARE(m_players[1].nick, kAccentedNick);
        QCOMPARE(m_players.at(9).pid, kRecruit);
        // The sample's date is already held as seconds since the epoch, not as the ISO text of the
        // player file.
        QCOMPARE(m_players[0].Stat(u"jond"_s), Seconds("2005-06-28T19:12:44Z"));
        QCOMPARE(m_players[0].awards.size(), 26);
        QVERIFY(Player(kRecruit).awards.isEmpty());
        QCOMPARE(Player(kBlankNick).nick, u"Rime Halla"_s);
        QCOMPARE(Player(kUnknown).unknownPidCode, 998);
        QVERIFY(Player(kUnknown).nick.isEmpty());
        QVERIFY(Player(kNeverPlayed).bareAwards);
        // HasStat and Stat are checked together because an empty value differs from a missing key:
        // the key must exist and its value must be empty.
        QVERIFY(Player(kNoKills).HasStat(u"vmrs"_s));
        QCOMPARE(Player(kNoKills).Stat(u"vmrs"_s), QString());
    }

    // The full player shows something in every row of the statistics page and meets its edge cases.
    void veteranFillsTheStatisticsPage() {
        const SamplePlayer &veteran = Player(kVeteran);
        // Returns the first key without a value, or an empty string if none is missing. Comparing
        // the result with QString() therefore names the missing key in the failure message. A key
        // that is absent and one that is empty count the same.
        const auto hasAll = [&veteran](const QStringList &prefixes, const QList<int> &indexes) {
            for (const QString &prefix : prefixes) {
                for (const int index : indexes) {
                    if (veteran.Stat(prefix + QString::number(index)).isEmpty())
                        return prefix + QString::number(index);
                }
            }
            return QString();
        };
        // Gives the indexes from 0 up to but not including the count, so range(10) covers 0 to 9.
        const auto range = [](int count) {
            QList<int> indexes;
            for (int i = 0; i < count; ++i)
                indexes << i;
            return indexes;
        };
        QCOMPARE(hasAll({u"atm-"_s, u"alo-"_s, u"abr-"_s}, range(10)), QString());
        // Map ids come from the name tables because they are not consecutive; a map added there
        // needs values for the veteran too.
        QCOMPARE(hasAll({u"mtm-"_s, u"mwn-"_s, u"mls-"_s}, MapIds()), QString());
        QCOMPARE(hasAll({u"wtm-"_s, u"wkl-"_s, u"wdt-"_s, u"wac-"_s, u"wkd-"_s}, range(13)), QString());
        QCOMPARE(hasAll({u"ktm-"_s, u"kkl-"_s, u"kdt-"_s, u"kkd-"_s}, range(7)), QString());
        QCOMPARE(hasAll({u"vtm-"_s, u"vkl-"_s, u"vkr-"_s, u"vdt-"_s, u"vkd-"_s}, range(7)), QString());
        QCOMPARE(hasAll({u"de-"_s}, {6, 7, 8}), QString());

        // One army's wins are not told; the two armies with the most time are tied.
        QStringList noWins;
        // The ten times are known to have values from the first hasAll check, so toInt does not
        // quietly turn a missing one into 0.
        QList<int> times;
        for (int army = 0; army < 10; ++army) {
            // Asks for the key's presence, not its value: the win count of army 7 must be absent
            // rather than empty.
            if (!veteran.HasStat(u"awn-"_s + QString::number(army)))
                noWins << QString::number(army);
            times << veteran.Stat(u"atm-"_s + QString::number(army)).toInt();
        }
        QCOMPARE(noWins, QStringList{u"7"_s});
        // After sorting from high to low, the first two entries are the largest times. Their
        // equality proves the tie, and the comparison with "atm-0" shows that army 0 is one of the
        // tied armies.
        std::sort(times.begin(), times.end(), std::greater<>());
        QCOMPARE(times.at(0), times.at(1));
        QCOMPARE(veteran.Stat(u"atm-0"_s).toInt(), times.at(0));
        // A kills:deaths ratio without deaths.
        QVERIFY(veteran.Stat(u"vkd-6"_s).endsWith(u":0"_s));
        QCOMPARE(veteran.Stat(u"vdt-6"_s), u"0"_s);
        // A top opponent and a top victim, the opponent a sample player of their own.
        QCOMPARE(veteran.Stat(u"topr"_s), kAccented);
        // The nickname must belong to the same sample player as the PID in "topr", so that the
        // relation can be followed to a player who exists.
        QCOMPARE(veteran.Stat(u"vmns"_s), kAccentedNick);
        QVERIFY(!veteran.Stat(u"mvns"_s).isEmpty() && !veteran.Stat(u"tvcr"_s).isEmpty());
    }

    // The main request asks for every key the sample files hold except the per-map ones.
    void mainRequestCoversEveryKey_data() {
        // The player who answers with error 998 has no row, since such a reply has no header and
        // data lines to read.
        QTest::addColumn<QString>("pid");
        QTest::addRow("veteran") << kVeteran;
        QTest::addRow("accented nickname") << kAccented;
        QTest::addRow("recruit") << kRecruit;
        QTest::addRow("empty values") << kNoKills;
        QTest::addRow("values not available") << kUnavailable;
        QTest::addRow("blanks in relation names") << kBlankRelations;
        QTest::addRow("blank in nickname") << kBlankNick;
        QTest::addRow("never played") << kNeverPlayed;
    }
    void mainRequestCoversEveryKey() {
        QFETCH(QString, pid);
        const SamplePlayer &sample = Player(pid);
        const auto columns = ReadColumns(PlayerInfo(kMainInfo, sample.pid), u"H\tpid"_s, sample.pid);
        QVERIFY(columns);
        const QStringList names = Names(*columns);
        // PID and nickname lead the reply although the info list does not name them.
        QCOMPARE(names.mid(0, 2), QStringList({u"pid"_s, u"nick"_s}));
        QSet<QString> expected;
        // The stats list holds pid and nick as well, so the expected set needs no extra entries
        // for the two leading columns.
        for (const auto &[key, value] : sample.stats) {
            if (!key.startsWith(u"mtm-"_s) && !key.startsWith(u"mwn-"_s) && !key.startsWith(u"mls-"_s))
                expected.insert(key);
        }
        QCOMPARE(QSet<QString>(names.begin(), names.end()), expected);
        // Comparing sets hides repeats, so the sizes are compared too. A column sent twice, for
        // example through a group and again by its own key, fails here.
        QCOMPARE(names.size(), expected.size());
        for (const auto &[key, value] : *columns)
            QCOMPARE(value, sample.Stat(key));
    }

    void infoListIsHonoured_data() {
        QTest::addColumn<QString>("info");
        QTest::addColumn<QStringList>("expected");
        const QStringList lead = {u"pid"_s, u"nick"_s};
        // Families follow the order of the info list, and indexes within one are in numeric order:
        // 4 comes before 110, which sorting as text would reverse.
        QTest::addRow("map families in index order")
            << kMapInfo
            << lead + Family(u"mtm-"_s, {0, 1, 4, 110, 300, 601}) + Family(u"mwn-"_s, {0, 1, 4, 110, 300, 601}) +
                   Family(u"mls-"_s, {0, 1, 4, 110, 300, 601});
        QTest::addRow("plain keys in asked order") << u"kill,scor"_s << lead + QStringList{u"kill"_s, u"scor"_s};
        QTest::addRow("prefix star") << u"mvn*,vmr*"_s << lead + QStringList{u"mvns"_s, u"vmrs"_s};
        // Only indexes the player has are sent; this player has values for armies 0 to 2, so the
        // other armies get no column.
        QTest::addRow("family of a table") << u"atm-"_s << lead + Family(u"atm-"_s, {0, 1, 2});
        // "per*" is a named group and not a prefix: none of the keys it gives starts with "per".
        QTest::addRow("personal group") << u"per*"_s
                                        << lead + QStringList{u"scor"_s,  u"jond"_s,  u"wins"_s,  u"loss"_s,
                                                              u"mode0"_s, u"mode1"_s, u"mode2"_s, u"time"_s};
        // The second "kill" is dropped, "nick" is not repeated because it already leads, and
        // "zzzz" and "per-" match nothing and add no column.
        QTest::addRow("repeats and unknown keys") << u"kill,zzzz,kill,nick,per-"_s << lead + QStringList{u"kill"_s};
        // An info parameter that is present but empty still gets the two leading columns. Leaving
        // the parameter out is an error, as malformedRequests checks.
        QTest::addRow("nothing asked") << QString() << lead;
    }
    void infoListIsHonoured() {
        QFETCH(QString, info);
        QFETCH(QStringList, expected);
        const auto columns = ReadColumns(PlayerInfo(info, kAccented), u"H\tpid"_s, kAccented);
        QVERIFY(columns);
        QCOMPARE(Names(*columns), expected);
        QCOMPARE(ValueOf(*columns, u"nick"_s), kAccentedNick);
    }

    void recruitLeavesOutWhatHeLacks() {
        const auto columns = ReadColumns(PlayerInfo(kMainInfo, kRecruit), u"H\tpid"_s, kRecruit);
        QVERIFY(columns);
        // Keys the player lacks must be left out altogether; an empty column would mean something
        // else to the tests for other services.
        for (const QString &missing : {u"vmns"_s, u"mvns"_s, u"fkit"_s, u"fmap"_s, u"topr"_s})
            QVERIFY2(!Names(*columns).contains(missing), qPrintable(missing));
        QCOMPARE(ValueOf(*columns, u"scor"_s), u"0"_s);
        const auto maps = ReadColumns(PlayerInfo(kMapInfo, kRecruit), u"H\tpid"_s, kRecruit);
        QVERIFY(maps);
        // With no maps played the reply is still well formed and holds just the two leading
        // columns.
        QCOMPARE(Names(*maps), QStringList({u"pid"_s, u"nick"_s}));
    }

    void awards() {
        const QList<QStringList> lines = DataLines(Ask(u"ASP/getawardsinfo.aspx?pid="_s + kVeteran).body, 5);
        QCOMPARE(lines.size(), 26);
        // The fields after "D" are id, level, the time and the first time. Here the first time is
        // 0, while the medal below has been won 4 times and carries both dates.
        QCOMPARE(lines[0], QStringList({u"D"_s, u"1031105"_s, u"1"_s, Seconds("2005-07-14T20:11:05Z"), u"0"_s}));
        const auto medal = std::find_if(lines.begin(), lines.end(), [](const auto &l) { return l[1] == u"2051907"_s; });
        QVERIFY(medal != lines.end());
        QCOMPARE(*medal, QStringList({u"D"_s, u"2051907"_s, u"4"_s, Seconds("2008-09-06T20:31:12Z"),
                                      Seconds("2006-02-25T21:10:48Z")}));
        QVERIFY(DataLines(Ask(u"ASP/getawardsinfo.aspx?pid="_s + kRecruit).body, 5).isEmpty());

        // A date of 0 goes out as written, as some services send it.
        const QList<QStringList> expansion = DataLines(Ask(u"ASP/getawardsinfo.aspx?pid="_s + kExpansion).body, 5);
        QCOMPARE(expansion.size(), 12);
        // Searched for by its whole line, so the level and both zeros must match as well as the
        // id.
        QVERIFY(expansion.contains(QStringList({u"D"_s, u"3261901"_s, u"1"_s, u"0"_s, u"0"_s})));
        for (const QStringList &line : expansion)
            QVERIFY2(line[1].startsWith(u"126"_s) || line[1].startsWith(u"226"_s) || line[1].startsWith(u"326"_s) ||
                         line[1].startsWith(u"227"_s) || line[1].startsWith(u"327"_s),
                     qPrintable(line.join(u' ')));
    }

    void unlocksAndNickname() {
        const QByteArray body = Ask(u"ASP/getunlocksinfo.aspx?pid="_s + kVeteran).body;
        QStringList unlocked;
        int unlockLines = 0;
        QString nick;
        for (const QString &line : Lines(body)) {
            const QStringList fields = Fields(line);
            if (!line.contains(u"D\t"_s))
                continue;
            // An unlock line has exactly three fields: the letter, the id and the state. Any state
            // other than "n" counts as unlocked here.
            if (fields.size() == 3 && kUnlockIds.contains(fields[1])) {
                ++unlockLines;
                if (fields[2] != u"n"_s)
                    unlocked.append(fields[1]);
            } else if (fields.size() != 3 && fields[1].contains(kVeteran)) {
                // Reached only for a line of another length whose second field holds the PID, so
                // an unlock id is not mistaken for the player.
                nick = fields[2];
            }
        }
        QCOMPARE(unlockLines, 14);
        // The list keeps the order of the reply, so this checks the order of the unlocks as well
        // as their states.
        QCOMPARE(unlocked, QStringList({u"11"_s, u"22"_s, u"44"_s, u"66"_s, u"88"_s, u"111"_s, u"444"_s}));
        QCOMPARE(nick, u"Vargr_Tallon"_s);
    }

    void nicknameLookup_data() {
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("pid");
        QTest::addRow("as written") << u"Vargling"_s << kRecruit;
        QTest::addRow("other letter case") << u"vARGR_tALLON"_s << kVeteran;
        QTest::addRow("beyond ASCII with < and &") << kAccentedNick << kAccented;
        // Passes only if the lookup ignores case for letters beyond ASCII too; folding A to Z
        // alone would leave "Å" and "å" different.
        QTest::addRow("beyond ASCII in upper case") << u"MÅNS<&>ÑANDÚ"_s << kAccented;
        QTest::addRow("blank in the nickname") << u"rime halla"_s << kBlankNick;
    }
    void nicknameLookup() {
        QFETCH(QString, nick);
        QFETCH(QString, pid);
        // Encoding the whole nickname keeps its "&" from ending the query parameter early.
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(nick));
        const QByteArray body = Ask(u"ASP/getunlocksinfo.aspx?nick="_s + encoded).body;
        QString found;
        for (const QString &line : Lines(body)) {
            const QStringList fields = Fields(line);
            if (line.contains(u"D\t"_s) && fields.size() > 2 && fields[2].toLower().contains(nick.toLower()))
                found = fields[1];
        }
        QCOMPARE(found, pid);
        const auto owner =
            std::find_if(m_players.begin(), m_players.end(), [&](const auto &p) { return p.pid == pid; });
        // The loop above ignores case, so this also checks that the reply has the nickname as the
        // player wrote it and not as it was asked for.
        QVERIFY(body.contains(owner->nick.toUtf8()));
    }

    void leaderboardAndRank() {
        const auto board = ReadColumns(Ask(u"ASP/getleaderboard.aspx?type=score&id=overall&pid="_s + kVeteran).body,
                                       u"H\tn"_s, kVeteran);
        QVERIFY(board);
        // Compares the whole list, so an extra column, a missing one or a changed order fails, not
        // just a wrong value.
        QCOMPARE(*board, (QList<std::pair<QString, QString>>{{u"n"_s, u"18342"_s},
                                                             {u"pid"_s, kVeteran},
                                                             {u"nick"_s, u"Vargr_Tallon"_s},
                                                             {u"score"_s, u"71842"_s},
                                                             {u"totaltime"_s, u"2345678"_s},
                                                             {u"playerrank"_s, u"12"_s},
                                                             {u"countrycode"_s, u"NO"_s}}));
        // The rank reply has no PID in its data line, so the line is found by "D" and a tab
        // instead.
        const auto rank = ReadColumns(Ask(u"ASP/getrankinfo.aspx?pid="_s + kVeteran).body, u"H\trank"_s, u"D\t"_s);
        QVERIFY(rank);
        QCOMPARE(*rank,
                 (QList<std::pair<QString, QString>>{{u"rank"_s, u"12"_s}, {u"chng"_s, u"1"_s}, {u"decr"_s, u"0"_s}}));
    }

    void search_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        // Hits are sorted by name and not by place in the player list: "Vargling" comes before
        // "Vargr_Tallon" because "l" sorts before "r", though the veteran is loaded first.
        QTest::addRow("beginning, any case, by name")
            << u"where=b&nick=VARG"_s << QStringList{kRecruit + u"=Vargling"_s, kVeteran + u"=Vargr_Tallon"_s};
        QTest::addRow("longer beginning") << u"where=b&nick=vargr"_s << QStringList{kVeteran + u"=Vargr_Tallon"_s};
        // The encoded text reads "måns<&", in other case than the stored name; the "&" must reach
        // the search as part of the name.
        QTest::addRow("beyond ASCII") << u"where=b&nick=m%C3%A5ns%3C%26"_s
                                      << QStringList{kAccented + u"="_s + kAccentedNick};
        QTest::addRow("middle of a name does not count") << u"where=b&nick=tallon"_s << QStringList();
        QTest::addRow("exact") << u"where=e&nick=vargling"_s << QStringList{kRecruit + u"=Vargling"_s};
        QTest::addRow("blank in a name") << u"where=b&nick=Rime%20H"_s << QStringList{kBlankNick + u"=Rime Halla"_s};
        // An empty beginning matches every name, which makes this the full list. The player of
        // error 998 and 45930017, whose parts are all offline, are not in it.
        QTest::addRow("unknown PID never listed")
            << u"where=b&nick="_s << QStringList{u"45930025=Brandr_Halfdan"_s,
                                                 kExpansion + u"=Eydis_Skarn"_s,
                                                 kBlankRelations + u"=Hallvard_Brenna"_s,
                                                 kAccented + u"="_s + kAccentedNick,
                                                 u"45950041=Nyr_Ulfr"_s,
                                                 kUnavailable + u"=Ormr_Hvitr"_s,
                                                 kBlankNick + u"=Rime Halla"_s,
                                                 kNoKills + u"=Skjold_Mara"_s,
                                                 kNeverPlayed + u"=Tindr_Kolr"_s,
                                                 kRecruit + u"=Vargling"_s,
                                                 kVeteran + u"=Vargr_Tallon"_s,
                                                 u"45940033=Vetr_Bjorn"_s};
    }
    void search() {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        const QByteArray body = Ask(u"ASP/searchforplayers.aspx?"_s + query).body;
        QStringList found;
        for (const QString &line : Lines(body)) {
            const QStringList fields = Fields(line);
            // A result line has five fields, with the PID in the third and the nickname in the
            // fourth. Joining them as "pid=nick" lets one comparison check both values and the
            // order.
            if (line.startsWith(u"D\t"_s) && fields.size() == 5)
                found.append(fields[2] + u'=' + fields[3]);
        }
        QCOMPARE(found, expected);
    }

    void unknownPlayerIsError107() {
        // Covers a well-formed PID without a player, one that is not a number and one that is
        // empty. An empty PID is an unknown player, while a request with no pid parameter gets
        // error 104.
        for (const QString &pid : {u"45000000"_s, u"abc"_s, QString()}) {
            QStringList requests = AllPidRequests(pid);
            requests.append(u"ASP/getunlocksinfo.aspx?nick=Nobody"_s);
            for (const QString &request : std::as_const(requests)) {
                const SampleStatsReply reply = Ask(request);
                // The error travels in the body; the HTTP status stays 200.
                QCOMPARE(reply.status, 200);
                QVERIFY2(reply.body.startsWith("E\t107\t"), qPrintable(request));
                QCOMPARE(Lines(reply.body).size(), 2);
            }
        }
    }

    // The client takes "E", tab, "107" anywhere in a reply as an unknown player.
    void noSampleReplyLooksLikeError107() {
        for (const SamplePlayer &player : std::as_const(m_players)) {
            // These players are meant to answer with errors, so their replies need not start with
            // "O".
            if (player.unknownPidCode != 0 || !player.offlineMessage.isEmpty())
                continue;
            QStringList requests = AllPidRequests(player.pid);
            requests.append(u"ASP/getunlocksinfo.aspx?nick="_s +
                            QString::fromLatin1(QUrl::toPercentEncoding(player.nick)));
            requests.append(u"ASP/searchforplayers.aspx?where=b&nick="_s);
            for (const QString &request : std::as_const(requests)) {
                const QByteArray body = Ask(request).body;
                // The sequence could also arise across two columns: a value ending in "E" followed
                // by one starting with "107" would be enough. That is why the whole body is
                // searched and not only its start.
                QVERIFY2(body.startsWith("O\n") && !body.contains("E\t107"), qPrintable(request));
            }
        }
    }

    // Values that other services send their own way arrive whole, in their own column.
    void valuesOfOtherServices_data() {
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("pid");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addRow("empty rank of top opponent") << kMainInfo << kNoKills << u"vmrs"_s << QString();
        QTest::addRow("empty PID of top victim") << kMainInfo << kNoKills << u"tvcr"_s << QString();
        QTest::addRow("favourite after empty values") << kMainInfo << kNoKills << u"fkit"_s << u"time3"_s;
        QTest::addRow("relation not available") << kMainInfo << kUnavailable << u"topr"_s << u"NOT VAILABLE"_s;
        QTest::addRow("map not available") << kMapInfo << kUnavailable << u"mwn-4"_s << u"NOT VAILABLE"_s;
        QTest::addRow("map after one not available") << kMapInfo << kUnavailable << u"mtm-300"_s << u"30740"_s;
        QTest::addRow("blank in top opponent") << kMainInfo << kBlankRelations << u"vmns"_s << u"Rime Halla"_s;
        QTest::addRow("blank in top victim") << kMainInfo << kBlankRelations << u"mvns"_s << u"Gull Tarn"_s;
        QTest::addRow("blank in nickname") << kMapInfo << kBlankNick << u"nick"_s << u"Rime Halla"_s;
    }
    void valuesOfOtherServices() {
        QFETCH(QString, info);
        QFETCH(QString, pid);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const auto columns = ReadColumns(PlayerInfo(info, pid), u"H\tpid"_s, pid);
        QVERIFY(columns);
        // ValueOf gives an empty string for a missing column too, so without this check the rows
        // that expect an empty value would pass even if the key were not sent.
        QVERIFY(Names(*columns).contains(key));
        QCOMPARE(ValueOf(*columns, key), value);
    }

    void unknownPidTheBF2HubWay() {
        const QStringList requests = AllPidRequests(kUnknown);
        for (qsizetype i = 0; i < requests.size(); ++i) {
            const QByteArray body = Ask(requests[i]).body;
            // Both player information requests go to the same page.
            QVERIFY2(body.startsWith(i < 2 ? "E\t998\t" : "E\t107\t"), qPrintable(requests[i]));
        }
        // This sample has an empty nickname, so a plain comparison would find it here. An empty
        // nickname must count as unknown and not lead to that player.
        QVERIFY(Ask(u"ASP/getunlocksinfo.aspx?nick="_s).body.startsWith("E\t107\t"));
    }

    // What the open-source PHP server answers with its database down: every request of the offline parts, and
    // only those.
    void databaseOffline_data() {
        QTest::addColumn<QString>("pid");
        QTest::addColumn<QList<bool>>("offline"); // per request of AllPidRequests
        QTest::addRow("every part") << u"45930017"_s << QList<bool>{true, true, true, true, true, true};
        // The flags follow AllPidRequests: positions 2 and 3 are awards and unlocks, so the other
        // four requests must still be answered without the offline message.
        QTest::addRow("awards and unlocks") << u"45930025"_s << QList<bool>{false, false, true, true, false, false};
    }

    void databaseOffline() {
        QFETCH(QString, pid);
        QFETCH(QList<bool>, offline);
        const QStringList requests = AllPidRequests(pid);
        for (qsizetype i = 0; i < requests.size(); ++i) {
            const SampleStatsReply reply = Ask(requests[i]);
            QCOMPARE(reply.status, 200);
            const bool down = reply.body.startsWith("E\nH\tasof\terr\nD\t1246320000\tStats Database Offline\n$\t");
            // Comparing the two flags checks both directions: an offline part that answers
            // normally fails, and so does a working part that reports the database down.
            QVERIFY2(down == offline.at(i), qPrintable(requests[i] + u' ' + QString::fromUtf8(reply.body.left(40))));
        }
    }

    void awardsReplies() {
        // Without the header and player lines only "O" is left to count, hence the 1 in the
        // closing line.
        QCOMPARE(Ask(u"ASP/getawardsinfo.aspx?pid="_s + kNeverPlayed).body, QByteArray("O\n$\t1\t$\n"));
        const QByteArray body = Ask(u"ASP/getawardsinfo.aspx?pid="_s + kBlankNick).body;
        // Index 2 is the player line, after "O" and the header. value() gives an empty string if
        // the reply is shorter, so the comparison fails instead of reading past the end.
        QCOMPARE(Lines(body).value(2), u"D\t45790265\tRime Halla\t1246320000"_s);
        QCOMPARE(DataLines(body, 5).size(), Player(kBlankNick).awards.size());
    }

    void closingLineCountsCharacters() {
        const QByteArray body = Ask(u"ASP/getrankinfo.aspx?pid="_s + kVeteran).body;
        QCOMPARE(body, QByteArray("O\nH\trank\tchng\tdecr\nD\t12\t1\t0\n$\t19\t$\n"));
    }

    void malformedRequests_data() {
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("start");
        // A missing or unsupported parameter gives error 104 with status 200, while an unknown
        // page or path gives status 404 and plain text.
        QTest::addRow("no pid") << u"ASP/getawardsinfo.aspx"_s << 200 << QByteArray("E\t104\t");
        QTest::addRow("no info") << u"ASP/getplayerinfo.aspx?pid=45183207"_s << 200 << QByteArray("E\t104\t");
        QTest::addRow("other leaderboard")
            << u"ASP/getleaderboard.aspx?type=kit&id=1&pid=45183207"_s << 200 << QByteArray("E\t104\t");
        QTest::addRow("unknown search kind")
            << u"ASP/searchforplayers.aspx?where=q&nick=v"_s << 200 << QByteArray("E\t104\t");
        QTest::addRow("unknown page") << u"ASP/getclaninfo.aspx?pid=45183207"_s << 404 << QByteArray("Not found");
        QTest::addRow("outside the service") << u"/index.html"_s << 404 << QByteArray("Not found");
        // Also shows that a leading slash makes no difference, as the other requests are sent
        // without one.
        QTest::addRow("path letter case does not matter")
            << u"/asp/GetRankInfo.aspx?pid=45183207"_s << 200 << QByteArray("O\nH\trank");
    }
    void malformedRequests() {
        QFETCH(QString, request);
        QFETCH(int, status);
        QFETCH(QByteArray, start);
        const SampleStatsReply reply = Ask(request);
        QCOMPARE(reply.status, status);
        QVERIFY2(reply.body.startsWith(start), reply.body.constData());
    }

    void playerFileErrors_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const QString head = u"[player]\npid = 1\nnick = A\n"_s;
        QTest::addRow("outside a section") << u"pid = 1\n"_s << u"line 1: text outside a section"_s;
        // A missing pid or nick is reported without a line number, because it concerns the section
        // as a whole.
        QTest::addRow("no pid") << u"[player]\nnick = A\n"_s << u"no pid in [player]"_s;
        QTest::addRow("pid not digits") << u"[player]\npid = x1\n"_s << u"line 2: pid must be digits"_s;
        QTest::addRow("key twice") << head + u"scor = 1\nscor = 2\n"_s << u"line 5: key scor given twice"_s;
        QTest::addRow("empty value") << head + u"scor =\n"_s << u"line 4: expected key = value"_s;
        QTest::addRow("table without header")
            << head + u"[kits]\n0 1 2\n"_s << u"line 5: a table starts with a row \"index\" and the key prefixes"_s;
        QTest::addRow("table row too short")
            << head + u"[kits]\nindex ktm- kkl-\n0 5\n"_s << u"line 6: expected an index and 2 values"_s;
        QTest::addRow("award row") << head + u"[awards]\n1031105 1 0\n"_s << u"line 5: expected id level when first"_s;
        QTest::addRow("award date") << head + u"[awards]\n1031105 1 yesterday 0\n"_s
                                    << u"line 5: award fields must be numbers or dates"_s;
        QTest::addRow("rank key") << head + u"[rank]\nup = 1\n"_s << u"line 5: unknown key up in [rank]"_s;
        // Quotes make an empty value acceptable for other keys, as playerFileServiceAndQuotes
        // shows with "vmrs", but a nickname must still not be empty.
        QTest::addRow("empty nick in quotes") << u"[player]\npid = 1\nnick = \"\"\n"_s << u"no nick in [player]"_s;
        QTest::addRow("service answer") << head + u"[service]\nawards = full\n"_s
                                        << u"line 5: unknown service answer awards = full"_s;
        QTest::addRow("service error code")
            << head + u"[service]\nerror = E998\n"_s << u"line 5: error must be a positive code"_s;
    }
    void playerFileErrors() {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QString reason;
        QVERIFY(!ParseSamplePlayer(text, &reason));
        QCOMPARE(reason, error);
    }

    void playerFileServiceAndQuotes() {
        // One surrounding pair of quotes is removed and no more: the nickname written as A between
        // one opening and two closing quotes keeps the last one. A lone opening quote, as in
        // "vmns", is part of the value.
        const auto player = ParseSamplePlayer(u"[player]\npid = 7\nnick = \"A\"\"\nvmrs = \"\"\nmvns = \" B C \"\n"
                                              u"vmns = \"D\n[service]\nawards = bare\n"_s);
        QVERIFY(player);
        QCOMPARE(player->nick, u"A\""_s);
        // The stats keep the order of the file and begin with pid and nick. Blanks inside the
        // quotes survive, as in " B C ".
        QCOMPARE(player->stats, (QList<std::pair<QString, QString>>{{u"pid"_s, u"7"_s},
                                                                    {u"nick"_s, u"A\""_s},
                                                                    {u"vmrs"_s, QString()},
                                                                    {u"mvns"_s, u" B C "_s},
                                                                    {u"vmns"_s, u"\"D"_s}}));
        QVERIFY(player->bareAwards);
        QCOMPARE(player->unknownPidCode, 0);

        // A nickname is not required when the section sets an error code; without that code the
        // same text would be refused.
        const auto unknown = ParseSamplePlayer(u"[player]\npid = 8\n[service]\nerror = 998\n"_s);
        QVERIFY(unknown);
        QCOMPARE(unknown->unknownPidCode, 998);
        QVERIFY(!unknown->bareAwards);
    }

    void playerFileTablesAndDates() {
        // The line starting with "#" is skipped, and a line is split at its first "=", so the
        // nickname keeps the second one.
        const auto player = ParseSamplePlayer(u"# c\n[player]\npid = 7\nnick = A=B\njond = 1970-01-02T00:00:00Z\n"
                                              "[kits]\nindex ktm- kkd-\n2 60 3:1\n"_s);
        QVERIFY(player);
        QCOMPARE(player->nick, u"A=B"_s);
        // The date becomes seconds, here one day or 86400. Each table cell becomes a key of prefix
        // and row index: row 2 under "ktm-" gives "ktm-2" with 60, and "3:1" stays text.
        QCOMPARE(player->stats, (QList<std::pair<QString, QString>>{{u"pid"_s, u"7"_s},
                                                                    {u"nick"_s, u"A=B"_s},
                                                                    {u"jond"_s, u"86400"_s},
                                                                    {u"ktm-2"_s, u"60"_s},
                                                                    {u"kkd-2"_s, u"3:1"_s}}));
    }
};

QTEST_GUILESS_MAIN(TestSampleStatsReply)
#include "tst_samplestatsreply.moc"
