// The game's localization files (.utxt) and lookups in the catalogue made of them.
// Input: the bytes of a file.

#include "fuzz/fuzzcheck.h"
#include "gamedata/localizationcatalogue.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

// Lookups checked per input: the reference lookup below is a linear scan.
constexpr qsizetype kCheckedKeys = 48;

// The three tests overlap but none covers the others: isSpace adds spaces beyond ASCII such as
// U+00A0, and the category adds controls such as U+007F.
bool IsTrimmedAway(QChar c) {
    return c.unicode() <= 0x20 || c.isSpace() || c.category() == QChar::Other_Control;
}

// The empty test comes first because front and back need at least one character.
bool IsTrimmed(const QString &text) {
    return !text.isEmpty() && !IsTrimmedAway(text.front()) && !IsTrimmedAway(text.back());
}

// The first entry whose key equals `key` without regard to letter case, by Qt's own comparison.
QString ReferenceLookup(const QList<LocalizationEntry> &entries, const QString &key) {
    // An empty key gives an empty text, even if an entry had an empty key.
    if (key.isEmpty())
        return {};
    for (const LocalizationEntry &entry : entries) {
        if (entry.key.compare(key, Qt::CaseInsensitive) == 0)
            return entry.text;
    }
    // A key that is not found comes back as its own text, in the letter case it was asked with.
    return key;
}

bool ReferenceContains(const QList<LocalizationEntry> &entries, const QString &key) {
    return std::any_of(entries.begin(), entries.end(), [&key](const LocalizationEntry &entry) {
        return !key.isEmpty() && entry.key.compare(key, Qt::CaseInsensitive) == 0;
    });
}

// Changes ASCII letters only, so the length stays the same, whereas QString::toUpper can lengthen
// a text by turning one letter into two.
QString AsciiCase(const QString &text, bool upper) {
    QString result = text;
    for (QChar &c : result) {
        if (upper && c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
        else if (!upper && c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return result;
}

// Works out the expected result one code unit at a time: "aBC" must become "Abc", and a first
// character outside a to z stays as it is.
void CheckCapitalized(const QString &text) {
    const QString capitalized = CapitalizedText(text);
    Check(capitalized.size() == text.size(), "capitalizing keeps the length");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        char16_t expected = c;
        if (i == 0 && c >= u'a' && c <= u'z')
            expected = char16_t(c - 32);
        else if (i > 0 && c >= u'A' && c <= u'Z')
            expected = char16_t(c + 32);
        Check(capitalized.at(i) == expected, "only ASCII letters change case, the first up, the others down");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    const QString text = DecodeUnicodeText(bytes);
    Check(!text.contains(QChar(0)), "a code unit 0 ends the text");
    // The division rounds down, so an odd last byte adds nothing: 7 bytes give at most 3 code
    // units.
    Check(text.size() <= bytes.size() / 2, "two bytes per code unit");

    const QList<LocalizationEntry> entries = ParseLocalizationText(text);
    for (const LocalizationEntry &entry : entries) {
        if (!IsTrimmed(entry.key) || !IsTrimmed(entry.text))
            PropertyBroken("keys and texts are trimmed and not empty", Shown(entry.key) + u' ' + Shown(entry.text));
        Check(!entry.key.contains(u"\x1b\x1b"_s), "a key ends at the first separator");
        for (const QString &part : {entry.key, entry.text})
            Check(!part.contains(u'\r') && !part.contains(u'\n'), "an entry stays on its line");
        // The dot closing the line must not come back as part of the text. The entry's own text is
        // already trimmed, so it must return exactly as it was.
        const auto reread = ParseLocalizationLine(entry.key + u"\x1b\x1b"_s + entry.text + u'.');
        Check(reread && reread->key == entry.key && reread->text == entry.text,
              "an entry written as a line reads back");
    }

    // One catalogue is built from the list and the other filled through Append; the lookups below
    // hold them to the same answers.
    const LocalizationCatalogue catalogue(entries);
    LocalizationCatalogue appended;
    appended.Append(entries);
    Check(catalogue.Size() == entries.size() && appended.Size() == entries.size(), "every entry is kept");
    Check(catalogue.LocalizedText(QString()).isEmpty(), "an empty key has an empty text");

    // Each key costs six probes, and each probe scans the entries once for the text and at most
    // once more for Contains, so 48 keys mean at most 576 scans.
    const qsizetype checked = std::min(entries.size(), kCheckedKeys);
    for (qsizetype i = 0; i < checked; ++i) {
        const QString &key = entries.at(i).key;
        // The ASCII variants must find the same entry as the key. The full Unicode ones may not,
        // and the key with an x added usually misses; the reference decides what is expected in
        // each case.
        for (const QString &probe :
             {key, AsciiCase(key, true), AsciiCase(key, false), key.toUpper(), key.toLower(), key + u'x'}) {
            const QString expected = ReferenceLookup(entries, probe);
            const QString found = catalogue.LocalizedText(probe);
            if (found != expected)
                PropertyBroken("a lookup finds the first entry of its key in any letter case",
                               Shown(probe) + u" gave "_s + Shown(found) + u", not "_s + Shown(expected));
            Check(appended.LocalizedText(probe) == found, "appending builds the same index");
            Check(catalogue.Contains(probe) == ReferenceContains(entries, probe), "a key is contained when found");
            // Holds for misses too, where the text being capitalized is the probe itself.
            Check(catalogue.LocalizedTextCapitalized(probe) == CapitalizedText(found), "capitalized is the text's");
        }
        CheckCapitalized(entries.at(i).text);
    }
    // Runs even when no entry was parsed, so capitalizing also meets raw text with line breaks and
    // separators; the cut at 256 code units bounds the work.
    CheckCapitalized(text.left(256));
    return 0;
}
