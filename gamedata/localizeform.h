#pragma once

#include "gamedata/localizationcatalogue.h"

#include <QCursor>
#include <QMessageBox>

#include <memory>

class QWidget;

// Windows are designed with catalogue keys as their captions, titles, headers and hints; one walk over a window
// turns them into the catalogue's texts.

/// The places of a window where a design-time text may be a key.
enum class FormText {
    WindowTitle,      // the window's own title
    Caption,          // label text, button and check box text, group box title, tab text
    ButtonHint,       // tool tip of a push or tool button
    EditLabel,        // label of an edit field: a QLabel with a buddy, or a line edit's placeholder
    ValueListTitle,   // first column title of a value list (QTableWidget)
    LabelHint,        // tool tip of a label or a picture (a QLabel either way)
    ListColumn,       // every column title of a list (QTreeWidget)
    UntranslatedHint, // tool tip of any other control: kept as designed
};

/// What a design-time text becomes at that place: its `LocalizedText`, its `LocalizedTextCapitalized`, or itself.
QString TranslatedFormText(FormText place, const QString &designText, const LocalizationCatalogue &catalogue);

/// Translates `form` and every widget inside it, each once, by the rules of `TranslatedFormText`. Widgets that have
/// no cursor of their own get `arrow` (the game's arrow cursor when one was installed); the form gets it too.
/// Every list and table without an accessible name of its own is named after the translated title of the box that
/// holds it, or else after the page it lies on.
void LocalizeForm(QWidget *form, const LocalizationCatalogue &catalogue,
                  const QCursor &arrow = QCursor(Qt::ArrowCursor));

/// Gives the Yes, OK and No buttons of a message box the catalogue's captions.
void ApplyMessageBoxCaptions(QMessageBox &box, const MessageBoxCaptions &captions);

/// A message box whose Yes, OK and No buttons carry the catalogue's captions.
std::unique_ptr<QMessageBox> CreateMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                              const QString &text, QMessageBox::StandardButtons buttons,
                                              const MessageBoxCaptions &captions);
