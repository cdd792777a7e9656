#pragma once

#include <QString>

// Which profile field a fetch goes by: the rules behind the PID and nickname fields of the profile box.

enum class ProfileField { Pid, Nickname };

enum class IdentityAction { FetchByPid, FetchByNickname, InputMissing };

struct IdentityChoice {
    IdentityAction action = IdentityAction::InputMissing;
    QString value;                                ///< the PID or nickname to give the stats client
    ProfileField activeField = ProfileField::Pid; ///< the ActiveProfileBox after the choice
};

/// The active field's own text wins; an empty active field falls back on the other field's text, else the input
/// is missing. The active field stays the active one (the field to focus when the input is missing).
IdentityChoice ChooseIdentity(ProfileField active, const QString &pidText, const QString &nickText);

/// Tracks the ActiveProfileBox: the field last left, entered with Enter or chosen by the program. Before any
/// field has been active, the PID field counts as active.
class ProfileIdentity final {
public:
    ProfileField ActiveProfileBox() const { return m_active; }
    void SetActiveProfileBox(ProfileField field) { m_active = field; }

    /// Leaving a field makes it active; returns the PID text without leading and trailing blanks, which the PID
    /// field then shows.
    QString FieldLeft(ProfileField field, const QString &pidText);

    /// Enter in a field makes it active.
    void EnterPressed(ProfileField field) { m_active = field; }

    /// The identity for a fetch from the fields' texts; the chosen active field is kept.
    IdentityChoice Choose(const QString &pidText, const QString &nickText);

private:
    ProfileField m_active = ProfileField::Pid;
};
