/*
 * Builds the player list and the value series as CSV text in memory. Lines go through CsvLine,
 * which quotes the fields and adds the line end; only the fixed player header is written directly.
 */
#include "history/historycsv.h"

#include "charts/chartquery.h"
#include "history/historydatabase.h"

using namespace Qt::StringLiterals;

namespace {

QString CsvLine(const QStringList &fields) {
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted.append(CsvField(field));
    return quoted.join(u',') + u'\n';
}

} // namespace

QString HistoryPlayersCsv(const QList<HistoryPlayer> &players) {
    QString text = u"service,pid,nickname,snapshots,first,last\n"_s;
    for (const HistoryPlayer &player : players) {
        text += CsvLine({player.service, player.pid, player.nickname, QString::number(player.snapshots),
                         HistoryTimeText(player.first), HistoryTimeText(player.last)});
    }
    return text;
}

QString HistorySeriesCsv(const HistorySeries &series) {
    QString text = CsvLine(QStringList{u"time"_s} + series.keys);
    // Row n of series.rows belongs to time n and follows the order of series.keys, so two keys
    // give three fields per line.
    for (qsizetype row = 0; row < series.times.size(); ++row)
        text += CsvLine(QStringList{HistoryTimeText(series.times.at(row))} + series.rows.at(row));
    return text;
}
