#include "tools/sampleservice/sampleimagestore.h"
#include "tools/sampleservice/samplestatsservice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"sentrel-sample-service"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Serves made-up sample players over the stats protocol, and their pictures "
                                     u"as the image store does, on 127.0.0.1 until it is stopped."_s);
    parser.addHelpOption();
    const QCommandLineOption portOption(u"port"_s, u"Port to listen on (default: a free one)."_s, u"N"_s, u"0"_s);
    const QCommandLineOption delayOption(u"delay"_s, u"Milliseconds to hold back each reply."_s, u"MS"_s, u"0"_s);
    parser.addOption(portOption);
    parser.addOption(delayOption);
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
    out << service.BaseUrl().toString() << Qt::endl;
    for (const SamplePlayer &player : service.Players())
        err << player.pid << ' ' << player.nick << Qt::endl;
    return QCoreApplication::exec();
}
