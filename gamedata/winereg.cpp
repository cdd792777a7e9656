/*
 * Turns the text of a Wine registry file into a two-level hash, from key path to value name to
 * string, and answers lookups from it. Parse walks the lines once: a section header selects the
 * hash that the following value lines fill, and ParseStringValue takes each such line apart. Paths
 * and names are case-folded both when stored and when asked for, so the two sides must keep using
 * the same folding.
 */
#include "gamedata/winereg.h"

#include "base/textcodec.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Empty parts are dropped, so leading, trailing and doubled backslashes make no difference:
// `\Software\\Wine\` becomes `software\wine`.
QString NormalizedKey(QStringView path) {
    QStringList parts;
    for (const QStringView part : path.split(u'\\', Qt::SkipEmptyParts))
        parts.append(part.toString());
    return parts.join(u'\\').toCaseFolded();
}

// Gives 0 to 15, or -1 for any other character, which is how ReadEscaped finds the end of a \x
// escape.
int HexDigit(QChar c) {
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Reads an escaped text up to the unescaped `terminator`, starting at `pos`; leaves `pos` after the terminator.
// Escapes follow Wine's writer: \\ \" \] \n and friends, \xHHHH (up to four hex digits), \ooo (octal).
std::optional<QString> ReadEscaped(QStringView line, qsizetype &pos, QChar terminator) {
    // The text counts only once its terminator is found; a line that ends first, or ends in a lone
    // backslash, gives nullopt.
    QString out;
    while (pos < line.size()) {
        const QChar c = line[pos++];
        if (c == terminator)
            return out;
        if (c != u'\\') {
            out.append(c);
            continue;
        }
        if (pos >= line.size())
            return std::nullopt;
        const QChar e = line[pos++];
        switch (e.unicode()) {
        case u'a':
            out.append(QChar(0x07));
            break;
        case u'b':
            out.append(QChar(0x08));
            break;
        case u'e':
            out.append(QChar(0x1B));
            break;
        case u'f':
            out.append(QChar(0x0C));
            break;
        case u'n':
            out.append(QChar(0x0A));
            break;
        case u'r':
            out.append(QChar(0x0D));
            break;
        case u't':
            out.append(QChar(0x09));
            break;
        case u'v':
            out.append(QChar(0x0B));
            break;
        case u'x': {
            char16_t value = 0;
            int digits = 0;
            // Takes as many digits as there are, up to four, so `\x41g` is "A" followed by "g".
            // With no digit at all the escape yields a plain "x".
            while (digits < 4 && pos < line.size() && HexDigit(line[pos]) >= 0) {
                value = static_cast<char16_t>(value * 16 + HexDigit(line[pos++]));
                ++digits;
            }
            out.append(digits > 0 ? QChar(value) : u'x');
            break;
        }
        default:
            if (e >= u'0' && e <= u'7') {
                // The first digit is already read, so the loop adds at most two more: `\101` is
                // 1*64 + 0*8 + 1 = 65, an "A".
                char16_t value = static_cast<char16_t>(e.unicode() - u'0');
                for (int digits = 1; digits < 3 && pos < line.size() && line[pos] >= u'0' && line[pos] <= u'7';
                     ++digits)
                    value = static_cast<char16_t>(value * 8 + (line[pos++].unicode() - u'0'));
                out.append(QChar(value));
            } else {
                out.append(e);
            }
        }
    }
    return std::nullopt;
}

void SkipBlanks(QStringView line, qsizetype &pos) {
    while (pos < line.size() && (line[pos] == u' ' || line[pos] == u'\t'))
        ++pos;
}

// The name and string data of a value line; nullopt for other types and malformed lines.
std::optional<std::pair<QString, QString>> ParseStringValue(QStringView line) {
    qsizetype pos = 0;
    QString name;
    if (line.startsWith(u'@')) {
        pos = 1;
    } else {
        // Steps over the opening quote; Parse passes only lines that start with a quote or @.
        pos = 1;
        const auto quoted = ReadEscaped(line, pos, u'"');
        if (!quoted)
            return std::nullopt;
        name = *quoted;
    }
    SkipBlanks(line, pos);
    if (pos >= line.size() || line[pos] != u'=')
        return std::nullopt;
    ++pos;
    SkipBlanks(line, pos);
    QStringView rest = line.sliced(pos);
    if (rest.startsWith(u"str(")) {
        const qsizetype colon = rest.indexOf(u"):");
        if (colon < 0)
            return std::nullopt;
        // Moves to the quote after the type: in `str(2):"x"` the `):` is at 5, so 7 characters are
        // skipped.
        pos += colon + 2;
        rest = line.sliced(pos);
    }
    if (!rest.startsWith(u'"'))
        return std::nullopt;
    ++pos;
    const auto data = ReadEscaped(line, pos, u'"');
    if (!data)
        return std::nullopt;
    return std::make_pair(name, *data);
}

} // namespace

WineRegistry WineRegistry::Parse(QStringView text, const QStringList &onlyKeys) {
    QSet<QString> wanted;
    for (const QString &key : onlyKeys)
        wanted.insert(NormalizedKey(key));

    WineRegistry registry;
    Values *current = nullptr;
    bool continued = false;
    for (QStringView line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Binary values run over several lines, each but the last ending in a backslash.
        const bool wasContinued = continued;
        // Skipped lines set the flag too, so a run of continued lines is passed over up to and
        // including its last one.
        continued = line.endsWith(u'\\');
        if (wasContinued)
            continue;
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            qsizetype pos = 1;
            const auto path = ReadEscaped(line, pos, u']');
            // Cleared before the path is checked, so values below an unreadable or unwanted header
            // do not land in the previous section.
            current = nullptr;
            continued = false;
            if (!path)
                continue;
            const QString key = NormalizedKey(*path);
            // operator[] creates the section even if no value follows, which is what HasKey
            // reports, and a repeated header adds to the same hash. The pointer holds until the
            // next insertion into m_keys, which happens only here and replaces it.
            if (wanted.isEmpty() || wanted.contains(key))
                current = &registry.m_keys[key];
            continue;
        }
        if (current == nullptr || !(line.startsWith(u'"') || line.startsWith(u'@')))
            continue;
        if (auto value = ParseStringValue(line)) {
            // A name that occurs twice in a section keeps its last value.
            current->insert(value->first.toCaseFolded(), value->second);
            continued = false;
        }
    }
    return registry;
}

WineRegistry WineRegistry::ParseBytes(QByteArrayView bytes, const QStringList &onlyKeys) {
    return Parse(DecodeText(bytes), onlyKeys);
}

bool WineRegistry::HasKey(QStringView keyPath) const {
    return m_keys.contains(NormalizedKey(keyPath));
}

// A missing key and a missing value both give nullopt, while a value stored as `""` gives an
// optional that holds empty text.
std::optional<QString> WineRegistry::StringValue(QStringView keyPath, QStringView valueName) const {
    const auto key = m_keys.constFind(NormalizedKey(keyPath));
    if (key == m_keys.constEnd())
        return std::nullopt;
    const auto value = key->constFind(valueName.toString().toCaseFolded());
    if (value == key->constEnd())
        return std::nullopt;
    return *value;
}
