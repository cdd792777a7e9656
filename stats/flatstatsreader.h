#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

// FlattenStats straight from a stats document's text, without building the document: the history charts read
// thousands of snapshot files and keep only their flattened lines.

/// Receives the flattened lines of one document.
class FlatStatsSink {
public:
    FlatStatsSink() = default;
    virtual ~FlatStatsSink() = default;
    FlatStatsSink(const FlatStatsSink &) = delete;
    FlatStatsSink &operator=(const FlatStatsSink &) = delete;

    /// One line, name "=" value, of the section of ordinal `section` (a TPlayersInfosKind); the views are valid
    /// during the call only.
    virtual void Line(int section, QStringView name, QStringView value) = 0;
};

/// Reads `text` with a streaming XML reader and hands the sink exactly the lines that FlattenStats gives for the
/// document that StatsDocument::Load makes of the same text, in the same order. When the text is not well-formed
/// XML it returns false, with the reader's message and position in `errorMessage` when given, and the sink has
/// received nothing.
bool ReadFlattenedStats(const QString &text, FlatStatsSink &sink, QString *errorMessage = nullptr);

/// ReadFlattenedStats of a file's bytes, decoded as DecodeText decodes them (a byte-order mark, else UTF-8, else
/// Windows-1252): the lines FlattenStats gives for StatsDocument::Load of DecodeText of the bytes.
bool ReadFlattenedStats(const QByteArray &bytes, FlatStatsSink &sink, QString *errorMessage = nullptr);

/// ReadFlattenedStats appending "name=value" lines to `list`; on failure the list is left as it was.
bool ReadFlattenedStats(const QString &text, QStringList &list, QString *errorMessage = nullptr);
