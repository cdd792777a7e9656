/*
 * Shows the application's modal message boxes; each public method ends in Show, which sets title,
 * captions and window flags.
 */
#include "widgets/messagedialog.h"

#include "gamedata/localizeform.h"

#include <QApplication>

MessageDialogs::MessageDialogs(SoundCues &sounds)
    : m_sounds(sounds) {}

int MessageDialogs::Show(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                         QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, QApplication::applicationName(), text, buttons, parent);
    if (m_captions)
        ApplyMessageBoxCaptions(box, *m_captions);
    // Before its window is shown (start-up, with the splash window on top) a box must not end up under the splash.
    if (!parent || !parent->window()->isVisible())
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Blocks until the box is closed and returns the button chosen.
    return box.exec();
}

void MessageDialogs::Warn(QWidget *parent, const QString &text) {
    // A damaged cough is reported first, through ShowError rather than Warn, so the report cannot
    // set off another cough.
    ShowSoundError(parent, m_sounds.PlayRandomCough());
    Show(parent, QMessageBox::Warning, text, QMessageBox::Ok);
}

bool MessageDialogs::AskYesNo(QWidget *parent, const QString &text) {
    // Any result but Yes counts as No.
    return Show(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void MessageDialogs::ShowError(QWidget *parent, const QString &text) {
    Show(parent, QMessageBox::Critical, text, QMessageBox::Ok);
}

void MessageDialogs::ShowSoundError(QWidget *parent, const SoundError &error) {
    if (error)
        ShowError(parent, *error);
}
