/*
 * Turns the game's UTF-16 text files into key and text entries and answers look-ups that ignore
 * letter case. Loading goes from path to bytes, decoded text, lines and entries, and joins the
 * entries of the files it finds before one index is built over them. The catalogue keeps its
 * entries in order in a list, while the index maps a key to the position of its first entry, so
 * the two must change together and new entries may only go at the end. When no file is found, the
 * built-in catalogue takes the place of the loaded one.
 */
#include "gamedata/localizationcatalogue.h"

#include "gamedata/builtincatalogue.h"
#include "gamedata/gameinstall.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView kSeparator = u"\x1b\x1b";

// The first test already covers space, tab and ESC, so a third ESC right after the separator is
// trimmed off the text. The other two add Unicode spaces such as U+00A0 and the control characters
// U+007F to U+009F.
bool IsTrimmed(QChar c) {
    return c.unicode() <= 0x20 || c.isSpace() || c.category() == QChar::Other_Control;
}

// The result is a view into the caller's characters and must not outlive them. If everything is
// trimmed, begin reaches end, the second loop does nothing and the view is empty.
QStringView Trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsTrimmed(text[begin]))
        ++begin;
    while (end > begin && IsTrimmed(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// Keys fold by code point: a letter outside the Basic Multilingual Plane is a surrogate pair, whose halves have
// no case of their own. A lone surrogate stands for itself.
char32_t NextFolded(QStringView text, qsizetype &i) {
    // Reading moves i on by one unit, or by two for a surrogate pair, so callers loop without an
    // increment of their own and must make sure that i lies inside the text.
    const char16_t c = text[i++].unicode();
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char32_t(c + (u'a' - u'A')) : c;
    if (QChar::isHighSurrogate(c) && i < text.size() && text[i].isLowSurrogate())
        return QChar::toCaseFolded(QChar::surrogateToUcs4(c, text[i++].unicode()));
    return QChar::toCaseFolded(char32_t(c));
}

char16_t AsciiUpper(char16_t c) {
    return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
}

char16_t AsciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// The folder and file names come from the registry; one that could climb out of the localization folder names no
// file of the game.
bool IsPlainFileName(const QString &name) {
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/') && !name.contains(u'\\');
}

} // namespace

QString DecodeUnicodeText(QByteArrayView bytes) {
    bool bigEndian = false;
    qsizetype start = 0;
    if (bytes.startsWith("\xFF\xFE")) {
        start = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        start = 2;
        bigEndian = true;
    }
    // The division drops an odd last byte: a mark followed by 5 bytes gives (7 - 2) / 2 = 2 units.
    // An empty file or a mark alone gives 0 and returns here.
    const qsizetype units = (bytes.size() - start) / 2;
    if (units <= 0)
        return {};
    // Either conversion writes exactly this many units, so no uninitialized character is left when
    // the search for 0 starts.
    QString text(units, Qt::Uninitialized);
    if (bigEndian)
        qFromBigEndian<char16_t>(bytes.data() + start, units, text.data());
    else
        qFromLittleEndian<char16_t>(bytes.data() + start, units, text.data());
    const qsizetype end = text.indexOf(QChar(0));
    if (end >= 0)
        text.truncate(end);
    return text;
}

QString ReadUnicodeTextFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return DecodeUnicodeText(file.readAll());
}

std::optional<LocalizationEntry> ParseLocalizationLine(QStringView line) {
    // The first pair of ESC characters splits the line; a later pair inside the text stays part of
    // it.
    const qsizetype separator = line.indexOf(kSeparator);
    if (separator < 0)
        return std::nullopt;
    const QStringView key = Trimmed(line.first(separator));
    // The last character of every line is not part of the text.
    const qsizetype textStart = separator + kSeparator.size();
    // In a line of 10 characters with the separator at 3, the text starts at 5 and has 10 - 5 - 1
    // = 4 characters. A line that ends with the separator gives -1, which must be turned away
    // before the line is sliced.
    const qsizetype textLength = line.size() - textStart - 1;
    if (key.isEmpty() || textLength <= 0)
        return std::nullopt;
    const QStringView text = Trimmed(line.sliced(textStart, textLength));
    if (text.isEmpty())
        return std::nullopt;
    return LocalizationEntry{key.toString(), text.toString()};
}

QList<LocalizationEntry> ParseLocalizationText(QStringView text) {
    QList<LocalizationEntry> entries;
    qsizetype lineStart = 0;
    const qsizetype size = text.size();
    while (lineStart < size) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < size && text[lineEnd] != u'\r' && text[lineEnd] != u'\n')
            ++lineEnd;
        if (auto entry = ParseLocalizationLine(text.sliced(lineStart, lineEnd - lineStart)))
            entries.append(std::move(*entry));
        lineStart = lineEnd;
        // Both tests can pass in turn, so CR LF ends one line, not two. At least one passes
        // whenever the scan stopped before the end, so each round moves forward. Blank lines have
        // no separator and add no entry.
        if (lineStart < size && text[lineStart] == u'\r')
            ++lineStart;
        if (lineStart < size && text[lineStart] == u'\n')
            ++lineStart;
    }
    return entries;
}

QString CapitalizedText(QStringView text) {
    QString result = text.toString();
    char16_t *units = reinterpret_cast<char16_t *>(result.data());
    // A first letter outside ASCII stays as it is while the rest is still lowered: "éCOLE" becomes
    // "école".
    for (qsizetype i = 0; i < result.size(); ++i)
        units[i] = i == 0 ? AsciiUpper(units[i]) : AsciiLower(units[i]);
    return result;
}

LocalizationCatalogue::LocalizationCatalogue(QList<LocalizationEntry> entries)
    : m_entries(std::move(entries)) {
    // This must come before the index is built: removal shifts later entries to lower positions,
    // and the index stores positions.
    m_entries.removeIf([](const LocalizationEntry &entry) { return entry.key.isEmpty() || entry.text.isEmpty(); });
    m_firstByKey.reserve(std::size_t(m_entries.size()));
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        m_firstByKey.emplace(m_entries.at(i).key, i);
}

// Must fold exactly as FoldedEqual does, because the map finds equal keys only when their hashes
// are equal too. Both read through NextFolded for that reason.
std::size_t LocalizationCatalogue::FoldedHash::operator()(const QString &key) const noexcept {
    // FNV-1a over the folded units.
    std::size_t hash = 14695981039346656037ull;
    for (qsizetype i = 0; i < key.size();) {
        hash ^= NextFolded(key, i);
        hash *= 1099511628211ull;
    }
    return hash;
}

bool LocalizationCatalogue::FoldedEqual::operator()(const QString &a, const QString &b) const noexcept {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (NextFolded(a, i) != NextFolded(b, j))
            return false;
    }
    // Both keys must be used up; otherwise "abc" would equal "abcd".
    return i == a.size() && j == b.size();
}

void LocalizationCatalogue::Append(const LocalizationEntry &entry) {
    // An entry with an empty text would claim its key in the index, and a later one with a real
    // text could no longer be found.
    if (entry.key.isEmpty() || entry.text.isEmpty())
        return;
    m_entries.append(entry);
    // Only the first entry of a key is ever found; emplace keeps it.
    m_firstByKey.emplace(entry.key, m_entries.size() - 1);
}

void LocalizationCatalogue::Append(const QList<LocalizationEntry> &entries) {
    m_entries.reserve(m_entries.size() + entries.size());
    // This is an upper bound, since a repeated key takes a place in the list but none in the
    // index.
    m_firstByKey.reserve(m_firstByKey.size() + std::size_t(entries.size()));
    for (const LocalizationEntry &entry : entries)
        Append(entry);
}

QString LocalizationCatalogue::LocalizedText(const QString &key) const {
    if (key.isEmpty())
        return {};
    const auto found = m_firstByKey.find(key);
    // Positions, unlike pointers, stay valid when the list grows and moves its storage.
    return found == m_firstByKey.cend() ? key : m_entries.at(found->second).text;
}

QString LocalizationCatalogue::LocalizedTextCapitalized(const QString &key) const {
    return CapitalizedText(LocalizedText(key));
}

bool LocalizationCatalogue::Contains(const QString &key) const {
    // Tells a missing key from a present one, which the result of LocalizedText cannot do when a
    // text equals its key.
    return !key.isEmpty() && m_firstByKey.find(key) != m_firstByKey.cend();
}

QString LocalizationWarningText(LocalizationWarningKind kind) {
    switch (kind) {
    case LocalizationWarningKind::GameNotFound:
        return u"Ressources files can't be found"_s;
    case LocalizationWarningKind::BaseFileMissing:
        return u"Ressources file can't be found"_s;
    case LocalizationWarningKind::PatchFileMissing:
        return u"Patch ressources file can't be found"_s;
    case LocalizationWarningKind::AutorunFileMissing:
        return u"Autorun ressources file can't be found"_s;
    case LocalizationWarningKind::MappacksFileMissing:
        return u"Patch 1.2 ressources file can't be found"_s;
    }
    return {};
}

QString LocalizationFolder(const QString &installDir, const QString &language) {
    return installDir + u"/mods/bf2/Localization/"_s + language;
}

LocalizationLoadResult LoadLocalizationCatalogue(const QString &installDir, const QString &language) {
    LocalizationLoadResult result;
    const auto warn = [&result](LocalizationWarningKind kind) {
        result.warning = LocalizationWarning{kind, LocalizationWarningText(kind)};
    };

    struct GameFile {
        QString name;
        std::optional<LocalizationWarningKind> missing;
    };
    const GameFile files[] = {
        {language + u".utxt"_s, LocalizationWarningKind::BaseFileMissing},
        {language + u"_Patch.utxt"_s, LocalizationWarningKind::PatchFileMissing},
        {language + u"_autorun.utxt"_s, LocalizationWarningKind::AutorunFileMissing},
        {language + u"_Mappacks.utxt"_s, LocalizationWarningKind::MappacksFileMissing},
        {u"XP"_s + language + u".utxt"_s, std::nullopt},
    };

    if (installDir.isEmpty()) {
        warn(LocalizationWarningKind::GameNotFound);
    } else {
        QList<LocalizationEntry> entries;
        for (const GameFile &file : files) {
            // Installed files keep the letter case of whoever copied them, while the game never cares.
            const QString path =
                IsPlainFileName(language)
                    ? ResolvePathIgnoringCase(installDir, u"mods/bf2/Localization/"_s + language + u'/' + file.name)
                    : QString();
            // A language that is no plain file name leaves the path empty, so loading ends at the
            // first file with the warning for a missing base file.
            if (path.isEmpty() || !QFileInfo(path).isFile()) {
                if (file.missing)
                    warn(*file.missing);
                break;
            }
            entries.append(ParseLocalizationText(ReadUnicodeTextFile(path)));
            result.filesRead.append(path);
        }
        // One index over all files, built once.
        result.catalogue = LocalizationCatalogue(std::move(entries));
        // The stats name the expansion's crossbow by a key of their own that only the weapon list defines.
        if (result.filesRead.size() == qsizetype(std::size(files))) {
            const QString crossbow = u"WEAPON_NAME_nsrif_crossbow"_s;
            // Without this test, a missing key would come back from LocalizedText as its own text
            // and be stored as the crossbow's name.
            if (result.catalogue.Contains(crossbow))
                result.catalogue.Append({u"BFHQ_nsrif_crossbow"_s, result.catalogue.LocalizedText(crossbow)});
        }
    }

    // An empty installDir and a missing base file both end up here, with their warning already
    // set.
    if (result.filesRead.isEmpty()) {
        result.catalogue = BuiltInCatalogue();
        result.builtIn = true;
    }
    return result;
}

MessageBoxCaptions MessageBoxButtonCaptions(const LocalizationCatalogue &catalogue) {
    // The OK caption keeps the letter case of the catalogue, since capitalizing would turn "OK"
    // into "Ok".
    return {catalogue.LocalizedTextCapitalized(u"BUTTON_yes"_s), catalogue.LocalizedText(u"BUTTON_ok"_s),
            catalogue.LocalizedTextCapitalized(u"BUTTON_no"_s)};
}
