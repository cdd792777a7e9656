// The stats service's replies: every reader of the protocol, then the document a fetch builds from them.
// Input: the PID and the bodies of requests 1 to 6, each part ended by a NUL byte.

#include "fuzz/documentchecks.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/replydocument.h"
#include "stats/statsprotocol.h"

#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

void CheckLines(const QString &text) {
    const QStringList lines = CutLines(text);
    for (const QString &line : lines)
        Check(!line.contains(u'\r') && !line.contains(u'\n'), "a cut line holds no line end");
    // Only line ends are lost: a CR LF, LF or CR between lines, and one after the last.
    QString joined = lines.join(u'\n');
    QString normalised = text;
    // CR LF has to be replaced first. Otherwise its CR would become a second LF, and "a\r\nb"
    // would seem to hold an empty line.
    normalised.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    // Only one line end is dropped: "a\n\n" becomes "a\n", which matches the lines "a" and ""
    // joined.
    if (normalised.endsWith(u'\n'))
        normalised.chop(1);
    Check(joined == normalised, "the cut lines hold the whole text");
    for (const QString &line : lines) {
        const QStringList fields = SplitFields(line);
        Check(fields.join(u'\t') == line, "the fields of a line hold the whole line");
    }
}

void CheckLookups(const QString &text, const QString &name) {
    // Both sides are lowered before comparing, because a match may differ from the name in letter
    // case.
    const QString wanted = name.toLower();
    for (const PlayerMatch &match : ReadSearchResults(text, name))
        Check(match.nickname.toLower().contains(wanted), "a search result holds the fragment");
    if (const auto match = ReadPlayerByNickname(text, name)) {
        Check(!name.isEmpty(), "an empty nickname finds nobody");
        Check(match->nickname.toLower().contains(wanted), "the player found holds the nickname");
        Check(!IsNoPlayerNickname(match->nickname), "the no-player name finds nobody");
    }
    // The same input text serves as the nickname above and as the PID here.
    if (const auto nickname = ReadNicknameOfPid(text, name))
        Check(!name.isEmpty() && !IsNoPlayerNickname(*nickname), "a nickname found is a player's");
    const UnlocksReading unlocks = ReadUnlocks(text);
    Check(!IsNoPlayerNickname(unlocks.nickname), "the unlocks reply names no no-player");
    for (const AwardLine &award : ReadAwards(text).awards)
        Check(!award.id.contains(u'\t'), "an award field holds no tab");
    if (const auto error = ReadErrorReply(text)) {
        Check(error->message.size() <= 201, "an error message is cut to its limit");
        Check(!error->message.contains(u'\n') && !error->message.contains(u'\t'), "an error message is one line");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const FetchReplies replies = SplitFetchReplies(QByteArrayView(data, qsizetype(size)));
    // Each body goes through all the readers, not just the one for its request, so every reader
    // also meets replies of the wrong kind.
    for (const QByteArray &body : replies.bodies) {
        const QString text = DecodeReplyBody(body);
        CheckLines(text);
        CheckLookups(text, replies.pid);
    }

    const BuiltDocument built = BuildDocument(replies);
    // The comparison below uses the reloaded document, so a value that changes between text and
    // elements shows up.
    const StatsDocument reloaded = CheckSurvivesReload(built.document);
    for (int kind = 0; kind < kPlayersInfosKindCount; ++kind) {
        if (kind == piAwards)
            continue;
        const QDomElement section = reloaded.Section(TPlayersInfosKind(kind));
        // Names, texts and order must all agree. A section that was not built after a service
        // error has an empty record, so no children may be found for it.
        if (ChildTexts(section) != built.added[std::size_t(kind)])
            PropertyBroken("every value added reads back after a reload", Shown(built.document.Text()));
    }
    return 0;
}
