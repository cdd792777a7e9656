/*
 * Turns the user's settings into the base URL, headers, timeout and connection limit a stats
 * client works with. Reading starts from the service named in the settings, or the first of the
 * built-in table when that name is unknown, and then a custom host may replace the address.
 * Timeout and connections are read last and forced into range.
 */
#include "stats/statsservices.h"

#include <QSettings>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

const QList<KnownStatsService> &KnownStatsServices() {
    static const QList<KnownStatsService> services{
        {u"BF2Hub"_s, u"http://official.ranking.bf2hub.com/"_s, {{"Host", "BF2web.gamespy.com"}}},
        {u"PlayBF2"_s, u"http://bf2web.playbf2.ru/"_s, {}},
        {u"Gameppy"_s, u"http://gameppy.com/"_s, {}},
        {u"GameSpy"_s, u"http://BF2Web.gamespy.com/"_s, {}},
    };
    return services;
}

const KnownStatsService *FindStatsService(QStringView name) {
    const QList<KnownStatsService> &services = KnownStatsServices();
    const auto found = std::find_if(services.begin(), services.end(), [name](const KnownStatsService &service) {
        return name.compare(service.name, Qt::CaseInsensitive) == 0;
    });
    // The pointer aims into the static table, so it stays valid after the call.
    return found == services.end() ? nullptr : &*found;
}

StatsServiceConfig StatsServiceConfigFor(QStringView name) {
    const KnownStatsService *service = FindStatsService(name);
    if (!service)
        service = &KnownStatsServices().constFirst();
    StatsServiceConfig config;
    config.baseUrl = service->baseUrl;
    config.headers = service->headers;
    return config;
}

StatsServiceConfig ReadStatsServiceConfig(const QSettings &settings) {
    StatsServiceConfig config = StatsServiceConfigFor(settings.value(kServerServiceKey).toString());
    const QString host = settings.value(kServerHostKey).toString();
    if (!host.isEmpty()) {
        config.baseUrl = host;
        // The headers belong to the named service; its Host header would name the wrong server for
        // a custom address.
        config.headers.clear();
    }
    bool ok = false;
    const qlonglong seconds = settings.value(kServerTimeoutKey).toLongLong(&ok);
    // The most whole seconds whose milliseconds still fit an int: 2147483 s gives 2147483000 ms.
    constexpr qlonglong kMaxSeconds = std::numeric_limits<int>::max() / 1000;
    config.timeoutMs = int(1000 * (ok && seconds > 0 ? std::min(seconds, kMaxSeconds) : kDefaultServerTimeoutSeconds));
    const int connections = settings.value(kServerConnectionsKey).toInt(&ok);
    // A stored 0 becomes 1; an unreadable value means the maximum.
    config.connections =
        ok ? std::clamp(connections, 1, HttpClient::kMaxConnectionsPerHost) : HttpClient::kMaxConnectionsPerHost;
    return config;
}

StatsServiceConfig ReadStatsServiceConfig() {
    const QSettings settings(u"Tamsel"_s, u"sentrel"_s);
    return ReadStatsServiceConfig(settings);
}
