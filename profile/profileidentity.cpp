/*
 * Decides whether a fetch goes by PID or nickname. The free function holds the rules and no state;
 * ProfileIdentity remembers the active field, passes it in and stores the one that comes back.
 */
#include "profile/profileidentity.h"

IdentityChoice ChooseIdentity(ProfileField active, const QString &pidText, const QString &nickText) {
    const QString &activeText = active == ProfileField::Nickname ? nickText : pidText;
    if (!activeText.isEmpty()) {
        if (active == ProfileField::Nickname)
            return {IdentityAction::FetchByNickname, nickText, active};
        return {IdentityAction::FetchByPid, pidText, active};
    }
    // With the nickname active but empty and "123" in the PID field, the fetch goes by PID "123"
    // while the nickname stays active.
    if (active == ProfileField::Nickname) {
        if (!pidText.isEmpty())
            return {IdentityAction::FetchByPid, pidText, active};
        return {IdentityAction::InputMissing, {}, active};
    }
    if (!nickText.isEmpty())
        return {IdentityAction::FetchByNickname, nickText, ProfileField::Pid};
    return {IdentityAction::InputMissing, {}, ProfileField::Pid};
}

QString ProfileIdentity::FieldLeft(ProfileField field, const QString &pidText) {
    m_active = field;
    return pidText.trimmed();
}

IdentityChoice ProfileIdentity::Choose(const QString &pidText, const QString &nickText) {
    IdentityChoice choice = ChooseIdentity(m_active, pidText, nickText);
    m_active = choice.activeField;
    return choice;
}
