#pragma once

#include <QString>

/// Read side of the localization catalogue, as the display code sees it.
class TextLookup {
public:
    virtual ~TextLookup() = default;

    /// Text of the first entry whose key matches without regard to letter case; the key itself when there is
    /// none; empty for an empty key.
    virtual QString LocalizedText(const QString &key) const = 0;

    /// `LocalizedText`, then the first character upper case and the rest lower case (ASCII letters only).
    virtual QString LocalizedTextCapitalized(const QString &key) const = 0;
};
