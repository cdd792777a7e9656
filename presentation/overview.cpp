/*
 * Computes what the overview page shows from a player's stat values: the rank box with its two
 * gauges, the personal rows, the most-played items and the line on the next promotion. The values
 * arrive as text and are parsed here, with a fallback for text that is no number. For the
 * favourites, one function per kind reads the index, checks that time was spent on it and fills an
 * item; ComputeMostPlayed gathers the items, joins three of their tags into a soldier code and
 * only then settles the cursors. The rank functions share RankScores, in which entry r is the
 * score where rank r begins.
 */
#include "presentation/overview.h"

#include "gamedata/textlookup.h"
#include "presentation/nametables.h"
#include "presentation/statfieldcatalogue.h"
#include "presentation/statformat.h"
#include "presentation/tablerows.h"
#include "presentation/valueformats.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int kInfos = 0;
constexpr int kRankSection = 4;
// The highest rank index. RankScores is read up to this position, so it needs at least 22 entries.
constexpr int kTopRank = 21;

bool IsRank(int rank) {
    return rank >= 0 && rank <= kTopRank;
}

// The table access is unchecked: callers must pass a rank from 0 to kTopRank, which IsRank tests.
QString Threshold(int rank) {
    return QString::number(RankScores[static_cast<size_t>(rank)]);
}

// The name and score of a rank as the gauges' hints write it: "name(score)".
QString RankWithScore(int rank, const TextLookup &text) {
    return RankName(rank, text) + u'(' + Threshold(rank) + u')';
}

// Missing or unreadable values become -1, which the range checks of the callers reject along with
// other negative indexes.
int IndexValue(const StatRowBuilder &builder, const QString &key) {
    return WholeNumber(builder.StatValue(kInfos, key)).value_or(-1);
}

// The key is the prefix with the index appended, as in "ktm-" and "3" for "ktm-3".
QString TimeOf(const StatRowBuilder &builder, const QString &prefix, const QString &index) {
    return DurationText(builder.StatValue(kInfos, prefix + index), builder.Formats());
}

// Servers write 0 for "no favourite", which is also the first kit, vehicle, weapon and map: a favourite never
// played is none.
bool Played(const StatRowBuilder &builder, const QString &prefix, const QString &index) {
    return WholeNumber(builder.StatValue(kInfos, prefix + index)).value_or(0) > 0;
}

// The favourite index of one table ("fkit", "fveh", "fwea"): its name, picture and time; blank when out of range
// or without time.
MostPlayedItem MostPlayedOf(const StatRowBuilder &builder, const QString &favouriteKey, const QStringList &names,
                            const QString &picturePrefix, const QString &timePrefix) {
    MostPlayedItem item;
    const int index = IndexValue(builder, favouriteKey);
    // The range check comes first because names.at() below needs a valid index. With fkit 3 and
    // some time in ktm-3, the name comes from BFHQ_medic, the picture is kits/kit_3 and the tag 3.
    if (index < 0 || index >= names.size() || !Played(builder, timePrefix, QString::number(index)))
        return item;
    const QString number = QString::number(index);
    item.name = builder.Text().LocalizedText(u"BFHQ_"_s + names.at(index));
    item.pictureKey = picturePrefix + number;
    item.timeText = TimeOf(builder, timePrefix, number);
    item.tag = index;
    return item;
}

} // namespace

QString RankName(int rank, const TextLookup &text) {
    return RankName(QString::number(rank), text);
}

// Text that still holds the key's marker loses its first "RANK_", so a bare key "RANK_25" is shown
// as "25".
QString RankName(const QString &rankText, const TextLookup &text) {
    QString name = text.LocalizedText(u"RANK_"_s + rankText);
    const qsizetype at = name.indexOf(u"RANK_");
    if (at >= 0)
        name.remove(at, 5);
    return name;
}

// Places the score between two rank thresholds and sets both gauges from that: `progress` runs
// from the lower threshold to the upper one, `fromScratch` from 0 to the upper one. The bracket
// comes from the score alone, while the names come from the stored rank, so the two can disagree
// when a promotion is due; the last adjustment handles that case. Unreadable rank or score text
// counts as 0.
RankBox ComputeRankBox(const QString &rankText, const QString &scoreText, const QString &chngText,
                       const TextLookup &text) {
    const int rank = WholeNumber(rankText).value_or(0);
    const int score = WholeNumber(scoreText).value_or(0);
    const int last = RankScores.back();

    RankBox box;
    box.currentRankName = RankName(rankText, text);
    GaugeState &progress = box.progress;
    GaugeState &fromScratch = box.fromScratch;
    progress.minimum = -last;
    progress.maximum = last;

    // A rank outside the table (only the top rank is expected to lack a next one) has no next rank either.
    const bool hasNextRank = rank != kTopRank && IsRank(rank + 1);
    QString nextRank;
    if (hasNextRank) {
        nextRank = RankWithScore(rank + 1, text);
        if (nextRank.contains(u"RANK_"))
            nextRank.clear();
    }

    fromScratch.minimum = 0;
    fromScratch.maximum = last;
    fromScratch.hint = u"0 -> "_s + nextRank;

    int bracket = -1;
    for (int i = 0; i < kTopRank; ++i) {
        // The lower end belongs to the bracket and the upper one does not, so a score exactly on a
        // threshold opens the next bracket. A score at or above the last threshold finds none and
        // leaves -1.
        if (RankScores[static_cast<size_t>(i)] <= score && score < RankScores[static_cast<size_t>(i) + 1]) {
            bracket = i;
            break;
        }
    }
    if (bracket >= 0) {
        progress.minimum = RankScores[static_cast<size_t>(bracket)];
        progress.maximum = RankScores[static_cast<size_t>(bracket) + 1];
        fromScratch.maximum = RankScores[static_cast<size_t>(bracket) + 1];
    }

    // Without a bracket the hint names the threshold of the player's own rank.
    const QString bracketFloor = bracket >= 0 ? Threshold(bracket) : (IsRank(rank) ? Threshold(rank) : u"0"_s);
    progress.hint = box.currentRankName + u'(' + bracketFloor + u") "_s + u" -> "_s + nextRank;

    if (bracket >= 0) {
        progress.enabled = true;
        progress.value = score;
        fromScratch.value = score;
    } else {
        // A disabled gauge still gets the range 0 to 1, so that its minimum and maximum differ.
        progress.enabled = false;
        progress.minimum = 0;
        progress.value = 0;
        progress.maximum = 1;
        fromScratch.maximum = 1;
        fromScratch.value = 0;
    }

    // More points than the next rank needs: the promotion is earned, show the way to the one after.
    if (hasNextRank && RankScores[static_cast<size_t>(rank) + 1] < progress.value) {
        // The limit keeps the index inside the table when rank + 2 would lie beyond the top rank.
        const int after = std::min(rank + 2, kTopRank);
        if (progress.value >= RankScores[static_cast<size_t>(after)]) {
            progress.maximum = progress.value;
            fromScratch.maximum = fromScratch.value;
            progress.hint = u"-> "_s + RankName(rank + 1, text);
            fromScratch.hint = progress.hint;
        } else {
            progress.maximum = RankScores[static_cast<size_t>(after)];
            fromScratch.maximum = RankScores[static_cast<size_t>(after)];
            progress.hint =
                box.currentRankName + u'(' + bracketFloor + u')' + u" -> "_s + RankWithScore(after, text) + u' ';
            fromScratch.hint = u"0 -> "_s + RankWithScore(after, text) + u' ';
        }
    }

    box.pictureKey = u"ranks/rank_"_s + rankText;
    if (chngText != u"0")
        box.newUnlockText = text.LocalizedText(u"HUD_HUD_NEW_UNLOCK"_s);
    return box;
}

// Builds the rows in display order. The role rows need a second pass, because a share can be
// worked out only once the total of all the roles is known.
StatRowList PersonalInfoRows(const StatRowBuilder &builder, const QLocale &locale) {
    const QString epochZero = builder.Formats().epochZeroText;
    const RowValueRule dateRule{RowValueKind::Date, {}, epochZero, {}};
    const RowValueRule durationRule{RowValueKind::Duration, {}, u"0:0:0"_s, {}};

    StatRowList rows;
    builder.AddDocumentStatRow(rows, kInfos, StatLabel(u"scor"_s), u"scor"_s, MakeRowData(), 16);
    builder.AddDocumentStatRow(rows, kInfos, u"BFHQ_enlisted"_s, u"jond"_s, MakeRowData(), -1, dateRule);
    builder.AddDocumentStatRow(rows, kInfos, u"BFHQ_lastbattle"_s, u"lbtl"_s, MakeRowData(), -1, dateRule);

    struct Role {
        QString key;
        int icon;
        QColor colour;
    };
    const QColor green(0, 128, 0);
    const Role roles[] = {
        {u"tcdr"_s, 18, QColor(128, 128, 0)},
        {u"tsql"_s, 28, green},
        {u"tsqm"_s, -1, green},
        {u"tlwf"_s, -1, QColor(0, 255, 255)},
    };
    // Holds the positions of the role rows within `rows`, in the order of `roles`, so that index i
    // means the same role in both.
    QList<qsizetype> roleRows;
    // Wider than the single times, so that their sum cannot overflow.
    qint64 total = 0;
    for (const Role &role : roles) {
        roleRows.append(builder.AddDocumentStatRow(rows, kInfos, StatLabel(role.key), role.key,
                                                   MakeRowData({}, role.colour), role.icon, durationRule));
        total += WholeNumber(builder.StatValue(kInfos, role.key)).value_or(0);
    }
    // With no time in any role there is nothing to share out and no longest role.
    if (total != 0) {
        for (qsizetype i = 0; i < roleRows.size(); ++i) {
            const int seconds = WholeNumber(builder.StatValue(kInfos, roles[i].key)).value_or(0);
            // With 3600 of 14400 seconds the share is 25 percent. Multiplying by 100.0 first makes
            // the whole calculation floating point, so fractions survive.
            rows[roleRows.at(i)].values.append(TwoDecimals(seconds * 100.0 / static_cast<double>(total), locale));
        }
        const qsizetype longest = GreatestRow(rows, roleRows, RowValueKind::Duration, builder.Formats());
        // Both the row and its data may be absent, so each is checked before the font is touched.
        if (longest >= 0 && rows.at(longest).data)
            rows[longest].data->Font.bold = true;
    }

    // Added after the shares and the comparison, so the overall time counts neither in the total
    // nor as the longest role.
    builder.AddDocumentStatRow(rows, kInfos, StatLabel(u"time"_s), u"time"_s, MakeRowData(), -1, durationRule);
    return rows;
}

// Reduces the 13 weapon categories to the variants used in soldier pictures: 7 becomes 0, 10
// becomes 1, and 5, 9 and 12 keep their own number. Anything else gives -1, which in a soldier
// code means no soldier.
int SoldierWeaponVariant(int weaponCategory) {
    switch (weaponCategory) {
    case 0:
    case 2:
    case 3:
    case 4:
    case 7:
    case 8:
        return 0;
    case 1:
    case 6:
    case 10:
    case 11:
        return 1;
    case 5:
    case 9:
    case 12:
        return weaponCategory;
    default:
        return -1;
    }
}

MostPlayedItem MostPlayedKit(const StatRowBuilder &builder) {
    return MostPlayedOf(builder, u"fkit"_s, KitNames(), u"kits/kit_"_s, u"ktm-"_s);
}

MostPlayedItem MostPlayedVehicleCategory(const StatRowBuilder &builder) {
    MostPlayedItem item = MostPlayedOf(builder, u"fveh"_s, VehicleCategoryNames(), u"vehicles/vehicles_"_s, u"vtm-"_s);
    item.handCursor = item.tag >= 0;
    return item;
}

// Name and picture are taken by category before the tag is exchanged for the soldier variant. For
// fwea 8 the picture is weapons/weapon_8 but the tag 0, so the tag must not be used as a weapon
// category afterwards.
MostPlayedItem MostPlayedWeaponCategory(const StatRowBuilder &builder) {
    MostPlayedItem item = MostPlayedOf(builder, u"fwea"_s, WeaponCategoryNames(), u"weapons/weapon_"_s, u"wtm-"_s);
    if (item.tag >= 0)
        item.tag = SoldierWeaponVariant(item.tag);
    return item;
}

// Does not go through MostPlayedOf, because map ids have gaps and are not positions in a list of
// names.
MostPlayedItem MostPlayedMap(const StatRowBuilder &builder) {
    MostPlayedItem item;
    const QString mapText = builder.StatValue(kInfos, u"fmap"_s);
    item.tag = WholeNumber(mapText).value_or(-1);
    if (item.tag < 0 || !Played(builder, u"mtm-"_s, mapText)) {
        // The tag was already filled with the parsed id and must be taken back, or a map never
        // played would still count as the favourite.
        item.tag = -1;
        return item;
    }
    item.name = MapCaption(item.tag, builder.Text());
    // The image store has pictures of the known maps only; another one would show its "no picture" sign.
    if (!MapNames(item.tag).isEmpty())
        item.pictureKey = u"maps/map_"_s + mapText;
    item.timeText = TimeOf(builder, u"mtm-"_s, mapText);
    item.handCursor = true;
    return item;
}

MostPlayedItem MostPlayedArmy(int army, const StatRowBuilder &builder) {
    MostPlayedItem item;
    if (army < 0 || army >= ArmyNames().size())
        return item;
    const QString index = QString::number(army);
    // Army 1 gives ARMY_mec and army 4 gives BFHQ_KITINFO_ARMY_Sas.
    const QString nameKey = (army <= 2 ? u"ARMY_"_s : u"BFHQ_KITINFO_ARMY_"_s) + ArmyNames().at(army);
    item.name = builder.Text().LocalizedText(nameKey);
    item.pictureKey = u"army/hugeflag_"_s + index;
    item.timeText = TimeOf(builder, u"atm-"_s, index);
    item.tag = army;
    item.handCursor = true;
    return item;
}

// Army 1, kit 3 and weapon variant 0 give "1_3_0". A missing part is written as "-1" and not left
// out, since ComputeMostPlayed and SoldierDetail search for exactly that text.
QString SoldierCode(int armyTag, int kitTag, int weaponTag) {
    return QString::number(armyTag) + u'_' + QString::number(kitTag) + u'_' + QString::number(weaponTag);
}

MostPlayed ComputeMostPlayed(const StatRowBuilder &builder) {
    MostPlayed played;
    played.kit = MostPlayedKit(builder);
    played.vehicleCategory = MostPlayedVehicleCategory(builder);
    played.weaponCategory = MostPlayedWeaponCategory(builder);
    played.map = MostPlayedMap(builder);
    played.army = MostPlayedArmy(
        MostPlayedArmyIndex([&builder](int section, const QString &key) { return builder.StatValue(section, key); }),
        builder);
    // Needs the army, kit and weapon items filled above; the weapon's tag is by now the soldier
    // variant, not the category. With no favourite kit the code may read "1_-1_0", and neither
    // picture gets the hand.
    played.soldierCode = SoldierCode(played.army.tag, played.kit.tag, played.weaponCategory.tag);
    // The soldier view decides the kit and weapon pictures' cursor: a hand while it shows a soldier.
    const bool soldierShown = !played.soldierCode.contains(u"-1");
    played.kit.handCursor = soldierShown;
    played.weaponCategory.handCursor = soldierShown;
    return played;
}

// Unlike the rank box, text that is no number gives an empty result here instead of counting as 0.
// So does the last rank of the table, which has no next threshold.
QString PointsToNextRankText(const QString &rankText, const QString &scoreText, const TextLookup &text,
                             const QLocale &locale) {
    bool rankOk = false;
    bool scoreOk = false;
    const int rank = rankText.toInt(&rankOk);
    const qint64 score = scoreText.toLongLong(&scoreOk);
    if (!rankOk || !scoreOk || rank < 0 || rank + 1 >= int(RankScores.size()))
        return QString();
    // If the next rank began at 500, a score of 499 would give "1 point to" that rank, and 500
    // would already count as earned.
    const qint64 left = RankScores.at(std::size_t(rank) + 1) - score;
    const QString next = RankName(rank + 1, text);
    if (left <= 0)
        return u"Promotion to %1 earned"_s.arg(next);
    // Filling the three places in one call keeps a percent sign with a digit inside the rank name
    // from being taken for another place.
    return u"%1 %2 to %3"_s.arg(locale.toString(left), left == 1 ? u"point"_s : u"points"_s, next);
}
