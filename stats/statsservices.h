#pragma once

#include "base/httpclient.h"

#include <QString>

class QSettings;

/// A stats service the program knows by name.
struct KnownStatsService {
    QString name;
    QString baseUrl;
    HttpHeaders headers; ///< sent with every request besides User-Agent and Connection
};

/// Where and how a stats client sends its requests.
struct StatsServiceConfig {
    QString baseUrl;
    HttpHeaders headers;
    int timeoutMs = 20000;
    /// Requests open to the service at once, 1 to 6.
    int connections = HttpClient::kMaxConnectionsPerHost;
};

// Settings keys of the stats service, under QSettings("Tamsel", "sentrel").
inline constexpr QStringView kServerServiceKey = u"Server/service";
inline constexpr QStringView kServerHostKey = u"Server/host";
inline constexpr QStringView kServerTimeoutKey = u"Server/timeout";
inline constexpr QStringView kServerConnectionsKey = u"Server/connections";
inline constexpr int kDefaultServerTimeoutSeconds = 20;

/// The built-in services; the first one is the default.
const QList<KnownStatsService> &KnownStatsServices();
/// The service of that name (letter case ignored), or nullptr.
const KnownStatsService *FindStatsService(QStringView name);
/// The configuration of a known service, or of the default one when the name is unknown.
StatsServiceConfig StatsServiceConfigFor(QStringView name);
/// The configuration the settings choose: "Server/host", when not empty, is the base URL as written (no extra
/// headers); else the service named by "Server/service"; the timeout is "Server/timeout" seconds (default 20);
/// "Server/connections" requests at once (default 6, at most 6, at least 1).
StatsServiceConfig ReadStatsServiceConfig(const QSettings &settings);
/// ReadStatsServiceConfig of the user's settings.
StatsServiceConfig ReadStatsServiceConfig();
