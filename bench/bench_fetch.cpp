// Fetches from the sample stats service holding every reply back (50 ms by default), counted in request
// latencies: one player's fetch (six requests) and ten players' fetches together (sixty), with the requests going
// out together as the stats client sends them, and one after another (Server/connections 1) for comparison.
//
//     bench_fetch [DELAY_MS] [ROUNDS]        (default 50 5)

#include "base/httpclient.h"
#include "bench/medianrun.h"
#include "stats/statsclient.h"
#include "stats/statsprotocol.h"
#include "tools/sampleservice/samplestatsservice.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPlayers = 10;
const QString kFullPid = u"45183207"_s;

// Ten full players under PIDs of their own.
QList<SamplePlayer> TenPlayers(QStringList &pids) {
    QList<SamplePlayer> players;
    for (const SamplePlayer &sample : BuiltInSamplePlayers()) {
        if (sample.pid != kFullPid)
            continue;
        for (int i = 0; i < kPlayers; ++i) {
            SamplePlayer player = sample;
            player.pid = QString::number(46000000 + i);
            player.nick = sample.nick + QString::number(i);
            for (auto &[key, value] : player.stats) {
                if (key == u"pid")
                    value = player.pid;
                else if (key == u"nick")
                    value = player.nick;
            }
            pids.append(player.pid);
            players.append(player);
        }
    }
    return players;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList arguments = QCoreApplication::arguments();
    const int delay = arguments.size() > 1 ? arguments.at(1).toInt() : 50;
    const int rounds = arguments.size() > 2 ? std::max(1, arguments.at(2).toInt()) : 5;

    QStringList pids;
    SampleStatsService service(TenPlayers(pids));
    if (pids.size() != kPlayers || !service.Listen()) {
        out << "cannot start the sample service\n";
        return 1;
    }
    service.SetDelay(delay);

    // One request alone: the latency everything is counted in.
    HttpClient http;
    HttpRequest rank;
    rank.url = RequestUrl(service.BaseUrl().toString(), StatsRequest::Rank, pids.first());
    rank.headers = {{"User-Agent", "GameSpyHTTP/1.0"}, {"Connection", "close"}};
    const double latency = MedianRunMs(rounds, [&] { return http.Get(rank).error == HttpError::None; });

    for (const int connections : {HttpClient::kMaxConnectionsPerHost, 1}) {
        StatsServiceConfig config{service.BaseUrl().toString(), {}, 20000};
        config.connections = connections;

        TBF2 client(config);
        client.SetPID(pids.first());
        const double one = MedianRunMs(rounds, [&] {
            client.SetEnabled(false);
            client.SetEnabled(true);
            return client.PID() == pids.first();
        });
        const double ten = MedianRunMs(rounds, [&] {
            const QList<PlayerStats> players = client.FetchMany(pids);
            return std::all_of(players.begin(), players.end(), [](const PlayerStats &player) { return player.found; });
        });
        if (one < 0 || ten < 0) {
            out << "a fetch failed\n";
            return 1;
        }
        out << u"connections %1: one player %2 ms = %3 latencies; ten players %4 ms = %5 latencies\n"_s.arg(connections)
                   .arg(one, 0, 'f', 1)
                   .arg(one / latency, 0, 'f', 2)
                   .arg(ten, 0, 'f', 1)
                   .arg(ten / latency, 0, 'f', 2);
    }
    out << u"one request: %1 ms (service delay %2 ms), median of %3 rounds\n"_s.arg(latency, 0, 'f', 1)
               .arg(delay)
               .arg(rounds);
    return 0;
}
