#include "stats/statsclient.h"

#include "base/httpclient.h"
#include "base/settings.h"
#include "stats/awardids.h"

#include <QScopeGuard>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Far above any real reply (a full player is a few kilobytes); a larger one is not the stats service talking.
constexpr qint64 kMaxStatsReplySize = 8 * 1024 * 1024;

const QString kUnknownNickname = u"Unknown"_s;
const QString kUnknownPid = u"-1"_s;

ServiceFailure::Kind NetworkFailureKind(QNetworkReply::NetworkError error) {
    using Kind = ServiceFailure::Kind;
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return Kind::Refused;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return Kind::CutShort;
    case QNetworkReply::HostNotFoundError:
        return Kind::HostNotFound;
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolInvalidOperationError:
        return Kind::NotHttp;
    case QNetworkReply::ProtocolUnknownError:
        return Kind::BadAddress;
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return Kind::Proxy;
    default:
        return Kind::Network;
    }
}

TPlayersInfosKind KindOf(StatsRequest request) {
    switch (request) {
    case StatsRequest::Awards:
        return piAwards;
    case StatsRequest::Unlocks:
        return piUnlocks;
    case StatsRequest::LeaderBoard:
        return piLeaderBoard;
    case StatsRequest::Rank:
        return piRank;
    default:
        return piInfos;
    }
}

template <typename Ids> void AppendIds(QStringList &list, const Ids &ids) {
    for (const QStringView id : ids)
        list.append(id.toString());
}

} // namespace

QString SectionsFailedMessage(const QList<SectionFailure> &failures) {
    // One cause, the sections it failed: "Stats Database Offline (awards, unlocks)".
    QStringList causes;
    QList<QStringList> sections;
    for (const SectionFailure &failure : failures) {
        const QString cause = ServiceFailureText(failure.failure);
        qsizetype index = causes.indexOf(cause);
        if (index < 0) {
            causes.append(cause);
            sections.append(QStringList());
            index = causes.size() - 1;
        }
        sections[index].append(SectionElementName(failure.kind));
    }
    QStringList parts;
    for (qsizetype i = 0; i < causes.size(); ++i)
        parts.append(u"%1 (%2)"_s.arg(causes.at(i), sections.at(i).join(u", "_s)));
    return parts.isEmpty() ? QString() : u"The stats service failed: "_s + parts.join(u"; "_s);
}

// What a set of players being fetched together shares: once a request got no answer in time, nothing more is
// waited for or asked.
struct TBF2::Batch {
    bool ended = false;
    ServiceFailure failure; // the first of the batch
};

// One player's fetch: the requests started for it, by their number, and what its replies gave so far.
struct TBF2::PlayerFetch {
    QString pid;
    int index = -1; // of FetchMany's PIDs; -1 for the fetch of `PID`
    StatsDocument *document = nullptr;
    std::array<HttpTicket, 7> tickets{}; // index: StatsRequest 1 to 6
    bool found = true;
    QString nickname;
    ServiceFailure failure;
    QList<SectionFailure> failedSections;

    HttpTicket &Ticket(StatsRequest request) { return tickets[std::size_t(request)]; }
};

TBF2::TBF2(QObject *parent)
    : TBF2(ReadStatsServiceConfig(), parent) {}

TBF2::TBF2(const StatsServiceConfig &config, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_http(new HttpClient(this)) {
    m_http->SetConnectionsPerHost(m_config.connections);
    // A service silent to one request is silent to the others: one time-out ends them all.
    m_http->SetEndAllOnTimeout(true);
    connect(m_http, &HttpClient::RequestFinished, this, &TBF2::End);
}

TBF2::~TBF2() = default;

void TBF2::SetPID(const QString &pid) {
    if (pid == m_pid)
        return;
    m_pid = pid;
    FetchStats();
}

void TBF2::SetNickname(const QString &nickname) {
    if (nickname == m_nickname)
        return;
    m_failure = {};
    QString found = nickname;
    QString pid;
    if (FindPid(found, pid)) {
        m_nickname = found;
        SetPID(pid);
    } else {
        SetPID(QString());
    }
}

void TBF2::SetPlayerInfos(TPlayersInfos infos) {
    if (infos == m_playerInfos)
        return;
    m_playerInfos = infos;
    FetchStats();
}

void TBF2::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled)
        FetchStats();
}

void TBF2::FetchStats() {
    // A property written from a RequestDone handler is stored; it must not start a fetch inside the running one.
    if (m_fetching)
        return;
    m_fetching = true;
    const auto done = qScopeGuard([this] { m_fetching = false; });

    m_document.Clear();
    m_failedSections.clear();
    QString nickname;
    if (m_enabled && !m_pid.isEmpty()) {
        // A fetch without PID keeps what the nickname lookup before it found out.
        m_failure = {};
        m_document.Start();
        PlayerFetch fetch;
        fetch.pid = m_pid;
        fetch.document = &m_document;
        Batch batch;
        StartRequests(fetch);
        HandleReplies(fetch, batch);
        FinishPlayers({&fetch}, batch);
        if (!fetch.found)
            m_pid.clear();
        nickname = fetch.nickname;
        m_failure = fetch.failure;
        m_failedSections = fetch.failedSections;
    }
    m_nickname = nickname;
}

QList<PlayerStats> TBF2::FetchMany(const QStringList &pids) {
    QList<PlayerStats> players(pids.size());
    for (qsizetype i = 0; i < pids.size(); ++i)
        players[i].pid = pids.at(i);
    if (m_fetching)
        return players;
    m_fetching = true;
    const auto done = qScopeGuard([this] { m_fetching = false; });
    m_failure = {};

    std::vector<PlayerFetch> fetches(std::size_t(players.size()));
    QList<PlayerFetch *> asked;
    for (qsizetype i = 0; i < players.size(); ++i) {
        if (players.at(i).pid.isEmpty())
            continue;
        PlayerFetch &fetch = fetches[std::size_t(i)];
        fetch.pid = players.at(i).pid;
        fetch.index = int(i);
        fetch.document = &players[i].document;
        fetch.document->Start();
        StartRequests(fetch);
        asked.append(&fetch);
    }
    Batch batch;
    for (PlayerFetch *fetch : std::as_const(asked))
        HandleReplies(*fetch, batch);
    FinishPlayers(asked, batch);
    for (qsizetype i = 0; i < players.size(); ++i) {
        const PlayerFetch &fetch = fetches[std::size_t(i)];
        PlayerStats &player = players[i];
        player.found = !fetch.pid.isEmpty() && fetch.found;
        player.nickname = player.found ? fetch.nickname : QString();
        player.failure = fetch.failure;
        if (player.found)
            player.failedSections = fetch.failedSections;
    }
    m_failure = batch.failure;
    return players;
}

bool TBF2::Asked(TPlayersInfosKind kind) const {
    return m_playerInfos.Contains(kind) && !m_leftOut.Contains(kind);
}

// Every request of the kinds asked for, in their documented order; the connection limit sends them as it can.
void TBF2::StartRequests(PlayerFetch &fetch) {
    const auto start = [this, &fetch](StatsRequest request) {
        const HttpTicket ticket = m_http->Start(Request(request, fetch.pid));
        fetch.Ticket(request) = ticket;
        m_running.insert(ticket, {fetch.index, KindOf(request)});
    };
    if (Asked(piInfos)) {
        start(StatsRequest::PlayerInfo);
        start(StatsRequest::MapInfo);
    }
    if (Asked(piAwards))
        start(StatsRequest::Awards);
    if (Asked(piUnlocks))
        start(StatsRequest::Unlocks);
    if (Asked(piLeaderBoard))
        start(StatsRequest::LeaderBoard);
    if (Asked(piRank))
        start(StatsRequest::Rank);
}

// The replies in the documented order, as if each request had been sent after the one before it. "Bad PID" ends
// the sections after it: their requests are cancelled and their sections left out.
void TBF2::HandleReplies(PlayerFetch &fetch, Batch &batch) {
    StatsDocument &document = *fetch.document;
    if (Asked(piInfos)) {
        QDomElement section = document.AddSection(piInfos);
        FetchColumns(section, fetch, batch, StatsRequest::PlayerInfo);
        FetchColumns(section, fetch, batch, StatsRequest::MapInfo);
        ReportDone(fetch, piInfos);
    }
    if (Asked(piAwards) && fetch.found) {
        QDomElement section = document.AddSection(piAwards);
        FetchAwards(section, fetch, batch);
        ReportDone(fetch, piAwards);
    }
    if (Asked(piUnlocks) && fetch.found) {
        QDomElement section = document.AddSection(piUnlocks);
        FetchUnlocks(section, fetch, batch);
        ReportDone(fetch, piUnlocks);
    }
    if (Asked(piLeaderBoard) && fetch.found) {
        QDomElement section = document.AddSection(piLeaderBoard);
        FetchColumns(section, fetch, batch, StatsRequest::LeaderBoard);
        ReportDone(fetch, piLeaderBoard);
    }
    if (Asked(piRank) && fetch.found) {
        QDomElement section = document.AddSection(piRank);
        FetchColumns(section, fetch, batch, StatsRequest::Rank);
        ReportDone(fetch, piRank);
    }
    for (HttpTicket &ticket : fetch.tickets) {
        if (ticket == 0)
            continue;
        m_http->Cancel(ticket);
        End(std::exchange(ticket, 0));
    }
}

void TBF2::End(HttpTicket ticket) {
    const auto running = m_running.constFind(ticket);
    if (running == m_running.cend())
        return;
    const auto [index, kind] = *running;
    m_running.erase(running);
    emit RequestEnded(index, kind);
}

void TBF2::ReportDone(const PlayerFetch &fetch, TPlayersInfosKind kind) {
    if (fetch.index < 0)
        emit RequestDone(kind);
    else
        emit PlayerRequestDone(fetch.index, kind);
}

// The final nickname lookups of the players whose replies named nobody, sent together; a player whose service
// said "no such player" is no service failure.
void TBF2::FinishPlayers(QList<PlayerFetch *> fetches, Batch &batch) {
    QList<std::pair<PlayerFetch *, HttpTicket>> lookups;
    for (PlayerFetch *fetch : fetches) {
        if (!fetch->found) {
            fetch->nickname.clear();
            fetch->failure = {};
        } else if (fetch->nickname.isEmpty()) {
            if (batch.ended)
                fetch->found = false;
            else
                lookups.append({fetch, m_http->Start(Request(StatsRequest::Unlocks, fetch->pid))});
        }
    }
    for (const auto &[fetch, ticket] : std::as_const(lookups)) {
        const StatsReply reply = ToReply(m_http->Wait(ticket));
        std::optional<QString> found;
        if (reply.error == StatsError::None)
            found = ReadNicknameOfPid(reply.text, fetch->pid);
        if (!fetch->failure.IsFailure())
            fetch->failure = reply.failure;
        if (!batch.failure.IsFailure())
            batch.failure = reply.failure;
        if (found)
            fetch->nickname = *found;
        else
            fetch->found = false;
    }
    // Sections of a player found nowhere are no part of any snapshot.
    for (PlayerFetch *fetch : fetches) {
        if (!fetch->found)
            fetch->failedSections.clear();
    }
    // A time-out elsewhere in the batch is what ended this player's fetch too.
    for (PlayerFetch *fetch : fetches) {
        if (fetch->found || !batch.ended || fetch->failure.IsFailure())
            continue;
        fetch->failure = batch.failure;
    }
}

// The reply of one request of the player, once its turn has come. A request that got no answer in time ends the
// batch: the HTTP client has aborted what still ran or waited in line with it, so every later reply fails at once,
// and nothing more is asked.
StatsReply TBF2::Take(PlayerFetch &fetch, Batch &batch, StatsRequest request) {
    const HttpTicket ticket = std::exchange(fetch.Ticket(request), 0);
    StatsReply reply = ToReply(m_http->Wait(ticket));
    // One that ended as it was started, refused or aborted, is over now.
    End(ticket);
    if (reply.failure.kind == ServiceFailure::Kind::Timeout)
        batch.ended = true;
    if (!fetch.failure.IsFailure())
        fetch.failure = reply.failure;
    if (!batch.failure.IsFailure())
        batch.failure = reply.failure;
    if (reply.error != StatsError::None || reply.failure.IsFailure()) {
        const TPlayersInfosKind kind = KindOf(request);
        const bool noted = std::any_of(fetch.failedSections.begin(), fetch.failedSections.end(),
                                       [kind](const SectionFailure &failed) { return failed.kind == kind; });
        if (!noted) {
            SectionFailure failed{kind, reply.failure.IsFailure() ? reply.failure : batch.failure};
            if (!failed.failure.IsFailure())
                failed.failure.kind = ServiceFailure::Kind::Network;
            fetch.failedSections.append(failed);
        }
    }
    return reply;
}

void TBF2::FetchColumns(QDomElement &section, PlayerFetch &fetch, Batch &batch, StatsRequest request) {
    StatsDocument &document = *fetch.document;
    const StatsReply reply = Take(fetch, batch, request);
    if (reply.error != StatsError::None) {
        document.AddError(section, SectionError::ConnectionFailed);
        return;
    }
    ColumnsReading reading;
    switch (request) {
    case StatsRequest::PlayerInfo:
        reading = ReadPlayerInfo(reply.text, fetch.pid);
        break;
    case StatsRequest::MapInfo:
        reading = ReadMapInfo(reply.text, fetch.pid);
        break;
    case StatsRequest::LeaderBoard:
        reading = ReadLeaderBoard(reply.text, fetch.pid);
        break;
    default:
        reading = ReadRank(reply.text);
        break;
    }
    if (reading.error == StatsError::Service) {
        fetch.found = false;
        document.AddError(section, SectionError::BadPid, fetch.pid);
    } else if (reading.error != StatsError::None) {
        document.AddError(section, SectionError::CantGetDatas);
    } else {
        AddColumns(document, section, reading.columns, &fetch.nickname);
    }
}

// A column XML cannot hold is left out as a line of the wrong length is: one bad value never costs the others.
void TBF2::AddColumns(StatsDocument &document, QDomElement &section, const QList<StatColumn> &columns,
                      QString *nickname) {
    for (const StatColumn &column : columns) {
        if (document.AddValue(section, column.name, column.value) && column.name == u"nick" &&
            !IsNoPlayerNickname(column.value))
            *nickname = column.value;
    }
}

void TBF2::FetchAwards(QDomElement &section, PlayerFetch &fetch, Batch &batch) {
    StatsDocument &document = *fetch.document;
    const StatsReply reply = Take(fetch, batch, StatsRequest::Awards);
    if (reply.error != StatsError::None) {
        document.AddError(section, SectionError::ConnectionFailed);
        return;
    }
    const AwardsReading reading = ReadAwards(reply.text);
    if (reading.error == StatsError::Service) {
        fetch.found = false;
        document.AddError(section, SectionError::BadPid, fetch.pid);
        return;
    }
    // An award line the document cannot hold (an id that is no number...) is skipped, the rest kept.
    for (const AwardLine &award : reading.awards)
        document.AddAward(section, award.id, award.level, award.when, award.first);
}

void TBF2::FetchUnlocks(QDomElement &section, PlayerFetch &fetch, Batch &batch) {
    StatsDocument &document = *fetch.document;
    const StatsReply reply = Take(fetch, batch, StatsRequest::Unlocks);
    if (reply.error != StatsError::None) {
        document.AddError(section, SectionError::ConnectionFailed);
        return;
    }
    const UnlocksReading reading = ReadUnlocks(reply.text);
    if (reading.error == StatsError::Service) {
        fetch.found = false;
        document.AddError(section, SectionError::BadPid, fetch.pid);
        return;
    }
    for (const UnlockLine &unlock : reading.unlocks)
        document.AddUnlock(section, unlock.id, unlock.state);
    if (!reading.nickname.isEmpty())
        fetch.nickname = reading.nickname;
}

bool TBF2::LookupPID(QString &nickname, QString &pid) {
    m_failure = {};
    return FindPid(nickname, pid);
}

bool TBF2::FindPid(QString &nickname, QString &pid) {
    std::optional<PlayerMatch> match;
    ServiceFailure failure;
    if (!nickname.isEmpty()) {
        const StatsReply reply = ToReply(m_http->Get(Request(StatsRequest::UnlocksByNick, nickname)));
        failure = reply.failure;
        if (reply.error == StatsError::None)
            match = ReadPlayerByNickname(reply.text, nickname);
        // Some services refuse the lookup by nickname; their player search still finds the exact name. A silent
        // server is not asked twice.
        if (!match && reply.error != StatsError::Timeout) {
            const StatsReply search = ToReply(m_http->Get(Request(StatsRequest::Search, nickname)));
            // A search that answered has the last word: the refused lookup was the service's way, not a failure.
            failure = search.failure;
            if (search.error == StatsError::None) {
                for (const PlayerMatch &candidate : ReadSearchResults(search.text, nickname)) {
                    if (candidate.nickname == nickname) {
                        match = candidate;
                        break;
                    }
                    if (!match && candidate.nickname.compare(nickname, Qt::CaseInsensitive) == 0)
                        match = candidate;
                }
            }
        }
    }
    if (!match || match->pid.isEmpty()) {
        Note(failure);
        nickname = kUnknownNickname;
        pid = kUnknownPid;
        return false;
    }
    nickname = match->nickname;
    pid = match->pid;
    return true;
}

bool TBF2::LookupNickname(const QString &pid, QString &nickname) {
    m_failure = {};
    return FindNickname(pid, nickname);
}

bool TBF2::FindNickname(const QString &pid, QString &nickname) {
    std::optional<QString> found;
    if (!pid.isEmpty()) {
        const StatsReply reply = Get(StatsRequest::Unlocks, pid);
        if (reply.error == StatsError::None)
            found = ReadNicknameOfPid(reply.text, pid);
    }
    nickname = found.value_or(kUnknownNickname);
    return found.has_value();
}

QStringList TBF2::SearchPlayers(const QString &fragment) {
    m_failure = {};
    QStringList entries;
    if (fragment.isEmpty())
        return entries;
    const StatsReply reply = Get(StatsRequest::Search, fragment);
    if (reply.error != StatsError::None)
        return entries;
    for (const PlayerMatch &match : ReadSearchResults(reply.text, fragment))
        entries.append(match.pid + u'=' + match.nickname);
    return entries;
}

void TBF2::SetProxy(bool basicAuthentication, const QString &server, quint16 port, const QString &user,
                    const QString &password) {
    SetProxy(ProxyFromSettings(ProxySettings{basicAuthentication, server, port, user, password}));
}

void TBF2::SetProxy(const QNetworkProxy &proxy) {
    m_http->SetProxy(proxy);
}

const QStringList &TBF2::AwardIdList() {
    static const QStringList ids = [] {
        QStringList list;
        AppendIds(list, BadgeIds);
        AppendIds(list, MedalIds);
        AppendIds(list, RibbonIds);
        AppendIds(list, SFBadgeIds);
        AppendIds(list, SFMedalIds);
        AppendIds(list, SFRibbonIds);
        return list;
    }();
    return ids;
}

const QStringList &TBF2::UnlockIdList() {
    static const QStringList ids = [] {
        QStringList list;
        AppendIds(list, UnlockIds);
        return list;
    }();
    return ids;
}

HttpRequest TBF2::Request(StatsRequest request, const QString &value) const {
    HttpRequest httpRequest;
    httpRequest.url = RequestUrl(m_config.baseUrl, request, value);
    httpRequest.headers = {{"User-Agent", "GameSpyHTTP/1.0"}, {"Connection", "close"}};
    httpRequest.headers += m_config.headers;
    httpRequest.timeout = std::chrono::milliseconds(m_config.timeoutMs);
    httpRequest.maxReplySize = kMaxStatsReplySize;
    return httpRequest;
}

// One request alone, for the lookups: the service's failure is kept as the first one of the operation.
StatsReply TBF2::Get(StatsRequest request, const QString &value) {
    StatsReply reply = ToReply(m_http->Get(Request(request, value)));
    Note(reply.failure);
    return reply;
}

void TBF2::Note(const ServiceFailure &failure) {
    if (!m_failure.IsFailure())
        m_failure = failure;
}

StatsReply TBF2::ToReply(const HttpResult &result) {
    StatsReply reply;
    reply.httpStatus = result.httpStatus;
    ServiceFailure &failure = reply.failure;
    switch (result.error) {
    case HttpError::None:
        reply.text = DecodeReplyBody(result.body);
        if (!IsStatsReplyText(reply.text)) {
            failure.kind = ServiceFailure::Kind::NotStatsReply;
        } else if (const std::optional<ErrorReply> error = ReadErrorReply(reply.text); error && !error->notFound) {
            // A service whose database is down answers every request so: a failure, never a missing player.
            reply.error = StatsError::ErrorReply;
            failure.kind = ServiceFailure::Kind::ErrorReply;
            failure.message = !error->message.isEmpty() ? error->message
                              : !error->code.isEmpty()  ? u"error "_s + error->code
                                                        : QString();
        }
        break;
    case HttpError::HttpStatus:
        reply.error = StatsError::HttpStatus;
        failure.kind = ServiceFailure::Kind::HttpStatus;
        failure.httpStatus = result.httpStatus;
        break;
    case HttpError::Timeout:
        reply.error = StatsError::Timeout;
        failure.kind = ServiceFailure::Kind::Timeout;
        failure.timeoutSeconds = (m_config.timeoutMs + 999) / 1000;
        break;
    case HttpError::TooLarge:
        reply.error = StatsError::Network;
        failure.kind = ServiceFailure::Kind::TooLarge;
        break;
    case HttpError::Network:
        reply.error = StatsError::Network;
        failure.kind = NetworkFailureKind(result.networkError);
        // Closed before a status line came: whatever was sent, it was no HTTP reply.
        if (failure.kind == ServiceFailure::Kind::CutShort && result.httpStatus == 0)
            failure.kind = ServiceFailure::Kind::NotHttp;
        break;
    case HttpError::WaitRefused: // nothing was sent: the program was busy, not the service
    case HttpError::Aborted:     // ended here: the window closes, or the batch ended
        reply.error = StatsError::Network;
        break;
    }
    return reply;
}
