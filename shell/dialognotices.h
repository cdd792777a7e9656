/*
 * Routes the Notices interface to message boxes, so code that reports problems needs no window of
 * its own.
 */
#pragma once

#include "profile/notices.h"

class MessageDialogs;
class QWidget;

// Notices as message boxes over a window.
class DialogNotices final : public Notices {
public:
    DialogNotices(MessageDialogs &messages, QWidget &window);

    void Warn(const QString &text) override;
    void ShowSoundError(const SoundError &error) override;
    void ShowFileError(const QString &path, const QString &error) override;
    void WarnUploadFailed(const QString &text) override;

private:
    // Both are references, so their objects must outlive this one.
    MessageDialogs &m_messages;
    QWidget &m_window;
};
