/*
 * Plays game sounds by unpacking entries from the install's archives into a cache folder and
 * handing the cached file to the SoundPlayer. Cues, events, groups and coughs all end up in
 * PlayGameSound, which alone deals with archive and cache. A sound that lacks a setting, a file or
 * a table entry is skipped silently; only a failed extraction yields a message.
 */
#include "gamedata/soundcues.h"

#include "base/textcodec.h"
#include "gamedata/gameinstall.h"
#include "gamedata/soundplayer.h"
#include "gamedata/ziparchive.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Shows a cursor while it lives, when there is a GUI to show it in.
class ScopedOverrideCursor {
public:
    // Without a QGuiApplication the cursor calls are skipped. The answer is stored so that setting
    // and restoring stay paired.
    explicit ScopedOverrideCursor(const std::optional<QCursor> &cursor)
        : m_active(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr) {
        if (m_active)
            QGuiApplication::setOverrideCursor(cursor.value_or(QCursor(Qt::BusyCursor)));
    }
    ~ScopedOverrideCursor() {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
    }
    Q_DISABLE_COPY_MOVE(ScopedOverrideCursor)

private:
    bool m_active;
};

} // namespace

// The table is built from m_installDir because the parameter has already been moved from; this
// relies on m_installDir being declared before m_table.
SoundCues::SoundCues(QString installDir, QString cacheFolder, SoundPlayer &player, bool soundEnabled,
                     RandomSource random)
    : m_installDir(std::move(installDir))
    , m_cacheFolder(std::move(cacheFolder))
    , m_player(player)
    , m_soundEnabled(soundEnabled)
    , m_random(std::move(random))
    , m_table(BuildSoundTable(m_installDir)) {
    if (!m_random)
        m_random = [](int bound) {
            return static_cast<int>(QRandomGenerator::global()->bounded(bound));
        };
    if (!m_cacheFolder.isEmpty() && !m_cacheFolder.endsWith(u'/'))
        m_cacheFolder += u'/';
}

// Changes only the flag that the next PlayGameSound reads; a sound already running goes on until
// StopAllSounds.
void SoundCues::SetSoundEnabled(bool enabled) {
    m_soundEnabled = enabled;
}

void SoundCues::SetExtractionCursor(const QCursor &cursor) {
    m_extractionCursor = cursor;
}

SoundError SoundCues::PlayGameSound(const QString &archive, const QString &entry, bool loop) {
    if (!m_soundEnabled || m_installDir.isEmpty() || m_cacheFolder.isEmpty() || entry.isEmpty())
        return std::nullopt;
    const QString cached = m_cacheFolder + CacheFileName(entry);
    if (!QFileInfo::exists(cached)) {
        const QString archivePath = GameFilePath(m_installDir, archive);
        if (!QFileInfo(archivePath).isFile())
            return std::nullopt;
        QString stored = entry;
        stored.replace(u'\\', u'/');
        // Lives to the end of this block, so the previous cursor is back before playback starts
        // and also on the error return.
        const ScopedOverrideCursor busy(m_extractionCursor);
        const ExtractResult result = ExtractArchiveEntry(archivePath, stored, cached);
        if (result.IsError())
            return result.message;
    }
    if (QFileInfo::exists(cached))
        m_player.Play(cached, loop);
    return std::nullopt;
}

SoundError SoundCues::PlaySoundCue(const TSound &cue) {
    return PlayGameSound(cue.Archive, cue.Entry, false);
}

SoundError SoundCues::PlayEvent(SoundEvent event) {
    const TSound sound = EventSound(event);
    return PlayGameSound(sound.Archive, sound.Entry, IsLoopingEvent(event));
}

SoundError SoundCues::PlayRandomFromGroup(int group) {
    if (group < 0 || group >= kSoundGroupCount || m_table[group].isEmpty())
        return std::nullopt;
    const int size = static_cast<int>(m_table[group].size());
    // The clamp keeps a source that breaks its range inside the group: with 4 entries, a drawn 4
    // becomes 3.
    return PlayGroupEntry(group, std::clamp(m_random(size), 0, size - 1));
}

SoundError SoundCues::PlayGroupEntry(int group, int position) {
    if (group < 0 || group >= kSoundGroupCount || position < 0 || position >= m_table[group].size())
        return std::nullopt;
    return PlaySoundCue(m_table[group][position]);
}

SoundError SoundCues::PlayRandomCough() {
    // A draw of 0 to 2 becomes cough number 1 to 3.
    return PlaySoundCue(CoughSound(std::clamp(m_random(3), 0, 2) + 1));
}

void SoundCues::StopAllSounds() {
    m_player.StopAll();
}
