#include "profile/statsarchive.h"
#include "stats/statsclient.h"
#include "tools/sampleservice/sampleimagestore.h"
#include "tools/sampleservice/sampleseason.h"
#include "tools/sampleservice/samplestatsservice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSeasonWeeks = 26;
constexpr int kSessionsPerWeek = 12;
constexpr const char *kSeasonPid = "45183207";

// A season of weekly snapshots of the full sample player as automatic saves, the last one a week ago: what a
// player who fetched once a week would have gathered. Fetched from `service` as the window fetches.
int WriteSeason(const SampleStatsService &service, const QString &folder, QTextStream &err) {
    StatsServiceConfig config;
    config.baseUrl = service.BaseUrl().toString();
    TBF2 client(config);
    client.SetPID(QString::fromLatin1(kSeasonPid));
    client.SetEnabled(true);
    if (client.PID().isEmpty()) {
        err << "The sample player could not be fetched." << Qt::endl;
        return 1;
    }
    // One more than the weeks: the last of the season is the player as the service has it now.
    QStringList season = SampleSeason(client.Document().Text(), kSeasonWeeks + 1, kSessionsPerWeek);
    season.removeLast();
    if (!QDir().mkpath(folder)) {
        err << "Cannot create " << folder << "." << Qt::endl;
        return 1;
    }
    const QDateTime lastWeek = QDateTime::currentDateTime().addDays(-7);
    for (int week = 0; week < season.size(); ++week) {
        const QDateTime when = lastWeek.addDays(-7LL * (season.size() - 1 - week));
        const QString name = client.Nickname() + u'_' + when.toString(u"yyyy-MM-dd_HH-mm-ss"_s) + u".xml"_s;
        const ArchiveResult written = WriteArchiveFile(QDir(folder).filePath(SanitizeFileName(name)), season.at(week));
        if (!written.ok) {
            err << written.error << Qt::endl;
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"sentrel-sample-service"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Serves made-up sample players over the stats protocol, and their pictures "
                                     u"as the image store does, on 127.0.0.1 until it is stopped."_s);
    parser.addHelpOption();
    const QCommandLineOption portOption(u"port"_s, u"Port to listen on (default: a free one)."_s, u"N"_s, u"0"_s);
    const QCommandLineOption delayOption(u"delay"_s, u"Milliseconds to hold back each reply."_s, u"MS"_s, u"0"_s);
    const QCommandLineOption seasonOption(
        u"write-season"_s, u"Write a season of weekly snapshots of the full sample player into DIR, then end."_s,
        u"DIR"_s);
    parser.addOption(portOption);
    parser.addOption(delayOption);
    parser.addOption(seasonOption);
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    bool delayOk = false;
    const int delay = parser.value(delayOption).toInt(&delayOk);
    if (!portOk || port > 65535 || !delayOk || delay < 0) {
        err << "Port must be 0 to 65535 and the delay a count of milliseconds." << Qt::endl;
        return 2;
    }

    // The store answers the picture paths of the same server, so one address serves both; it outlives the server.
    SampleImageStore pictures;
    SampleStatsService service;
    pictures.AddRoutes(service.Server());
    service.SetDelay(delay);
    if (!service.Listen(static_cast<quint16>(port))) {
        err << "Cannot listen on 127.0.0.1 port " << port << "." << Qt::endl;
        return 1;
    }
    if (parser.isSet(seasonOption))
        return WriteSeason(service, parser.value(seasonOption), err);
    out << service.BaseUrl().toString() << Qt::endl;
    for (const SamplePlayer &player : service.Players())
        err << player.pid << ' ' << player.nick << Qt::endl;
    return QCoreApplication::exec();
}
