#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class TextLookup;

// What earns each award, as award criteria definitions: ordered lines "name=value" that the award detail evaluates
// into next steps. The definitions come from a table in the program's resources and are built once, at start-up, in
// the language of the localization catalogue.

/// An award criteria definition: its lines in order, at least one.
using AwardCriteriaDefinition = QStringList;

enum class CriteriaLineKind {
    Note,        ///< "IAR=" + text, shown as it is
    Check,       ///< stat key + "=" + code letter + threshold + "#" + label
    Group,       ///< "$basic=", "$veteran=" or "$expert=" + label: every group badge at that level
    Placeholder, ///< the whole line "???": requirements not known
};

/// A definition line read for evaluation.
struct CriteriaLine {
    CriteriaLineKind kind = CriteriaLineKind::Note;
    QString name;  ///< everything before the first "="
    QString value; ///< everything after it
    // Check lines only.
    QChar code;        ///< t hours, n count, v best value, s played at least once
    int threshold = 0; ///< between the code letter and the first "#", 0 when not a number
    QString label;     ///< everything after the first "#"
};

/// Reads a definition line. A line without "=" reads as a note whose value is the whole line.
CriteriaLine ReadCriteriaLine(const QString &line);

/// One row of the criteria table, its labels not yet localized.
struct CriteriaTemplate {
    QString id;
    int levelIndex = -1; ///< badges: 0 basic, 1 veteran, 2 expert; -1 for medals and ribbons
    QStringList lines;
};

struct CriteriaTable {
    QList<CriteriaTemplate> rows;
    /// Rows that could not be read, each with its line number and the reason; they are left out of `rows`.
    QStringList problems;
};

/// Reads a criteria table: comment ("#") and blank lines, and rows "id [basic|veteran|expert] line; line; ...",
/// the level only for badges. Placeholders in braces must be closed and name a key or a known map ("{map 100}").
CriteriaTable ParseCriteriaTable(QStringView text);

/// The program's criteria table, read once from its resources.
const CriteriaTable &BuiltInCriteriaTable();

/// A table line with every "{KEY}" replaced by the capitalized catalogue text of KEY and every "{map N}" by that
/// of "HUD_LEVELNAME_" + the level name of map N.
QString LocalizeCriteriaLine(QStringView templateLine, const TextLookup &text);

/// The three id lists and definition tables, parallel to each other, in the order of the award boards.
class AwardCriteria {
public:
    /// Builds badges, then medals, then ribbons from the table, labels in the catalogue's language. An id of the
    /// lists that the table lacks keeps an empty definition and is named in `Problems`.
    static AwardCriteria Build(const TextLookup &text, const CriteriaTable &table = BuiltInCriteriaTable());

    /// `BadgeIds` then `SFBadgeIds` (30).
    const QStringList &BadgeCriteriaIds() const { return m_badgeIds; }
    /// `MedalIds`, `SFMedalIds`, then the booster pack's medal (25).
    const QStringList &MedalCriteriaIds() const { return m_medalIds; }
    /// `RibbonIds`, `SFRibbonIds`, then the booster pack's ribbon (29).
    const QStringList &RibbonCriteriaIds() const { return m_ribbonIds; }

    /// Three per badge: entry 3·p + level index for the badge at position p.
    const QList<AwardCriteriaDefinition> &BadgeCriteria() const { return m_badgeCriteria; }
    const QList<AwardCriteriaDefinition> &MedalCriteria() const { return m_medalCriteria; }
    const QList<AwardCriteriaDefinition> &RibbonCriteria() const { return m_ribbonCriteria; }

    /// The definition of a badge level (0 basic, 1 veteran, 2 expert); null for an unknown id or level index.
    const AwardCriteriaDefinition *BadgeDefinition(const QString &id, int levelIndex) const;
    /// Null for an id that is not in the list.
    const AwardCriteriaDefinition *MedalDefinition(const QString &id) const;
    const AwardCriteriaDefinition *RibbonDefinition(const QString &id) const;

    /// What went wrong while building: the table's problems, then ids without a definition and repeated rows.
    const QStringList &Problems() const { return m_problems; }

private:
    void BuildBadgeCriteria(const TextLookup &text, const CriteriaTable &table);
    void BuildMedalCriteria(const TextLookup &text, const CriteriaTable &table);
    void BuildRibbonCriteria(const TextLookup &text, const CriteriaTable &table);
    void BuildDefinitions(const QStringList &ids, int levels, const TextLookup &text, const CriteriaTable &table,
                          QList<AwardCriteriaDefinition> &definitions);

    QStringList m_badgeIds;
    QStringList m_medalIds;
    QStringList m_ribbonIds;
    QList<AwardCriteriaDefinition> m_badgeCriteria;
    QList<AwardCriteriaDefinition> m_medalCriteria;
    QList<AwardCriteriaDefinition> m_ribbonCriteria;
    QStringList m_problems;
};
