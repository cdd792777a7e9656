/*
 * Puts one shared popup menu in place of the context menus of a set of text widgets. Attach routes
 * a widget's menu request to PopupFor, which remembers the field and opens the menu; the two click
 * handlers later act on that remembered field. The catalogue is held by reference and read at each
 * opening, so it must outlive the menu.
 */
#include "shell/textfieldmenu.h"

#include "base/toolicons.h"
#include "gamedata/builtincatalogue.h"
#include "gamedata/localizationcatalogue.h"
#include "shell/shellicons.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

const QString kCopyKey = u"MENU_copy"_s;
const QString kSelectAllKey = u"MENU_selectall"_s;

// The line edit of an editable combo box holds its text.
QWidget *TextHolder(QWidget *field) {
    // A combo box that is not editable has no line edit, so the result is null here; callers rely
    // on their casts failing on null.
    if (auto *combo = qobject_cast<QComboBox *>(field))
        return combo->lineEdit();
    return field;
}

} // namespace

const QStringList &TextFieldMenu::FieldNames() {
    static const QStringList names = {
        u"edCurrentRank"_s,
        u"mInfosDesc"_s,
        u"mInfosLabel"_s,
        u"edAward_name_"_s,
        u"edBFHQ_4_lastawardded"_s,
        u"edBFHQ_4_firstawardded"_s,
        u"mAwardDetail"_s,
        u"mXML"_s,
        u"edSquadPID"_s,
        u"edSquadNickname"_s,
        u"cbProfilPID"_s,
        u"cbProfilNick"_s,
    };
    return names;
}

TextFieldMenu::TextFieldMenu(const LocalizationCatalogue &catalogue, QWidget *parent)
    : QMenu(parent)
    , m_catalogue(catalogue) {
    setObjectName(u"pmXML"_s);
    m_copy = addAction(ToolIcon(ToolGlyph::Copy), QString());
    m_copy->setObjectName(u"mCopy"_s);
    m_copy->setShortcut(QKeySequence::Copy);
    m_selectAll = addAction(ShellIcon(ShellGlyph::SelectAll), QString());
    m_selectAll->setObjectName(u"mSelectAll"_s);
    m_selectAll->setShortcut(QKeySequence::SelectAll);
    connect(m_copy, &QAction::triggered, this, &TextFieldMenu::mCopyClick);
    connect(m_selectAll, &QAction::triggered, this, &TextFieldMenu::mSelectAllClick);
    // The actions are created without text and get their captions at each opening, so a catalogue
    // loaded or changed after construction still takes effect.
    connect(this, &QMenu::aboutToShow, this, [this] {
        m_copy->setText(Caption(kCopyKey));
        m_selectAll->setText(Caption(kSelectAllKey));
    });
}

QString TextFieldMenu::Caption(const QString &key) const {
    // The game's own files have no such entry: the built-in English text stands in.
    return TextOrBuiltIn(m_catalogue, key);
}

void TextFieldMenu::AttachToFields(QWidget *window) {
    // A name with no widget under the window is skipped silently, and where several widgets share
    // a name just the first one found gets the menu.
    for (const QString &name : FieldNames()) {
        if (auto *field = window->findChild<QWidget *>(name))
            Attach(field);
    }
}

bool TextFieldMenu::Attach(QWidget *field) {
    QWidget *holder = TextHolder(field);
    if (!qobject_cast<QLineEdit *>(holder) && !qobject_cast<QPlainTextEdit *>(holder) &&
        !qobject_cast<QTextEdit *>(holder))
        return false;
    holder->setContextMenuPolicy(Qt::CustomContextMenu);
    // Each call adds another connection, so attach a field once. For a combo box the signal comes
    // from its line edit, while the combo box itself is remembered.
    connect(holder, &QWidget::customContextMenuRequested, this, [this, field, holder](const QPoint &pos) {
        // A text view reports the place in its viewport.
        const auto *area = qobject_cast<QAbstractScrollArea *>(holder);
        const QWidget *origin = area ? area->viewport() : holder;
        PopupFor(field, origin->mapToGlobal(pos));
    });
    return true;
}

void TextFieldMenu::PopupFor(QWidget *field, const QPoint &globalPos) {
    // Set before opening, because popup returns at once and the click handlers run later.
    m_field = field;
    popup(globalPos);
}

void TextFieldMenu::mCopyClick() {
    // The guarded pointer is null once the field is destroyed; no cast then matches and the click
    // does nothing. Copying takes the selected text alone.
    QWidget *holder = m_field ? TextHolder(m_field) : nullptr;
    if (auto *edit = qobject_cast<QLineEdit *>(holder))
        edit->copy();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(holder))
        plain->copy();
    else if (auto *rich = qobject_cast<QTextEdit *>(holder))
        rich->copy();
}

void TextFieldMenu::mSelectAllClick() {
    // The holder is looked up again at the click, so a combo box uses the line edit it has now.
    QWidget *holder = m_field ? TextHolder(m_field) : nullptr;
    if (auto *edit = qobject_cast<QLineEdit *>(holder))
        edit->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(holder))
        plain->selectAll();
    else if (auto *rich = qobject_cast<QTextEdit *>(holder))
        rich->selectAll();
}
