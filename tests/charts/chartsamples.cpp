/*
 * Fetches a player's stats document through a service run in the same process, edits it as plain
 * text and saves it as archive files. The edits use regular expressions on leaf elements, so the
 * rest of the text stays as fetched.
 */
#include "tests/charts/chartsamples.h"

#include "profile/statsarchive.h"
#include "stats/statsclient.h"
#include "stats/statsservices.h"
#include "tools/sampleservice/samplestatsservice.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace ChartSamples {

// The service is declared before the client, so it outlives it. Nothing here waits after
// SetEnabled, so the document must have arrived when that call returns; an empty PID then counts
// as a failed fetch.
QString FetchSampleDocument(const QString &pid) {
    SampleStatsService service;
    if (!service.Listen())
        return {};
    StatsServiceConfig config;
    config.baseUrl = service.BaseUrl().toString();
    TBF2 client(config);
    client.SetPID(pid);
    client.SetEnabled(true);
    if (client.PID().isEmpty())
        return {};
    return client.Document().Text();
}

QString WithValue(const QString &document, const QString &key, const QString &value) {
    // [^<]* matches plain text alone, so an element with children or attributes is left as it is.
    const QRegularExpression element(u"<%1>[^<]*</%1>"_s.arg(QRegularExpression::escape(key)));
    QString result = document;
    // Escaping keeps a value such as a<b from breaking the XML.
    return result.replace(element, u"<%1>%2</%1>"_s.arg(key, value.toHtmlEscaped()));
}

QString WithoutKey(const QString &document, const QString &key) {
    // The indent and the line end go too, so no blank line is left.
    const QRegularExpression element(u"[ \\t]*<%1>[^<]*</%1>\\n?"_s.arg(QRegularExpression::escape(key)));
    QString result = document;
    return result.remove(element);
}

bool WriteSnapshot(const QString &path, const QString &document) {
    return WriteArchiveFile(path, document).ok;
}

QStringList WriteSnapshots(const QString &folder, const QString &document, int count) {
    const QRegularExpression score(u"<scor>(\\d+)</scor>"_s);
    const QRegularExpression kills(u"<kill>(\\d+)</kill>"_s);
    const QRegularExpressionMatch scoreMatch = score.match(document);
    const QRegularExpressionMatch killMatch = kills.match(document);
    const qint64 firstScore = scoreMatch.hasMatch() ? scoreMatch.captured(1).toLongLong() : 0;
    const qint64 firstKills = killMatch.hasMatch() ? killMatch.captured(1).toLongLong() : 0;
    const QDateTime start(QDate(2009, 6, 1), QTime(10, 0), QTimeZone::utc());

    QStringList paths;
    for (int i = 0; i < count; ++i) {
        // With a first score of 100 the files hold 100, 137 and 174. A document without the
        // element stays without it.
        QString text = WithValue(document, u"scor"_s, QString::number(firstScore + 37 * i));
        text = WithValue(text, u"kill"_s, QString::number(firstKills + 3 * i));
        const QString path = QDir(folder).filePath(ArchiveFileName(u"Vargr_Tallon"_s, start.addSecs(3600LL * i)));
        // Files written before the failure stay in the folder.
        if (!WriteSnapshot(path, text))
            return {};
        paths.append(path);
    }
    return paths;
}

} // namespace ChartSamples
