/*
 * Replaces the design-time keys of a window by catalogue texts and gives its lists accessible
 * names. LocalizeWidget works out from a control's class which place its text has, and
 * TranslatedFormText picks the look-up for that place. Naming is a second pass over the same
 * widgets, because it reads the titles and tab texts that the first pass writes. Message boxes
 * take a separate path: their captions arrive already looked up and are set once the buttons
 * exist.
 */
#include "gamedata/localizeform.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

QString TranslatedFormText(FormText place, const QString &designText, const LocalizationCatalogue &catalogue) {
    switch (place) {
    case FormText::WindowTitle:
    case FormText::Caption:
        return catalogue.LocalizedText(designText);
    case FormText::ButtonHint:
    case FormText::EditLabel:
    case FormText::ValueListTitle:
    case FormText::LabelHint:
    case FormText::ListColumn:
        // A text that is no key still has its letter case changed here: "Server IP" comes out as
        // "Server ip". In the places above it would pass through untouched.
        return catalogue.LocalizedTextCapitalized(designText);
    case FormText::UntranslatedHint:
        return designText;
    }
    return designText;
}

namespace {

// The line edit inside a combo or spin box is part of that control; its placeholder is not a label of the form.
bool IsEditFieldOfItsOwn(const QLineEdit *edit) {
    const QWidget *owner = edit->parentWidget();
    return qobject_cast<const QComboBox *>(owner) == nullptr &&
           qobject_cast<const QAbstractSpinBox *>(owner) == nullptr;
}

void LocalizeWidget(QWidget *widget, const LocalizationCatalogue &catalogue) {
    const auto translate = [&catalogue](FormText place, const QString &text) {
        return TranslatedFormText(place, text, catalogue);
    };

    // Stays at this value unless a branch below finds a place whose tool tip is translated, so the
    // test at the end can serve every kind of control.
    FormText hint = FormText::UntranslatedHint;
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        label->setText(translate(label->buddy() ? FormText::EditLabel : FormText::Caption, label->text()));
        hint = FormText::LabelHint;
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        button->setText(translate(FormText::Caption, button->text()));
        // Check boxes and radio buttons share the caption rule but keep their tool tips. Neither
        // of these two classes derives from the other, so both are tested.
        if (qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button))
            hint = FormText::ButtonHint;
    } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        group->setTitle(translate(FormText::Caption, group->title()));
    } else if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
        // The tab bar rather than its tab widget, so that every tab is translated exactly once.
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabText(i, translate(FormText::Caption, tabs->tabText(i)));
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        if (IsEditFieldOfItsOwn(edit) && !edit->placeholderText().isEmpty())
            edit->setPlaceholderText(translate(FormText::EditLabel, edit->placeholderText()));
    } else if (auto *list = qobject_cast<QTreeWidget *>(widget)) {
        if (QTreeWidgetItem *header = list->headerItem()) {
            for (int column = 0; column < header->columnCount(); ++column)
                header->setText(column, translate(FormText::ListColumn, header->text(column)));
        }
    } else if (auto *valueList = qobject_cast<QTableWidget *>(widget)) {
        // Only column 0 is translated. The item is null when no header item was set for that
        // column.
        if (QTableWidgetItem *title = valueList->horizontalHeaderItem(0))
            title->setText(translate(FormText::ValueListTitle, title->text()));
    }

    if (hint != FormText::UntranslatedHint && !widget->toolTip().isEmpty())
        widget->setToolTip(translate(hint, widget->toolTip()));
}

// Set on a list whose accessible name was given here, so that a later translation renames it.
const char *const kNamedAfterBox = "accessibleNameFromBox";

// The title of the box, or the name of the page, that holds a list; a page named by a sign only ("#") does not
// count.
QString HolderName(const QWidget *view) {
    const QWidget *inner = view;
    // inner is the direct child of up on the way from the list outwards. The walk ends once inner
    // is a window, so no name is taken from outside the list's own window.
    for (const QWidget *up = view->parentWidget(); up && !inner->isWindow(); inner = up, up = up->parentWidget()) {
        if (const auto *box = qobject_cast<const QGroupBox *>(up))
            return box->title();
        // QTabWidget keeps its pages in an inner QStackedWidget. When up is that stack, inner is
        // the page itself, which is what indexOf needs to find the tab.
        const auto *pages = qobject_cast<const QTabWidget *>(up->parentWidget());
        if (pages && qobject_cast<const QStackedWidget *>(up)) {
            // The mnemonic mark is no part of the name: "&Players" gives "Players". After a name
            // of one character the walk goes on to the next holder outwards.
            const QString name = pages->tabText(pages->indexOf(inner)).remove(u'&');
            if (name.size() > 1)
                return name;
        }
    }
    return {};
}

void NameAfterHolder(QAbstractItemView *view) {
    // A name set elsewhere is kept. An unset property reads as false, so only an empty name or one
    // given by this function gets past this test.
    if (!view->accessibleName().isEmpty() && !view->property(kNamedAfterBox).toBool())
        return;
    const QString name = HolderName(view);
    if (name.isEmpty())
        return;
    view->setAccessibleName(name);
    view->setProperty(kNamedAfterBox, true);
}

} // namespace

void LocalizeForm(QWidget *form, const LocalizationCatalogue &catalogue, const QCursor &arrow) {
    if (form == nullptr)
        return;
    form->setWindowTitle(TranslatedFormText(FormText::WindowTitle, form->windowTitle(), catalogue));
    form->setCursor(arrow);
    // The search covers all levels below the form but not the form itself, whose title and cursor
    // are therefore set above.
    const QList<QWidget *> widgets = form->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        LocalizeWidget(widget, catalogue);
        // setCursor turns this attribute on, which tells a control with its own cursor from one
        // that merely shows its parent's.
        if (!widget->testAttribute(Qt::WA_SetCursor))
            widget->setCursor(arrow);
    }
    // After the boxes and pages have their texts.
    for (QWidget *widget : widgets) {
        if (auto *view = qobject_cast<QAbstractItemView *>(widget))
            NameAfterHolder(view);
    }
}

void ApplyMessageBoxCaptions(QMessageBox &box, const MessageBoxCaptions &captions) {
    const std::pair<QMessageBox::StandardButton, const QString *> replaced[] = {
        {QMessageBox::Yes, &captions.yes},
        {QMessageBox::Ok, &captions.ok},
        {QMessageBox::No, &captions.no},
    };
    for (const auto &[which, caption] : replaced) {
        // The box returns null for a standard button it does not have, so a box with OK alone gets
        // one caption. Other buttons, such as Cancel, keep the text Qt gave them.
        if (QAbstractButton *button = box.button(which))
            button->setText(*caption);
    }
}

std::unique_ptr<QMessageBox> CreateMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                              const QString &text, QMessageBox::StandardButtons buttons,
                                              const MessageBoxCaptions &captions) {
    // The buttons go in with the constructor because captions can only be set on buttons that
    // exist. The box is owned by the returned pointer and is also a child of parent, so it must be
    // destroyed before parent, which would otherwise delete it too.
    auto box = std::make_unique<QMessageBox>(icon, title, text, buttons, parent);
    ApplyMessageBoxCaptions(*box, captions);
    return box;
}
