#pragma once

#include "presentation/statrows.h"

#include <QLocale>
#include <QString>

#include <array>

class TextLookup;
struct ValueFormats;

/// Minimum global score of each rank 0 to 21. Neighbours may share a threshold; the bracket between them is empty.
inline constexpr std::array<int, 22> RankScores{0,      150,    500,    800,    2500,   5000,  8000,  20000,
                                                20000,  50000,  50000,  50000,  60000,  75000, 90000, 115000,
                                                125000, 150000, 180000, 180000, 200000, 200000};

/// Localized name of rank k: the text of "RANK_" + k with its first "RANK_" removed, so the bare number when the
/// catalogue lacks the key.
QString RankName(int rank, const TextLookup &text);
/// The same for a rank as written in the document.
QString RankName(const QString &rankText, const TextLookup &text);

/// The points left to the next rank in words: "1,234 points to Sergeant", "Promotion to Sergeant earned" once the
/// score has reached it; empty at the top rank or when the rank or score is no number.
QString PointsToNextRankText(const QString &rankText, const QString &scoreText, const TextLookup &text,
                             const QLocale &locale = QLocale::system());

/// A progress gauge: range, progress and hover hint. A gauge draws its progress as a percentage of its range.
struct GaugeState {
    int minimum = 0;
    int maximum = 0;
    int value = 0;
    bool enabled = true;
    QString hint;
};

/// Everything the rank box shows.
struct RankBox {
    QString currentRankName; ///< edCurrentRank, and the rank picture's hint
    GaugeState progress;     ///< gRankProgress: progress within the current score bracket
    GaugeState fromScratch;  ///< gRankProgressFromScratch: progress from 0
    QString pictureKey;      ///< web picture of the rank, "ranks/rank_" + rank
    QString newUnlockText;   ///< mHUD_HUD_NEW_UNLOCK; empty when there is no new unlock
};

/// The rank box for the rank section's `rank` and `chng` values and the infos section's `scor` value. A score
/// without a bracket (below 0, or 200000 and more) leaves the bracket gauge disabled and both bars empty.
RankBox ComputeRankBox(const QString &rankText, const QString &scoreText, const QString &chngText,
                       const TextLookup &text);

/// The personal-information rows: score, enlisted, last battle, the four role times with their shares of the
/// role total (two decimals in the locale's separator, only when the total is not 0, the longest role bold), then
/// the time in position.
StatRowList PersonalInfoRows(const StatRowBuilder &builder, const QLocale &locale = QLocale::system());

/// One group of the most-played box.
struct MostPlayedItem {
    QString name;       ///< name label, also the picture's hint
    QString pictureKey; ///< web picture; empty for the blank picture
    QString timeText;   ///< time label
    int tag = -1;       ///< what the picture's click shows; -1 for nothing
    bool handCursor = false;
};

/// Soldier picture variant carried for a weapon category (-1 outside 0 to 12).
int SoldierWeaponVariant(int weaponCategory);

/// Most played kit (`fkit`, valid 0 to 6).
MostPlayedItem MostPlayedKit(const StatRowBuilder &builder);
/// Most played vehicle category (`fveh`, valid 0 to 6).
MostPlayedItem MostPlayedVehicleCategory(const StatRowBuilder &builder);
/// Most played weapon category (`fwea`, valid 0 to 12); its tag is the category's soldier weapon variant.
MostPlayedItem MostPlayedWeaponCategory(const StatRowBuilder &builder);
/// Most played map (`fmap`); the tag is the map id, -1 when absent.
MostPlayedItem MostPlayedMap(const StatRowBuilder &builder);

/// The most-played army group for an army index (blank for one outside 0 to 9).
MostPlayedItem MostPlayedArmy(int army, const StatRowBuilder &builder);

/// Soldier code "army_kit_weapon" of the most-played tags; it holds "-1" when any of them is missing.
QString SoldierCode(int armyTag, int kitTag, int weaponTag);

/// The whole most-played box and the soldier the overview ends with; the army is the one the army table finds most
/// played (MostPlayedArmyIndex).
struct MostPlayed {
    MostPlayedItem kit;
    MostPlayedItem vehicleCategory;
    MostPlayedItem weaponCategory;
    MostPlayedItem map;
    MostPlayedItem army;
    QString soldierCode;
};

MostPlayed ComputeMostPlayed(const StatRowBuilder &builder);
