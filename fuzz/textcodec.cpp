// Text decoding of files and replies, and the Windows-1252 code page of cache file names.
// Input: the bytes of a file.

#include "base/textcodec.h"
#include "fuzz/fuzzcheck.h"

#include <cstddef>
#include <cstdint>

namespace {

// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF, no sequence cut short.
bool IsStrictUtf8(QByteArrayView bytes) {
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto b = quint8(bytes[i]);
        int more = 0;
        char32_t code = 0;
        // The smallest code that needs this many bytes. E0 80 80 decodes to 0, below 0x800, and is
        // refused as a longer form than necessary.
        char32_t least = 0;
        if (b < 0x80) {
            ++i;
            // C0 and C1 could only start overlong forms and F5 upwards only codes above U+10FFFF,
            // so the ranges below leave them out.
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
            code = b & 0x1F;
            least = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            code = b & 0x0F;
            least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            code = b & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        // The last byte of the sequence is at i + more and must lie inside the input, or the loop
        // below would read past the end.
        if (i + more >= bytes.size())
            return false;
        for (int k = 1; k <= more; ++k) {
            const auto c = quint8(bytes[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            // Each further byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC, the euro
            // sign.
            code = code << 6 | (c & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

// True for an empty text as well, so the caller checks the length too.
bool IsLowerHex(const QString &text) {
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));

    const QString text = DecodeText(bytes);
    if (!IsValidUtf16(text))
        PropertyBroken("decoding yields valid UTF-16", Shown(text));
    const bool utf8Mark = bytes.startsWith("\xEF\xBB\xBF");
    // Input with a UTF-16 mark is checked only for valid UTF-16 above. FF and FE do not occur in
    // UTF-8, so without this flag it would fall into the Windows-1252 case.
    const bool utf16Mark = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (utf8Mark) {
        Check(text == QString::fromUtf8(bytes.sliced(3)), "a UTF-8 mark gives UTF-8");
    } else if (!utf16Mark && IsStrictUtf8(bytes)) {
        Check(text.toUtf8() == bytes, "valid UTF-8 is read as UTF-8");
    } else if (!utf16Mark) {
        Check(text == FromWindows1252(bytes), "other bytes are read as Windows-1252");
    }

    // Every byte has its character in Windows-1252, and the character gives the byte back.
    const QString latin = FromWindows1252(bytes);
    Check(latin.size() == bytes.size(), "one character per byte");
    Check(ToWindows1252(latin) == bytes, "Windows-1252 bytes round-trip");
    // Characters outside the code page must still give one byte each, counted in UTF-16 units, so
    // a surrogate pair gives two.
    Check(ToWindows1252(text).size() == text.size(), "one byte per character");

    const QString cacheName = CacheFileName(text);
    Check(cacheName.size() == 32 && IsLowerHex(cacheName), "a cache file name is 32 lower-case hex digits");
    // Passing the text through the code page first must not change the name, even where characters
    // were replaced on the way.
    Check(cacheName == CacheFileName(FromWindows1252(ToWindows1252(text))), "a cache name hashes the code page");
    return 0;
}
