#pragma once

#include <QDateTime>
#include <QString>

// Stats archive files: snapshots of a stats document saved as text, named after the player and the moment.

/// Replaces each of / \ : * ? " < > | by '_'; nothing else changes.
QString SanitizeFileName(const QString &text);

/// "yyyy-MM-dd_HH-mm-ss" on a 24-hour clock, whatever the locale, so that a folder of snapshots sorts by name in
/// the order they were taken. Files named the way of older versions (the locale's long time format) still load.
QString FileTimeStamp(const QDateTime &now);

/// SanitizeFileName(nickname) + '_' + FileTimeStamp(now) + ".xml".
QString ArchiveFileName(const QString &nickname, const QDateTime &now);

/// Outcome of reading or writing an archive file; error is the file system's message when ok is false.
struct ArchiveResult {
    bool ok = false;
    QString error;
    QString text;
};

/// Writes the document text whole or not at all, as UTF-8 with CR LF line ends. An encoding named in the XML
/// declaration is rewritten to UTF-8 so the file says what it holds.
ArchiveResult WriteArchiveFile(const QString &path, const QString &text);

/// Far above any stats document (tens of kilobytes); a bigger file is not one.
inline constexpr qint64 kMaxArchiveBytes = 32 * 1024 * 1024;

/// Reads an archive file: a byte-order mark selects the encoding, else UTF-8, else Windows-1252 (older files).
/// Line ends come back as LF. A file over kMaxArchiveBytes is refused, and no more than one byte past it is ever
/// read, whatever the path names (a device, a pipe). Every reader of saved stats files goes through it.
ArchiveResult ReadArchiveFile(const QString &path);

/// The folder an automatic save goes to: autoSavePath when it names an existing folder, else fallbackFolder
/// (which then becomes the new auto-save path).
QString AutoSaveFolder(const QString &autoSavePath, const QString &fallbackFolder);

/// The program's own folder when it is writable (portable install), else the user's documents folder.
QString DefaultSaveFolder();
