/*
 * Shows each notice over the one window given at construction, through the shared MessageDialogs
 * except for a failed upload, which gets its own box with its own caption.
 */
#include "shell/dialognotices.h"

#include "profile/publisher.h"
#include "widgets/messagedialog.h"

#include <QDir>
#include <QMessageBox>

using namespace Qt::StringLiterals;

DialogNotices::DialogNotices(MessageDialogs &messages, QWidget &window)
    : m_messages(messages)
    , m_window(window) {}

void DialogNotices::Warn(const QString &text) {
    m_messages.Warn(&m_window, text);
}

void DialogNotices::ShowSoundError(const SoundError &error) {
    m_messages.ShowSoundError(&m_window, error);
}

void DialogNotices::ShowFileError(const QString &path, const QString &error) {
    m_messages.ShowError(&m_window, QDir::toNativeSeparators(path) + u"\n\n"_s + error);
}

void DialogNotices::WarnUploadFailed(const QString &text) {
    QMessageBox box(QMessageBox::Warning, kUploadFailedCaption.toString(), text, QMessageBox::Ok, &m_window);
    // Blocks until the box is closed, which lets it live on the stack.
    box.exec();
}
