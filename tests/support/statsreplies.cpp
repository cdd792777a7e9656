/*
 * Builds the tab-separated replies of the stats service in memory, with made-up but repeatable
 * values: numbers come from positions and seeds, not from chance, so two calls with the same
 * arguments give the same bytes. The builders collect lines or parallel lists of column names and
 * values, and `Wrap` adds the opening line and the closing length. The two error replies do
 * without `Wrap`, since they open with "E". `ServePlayer` registers the replies for one player on
 * a canned server.
 */
#include "statsreplies.h"

#include "cannedhttpserver.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace StatsReplies {

namespace {

// Shared by the replies that carry an "asof" column and go through `Wrap`, so they agree on the
// time.
constexpr int kAsOf = 1208800000;
// The ids have gaps, so a map's id is not its position among the columns.
const int kMapIds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 100, 101, 102, 103, 105, 110, 200, 201};

// Row('H', {"pid", "nick"}) gives "H\tpid\tnick". A header row and its data row must have equally
// many fields in the same order.
QString Row(QChar kind, const QStringList &fields) {
    return QString(kind) + u'\t' + fields.join(u'\t');
}

// Appends `count` numbered columns, to both lists in step. "wac" and "kd-" families get decimals
// from 0.50 to 4.40, the others whole numbers below 100000. With seed 1, "wtm-2" is 1013 + 2 * 977
// = 2967; with seed 4, "wac-0" is 0.5 + 28 / 10 = 3.30.
void AddFamily(QStringList &names, QStringList &values, const QString &prefix, int count, int seed) {
    for (int i = 0; i < count; ++i) {
        names.append(prefix + QString::number(i));
        values.append(prefix.endsWith(u"kd-") || prefix.startsWith(u"wac")
                          ? QString::number(0.5 + (seed * 7 + i * 3) % 40 / 10.0, 'f', 2)
                          : QString::number((seed * 1013 + i * 977) % 100000));
    }
}

} // namespace

// The length counts UTF-8 bytes, not characters, from the "O" up to and including the last LF
// before the "$" line. For `Rank` that is 2 + 17 + 9 = 28, so the reply ends with "$\t28\t$".
QByteArray Wrap(const QStringList &lines) {
    const QString body = (QStringList{u"O"_s} + lines).join(u'\n') + u'\n';
    const QByteArray bytes = body.toUtf8();
    return bytes + "$\t" + QByteArray::number(bytes.size()) + "\t$\n";
}

// Two identity columns, 56 plain ones and 168 from the numbered families make 226. Each name
// appended needs its value appended too, or all later columns shift against the header.
QByteArray PlayerInfo(const QString &pid, const QString &nick) {
    QStringList names{u"pid"_s, u"nick"_s};
    QStringList values{pid, nick};
    const QStringList plain{
        u"scor"_s, u"jond"_s, u"wins"_s, u"loss"_s, u"mode0"_s, u"mode1"_s, u"mode2"_s, u"time"_s, u"smoc"_s, u"cmsc"_s,
        u"osaa"_s, u"kill"_s, u"kila"_s, u"deth"_s, u"suic"_s,  u"bksk"_s,  u"wdsk"_s,  u"bbrs"_s, u"tcdr"_s, u"ban"_s,
        u"dtpm"_s, u"lbtl"_s, u"vrk"_s,  u"tsql"_s, u"tsqm"_s,  u"tlwf"_s,  u"mvks"_s,  u"vmks"_s, u"mvns"_s, u"mvrs"_s,
        u"vmns"_s, u"vmrs"_s, u"fkit"_s, u"fmap"_s, u"fveh"_s,  u"fwea"_s,  u"tnv"_s,   u"tgm"_s,  u"tgte"_s, u"twsc"_s,
        u"cpcp"_s, u"cacp"_s, u"dfcp"_s, u"heal"_s, u"rviv"_s,  u"rsup"_s,  u"rpar"_s,  u"dkas"_s, u"dsab"_s, u"cdsc"_s,
        u"rank"_s, u"kick"_s, u"ospm"_s, u"klpm"_s, u"klpr"_s,  u"dtpr"_s,
    };
    // The position sets the value, so neighbouring columns differ: "scor" at 0 is 1000, "jond" at
    // 1 is 1120086400, "wins" at 2 is 1074 and "osaa" at 10 is 1.25. Adding a key in the middle
    // changes the values of those after it.
    for (int i = 0; i < plain.size(); ++i) {
        names.append(plain.at(i));
        const QString &key = plain.at(i);
        if (key == u"mvns" || key == u"vmns")
            values.append(key == u"mvns" ? u"Victim_1"_s : u"Opponent_2"_s);
        else if (key == u"jond" || key == u"lbtl")
            values.append(QString::number(1120000000 + i * 86400));
        else if (key == u"osaa" || key.endsWith(u"pm") || key.endsWith(u"pr"))
            values.append(QString::number(0.25 + i / 10.0, 'f', 2));
        else
            values.append(QString::number(1000 + i * 37));
    }
    const QStringList weapon{u"wtm-"_s, u"wkl-"_s, u"wdt-"_s, u"wac-"_s, u"wkd-"_s};
    const QStringList vehicle{u"vtm-"_s, u"vkl-"_s, u"vdt-"_s, u"vkd-"_s, u"vkr-"_s};
    const QStringList army{u"atm-"_s, u"awn-"_s, u"alo-"_s, u"abr-"_s};
    const QStringList kit{u"ktm-"_s, u"kkl-"_s, u"kdt-"_s, u"kkd-"_s};
    // The seed runs on through all four groups, from 1 to 18, so the same index differs between
    // families: "wtm-0" is 1013, "vtm-0" with seed 6 is 6078.
    int seed = 1;
    for (const QString &prefix : weapon)
        AddFamily(names, values, prefix, 13, seed++);
    for (const QString &prefix : vehicle)
        AddFamily(names, values, prefix, 7, seed++);
    for (const QString &prefix : army)
        AddFamily(names, values, prefix, 10, seed++);
    for (const QString &prefix : kit)
        AddFamily(names, values, prefix, 7, seed++);
    return Wrap({u"H\tasof"_s, u"D\t%1"_s.arg(kAsOf), Row(u'H', names), Row(u'D', values)});
}

// Three families over the same maps, 62 columns with `pid` and `nick`. The seed tells the families
// apart: "mtm-0" is 993, "mwn-0" 1324 and "mls-0" 1655.
QByteArray MapInfo(const QString &pid, const QString &nick) {
    QStringList names{u"pid"_s, u"nick"_s};
    QStringList values{pid, nick};
    int seed = 3;
    for (const QString &prefix : {u"mtm-"_s, u"mwn-"_s, u"mls-"_s}) {
        for (const int map : kMapIds) {
            names.append(prefix + QString::number(map));
            values.append(QString::number((seed * 331 + map * 17) % 50000));
        }
        ++seed;
    }
    return Wrap({u"H\tasof"_s, u"D\t%1"_s.arg(kAsOf), Row(u'H', names), Row(u'D', values)});
}

QByteArray Awards(const QString &pid, const QString &nick) {
    QStringList lines{u"H\tpid\tnick\tasof"_s, u"D\t%1\t%2\t%3"_s.arg(pid, nick).arg(kAsOf),
                      u"H\taward\tlevel\twhen\tfirst"_s};
    const QStringList badges{u"1031105"_s, u"1031109"_s, u"1031113"_s, u"1031115"_s, u"1031119"_s,
                             u"1031120"_s, u"1031121"_s, u"1031406"_s, u"1031619"_s, u"1031923"_s,
                             u"1032415"_s, u"1190304"_s, u"1190507"_s, u"1190601"_s, u"1191819"_s,
                             u"1220104"_s, u"1220118"_s, u"1220122"_s, u"1220803"_s, u"1222016"_s,
                             u"1261119"_s, u"1261120"_s, u"1261109"_s, u"1261115"_s, u"1261121"_s};
    // Moves on by one day with each award line, so no two awards share a date and the lines are in
    // order of time. The 93 lines end well before `kAsOf`.
    int when = 1130000000;
    for (int b = 0; b < badges.size(); ++b) {
        // The badges take turns at having one, two or three levels, one line per level: the first
        // has level 1, the second 1 and 2, the third 1 to 3.
        for (int level = 1; level <= 1 + b % 3; ++level)
            lines.append(u"D\t%1\t%2\t%3\t0"_s.arg(badges.at(b)).arg(level).arg(when += 86400));
    }
    const QStringList medals{u"2020419"_s, u"2020719"_s, u"2020903"_s, u"2020913"_s, u"2020919"_s, u"2021322"_s,
                             u"2021403"_s, u"2021613"_s, u"2051902"_s, u"2051907"_s, u"2051919"_s, u"2190303"_s,
                             u"2190308"_s, u"2190309"_s, u"2190318"_s, u"2190703"_s, u"2191319"_s, u"2191608"_s,
                             u"2261913"_s, u"2261919"_s, u"2261613"_s, u"2261303"_s};
    for (int m = 0; m < medals.size(); ++m) {
        // Every fourth medal, starting with the first, has 0 here. For the others `when` is still
        // the previous award's date, so the first date lies four days before the medal's own.
        const int first = m % 4 == 0 ? 0 : when - 3 * 86400;
        lines.append(u"D\t%1\t%2\t%3\t%4"_s.arg(medals.at(m)).arg(1 + m % 5).arg(when += 86400).arg(first));
    }
    const QStringList ribbons{u"3040109"_s, u"3040718"_s, u"3150914"_s, u"3151920"_s, u"3190105"_s, u"3190118"_s,
                              u"3190318"_s, u"3190409"_s, u"3190605"_s, u"3190803"_s, u"3191305"_s, u"3211305"_s,
                              u"3212201"_s, u"3240102"_s, u"3240301"_s, u"3240703"_s, u"3241213"_s, u"3242303"_s,
                              u"3261919"_s, u"3261901"_s, u"3261819"_s, u"3261319"_s};
    for (const QString &ribbon : ribbons)
        lines.append(u"D\t%1\t1\t%2\t0"_s.arg(ribbon).arg(when += 86400));
    return Wrap(lines);
}

QByteArray Unlocks(const QString &pid, const QString &nick) {
    QStringList lines{u"H\tpid\tnick\tasof"_s, u"D\t%1\t%2\t%3"_s.arg(pid, nick).arg(kAsOf), u"H\tenlisted\tofficer"_s,
                      u"D\t0\t0"_s, u"H\tid\tstate"_s};
    const QStringList ids{u"11"_s, u"22"_s, u"33"_s,  u"44"_s,  u"55"_s,  u"66"_s,  u"77"_s,
                          u"88"_s, u"99"_s, u"111"_s, u"222"_s, u"333"_s, u"444"_s, u"555"_s};
    // "11" gets "s", "22" gets "n" and so on, seven of each.
    for (int i = 0; i < ids.size(); ++i)
        lines.append(u"D\t%1\t%2"_s.arg(ids.at(i), i % 2 == 0 ? u"s"_s : u"n"_s));
    return Wrap(lines);
}

// Only the PID and nickname vary; position, score, time, rank and country are fixed.
QByteArray LeaderBoard(const QString &pid, const QString &nick) {
    return Wrap({u"H\tsize\tasof"_s, u"D\t1234567\t%1"_s.arg(kAsOf),
                 u"H\tn\tpid\tnick\tscore\ttotaltime\tplayerrank\tcountrycode"_s,
                 u"D\t2345\t%1\t%2\t123456\t3600000\t12\tFR"_s.arg(pid, nick)});
}

QByteArray Rank() {
    return Wrap({u"H\trank\tchng\tdecr"_s, u"D\t12\t0\t0"_s});
}

QByteArray Search(const QStringList &entries) {
    QStringList lines{u"H\tasof"_s, u"D\t%1"_s.arg(kAsOf), u"H\tn\tpid\tnick"_s};
    for (int i = 0; i < entries.size(); ++i) {
        const QString &entry = entries.at(i);
        // Splits at the first "=", so "100=a=b" is PID 100 with the nickname "a=b". An entry
        // without "=" serves as both PID and nickname. The first column counts the entries from 1.
        const qsizetype equals = entry.indexOf(u'=');
        lines.append(u"D\t%1\t%2\t%3"_s.arg(i + 1).arg(entry.left(equals), entry.mid(equals + 1)));
    }
    return Wrap(lines);
}

QByteArray Error107() {
    return "E\t107\nH\terr\nD\tPlayer Not Found!\n$\t37\t$\n";
}

// Not for `Wrap`, which would put an "O" line first, but the length is counted the same way, in
// UTF-8 bytes. An empty code leaves a bare "E" without a tab.
QByteArray ErrorReply(const QString &code, const QString &message) {
    const QString error = code.isEmpty() ? u"E"_s : u"E\t"_s + code;
    const QByteArray body = (error + u"\nH\tasof\terr\nD\t1246320000\t"_s + message + u'\n').toUtf8();
    return body + "$\t" + QByteArray::number(body.size()) + "\t$\n";
}

void ServePlayer(CannedHttpServer &server, const QString &pid, const QString &nick) {
    server.SetReply(u"/ASP/getplayerinfo.aspx"_s, PlayerInfo(pid, nick));
    // The map request shares its path with the player request, so this reply is registered with
    // its query, PID included.
    server.SetReply(u"/ASP/getplayerinfo.aspx?info=mtm-,mwn-,mls-&pid="_s + pid, MapInfo(pid, nick));
    server.SetReply(u"/ASP/getawardsinfo.aspx"_s, Awards(pid, nick));
    server.SetReply(u"/ASP/getunlocksinfo.aspx"_s, Unlocks(pid, nick));
    server.SetReply(u"/ASP/getleaderboard.aspx"_s, LeaderBoard(pid, nick));
    server.SetReply(u"/ASP/getrankinfo.aspx"_s, Rank());
}

} // namespace StatsReplies
