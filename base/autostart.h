#pragma once

#include <QString>

// The entry that starts the program when the user logs on: the Run value "Sentrel" on Windows, an XDG
// autostart file (sentrel.desktop) elsewhere.

/// Writes the entry so that it starts `executable`. False when it could not be written; `error` then says why.
bool WriteAutoStartEntry(const QString &executable, QString *error = nullptr);

/// Removes the entry. Nothing happens when there is none; false only when it exists and could not be removed.
bool RemoveAutoStartEntry(QString *error = nullptr);

bool HasAutoStartEntry();

/// Where the entry lives: the autostart file's path, or the Run value's registry path.
QString AutoStartEntryLocation();
