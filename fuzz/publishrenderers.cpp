// The JavaScript and PHP renderings that publishing uploads, of any document.
// Input: the bytes of a stats document file.

#include "profile/publishrenderers.h"
#include "base/textcodec.h"
#include "fuzz/documentchecks.h"
#include "fuzz/fuzzcheck.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

using Pairs = QList<std::pair<QString, QString>>;

// Reads a rendering the way the language's parser would, and fails on anything the renderer must not write.
class Reader {
public:
    Reader(const QString &text, const char *language)
        : m_text(text)
        , m_language(language) {}

    // Every fixed piece of a rendering passes through here, so a missing space or a bare LF in
    // place of CR LF ends the run. Slicing needs m_pos to be no larger than the text's size, which
    // holds because the other methods check that characters are left before they step past them.
    void Expect(QStringView expected) {
        if (!QStringView(m_text).sliced(m_pos).startsWith(expected))
            Fail(u"expected "_s + expected.toString());
        m_pos += expected.size();
    }
    bool AtEnd() const { return m_pos == m_text.size(); }
    bool Next(QChar c) const { return m_pos < m_text.size() && m_text.at(m_pos) == c; }

    /// The characters up to the first of `ends`, which is not consumed.
    QString Until(QStringView ends) {
        // Stops at the end of the text when none of `ends` turns up, so the caller has to Expect
        // the terminator afterwards to notice that it is missing.
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && !ends.contains(m_text.at(m_pos)))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    /// The contents of a JavaScript single-quoted string up to its closing quote, which is consumed.
    QString JavaScriptString() {
        // Decodes one character or escape per turn, starting just after the opening quote. Only
        // the closing quote returns; every other way out is Fail, which does not come back, so
        // nothing follows the loop.
        QString value;
        for (;;) {
            if (m_pos >= m_text.size())
                Fail(u"unterminated string"_s);
            const QChar c = m_text.at(m_pos++);
            const char16_t u = c.unicode();
            if (c == u'\'')
                return value;
            // CR and LF end a line in JavaScript and would break the literal; older engines treat
            // U+2028 and U+2029 the same way.
            if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029)
                Fail(u"raw control character or line separator in a string"_s);
            // A high surrogate directly followed by a low one is a single character above U+FFFF
            // and is copied whole. This has to come before the test below, which would otherwise
            // reject both halves.
            if (c.isHighSurrogate() && m_pos < m_text.size() && m_text.at(m_pos).isLowSurrogate()) {
                value += c;
                value += m_text.at(m_pos++);
                continue;
            }
            if (c.isSurrogate())
                Fail(u"lone surrogate in a string"_s);
            if (c == u'<')
                Fail(u"raw < in a string"_s);
            if (c != u'\\') {
                value += c;
                continue;
            }
            if (m_pos >= m_text.size())
                Fail(u"escape at the end"_s);
            const QChar e = m_text.at(m_pos++);
            switch (e.unicode()) {
            case u'n':
                value += u'\n';
                break;
            case u'r':
                value += u'\r';
                break;
            case u't':
                value += u'\t';
                break;
            case u'b':
                value += u'\b';
                break;
            case u'f':
                value += u'\f';
                break;
            case u'v':
                value += u'\v';
                break;
            case u'\\':
            case u'\'':
            case u'"':
            case u'/':
            case u'!':
                value += e;
                break;
            case u'u': {
                const QString hex = m_text.mid(m_pos, 4);
                bool ok = hex.size() == 4 && std::all_of(hex.begin(), hex.end(), [](QChar h) {
                              return (h >= u'0' && h <= u'9') || (h >= u'A' && h <= u'F') || (h >= u'a' && h <= u'f');
                          });
                if (!ok)
                    Fail(u"malformed \\u escape"_s);
                value += QChar(char16_t(hex.toUInt(&ok, 16)));
                m_pos += 4;
                break;
            }
            default:
                Fail(u"an escape strict JavaScript does not take or that means something else: \\"_s + e);
            }
        }
    }

    /// The value of a PHP double-quoted string up to its closing quote, which is consumed; interpolation fails.
    QString PhpString() {
        QString value;
        for (;;) {
            if (m_pos >= m_text.size())
                Fail(u"unterminated string"_s);
            const QChar c = m_text.at(m_pos++);
            if (c == u'"')
                return value;
            // PHP starts a variable where a letter, an underscore, a brace or a byte from 0x80 up
            // follows the dollar sign. A text like $5, or a dollar sign before the closing quote,
            // stays as it is.
            if (c == u'$' && m_pos < m_text.size()) {
                const QChar n = m_text.at(m_pos);
                if (n == u'_' || n == u'{' || n.unicode() >= 0x80 || (n.toLatin1() >= 'A' && n.toLatin1() <= 'Z') ||
                    (n.toLatin1() >= 'a' && n.toLatin1() <= 'z'))
                    Fail(u"a variable would be interpolated"_s);
            }
            if (c == u'{' && Next(u'$'))
                Fail(u"a variable would be interpolated"_s);
            // A backslash that ends the whole text is taken as plain, and the next turn then
            // reports the unterminated string.
            if (c != u'\\' || m_pos >= m_text.size()) {
                value += c;
                continue;
            }
            // Only looked at here, not consumed. A known pair steps over it, while the default
            // case adds the backslash alone and leaves this character to the next turn, where the
            // usual rules for quotes and dollar signs apply. So \. gives a backslash, then a dot.
            const QChar e = m_text.at(m_pos);
            switch (e.unicode()) {
            case u'\\':
            case u'"':
            case u'$':
                value += e;
                ++m_pos;
                break;
            case u'n':
            case u't':
            case u'r':
            case u'v':
            case u'e':
            case u'f':
            case u'x':
            case u'u':
            case u'0':
            case u'1':
            case u'2':
            case u'3':
            case u'4':
            case u'5':
            case u'6':
            case u'7':
                // Escapes PHP would turn into something else; the renderer must have escaped the backslash.
                Fail(u"a PHP escape sequence in a value: \\"_s + e);
            default:
                value += c; // PHP keeps the backslash of any other pair
            }
        }
    }

    // The string readers and ReadPhp have no return after their last Fail, so PropertyBroken must
    // not return either. The position shown is that of the next unread character.
    [[noreturn]] void Fail(const QString &why) const {
        PropertyBroken(m_language, why + u" at "_s + QString::number(m_pos) + u'\n' + Shown(m_text));
    }

private:
    // Held by reference, so the rendering has to outlive its Reader.
    const QString &m_text;
    const char *m_language;
    qsizetype m_pos = 0;
};

// A number literal stands for the value as the locale writes it, and both languages read it alike.
void CheckNumber(Reader &reader, const QString &literal, const QString &value, const QLocale &locale) {
    // Up to 15 integer digits fit a double exactly, which is how JavaScript holds numbers. A
    // leading zero is refused because 010 means octal 8 in PHP and in non-strict JavaScript.
    static const QRegularExpression number(u"^-?(0|[1-9][0-9]{0,14})(\\.[0-9]+)?$"_s);
    if (!number.match(literal).hasMatch())
        reader.Fail(u"not a plain number literal: "_s + literal);
    // The literal has a dot whatever the locale. With German, 1.5 becomes "1,5" and must equal the
    // value; a value "1.5" would not match there and has to be written as a quoted string.
    QString asWritten = literal;
    asWritten.replace(u'.', locale.decimalPoint());
    if (asWritten != value)
        reader.Fail(u"the number is not the value "_s + value);
}

// The rest of one entry after its opening quote: the name, " = ", a quoted string or a number, ";" and the line end.
std::pair<QString, QString> ReadEntry(Reader &reader, QStringView quote, QString (Reader::*readString)(),
                                      const QString &original, const QLocale &locale) {
    QString name = (reader.*readString)();
    reader.Expect(u"] = ");
    QString value;
    // The first character decides the kind of value. A number yields the original text rather than
    // the literal, since CheckNumber has just shown that the two stand for the same thing and the
    // caller compares texts.
    if (reader.Next(quote.front())) {
        reader.Expect(quote);
        value = (reader.*readString)();
    } else {
        const QString literal = reader.Until(u";");
        CheckNumber(reader, literal, original, locale);
        value = original;
    }
    reader.Expect(u";\r\n");
    return {std::move(name), std::move(value)};
}

Pairs ReadJavaScript(const QString &text, const Pairs &expected, const QLocale &locale) {
    Reader reader(text, "the JavaScript rendering holds exactly the flattened values");
    reader.Expect(u"var bf2stats=new Array();\r\n");
    Pairs pairs;
    while (!reader.AtEnd()) {
        reader.Expect(u"  bf2stats['");
        // The entry is matched by position. Past the end of the expected list, value() gives an
        // empty pair, so a surplus number fails in CheckNumber and a surplus string in the
        // comparison below.
        pairs.append(ReadEntry(reader, u"'", &Reader::JavaScriptString, expected.value(pairs.size()).second, locale));
    }
    // Comparing whole lists also catches entries that are missing, repeated or out of order.
    if (pairs != expected)
        reader.Fail(u"the values differ from the flattened ones"_s);
    return pairs;
}

Pairs ReadPhp(const QString &text, const Pairs &expected, const QLocale &locale) {
    Reader reader(text, "the PHP rendering holds exactly the flattened values");
    reader.Expect(u"<?php\r\n  $bf2stats = array();\r\n");
    Pairs pairs;
    while (!reader.AtEnd()) {
        if (reader.Next(u'?')) {
            reader.Expect(u"?>");
            // PHP sends whatever follows the closing tag to the output, so the rendering must stop
            // right there.
            if (!reader.AtEnd())
                reader.Fail(u"text after the end"_s);
            if (pairs != expected)
                reader.Fail(u"the values differ from the flattened ones"_s);
            return pairs;
        }
        reader.Expect(u"  $bf2stats[\"");
        pairs.append(ReadEntry(reader, u"\"", &Reader::PhpString, expected.value(pairs.size()).second, locale));
    }
    reader.Fail(u"no ?> at the end"_s);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QString documentText = DecodeText(QByteArrayView(data, qsizetype(size)));

    StatsDocument document;
    Pairs expected;
    const bool loads = !documentText.isEmpty() && document.Load(documentText);
    if (loads) {
        for (const QString &line : FlattenedLines(document)) {
            // Cut at the first equals sign, so a value may hold more of them: a=b=c gives the name
            // a and the value b=c.
            const qsizetype equals = line.indexOf(u'=');
            expected.append({line.left(equals), line.mid(equals + 1)});
        }
    }

    // The three differ in their decimal separator, which decides what CheckNumber accepts as a
    // number. German uses a comma and Persian a sign of its own.
    static const QLocale locales[] = {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                      QLocale(QLocale::Persian, QLocale::Iran)};
    for (const QLocale &locale : locales) {
        const QString script = RenderJavaScript(documentText, locale);
        const QString php = RenderPHP(documentText, locale);
        // Both renderings must be empty when the text does not load, and there are then no
        // expected pairs to compare with.
        if (!loads) {
            Check(script.isEmpty() && php.isEmpty(), "a text that is no document renders as nothing");
            continue;
        }
        if (!IsValidUtf16(script) || !IsValidUtf16(php))
            PropertyBroken("a rendering can be written as UTF-8", Shown(documentText));
        ReadJavaScript(script, expected, locale);
        ReadPhp(php, expected, locale);
        Check(PublicationText(PublicationKind::JavaScript, documentText, locale) == script, "the JavaScript file");
        Check(PublicationText(PublicationKind::PHP, documentText, locale) == php, "the PHP file");
    }

    // The XML checks run whether or not the text loaded. Each LF needs a CR before it, and the i >
    // 0 test keeps an LF at the very start from reading index -1.
    const QString xml = PublicationText(PublicationKind::XML, documentText);
    for (qsizetype i = 0; i < xml.size(); ++i) {
        if (xml.at(i) == u'\n')
            Check(i > 0 && xml.at(i - 1) == u'\r', "the XML file's lines end in CR LF");
    }
    const QByteArray file = PublicationFileBytes(xml);
    Check(file.endsWith("\r\n"), "a published file ends with one line end");
    return 0;
}
