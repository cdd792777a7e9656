#include "gamedata/qtsoundplayer.h"

#include <QSoundEffect>
#include <QUrl>

QtSoundPlayer::QtSoundPlayer() = default;

QtSoundPlayer::~QtSoundPlayer() {
    StopAll();
}

void QtSoundPlayer::Play(const QString &filePath, bool loop) {
    StopAll();
    // A fresh effect per sound: changing the source of a playing effect lets the old sound run on while the new
    // one loads.
    m_effect = std::make_unique<QSoundEffect>();
    m_effect->setSource(QUrl::fromLocalFile(filePath));
    m_effect->setLoopCount(loop ? QSoundEffect::Infinite : 1);
    m_effect->play();
}

void QtSoundPlayer::StopAll() {
    if (m_effect) {
        m_effect->stop();
        m_effect.reset();
    }
}
