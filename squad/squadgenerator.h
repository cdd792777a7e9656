#pragma once

#include "base/profilelists.h"
#include "squad/squadscoreboard.h"
#include "stats/playersinfos.h"
#include "stats/statsprotocol.h"
#include "stats/statsservices.h"

#include <QNetworkProxy>
#include <QObject>
#include <QStringList>

class Notices;
class Progress;
struct FtpSettings;
struct PublishingServices;

/// What one generation fetched: each member's document text and flattened lines, and the scoreboard of them.
struct SquadFetch {
    QStringList texts;
    QList<QStringList> flattened;
    SquadScoreboard board;
    /// The first failure of the service met, or Kind::None.
    ServiceFailure failure;
};

/// Fetches a squad's members and publishes them, reporting its progress and what went wrong. All members are fetched
/// together by one stats client (at most its connection limit at once per service), each member as a fetch of its PID
/// alone would end; the window takes input meanwhile.
class SquadGenerator final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SquadGenerator)

public:
    /// Gauge steps per member as each request ends: 3 for each of the two of the player information, 1 for each
    /// other kind.
    static constexpr int kInfosGaugeStep = 3;
    static constexpr int kOtherGaugeStep = 1;
    static constexpr int kGaugeStepsPerMember = 10;

    SquadGenerator(Progress &progress, Notices &notices, QObject *parent = nullptr);

    /// Fetches every member's five kinds of information with the progress shown, and builds the scoreboard. The
    /// progress stays up for Publish; Finish takes it down.
    SquadFetch Fetch(const QList<TPIDNick> &members, const StatsServiceConfig &config, const QNetworkProxy &proxy);

    /// Publishes each member the service found, in roster order, under the nickname of its scoreboard column, with
    /// the switches of `ftp` (whether publishing is on at all is the caller's question). The first failure is shown
    /// and ends the run: no later file of any member is written or sent.
    void Publish(const SquadFetch &fetched, PublishingServices &publishing, const FtpSettings &ftp);

    /// The progress taken down.
    void Finish();

private:
    void MemberDone(int index);

    Progress &m_progress;
    Notices &m_notices;
    QList<TPIDNick> m_members;
    int m_shownMember = -1;
};
