/*
 * Extracts one still picture and its hotspot from an animated cursor, using the first icon of its
 * frame list. The data narrows step by step: ReadAniCursor checks the RIFF header, FindChunk finds
 * the frame list and then an icon in it, and DecodeIconResource hands the icon's first picture to
 * the PNG or the bitmap decoder. These steps pass views into the caller's bytes, so the bytes must
 * stay alive until the result is returned. Sizes and offsets from the data are checked before they
 * are used to slice it, and a failure at any step yields an empty optional.
 */
#include "gamedata/anicursor.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cstdint>

namespace {

constexpr qint64 kMaxCursorFileSize = 4 * 1024 * 1024;
// Limits both decoders to 256 by 256 pixels, so a few header bytes cannot ask for a huge image.
constexpr int kMaxCursorSide = 256;

// Little-endian reads within a view; the callers check the bounds first.
quint32 U32(QByteArrayView b, qsizetype at) {
    // Each byte goes through quint8 first because char may be signed, and a byte such as 0xFF
    // would otherwise fill the upper bits. The bytes 10 01 00 00 (hex) give 0x110, or 272.
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
           quint32(quint8(b[at + 3])) << 24;
}
quint16 U16(QByteArrayView b, qsizetype at) {
    return static_cast<quint16>(quint8(b[at]) | quint8(b[at + 1]) << 8);
}
qint32 I32(QByteArrayView b, qsizetype at) {
    return static_cast<qint32>(U32(b, at));
}

// Walks the RIFF chunks of `data` (already past any list type). Returns the data of the first chunk with `id`.
std::optional<QByteArrayView> FindChunk(QByteArrayView data, QByteArrayView id, QByteArrayView listType = {}) {
    qsizetype pos = 0;
    // The subtraction is signed: skipping a missing pad byte can leave `pos` one past the end, and
    // -1 then ends the loop.
    while (data.size() - pos >= 8) {
        const QByteArrayView chunkId = data.sliced(pos, 4);
        const quint32 size = U32(data, pos + 4);
        pos += 8;
        // A chunk that claims more than is left ends the search, since nothing after it can be
        // located.
        if (size > quint64(data.size() - pos))
            return std::nullopt;
        const QByteArrayView body = data.sliced(pos, size);
        if (chunkId == id) {
            if (listType.isEmpty())
                return body;
            // A LIST chunk starts with a four-byte type. A list of another type is passed over,
            // and the matching one is returned without its type.
            if (body.size() >= 4 && body.first(4) == listType)
                return body.sliced(4);
        }
        // Chunks are padded to an even length that their size leaves out: a size of 5 moves on by
        // 6.
        pos += size + (size & 1);
    }
    return std::nullopt;
}

std::optional<QImage> DecodePng(QByteArrayView png) {
    QByteArray bytes = png.toByteArray();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // Takes the size from the header, so an oversized picture is refused before its pixels are
    // decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxCursorSide || size.height() > kMaxCursorSide)
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A device-independent bitmap as icons store it: header, palette, colour rows, then the 1-bit AND mask rows, all
// bottom-up, with a height that counts both.
std::optional<QImage> DecodeDib(QByteArrayView dib) {
    if (dib.size() < 40)
        return std::nullopt;
    const quint32 headerSize = U32(dib, 0);
    const qint32 width = I32(dib, 4);
    const qint32 doubleHeight = I32(dib, 8);
    const quint16 bitCount = U16(dib, 14);
    const quint32 compression = U32(dib, 16);
    const quint32 colorsUsed = U32(dib, 32);
    // Only uncompressed bitmaps are taken. The height has to be even because it counts the picture
    // and its mask, so 64 means 32 rows; a negative, top-down height is refused.
    if (headerSize < 40 || headerSize > quint32(dib.size()) || width <= 0 || width > kMaxCursorSide ||
        doubleHeight <= 0 || doubleHeight % 2 != 0 || doubleHeight / 2 > kMaxCursorSide || compression != 0)
        return std::nullopt;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return std::nullopt;
    const int height = doubleHeight / 2;

    qsizetype pos = headerSize;
    QList<QRgb> palette;
    if (bitCount <= 8) {
        const quint32 maxColors = 1u << bitCount;
        // Zero colours used means a full palette, 256 entries at 8 bits, and a larger count is cut
        // to that.
        const quint32 colors = colorsUsed == 0 || colorsUsed > maxColors ? maxColors : colorsUsed;
        if (quint64(dib.size() - pos) < quint64(colors) * 4)
            return std::nullopt;
        // Entries are stored as blue, green, red and an unused byte.
        for (quint32 i = 0; i < colors; ++i, pos += 4)
            palette.append(qRgb(quint8(dib[pos + 2]), quint8(dib[pos + 1]), quint8(dib[pos])));
    }
    // Rows are padded to whole 32-bit units: a width of 33 needs 8 bytes per mask row, and 32
    // pixels at 4 bits need 16 bytes per colour row.
    const qsizetype colorStride = ((qsizetype(width) * bitCount + 31) / 32) * 4;
    const qsizetype maskStride = ((qsizetype(width) + 31) / 32) * 4;
    if (dib.size() - pos < (colorStride + maskStride) * height)
        return std::nullopt;
    const QByteArrayView colorRows = dib.sliced(pos, colorStride * height);
    const QByteArrayView maskRows = dib.sliced(pos + colorStride * height, maskStride * height);

    QImage image(width, height, QImage::Format_ARGB32);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        // The last stored row is the top of the picture.
        const QByteArrayView row = colorRows.sliced(qsizetype(height - 1 - y) * colorStride, colorStride);
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            QRgb pixel = 0;
            if (bitCount == 32) {
                const qsizetype at = qsizetype(x) * 4;
                pixel = qRgba(quint8(row[at + 2]), quint8(row[at + 1]), quint8(row[at]), quint8(row[at + 3]));
                anyAlpha = anyAlpha || qAlpha(pixel) != 0;
            } else if (bitCount == 24) {
                const qsizetype at = qsizetype(x) * 3;
                pixel = qRgb(quint8(row[at + 2]), quint8(row[at + 1]), quint8(row[at]));
            } else {
                const qsizetype bit = qsizetype(x) * bitCount;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12,
                // so byte 1 is shifted by 0 and its low half is the index.
                const int shift = 8 - bitCount - int(bit % 8);
                const int index = (quint8(row[bit / 8]) >> shift) & ((1 << bitCount) - 1);
                // A shortened palette can leave an index without a colour; such pixels turn black.
                pixel = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
            }
            line[x] = pixel;
        }
    }
    // 32-bit pictures carry their own alpha; the others, and 32-bit ones whose alpha is all zero, use the mask.
    if (bitCount != 32 || !anyAlpha) {
        for (int y = 0; y < height; ++y) {
            const QByteArrayView row = maskRows.sliced(qsizetype(height - 1 - y) * maskStride, maskStride);
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const bool transparent = (quint8(row[x / 8]) >> (7 - x % 8)) & 1;
                // A set mask bit means transparent. Elsewhere the alpha is forced to full, which
                // 32-bit pixels with zero alpha need to be visible.
                line[x] = transparent ? qRgba(0, 0, 0, 0) : (line[x] | 0xFF000000u);
            }
        }
    }
    return image;
}

// A cursor (type 2) or icon (type 1) resource: directory, entries, pictures. The first entry is taken.
std::optional<CursorImage> DecodeIconResource(QByteArrayView data) {
    // Six bytes of directory header and one 16-byte entry are the least that can be read below.
    if (data.size() < 6 + 16)
        return std::nullopt;
    const quint16 reserved = U16(data, 0);
    const quint16 type = U16(data, 2);
    const quint16 count = U16(data, 4);
    if (reserved != 0 || (type != 1 && type != 2) || count == 0 || data.size() < 6 + qsizetype(count) * 16)
        return std::nullopt;
    const quint16 hotX = U16(data, 6 + 4);
    const quint16 hotY = U16(data, 6 + 6);
    const quint32 length = U32(data, 6 + 8);
    const quint32 offset = U32(data, 6 + 12);
    // Added in 64 bits, because the 32-bit sum of offset and length could wrap round to a small
    // number and pass.
    if (quint64(offset) + length > quint64(data.size()) || length < 8)
        return std::nullopt;
    const QByteArrayView picture = data.sliced(offset, length);
    const std::optional<QImage> image =
        picture.startsWith("\x89PNG\r\n\x1a\n") ? DecodePng(picture) : DecodeDib(picture);
    if (!image)
        return std::nullopt;
    CursorImage cursor;
    cursor.image = *image;
    // Icons have no hotspot of their own; their centre is used, as the system does.
    const QPoint hotspot = type == 2 ? QPoint(hotX, hotY) : QPoint(image->width() / 2, image->height() / 2);
    // The hotspot is kept inside the picture: (40, 5) in a 32 by 32 image becomes (31, 5).
    cursor.hotspot = QPoint(std::min(hotspot.x(), image->width() - 1), std::min(hotspot.y(), image->height() - 1));
    return cursor;
}

} // namespace

std::optional<CursorImage> ReadAniCursor(QByteArrayView bytes) {
    if (bytes.size() < 12 || bytes.first(4) != "RIFF" || bytes.sliced(8, 4) != "ACON")
        return std::nullopt;
    // A declared size beyond the data means a cut file; the chunks present are still walked with their bounds.
    const quint64 declared = U32(bytes, 4);
    // The declared size includes the four bytes of "ACON", so anything less would wrap in the
    // unsigned subtraction below.
    if (declared < 4)
        return std::nullopt;
    // The size counts from byte 8. A file of 1000 bytes declares 992, and 992 - 4 gives the 988
    // bytes after the header.
    const QByteArrayView body = bytes.sliced(12, std::min<quint64>(declared, quint64(bytes.size() - 8)) - 4);
    const auto frames = FindChunk(body, "LIST", "fram");
    if (!frames)
        return std::nullopt;
    const auto icon = FindChunk(*frames, "icon");
    if (!icon)
        return std::nullopt;
    return DecodeIconResource(*icon);
}

std::optional<CursorImage> ReadAniCursorFile(const QString &path) {
    QFile file(path);
    // The size is checked before the whole file is read into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxCursorFileSize)
        return std::nullopt;
    // The temporary array lasts until the call returns, which is enough because the decoded image
    // holds its own pixels.
    return ReadAniCursor(file.readAll());
}
