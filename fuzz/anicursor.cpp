// The game's animated cursors (.ani).
// Input: the bytes of a file.

#include "gamedata/anicursor.h"
#include "fuzz/fuzzcheck.h"

#include <cstddef>
#include <cstdint>

// Rejected bytes are a valid outcome and end the run; the properties apply only to a cursor that
// was read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    const std::optional<CursorImage> cursor = ReadAniCursor(bytes);
    if (!cursor)
        return 0;
    const QImage &image = cursor->image;
    Check(!image.isNull(), "a cursor read has a picture");
    Check(image.format() == QImage::Format_ARGB32, "a cursor picture is ARGB32");
    Check(image.width() >= 1 && image.width() <= 256 && image.height() >= 1 && image.height() <= 256,
          "a cursor picture is 1 to 256 pixels a side");
    // The far edges lie outside: on a 32 by 32 picture the hotspot's coordinates run from 0 to 31.
    Check(QRect(QPoint(0, 0), image.size()).contains(cursor->hotspot), "the hotspot lies on the picture");

    // The same bytes give the same cursor.
    const std::optional<CursorImage> again = ReadAniCursor(bytes);
    // `again` is tested first, since a second read that failed would leave nothing to dereference.
    Check(again && again->image == image && again->hotspot == cursor->hotspot, "reading is repeatable");
    return 0;
}
