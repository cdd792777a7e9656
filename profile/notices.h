#pragma once

#include "gamedata/soundcues.h"

#include <QString>

/// What a workflow tells the user: the window shows each as a message box, the cough first where it warns.
class Notices {
public:
    Notices() = default;
    virtual ~Notices() = default;
    Q_DISABLE_COPY_MOVE(Notices)

    /// The cough, then a warning box with one OK button.
    virtual void Warn(const QString &text) = 0;
    virtual void ShowSoundError(const SoundError &error) = 0;
    /// A file could not be read or written; `error` is the file system's message.
    virtual void ShowFileError(const QString &path, const QString &error) = 0;
    /// The warning of a failed upload, captioned kUploadFailedCaption; `text` is UploadFailedMessage.
    virtual void WarnUploadFailed(const QString &text) = 0;
};
