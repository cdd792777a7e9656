#pragma once

#include "profile/profileidentity.h"

#include <QString>

/// The profile fields a fetch reads and writes: the PID and nickname with their remembered entries.
class ProfileFields {
public:
    ProfileFields() = default;
    virtual ~ProfileFields() = default;
    Q_DISABLE_COPY_MOVE(ProfileFields)

    /// What the fetch goes by; the active field is left as the rules choose.
    virtual IdentityChoice ChooseIdentity() = 0;
    virtual void FocusActiveProfileBox() = 0;
    /// The fields show the profile lists' entries and selections again.
    virtual void ShowLists() = 0;
    /// Puts a profile into both fields without starting anything.
    virtual void SetFields(const QString &pid, const QString &nick) = 0;
    virtual QString NickText() const = 0;
};
