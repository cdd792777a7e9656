#pragma once

#include "profile/profileidentity.h"

#include <QGroupBox>

class QComboBox;
class QToolButton;

// The profile box gbProfil: the PID and nickname fields with their remembered entries, the get, search and clear
// buttons. It decides which field is active and what a fetch goes by; the fetch itself, the search dialog and
// the clearing confirmation belong to whoever listens to its signals.
class ProfileBoxWidget final : public QGroupBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProfileBoxWidget)

public:
    explicit ProfileBoxWidget(QWidget *parent = nullptr);

    QComboBox *Field(ProfileField field) const;
    QString PidText() const;
    QString NickText() const;

    ProfileField ActiveProfileBox() const { return m_identity.ActiveProfileBox(); }
    void SetActiveProfileBox(ProfileField field) { m_identity.SetActiveProfileBox(field); }
    void FocusActiveProfileBox();

    /// What a fetch goes by now; keeps the active field as the rules leave it.
    IdentityChoice ChooseIdentity();

    /// Puts a profile into both fields without starting anything (search result, loaded file, other player).
    void SetFields(const QString &pid, const QString &nick);
    /// The search dialog's choice: both fields, and the PID field becomes active.
    void ApplySearchResult(const QString &pid, const QString &nick);
    /// Empties a field's remembered entries; the text typed in it stays.
    void ClearList(ProfileField field);

signals:
    /// The get button, or Enter in either field (which first makes that field active).
    void FetchRequested();
    void SearchRequested();
    /// A clear button; the listener confirms and calls ClearList.
    void ClearRequested(ProfileField field);
    void FieldLeft(ProfileField field);
    /// The user picked an entry of a field's list.
    void EntryChosen(ProfileField field, int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *MakeField(const QString &name, const QString &hint);
    QToolButton *MakeButton(const QString &name, const QString &hint);
    void LeaveField(ProfileField field);

    ProfileIdentity m_identity;
    QComboBox *m_pid = nullptr;
    QComboBox *m_nick = nullptr;
};
