#pragma once

#include "gamedata/soundplayer.h"

#include <memory>

class QSoundEffect;

/// SoundPlayer on Qt Multimedia's QSoundEffect. Without an audio device QSoundEffect stays silent without
/// blocking, which is the behaviour wanted.
class QtSoundPlayer final : public SoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    Q_DISABLE_COPY_MOVE(QtSoundPlayer)

    void Play(const QString &filePath, bool loop) override;
    void StopAll() override;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};
