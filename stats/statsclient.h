#pragma once

#include "stats/playersinfos.h"
#include "stats/statsdocument.h"
#include "stats/statsprotocol.h"
#include "stats/statsservices.h"

#include <QObject>
#include <QStringList>

class HttpClient;
class QNetworkProxy;

/// Fetches one player's statistics from the stats service into a stats document.
///
/// Writing `PID` or `PlayerInfos` with a new value, or `Enabled` with true, fetches at once and returns when the
/// document is complete; `RequestDone` is emitted after each kind of information. A fetch that finds no player
/// leaves `PID` and `Nickname` empty. Requests run one after another through WaitForReply, each with the
/// configured time limit; failures never leave the client: they become error elements of the document, failed
/// lookups or empty lists.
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

private:
    void FetchStats();
    void FetchColumns(QDomElement &section, const QString &pid, StatsRequest request, bool &found, QString &nickname);
    void FetchAwards(QDomElement &section, const QString &pid, bool &found);
    void FetchUnlocks(QDomElement &section, const QString &pid, bool &found, QString &nickname);
    bool AddColumns(QDomElement &section, const QList<StatColumn> &columns, QString *nickname);
    StatsReply Get(StatsRequest request, const QString &value);

    StatsServiceConfig m_config;
    HttpClient *m_http = nullptr;
    StatsDocument m_document;
    QString m_pid;
    QString m_nickname;
    TPlayersInfos m_playerInfos = TPlayersInfos::All();
    bool m_enabled = false;
    bool m_fetching = false;
};
