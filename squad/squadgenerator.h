#pragma once

#include "base/profilelists.h"
#include "squad/squadscoreboard.h"
#include "stats/playersinfos.h"
#include "stats/statsprotocol.h"
#include "stats/statsservices.h"

#include <QNetworkProxy>
#include <QObject>
#include <QStringList>

struct FtpSettings;
struct PublishingServices;

/// What a squad generation needs of the window around it.
class SquadView {
public:
    SquadView() = default;
    virtual ~SquadView() = default;
    Q_DISABLE_COPY_MOVE(SquadView)

    /// The wait cursor, and the loading panel shown and painted with its gauge at 0 of `maximum`.
    virtual void ShowLoading(int maximum) = 0;
    /// Moves the gauge on and paints it.
    virtual void AdvanceLoading(int steps) = 0;
    /// The nickname under the loading panel's caption; empty clears it.
    virtual void ShowLoadingNick(const QString &nick) = 0;
    /// The normal cursor back, the loading panel hidden.
    virtual void HideLoading() = 0;
    /// The loading panel says "FTP" and the nickname, without its gauge, while a member is published.
    virtual void ShowPublishing(const QString &nick) = 0;
    /// The loading panel's caption and gauge as before ShowPublishing.
    virtual void EndPublishing() = 0;
    /// The warning of a failed upload.
    virtual void WarnUploadFailed(const QString &text) = 0;
    /// A publication file could not be written; `error` is the file system's message.
    virtual void ShowFileError(const QString &path, const QString &error) = 0;
};

/// What one generation fetched: each member's document text and flattened lines, and the scoreboard of them.
struct SquadFetch {
    QStringList texts;
    QList<QStringList> flattened;
    SquadScoreboard board;
    /// The first failure of the service met, or Kind::None.
    ServiceFailure failure;
};

/// Fetches a squad's members and publishes them, reporting to a SquadView. All members are fetched together by one
/// stats client (at most its connection limit at once per service), each member as a fetch of its PID alone would
/// end; the window takes input meanwhile.
class SquadGenerator final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SquadGenerator)

public:
    /// Gauge steps per member: 6 for the player information, 1 for each other kind.
    static constexpr int kInfosGaugeStep = 6;
    static constexpr int kOtherGaugeStep = 1;
    static constexpr int kGaugeStepsPerMember = 10;

    explicit SquadGenerator(SquadView &view, QObject *parent = nullptr);

    /// Fetches every member's five kinds of information with the loading panel shown, and builds the scoreboard.
    /// The panel stays up for Publish; Finish takes it down.
    SquadFetch Fetch(const QList<TPIDNick> &members, const StatsServiceConfig &config, const QNetworkProxy &proxy);

    /// Publishes each member the service found, in roster order, under the nickname of its scoreboard column, with
    /// the switches of `ftp` (whether publishing is on at all is the caller's question). The first failure is shown
    /// and ends the run: no later file of any member is written or sent.
    void Publish(const SquadFetch &fetched, PublishingServices &publishing, const FtpSettings &ftp);

    /// The loading panel hidden and its nickname emptied.
    void Finish();

private:
    void MemberDone(int index, TPlayersInfosKind kind);

    SquadView &m_view;
    QList<TPIDNick> m_members;
    int m_shownMember = -1;
};
