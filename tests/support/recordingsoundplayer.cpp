/*
 * Logs each call and keeps the latest sound apart: a new Play replaces it, and StopAll empties it
 * yet leaves its own entry in the log.
 */
#include "recordingsoundplayer.h"

void RecordingSoundPlayer::Play(const QString &filePath, bool loop) {
    const Call call{Call::Kind::Play, filePath, loop};
    m_calls.append(call);
    m_playing = call;
}

void RecordingSoundPlayer::StopAll() {
    m_calls.append(Call{Call::Kind::StopAll, {}, false});
    m_playing.reset();
}

// A file played twice is listed twice.
QStringList RecordingSoundPlayer::PlayedFiles() const {
    QStringList files;
    for (const Call &call : m_calls)
        if (call.kind == Call::Kind::Play)
            files.append(call.filePath);
    return files;
}

void RecordingSoundPlayer::Clear() {
    m_calls.clear();
    m_playing.reset();
}
