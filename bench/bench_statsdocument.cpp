// Parses a full stats document (every section filled from realistic replies) 1,000 times and flattens the 1,000
// copies, the work the history charts do over a folder of saved files.

#include "stats/statsdocument.h"
#include "stats/statsprotocol.h"
#include "tests/support/statsreplies.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kCopies = 1000;

// Adds the columns in the order of the reading; a reading without columns leaves the section as it
// was.
void AddColumns(StatsDocument &document, QDomElement &section, const ColumnsReading &reading) {
    for (const StatColumn &column : reading.columns)
        document.AddValue(section, column.name, column.value);
}

// The document a fetch of all five kinds builds, without the network.
StatsDocument BuildDocument() {
    // The same pid goes into the made-up replies and to the readers that take one, so both sides
    // speak of one player.
    const QString pid = u"43812345"_s;
    const QString nick = u"Sgt_Pepper"_s;
    StatsDocument document;
    document.Start();
    QDomElement infos = document.AddSection(piInfos);
    AddColumns(document, infos, ReadPlayerInfo(DecodeReplyBody(StatsReplies::PlayerInfo(pid, nick)), pid));
    // The map columns join the player's in the one infos section.
    AddColumns(document, infos, ReadMapInfo(DecodeReplyBody(StatsReplies::MapInfo(pid, nick)), pid));
    QDomElement awards = document.AddSection(piAwards);
    // The loop runs over a member of a temporary result; binding to that member keeps the whole
    // result alive until the loop ends.
    for (const AwardLine &award : ReadAwards(DecodeReplyBody(StatsReplies::Awards(pid, nick))).awards)
        document.AddAward(awards, award.id, award.level, award.when, award.first);
    QDomElement unlocks = document.AddSection(piUnlocks);
    for (const UnlockLine &unlock : ReadUnlocks(DecodeReplyBody(StatsReplies::Unlocks(pid, nick))).unlocks)
        document.AddUnlock(unlocks, unlock.id, unlock.state);
    QDomElement leaderboard = document.AddSection(piLeaderBoard);
    AddColumns(document, leaderboard, ReadLeaderBoard(DecodeReplyBody(StatsReplies::LeaderBoard(pid, nick)), pid));
    QDomElement rank = document.AddSection(piRank);
    AddColumns(document, rank, ReadRank(DecodeReplyBody(StatsReplies::Rank())));
    return document;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    const StatsDocument source = BuildDocument();
    const QString text = source.Text();
    QStringList sample;
    FlattenStats(source, sample);
    out << u"document: %1 characters, %2 infos values, %3 flattened lines\n"_s.arg(text.size())
               .arg(source.Section(piInfos).childNodes().size())
               .arg(sample.size());

    QElapsedTimer timer;
    timer.start();
    // Built after the timer starts, so creating the 1,000 empty documents is part of the parse
    // time. The copies stay alive for the second measurement, which then walks separate documents
    // and not one again and again.
    std::vector<StatsDocument> copies(kCopies);
    for (StatsDocument &copy : copies) {
        if (!copy.Load(text))
            return 1;
    }
    const qint64 parseNs = timer.nsecsElapsed();

    timer.restart();
    qsizetype lines = 0;
    for (const StatsDocument &copy : copies) {
        // A new list for each copy, so its growth and release are part of the flatten time.
        QStringList flat;
        lines += FlattenStats(copy, flat);
    }
    const qint64 flattenNs = timer.nsecsElapsed();

    // With 1,000 copies the total in milliseconds and the microseconds a document are the same
    // number: 250,000,000 ns prints as 250.0 in both places.
    out << u"parse   %1 copies: %2 ms (%3 us a document)\n"_s.arg(kCopies)
               .arg(parseNs / 1e6, 0, 'f', 1)
               .arg(parseNs / 1e3 / kCopies, 0, 'f', 1);
    // The line count is the sum over the copies, not that of one document.
    out << u"flatten %1 copies: %2 ms (%3 us a document, %4 lines)\n"_s.arg(kCopies)
               .arg(flattenNs / 1e6, 0, 'f', 1)
               .arg(flattenNs / 1e3 / kCopies, 0, 'f', 1)
               .arg(lines);
    return 0;
}
