#pragma once

#include "gamedata/soundtable.h"

#include <QCursor>
#include <QString>

#include <functional>
#include <optional>

class SoundPlayer;

/// The message of an extraction error for the user to see; empty when nothing went wrong or nothing played.
using SoundError = std::optional<QString>;

/// The game's sounds: extracts each entry once into the image cache and plays it from there.
class SoundCues {
public:
    /// Whole number in [0, bound).
    using RandomSource = std::function<int(int bound)>;

    /// `installDir` and `cacheFolder` may be empty (no game, no cache): then nothing plays. `random` defaults to
    /// the global generator.
    SoundCues(QString installDir, QString cacheFolder, SoundPlayer &player, bool soundEnabled,
              RandomSource random = {});

    /// The Sound option.
    void SetSoundEnabled(bool enabled);
    bool SoundEnabled() const { return m_soundEnabled; }

    /// The cursor shown while an entry is extracted (the game's wait cursor when installed).
    void SetExtractionCursor(const QCursor &cursor);

    const SoundTable &Table() const { return m_table; }

    /// Plays `entry` (backslashes, as the game names it) of `archive` (relative to the install folder). The cached
    /// file is named by CacheFileName of the entry, so the same entry of two archives shares one file. Returns the
    /// error of a damaged archive entry, which the caller shows; the next call tries again.
    SoundError PlayGameSound(const QString &archive, const QString &entry, bool loop);

    /// PlayGameSound of a cue, not looping.
    SoundError PlaySoundCue(const TSound &cue);

    /// The sound of a window event; the fetch sound loops.
    SoundError PlayEvent(SoundEvent event);

    /// A uniformly random entry of a group of the table; nothing for an empty or unknown group.
    SoundError PlayRandomFromGroup(int group);

    /// The entry at `position` of a group (vehicle views match the picture shown); nothing when out of range.
    SoundError PlayGroupEntry(int group, int position);

    /// One of the three coughs, at random; played before every warning.
    SoundError PlayRandomCough();

    void StopAllSounds();

private:
    QString m_installDir;
    QString m_cacheFolder;
    SoundPlayer &m_player;
    bool m_soundEnabled;
    RandomSource m_random;
    SoundTable m_table;
    std::optional<QCursor> m_extractionCursor;
};
