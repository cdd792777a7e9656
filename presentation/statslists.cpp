/*
 * Builds the rows of the five two-column lists from the player's values in section 0. Each
 * function reads through the StatRowBuilder, appends its rows in display order and keeps the
 * returned indexes, so that shares and bold type can be added once the rows they compare exist. A
 * share becomes a row's second value, which the drawing code shows as a percentage. Bold and
 * colour go into the row data, and rows given the same row data change together. Missing or
 * unreadable counts are taken as 0 in sums, but get no share of their own.
 */
#include "presentation/statslists.h"

#include "gamedata/textlookup.h"
#include "presentation/statfieldcatalogue.h"
#include "presentation/statformat.h"

#include <QColor>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int kInfos = 0;
constexpr int kRatioIcon = 13;
constexpr int kKillIcon = 14;
constexpr int kDeathIcon = 15;
constexpr int kScoreIcon = 16;
constexpr int kTeamworkIcon = 17;
constexpr int kWinIcon = 26;
constexpr int kLossIcon = 27;
// Indexes the rank pictures used by the opponent and victim lists, whereas kRatioIcon's equal 13
// indexes the general icon list.
constexpr int kNoRankIcon = 13;

std::optional<int> Number(const StatRowBuilder &builder, const QString &key) {
    return WholeNumber(builder.StatValue(kInfos, key));
}

// The default argument is evaluated at each call, so rows added without explicit data don't share
// theirs.
qsizetype AddKeyRow(const StatRowBuilder &builder, StatRowList &rows, const QString &key, int icon,
                    RowDataPtr data = MakeRowData()) {
    return builder.AddDocumentStatRow(rows, kInfos, StatLabel(key), key, std::move(data), icon);
}

// Each row's share of `total` in percent, for the rows whose own value is a number: a missing value shows no share,
// rather than one of 0.
void AddShares(StatRowList &rows, const QList<qsizetype> &indexes, double total, const QLocale &locale) {
    // Without a total there is nothing to divide by; the rows then keep a single value and draw no
    // percentage.
    if (total == 0)
        return;
    for (const qsizetype index : indexes) {
        // 30 of a total of 120 appends 25.00. It must land as the second value, the one
        // DrawsPercentage and PercentageText look at, so rows passed here should hold just their
        // own value.
        if (const std::optional<int> value = WholeNumber(rows.at(index).values.value(0)))
            rows[index].values.append(TwoDecimals(*value * 100.0 / total, locale));
    }
}

void MakeGreatestBold(StatRowList &rows, const QList<qsizetype> &candidates, const StatRowBuilder &builder) {
    const qsizetype greatest = GreatestRow(rows, candidates, RowValueKind::Plain, builder.Formats());
    // Sets the flag in the row data, so it also reaches rows that hold the same data. With no
    // readable candidate nothing turns bold.
    if (greatest >= 0 && rows.at(greatest).data)
        rows[greatest].data->Font.bold = true;
}

} // namespace

PlayerStatsList PlayerStatsRows(const StatRowBuilder &builder, const QLocale &locale) {
    const TextLookup &text = builder.Text();
    const int teamwork = Number(builder, u"twsc"_s).value_or(0);
    const int commander = Number(builder, u"cdsc"_s).value_or(0);
    const int combat = Number(builder, u"cmsc"_s).value_or(0);
    const std::optional<int> score = Number(builder, u"scor"_s);
    // Widened before adding, since three 32-bit counts can exceed the int range.
    const qint64 parts = static_cast<qint64>(teamwork) + commander + combat;
    // A score above the sum of its parts (points the service counts elsewhere) lost nothing: the points are then the
    // score itself, so that no share exceeds 100 % and no loss is below 0.
    const qint64 lost = std::max<qint64>(0, parts - score.value_or(0));
    // With teamwork 300, commander 50 and combat 500, parts is 850. A score of 800 gives lost 50
    // and allPoints 900, so the score's share is 88.89; a score of 1000 gives lost 0 and allPoints
    // 1000, so its share is 100.00. A missing score counts as 0, which makes lost equal to parts.
    const qint64 allPoints = std::max<qint64>(lost + parts, score.value_or(0));

    PlayerStatsList list;
    StatRowList &rows = list.rows;
    const qsizetype scoreRow = AddKeyRow(builder, rows, u"scor"_s, kScoreIcon);
    AddShares(rows, {scoreRow}, static_cast<double>(allPoints), locale);

    const qsizetype wins = AddKeyRow(builder, rows, u"wins"_s, kWinIcon);
    const qsizetype losses = AddKeyRow(builder, rows, u"loss"_s, kLossIcon);
    const qint64 rounds =
        static_cast<qint64>(Number(builder, u"wins"_s).value_or(0)) + Number(builder, u"loss"_s).value_or(0);
    AddShares(rows, {wins, losses}, static_cast<double>(rounds), locale);
    MakeGreatestBold(rows, {wins, losses}, builder);

    list.seriesTitle = text.LocalizedText(u"BFHQ_2_playerstats"_s);
    QList<ChartSlice> slices;
    QList<qsizetype> points;
    for (const QString &key : {u"twsc"_s, u"cmsc"_s, u"cdsc"_s})
        points << AddKeyRow(builder, rows, key, kScoreIcon);
    // This row has no stat key: its value is computed above, so it goes through AddStatRow
    // directly.
    points << builder.AddStatRow(rows, u"HEADER_losses"_s, QString::number(lost), MakeRowData(), kLossIcon);
    for (const qsizetype index : std::as_const(points)) {
        const QString value = rows.at(index).values.constFirst();
        // An unreadable value makes a slice of 0, while its label still shows the text as read.
        slices << ChartSlice{static_cast<double>(WholeNumber(value).value_or(0)),
                             rows.at(index).caption + u'\n' + value};
    }
    list.slices = PieSlices(slices);
    AddShares(rows, points, static_cast<double>(allPoints), locale);

    // Also guards the division below: a player without rounds gets no such row.
    if (rounds != 0) {
        QString caption = text.LocalizedTextCapitalized(u"BFHQ_deathsperround"_s);
        const QString deaths = text.LocalizedTextCapitalized(u"BFHQ_deaths"_s);
        // Builds the caption by swapping one word in the deaths-per-round text: "Deaths per round"
        // becomes "Score per round" when the two words are "Deaths" and "Score". If the deaths
        // word isn't found, the caption stays unchanged.
        const qsizetype at = caption.indexOf(deaths, 0, Qt::CaseInsensitive);
        if (at >= 0)
            caption.replace(at, deaths.size(), text.LocalizedTextCapitalized(u"HEADER_score"_s));
        const qsizetype perRound =
            builder.AddStatRow(rows, caption, TwoDecimals(score.value_or(0) / static_cast<double>(rounds), locale),
                               MakeRowData(), kScoreIcon);
        // The caption is made of texts already capitalized: another pass would lower the score's word.
        rows[perRound].caption = caption;
    }
    // Only the four point rows compete; the score, the rounds and the score per round are no
    // candidates.
    MakeGreatestBold(rows, points, builder);
    return list;
}

StatRowList RelationRows(const StatRowBuilder &builder, RelationKind kind) {
    const bool opponent = kind == RelationKind::Opponent;
    const QString nick = builder.StatValue(kInfos, opponent ? u"vmns"_s : u"mvns"_s);
    const QString pid = builder.StatValue(kInfos, opponent ? u"topr"_s : u"tvcr"_s);
    // Nobody: BF2Hub writes "NOT VAILABLE", other servers "-" with PID 0 (a click would fetch PID 0).
    if (nick.trimmed().isEmpty() || nick == u"NOT VAILABLE" || nick.trimmed() == u"-" || pid.trimmed() == u"0")
        return {};
    const QString kills = builder.StatValue(kInfos, opponent ? u"vmks"_s : u"mvks"_s);
    const int rank = WholeNumber(builder.StatValue(kInfos, opponent ? u"vmrs"_s : u"mvrs"_s)).value_or(kNoRankIcon);

    StatRow row;
    row.caption = nick;
    row.icon = rank;
    // A PID that is no number leaves Text empty, and a click then passes on the nickname with an
    // empty PID.
    row.data = MakeRowData(WholeNumber(pid) ? pid : QString());
    // The PID travels as second value, which DrawsPercentage refuses to draw for these two lists
    // by their names. Without readable kills the row has neither value, just the nickname and
    // rank.
    if (WholeNumber(kills))
        row.values = QStringList{kills + u' ' + builder.Text().LocalizedText(u"BFHQ_kills"_s), pid};
    return {row};
}

StatRowList TeamworkRows(const StatRowBuilder &builder) {
    struct Item {
        QString key;
        int icon;
        QString soldier; // kit and variant of the soldier the row opens
    };
    // The order is binding: heal, rviv, rsup and rpar must stay at positions 5 to 8, because
    // kFirstTeamworkSoldierRow and kLastTeamworkSoldierRow tell the click code which rows open a
    // soldier.
    const Item items[] = {
        {u"twsc"_s, kScoreIcon, {}},    {u"cpcp"_s, kTeamworkIcon, {}}, {u"cacp"_s, kTeamworkIcon, {}},
        {u"dfcp"_s, kTeamworkIcon, {}}, {u"kila"_s, kTeamworkIcon, {}}, {u"heal"_s, 29, u"3_m"_s},
        {u"rviv"_s, 30, u"3_1"_s},      {u"rsup"_s, 31, u"5_a"_s},      {u"rpar"_s, 32, u"2_w"_s},
        {u"dsab"_s, kTeamworkIcon, {}},
    };
    StatRowList rows;
    for (const Item &item : items)
        AddKeyRow(builder, rows, item.key, item.icon, MakeRowData(item.soldier));
    return rows;
}

StatRowList CombatRows(const StatRowBuilder &builder, const QLocale &locale) {
    StatRowList rows;
    AddKeyRow(builder, rows, u"cmsc"_s, kScoreIcon);

    // Created ahead of the rows because each is handed to three of them: the count, its per-minute
    // row and its per-round row.
    const RowDataPtr killData = MakeRowData();
    const RowDataPtr deathData = MakeRowData();
    const qsizetype kills = AddKeyRow(builder, rows, u"kill"_s, kKillIcon, killData);
    const qsizetype deaths = AddKeyRow(builder, rows, u"deth"_s, kDeathIcon, deathData);
    const std::optional<int> killCount = Number(builder, u"kill"_s);
    const std::optional<int> deathCount = Number(builder, u"deth"_s);
    AddShares(rows, {kills, deaths},
              static_cast<double>(static_cast<qint64>(killCount.value_or(0)) + deathCount.value_or(0)), locale);
    // May run before the per-minute and per-round rows exist, since they receive the same row data
    // later. Equal counts make the kills bold, as the earlier candidate.
    MakeGreatestBold(rows, {kills, deaths}, builder);

    AddKeyRow(builder, rows, u"ospm"_s, kScoreIcon);
    // The per-minute and per-round rows share the row data of their count, so they turn bold with it.
    AddKeyRow(builder, rows, u"klpm"_s, kKillIcon, killData);
    AddKeyRow(builder, rows, u"dtpm"_s, kDeathIcon, deathData);
    AddKeyRow(builder, rows, u"klpr"_s, kKillIcon, killData);
    AddKeyRow(builder, rows, u"dtpr"_s, kDeathIcon, deathData);

    const qsizetype killStreak = AddKeyRow(builder, rows, u"bksk"_s, kKillIcon);
    const qsizetype deathStreak = AddKeyRow(builder, rows, u"wdsk"_s, kDeathIcon);

    // No deaths make the ratio the kills themselves; a count the service did not send makes no ratio at all.
    const RowDataPtr ratioData = MakeRowData(u"kdrt"_s);
    QString ratioText;
    if (killCount && deathCount) {
        const double ratio =
            *deathCount == 0 ? static_cast<double>(*killCount) : static_cast<double>(*killCount) / *deathCount;
        ratioText = TwoDecimals(ratio, locale);
        // Compares the unrounded ratio: 1001 kills to 1000 deaths shows 1.00 but is aqua. Exactly
        // 1 keeps the default colour, and 0 kills with 0 deaths gives 0, which is red.
        if (ratio > 1)
            ratioData->Font.colour = QColor(0, 255, 255);
        else if (ratio < 1)
            ratioData->Font.colour = QColor(255, 0, 0);
    }
    builder.AddStatRow(rows, u"HEADER_kdratio"_s, ratioText, ratioData, kRatioIcon);

    MakeGreatestBold(rows, {killStreak, deathStreak}, builder);
    return rows;
}
