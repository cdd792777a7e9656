#pragma once

#include "gamedata/localizationcatalogue.h"
#include "gamedata/soundcues.h"

#include <QMessageBox>

#include <optional>

class QWidget;

// The window's message boxes: warnings preceded by the cough, yes/no questions, and the errors of sounds whose
// archive entry is damaged. Until the catalogue's captions are set the boxes keep the toolkit's own.
class MessageDialogs final {
public:
    explicit MessageDialogs(SoundCues &sounds);

    /// The Yes, OK and No captions every box shown from now on carries.
    void SetCaptions(const MessageBoxCaptions &captions) { m_captions = captions; }

    /// The cough, then a warning box with one OK button.
    void Warn(QWidget *parent, const QString &text);
    /// A question with Yes and No; true for Yes.
    bool AskYesNo(QWidget *parent, const QString &text);
    /// An error box with one OK button, for failures the file system or the platform reports.
    void ShowError(QWidget *parent, const QString &text);
    /// Shows the error of a sound that could not be played, if there is one.
    void ShowSoundError(QWidget *parent, const SoundError &error);

private:
    int Show(QWidget *parent, QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons);

    SoundCues &m_sounds;
    std::optional<MessageBoxCaptions> m_captions;
};
