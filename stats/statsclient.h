#pragma once

#include "stats/playersinfos.h"
#include "stats/statsdocument.h"
#include "stats/statsprotocol.h"
#include "stats/statsservices.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <array>
#include <utility>

class HttpClient;
class QNetworkProxy;

/// A kind of information of a found player whose request failed: its section holds an error element instead of
/// what the player has, so the document is no whole snapshot and that section must never read as empty.
struct SectionFailure {
    TPlayersInfosKind kind = piInfos;
    ServiceFailure failure; ///< why; for a fetch ended by a time-out elsewhere, that time-out
};

/// "The stats service failed: " and each cause with the sections it failed, such as "The stats service failed:
/// Stats Database Offline (awards, unlocks)"; empty for no failure.
QString SectionsFailedMessage(const QList<SectionFailure> &failures);

/// One player of TBF2::FetchMany.
struct PlayerStats {
    QString pid;                          ///< as asked
    bool found = false;                   ///< the player's PID survived the fetch, as `PID` would have
    QString nickname;                     ///< empty when not found
    StatsDocument document;               ///< as a fetch of this PID alone leaves it; inactive for an empty PID
    ServiceFailure failure;               ///< the first failure of the service met for this player
    QList<SectionFailure> failedSections; ///< of a found player, in section order; empty for a whole snapshot
};

/// Fetches one player's statistics from the stats service into a stats document.
///
/// Writing `PID` or `PlayerInfos` with a new value, or `Enabled` with true, fetches at once and returns when the
/// document is complete; `RequestDone` is emitted after each kind of information. A fetch that finds no player
/// leaves `PID` and `Nickname` empty; `LastFailure` then tells whether the service failed. The requests of one
/// fetch go out together (at most `StatsServiceConfig::connections` at once, each with the configured time
/// limit) and their replies are handled in the documented order, as if they had come one after another; only the
/// final nickname lookup, which depends on them, follows. A request that gets no answer in time ends the fetch:
/// the sections not yet handled take their failure path without waiting, and nothing more is asked. Failures never
/// leave the client: they become error elements of the document, failed lookups or empty lists.
class TBF2 final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TBF2)
    Q_PROPERTY(QString PID READ PID WRITE SetPID)
    Q_PROPERTY(QString Nickname READ Nickname WRITE SetNickname)
    Q_PROPERTY(TPlayersInfos PlayerInfos READ PlayerInfos WRITE SetPlayerInfos)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(QStringList XML READ XML)

public:
    /// Uses the service the user's settings choose.
    explicit TBF2(QObject *parent = nullptr);
    explicit TBF2(const StatsServiceConfig &config, QObject *parent = nullptr);
    ~TBF2() override;

    QString PID() const { return m_pid; }
    /// A new value is stored, then fetched.
    void SetPID(const QString &pid);
    QString Nickname() const { return m_nickname; }
    /// A new value is looked up: when found, the nickname as the service writes it is stored and its PID written
    /// to `PID`; otherwise `PID` is written empty.
    void SetNickname(const QString &nickname);
    TPlayersInfos PlayerInfos() const { return m_playerInfos; }
    void SetPlayerInfos(TPlayersInfos infos);
    /// Kinds left out of the fetches from now on, whatever `PlayerInfos` says; stored only, it fetches nothing.
    /// Reading the rank clears the player's promotion notice on some services, before the game could show it.
    TPlayersInfos LeftOut() const { return m_leftOut; }
    void SetLeftOut(TPlayersInfos kinds) { m_leftOut = kinds; }
    bool Enabled() const { return m_enabled; }
    /// A new value is stored; true then fetches.
    void SetEnabled(bool enabled);
    /// The document's text, one line per entry; empty after a fetch while disabled or without PID.
    QStringList XML() const { return m_document.Lines(); }
    const StatsDocument &Document() const { return m_document; }
    const StatsServiceConfig &Config() const { return m_config; }
    /// Applies to the requests sent from now on.
    void SetConfig(const StatsServiceConfig &config) { m_config = config; }

    /// Nickname to PID (unlocks by nickname, then the player search for an exact match). On success `nickname`
    /// receives the nickname as the service writes it and `pid` the PID; otherwise "Unknown" and "-1".
    bool LookupPID(QString &nickname, QString &pid);
    /// PID to nickname; "Unknown" when not found or the request fails.
    bool LookupNickname(const QString &pid, QString &nickname);
    /// "PID=nickname" entries in reply order; empty when nothing matches or the request fails.
    QStringList SearchPlayers(const QString &fragment);

    /// Why the last fetch, lookup or search came back empty-handed when the service rather than the player was the
    /// cause: the first failure of the service it met (a time-out, a refused connection, an HTTP status, a reply
    /// cut short...), or Kind::None. A fetch whose service said "no such player" (error 107) reports None, whatever
    /// else failed. Set also when the player was found despite a failed request.
    ServiceFailure LastFailure() const { return m_failure; }
    /// The sections of the last fetch's player whose requests failed, in section order; empty when the player was
    /// not found or the document is a whole snapshot.
    const QList<SectionFailure> &FailedSections() const { return m_failedSections; }

    /// Fetches the kinds of `PlayerInfos` for several players together, all their requests sharing the connection
    /// limit, and returns one entry per PID in the order given, each as a fetch of that PID alone would end. A
    /// time-out ends the whole batch. Leaves `PID`, `Nickname`, `XML` and the document as they are, emits
    /// PlayerRequestDone instead of RequestDone, and fetches whatever `Enabled` says. Called while a fetch of this
    /// client runs, it fetches nothing.
    QList<PlayerStats> FetchMany(const QStringList &pids);
    /// An empty server means no proxy; user and password are sent only with basic authentication.
    void SetProxy(bool basicAuthentication, const QString &server, quint16 port, const QString &user,
                  const QString &password);
    /// The proxy as ProxyFromSettings gives it.
    void SetProxy(const QNetworkProxy &proxy);

    static QString EncodeElementName(const QString &id) { return ::EncodeElementName(id); }
    static QString DecodeElementName(const QString &name) { return ::DecodeElementName(name); }
    /// The 82 award ids: badges, medals, ribbons, then those of the expansion.
    static const QStringList &AwardIdList();
    /// The 14 unlock ids.
    static const QStringList &UnlockIdList();

signals:
    void RequestDone(TPlayersInfosKind kind);
    /// FetchMany's progress: a kind of information of the player at `index` of the PIDs is in its document. The
    /// players come in the order given, their kinds in the documented order, as RequestDone reports one fetch.
    void PlayerRequestDone(int index, TPlayersInfosKind kind);
    /// A request of a fetch is over: its reply came (it is read later, in the documented order), it failed, or it
    /// will not be sent. Every request a fetch starts ends once, as the network lets it; the player information is
    /// two requests. `index` is FetchMany's, -1 for the fetch of `PID`. What a progress gauge follows.
    void RequestEnded(int index, TPlayersInfosKind kind);

private:
    struct Batch;
    struct PlayerFetch;

    void FetchStats();
    bool Asked(TPlayersInfosKind kind) const;
    void StartRequests(PlayerFetch &fetch);
    void HandleReplies(PlayerFetch &fetch, Batch &batch);
    void ReportDone(const PlayerFetch &fetch, TPlayersInfosKind kind);
    void End(quint64 ticket); // an HttpTicket
    void FinishPlayers(QList<PlayerFetch *> fetches, Batch &batch);
    void FetchColumns(QDomElement &section, PlayerFetch &fetch, Batch &batch, StatsRequest request);
    void FetchAwards(QDomElement &section, PlayerFetch &fetch, Batch &batch);
    void FetchUnlocks(QDomElement &section, PlayerFetch &fetch, Batch &batch);
    void AddColumns(StatsDocument &document, QDomElement &section, const QList<StatColumn> &columns, QString *nickname);
    StatsReply Take(PlayerFetch &fetch, Batch &batch, StatsRequest request);
    bool FindPid(QString &nickname, QString &pid);
    bool FindNickname(const QString &pid, QString &nickname);
    QStringList Search(const QString &fragment);
    HttpRequest Request(StatsRequest request, const QString &value) const;
    StatsReply Get(StatsRequest request, const QString &value);
    StatsReply ToReply(const HttpResult &result);
    void Note(const ServiceFailure &failure);

    StatsServiceConfig m_config;
    HttpClient *m_http = nullptr;
    StatsDocument m_document;
    QString m_pid;
    QString m_nickname;
    TPlayersInfos m_playerInfos = TPlayersInfos::All();
    TPlayersInfos m_leftOut;
    bool m_enabled = false;
    bool m_fetching = false;
    ServiceFailure m_failure;
    QList<SectionFailure> m_failedSections;
    // The requests of the running fetch not yet over: FetchMany's index and the kind.
    QHash<quint64, std::pair<int, TPlayersInfosKind>> m_running; // by HttpTicket
};
