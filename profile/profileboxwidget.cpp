/*
 * Lays out the PID and nickname combo boxes with their buttons and turns clicks, Enter, list picks
 * and focus changes into signals; listeners do the actual work. m_identity holds the active field:
 * Enter, leaving a field or a search result changes it, and ChooseIdentity reads it. The two list
 * pointers stay null until BindLists, so code that uses them checks first. Combo rows are filled
 * in list order, which lets a row index serve as a list index.
 */
#include "profile/profileboxwidget.h"

#include "base/toolicons.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

using namespace Qt::StringLiterals;

ProfileBoxWidget::ProfileBoxWidget(QWidget *parent)
    : QGroupBox(parent) {
    setObjectName(u"gbProfil"_s);

    m_pid = MakeField(u"cbProfilPID"_s, u"Enter the PID"_s);
    m_pid->setMinimumContentsLength(10);
    m_nick = MakeField(u"cbProfilNick"_s, u"Enter the nickname"_s);
    m_nick->setMinimumContentsLength(18);

    QToolButton *pidClear = MakeButton(u"bbtnProfilPIDClear"_s, u"Delete_Profiles"_s);
    pidClear->setIcon(ToolIcon(ToolGlyph::Clear));
    QToolButton *nickClear = MakeButton(u"bbtnProfilNickClear"_s, u"Delete_Profiles"_s);
    nickClear->setIcon(ToolIcon(ToolGlyph::Clear));
    QToolButton *search = MakeButton(u"bbtnSearchNickname"_s, u"MODAL_search"_s);
    search->setIcon(ToolIcon(ToolGlyph::Search));
    QToolButton *get = MakeButton(u"bbtnProfilGet"_s, u"BUTTON_refresh"_s);
    get->setIcon(ToolIcon(ToolGlyph::Fetch));
    get->setProperty("accent", true);
    // Clicking the get button takes the focus first, so a field being typed in is left (and becomes active)
    // before the fetch starts.
    get->setFocusPolicy(Qt::StrongFocus);
    // A tool button takes focus by Tab only unless told otherwise. The clear buttons keep that, so
    // clicking one does not leave the field, while a click on search first leaves it and trims the
    // PID.
    search->setFocusPolicy(Qt::StrongFocus);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    layout->addWidget(m_pid);
    layout->addWidget(pidClear);
    layout->addSpacing(8);
    layout->addWidget(m_nick, 1);
    layout->addWidget(nickClear);
    layout->addSpacing(8);
    layout->addWidget(search);
    layout->addWidget(get);

    connect(get, &QToolButton::clicked, this, &ProfileBoxWidget::FetchRequested);
    connect(search, &QToolButton::clicked, this, &ProfileBoxWidget::SearchRequested);
    connect(pidClear, &QToolButton::clicked, this, [this] { emit ClearRequested(ProfileField::Pid); });
    connect(nickClear, &QToolButton::clicked, this, [this] { emit ClearRequested(ProfileField::Nickname); });
    for (const ProfileField field : {ProfileField::Pid, ProfileField::Nickname}) {
        QComboBox *combo = Field(field);
        connect(combo->lineEdit(), &QLineEdit::returnPressed, this, [this, field] {
            // Enter does not move the focus, so no FocusOut makes this field active. It must be
            // set before the signal, because a listener may call ChooseIdentity at once.
            m_identity.EnterPressed(field);
            emit FetchRequested();
        });
        connect(combo, &QComboBox::activated, this, [this, field](int index) { ChooseEntry(field, index); });
    }
}

QComboBox *ProfileBoxWidget::MakeField(const QString &name, const QString &hint) {
    auto *combo = new QComboBox(this);
    combo->setObjectName(name);
    combo->setEditable(true);
    // The lists hold remembered profiles only; a typed text joins them after a successful fetch.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setToolTip(hint);
    combo->lineEdit()->setPlaceholderText(hint);
    // The width follows the minimum contents length, 10 and 18 characters in the constructor,
    // instead of the entries, so a long remembered nickname does not widen the box.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The line edit has the combo box as focus proxy, so the combo box sees the focus come and go.
    combo->installEventFilter(this);
    return combo;
}

// Finds the buttons as direct children, so each one made by MakeButton is covered without a stored
// pointer.
void ProfileBoxWidget::SetBusy(bool busy) {
    for (QToolButton *button : findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
        button->setEnabled(!busy);
}

QToolButton *ProfileBoxWidget::MakeButton(const QString &name, const QString &hint) {
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setIconSize(QSize(20, 20));
    return button;
}

QComboBox *ProfileBoxWidget::Field(ProfileField field) const {
    return field == ProfileField::Pid ? m_pid : m_nick;
}

QString ProfileBoxWidget::PidText() const {
    return m_pid->currentText();
}

QString ProfileBoxWidget::NickText() const {
    return m_nick->currentText();
}

void ProfileBoxWidget::FocusActiveProfileBox() {
    Field(ActiveProfileBox())->setFocus(Qt::OtherFocusReason);
}

IdentityChoice ProfileBoxWidget::ChooseIdentity() {
    return m_identity.Choose(PidText(), NickText());
}

void ProfileBoxWidget::SetFields(const QString &pid, const QString &nick) {
    m_pid->setEditText(pid);
    m_nick->setEditText(nick);
}

void ProfileBoxWidget::ApplySearchResult(const QString &pid, const QString &nick) {
    SetFields(pid, nick);
    m_identity.SetActiveProfileBox(ProfileField::Pid);
}

void ProfileBoxWidget::ClearList(ProfileField field) {
    if (ProfileList *list = List(field))
        list->Clear();
    QComboBox *combo = Field(field);
    // clear() empties the edit text along with the entries, so the text is saved first and put
    // back.
    const QString text = combo->currentText();
    combo->clear();
    combo->setEditText(text);
}

void ProfileBoxWidget::BindLists(ProfileList &pids, ProfileList &nicknames) {
    m_pidList = &pids;
    m_nickList = &nicknames;
    ShowLists();
}

void ProfileBoxWidget::ShowLists() {
    ShowList(ProfileField::Pid);
    ShowList(ProfileField::Nickname);
}

void ProfileBoxWidget::ShowList(ProfileField field) {
    const ProfileList *list = List(field);
    if (!list)
        return;
    QComboBox *combo = Field(field);
    const QString text = combo->currentText();
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (int i = 0; i < list->Count(); ++i)
        combo->addItem(list->Text(i));
    // Adding a first item to an empty combo box makes it current, so the index is set from the
    // list again; with nothing selected there, the saved text goes back into the field.
    combo->setCurrentIndex(list->Selected());
    if (list->Selected() == ProfileList::kNone)
        combo->setEditText(text);
}

// Both selections are settled before ProfileChosen goes out, so a listener finds the lists in
// step. EntryChosen follows in every case, even with no lists bound or an index out of range.
void ProfileBoxWidget::ChooseEntry(ProfileField field, int index) {
    ProfileList *chosen = List(field);
    const ProfileField otherField = field == ProfileField::Pid ? ProfileField::Nickname : ProfileField::Pid;
    ProfileList *other = List(otherField);
    if (chosen && other && index >= 0 && index < chosen->Count()) {
        chosen->Select(index);
        const TPIDNick profile = chosen->Item(index);
        // The other list is searched by its own key: picking a PID entry looks up that profile's
        // Nick. If it sits at row 5, row 5 is selected and shown; without a match the other field
        // keeps its text and selection.
        const int match = other->IndexOf(otherField == ProfileField::Pid ? profile.PID : profile.Nick);
        if (match != ProfileList::kNone) {
            other->Select(match);
            ShowList(otherField);
        }
        emit ProfileChosen(profile);
    }
    emit EntryChosen(field, index);
}

void ProfileBoxWidget::LeaveField(ProfileField field) {
    const QString trimmed = m_identity.FieldLeft(field, PidText());
    // The PID is trimmed whichever field was left, so " 42 " becomes "42"; the nickname is not
    // touched.
    if (trimmed != PidText())
        m_pid->setEditText(trimmed);
    emit FieldLeft(field);
}

bool ProfileBoxWidget::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusOut) {
        // Opening the drop-down list (the focus moves into it while it is open) or switching to another program
        // does not leave the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool leaves = reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
                            !QApplication::activePopupWidget();
        if (leaves && watched == m_pid)
            LeaveField(ProfileField::Pid);
        else if (leaves && watched == m_nick)
            LeaveField(ProfileField::Nickname);
    }
    // The filter only observes: returning true would keep the focus event from the combo box
    // itself.
    return QGroupBox::eventFilter(watched, event);
}
