#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

class StatsDocument;
class TextLookup;

// Every award the program knows, grouped as the award board shows them, and what a stats document says about each:
// earned or not, at which level, how many times. Award ids are seven digits whose first digit gives the kind.

enum class AwardKind { Badge, Medal, Ribbon };

/// The tab of the award board a group sits on: the game, its expansion, the booster pack.
enum class AwardGame { Battlefield2, SpecialForces, BoosterPack };

/// Kind of an award id by its first digit: 1 badge, 2 medal, 3 ribbon; nothing for any other.
std::optional<AwardKind> AwardKindOf(QStringView id);

/// A value of the document's awards section: for a key (award id, or badge id + "_" + level) its element text, or
/// the given attribute; empty when anything is missing.
QString AwardValue(const StatsDocument &document, const QString &key, const QString &attribute = {});

/// The booster pack's medal and ribbons, with the European Union Service Ribbon that servers give today.
inline constexpr std::array<QStringView, 1> BoosterMedalIds{u"2270521"};
inline constexpr std::array<QStringView, 2> BoosterRibbonIds{u"3271401", u"3270519"};

/// The nine badges whose levels decide the service medals' group lines (the first nine of `BadgeIds`).
inline constexpr std::array<QStringView, 9> GroupBadgeIds{
    u"1031105", u"1031109", u"1031113", u"1031115", u"1031119", u"1031120", u"1031121", u"1031406", u"1031619",
};

/// One group box of the award board.
struct AwardGroup {
    AwardGame game = AwardGame::Battlefield2;
    AwardKind kind = AwardKind::Badge;
    QString tabName;            ///< tab sheet of pcBFvsSF: tsBF, tsSF, tsEU
    QString tabCaptionKey;      ///< SHORTCUT_BATTLEFIELD2, MODDESC_XP_TITLE, Mappack1_name
    QString boxName;            ///< gbBFHQ_4_badges, gbSFBFHQ_4_medals, ...
    QString captionKey;         ///< BFHQ_4_badges, BFHQ_4_medals, BFHQ_4_ribbons
    QStringList ids;            ///< in board order
    bool countedCaption = true; ///< false for the booster pack, whose captions a fill leaves as they are
};

/// The eight groups: badges, medals and ribbons of the game, then of the expansion, then the booster pack's medal
/// and ribbon.
const QList<AwardGroup> &AwardGroups();

/// "AWARD_Name_" + key, where the key is an award id, or a badge id + "_" + level.
QString AwardNameKey(const QString &key);
/// The name of an award (the key as for AwardNameKey): the catalogue's text; when the catalogue lacks it (game files
/// older than the award), the built-in English name; else "Award " and the id, with the badge level after it.
QString AwardName(const QString &key, const TextLookup &text);
/// "AWARD_DESCRIPTION_" + key.
QString AwardDescriptionKey(const QString &key);

/// Name of an award's picture on the board: imgBadge, imgMedals or imgRibbon followed by the id.
QString BoardPictureName(AwardKind kind, const QString &id);

/// Board picture of a badge: "awards/" + id + "_" + level when earned, "awards/notyet/" + id + "_" when the level
/// is empty (never earned).
QString BadgePictureKey(const QString &id, const QString &level);
/// Board picture of a medal or ribbon: "awards/" + id, or "awards/notyet/" + id when not earned.
QString AwardPictureKey(const QString &id, bool earned);

/// One award picture of the board.
struct BoardPicture {
    QString id;
    QString controlName;
    QString pictureKey;
    QString hint; ///< the award's localized name (a badge's at the level reached, level 1 when never earned)
    bool earned = false;
    QString level; ///< badges: the highest level reached, empty when never earned
};

/// A badge as the board shows it.
BoardPicture BadgeOnBoard(const QString &id, const StatsDocument &document, const TextLookup &text);
/// A medal or ribbon as the board shows it.
BoardPicture AwardOnBoard(const QString &id, const StatsDocument &document, const TextLookup &text);

/// How many of the badges hold a date for each level. A badge at expert level with all three dates counts once in
/// each figure.
struct BadgeLevelCounts {
    int basic = 0;
    int veteran = 0;
    int expert = 0;
};

BadgeLevelCounts CountBadgeLevels(const StatsDocument &document, const QStringList &ids);
/// Sum of the medals' "number" attributes (0 when absent or not a number): a medal awarded three times adds 3.
int CountMedalAwards(const StatsDocument &document, const QStringList &ids);
/// How many of the ribbons are earned.
int CountRibbons(const StatsDocument &document, const QStringList &ids);

/// Whether every group badge has reached at least level 1, 2 or 3. All false before a document is shown.
struct GroupBadgeFlags {
    bool AllGroupBadgesBasic = false;
    bool AllGroupBadgesVeteran = false;
    bool AllGroupBadgesExpert = false;
};

GroupBadgeFlags ComputeGroupBadgeFlags(const StatsDocument &document);

/// Caption of a group after a fill: badges "Badges (E/20 | V/20 | B/20)" (expert first), medals "Medals (total)",
/// ribbons "Ribbons (count/18)". Nothing for the booster pack's groups, which keep their caption.
std::optional<QString> GroupCaption(const AwardGroup &group, const StatsDocument &document, const TextLookup &text);

struct BoardGroup {
    AwardGroup group;
    QList<BoardPicture> pictures;
    std::optional<QString> caption;
};

/// One group box of the board as a document shows it: its pictures in board order and its caption.
BoardGroup ComputeBoardGroup(const AwardGroup &group, const StatsDocument &document, const TextLookup &text);

/// Everything the badge, medal and ribbon boards show for a document, and the group flags the medal detail reads.
struct AwardBoard {
    QList<BoardGroup> groups; ///< in `AwardGroups` order
    GroupBadgeFlags flags;
};

AwardBoard ComputeAwardBoard(const StatsDocument &document, const TextLookup &text);
