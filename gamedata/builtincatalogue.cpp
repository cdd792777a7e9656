/*
 * Backs up a catalogue lookup with English texts from a table in the program's resources, which is
 * parsed only once a lookup first misses.
 */
#include "gamedata/builtincatalogue.h"

#include <QFile>

using namespace Qt::StringLiterals;

QList<LocalizationEntry> ParseBuiltInCatalogue(QByteArrayView utf8) {
    QList<LocalizationEntry> entries;
    const QString text = QString::fromUtf8(utf8);
    for (const QStringView line : QStringView(text).tokenize(u'\n')) {
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        const qsizetype equals = trimmed.indexOf(u'=');
        if (equals < 0)
            continue;
        // Only the first "=" splits the line: "A = b=c" gives key "A" and text "b=c", while "=b"
        // gives an empty key and is dropped below.
        LocalizationEntry entry{trimmed.first(equals).trimmed().toString(),
                                trimmed.sliced(equals + 1).trimmed().toString()};
        if (!entry.key.isEmpty() && !entry.text.isEmpty())
            entries.append(std::move(entry));
    }
    return entries;
}

LocalizationCatalogue BuiltInCatalogue() {
    QFile table(u":/gamedata/builtin_en.txt"_s);
    if (!table.open(QIODevice::ReadOnly))
        return {};
    return LocalizationCatalogue(ParseBuiltInCatalogue(table.readAll()));
}

QString TextOrBuiltIn(const TextLookup &text, const QString &key) {
    const QString found = text.LocalizedText(key);
    // A missing key comes back as itself, so a result equal to the key counts as a miss, even if
    // an entry's text merely repeats its key.
    if (found.compare(key, Qt::CaseInsensitive) != 0)
        return found;
    // Built on the first miss and kept until exit; if the resource did not open, it stays empty
    // and later misses return an empty string.
    static const LocalizationCatalogue builtIn = BuiltInCatalogue();
    const QString builtInText = builtIn.LocalizedText(key);
    return builtInText.compare(key, Qt::CaseInsensitive) != 0 ? builtInText : QString();
}
