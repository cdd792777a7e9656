/*
 * Turns a control name the user clicked into everything the selected-award panel shows for that
 * award. AwardDetailOf cuts the id out of the name, finds its kind and hands the full name to the
 * badge, medal or ribbon builder. The builder reads dates, levels and counts from the stats
 * document and then asks for the next steps, which come from running each line of the award's
 * criteria definition through EvaluateDefinition. The resulting rows are later converted to list
 * rows by NextStepStatRow. Nothing is kept between calls; an empty row list means there is nothing
 * left to show.
 */
#include "awards/awardprogress.h"

#include "gamedata/textlookup.h"
#include "presentation/statformat.h"
#include "presentation/valueformats.h"
#include "stats/statsdocument.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// BadgeIdOfName and MedalOrRibbonDetail cut ids from the end of a name by this length, so every
// award id must have exactly seven characters.
constexpr qsizetype kIdLength = 7;
// The badge whose expert level, clicked on the board, lets Ctrl+click open the ribbon game.
constexpr QStringView kRibbonGameBadgePicture = u"imgBadge1031406";
constexpr QStringView kRibbonGameLevel = u"3";

// A missing, empty or non-numeric stat counts as 0, so a player without that stat still gets a row
// with the full requirement remaining.
qint64 InfosNumber(const StatsDocument &document, const QString &key) {
    return WholeNumber(GetStatValue(document, piInfos, key)).value_or(0);
}

// The figure is stored twice: inside the caption, which reads as one whole line, and alone beside
// the label, so that NextStepStatRow can put the two in separate columns.
NextStepRow CheckRow(const CriteriaLine &line, const QString &remaining, bool missing) {
    NextStepRow row;
    row.caption = line.label + u" : "_s + remaining;
    row.label = line.label;
    row.state = missing ? RequirementState::Missing : RequirementState::Met;
    row.statKey = line.name;
    row.remaining = remaining;
    return row;
}

// An unknown group name yields false, so its row shows as missing rather than met.
bool GroupFlag(const QString &name, const GroupBadgeFlags &flags) {
    if (name == u"$basic")
        return flags.AllGroupBadgesBasic;
    if (name == u"$veteran")
        return flags.AllGroupBadgesVeteran;
    if (name == u"$expert")
        return flags.AllGroupBadgesExpert;
    return false;
}

// Only the medal path passes group flags; for badges and ribbons a group line would be judged by
// default flags.
QList<NextStepRow> EvaluateDefinition(const AwardCriteriaDefinition *definition, AwardKind kind,
                                      const StatsDocument &document, const ValueFormats &formats,
                                      const GroupBadgeFlags &flags = {}) {
    QList<NextStepRow> rows;
    // An unknown id or level gives no rows, the same result as an award already held.
    if (definition == nullptr)
        return rows;
    rows.reserve(definition->size());
    for (const QString &text : *definition) {
        const CriteriaLine line = ReadCriteriaLine(text);
        NextStepRow row;
        switch (line.kind) {
        case CriteriaLineKind::Note:
            row.caption = line.value;
            break;
        case CriteriaLineKind::Group:
            row.caption = line.value;
            row.state = GroupFlag(line.name, flags) ? RequirementState::Met : RequirementState::Missing;
            break;
        case CriteriaLineKind::Placeholder:
            row.caption = kUnknownRequirementsText.toString();
            row.state = RequirementState::Unknown;
            break;
        case CriteriaLineKind::Check:
            row = EvaluateCheckLine(line, kind, document, formats);
            break;
        }
        rows.append(std::move(row));
    }
    return rows;
}

// The seven-digit id a name ends with; for a latest-awards badge (id + "_" + level) the seven before "_" + level.
QString BadgeIdOfName(const QString &name, QString *level) {
    if (name.contains(u'_')) {
        *level = name.right(1);
        // Steps back over the seven digits, the "_" and the one level character: "1031406_3" has 9
        // characters, so the cut starts at 0 and gives "1031406". The max keeps the start from
        // going negative for shorter names.
        return name.mid(std::max<qsizetype>(0, name.size() - kIdLength - 2), kIdLength);
    }
    level->clear();
    return name.right(kIdLength);
}

// Picture, name, dates and description shared by medals and ribbons.
AwardDetail MedalOrRibbonDetail(AwardKind kind, const QString &controlName, const AwardDetailSources &sources) {
    AwardDetail detail;
    detail.kind = kind;
    detail.id = controlName.right(kIdLength);
    detail.pictureKey = u"awards/ns/"_s + detail.id;
    detail.name = AwardName(detail.id, sources.text);
    detail.dates = AwardDatesOf(sources.document, detail.id, sources.formats);
    detail.description = sources.text.LocalizedText(AwardDescriptionKey(detail.id));
    detail.showAwardsTab = controlName.startsWith(u'_');
    detail.sound = EventSound(SoundEvent::AwardDetail);
    // The next steps are left to the caller, and ribbonGameArmed stays unset, which the panel
    // takes as "keep the current state".
    return detail;
}

} // namespace

RowFont NextStepFont(RequirementState state) {
    switch (state) {
    case RequirementState::Note:
        return {QColor(192, 192, 192), false};
    case RequirementState::Met:
        return {QColor(0, 255, 255), false};
    case RequirementState::Missing:
        return {QColor(255, 0, 0), false};
    case RequirementState::Unknown:
        return {QColor(255, 255, 0), true};
    }
    return {};
}

RowDataPtr NextStepRowData(const NextStepRow &row) {
    RowDataPtr data = MakeRowData();
    data->Font = NextStepFont(row.state);
    return data;
}

StatRow NextStepStatRow(const NextStepRow &row) {
    StatRow shown;
    const bool check = row.state == RequirementState::Met || row.state == RequirementState::Missing;
    // Group rows are also met or missing but have no stat key and no figure, so they take the
    // caption-only branch.
    if (check && !row.statKey.isEmpty()) {
        shown.caption = row.label;
        shown.values = QStringList{row.remaining};
    } else {
        shown.caption = row.caption;
    }
    shown.data = NextStepRowData(row);
    return shown;
}

NextStepRow EvaluateCheckLine(const CriteriaLine &line, AwardKind kind, const StatsDocument &document,
                              const ValueFormats &formats) {
    const qint64 value = InfosNumber(document, line.name);
    const qint64 threshold = line.threshold;
    switch (line.code.unicode()) {
    case u'n': {
        // With threshold 50 and value 38 the row reads 12 and is missing; at 50 or above the
        // difference is clamped to 0 and the row is met.
        const qint64 remaining = std::max<qint64>(0, threshold - value);
        return CheckRow(line, QString::number(remaining), remaining != 0);
    }
    case u't': {
        // The threshold is in hours while the stat is in seconds, so it is written as a time text
        // first: 5 becomes "5:00:00", or 18000 seconds, and a value of 17000 leaves 1000.
        const qint64 required = formats.timeTextToSeconds(QString::number(threshold) + u":00:00"_s);
        const qint64 remaining = std::max<qint64>(0, required - value);
        return CheckRow(line, formats.secondsToTimeText(QString::number(remaining)), remaining != 0);
    }
    case u'v': {
        // A ribbon's best value has to beat the threshold; a medal's only has to reach it.
        const bool missing = kind == AwardKind::Ribbon ? threshold - value >= 0 : threshold - value > 0;
        // Shows the threshold itself, not the distance to it: with threshold 10 and value 10, a
        // medal is met and reads "0", while a ribbon is still missing and reads "10".
        return CheckRow(line, missing ? QString::number(threshold) : u"0"_s, missing);
    }
    case u's': {
        const int remaining = value < 1 ? 1 : 0;
        return CheckRow(line, u"0:00:0"_s + QString::number(remaining), remaining != 0);
    }
    default:
        return CheckRow(line, QString::number(threshold), true);
    }
}

QList<NextStepRow> BadgeNextSteps(const AwardCriteria &criteria, const QString &id, const QString &levelIndex,
                                  const StatsDocument &document, const ValueFormats &formats) {
    // Text that is not a number becomes -1, and a badge held at expert level arrives as 3; neither
    // has a definition, so both give no rows.
    const int level = WholeNumber(levelIndex).value_or(-1);
    return EvaluateDefinition(criteria.BadgeDefinition(id, level), AwardKind::Badge, document, formats);
}

QList<NextStepRow> MedalNextSteps(const AwardCriteria &criteria, const QString &id, const StatsDocument &document,
                                  const ValueFormats &formats, const GroupBadgeFlags &flags) {
    // For medals the count decides whether one is held; an empty count reads as 0, so the
    // requirements are shown.
    if (WholeNumber(AwardValue(document, id, u"number"_s)).value_or(0) != 0)
        return {};
    return EvaluateDefinition(criteria.MedalDefinition(id), AwardKind::Medal, document, formats, flags);
}

QList<NextStepRow> RibbonNextSteps(const AwardCriteria &criteria, const QString &id, const StatsDocument &document,
                                   const ValueFormats &formats) {
    // The ribbon's default value is its award date, so any non-zero number means it is held.
    if (WholeNumber(AwardValue(document, id)).value_or(0) != 0)
        return {};
    return EvaluateDefinition(criteria.RibbonDefinition(id), AwardKind::Ribbon, document, formats);
}

AwardDates AwardDatesOf(const StatsDocument &document, const QString &key, const ValueFormats &formats) {
    AwardDates dates;
    dates.last = formats.unixTimeToText(AwardValue(document, key));
    if (dates.last == formats.epochZeroText)
        dates.last.clear();
    dates.first = formats.unixTimeToText(AwardValue(document, key, u"first"_s));
    // Must run after the last date is settled: when both are zero, the first date copies the
    // already cleared text and stays empty too.
    if (dates.first == formats.epochZeroText)
        dates.first = dates.last;
    return dates;
}

AwardDetail BadgeDetail(const QString &controlName, const AwardDetailSources &sources) {
    AwardDetail detail;
    detail.kind = AwardKind::Badge;
    detail.id = BadgeIdOfName(controlName, &detail.level);
    if (detail.level.isEmpty())
        detail.level = AwardValue(sources.document, detail.id);
    // The requirements shown are those of the level after the one shown, counted from 0.
    QString levelIndex = detail.level;
    // Level and index part ways only here. A badge held at level 1 keeps index 1, the veteran
    // requirements, but one never earned shows level 1 with index 0, the basic ones.
    if (detail.level.isEmpty()) {
        detail.level = u"1"_s;
        levelIndex = u"0"_s;
    }
    // Always set for a badge, so picking any other badge or level disarms the game. Only the board
    // picture's exact name matches, not a latest-awards name for the same badge.
    detail.ribbonGameArmed = controlName == kRibbonGameBadgePicture && detail.level == kRibbonGameLevel;

    // The bare id gives the level held, whereas the id with its level is the key for that level's
    // picture, name, dates and description.
    const QString key = detail.id + u'_' + detail.level;
    detail.pictureKey = u"awards/ns/"_s + key;
    detail.name = AwardName(key, sources.text);
    detail.dates = AwardDatesOf(sources.document, key, sources.formats);
    detail.description = sources.text.LocalizedText(AwardDescriptionKey(key));
    detail.nextSteps = BadgeNextSteps(sources.criteria, detail.id, levelIndex, sources.document, sources.formats);
    detail.showAwardsTab = controlName.startsWith(u'_');
    detail.sound = EventSound(SoundEvent::AwardDetail);
    return detail;
}

AwardDetail MedalDetail(const QString &controlName, const AwardDetailSources &sources) {
    AwardDetail detail = MedalOrRibbonDetail(AwardKind::Medal, controlName, sources);
    const QString number = AwardValue(sources.document, detail.id, u"number"_s);
    if (!number.isEmpty())
        detail.name += u" (x"_s + number + u')';
    detail.nextSteps = MedalNextSteps(sources.criteria, detail.id, sources.document, sources.formats,
                                      ComputeGroupBadgeFlags(sources.document));
    return detail;
}

AwardDetail RibbonDetail(const QString &controlName, const AwardDetailSources &sources) {
    AwardDetail detail = MedalOrRibbonDetail(AwardKind::Ribbon, controlName, sources);
    detail.nextSteps = RibbonNextSteps(sources.criteria, detail.id, sources.document, sources.formats);
    return detail;
}

std::optional<AwardDetail> AwardDetailOf(const QString &controlName, const AwardDetailSources &sources) {
    // Slot names carry a leading "_"; any other "_" separates a badge's id from its level.
    QString level;
    // The leading "_" has to go first, or a slot name without a level would be cut as if it had
    // one: "_1234567" would give "_123456". The level found here is not used; BadgeDetail reads it
    // again.
    const QString id = BadgeIdOfName(controlName.startsWith(u'_') ? controlName.mid(1) : controlName, &level);
    const std::optional<AwardKind> kind = AwardKindOf(id);
    if (!kind)
        return std::nullopt;
    switch (*kind) {
    case AwardKind::Badge:
        // The builders get the name with its leading "_" intact, because that is what sets
        // showAwardsTab.
        return BadgeDetail(controlName, sources);
    case AwardKind::Medal:
        return MedalDetail(controlName, sources);
    case AwardKind::Ribbon:
        return RibbonDetail(controlName, sources);
    }
    return std::nullopt;
}
