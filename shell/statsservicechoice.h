#pragma once

#include <QString>

class QSettings;

/// The stats service the user chose: one of the known services by name, or a base URL of their own, which wins;
/// and the time limit of each request.
struct StatsServiceChoice {
    QString service; ///< a known service's name
    QString host;    ///< a base URL ending in "/"; empty: the named service
    int timeoutSeconds = 20;

    friend bool operator==(const StatsServiceChoice &a, const StatsServiceChoice &b) {
        return a.service == b.service && a.host == b.host && a.timeoutSeconds == b.timeoutSeconds;
    }
    friend bool operator!=(const StatsServiceChoice &a, const StatsServiceChoice &b) { return !(a == b); }
};

inline constexpr int kMinServerTimeoutSeconds = 1;
inline constexpr int kMaxServerTimeoutSeconds = 600;

/// "Server/service", "Server/host" and "Server/timeout" as the stats client reads them: an unknown or missing
/// service is the default one, a missing or unusable time limit the default one.
StatsServiceChoice ReadStatsServiceChoice(const QSettings &settings);
/// Writes the three values; an empty host is removed, so that the service counts again.
void WriteStatsServiceChoice(QSettings &settings, const StatsServiceChoice &choice);

/// A base URL the stats client can use: http or https with a host, ending in "/". Empty when `text` is not one.
QString NormalizedServiceUrl(const QString &text);
