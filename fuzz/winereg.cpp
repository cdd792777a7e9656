// Wine's registry files (system.reg), where the game's key is found.
// Input: the bytes of a file.

#include "gamedata/winereg.h"
#include "base/textcodec.h"
#include "fuzz/fuzzcheck.h"

#include <QSet>

#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kProbes = 16;

// Escaped the way Wine writes registry text, every character outside printable ASCII as four hex digits, so that
// a digit after it is never read as part of it.
QString Escaped(const QString &text, QChar terminator) {
    QString out;
    for (const QChar c : text) {
        if (c == u'\\' || c == terminator) {
            out += u'\\';
            out += c;
        } else if (c.unicode() < 0x20 || c.unicode() > 0x7E) {
            out += QString::asprintf("\\x%04x", unsigned(c.unicode()));
        } else {
            out += c;
        }
    }
    return out;
}

// Key paths and value names as the input's section and value lines spell them, escapes left as written.
void CollectProbes(const QString &text, QStringList &keys, QStringList &names) {
    QSet<QString> seen;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[') && keys.size() < kProbes) {
            const qsizetype end = line.lastIndexOf(u']');
            keys.append(line.sliced(1, end > 0 ? end - 1 : line.size() - 1).toString().replace(u"\\\\"_s, u"\\"_s));
        } else if (line.startsWith(u'"') && names.size() < kProbes) {
            const qsizetype end = line.indexOf(u'"', 1);
            const QString name = line.sliced(1, end > 0 ? end - 1 : line.size() - 1).toString();
            if (!seen.contains(name)) {
                seen.insert(name);
                names.append(name);
            }
        }
    }
}

QString AsciiUpper(const QString &text) {
    QString result = text;
    for (QChar &c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    const WineRegistry registry = WineRegistry::ParseBytes(bytes);
    const QString text = DecodeText(bytes);

    QStringList keys{u"Software\\Electronic Arts\\EA Games\\Battlefield 2"_s};
    QStringList names{u"InstallDir"_s, u"Language"_s, QString()};
    CollectProbes(text, keys, names);
    for (const QString &key : std::as_const(keys)) {
        // Reading one key alone finds what reading them all finds.
        const WineRegistry only = WineRegistry::Parse(text, {key});
        Check(only.HasKey(key) == registry.HasKey(key), "a key read alone is found as among all");
        Check(registry.HasKey(AsciiUpper(key)) == registry.HasKey(key), "keys are found in any letter case");
        for (const QString &name : std::as_const(names)) {
            const std::optional<QString> value = registry.StringValue(key, name);
            Check(only.StringValue(key, name) == value, "a value read alone is the value among all");
            Check(registry.StringValue(AsciiUpper(key), AsciiUpper(name)) == value,
                  "values are found in any letter case");
            Check(!value || registry.HasKey(key), "a value has its key");
        }
    }

    // Any key, name and value, written as Wine writes them, read back unchanged.
    const qsizetype third = text.size() / 3;
    const QString key = text.left(third);
    const QString name = text.mid(third, third);
    const QString value = text.mid(2 * third);
    const QString nameField = name.isEmpty() ? u"@"_s : u'"' + Escaped(name, u'"') + u'"';
    for (const QString &type : {QString(), u"str(2):"_s}) {
        const QString written = u"WINE REGISTRY Version 2\n\n["_s + Escaped(key, u']') + u"] 1700000000\n#time=1\n"_s +
                                nameField + u'=' + type + u'"' + Escaped(value, u'"') + u"\"\n"_s;
        const std::optional<QString> read = WineRegistry::Parse(written).StringValue(key, name);
        if (read != value)
            PropertyBroken("a value written as Wine writes it reads back",
                           Shown(written) + u"\nread: "_s + (read ? Shown(*read) : u"nothing"_s));
    }
    return 0;
}
