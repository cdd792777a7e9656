/*
 * Builds the addresses of the stats requests and turns their tab-separated replies into typed
 * readings, working on text alone with no network access and no changing state. Replies are cut
 * into lines, and each reader then picks its data lines by a mark, by their content or by their
 * number of fields. The column requests share ReadColumns, which pairs one header line with one
 * data line by position. Failures travel in the result: a StatsError in the readings, an empty
 * optional or an empty list in the lookups. ReadErrorReply and IsStatsReplyText judge a reply as a
 * whole and do not depend on the readers.
 */
#include "stats/statsprotocol.h"

#include "base/textcodec.h"
#include "stats/awardids.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// Readers look for this mark anywhere in a line, not only at its start, so it is a quick first
// filter; the checks on field count and content decide.
const QString kDataMark = u"D\t"_s;

// BF2Hub answers the player information of a PID it does not know with this code instead of 107.
constexpr QStringView kUnknownPidCode = u"998";

// The error codes that mean "no such player": the documented one and BF2Hub's.
constexpr QStringView kNoPlayerCode = u"107";

// Far longer than any message a service writes; a longer one is cut so that a warning box stays readable.
constexpr qsizetype kMaxErrorMessageLength = 200;

// The favourites, which PlayBF2 writes as "time" and the index ("time1").
constexpr std::array<QStringView, 4> kFavouriteKeys{u"fkit", u"fmap", u"fveh", u"fwea"};
constexpr QStringView kFavouritePrefix = u"time";

// Each line of the text, cut at CR LF, LF or CR, as a view into it; a final line end adds no empty line.
template <typename Visit> void ForEachLine(QStringView text, Visit visit) {
    // The visitor gets views into the text and must copy whatever it keeps. Example: "a", CR LF,
    // LF, "b" visits "a", an empty line and "b".
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        visit(text.mid(start, i - start));
        // CR LF is one line end; without this skip the LF would add an empty line after each CR.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // Only a last line without a line end is left here. After a final line end, start equals the
    // size and nothing more is visited.
    if (start < text.size())
        visit(text.mid(start));
}

// The first field must be exactly "E", without blanks around it, but the line may stand anywhere
// in the reply.
bool HasErrorLine(const QStringList &lines) {
    return std::any_of(lines.begin(), lines.end(),
                       [](const QString &line) { return SplitFields(line).value(0) == u"E"; });
}

// The size test comes first because an error line may be a bare "E", which has no second field to
// read.
bool HasUnknownPidLine(const QStringList &lines) {
    return std::any_of(lines.begin(), lines.end(), [](const QString &line) {
        const QStringList fields = SplitFields(line);
        return fields.size() >= 2 && fields.at(0) == u"E" && fields.at(1) == kUnknownPidCode;
    });
}

// Empty text is no number, and only ASCII 0 to 9 count; QChar::isDigit would also accept the
// digits of other scripts.
bool IsDigits(QStringView text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The document holds what a favourite means, the index, whichever service sent it; anything else stays as sent.
QString FavouriteIndex(const QString &value) {
    // A value shorter than the prefix gives an empty view here, so taking it before the prefix
    // test does no harm. "time12" becomes "12", while "time", "timex" and "12" come back
    // unchanged.
    const QStringView index = QStringView(value).mid(kFavouritePrefix.size());
    return value.startsWith(kFavouritePrefix) && IsDigits(index) ? index.toString() : value;
}

// Requests 1, 2, 5 and 6: one pass over the lines, the last header line and the last other data line win.
template <typename IsData>
ColumnsReading ReadColumns(const QStringList &lines, const QString &headerMark, IsData isData) {
    // These point into the list of lines, which must stay unchanged until the columns are built.
    // The header test runs first, so a line holding the header mark is never taken as data, even
    // when it would also pass isData.
    const QString *header = nullptr;
    const QString *data = nullptr;
    for (const QString &line : lines) {
        if (line.contains(headerMark))
            header = &line;
        else if (isData(line))
            data = &line;
    }
    ColumnsReading reading;
    if (!header || !data) {
        reading.error = StatsError::Parse;
        return reading;
    }
    const QStringList names = SplitFields(*header);
    const QStringList values = SplitFields(*data);
    // Names and values are matched by position only, so a missing or extra field would shift
    // values onto wrong names. Equal lengths also keep values.at(i) in range below.
    if (names.size() != values.size()) {
        reading.error = StatsError::Parse;
        return reading;
    }
    reading.columns.reserve(names.size());
    // Field 0 is the line kind, not a column. A header "H", "rank", "x" with data "D", "7", "0"
    // gives rank=7 and x=0.
    for (qsizetype i = 1; i < names.size(); ++i)
        reading.columns.append({names.at(i), values.at(i)});
    return reading;
}

ColumnsReading ReadColumnsByPid(const QString &text, const QStringList &lines, const QString &headerMark,
                                const QString &pid) {
    // Error 107 is tested before any column is read, so it wins over a header and data line in the
    // same text. Otherwise the last non-header line that holds the PID is the data line.
    if (HasError107(text))
        return {StatsError::Service, {}};
    return ReadColumns(lines, headerMark, [&pid](const QString &line) { return line.contains(pid); });
}

} // namespace

QString ServiceFailureText(const ServiceFailure &failure) {
    using Kind = ServiceFailure::Kind;
    // There is no default label, so a compiler that checks enum switches can warn about a kind
    // left out. Network leaves the switch and shares the final text with values outside the enum.
    switch (failure.kind) {
    case Kind::None:
        return {};
    case Kind::Timeout:
        return u"no answer within %1 s"_s.arg(failure.timeoutSeconds);
    case Kind::Refused:
        return u"connection refused"_s;
    case Kind::HttpStatus:
        // 302 reads "HTTP status 302 (a redirect, not followed)", while 404 reads "HTTP status
        // 404".
        if (failure.httpStatus >= 300 && failure.httpStatus < 400)
            return u"HTTP status %1 (a redirect, not followed)"_s.arg(failure.httpStatus);
        return u"HTTP status %1"_s.arg(failure.httpStatus);
    case Kind::CutShort:
        return u"reply cut short"_s;
    case Kind::TooLarge:
        return u"reply too large"_s;
    case Kind::NotHttp:
        return u"no HTTP reply"_s;
    case Kind::NotStatsReply:
        return u"the reply is not a stats service reply"_s;
    case Kind::HostNotFound:
        return u"host not found"_s;
    case Kind::BadAddress:
        return u"the address is not an http or https URL"_s;
    case Kind::Proxy:
        return u"the proxy failed"_s;
    case Kind::ErrorReply:
        return failure.message.isEmpty() ? u"an error reply"_s : failure.message;
    case Kind::Network:
        break;
    }
    return u"network error"_s;
}

QString ServiceFailedMessage(const ServiceFailure &failure) {
    return u"The stats service failed: "_s + ServiceFailureText(failure);
}

std::optional<ErrorReply> ReadErrorReply(QStringView text) {
    const QStringList lines = CutLines(text);
    // Blank lines before the error line are skipped. Text made of blank lines only ends with first
    // equal to the size, and must return before lines.at(first) is used.
    qsizetype first = 0;
    while (first < lines.size() && lines.at(first).trimmed().isEmpty())
        ++first;
    if (first == lines.size())
        return std::nullopt;
    // value() gives empty text for a missing field, so a bare "E" line is accepted and leaves the
    // code and message empty. The kind is trimmed here, unlike in HasErrorLine.
    const QStringList errorLine = SplitFields(lines.at(first));
    if (errorLine.value(0).trimmed() != u"E")
        return std::nullopt;
    ErrorReply reply;
    reply.code = errorLine.value(1).trimmed();
    // The message: a third field of the error line, else the "err" column of the header and data lines after it.
    QString message = errorLine.value(2);
    // Column 0 is the line kind, so only a position above 0 is usable; -1 means that no "err"
    // column is known. With "E", then "H", "err", then "D", "Offline", the column becomes 1 and
    // the message "Offline". The search stops at the first message that is not blank.
    qsizetype column = -1;
    for (qsizetype i = first + 1; i < lines.size() && message.trimmed().isEmpty(); ++i) {
        const QStringList fields = SplitFields(lines.at(i));
        if (fields.value(0) == u"H")
            column = fields.indexOf(u"err"_s);
        else if (fields.value(0) == u"D" && column > 0)
            message = fields.value(column);
    }
    message = message.simplified();
    // The cut follows simplified(), so runs of blanks do not use up the limit. A cut message has
    // 200 UTF-16 units and the ellipsis.
    if (message.size() > kMaxErrorMessageLength)
        message = message.left(kMaxErrorMessageLength) + u'…';
    reply.message = message;
    // A lower-case copy without closing marks serves the comparison alone: "Player Not Found!"
    // becomes "player not found", while reply.message keeps the service's spelling.
    QString words = message.toLower();
    while (words.endsWith(u'!') || words.endsWith(u'.'))
        words.chop(1);
    reply.notFound = reply.code == kNoPlayerCode || reply.code == kUnknownPidCode || words == u"player not found";
    return reply;
}

bool IsStatsReplyText(QStringView text) {
    if (text.trimmed().isEmpty())
        return true;
    const QStringList lines = CutLines(text);
    return std::any_of(lines.begin(), lines.end(), [](const QString &line) {
        // Without a tab indexOf gives -1, and left(-1) returns the whole view, so a bare "O" line
        // counts. "Hello" does not, since the whole first field must match.
        const QStringView kind = QStringView(line).left(line.indexOf(u'\t'));
        return kind == u"H" || kind == u"D" || kind == u"E" || kind == u"O" || kind == u"$";
    });
}

QString RequestPath(StatsRequest request) {
    // Each path ends in "=" because RequestUrl appends the value directly, and has no leading
    // slash because the base ends in one.
    switch (request) {
    case StatsRequest::PlayerInfo:
        return u"ASP/getplayerinfo.aspx?info=per*,cmb*,twsc,cpcp,cacp,dfcp,kila,heal,rviv,rsup,rpar,tgte,dkas,dsab,"
               u"cdsc,rank,cmsc,kick,kill,deth,suic,ospm,klpm,klpr,dtpr,bksk,wdsk,bbrs,tcdr,"
               u"ban,dtpm,lbtl,osaa,vrk,tsql,tsqm,tlwf,mvks,vmks,mvn*,vmr*,fkit,fmap,fveh,fwea,wtm-,wkl-,wdt-,wac-,"
               u"wkd-,vtm-,vkl-,vdt-,vkd-,vkr-,atm-,awn-,alo-,abr-,ktm-,kkl-,kdt-,kkd-&pid="_s;
    case StatsRequest::MapInfo:
        return u"ASP/getplayerinfo.aspx?info=mtm-,mwn-,mls-&pid="_s;
    case StatsRequest::Awards:
        return u"ASP/getawardsinfo.aspx?pid="_s;
    case StatsRequest::Unlocks:
        return u"ASP/getunlocksinfo.aspx?pid="_s;
    case StatsRequest::LeaderBoard:
        return u"ASP/getleaderboard.aspx?type=score&id=overall&pid="_s;
    case StatsRequest::Rank:
        return u"ASP/getrankinfo.aspx?pid="_s;
    case StatsRequest::UnlocksByNick:
        return u"ASP/getunlocksinfo.aspx?nick="_s;
    case StatsRequest::Search:
        return u"ASP/searchforplayers.aspx?where=b&nick="_s;
    }
    return {};
}

QUrl RequestUrl(const QString &base, StatsRequest request, const QString &value) {
    // The value is encoded before the parts are joined, so its own "&" or "#" cannot change the
    // query: "a&b" is sent as "a%26b". fromEncoded then takes the bytes as already encoded.
    return QUrl::fromEncoded(base.toUtf8() + RequestPath(request).toLatin1() + QUrl::toPercentEncoding(value));
}

QString DecodeReplyBody(QByteArrayView body) {
    return DecodeText(body);
}

QStringList CutLines(QStringView text) {
    QStringList lines;
    ForEachLine(text, [&lines](QStringView line) { lines.append(line.toString()); });
    return lines;
}

QStringList SplitFields(QStringView line) {
    QStringList fields;
    // Empty fields are kept, so positions stay true, and an empty line still gives one empty
    // field.
    for (const QStringView field : line.split(u'\t'))
        fields.append(field.toString());
    return fields;
}

bool HasError107(QStringView text) {
    return text.contains(u"E\t107");
}

bool IsNoPlayerNickname(QStringView nickname) {
    return nickname == u"No_Player";
}

ColumnsReading ReadPlayerInfo(const QString &text, const QString &pid) {
    const QStringList lines = CutLines(text);
    // Code 998 wins even when columns could be read. Any other error line matters only after
    // reading the columns has failed with Parse.
    if (HasUnknownPidLine(lines))
        return {StatsError::Service, {}};
    ColumnsReading reading = ReadColumnsByPid(text, lines, u"H\tpid"_s, pid);
    // Some services answer an unknown PID with an error line of their own instead of error 107.
    if (reading.error == StatsError::Parse && HasErrorLine(lines))
        reading.error = StatsError::Service;
    // After an error the list is empty and this does nothing. Only the four favourite columns are
    // changed; another column starting with "time" keeps its value.
    for (StatColumn &column : reading.columns) {
        if (std::find(kFavouriteKeys.begin(), kFavouriteKeys.end(), column.name) != kFavouriteKeys.end())
            column.value = FavouriteIndex(column.value);
    }
    return reading;
}

ColumnsReading ReadMapInfo(const QString &text, const QString &pid) {
    ColumnsReading reading = ReadColumnsByPid(text, CutLines(text), u"H\tpid"_s, pid);
    // These two columns identify the player and are no map values. After an error the list is
    // empty, and erasing nothing leaves the error as it was.
    reading.columns.erase(
        std::remove_if(reading.columns.begin(), reading.columns.end(),
                       [](const StatColumn &column) { return column.name == u"pid" || column.name == u"nick"; }),
        reading.columns.end());
    return reading;
}

ColumnsReading ReadLeaderBoard(const QString &text, const QString &pid) {
    // The header is recognised by "H", a tab and a column name that begins with "n".
    return ReadColumnsByPid(text, CutLines(text), u"H\tn"_s, pid);
}

ColumnsReading ReadRank(const QString &text) {
    if (HasError107(text))
        return {StatsError::Service, {}};
    // No PID is given here, so the last line with the data mark that is not the header supplies
    // the values.
    return ReadColumns(CutLines(text), u"H\trank"_s, [](const QString &line) { return line.contains(kDataMark); });
}

AwardsReading ReadAwards(const QString &text) {
    AwardsReading reading;
    if (HasError107(text)) {
        reading.error = StatsError::Service;
        return reading;
    }
    // Read without a list of lines or of fields: a hostile reply may hold hundreds of thousands of lines.
    ForEachLine(text, [&reading](QStringView line) {
        // Four tabs mean exactly five fields. This also guarantees that the search for a tab below
        // always finds one.
        if (!line.contains(kDataMark) || line.count(u'\t') != 4)
            return;
        std::array<QStringView, 5> fields;
        qsizetype start = 0;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // The last field has no tab after it and runs to the line's end. In "D", "1031105",
            // "1", "100", "0" the first tabs are at 1 and 9, so field 1 is the 7 characters from
            // position 2.
            const qsizetype tab = i + 1 < fields.size() ? line.indexOf(u'\t', start) : line.size();
            fields[i] = line.mid(start, tab - start);
            start = tab + 1;
        }
        // Field 0, the line kind, is dropped. The strings are copied here because the views end
        // with the reply text.
        reading.awards.append({fields[1].toString(), fields[2].toString(), fields[3].toString(), fields[4].toString()});
    });
    return reading;
}

UnlocksReading ReadUnlocks(const QString &text) {
    UnlocksReading reading;
    if (HasError107(text)) {
        reading.error = StatsError::Service;
        return reading;
    }
    const QStringList lines = CutLines(text);
    // An error answer names nobody, whatever its message lines hold.
    const bool mayName = !HasErrorLine(lines);
    for (const QString &line : lines) {
        if (!line.contains(kDataMark))
            continue;
        const QStringList fields = SplitFields(line);
        // The field count tells the lines apart: three make an unlock, more make a line that may
        // name the player. Unknown unlock ids are dropped, and the last usable nickname wins.
        // Unlocks are still collected when the reply holds an error line.
        if (fields.size() == 3) {
            if (std::find(UnlockIds.begin(), UnlockIds.end(), fields.at(1)) != UnlockIds.end())
                reading.unlocks.append({fields.at(1), fields.at(2)});
        } else if (fields.size() > 3 && mayName && !IsNoPlayerNickname(fields.at(2))) {
            reading.nickname = fields.at(2);
        }
    }
    return reading;
}

std::optional<QString> ReadNicknameOfPid(const QString &text, const QString &pid) {
    const QStringList lines = CutLines(text);
    // An empty PID must be refused, because every string contains the empty string and any
    // player's line would match.
    if (pid.isEmpty() || HasError107(text) || HasErrorLine(lines))
        return std::nullopt;
    std::optional<QString> nickname;
    for (const QString &line : lines) {
        // Testing the whole line first avoids splitting lines that cannot match; the field test
        // below makes sure the PID stands in field 1. A later match replaces an earlier one.
        if (!line.contains(kDataMark) || !line.contains(pid))
            continue;
        const QStringList fields = SplitFields(line);
        // Three fields make an unlock line ("D", id, state), never the player's.
        if (fields.size() > 3 && fields.at(1).contains(pid) && !IsNoPlayerNickname(fields.at(2)))
            nickname = fields.at(2);
    }
    return nickname;
}

std::optional<PlayerMatch> ReadPlayerByNickname(const QString &text, const QString &nickname) {
    const QStringList lines = CutLines(text);
    // An empty nickname would match every data line, so it finds nobody.
    if (nickname.isEmpty() || HasError107(text) || HasErrorLine(lines))
        return std::nullopt;
    const QString wanted = nickname.toLower();
    std::optional<PlayerMatch> match;
    for (const QString &line : lines) {
        if (!line.contains(kDataMark) || !line.toLower().contains(wanted))
            continue;
        const QStringList fields = SplitFields(line);
        // Both sides are lower-cased and a part is enough: "bob" finds "Big Bob". The result
        // carries the service's spelling, not the one asked for.
        if (fields.size() >= 3 && fields.at(2).toLower().contains(wanted) && !IsNoPlayerNickname(fields.at(2)))
            match = PlayerMatch{fields.at(1), fields.at(2)};
    }
    return match;
}

QList<PlayerMatch> ReadSearchResults(const QString &text, const QString &fragment) {
    QList<PlayerMatch> matches;
    const QStringList lines = CutLines(text);
    // An error and a search without hits both give an empty list; a caller that must tell them
    // apart needs ReadErrorReply.
    if (HasError107(text) || HasErrorLine(lines))
        return matches;
    const QString wanted = fragment.toLower();
    for (const QString &line : lines) {
        if (!line.contains(kDataMark) || !line.toLower().contains(wanted))
            continue;
        const QStringList fields = SplitFields(line);
        // Search lines hold the PID in field 2 and the nickname in field 3, one place further than
        // in the unlocks reply. "D", "1", "500", "Bob" gives PID 500 and nickname Bob. An empty
        // fragment keeps every data line with at least four fields.
        if (fields.size() >= 4 && fields.at(3).toLower().contains(wanted))
            matches.append({fields.at(2), fields.at(3)});
    }
    return matches;
}
