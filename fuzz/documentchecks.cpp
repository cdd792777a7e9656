/*
 * Checks a stats document by writing it out, loading that text into a second document and
 * comparing the two. Text, flattened lines and nicknames must agree, and the reloaded document
 * goes back to the caller for further checks.
 */
#include "fuzz/documentchecks.h"

#include "fuzz/fuzzcheck.h"

using namespace Qt::StringLiterals;

QStringList FlattenedLines(const StatsDocument &document) {
    QStringList lines;
    Check(FlattenStats(document, lines) == lines.size(), "FlattenStats returns the number of lines");
    return lines;
}

StatsDocument CheckSurvivesReload(const StatsDocument &document) {
    const QString text = document.Text();
    if (!document.IsActive()) {
        // There is nothing to reload here, so the document itself is returned.
        Check(text.isEmpty() && document.Root().isNull(), "an inactive document has no text and no root");
        return document;
    }
    Check(text.startsWith(u"<?xml version=\"1.0\"?>\n"_s), "the text starts with the one declaration");
    Check(IsValidUtf16(text), "the text is valid UTF-16");

    StatsDocument reloaded;
    QString error;
    // PropertyBroken does not return, so everything below can rely on a loaded document.
    if (!reloaded.Load(text, &error))
        PropertyBroken("a document's own text loads again", error + u'\n' + Shown(text));
    const QString again = reloaded.Text();
    if (again != text)
        PropertyBroken("a document's text loads into the same text", Shown(text) + u"\n----\n"_s + Shown(again));
    if (FlattenedLines(reloaded) != FlattenedLines(document))
        PropertyBroken("the flattened lines survive a reload", Shown(text));
    // The nickname is looked up in each section through GetStatValue, which tests lookups as well
    // as the text.
    for (int section = 0; section < kPlayersInfosKindCount; ++section) {
        Check(GetStatValue(reloaded, section, u"nick"_s) == GetStatValue(document, section, u"nick"_s),
              "the nickname survives a reload");
    }

    const StatsDocument copy = document;
    Check(copy.Text() == text, "a copy has the same text");
    return reloaded;
}
