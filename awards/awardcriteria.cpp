/*
 * Reads the table of award criteria, turns it into localized definitions and splits single
 * criteria lines into their parts. ParseCriteriaTable checks each row with ParseRow and
 * LineProblem; AwardCriteria::Build then matches the rows to the known award ids, replaces the
 * placeholders and stores the definitions in id order. The lookup methods find a definition by its
 * position alone, so every id needs its full number of entries. Faults in the table do not stop
 * the work: they are gathered as problem texts beside whatever could be read.
 */
#include "awards/awardcriteria.h"

#include "awards/awardcatalogue.h"
#include "gamedata/textlookup.h"
#include "presentation/nametables.h"
#include "stats/awardids.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The position of a word is the level index, 0 to 2, used in the rows and in BadgeDefinition, so
// the order here and kBadgeLevels must agree.
constexpr QStringView kLevelWords[] = {u"basic", u"veteran", u"expert"};
constexpr int kBadgeLevels = 3;
constexpr QStringView kMapPrefix = u"map ";
// The blank belongs to the separator: "A=1; B=2" is two lines, but "A=1;B=2" stays one.
constexpr QStringView kLineSeparator = u"; ";
constexpr QStringView kPlaceholderLine = u"???";

template <std::size_t N> void AppendIds(QStringList &list, const std::array<QStringView, N> &ids) {
    for (const QStringView id : ids)
        list.append(id.toString());
}

bool IsAwardId(QStringView id) {
    // The length is tested first and the kind second, so what remains is to check for plain digits
    // 0 to 9; digits of other scripts are refused.
    if (id.size() != 7 || !AwardKindOf(id))
        return false;
    return std::all_of(id.begin(), id.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Level name of "{map N}"; empty when N is not a known map.
QString MapLevelName(QStringView placeholder) {
    bool ok = false;
    // The number follows the prefix: "map 12" gives 12. Text that is not a number gives an empty
    // name, just as an unknown map does.
    const int mapId = placeholder.mid(kMapPrefix.size()).toInt(&ok);
    return ok ? MapNames(mapId) : QString();
}

// The catalogue key a placeholder's content stands for.
QString PlaceholderKey(QStringView content) {
    if (content.startsWith(kMapPrefix))
        return u"HUD_LEVELNAME_"_s + MapLevelName(content);
    return content.toString();
}

// Why a table line cannot stand in a definition; empty when it can.
QString LineProblem(QStringView line) {
    if (line.isEmpty())
        return u"an empty line"_s;
    if (line == kPlaceholderLine)
        return {};
    // Refuses both a line without "=" and one that begins with it, as neither has a name.
    if (line.indexOf(u'=') <= 0)
        return u"a line without a name before \"=\": %1"_s.arg(line);
    qsizetype at = 0;
    while (at < line.size()) {
        // Walks from one placeholder to the next. A "}" that comes before the next "{" has no
        // partner, and the scan ends when neither brace is left.
        const qsizetype open = line.indexOf(u'{', at);
        const qsizetype close = line.indexOf(u'}', at);
        if (open < 0 && close < 0)
            break;
        if (open < 0 || (close >= 0 && close < open))
            return u"a \"}\" without \"{\": %1"_s.arg(line);
        const qsizetype end = line.indexOf(u'}', open + 1);
        // A second "{" before the closing brace means that the first was never closed, as in
        // "A={B{C}", so placeholders cannot be nested.
        const qsizetype nextOpen = line.indexOf(u'{', open + 1);
        if (end < 0 || (nextOpen >= 0 && nextOpen < end))
            return u"an unclosed \"{\": %1"_s.arg(line);
        const QStringView content = line.mid(open + 1, end - open - 1);
        if (content.trimmed().isEmpty())
            return u"an empty placeholder: %1"_s.arg(line);
        // Caught here so that a checked row never asks for a level name key with nothing after its
        // prefix.
        if (content.startsWith(kMapPrefix) && MapLevelName(content).isEmpty())
            return u"an unknown map: %1"_s.arg(line);
        at = end + 1;
    }
    return {};
}

// Position of the first blank or tab; -1 when there is none.
qsizetype FirstSpace(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isSpace())
            return i;
    }
    return -1;
}

// One table row, or the reason it cannot be read.
std::pair<CriteriaTemplate, QString> ParseRow(QStringView row) {
    // On failure the row comes back partly filled along with the reason, so a caller must look at
    // the reason before using the row.
    CriteriaTemplate parsed;
    qsizetype blank = FirstSpace(row);
    if (blank < 0)
        return {parsed, u"no definition"_s};
    const QStringView id = row.first(blank);
    if (!IsAwardId(id))
        return {parsed, u"not an award id: %1"_s.arg(id)};
    parsed.id = id.toString();
    QStringView rest = row.sliced(blank).trimmed();

    // Only badges carry a level word after the id. "1031105 veteran A=1; B=2" gives level index 1
    // and the lines "A=1" and "B=2"; in a medal row the definition follows the id at once.
    if (AwardKindOf(id) == AwardKind::Badge) {
        blank = FirstSpace(rest);
        const QStringView word = blank < 0 ? rest : rest.first(blank);
        for (int level = 0; level < kBadgeLevels; ++level) {
            if (word == kLevelWords[level])
                parsed.levelIndex = level;
        }
        // Relies on levelIndex being negative until a word matches.
        if (parsed.levelIndex < 0)
            return {parsed, u"a badge row without its level (basic, veteran or expert)"_s};
        rest = blank < 0 ? QStringView() : rest.sliced(blank).trimmed();
    }
    if (rest.isEmpty())
        return {parsed, u"no definition"_s};

    // One bad line rejects the whole row. That includes an empty line between two separators, as
    // in "A=1; ; B=2".
    for (const QStringView line : rest.split(kLineSeparator)) {
        const QStringView trimmed = line.trimmed();
        const QString problem = LineProblem(trimmed);
        if (!problem.isEmpty())
            return {parsed, problem};
        parsed.lines.append(trimmed.toString());
    }
    return {parsed, {}};
}

using TemplateKey = std::pair<QString, int>;

} // namespace

// Splits a localized line at its first "=", so any later "=" stays in the value. The name then
// decides the kind, and the returns before the kind is set leave it at its default.
CriteriaLine ReadCriteriaLine(const QString &line) {
    CriteriaLine read;
    if (line == kPlaceholderLine) {
        read.kind = CriteriaLineKind::Placeholder;
        read.value = line;
        return read;
    }
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) {
        read.value = line;
        return read;
    }
    read.name = line.first(equals);
    read.value = line.sliced(equals + 1);
    if (read.name == u"IAR")
        return read;
    if (read.name.startsWith(u'$')) {
        read.kind = CriteriaLineKind::Group;
        read.label = read.value;
        return read;
    }
    read.kind = CriteriaLineKind::Check;
    // The first character of the value is the code, so an empty value leaves the code unset.
    if (!read.value.isEmpty())
        read.code = read.value.front();
    const qsizetype hash = read.value.indexOf(u'#');
    if (hash < 0) {
        // Nothing marks where the threshold ends: no threshold, and the whole value as the label.
        read.label = read.value;
        return read;
    }
    bool ok = false;
    // The threshold stands between the code and the "#": "k50#Kills" gives code k, threshold 50
    // and label "Kills". With "k#Kills" there are no digits, and the threshold becomes 0.
    const QStringView digits = hash > 1 ? QStringView(read.value).mid(1, hash - 1) : QStringView();
    const int threshold = digits.toInt(&ok);
    read.threshold = ok ? threshold : 0;
    read.label = read.value.sliced(hash + 1);
    return read;
}

CriteriaTable ParseCriteriaTable(QStringView text) {
    CriteriaTable table;
    int lineNumber = 0;
    // Empty lines are kept so that lineNumber matches the text in the problem messages; they are
    // skipped just below. Trimming also removes the carriage return of Windows line ends.
    for (const QStringView line : text.tokenize(u'\n', Qt::KeepEmptyParts)) {
        ++lineNumber;
        const QStringView row = line.trimmed();
        if (row.isEmpty() || row.startsWith(u'#'))
            continue;
        auto [parsed, problem] = ParseRow(row);
        if (!problem.isEmpty()) {
            table.problems.append(u"line %1: %2"_s.arg(lineNumber).arg(problem));
            continue;
        }
        table.rows.append(std::move(parsed));
    }
    return table;
}

const CriteriaTable &BuiltInCriteriaTable() {
    // Read and parsed on the first call only. If the resource cannot be opened, the table has no
    // rows and one problem, and a Build from it also reports every definition as missing.
    static const CriteriaTable table = [] {
        QFile file(u":/awards/awardcriteria.txt"_s);
        if (!file.open(QIODevice::ReadOnly)) {
            CriteriaTable unreadable;
            unreadable.problems.append(u"the criteria table cannot be read from the resources"_s);
            return unreadable;
        }
        return ParseCriteriaTable(QString::fromUtf8(file.readAll()));
    }();
    return table;
}

QString LocalizeCriteriaLine(QStringView templateLine, const TextLookup &text) {
    QString line;
    line.reserve(templateLine.size() * 2);
    qsizetype at = 0;
    while (at < templateLine.size()) {
        const qsizetype open = templateLine.indexOf(u'{', at);
        const qsizetype close = open < 0 ? -1 : templateLine.indexOf(u'}', open + 1);
        // Without a complete pair of braces ahead, the rest is copied as it stands and the loop
        // ends.
        if (close < 0) {
            line += templateLine.sliced(at);
            break;
        }
        // For "A={K} b" this adds "A=", then the text for K, and the next pass adds " b". Replaced
        // text is not searched again, so braces inside it stay.
        line += templateLine.mid(at, open - at);
        line += text.LocalizedTextCapitalized(PlaceholderKey(templateLine.mid(open + 1, close - open - 1)));
        at = close + 1;
    }
    return line;
}

AwardCriteria AwardCriteria::Build(const TextLookup &text, const CriteriaTable &table) {
    AwardCriteria criteria;
    // Problems from parsing come first, and those found while building are added after them.
    criteria.m_problems = table.problems;
    criteria.BuildBadgeCriteria(text, table);
    criteria.BuildMedalCriteria(text, table);
    criteria.BuildRibbonCriteria(text, table);

    // Has to follow the three build steps, because they fill the id lists. Each of them silently
    // skips rows of the other kinds, so only here can a row that belongs to no award be noticed.
    QSet<QString> known(criteria.m_badgeIds.cbegin(), criteria.m_badgeIds.cend());
    known.unite(QSet<QString>(criteria.m_medalIds.cbegin(), criteria.m_medalIds.cend()));
    known.unite(QSet<QString>(criteria.m_ribbonIds.cbegin(), criteria.m_ribbonIds.cend()));
    for (const CriteriaTemplate &row : table.rows) {
        if (!known.contains(row.id))
            criteria.m_problems.append(u"%1: not an award of the board"_s.arg(row.id));
    }
    return criteria;
}

void AwardCriteria::BuildBadgeCriteria(const TextLookup &text, const CriteriaTable &table) {
    // The ids must be in place before BuildDefinitions runs, as their order fixes where each
    // definition is stored.
    AppendIds(m_badgeIds, BadgeIds);
    AppendIds(m_badgeIds, SFBadgeIds);
    BuildDefinitions(m_badgeIds, kBadgeLevels, text, table, m_badgeCriteria);
}

void AwardCriteria::BuildMedalCriteria(const TextLookup &text, const CriteriaTable &table) {
    AppendIds(m_medalIds, MedalIds);
    AppendIds(m_medalIds, SFMedalIds);
    AppendIds(m_medalIds, BoosterMedalIds);
    BuildDefinitions(m_medalIds, 1, text, table, m_medalCriteria);
}

void AwardCriteria::BuildRibbonCriteria(const TextLookup &text, const CriteriaTable &table) {
    AppendIds(m_ribbonIds, RibbonIds);
    AppendIds(m_ribbonIds, SFRibbonIds);
    AppendIds(m_ribbonIds, BoosterRibbonIds);
    BuildDefinitions(m_ribbonIds, 1, text, table, m_ribbonCriteria);
}

void AwardCriteria::BuildDefinitions(const QStringList &ids, int levels, const TextLookup &text,
                                     const CriteriaTable &table, QList<AwardCriteriaDefinition> &definitions) {
    // Medals and ribbons have one definition, stored under level -1 as the table reads them.
    const bool badges = levels > 1;
    // Holds pointers into table.rows, which stays unchanged for the whole call.
    QHash<TemplateKey, const CriteriaTemplate *> rows;
    for (const CriteriaTemplate &row : table.rows) {
        if (!ids.contains(row.id))
            continue;
        const TemplateKey key{row.id, row.levelIndex};
        // The first row for an id and level wins; a later one is only reported.
        if (rows.contains(key)) {
            m_problems.append(badges ? u"%1: a second %2 definition"_s.arg(row.id, kLevelWords[row.levelIndex])
                                     : u"%1: a second definition"_s.arg(row.id));
        } else {
            rows.insert(key, &row);
        }
    }

    definitions.reserve(ids.size() * levels);
    for (const QString &id : ids) {
        for (int level = 0; level < levels; ++level) {
            const CriteriaTemplate *row = rows.value({id, badges ? level : -1});
            AwardCriteriaDefinition definition;
            if (row == nullptr) {
                m_problems.append(badges ? u"%1: no %2 definition"_s.arg(id, kLevelWords[level])
                                         : u"%1: no definition"_s.arg(id));
            } else {
                definition.reserve(row->lines.size());
                for (const QString &line : row->lines)
                    definition.append(LocalizeCriteriaLine(line, text));
            }
            // Added even when the row is missing, as an empty definition. Leaving it out would
            // shift all later ones and make the lookups return another award's criteria.
            definitions.append(std::move(definition));
        }
    }
}

const AwardCriteriaDefinition *AwardCriteria::BadgeDefinition(const QString &id, int levelIndex) const {
    const qsizetype position = m_badgeIds.indexOf(id);
    if (position < 0 || levelIndex < 0 || levelIndex >= kBadgeLevels)
        return nullptr;
    // Each badge takes three neighbouring entries: the badge at position 2 has its veteran
    // definition at 2 x 3 + 1 = 7. The pointer refers into this object's list and must not outlive
    // it.
    return &m_badgeCriteria.at(position * kBadgeLevels + levelIndex);
}

const AwardCriteriaDefinition *AwardCriteria::MedalDefinition(const QString &id) const {
    const qsizetype position = m_medalIds.indexOf(id);
    // With one definition per medal, the position of the id is also that of the definition. Null
    // means an unknown id; a known medal without a row gives an empty definition.
    return position < 0 ? nullptr : &m_medalCriteria.at(position);
}

const AwardCriteriaDefinition *AwardCriteria::RibbonDefinition(const QString &id) const {
    const qsizetype position = m_ribbonIds.indexOf(id);
    return position < 0 ? nullptr : &m_ribbonCriteria.at(position);
}
