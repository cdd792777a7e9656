#pragma once

#include "tests/support/windowfixture.h"
#include "tools/sampleservice/sampleplayer.h"
#include "tools/sampleservice/samplestatsreply.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>

#include <memory>

// The sample players served by the window fixture's service from a list the test changes between fetches, so a
// player can score, be promoted or earn an award from one fetch to the next.
class ChangingPlayers {
public:
    explicit ChangingPlayers(WindowFixture &fixture)
        : m_players(std::make_shared<QList<SamplePlayer>>(BuiltInSamplePlayers())) {
        fixture.service.AddRoute(QStringLiteral("/ASP/"), [players = m_players](const QHttpServerRequest &request) {
            const SampleStatsReply reply = AnswerStatsRequest(*players, request.url());
            return QHttpServerResponse("text/plain", reply.body);
        });
    }

    /// Sets a value of the player's information replies.
    void Set(const QString &pid, const QString &key, const QString &value) {
        for (SamplePlayer &player : *m_players) {
            if (player.pid != pid)
                continue;
            for (auto &stat : player.stats) {
                if (stat.first == key)
                    stat.second = value;
            }
        }
    }

    /// A new award line for the player.
    void Award(const QString &pid, const SampleAward &award) {
        for (SamplePlayer &player : *m_players) {
            if (player.pid == pid)
                player.awards.append(award);
        }
    }

private:
    std::shared_ptr<QList<SamplePlayer>> m_players;
};
