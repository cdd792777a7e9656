#include "profile/publishrenderers.h"

#include "profile/statsarchive.h"
#include "stats/statsdocument.h"

using namespace Qt::StringLiterals;

namespace {

// Up to 15 digits an integer is the same number in PHP (64-bit integers) and JavaScript (doubles).
constexpr qsizetype kMaxIntegerDigits = 15;

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

qsizetype CountDigits(QStringView text, qsizetype from) {
    qsizetype end = from;
    while (end < text.size() && IsAsciiDigit(text.at(end)))
        ++end;
    return end - from;
}

struct SourceLine {
    QString name;
    QString value;
};

// The flattened document, or nothing when the text is empty or not XML.
std::optional<QList<SourceLine>> SourceLines(const QString &documentText) {
    if (documentText.isEmpty())
        return std::nullopt;
    StatsDocument document;
    if (!document.Load(documentText))
        return std::nullopt;
    QStringList flat;
    FlattenStats(document, flat);
    QList<SourceLine> lines;
    lines.reserve(flat.size());
    for (const QString &line : std::as_const(flat)) {
        // Element names never hold '=', so the first one ends the name.
        const qsizetype equals = line.indexOf(u'=');
        lines.append({line.left(equals), line.mid(equals + 1)});
    }
    return lines;
}

void AppendUnicodeEscape(QString &out, char16_t code) {
    out += u"\\u"_s + QString::number(code, 16).rightJustified(4, u'0').toUpper();
}

bool IsLoneSurrogate(QStringView text, qsizetype i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text.at(i - 1).isHighSurrogate();
    return false;
}

} // namespace

std::optional<QString> NumericLiteral(QStringView value, const QLocale &locale) {
    qsizetype i = 0;
    const bool negative = value.startsWith(u'-');
    if (negative)
        ++i;
    const qsizetype integerDigits = CountDigits(value, i);
    if (integerDigits == 0 || integerDigits > kMaxIntegerDigits)
        return std::nullopt;
    // "007" is an octal number to PHP and an error to strict JavaScript.
    if (integerDigits > 1 && value.at(i) == u'0')
        return std::nullopt;
    QString literal = value.left(i + integerDigits).toString();
    i += integerDigits;
    if (i == value.size())
        return literal;

    const QString separator = locale.decimalPoint();
    if (separator.isEmpty() || !value.sliced(i).startsWith(separator))
        return std::nullopt;
    i += separator.size();
    const qsizetype fractionDigits = CountDigits(value, i);
    if (fractionDigits == 0 || i + fractionDigits != value.size())
        return std::nullopt;
    literal += u'.';
    literal += value.sliced(i);
    return literal;
}

QString JavaScriptStringContents(QStringView text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t code = c.unicode();
        switch (code) {
        case u'\\':
            out += u"\\\\"_s;
            continue;
        case u'\'':
            out += u"\\'"_s;
            continue;
        case u'\n':
            out += u"\\n"_s;
            continue;
        case u'\r':
            out += u"\\r"_s;
            continue;
        case u'\t':
            out += u"\\t"_s;
            continue;
        case u'\b':
            out += u"\\b"_s;
            continue;
        case u'\f':
            out += u"\\f"_s;
            continue;
        case u'\v':
            out += u"\\v"_s;
            continue;
        default:
            break;
        }
        // Control characters, the line separators older engines end a line at, and lone surrogates (which UTF-8
        // cannot carry).
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
            IsLoneSurrogate(text, i)) {
            AppendUnicodeEscape(out, code);
            continue;
        }
        // No '<' at all: "</script>" or "<!--" would end or confuse an HTML script element that holds the file,
        // and "<?" would run as PHP on a web host that runs PHP on the file ("sentrel_x.php.js").
        if (code == u'<') {
            AppendUnicodeEscape(out, code);
            continue;
        }
        out += c;
    }
    return out;
}

QString PhpStringContents(QStringView text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'"' || c == u'$')
            out += u'\\';
        out += c;
    }
    return out;
}

QString RenderJavaScript(const QString &documentText, const QLocale &locale) {
    const std::optional<QList<SourceLine>> lines = SourceLines(documentText);
    if (!lines)
        return {};
    QString out = u"var bf2stats=new Array();\r\n"_s;
    for (const SourceLine &line : *lines) {
        out += u"  bf2stats['"_s + JavaScriptStringContents(line.name) + u"'] = "_s;
        if (const std::optional<QString> number = NumericLiteral(line.value, locale))
            out += *number;
        else
            out += u'\'' + JavaScriptStringContents(line.value) + u'\'';
        out += u";\r\n"_s;
    }
    return out;
}

QString RenderPHP(const QString &documentText, const QLocale &locale) {
    const std::optional<QList<SourceLine>> lines = SourceLines(documentText);
    if (!lines)
        return {};
    QString out = u"<?php\r\n  $bf2stats = array();\r\n"_s;
    for (const SourceLine &line : *lines) {
        out += u"  $bf2stats[\""_s + PhpStringContents(line.name) + u"\"] = "_s;
        if (const std::optional<QString> number = NumericLiteral(line.value, locale))
            out += *number;
        else
            out += u'"' + PhpStringContents(line.value) + u'"';
        out += u";\r\n"_s;
    }
    out += u"?>"_s;
    return out;
}

QString PublicationText(PublicationKind kind, const QString &documentText, const QLocale &locale) {
    switch (kind) {
    case PublicationKind::JavaScript:
        return RenderJavaScript(documentText, locale);
    case PublicationKind::PHP:
        return RenderPHP(documentText, locale);
    case PublicationKind::XML:
        break;
    }
    // Line ends as in every other file the program writes; XML readers take either.
    QString text = documentText;
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\n', u"\r\n"_s);
    return text;
}

QByteArray PublicationFileBytes(const QString &text) {
    return (text + u"\r\n"_s).toUtf8();
}

QString PublicationFileName(const QString &nickname, PublicationKind kind) {
    QString lowered = nickname;
    // Only A to Z: other letters keep their case, as the server's file names were always made.
    for (QChar &c : lowered) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    QString extension;
    switch (kind) {
    case PublicationKind::JavaScript:
        extension = u".js"_s;
        break;
    case PublicationKind::PHP:
        extension = u".php"_s;
        break;
    case PublicationKind::XML:
        extension = u".xml"_s;
        break;
    }
    return u"sentrel_"_s + SanitizeFileName(lowered) + extension;
}
