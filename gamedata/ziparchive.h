#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

/// How an extraction ended. Only the errors carry a message for the user; the other outcomes are silent.
struct ExtractResult {
    enum class Status {
        Extracted,         ///< the entry was written to the destination
        ArchiveMissing,    ///< no archive file at the given path
        EntryMissing,      ///< no entry of that exact name
        DestinationExists, ///< the destination was there already and is left untouched
        Error,             ///< damaged archive or entry, or the destination could not be written: see message
    };

    Status status = Status::Error;
    QString message; ///< for Error: the text to show, such as `CRC Error in "Sound/x.wav".`

    bool IsExtracted() const { return status == Status::Extracted; }
    bool IsError() const { return status == Status::Error; }
};

/// Extracts the entry of a ZIP archive whose stored name equals `entryName` byte for byte in Windows-1252
/// (case-sensitive; the game's archives use '/' between folders) into `destinationPath`. Never overwrites. The
/// data are inflated and checked against the entry's CRC-32 in memory; nothing is written unless the whole entry
/// read back clean, and a failed write leaves no file.
ExtractResult ExtractArchiveEntry(const QString &archivePath, const QString &entryName, const QString &destinationPath);

/// Reads the entry named `entryName` (matched as ExtractArchiveEntry matches it) of an archive held in memory into
/// `data`, inflated and checked against its CRC-32. Extracted when `data` holds the whole entry; EntryMissing when
/// there is no such entry; Error for a damaged archive or entry, with `data` left empty. Never ArchiveMissing or
/// DestinationExists.
ExtractResult ReadArchiveEntry(QByteArrayView archive, const QString &entryName, QByteArray &data);
