#pragma once

#include <QString>
#include <QtGlobal>

/// Plays WAVE files one at a time: a new sound cuts off the one playing. Playing returns at once and never fails
/// visibly; a machine without a sound device simply stays silent.
class SoundPlayer {
public:
    SoundPlayer() = default;
    virtual ~SoundPlayer() = default;
    Q_DISABLE_COPY_MOVE(SoundPlayer)

    /// Starts `filePath`, repeating it endlessly when `loop` is set, after stopping whatever was playing.
    virtual void Play(const QString &filePath, bool loop) = 0;

    /// Stops whatever is playing.
    virtual void StopAll() = 0;
};
