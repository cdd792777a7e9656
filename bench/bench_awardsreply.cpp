// An awards reply with a great many distinct badge ids, read into a stats document: first straight into the
// document, then through a whole fetch from a local service. A hostile service can send this much within the size
// cap of a reply; the time must grow with the count, not with its square.
//
//     bench_awardsreply [COUNT...]     (default 10000 100000)

#include "stats/statsclient.h"
#include "stats/statsdocument.h"
#include "stats/statsprotocol.h"
#include "tests/support/cannedhttpserver.h"
#include "tests/support/statsreplies.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

const QString kPid = u"43812345"_s;

// `count` distinct badge ids, each at level 1.
QByteArray ManyBadges(int count) {
    QByteArray reply = "O\nH\tpid\tnick\tasof\nD\t43812345\tSgt_Pepper\t1208800000\nH\taward\tlevel\twhen\tfirst\n";
    reply.reserve(reply.size() + qsizetype(count) * 28);
    for (int i = 0; i < count; ++i)
        reply += "D\t1" + QByteArray::number(i).rightJustified(6, '0') + "\t1\t1100000000\t0\n";
    return reply + "$\t" + QByteArray::number(reply.size()) + "\t$\n";
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QList<int> counts;
    for (const QString &argument : QCoreApplication::arguments().mid(1))
        counts.append(argument.toInt());
    if (counts.isEmpty())
        counts = {10000, 100000};

    CannedHttpServer server;
    if (!server.Start()) {
        out << "cannot listen on 127.0.0.1\n";
        return 1;
    }
    StatsReplies::ServePlayer(server, kPid, u"Sgt_Pepper"_s);

    for (const int count : std::as_const(counts)) {
        const QByteArray reply = ManyBadges(count);

        QElapsedTimer timer;
        timer.start();
        const AwardsReading reading = ReadAwards(DecodeReplyBody(reply));
        const qint64 readNs = timer.nsecsElapsed();
        timer.restart();
        StatsDocument document;
        QDomElement awards = document.AddSection(piAwards);
        for (const AwardLine &award : reading.awards)
            document.AddAward(awards, award.id, award.level, award.when, award.first);
        const qint64 documentNs = timer.nsecsElapsed();

        server.SetReply(u"/ASP/getawardsinfo.aspx"_s, reply);
        TBF2 client(StatsServiceConfig{server.BaseUrl(), {}, 60000});
        client.SetPlayerInfos({piAwards, piUnlocks});
        client.SetPID(kPid);
        timer.restart();
        client.SetEnabled(true);
        const qint64 fetchNs = timer.nsecsElapsed();
        const int elements = int(client.Document().Section(piAwards).childNodes().size());

        out << u"%1 badge ids (%2 KiB): reading the reply %3 ms, into the document %4 ms; whole fetch %5 ms, %6 award "
               u"elements\n"_s.arg(count)
                   .arg(reply.size() / 1024)
                   .arg(readNs / 1e6, 0, 'f', 1)
                   .arg(documentNs / 1e6, 0, 'f', 1)
                   .arg(fetchNs / 1e6, 0, 'f', 1)
                   .arg(elements);
        out.flush();
    }
    return 0;
}
