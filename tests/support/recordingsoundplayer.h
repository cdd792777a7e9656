#pragma once

#include "gamedata/soundplayer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// A SoundPlayer that plays nothing and remembers every call, keeping the one-sound-at-a-time rule so tests can
/// ask what would be heard now.
class RecordingSoundPlayer final : public SoundPlayer {
public:
    struct Call {
        enum class Kind { Play, StopAll };
        Kind kind = Kind::Play;
        QString filePath; ///< for Play
        bool loop = false;
    };

    RecordingSoundPlayer() = default;
    Q_DISABLE_COPY_MOVE(RecordingSoundPlayer)

    void Play(const QString &filePath, bool loop) override;
    void StopAll() override;

    const QList<Call> &Calls() const { return m_calls; }
    /// The files of the Play calls, in order.
    QStringList PlayedFiles() const;
    /// The sound that would be heard now: the last Play, unless StopAll came after it.
    std::optional<Call> Playing() const { return m_playing; }
    void Clear();

private:
    QList<Call> m_calls;
    std::optional<Call> m_playing;
};
