/*
 * Moves the chosen stats service between the settings and a StatsServiceChoice, and tidies a typed
 * base URL. Reading repairs unusable values, while writing stores the choice as it is, so a host
 * should go through NormalizedServiceUrl beforehand.
 */
#include "shell/statsservicechoice.h"

#include "stats/statsservices.h"

#include <QSettings>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

StatsServiceChoice ReadStatsServiceChoice(const QSettings &settings) {
    StatsServiceChoice choice;
    const KnownStatsService *service = FindStatsService(settings.value(kServerServiceKey).toString());
    // Takes the name from the table, not the stored text. The table must not be empty.
    choice.service = service ? service->name : KnownStatsServices().constFirst().name;
    choice.host = settings.value(kServerHostKey).toString().trimmed();
    bool ok = false;
    const qlonglong seconds = settings.value(kServerTimeoutKey).toLongLong(&ok);
    // Clamped as 64 bits before narrowing to int: 900 becomes 600, while 0, -5 or a word gives the
    // default.
    choice.timeoutSeconds =
        ok && seconds > 0 ? int(std::clamp<qlonglong>(seconds, kMinServerTimeoutSeconds, kMaxServerTimeoutSeconds))
                          : kDefaultServerTimeoutSeconds;
    return choice;
}

void WriteStatsServiceChoice(QSettings &settings, const StatsServiceChoice &choice) {
    settings.setValue(kServerServiceKey, choice.service);
    if (choice.host.isEmpty())
        settings.remove(kServerHostKey);
    else
        settings.setValue(kServerHostKey, choice.host);
    settings.setValue(kServerTimeoutKey, choice.timeoutSeconds);
    // Writes now rather than later, so that a failure shows in the settings' status at once.
    settings.sync();
}

QString NormalizedServiceUrl(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const QUrl url(trimmed, QUrl::StrictMode);
    // A query or fragment would end up holding the slash added below, so neither is accepted.
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https") ||
        url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return QString();
    QString normalized = url.toString();
    if (!normalized.endsWith(u'/'))
        normalized += u'/';
    return normalized;
}
