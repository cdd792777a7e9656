#pragma once

#include "awards/awardcatalogue.h"
#include "awards/awardcriteria.h"
#include "gamedata/soundtable.h"
#include "presentation/rowdata.h"
#include "presentation/statrows.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

class StatsDocument;
class TextLookup;
struct ValueFormats;

// How far a player is from an award: each line of the award's criteria definition evaluated against the stats
// document into a next-step row, and what the selected-award panel shows for an award.

enum class RequirementState {
    Note,    ///< a note line: nothing to measure
    Met,     ///< a requirement the player meets
    Missing, ///< a requirement still to meet
    Unknown, ///< the award's requirements are not known
};

/// One row of the next steps.
struct NextStepRow {
    QString caption;
    RequirementState state = RequirementState::Note;
    /// Check lines: the stat key measured, and what is still missing as the caption ends with it ("05:00:00", "12",
    /// "0:00:01"; for a best value the threshold while missing, "0" once met).
    QString statKey;
    QString remaining;
    /// Check lines: the label alone, the caption without " : " and the remaining figure.
    QString label{};
};

/// Caption of the row shown for the placeholder line.
inline constexpr QStringView kUnknownRequirementsText = u"Unknown / Inconnu";

/// Silver (192, 192, 192) for notes, red (255, 0, 0) for what is missing, aqua (0, 255, 255) for what is met, yellow
/// (255, 255, 0) and bold for unknown requirements.
RowFont NextStepFont(RequirementState state);
/// A fresh row data carrying the row's font, as the two-column drawing reads it.
RowDataPtr NextStepRowData(const NextStepRow &row);
/// The row as a two-column list draws it: a check line's label on the left and what remains as its value on the
/// right, so a narrow list elides the label and never the figure; any other line as a caption alone.
StatRow NextStepStatRow(const NextStepRow &row);

/// A check line measured against the `infos` value of its stat key (0 when empty or not a number):
/// - n: remaining = threshold − value, at least 0;
/// - t: remaining = threshold hours in seconds − value, at least 0, written as hours:minutes:seconds;
/// - v: missing while the value is below the threshold; for a ribbon the value must exceed it;
/// - s: "0:00:01" until the value reaches 1, then "0:00:00".
/// The caption is the label, " : " and the remaining figure. An unknown code letter reads as missing, with the
/// threshold as its figure.
NextStepRow EvaluateCheckLine(const CriteriaLine &line, AwardKind kind, const StatsDocument &document,
                              const ValueFormats &formats);

/// The next steps of a badge level (level index text "0" to "2"); none for an unknown badge, a level index that is
/// not a number or outside 0 to 2 (a badge held at expert level).
QList<NextStepRow> BadgeNextSteps(const AwardCriteria &criteria, const QString &id, const QString &levelIndex,
                                  const StatsDocument &document, const ValueFormats &formats);
/// The next steps of a medal not yet held (its "number" reads 0); none once it is held. Group lines are met when
/// the flag of their level is set.
QList<NextStepRow> MedalNextSteps(const AwardCriteria &criteria, const QString &id, const StatsDocument &document,
                                  const ValueFormats &formats, const GroupBadgeFlags &flags);
/// The next steps of a ribbon not yet held (its date does not read as a number other than 0); none once held.
QList<NextStepRow> RibbonNextSteps(const AwardCriteria &criteria, const QString &id, const StatsDocument &document,
                                   const ValueFormats &formats);

/// When an award was last and first given, as shown; empty for a date that is missing or 0. Without a "first"
/// attribute the first date repeats the last.
struct AwardDates {
    QString last;
    QString first;
};

/// Dates of an award key (an award id, or a badge id + "_" + level).
AwardDates AwardDatesOf(const StatsDocument &document, const QString &key, const ValueFormats &formats);

/// What the selected-award panel shows for one award.
struct AwardDetail {
    AwardKind kind = AwardKind::Badge;
    QString id;
    QString level;      ///< badges: the level shown, "1" to "3"
    QString pictureKey; ///< "awards/ns/" + id (+ "_" + level for a badge)
    QString name;       ///< edAward_name_ and the picture's hint
    AwardDates dates;
    QString description;
    /// Empty when the award is complete: the description then spans the panel and the list is hidden.
    QList<NextStepRow> nextSteps;
    /// Badges decide whether Ctrl+click on the selected picture opens the ribbon game; medals and ribbons leave
    /// that as it was.
    std::optional<bool> ribbonGameArmed;
    /// The award was picked in one of the overview's slots (a name beginning with "_"): show the awards tab.
    bool showAwardsTab = false;
    TSound sound;
};

/// Everything an award detail reads.
struct AwardDetailSources {
    const StatsDocument &document;
    const AwardCriteria &criteria;
    const TextLookup &text;
    const ValueFormats &formats;
};

/// The detail of a badge picked by a picture or label name: a board picture (imgBadge + id) shows the level
/// reached and the next level's requirements; a latest-awards name (ending with id + "_" + level) shows that level
/// and the requirements of the level after it. A badge never earned shows level 1 with the basic requirements.
AwardDetail BadgeDetail(const QString &controlName, const AwardDetailSources &sources);
/// The detail of a medal picked by a name ending with its id; its name carries " (xN)" once awarded.
AwardDetail MedalDetail(const QString &controlName, const AwardDetailSources &sources);
/// The detail of a ribbon picked by a name ending with its id.
AwardDetail RibbonDetail(const QString &controlName, const AwardDetailSources &sources);
/// The detail by the kind of the award id the name carries; nothing when the id is of no known kind.
std::optional<AwardDetail> AwardDetailOf(const QString &controlName, const AwardDetailSources &sources);
