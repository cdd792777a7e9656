#pragma once

#include <QByteArray>
#include <QString>

// Text encodings of the files the program reads and of the names it hashes. Files written by older versions use
// the Windows-1252 code page; the program itself writes UTF-8.

/// Windows-1252 bytes of a text; characters outside the code page become '?'.
QByteArray ToWindows1252(QStringView text);

/// Text of Windows-1252 bytes; the five unassigned bytes map to the control characters of the same code.
QString FromWindows1252(QByteArrayView bytes);

/// Text of a file's bytes: a byte-order mark (UTF-8, UTF-16 LE/BE) wins, then valid UTF-8, else Windows-1252.
QString DecodeText(QByteArrayView bytes);

/// Lower-case hexadecimal MD5 of the Windows-1252 bytes of a name: the file name under which the image cache
/// keeps what it extracted or downloaded for that name.
QString CacheFileName(QStringView name);
