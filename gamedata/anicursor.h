#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QPoint>
#include <QString>

#include <optional>

/// A cursor picture and the point of it that the mouse position refers to.
struct CursorImage {
    QImage image; ///< ARGB32
    QPoint hotspot;
};

/// The first frame of an animated cursor (RIFF "ACON"): the first "icon" chunk of its "fram" list, a cursor or
/// icon resource whose picture is a device-independent bitmap (1, 4, 8, 24 or 32 bits, with AND mask) or PNG.
/// Nothing when the data are truncated, malformed or of an unsupported kind.
std::optional<CursorImage> ReadAniCursor(QByteArrayView bytes);

/// ReadAniCursor of a file's contents; nothing when the file is missing, unreadable or too large for a cursor.
std::optional<CursorImage> ReadAniCursorFile(const QString &path);
