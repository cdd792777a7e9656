#pragma once

#include <QList>
#include <QString>

#include <array>

/// A sound of the game: an entry of one of its ZIP archives.
struct TSound {
    QString Archive; ///< archive path relative to the install folder, e.g. "mods\bf2\Common_client.zip"
    QString Entry;   ///< entry path with backslashes, e.g. "Sound\Menu\rosePress.wav"

    friend bool operator==(const TSound &a, const TSound &b) { return a.Archive == b.Archive && a.Entry == b.Entry; }
    friend bool operator!=(const TSound &a, const TSound &b) { return !(a == b); }
};

inline constexpr QStringView kCommonArchive = u"mods\\bf2\\Common_client.zip";
inline constexpr QStringView kObjectsArchive = u"mods\\bf2\\Objects_client.zip";
inline constexpr QStringView kExpansionCommonArchive = u"mods\\xpack\\Common_client.zip";
inline constexpr QStringView kExpansionObjectsArchive = u"mods\\xpack\\Objects_client.zip";

/// The 31 groups of sounds the detail views pick from.
inline constexpr int kSoundGroupCount = 31;
inline constexpr int kKitSoundGroup = 0;            ///< + kit index 0 to 6
inline constexpr int kMedikitSoundGroup = 3;        ///< its first three entries are the medikit sounds
inline constexpr int kWeaponSoundGroup = 7;         ///< + weapon index 0 to 13
inline constexpr int kDefibrillatorSoundGroup = 17; ///< weapon index 10
inline constexpr int kVehicleSoundGroup = 21;       ///< + vehicle index 0 to 6; entry at the picture's position
inline constexpr int kExpansionItemSoundGroup = 28; ///< + expansion item index 0 to 2

using SoundTable = std::array<QList<TSound>, kSoundGroupCount>;

/// The sound table. Entries of an expansion archive that is not installed become the menu click
/// "Sound\Menu\rosePress.wav" of the base game.
SoundTable BuildSoundTable(bool hasExpansionCommon, bool hasExpansionObjects);

/// The sound table for the game installed in `installDir`, checking for the two expansion archives.
SoundTable BuildSoundTable(const QString &installDir);

/// Sounds tied to events of the window; all from the base game's common archive.
enum class SoundEvent {
    PageChange,    ///< a tab or page changes, a box switches between list and chart
    ToolButton,    ///< a mouse button goes down on a tool button
    ChartAxis,     ///< the chart axis choice is clicked
    ColumnSort,    ///< a list is sorted by a column click
    MapDetail,     ///< a map's detail is shown
    UnlockClick,   ///< an unlock picture is clicked
    AwardDetail,   ///< an award's detail is shown
    FetchProgress, ///< a profile fetch runs: loops until StopAllSounds
};

TSound EventSound(SoundEvent event);

/// True for the events whose sound repeats until stopped.
bool IsLoopingEvent(SoundEvent event);

/// The cough played before warnings, n from 1 to 3.
TSound CoughSound(int n);
