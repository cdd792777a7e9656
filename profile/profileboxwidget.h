#pragma once

#include "base/profilelists.h"
#include "profile/profilefields.h"
#include "profile/profileidentity.h"

#include <QGroupBox>

class QComboBox;
class QToolButton;

// The profile box gbProfil: the PID and nickname fields with their remembered entries, the get, search and clear
// buttons. It decides which field is active and what a fetch goes by; the fetch itself, the search dialog and
// the clearing confirmation belong to whoever listens to its signals. A fetch reads and writes it as its ProfileFields.
class ProfileBoxWidget final : public QGroupBox, public ProfileFields {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProfileBoxWidget)

public:
    explicit ProfileBoxWidget(QWidget *parent = nullptr);

    QComboBox *Field(ProfileField field) const;
    QString PidText() const;
    QString NickText() const override;

    ProfileField ActiveProfileBox() const { return m_identity.ActiveProfileBox(); }
    void SetActiveProfileBox(ProfileField field) { m_identity.SetActiveProfileBox(field); }
    void FocusActiveProfileBox() override;

    /// What a fetch goes by now; keeps the active field as the rules leave it.
    IdentityChoice ChooseIdentity() override;

    /// Puts a profile into both fields without starting anything (search result, loaded file, other player).
    void SetFields(const QString &pid, const QString &nick) override;
    /// The search dialog's choice: both fields, and the PID field becomes active.
    void ApplySearchResult(const QString &pid, const QString &nick);
    /// While a fetch runs the get, search and clear buttons are off; the fields can still be typed in.
    void SetBusy(bool busy);
    /// Empties a field's remembered entries (and its bound list); the text typed in it stays.
    void ClearList(ProfileField field);

    /// The remembered profiles the fields show and keep in step: choosing an entry selects it in its list and the
    /// same profile's entry in the other list. The lists must outlive the widget.
    void BindLists(ProfileList &pids, ProfileList &nicknames);
    /// Shows the bound lists again: their entries, and the selected entry's text in each field (a field whose
    /// list has no selection keeps its text).
    void ShowLists() override;

signals:
    /// The get button, or Enter in either field (which first makes that field active).
    void FetchRequested();
    void SearchRequested();
    /// A clear button; the listener confirms and calls ClearList.
    void ClearRequested(ProfileField field);
    void FieldLeft(ProfileField field);
    /// The user picked an entry of a field's list.
    void EntryChosen(ProfileField field, int index);
    /// The profile of an entry the user picked from a bound list.
    void ProfileChosen(const TPIDNick &profile);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *MakeField(const QString &name, const QString &hint);
    QToolButton *MakeButton(const QString &name, const QString &hint);
    void LeaveField(ProfileField field);
    void ChooseEntry(ProfileField field, int index);
    ProfileList *List(ProfileField field) const { return field == ProfileField::Pid ? m_pidList : m_nickList; }
    void ShowList(ProfileField field);

    ProfileIdentity m_identity;
    QComboBox *m_pid = nullptr;
    QComboBox *m_nick = nullptr;
    ProfileList *m_pidList = nullptr;
    ProfileList *m_nickList = nullptr;
};
