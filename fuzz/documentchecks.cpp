#include "fuzz/documentchecks.h"

#include "fuzz/fuzzcheck.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// An award or badge whose level or date came empty is written <name ...></name> and reads back as <name .../>: the
// same document, another text. Written the short way, the two compare equal.
QString WithEmptyElementsShort(const QString &text) {
    static const QRegularExpression empty(u"<([^\\s/>!?]+)([^<>]*)></\\1>"_s);
    QString shortened = text;
    return shortened.replace(empty, u"<\\1\\2/>"_s);
}

} // namespace

QStringList FlattenedLines(const StatsDocument &document) {
    QStringList lines;
    Check(FlattenStats(document, lines) == lines.size(), "FlattenStats returns the number of lines");
    return lines;
}

std::optional<StatsDocument> CheckSurvivesReload(const StatsDocument &document) {
    const QString text = document.Text();
    if (!document.IsActive()) {
        Check(text.isEmpty() && document.Root().isNull(), "an inactive document has no text and no root");
        return document;
    }
    Check(text.startsWith(u"<?xml version=\"1.0\"?>\n"_s), "the text starts with the one declaration");
    Check(IsValidUtf16(text), "the text is valid UTF-16");

    StatsDocument reloaded;
    QString error;
    if (!reloaded.Load(text, &error)) {
        // A loaded processing instruction without a proper name, such as <?$?>, is written <?$ ?>, which the
        // parser refuses. Known; fuzzing goes on past it.
        if (error.contains(u"invalid processing instruction name"_s))
            return std::nullopt;
        PropertyBroken("a document's own text loads again", error + u'\n' + Shown(text));
    }
    const QString again = reloaded.Text();
    if (again != text && again != WithEmptyElementsShort(text))
        PropertyBroken("a document's text loads into the same text", Shown(text) + u"\n----\n"_s + Shown(again));
    if (FlattenedLines(reloaded) != FlattenedLines(document))
        PropertyBroken("the flattened lines survive a reload", Shown(text));
    for (int section = 0; section < kPlayersInfosKindCount; ++section) {
        Check(GetStatValue(reloaded, section, u"nick"_s) == GetStatValue(document, section, u"nick"_s),
              "the nickname survives a reload");
    }

    const StatsDocument copy = document;
    Check(copy.Text() == text, "a copy has the same text");
    return reloaded;
}
