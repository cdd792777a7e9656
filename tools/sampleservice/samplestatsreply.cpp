/*
 * Turns a stats URL into the text a stats server would send. AnswerStatsRequest matches the path
 * without regard to case, finds the player by PID or nickname, and hands it to the builder for
 * that kind of request. Each builder fills its own ReplyWriter with header and data lines and ends
 * with Finish, which must come last because it counts what was written before it. Protocol errors
 * are ordinary replies with HTTP status 200; only an unknown path changes the status. Nothing is
 * kept between requests.
 */
#include "tools/sampleservice/samplestatsreply.h"

#include <QSet>
#include <QStringList>
#include <QUrlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The first two codes go into the "E" line of the body, while the third is the HTTP status itself.
constexpr int kPlayerNotFound = 107;
constexpr int kInvalidRequest = 104;
constexpr int kNotFoundStatus = 404;

// How many players the overall leaderboard holds in the snapshot.
constexpr int kLeaderboardSize = 3120448;

// What the service's "per*" and "cmb*" groups stand for; any other item ending in "*" is a key prefix.
const QList<std::pair<QString, QString>> kKeyGroups = {
    {u"per"_s, u"pid,nick,scor,jond,wins,loss,mode0,mode1,mode2,time"_s},
    {u"cmb"_s, u"tvcr,topr,vmns,mvrs,de-"_s},
};

// Builds one reply body. It starts as a success reply with the "O" line; Error and Offline
// overwrite that start with an "E" line before anything else is added.
class ReplyWriter {
public:
    ReplyWriter() { m_body = "O\n"; }

    QByteArray &Body() { return m_body; }

    // A tab goes before each field, so an empty field still holds its place between the others.
    // Nothing is escaped: a tab or line end inside a field would shift the columns.
    void Line(char kind, const QStringList &fields) {
        m_body += kind;
        for (const QString &field : fields) {
            m_body += '\t';
            m_body += field.toUtf8();
        }
        m_body += '\n';
    }

    enum class EmptyValues { LeftOut, Sent };

    // A header line and a data line of the columns, in the given order; empty values are left out with their
    // column unless they are to be sent.
    void Columns(const QList<std::pair<QString, QString>> &columns, EmptyValues empty = EmptyValues::LeftOut) {
        // Both lists grow in the same step, so a left-out column vanishes from the header and the
        // data alike and the rest stay aligned.
        QStringList names;
        QStringList values;
        for (const auto &[name, value] : columns) {
            if (value.isEmpty() && empty == EmptyValues::LeftOut)
                continue;
            names.append(name);
            values.append(value);
        }
        Line('H', names);
        Line('D', values);
    }

    // The closing line counts the characters of the reply, tabs and line ends left out.
    SampleStatsReply Finish() {
        // Taken before the closing line is added, so that line is not counted. The size is in
        // UTF-8 bytes. For "E", "107" and "Player not found" it is 1 + 3 + 16 = 20, spaces
        // included, and the reply ends with "$", "20", "$".
        const qsizetype counted = m_body.size() - m_body.count('\t') - m_body.count('\n');
        m_body += "$\t" + QByteArray::number(counted) + "\t$\n";
        return {200, m_body};
    }

    static SampleStatsReply Error(int code, const QString &message) {
        ReplyWriter writer;
        writer.m_body = "E\t" + QByteArray::number(code) + '\t' + message.toUtf8() + '\n';
        return writer.Finish();
    }

private:
    QByteArray m_body;
};

QString AsOf() {
    return QString::number(kSampleSnapshotTime);
}

// PIDs are compared as text, so "007" does not find "7". The pointer leads into the caller's list
// and holds only while that list is unchanged; the first match wins.
const SamplePlayer *FindByPid(const QList<SamplePlayer> &players, const QString &pid) {
    const auto found = std::find_if(players.begin(), players.end(), [&](const auto &p) { return p.pid == pid; });
    return found == players.end() ? nullptr : &*found;
}

// A player the service can name: one whose PID it knows and who has a nickname (a player whose every request
// fails has none).
bool IsKnown(const SamplePlayer &player) {
    return player.unknownPidCode == 0 && !player.nick.isEmpty();
}

// Players that fail IsKnown are passed over, so callers need no such check on the result.
const SamplePlayer *FindByNick(const QList<SamplePlayer> &players, const QString &nick) {
    const auto found = std::find_if(players.begin(), players.end(), [&](const auto &p) {
        return IsKnown(p) && p.nick.compare(nick, Qt::CaseInsensitive) == 0;
    });
    return found == players.end() ? nullptr : &*found;
}

SampleStatsReply NotFound() {
    return ReplyWriter::Error(kPlayerNotFound, u"Player not found"_s);
}

SampleStatsReply Invalid(const QString &reason) {
    return ReplyWriter::Error(kInvalidRequest, reason);
}

// An empty message means the player is never offline. With a message, an empty list of parts takes
// every kind of request offline, otherwise only the named ones; the names are those
// AnswerStatsRequest passes, such as "awards" or "rank".
bool IsOffline(const SamplePlayer &player, const QString &part) {
    return !player.offlineMessage.isEmpty() && (player.offlineParts.isEmpty() || player.offlineParts.contains(part));
}

// What the open-source PHP server answers while its database is down: an "E" line without a code, then its
// time and message.
SampleStatsReply Offline(const SamplePlayer &player) {
    ReplyWriter writer;
    writer.Body() = "E\n";
    writer.Line('H', {u"asof"_s, u"err"_s});
    writer.Line('D', {AsOf(), player.offlineMessage});
    return writer.Finish();
}

// Appends the player's keys made of the prefix and a number, in numeric order: "de-10", "de-2" and
// "de-x" give "de-2", "de-10".
void AddFamily(const SamplePlayer &player, const QString &prefix, QStringList *keys) {
    QList<std::pair<int, QString>> members;
    for (const auto &[key, value] : player.stats) {
        if (!key.startsWith(prefix))
            continue;
        bool ok = false;
        const int index = key.mid(prefix.size()).toInt(&ok);
        // Drops keys whose rest is not a number, and "de--1", whose rest reads as -1.
        if (ok && index >= 0)
            members.append({index, key});
    }
    // Sorting by the number rather than the text puts 2 before 10; keys with equal numbers, such
    // as "de-1" and "de-01", keep their stored order.
    std::stable_sort(members.begin(), members.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &member : std::as_const(members))
        keys->append(member.second);
}

// Expands one item of the "info" list: a trailing "-" asks for a numbered family, a trailing "*"
// for a named group or a plain prefix, and anything else is a key by itself. Duplicates and keys
// the player lacks may be appended; PlayerInfo filters them.
void AddInfoItem(const SamplePlayer &player, const QString &item, bool inGroup, QStringList *keys) {
    if (item.endsWith(u'-')) {
        AddFamily(player, item, keys);
    } else if (item.endsWith(u'*')) {
        const QString base = item.chopped(1);
        const auto group =
            std::find_if(kKeyGroups.begin(), kKeyGroups.end(), [&](const auto &g) { return g.first == base; });
        // "per*" becomes its ten keys, and the "de-" in "cmb*" goes on to AddFamily. Members are
        // expanded with inGroup set, so a "*" among them could only be a prefix and groups cannot
        // recurse into each other.
        if (!inGroup && group != kKeyGroups.end()) {
            for (const QString &member : group->second.split(u','))
                AddInfoItem(player, member, true, keys);
            return;
        }
        for (const auto &[key, value] : player.stats) {
            if (key.startsWith(base))
                keys->append(key);
        }
    } else {
        keys->append(item);
    }
}

SampleStatsReply PlayerInfo(const SamplePlayer &player, const QString &info) {
    // These two lead the reply whether or not the request names them; when "per*" names them
    // again, the seen set drops the repeat.
    QStringList keys = {u"pid"_s, u"nick"_s};
    for (const QString &item : info.split(u',', Qt::SkipEmptyParts))
        AddInfoItem(player, item.trimmed(), false, &keys);
    QSet<QString> seen;
    QList<std::pair<QString, QString>> columns;
    for (const QString &key : std::as_const(keys)) {
        // The first mention of a key fixes its place. HasStat is asked rather than testing the
        // value for emptiness, because a key with an empty value must still be sent.
        if (seen.contains(key) || !player.HasStat(key))
            continue;
        seen.insert(key);
        columns.append({key, player.Stat(key)});
    }
    ReplyWriter writer;
    writer.Line('H', {u"asof"_s});
    writer.Line('D', {AsOf()});
    // Some services send an empty value (two tabs in a row) rather than leave the column out.
    writer.Columns(columns, ReplyWriter::EmptyValues::Sent);
    return writer.Finish();
}

void PlayerLine(const SamplePlayer &player, ReplyWriter *writer) {
    writer->Line('H', {u"pid"_s, u"nick"_s, u"asof"_s});
    writer->Line('D', {player.pid, player.nick, AsOf()});
}

SampleStatsReply Awards(const SamplePlayer &player) {
    ReplyWriter writer;
    // Such a player gets no header at all, just the "O" line and a closing line with the count 1.
    if (player.bareAwards)
        return writer.Finish();
    PlayerLine(player, &writer);
    writer.Line('H', {u"award"_s, u"level"_s, u"when"_s, u"first"_s});
    for (const SampleAward &award : player.awards)
        writer.Line('D', {award.id, award.level, award.when, award.first});
    return writer.Finish();
}

SampleStatsReply Unlocks(const SamplePlayer &player) {
    ReplyWriter writer;
    PlayerLine(player, &writer);
    // An empty count is left out together with its column.
    writer.Columns({{u"enlisted"_s, player.unlocksEnlisted}, {u"officer"_s, player.unlocksOfficer}});
    writer.Line('H', {u"id"_s, u"state"_s});
    for (const auto &[id, state] : player.unlocks)
        writer.Line('D', {id, state});
    return writer.Finish();
}

// Gives one row, that of the player asked for. The size is the fixed constant, not the number of
// sample players.
SampleStatsReply Leaderboard(const SamplePlayer &player) {
    ReplyWriter writer;
    writer.Line('H', {u"size"_s, u"asof"_s});
    writer.Line('D', {QString::number(kLeaderboardSize), AsOf()});
    writer.Columns({{u"n"_s, player.leaderboardPosition},
                    {u"pid"_s, player.pid},
                    {u"nick"_s, player.nick},
                    {u"score"_s, player.Stat(u"scor"_s)},
                    {u"totaltime"_s, player.Stat(u"time"_s)},
                    {u"playerrank"_s, player.Stat(u"rank"_s)},
                    {u"countrycode"_s, player.countryCode}});
    return writer.Finish();
}

// Unlike the other player replies this one carries neither PID nor "asof"; an empty change or
// decrease is left out.
SampleStatsReply RankInfo(const SamplePlayer &player) {
    ReplyWriter writer;
    writer.Columns(
        {{u"rank"_s, player.Stat(u"rank"_s)}, {u"chng"_s, player.rankChange}, {u"decr"_s, player.rankDecrease}});
    return writer.Finish();
}

// Finds players by the start of the nickname ("b") or the whole of it ("e"), ignoring case. No
// match is not an error: the reply then has its headers and no result rows. Offline players are
// listed too, as IsOffline is not asked here.
SampleStatsReply Search(const QList<SamplePlayer> &players, const QString &nick, const QString &where) {
    if (where != u"b"_s && where != u"e"_s)
        return Invalid(u"Unknown search kind"_s);
    QList<const SamplePlayer *> found;
    for (const SamplePlayer &player : players) {
        if (!IsKnown(player))
            continue;
        const bool match = where == u"b"_s ? player.nick.startsWith(nick, Qt::CaseInsensitive)
                                           : player.nick.compare(nick, Qt::CaseInsensitive) == 0;
        if (match)
            found.append(&player);
    }
    // Nicknames that differ only in case compare equal and keep the order of the player list, so
    // the same search always gives the same numbering.
    std::stable_sort(found.begin(), found.end(), [](const SamplePlayer *a, const SamplePlayer *b) {
        return a->nick.compare(b->nick, Qt::CaseInsensitive) < 0;
    });
    ReplyWriter writer;
    writer.Line('H', {u"asof"_s});
    writer.Line('D', {AsOf()});
    writer.Line('H', {u"n"_s, u"pid"_s, u"nick"_s, u"score"_s});
    // The "n" column is the place after sorting, counted from 1.
    for (qsizetype i = 0; i < found.size(); ++i)
        writer.Line('D', {QString::number(i + 1), found[i]->pid, found[i]->nick, found[i]->Stat(u"scor"_s)});
    return writer.Finish();
}

} // namespace

SampleStatsReply AnswerStatsRequest(const QList<SamplePlayer> &players, const QUrl &url) {
    QString path = url.path(QUrl::FullyDecoded);
    if (path.startsWith(u'/'))
        path.remove(0, 1);
    const QUrlQuery query(url);
    const auto has = [&](const QString &name) {
        return query.hasQueryItem(name);
    };
    // Gives an empty string for a parameter that is absent, so has() is needed to tell a missing
    // one from an empty one.
    const auto value = [&](const QString &name) {
        return query.queryItemValue(name, QUrl::FullyDecoded);
    };
    const auto is = [&](const QString &name) {
        return path.compare(name, Qt::CaseInsensitive) == 0;
    };
    // Shared path of the requests by PID. The order of the checks decides the answer: a missing
    // PID is code 104, then an offline player gets the offline reply even without a nickname, and
    // only then does an unknown player become code 107.
    const auto byPid = [&](auto build, const QString &part) -> SampleStatsReply {
        if (!has(u"pid"_s))
            return Invalid(u"Missing pid"_s);
        const SamplePlayer *player = FindByPid(players, value(u"pid"_s));
        if (player && IsOffline(*player, part))
            return Offline(*player);
        return player && IsKnown(*player) ? build(*player) : NotFound();
    };

    if (is(u"ASP/getplayerinfo.aspx"_s)) {
        if (!has(u"info"_s))
            return Invalid(u"Missing info"_s);
        // Must come before byPid, whose IsKnown check would turn the player's own code into 107.
        // The code also wins over an offline message. Other requests for such a player do go
        // through byPid.
        const SamplePlayer *unknown = FindByPid(players, value(u"pid"_s));
        if (unknown && unknown->unknownPidCode != 0)
            return ReplyWriter::Error(unknown->unknownPidCode, u"Invalid PID"_s);
        const QString info = value(u"info"_s);
        return byPid([&](const SamplePlayer &player) { return PlayerInfo(player, info); }, u"infos"_s);
    }
    if (is(u"ASP/getawardsinfo.aspx"_s))
        return byPid(Awards, u"awards"_s);
    if (is(u"ASP/getunlocksinfo.aspx"_s)) {
        // A PID takes precedence over a nickname. With neither, byPid reports the missing PID.
        if (has(u"pid"_s) || !has(u"nick"_s))
            return byPid(Unlocks, u"unlocks"_s);
        const SamplePlayer *player = FindByNick(players, value(u"nick"_s));
        if (player && IsOffline(*player, u"unlocks"_s))
            return Offline(*player);
        return player ? Unlocks(*player) : NotFound();
    }
    if (is(u"ASP/getleaderboard.aspx"_s)) {
        // Checked before the PID, so a request for another board gets code 104 whichever player it
        // names.
        if (value(u"type"_s) != u"score"_s || value(u"id"_s) != u"overall"_s)
            return Invalid(u"Only the overall score leaderboard is kept"_s);
        return byPid(Leaderboard, u"leaderboard"_s);
    }
    if (is(u"ASP/getrankinfo.aspx"_s))
        return byPid(RankInfo, u"rank"_s);
    if (is(u"ASP/searchforplayers.aspx"_s)) {
        if (!has(u"nick"_s))
            return Invalid(u"Missing nick"_s);
        // Without "where" the search is by the start of the nickname.
        return Search(players, value(u"nick"_s), has(u"where"_s) ? value(u"where"_s) : u"b"_s);
    }
    // Not a protocol reply: the body has no "O" or "E" line and no closing count.
    return {kNotFoundStatus, QByteArray("Not found\n")};
}
