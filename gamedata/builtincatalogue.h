#pragma once

#include "gamedata/localizationcatalogue.h"

#include <QByteArrayView>

// English texts of our own for every key the windows, tables and awards look up, so that a user without the game
// reads words rather than keys. The table is the resource file gamedata/resources/builtin_en.txt.

/// Entries of a table of `KEY=Text` lines in UTF-8: the key ends at the first "=", both sides are trimmed; blank
/// lines, lines starting with "#" and lines without a key or a text are skipped.
QList<LocalizationEntry> ParseBuiltInCatalogue(QByteArrayView utf8);

/// The built-in English catalogue, read from the program's resources.
LocalizationCatalogue BuiltInCatalogue();

/// The text of `key` in `text`, else the built-in English one; empty when neither has it. For keys the game's files
/// may lack.
QString TextOrBuiltIn(const TextLookup &text, const QString &key);
