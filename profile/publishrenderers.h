#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The publications of a stats document: a JavaScript and a PHP file that a web page includes to read the values
// from the array bf2stats, keyed by stat name, and the document itself.

enum class PublicationKind { JavaScript, PHP, XML };

/// The value as a number literal that JavaScript and PHP both read as the same number, or nothing when it is text.
/// Numeric is an optional '-', digits without a leading zero (but a lone one), and optionally the locale's decimal
/// separator followed by digits; the literal has '.' as its decimal mark. Integers longer than 15 digits are text:
/// JavaScript would round them.
std::optional<QString> NumericLiteral(QStringView value, const QLocale &locale = QLocale());

/// Contents of a JavaScript single-quoted string: backslash and quote escaped, and line breaks, other control
/// characters, the two Unicode line separators and every '<' written as escapes, so the value survives in a script
/// file, inside an HTML script element, and on a web host that runs PHP on the file.
QString JavaScriptStringContents(QStringView text);

/// Contents of a PHP double-quoted string: backslash, double quote and dollar sign escaped.
QString PhpStringContents(QStringView text);

/// "var bf2stats=new Array();" and one assignment per flattened value, each line ended by CR LF. Empty for an empty
/// text or one that is not XML.
QString RenderJavaScript(const QString &documentText, const QLocale &locale = QLocale());

/// "<?php", "  $bf2stats = array();", one assignment per flattened value, then "?>" without a line end. Empty for an
/// empty text or one that is not XML.
QString RenderPHP(const QString &documentText, const QLocale &locale = QLocale());

/// The text of a publication: a rendering, or the document text with CR LF line ends for XML.
QString PublicationText(PublicationKind kind, const QString &documentText, const QLocale &locale = QLocale());

/// The bytes of a published file: the text in UTF-8 followed by one CR LF.
QByteArray PublicationFileBytes(const QString &text);

/// "sentrel_" + SanitizeFileName of the nickname with A to Z lowered + ".js", ".php" or ".xml".
QString PublicationFileName(const QString &nickname, PublicationKind kind);
