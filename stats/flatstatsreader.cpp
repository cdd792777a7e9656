#include "stats/flatstatsreader.h"

#include "base/textcodec.h"
#include "stats/playersinfos.h"
#include "stats/statsdocument.h"

#include <QList>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr std::array<QStringView, kPlayersInfosKindCount> kSections{u"infos", u"awards", u"unlocks", u"leaderboard",
                                                                    u"rank"};

int SectionIndex(QStringView name) {
    const auto found = std::find(kSections.begin(), kSections.end(), name);
    return found == kSections.end() ? -1 : int(found - kSections.begin());
}

bool IsExcluded(QStringView name) {
    return std::any_of(FlattenExcludedKeys.begin(), FlattenExcludedKeys.end(),
                       [name](QStringView key) { return key.compare(name, Qt::CaseInsensitive) == 0; });
}

// Lines of one section as name and value runs of one buffer, so a document costs a few allocations.
struct SectionLines {
    QString text;
    QList<qsizetype> ends; // name end, value end, name end, ...
};

// The text of a file's bytes goes to the reader as UTF-8 either way (the reader turns a text into UTF-8 first):
// bytes that are UTF-8 already and say nothing else go as they are, the rest is decoded as DecodeText does.
bool NeedsDecoding(const QByteArray &bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    if (!bytes.isValidUtf8())
        return true;
    if (!bytes.startsWith("<?xml"))
        return false;
    const qsizetype end = bytes.indexOf("?>");
    const QByteArray declaration = bytes.left(end < 0 ? bytes.size() : end).toLower();
    const qsizetype encoding = declaration.indexOf("encoding");
    return encoding >= 0 && declaration.indexOf("utf-8", encoding) < 0;
}

bool ReadSections(QXmlStreamReader &reader, qsizetype size, FlatStatsSink &sink, QString *errorMessage) {
    // The document loader refuses the same: a document type, another root, undeclared prefixes, deep nesting.
    const auto refuse = [&reader](const QString &why) {
        reader.raiseError(why);
    };

    std::array<SectionLines, kPlayersInfosKindCount> sections;
    for (SectionLines &lines : sections)
        lines.text.reserve(size / 4);
    std::array<bool, kPlayersInfosKindCount> seen{};
    int depth = 0;
    SectionLines *section = nullptr; // the section being read, when it is the first of its name
    qsizetype lineStart = 0;
    qsizetype nameEnd = 0;

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            refuse(u"a document type declaration is not allowed in a stats document"_s);
            break;
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 1 && reader.qualifiedName() != u"stats") {
                refuse(u"the root element is <%1>, not <stats>"_s.arg(reader.qualifiedName()));
            } else if (depth > StatsDocument::kMaxLoadDepth) {
                refuse(u"elements are nested deeper than %1 levels"_s.arg(StatsDocument::kMaxLoadDepth));
            } else if (depth == 2) {
                // A later section of the same name is not read: the document's lookups find the first one.
                const int index = SectionIndex(reader.qualifiedName());
                section = nullptr;
                if (index < 0 || seen[std::size_t(index)]) {
                    reader.skipCurrentElement();
                    --depth;
                } else {
                    seen[std::size_t(index)] = true;
                    section = &sections[std::size_t(index)];
                }
            } else if (depth == 3 && section) {
                lineStart = section->text.size();
                section->text += reader.qualifiedName();
                nameEnd = section->text.size();
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 3 && section) {
                if (IsExcluded(QStringView(section->text).sliced(lineStart, nameEnd - lineStart))) {
                    section->text.truncate(lineStart);
                } else {
                    section->ends.append(nameEnd);
                    section->ends.append(section->text.size());
                }
            } else if (depth == 2) {
                section = nullptr;
            }
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // The document drops text nodes that are blank once trimmed, CDATA excepted; an element's text is
            // the rest of its descendants' text.
            if (depth >= 3 && section && (reader.isCDATA() || !reader.text().trimmed().isEmpty()))
                section->text += reader.text();
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        if (errorMessage) {
            *errorMessage = u"%1 (line %2, column %3)"_s.arg(reader.errorString())
                                .arg(reader.lineNumber())
                                .arg(reader.columnNumber());
        }
        return false;
    }
    for (std::size_t kind = 0; kind < sections.size(); ++kind) {
        const SectionLines &lines = sections[kind];
        qsizetype start = 0;
        for (qsizetype i = 0; i + 1 < lines.ends.size(); i += 2) {
            const qsizetype nameStop = lines.ends.at(i);
            const qsizetype valueStop = lines.ends.at(i + 1);
            sink.Line(int(kind), QStringView(lines.text).sliced(start, nameStop - start),
                      QStringView(lines.text).sliced(nameStop, valueStop - nameStop));
            start = valueStop;
        }
    }
    return true;
}

} // namespace

bool ReadFlattenedStats(const QString &text, FlatStatsSink &sink, QString *errorMessage) {
    QXmlStreamReader reader(text);
    return ReadSections(reader, text.size(), sink, errorMessage);
}

bool ReadFlattenedStats(const QByteArray &bytes, FlatStatsSink &sink, QString *errorMessage) {
    if (NeedsDecoding(bytes))
        return ReadFlattenedStats(DecodeText(bytes), sink, errorMessage);
    QXmlStreamReader reader(bytes);
    return ReadSections(reader, bytes.size(), sink, errorMessage);
}

bool ReadFlattenedStats(const QString &text, QStringList &list, QString *errorMessage) {
    class ListSink final : public FlatStatsSink {
    public:
        explicit ListSink(QStringList &lines)
            : m_lines(lines) {}
        void Line(int, QStringView name, QStringView value) override {
            QString line;
            line.reserve(name.size() + 1 + value.size());
            line += name;
            line += u'=';
            line += value;
            m_lines.append(line);
        }

    private:
        QStringList &m_lines;
    };
    ListSink sink(list);
    return ReadFlattenedStats(text, sink, errorMessage);
}
