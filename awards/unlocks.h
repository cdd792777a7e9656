#pragma once

#include "gamedata/soundtable.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

class StatsDocument;
class TextLookup;

// The fourteen weapon unlocks, seven of the game and seven of its expansion: their names, pictures and descriptions,
// and which ones a player has unlocked.

struct Unlock {
    QString id;
    QString killName;        ///< after "KILLMESSAGE_WEAPON_": the weapon's name
    QString descriptionName; ///< after "WEAPON_DESCRIPTION_"
    QString pictureId;       ///< the id, except 99n for 99
    QString controlName;     ///< "imgUnlock" + id
    QString boxName;         ///< gbUNLOCK_unlocks or gbSFUNLOCK_unlocks
    int kitIndex = 0;        ///< the kit that carries the weapon, 0 to 6
};

/// The unlocks in `UnlockIds` order.
const QList<Unlock> &Unlocks();
/// The unlock of an id; null for any other id.
const Unlock *FindUnlock(QStringView id);

/// "KILLMESSAGE_WEAPON_" + the kill name, "WEAPON_DESCRIPTION_" + the description name.
QString UnlockNameKey(const Unlock &unlock);
QString UnlockDescriptionKey(const Unlock &unlock);

/// "weapons/unlocked/" or "weapons/locked/" + the picture id.
QString UnlockPictureKey(const Unlock &unlock, bool unlocked);

/// True when the document's state of the unlock is "on". "off", a missing unlocks section or entry, and any other
/// text read as locked.
bool IsUnlocked(const StatsDocument &document, const Unlock &unlock);

struct UnlockPicture {
    Unlock unlock;
    bool unlocked = false;
    QString pictureKey;
    QString hint; ///< the weapon's localized name
};

struct UnlockGroup {
    QString boxName;
    QString caption; ///< "Unlocks (count/7)"
    int unlockedCount = 0;
    QList<UnlockPicture> pictures;
};

/// The two unlock groups, the game's then the expansion's.
struct UnlockBoard {
    std::array<UnlockGroup, 2> groups;
};

UnlockBoard ComputeUnlockBoard(const StatsDocument &document, const TextLookup &text);

/// What the selected-award panel shows for a clicked unlock: its description, its unlocked picture whatever its
/// state, its name (also the picture's hint), empty date fields and no next steps.
struct UnlockDetail {
    Unlock unlock;
    QString description;
    QString pictureKey;
    QString name;
    TSound sound;
};

/// The detail of the unlock whose picture is named "imgUnlock" + id; nothing for a name of no known unlock.
std::optional<UnlockDetail> UnlockDetailOf(const QString &controlName, const TextLookup &text);
