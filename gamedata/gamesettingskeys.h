#pragma once

#include <QStringView>

// Settings that override what the game's registry key says, for installs copied by hand.

/// Folder of the game installation; when set it wins over the registry key and every Wine prefix.
inline constexpr QStringView kGameFolderKey = u"Game/folder";

/// Language of the game's localization files (the key's "Language" value, such as "English").
inline constexpr QStringView kGameLanguageKey = u"Game/language";

/// The game folder and language (one line each) for which the user was last told that the game's texts are
/// missing; kept so that the warning comes once, not at every start.
inline constexpr QStringView kGameTextsWarnedKey = u"Game/textsWarnedFor";
