#pragma once

#include "presentation/piechart.h"
#include "presentation/rowdata.h"
#include "presentation/statrows.h"
#include "presentation/tablesort.h"

#include <QColor>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The six statistics tables of the second page: which entities they list, what each cell shows, the best values,
// the totals and average rows and the slices of their pie charts. The table widgets render these rows.

enum class StatsTableId { Armies, Maps, Weapons, Kits, Vehicles, Expansion };

inline constexpr StatsTableId kStatsTables[] = {StatsTableId::Armies, StatsTableId::Maps,     StatsTableId::Weapons,
                                                StatsTableId::Kits,   StatsTableId::Vehicles, StatsTableId::Expansion};

/// What a cell's marker says; a table draws it as the cell's font.
enum class CellMarker {
    Ordinary, ///< regular
    Best,     ///< the greatest value of its column: bold
    Totals,   ///< totals row: italic
    Average,  ///< average row: bold italic
};

struct TableCell {
    CellMarker marker = CellMarker::Ordinary;
    QString text; ///< as shown, without the " %" of a percentage column
};

struct TableRow {
    QString caption;
    int icon = -1;      ///< index into the shared 16 x 16 icon list; -1 for none
    QString pictureKey; ///< web picture shown as the row's icon instead (the armies' flags); empty for none
    TableRowKind kind = TableRowKind::Entity;
    /// `Text` is the entity's index (the map id for maps), which the detail views read; the caption for the two
    /// summary rows.
    RowDataPtr data;
    QList<TableCell> cells; ///< one per value column
};

/// The fixed layout of a table.
struct StatsTableLayout {
    QString listName;  ///< lv… of the table
    QString chartName; ///< ch… of its chart
    QString pageKey;   ///< key of its page (and its chart's title)
    QStringList headerKeys;
    QList<ColumnKind> kinds; ///< per column, the name column first
    /// The two columns whose difference tints a row (wins − losses, kills − deaths); none for the expansion.
    std::optional<std::pair<int, int>> balanceColumns;
};

const StatsTableLayout &TableLayout(StatsTableId table);

/// A table as filled: rows in fill order (the entities, then totals and average) and its chart.
struct StatsTable {
    QList<TableRow> rows;
    QString chartTitle;
    QString seriesTitle;
    QList<ChartSlice> slices; ///< greatest first
    /// Per value column, the entity with the greatest value (the first entity when none has one).
    QList<int> bestEntities;
    /// The entity with the greatest time (the first column), -1 when none has any time: the most played.
    int mostPlayed = -1;
};

/// Fills a table from the document's values in two passes: first the totals and best value of each column over all
/// entities (a vehicle category without a row included), then one row per shown entity and the two summary rows.
/// Values that are absent or not numbers (a service's "NOT VAILABLE") are missing: an empty cell that adds
/// nothing and is never best. Decimals use the locale's separator.
StatsTable BuildStatsTable(StatsTableId table, const StatRowBuilder &builder,
                           const QLocale &locale = QLocale::system());

/// The most played army: the one the army table finds best in its time column; the first one on ties, -1 when no
/// army has any time (a player who never played has no favourite army). The overview's most-played army is this
/// one.
int MostPlayedArmyIndex(const StatValueReader &statValue);

/// A map's caption: the game's level name for a known map, else "Map " and its id (a map of a booster pack or a
/// later patch that the name tables do not know).
QString MapCaption(int mapId, const TextLookup &text);

/// The caption of a summary row: "=>" and the localized text, upper case (ASCII letters only).
QString SummaryCaption(const QString &key, const TextLookup &text);

/// A cell as drawn: its text, followed by " %" in a percentage column when there is a value.
QString PaintedCellText(const TableCell &cell, ColumnKind kind);

/// The colour of a row whose balance cells read `plus` and `minus`: aqua when plus − minus is above 0, red below,
/// invalid (the list's own) at 0 and when either cell is empty or not a whole number (a missing value tells no
/// balance).
QColor BalanceColour(const QString &plus, const QString &minus);

/// Column widths of a table whose rows are `width` pixels wide: the name column twice as wide as each of the others,
/// all of them sharing width ÷ (columns + 1), rounded down.
QList<int> TableColumnWidths(int width, int columnCount);

/// `widths` with each column brought up to its `least` where that can be had: what a column lacks is taken from the
/// name column (the first), then from the others that have more than their least; none gives below its own.
QList<int> WidenToLeast(QList<int> widths, const QList<int> &least);
