#pragma once

#include <QList>
#include <QString>

struct HistoryPlayer;
struct HistorySeries;

// The history as CSV, with "\n" line ends and fields quoted as the chart export quotes them.

/// The header "service,pid,nickname,snapshots,first,last", then a line per player, times as HistoryTimeText.
QString HistoryPlayersCsv(const QList<HistoryPlayer> &players);

/// The header "time" and the keys, then a line per snapshot: its time and each key's value as the service sent it,
/// empty where the snapshot lacks the key.
QString HistorySeriesCsv(const HistorySeries &series);
