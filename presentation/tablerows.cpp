/*
 * Turns a player's raw statistics values into finished tables: captions, formatted cells, totals,
 * averages, best marks and chart slices. For each table ContentsOf names the value keys and how
 * they are read, and TableLayout the columns as they are shown; the two run in parallel, value
 * column c being layout column c + 1. BuildStatsTable goes over the values twice, first through
 * Summarise for totals and best entities, then to make the rows, which need those results for
 * their marks. CellValue decides in both passes whether a value counts as missing. The remaining
 * functions serve the drawing: suffix, balance colour and column widths.
 */
#include "presentation/tablerows.h"

#include "gamedata/textlookup.h"
#include "presentation/nametables.h"
#include "presentation/statformat.h"
#include "presentation/valueformats.h"

#include <cmath>
#include <initializer_list>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The section that every value here is read from.
constexpr int kInfos = 0;
// Lies below zero, so the first value found takes the lead even when it is 0, and MostPlayed can
// tell by the sign that no entity had any time.
constexpr double kNoBest = -std::numeric_limits<int>::max();
constexpr int kHiddenVehicleCategory = 5; // artillery: in the totals, without a row of its own
// The icon of entity 0; the others follow in entity order, so kit 3 has icon 22 and vehicle
// category 2 has icon 35.
constexpr int kFirstKitIcon = 19;
constexpr int kFirstVehicleIcon = 33;
constexpr int kFirstGadgetIcon = 46;
constexpr int kFirstGadgetKey = 6; // de-6 to de-8

// How the raw text is parsed, as opposed to ColumnKind, which says how it is shown: accuracy is
// read as a Number and shown as a Percentage.
enum class ColumnRead { Duration, Ratio, Number };

// One value column: the prefix followed by the entity's index is the key of its value, as in
// "wkl-4".
struct ValueColumn {
    QString prefix;
    ColumnRead read;
};

// One value for each table, listed in StatsTableId order.
template <class T> const T &ForTable(StatsTableId table, std::initializer_list<const T *> values) {
    // Indexes without a check, so each call must list one entry per table in enum order. Pointers
    // are passed so that the reference returned is to the caller's object and not to the list,
    // which ends with the call.
    return *values.begin()[static_cast<std::size_t>(table)];
}

// The entities of a table, their captions and pictures, and its value columns.
struct TableContents {
    // In row order; on equal values the earlier entity counts as best.
    QList<int> entities;
    // The first column is special: the chart and the most played entity are taken from it.
    QList<ValueColumn> columns;
    // Divides a column's total for the average row. It is set apart from the number of entities:
    // the vehicles sum seven categories and divide by 6.
    int averageDivisor = 1;
};

QList<int> Range(int count) {
    QList<int> indexes;
    for (int i = 0; i < count; ++i)
        indexes << i;
    return indexes;
}

// The tables are built once and shared, so callers must copy before changing one. A column added
// or moved here needs the same change in TableLayout, or values appear under another column's
// header and in its format.
const TableContents &ContentsOf(StatsTableId table) {
    static const TableContents armies{Range(10),
                                      {{u"atm-"_s, ColumnRead::Duration},
                                       {u"awn-"_s, ColumnRead::Number},
                                       {u"alo-"_s, ColumnRead::Number},
                                       {u"abr-"_s, ColumnRead::Number}},
                                      10};
    static const TableContents maps{
        MapIds(),
        {{u"mtm-"_s, ColumnRead::Duration}, {u"mwn-"_s, ColumnRead::Number}, {u"mls-"_s, ColumnRead::Number}},
        25};
    static const TableContents weapons{Range(13),
                                       {{u"wtm-"_s, ColumnRead::Duration},
                                        {u"wkl-"_s, ColumnRead::Number},
                                        {u"wdt-"_s, ColumnRead::Number},
                                        {u"wac-"_s, ColumnRead::Number},
                                        {u"wkd-"_s, ColumnRead::Ratio}},
                                       13};
    static const TableContents kits{Range(7),
                                    {{u"ktm-"_s, ColumnRead::Duration},
                                     {u"kkl-"_s, ColumnRead::Number},
                                     {u"kdt-"_s, ColumnRead::Number},
                                     {u"kkd-"_s, ColumnRead::Ratio}},
                                    7};
    static const TableContents vehicles{Range(7),
                                        {{u"vtm-"_s, ColumnRead::Duration},
                                         {u"vkl-"_s, ColumnRead::Number},
                                         {u"vkr-"_s, ColumnRead::Number},
                                         {u"vdt-"_s, ColumnRead::Number},
                                         {u"vkd-"_s, ColumnRead::Ratio}},
                                        6};
    static const TableContents expansion{Range(3), {{u"de-"_s, ColumnRead::Number}}, 3};
    return ForTable(table, {&armies, &maps, &weapons, &kits, &vehicles, &expansion});
}

// The maps are those the player has values for, known or not; the average is over all of them.
TableContents ContentsFor(StatsTableId table, const StatRowBuilder &builder) {
    // A copy, because the map list differs between players and the shared contents must not keep
    // one player's maps.
    TableContents contents = ContentsOf(table);
    if (table == StatsTableId::Maps) {
        contents.entities = MapEntities(builder.StatKeys(kInfos));
        contents.averageDivisor = static_cast<int>(contents.entities.size());
    }
    return contents;
}

// Checked only when rows are made. Summarise does not ask, so the hidden category counts in the
// totals and may hold a best value, in which case no row of that column is marked.
bool Shown(StatsTableId table, int entity) {
    return !(table == StatsTableId::Vehicles && entity == kHiddenVehicleCategory);
}

QString StatKey(StatsTableId table, const ValueColumn &column, int entity) {
    // Expansion entities 0, 1 and 2 have the keys "de-6", "de-7" and "de-8"; in the other tables
    // the entity is the key's number, as in "atm-3".
    const int index = table == StatsTableId::Expansion ? entity + kFirstGadgetKey : entity;
    return column.prefix + QString::number(index);
}

// A kills:deaths text: both sides whole numbers. Anything else (empty, "NOT VAILABLE", a lone number) is missing.
bool IsRatioText(const QString &text) {
    const qsizetype colon = text.indexOf(u':');
    // "25:10" splits at 2 into 25 and 10. A colon in front, as in ":10", is refused by the > 0,
    // which also covers a text without a colon, where indexOf gives -1.
    return colon > 0 && WholeNumber(text.left(colon)) && WholeNumber(text.mid(colon + 1));
}

// The value of a cell for totals and best values; nothing when it is missing.
std::optional<double> CellValue(const QString &raw, ColumnRead read) {
    switch (read) {
    case ColumnRead::Duration:
        if (const std::optional<int> seconds = WholeNumber(raw))
            return *seconds;
        return std::nullopt;
    case ColumnRead::Ratio:
        if (IsRatioText(raw))
            return RatioValue(raw);
        return std::nullopt;
    case ColumnRead::Number:
        // Decimals too: the accuracy column holds percentages such as 19.51.
        return TableNumber(raw);
    }
    // Reached only by a value outside the enum; each case above returns.
    return std::nullopt;
}

QString ShownText(const QString &raw, ColumnRead read, const ValueFormats &formats, const QLocale &locale) {
    // Uses the test that the totals use, so a cell is blank exactly when its value was left out of
    // the sum, and the formatting below gets only texts that passed it.
    if (!CellValue(raw, read))
        return {};
    switch (read) {
    case ColumnRead::Duration:
        return DurationText(raw, formats);
    case ColumnRead::Ratio:
        return TwoDecimals(RatioValue(raw), locale);
    case ColumnRead::Number:
        break;
    }
    // Numbers keep the text they came with, so 19.51 keeps its decimals; the " %" is added later
    // by PaintedCellText.
    return raw.trimmed();
}

// A total or an average as its column shows it.
QString SummaryText(double value, ColumnRead read, ColumnKind kind, const ValueFormats &formats,
                    const QLocale &locale) {
    switch (read) {
    case ColumnRead::Duration:
        // DurationText takes its seconds as text, so an average such as 90.5 is rounded to whole
        // seconds first.
        return DurationText(QString::number(qRound64(value)), formats);
    case ColumnRead::Ratio:
        return TwoDecimals(value, locale);
    case ColumnRead::Number:
        break;
    }
    // Percentages carry two decimals; an average of them rounded to a whole number would hide them.
    if (kind == ColumnKind::Percentage)
        return TwoDecimals(value, locale);
    // Averages of counts are rounded too: 50 kills over 7 kits, 7.14, show as "7".
    return QString::number(qRound64(value));
}

// What the first pass learns of one value column.
struct ColumnSummary {
    double total = 0;
    double best = kNoBest;
    int bestEntity = 0;
};

// The entity best in the time column, when any entity has time at all.
int MostPlayed(const QList<ColumnSummary> &summaries) {
    // Relies on the time being the first column. A best time of 0 gives -1, the same as no time at
    // all, so an entity is named only if it was really played.
    return !summaries.isEmpty() && summaries.constFirst().best > 0 ? summaries.constFirst().bestEntity : -1;
}

// Pass 1: totals and best values over every entity, shown or not.
QList<ColumnSummary> Summarise(StatsTableId table, const TableContents &contents, const StatValueReader &statValue) {
    QList<ColumnSummary> summaries(contents.columns.size());
    for (ColumnSummary &summary : summaries)
        summary.bestEntity = contents.entities.constFirst();
    for (const int entity : contents.entities) {
        for (qsizetype c = 0; c < contents.columns.size(); ++c) {
            const ValueColumn &column = contents.columns.at(c);
            // An unset reader is treated as one that finds nothing, instead of being called.
            const QString raw = statValue ? statValue(kInfos, StatKey(table, column, entity)) : QString();
            const std::optional<double> value = CellValue(raw, column.read);
            if (!value)
                continue;
            ColumnSummary &summary = summaries[c];
            summary.total += *value;
            // Strictly greater, so a tie stays with the first: times of 40, 70 and 70 make the
            // second entity the best.
            if (*value > summary.best) {
                summary.best = *value;
                summary.bestEntity = entity;
            }
        }
    }
    return summaries;
}

// Each caption is a localized text whose key is put together from a prefix and the entity's name;
// the armies have their whole keys in a table, and maps go through MapCaption for ids without a
// name.
QString EntityCaption(StatsTableId table, int entity, const TextLookup &text) {
    switch (table) {
    case StatsTableId::Armies:
        return text.LocalizedText(NameAt(ArmyLabelKeys(), entity));
    case StatsTableId::Maps:
        return MapCaption(entity, text);
    case StatsTableId::Weapons:
        return text.LocalizedText(u"BFHQ_"_s + NameAt(WeaponCategoryNames(), entity));
    case StatsTableId::Kits:
        return text.LocalizedText(u"BFHQ_"_s + NameAt(KitNames(), entity));
    case StatsTableId::Vehicles:
        return text.LocalizedText(u"BFHQ_"_s + NameAt(VehicleCategoryNames(), entity));
    case StatsTableId::Expansion:
        break;
    }
    return text.LocalizedText(u"WEAPON_NAME_"_s + NameAt(SFItemNames(), entity));
}

// An index into the shared icons, or -1 for none, which FillStatsTable leaves out. Army rows carry
// a picture key instead.
int EntityIcon(StatsTableId table, int entity) {
    switch (table) {
    case StatsTableId::Kits:
        return kFirstKitIcon + entity;
    case StatsTableId::Vehicles:
        return kFirstVehicleIcon + entity;
    case StatsTableId::Expansion:
        return kFirstGadgetIcon + entity;
    case StatsTableId::Armies:
    case StatsTableId::Maps:
    case StatsTableId::Weapons:
        break;
    }
    return -1;
}

// The row data holds the caption here, not an entity index as in the other rows, so code reading
// RowTextOf has to check the row kind before treating it as a number.
TableRow SummaryRow(TableRowKind kind, const QString &caption) {
    TableRow row;
    row.caption = caption;
    row.kind = kind;
    row.data = MakeRowData(caption);
    return row;
}

} // namespace

// Header keys and kinds must have equal length and start with the name column. The balance pair
// counts columns the same way, so 2 and 3 are the second and third values.
const StatsTableLayout &TableLayout(StatsTableId table) {
    using K = ColumnKind;
    static const StatsTableLayout armies{
        u"lvBFHQ_2_armystats"_s,
        u"chBFHQ_2_armystats"_s,
        u"BFHQ_2_armystats"_s,
        {u"BFHQ_2_armystats"_s, u"HEADER_time"_s, u"BFHQ_wins"_s, u"BFHQ_losses"_s, u"EOR_3"_s},
        {K::Text, K::Duration, K::Number, K::Number, K::Number},
        std::pair{2, 3}};
    static const StatsTableLayout maps{u"lvBFHQ_2_mapstats"_s,
                                       u"chBFHQ_2_mapstats"_s,
                                       u"BFHQ_2_mapstats"_s,
                                       {u"HEADER_mapname"_s, u"HEADER_timeused"_s, u"HEADER_wins"_s, u"BFHQ_losses"_s},
                                       {K::Text, K::Duration, K::Number, K::Number},
                                       std::pair{2, 3}};
    static const StatsTableLayout weapons{u"lvBFHQ_2_handweapons"_s,
                                          u"chBFHQ_2_handweapons"_s,
                                          u"BFHQ_2_handweapons"_s,
                                          {u"BFHQ_2_handweapons"_s, u"HEADER_timeused"_s, u"BFHQ_kills"_s,
                                           u"HEADER_deaths"_s, u"HEADER_accuracy"_s, u"HEADER_kdratio"_s},
                                          {K::Text, K::Duration, K::Number, K::Number, K::Percentage, K::Number},
                                          std::pair{2, 3}};
    static const StatsTableLayout kits{
        u"lvBFHQ_2_kits"_s,
        u"chBFHQ_2_kits"_s,
        u"BFHQ_2_kits"_s,
        {u"BFHQ_2_kits"_s, u"HEADER_timeused"_s, u"BFHQ_kills"_s, u"HEADER_deaths"_s, u"HEADER_kdratio"_s},
        {K::Text, K::Duration, K::Number, K::Number, K::Number},
        std::pair{2, 3}};
    // Roadkills stand between kills and deaths here, so the balance pairs column 2 with column 4,
    // not with its neighbour.
    static const StatsTableLayout vehicles{u"lvBFHQ_2_vcat"_s,
                                           u"chBFHQ_2_vcat"_s,
                                           u"BFHQ_2_vcat"_s,
                                           {u"BFHQ_2_vcat"_s, u"HEADER_timeused"_s, u"BFHQ_kills"_s,
                                            u"HEADER_roadkills"_s, u"HEADER_deaths"_s, u"HEADER_kdratio"_s},
                                           {K::Text, K::Duration, K::Number, K::Number, K::Number, K::Number},
                                           std::pair{2, 4}};
    // One value column under a blank header, and no balance pair, so these rows keep the list's
    // own text colour.
    static const StatsTableLayout expansion{u"lvMODDESC_XP_TITLE"_s, u"chMODDESC_XP_TITLE"_s,
                                            u"MODDESC_XP_TITLE"_s,   {u"BFHQ_2_kits"_s, QString()},
                                            {K::Text, K::Number},    std::nullopt};
    return ForTable(table, {&armies, &maps, &weapons, &kits, &vehicles, &expansion});
}

// Returns everything the page shows for one table. The rows come in entity order with the totals
// and the average last, each having one cell per value column.
StatsTable BuildStatsTable(StatsTableId table, const StatRowBuilder &builder, const QLocale &locale) {
    const TableContents contents = ContentsFor(table, builder);
    const StatsTableLayout &layout = TableLayout(table);
    const TextLookup &text = builder.Text();
    const ValueFormats &formats = builder.Formats();
    const bool expansion = table == StatsTableId::Expansion;
    const StatValueReader reader = [&builder](int section, const QString &key) {
        return builder.StatValue(section, key);
    };

    StatsTable filled;
    filled.chartTitle = text.LocalizedTextCapitalized(layout.pageKey);
    filled.seriesTitle = expansion ? u"#"_s : text.LocalizedText(u"HEADER_time"_s);
    const QList<ColumnSummary> summaries = Summarise(table, contents, reader);
    // One entity for each value column, in column order, whether or not that entity has a row.
    for (const ColumnSummary &summary : summaries)
        filled.bestEntities << summary.bestEntity;
    filled.mostPlayed = MostPlayed(summaries);

    QList<ChartSlice> slices;
    for (const int entity : contents.entities) {
        if (!Shown(table, entity))
            continue;
        TableRow row;
        row.caption = EntityCaption(table, entity, text);
        row.icon = EntityIcon(table, entity);
        if (table == StatsTableId::Armies)
            row.pictureKey = u"army/bigflag_"_s + QString::number(entity);
        // The index travels as text on the row, so sorting the table does not separate a row from
        // its entity.
        row.data = MakeRowData(QString::number(entity));
        for (qsizetype c = 0; c < contents.columns.size(); ++c) {
            const ValueColumn &column = contents.columns.at(c);
            const QString raw = builder.StatValue(kInfos, StatKey(table, column, entity));
            TableCell cell;
            // The expansion table has no best marks at all. Elsewhere the mark goes by entity and
            // not by value, so of two equal values only one is bold.
            cell.marker = !expansion && summaries.at(c).bestEntity == entity ? CellMarker::Best : CellMarker::Ordinary;
            cell.text = ShownText(raw, column.read, formats, locale);
            row.cells << cell;
        }
        // The chart shares out the time (the expansion's only value), each slice named like its row.
        const QString chartRaw = builder.StatValue(kInfos, StatKey(table, contents.columns.constFirst(), entity));
        // An entity without a usable value keeps its row but gets no slice. The value is read by
        // the first column's own rule, so the chart and that column agree on what is missing.
        if (const std::optional<double> value = CellValue(chartRaw, contents.columns.constFirst().read)) {
            const QString shown = expansion ? chartRaw.trimmed() : DurationText(chartRaw, formats);
            // Slices are sized by whole units, the label being the row's caption above the value
            // as the cell shows it.
            slices << ChartSlice{std::floor(*value), row.caption + u'\n' + shown};
        }
        filled.rows << row;
    }
    filled.slices = PieSlices(slices);

    TableRow totals = SummaryRow(TableRowKind::Totals, SummaryCaption(u"BFHQ_3_totalranked"_s, text));
    TableRow average = SummaryRow(TableRowKind::Average, SummaryCaption(u"VIDEOSETTINGS_Medium"_s, text));
    for (qsizetype c = 0; c < contents.columns.size(); ++c) {
        const ValueColumn &column = contents.columns.at(c);
        // The kinds begin with the name column, hence c + 1. For the weapons' accuracy, c is 3 and
        // kind 4 is Percentage.
        const ColumnKind kind = layout.kinds.value(c + 1, ColumnKind::Number);
        const double total = summaries.at(c).total;
        // Accuracies added up mean nothing (they would read "292.00 %"); their average stays.
        const QString totalText =
            kind == ColumnKind::Percentage ? QString() : SummaryText(total, column.read, kind, formats, locale);
        totals.cells << TableCell{CellMarker::Totals, totalText};
        average.cells << TableCell{CellMarker::Average,
                                   SummaryText(total / contents.averageDivisor, column.read, kind, formats, locale)};
    }
    filled.rows << totals << average;
    return filled;
}

// Takes the army from the same summary as the army table, so both name the same one, but builds no
// rows and needs only a reader. Gives -1 when no army has any time.
int MostPlayedArmyIndex(const StatValueReader &statValue) {
    return MostPlayed(Summarise(StatsTableId::Armies, ContentsOf(StatsTableId::Armies), statValue));
}

QString MapCaption(int mapId, const TextLookup &text) {
    const QString name = MapNames(mapId);
    // A map missing from the name table is still listed, under its number: id 42 reads "Map 42".
    return name.isEmpty() ? u"Map %1"_s.arg(mapId) : text.LocalizedText(u"HUD_LEVELNAME_"_s + name);
}

// Raises only the letters a to z: "Total" becomes "=>TOTAL", while accented letters and other
// scripts stay as the translation has them.
QString SummaryCaption(const QString &key, const TextLookup &text) {
    QString caption = u"=>"_s + text.LocalizedText(key);
    for (QChar &c : caption) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return caption;
}

// The one place that adds the suffix, shared by painting, measuring and the screen reader texts.
// The stored cell text stays a bare number, and an empty cell stays empty instead of showing a
// lone "%".
QString PaintedCellText(const TableCell &cell, ColumnKind kind) {
    if (kind == ColumnKind::Percentage && !cell.text.isEmpty())
        return cell.text + u" %"_s;
    return cell.text;
}

// An invalid colour means the list's own, for a balance of zero as well as for a side that is not
// a whole number. So 12 against 9 gives aqua, 9 against 12 red, and 12 against an empty cell none.
QColor BalanceColour(const QString &plus, const QString &minus) {
    const std::optional<int> gained = WholeNumber(plus);
    const std::optional<int> lost = WholeNumber(minus);
    if (!gained || !lost)
        return {};
    // Widened before subtracting, as the difference of two ints may not fit in an int.
    const qint64 balance = static_cast<qint64>(*gained) - *lost;
    if (balance > 0)
        return QColor(0, 255, 255);
    if (balance < 0)
        return QColor(255, 0, 0);
    return {};
}

// Moves width between columns and never changes the sum. From {60, 30, 30} with least widths {20,
// 50, 30}, column 1 lacks 20 and column 0 can spare 40, giving {40, 50, 30}. Column 0 is never
// widened itself, and when the donors run out a column stays short of its least.
QList<int> WidenToLeast(QList<int> widths, const QList<int> &least) {
    for (qsizetype c = 1; c < widths.size(); ++c) {
        int lacking = least.value(c) - widths.at(c);
        // The names first, then the columns with room to spare; none gives below its own least.
        for (qsizetype donor = 0; donor < widths.size() && lacking > 0; ++donor) {
            // Limited by what the donor has above its own least. A donor already at or below it
            // yields zero or less and is passed over.
            const int given = std::min(lacking, widths.at(donor) - least.value(donor));
            if (donor == c || given <= 0)
                continue;
            widths[donor] -= given;
            widths[c] += given;
            lacking -= given;
        }
    }
    return widths;
}

// Shares the width in equal units, two for the names and one for each other column. With 305
// pixels and 5 columns a unit is 305 / 6 = 50, giving 100 and four times 50; the 5 pixels left by
// the division stay unused. A negative width counts as 0.
QList<int> TableColumnWidths(int width, int columnCount) {
    if (columnCount <= 0)
        return {};
    const int unit = std::max(0, width) / (columnCount + 1);
    QList<int> widths(columnCount, unit);
    widths[0] = 2 * unit;
    return widths;
}
