#pragma once

#include "presentation/piechart.h"
#include "presentation/statrows.h"

#include <QLocale>

// The five two-column lists of the second page: player statistics (with its pie chart), top opponent, top victim,
// teamwork and combat.

struct PlayerStatsList {
    StatRowList rows;
    QString seriesTitle;
    QList<ChartSlice> slices; ///< greatest first
};

/// Score (with its share of all points), wins and losses (with their shares, the greater bold), the teamwork,
/// combat and commander scores and the points lost (with their shares, the greatest bold), then the score per round
/// when any round was won or lost. The chart shares out the four kinds of points.
PlayerStatsList PlayerStatsRows(const StatRowBuilder &builder, const QLocale &locale = QLocale::system());

enum class RelationKind { Opponent, Victim };

/// The top opponent or victim: one row with the nickname, the rank picture as icon, the kills and the PID (which is
/// not drawn); no row when the service names nobody. The row data's `Text` is the PID when it is a number, which is
/// what a click fetches.
StatRowList RelationRows(const StatRowBuilder &builder, RelationKind kind);

/// Teamwork score, flags, assists, heals, revives, resupplies, repairs and driver points. The rows at positions
/// 5 to 8 open a soldier: their row data's `Text` is the kit and variant of that soldier ("3_m").
StatRowList TeamworkRows(const StatRowBuilder &builder);

/// Position of the first and last teamwork row that opens a soldier.
inline constexpr int kFirstTeamworkSoldierRow = 5;
inline constexpr int kLastTeamworkSoldierRow = 8;

/// Combat score, kills and deaths (with shares, the greater bold together with its per-minute and per-round rows),
/// score per minute, the per-minute and per-round rows, the streaks (the greater bold) and the kill/death ratio,
/// aqua above 1 and red below.
StatRowList CombatRows(const StatRowBuilder &builder, const QLocale &locale = QLocale::system());
