#include "squad/squadgenerator.h"

#include "base/progress.h"
#include "base/replywait.h"
#include "base/settings.h"
#include "profile/notices.h"
#include "profile/publisher.h"
#include "stats/statsclient.h"
#include "stats/statsdocument.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <algorithm>

using namespace Qt::StringLiterals;

SquadGenerator::SquadGenerator(Progress &progress, Notices &notices, QObject *parent)
    : QObject(parent)
    , m_progress(progress)
    , m_notices(notices) {}

SquadFetch SquadGenerator::Fetch(const QList<TPIDNick> &members, const StatsServiceConfig &config,
                                 const QNetworkProxy &proxy) {
    SquadFetch fetched;
    m_members = members;
    const auto forget = qScopeGuard([this] { m_members.clear(); });
    m_progress.Start(kGaugeStepsPerMember * int(members.size()));
    m_shownMember = 0;
    m_progress.ShowNickname(members.isEmpty() ? QString() : members.constFirst().Nick);

    QStringList pids;
    for (const TPIDNick &member : members)
        pids.append(member.PID);
    TBF2 client(config);
    client.SetProxy(proxy);
    // Reading the members' promotion notices would clear them before the game could show them.
    client.SetLeftOut({piRank});
    connect(&client, &TBF2::RequestEnded, this, [this](int, TPlayersInfosKind kind) {
        m_progress.Step(kind == piInfos ? kInfosGaugeStep : kOtherGaugeStep);
    });
    connect(&client, &TBF2::PlayerRequestDone, this, &SquadGenerator::MemberDone);
    const QList<PlayerStats> players = client.FetchMany(pids);
    fetched.failure = client.LastFailure();

    for (const PlayerStats &player : players) {
        fetched.texts.append(player.document.Text());
        QStringList lines;
        FlattenStats(player.document, lines);
        fetched.flattened.append(lines);
    }
    fetched.board = BuildSquadScoreboard(fetched.flattened);
    return fetched;
}

void SquadGenerator::MemberDone(int index) {
    if (index != m_shownMember && index >= 0 && index < m_members.size()) {
        m_shownMember = index;
        m_progress.ShowNickname(m_members.at(index).Nick);
    }
    // Input too, while what could start another fetch is off: held back, it would arrive after the generation.
    QCoreApplication::processEvents();
}

void SquadGenerator::Publish(const SquadFetch &fetched, PublishingServices &publishing, const FtpSettings &ftp) {
    // A window closing meanwhile would cancel the first upload: nothing is written either.
    if (NetworkWaitsCancelled())
        return;
    const auto restore = qScopeGuard([this] { m_progress.EndPublishing(); });
    Publisher publisher(publishing, ftp);
    for (int member = 0; member < fetched.flattened.size(); ++member) {
        // A member the service did not find has nothing to publish, even when another member has a "nick" row.
        const QStringList &lines = fetched.flattened.at(member);
        const bool named =
            std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) { return line.startsWith(u"nick="_s); });
        if (!named)
            continue;
        const QString nick = fetched.board.Value(u"nick"_s, member);
        m_progress.BeginPublishing(nick);
        if (!ReportPublishResult(publisher.Publish(nick, fetched.texts.at(member)), m_notices))
            return;
    }
}

void SquadGenerator::Finish() {
    m_progress.Finish();
}
