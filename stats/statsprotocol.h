#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The stats service's requests and the reading of its tab-separated replies: pure functions over text.

/// The requests, numbered as the service's documentation numbers them.
enum class StatsRequest {
    PlayerInfo = 1,    ///< player information, by PID
    MapInfo = 2,       ///< per-map information, by PID
    Awards = 3,        ///< awards, by PID
    Unlocks = 4,       ///< unlocks and nickname, by PID
    LeaderBoard = 5,   ///< leaderboard position, by PID
    Rank = 6,          ///< rank change, by PID
    UnlocksByNick = 7, ///< unlocks, by nickname: finds a PID
    Search = 8,        ///< player search by a nickname fragment
};

/// How a request or the reading of its reply ended.
enum class StatsError {
    None,
    Network,    ///< not sent, refused, reset, cut short
    HttpStatus, ///< the server answered with a status other than 2xx
    Timeout,    ///< no complete answer within the time limit
    Parse,      ///< header or data line missing, or of different lengths
    Service,    ///< the service says there is no such player (error 107, or an error answer without data)
    ErrorReply, ///< the service answered with an error of its own ("Stats Database Offline"...)
};

/// Why the service, rather than a player, failed a request: what the user is told when a fetch found nobody.
struct ServiceFailure {
    enum class Kind {
        None,
        Timeout,       ///< no answer within the time limit
        Refused,       ///< the connection was refused
        HttpStatus,    ///< an HTTP status other than 2xx (redirects included: they are not followed)
        CutShort,      ///< the connection closed after the reply began, before it was complete
        TooLarge,      ///< the reply was larger than any stats reply
        NotHttp,       ///< no HTTP reply came: the connection closed without one, or what came was not HTTP
        NotStatsReply, ///< an HTTP reply, but none of its lines is a stats record
        HostNotFound,  ///< the service's host name is unknown
        BadAddress,    ///< the base URL is not an http or https URL
        Proxy,         ///< the proxy refused or failed
        Network,       ///< any other network failure
        ErrorReply,    ///< the service answered with an error reply that is no "no such player"
    };

    Kind kind = Kind::None;
    int httpStatus = 0;     ///< for HttpStatus
    int timeoutSeconds = 0; ///< for Timeout
    QString message;        ///< for ErrorReply: the service's own words, or its error code

    bool IsFailure() const { return kind != Kind::None; }
    friend bool operator==(const ServiceFailure &a, const ServiceFailure &b) {
        return a.kind == b.kind && a.httpStatus == b.httpStatus && a.timeoutSeconds == b.timeoutSeconds &&
               a.message == b.message;
    }
};

/// The cause in a few words: "no answer within 20 s", "connection refused", "HTTP status 500"...; empty for None.
QString ServiceFailureText(const ServiceFailure &failure);
/// What the user is told when a fetch found nobody because of it: "The stats service failed: " and the cause.
QString ServiceFailedMessage(const ServiceFailure &failure);

/// An error reply: a reply whose first line is an error line ("E", then perhaps a code), usually followed by a
/// header with an "err" column and a data line holding the service's message.
struct ErrorReply {
    QString code;    ///< the error line's code; empty when it has none
    QString message; ///< the message as the service wrote it (blanks simplified, long ones cut); may be empty
    /// The service says there is no such player: code 107, BF2Hub's 998, or the message "Player Not Found!".
    bool notFound = false;
};

/// The error reply the text is, or nothing when its first line (blank lines aside) is no error line: such a reply
/// is read normally, whatever error lines follow.
std::optional<ErrorReply> ReadErrorReply(QStringView text);

/// What a request brought back: the decoded body, or why there is none.
struct StatsReply {
    StatsError error = StatsError::None;
    int httpStatus = 0;
    QString text;
    /// For a failed request, and for a body that is no stats reply at all.
    ServiceFailure failure;
};

/// Path and query of a request up to its last part, which is the PID or nickname.
QString RequestPath(StatsRequest request);
/// Base URL, path and query, then `value` percent-encoded (RFC 3986; letters, digits and "-._~" unchanged).
/// The base is used as given: it must end in "/".
QUrl RequestUrl(const QString &base, StatsRequest request, const QString &value);

/// Reply bytes as text: a byte-order mark, else UTF-8, else Windows-1252.
QString DecodeReplyBody(QByteArrayView body);
/// Lines cut at CR LF, LF or CR; a final line end adds no empty line.
QStringList CutLines(QStringView text);
/// Fields of a reply line, cut at tabs only: two tabs in a row enclose an empty field, and blanks, double quotes
/// and every other character belong to the field as sent (the services never quote a field).
QStringList SplitFields(QStringView line);
/// True when the text is empty or one of its lines begins with a record kind of the protocol ("H", "D", "E", "O" or
/// "$", then a tab or the line's end): a web page or other garbage answered with status 200 is not.
bool IsStatsReplyText(QStringView text);
/// True when the text holds "E", tab, "107" anywhere: the service's "no player has this PID".
bool HasError107(QStringView text);
/// The service's way of writing "no nickname" in the unlocks reply.
bool IsNoPlayerNickname(QStringView nickname);

struct StatColumn {
    QString name;
    QString value;
};

struct ColumnsReading {
    StatsError error = StatsError::None;
    QList<StatColumn> columns;
};

/// Request 1. Error 107, an error line "E", "998" (BF2Hub's unknown PID), or any error line when no columns can be
/// read, gives StatsError::Service. The favourites `fkit`, `fmap`, `fveh` and `fwea` come out as the plain index
/// even when the service writes "time" before it (PlayBF2's "time1" reads 1).
ColumnsReading ReadPlayerInfo(const QString &text, const QString &pid);
/// Request 2, without the columns "pid" and "nick".
ColumnsReading ReadMapInfo(const QString &text, const QString &pid);
/// Request 5.
ColumnsReading ReadLeaderBoard(const QString &text, const QString &pid);
/// Request 6.
ColumnsReading ReadRank(const QString &text);

struct AwardLine {
    QString id;
    QString level;
    QString when;
    QString first;
};

struct AwardsReading {
    StatsError error = StatsError::None;
    QList<AwardLine> awards;
};

/// Request 3: every data line of exactly five fields, in reply order. A reply without any (BF2Hub answers "O" and
/// the "$" line alone for an account that never played) is an empty list, not an error.
AwardsReading ReadAwards(const QString &text);

struct UnlockLine {
    QString id;
    QString state;
};

struct UnlocksReading {
    StatsError error = StatsError::None;
    QList<UnlockLine> unlocks; ///< only the known unlock ids, in reply order
    QString nickname;          ///< empty when the reply names nobody
};

/// Request 4 for the unlocks section.
UnlocksReading ReadUnlocks(const QString &text);

struct PlayerMatch {
    QString pid;
    QString nickname;
};

/// Request 4 for the PID-to-nickname lookup: the nickname of the data line whose PID field holds `pid`.
std::optional<QString> ReadNicknameOfPid(const QString &text, const QString &pid);
/// Request 7: the PID and nickname as the service writes it; the last matching line wins.
std::optional<PlayerMatch> ReadPlayerByNickname(const QString &text, const QString &nickname);
/// Request 8: the matches in reply order.
QList<PlayerMatch> ReadSearchResults(const QString &text, const QString &fragment);
