#include "stats/statsclient.h"

#include "base/httpclient.h"
#include "base/settings.h"
#include "stats/awardids.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

// Far above any real reply (a full player is a few kilobytes); a larger one is not the stats service talking.
constexpr qint64 kMaxStatsReplySize = 8 * 1024 * 1024;

const QString kUnknownNickname = u"Unknown"_s;
const QString kUnknownPid = u"-1"_s;

template <typename Ids> void AppendIds(QStringList &list, const Ids &ids) {
    for (const QStringView id : ids)
        list.append(id.toString());
}

} // namespace

TBF2::TBF2(QObject *parent)
    : TBF2(ReadStatsServiceConfig(), parent) {}

TBF2::TBF2(const StatsServiceConfig &config, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_http(new HttpClient(this)) {}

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
    QString found = nickname;
    QString pid;
    if (LookupPID(found, pid)) {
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
    const QString pid = m_pid;
    bool found = true;
    QString nickname;
    if (m_enabled && !pid.isEmpty()) {
        m_document.Start();
        if (m_playerInfos.Contains(piInfos)) {
            QDomElement section = m_document.AddSection(piInfos);
            FetchColumns(section, pid, StatsRequest::PlayerInfo, found, nickname);
            FetchColumns(section, pid, StatsRequest::MapInfo, found, nickname);
            emit RequestDone(piInfos);
        }
        if (m_playerInfos.Contains(piAwards) && found) {
            QDomElement section = m_document.AddSection(piAwards);
            FetchAwards(section, pid, found);
            emit RequestDone(piAwards);
        }
        if (m_playerInfos.Contains(piUnlocks) && found) {
            QDomElement section = m_document.AddSection(piUnlocks);
            FetchUnlocks(section, pid, found, nickname);
            emit RequestDone(piUnlocks);
        }
        if (m_playerInfos.Contains(piLeaderBoard) && found) {
            QDomElement section = m_document.AddSection(piLeaderBoard);
            FetchColumns(section, pid, StatsRequest::LeaderBoard, found, nickname);
            emit RequestDone(piLeaderBoard);
        }
        if (m_playerInfos.Contains(piRank) && found) {
            QDomElement section = m_document.AddSection(piRank);
            FetchColumns(section, pid, StatsRequest::Rank, found, nickname);
            emit RequestDone(piRank);
        }
        if (!found) {
            m_pid.clear();
            nickname.clear();
        } else if (nickname.isEmpty()) {
            QString lookedUp;
            if (LookupNickname(pid, lookedUp))
                nickname = lookedUp;
            else
                m_pid.clear();
        }
    }
    m_nickname = nickname;
}

void TBF2::FetchColumns(QDomElement &section, const QString &pid, StatsRequest request, bool &found,
                        QString &nickname) {
    const StatsReply reply = Get(request, pid);
    if (reply.error != StatsError::None) {
        m_document.AddError(section, SectionError::ConnectionFailed);
        return;
    }
    ColumnsReading reading;
    switch (request) {
    case StatsRequest::PlayerInfo:
        reading = ReadPlayerInfo(reply.text, pid);
        break;
    case StatsRequest::MapInfo:
        reading = ReadMapInfo(reply.text, pid);
        break;
    case StatsRequest::LeaderBoard:
        reading = ReadLeaderBoard(reply.text, pid);
        break;
    default:
        reading = ReadRank(reply.text);
        break;
    }
    if (reading.error == StatsError::Service) {
        found = false;
        m_document.AddError(section, SectionError::BadPid, pid);
    } else if (reading.error != StatsError::None) {
        m_document.AddError(section, SectionError::CantGetDatas);
    } else if (!AddColumns(section, reading.columns, &nickname)) {
        m_document.AddError(section, SectionError::ConnectionFailed);
    }
}

bool TBF2::AddColumns(QDomElement &section, const QList<StatColumn> &columns, QString *nickname) {
    for (const StatColumn &column : columns) {
        if (!m_document.AddValue(section, column.name, column.value))
            return false;
        if (column.name == u"nick" && !IsNoPlayerNickname(column.value))
            *nickname = column.value;
    }
    return true;
}

void TBF2::FetchAwards(QDomElement &section, const QString &pid, bool &found) {
    const StatsReply reply = Get(StatsRequest::Awards, pid);
    if (reply.error != StatsError::None) {
        m_document.AddError(section, SectionError::ConnectionFailed);
        return;
    }
    const AwardsReading reading = ReadAwards(reply.text);
    if (reading.error == StatsError::Service) {
        found = false;
        m_document.AddError(section, SectionError::BadPid, pid);
        return;
    }
    for (const AwardLine &award : reading.awards) {
        if (!m_document.AddAward(section, award.id, award.level, award.when, award.first)) {
            m_document.AddError(section, SectionError::ConnectionFailed);
            return;
        }
    }
}

void TBF2::FetchUnlocks(QDomElement &section, const QString &pid, bool &found, QString &nickname) {
    const StatsReply reply = Get(StatsRequest::Unlocks, pid);
    if (reply.error != StatsError::None) {
        m_document.AddError(section, SectionError::ConnectionFailed);
        return;
    }
    const UnlocksReading reading = ReadUnlocks(reply.text);
    if (reading.error == StatsError::Service) {
        found = false;
        m_document.AddError(section, SectionError::BadPid, pid);
        return;
    }
    for (const UnlockLine &unlock : reading.unlocks)
        m_document.AddUnlock(section, unlock.id, unlock.state);
    if (!reading.nickname.isEmpty())
        nickname = reading.nickname;
}

bool TBF2::LookupPID(QString &nickname, QString &pid) {
    std::optional<PlayerMatch> match;
    if (!nickname.isEmpty()) {
        const StatsReply reply = Get(StatsRequest::UnlocksByNick, nickname);
        if (reply.error == StatsError::None)
            match = ReadPlayerByNickname(reply.text, nickname);
        // Some services refuse the lookup by nickname; their player search still finds the exact name. A silent
        // server is not asked twice.
        if (!match && reply.error != StatsError::Timeout) {
            const StatsReply search = Get(StatsRequest::Search, nickname);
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
        nickname = kUnknownNickname;
        pid = kUnknownPid;
        return false;
    }
    nickname = match->nickname;
    pid = match->pid;
    return true;
}

bool TBF2::LookupNickname(const QString &pid, QString &nickname) {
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

StatsReply TBF2::Get(StatsRequest request, const QString &value) {
    HttpRequest httpRequest;
    httpRequest.url = RequestUrl(m_config.baseUrl, request, value);
    httpRequest.headers = {{"User-Agent", "GameSpyHTTP/1.0"}, {"Connection", "close"}};
    httpRequest.headers += m_config.headers;
    httpRequest.timeout = std::chrono::milliseconds(m_config.timeoutMs);
    httpRequest.maxReplySize = kMaxStatsReplySize;

    const HttpResult result = m_http->Get(httpRequest);
    StatsReply reply;
    reply.httpStatus = result.httpStatus;
    switch (result.error) {
    case HttpError::None:
        reply.text = DecodeReplyBody(result.body);
        break;
    case HttpError::HttpStatus:
        reply.error = StatsError::HttpStatus;
        break;
    case HttpError::Timeout:
        reply.error = StatsError::Timeout;
        break;
    case HttpError::Network:
    case HttpError::TooLarge:
    case HttpError::WaitRefused:
    case HttpError::Aborted:
        reply.error = StatsError::Network;
        break;
    }
    return reply;
}
