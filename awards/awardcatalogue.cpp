/*
 * Works out what the award board shows for a stats document. AwardGroups holds the fixed layout;
 * ComputeBoardGroup goes through one group's ids, makes a picture for each with BadgeOnBoard or
 * AwardOnBoard, and adds the caption from GroupCaption. Document reads go through AwardValue,
 * where empty text means not earned. Apart from the group list, which is built once, nothing is
 * kept between calls, so each result depends only on its arguments.
 */
#include "awards/awardcatalogue.h"

#include "gamedata/builtincatalogue.h"
#include "gamedata/localizationcatalogue.h"
#include "gamedata/textlookup.h"
#include "presentation/statformat.h"
#include "stats/awardids.h"
#include "stats/statsdocument.h"

using namespace Qt::StringLiterals;

namespace {

// Copies the views into strings in array order, which becomes the board order and the order of the
// computed pictures.
template <std::size_t N> QStringList IdList(const std::array<QStringView, N> &ids) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(N));
    for (const QStringView id : ids)
        list.append(id.toString());
    return list;
}

// Turns an absent or unreadable number into 0, so that callers can add or compare it without a
// check of their own.
int WholeNumberOrZero(const QString &text) {
    return WholeNumber(text).value_or(0);
}

// Derives the tab from the game and the caption key from the kind, so that groups of one game
// share a tabName and land on the same page.
AwardGroup Group(AwardGame game, AwardKind kind, const QString &boxName, const QStringList &ids) {
    AwardGroup group;
    group.game = game;
    group.kind = kind;
    switch (game) {
    case AwardGame::Battlefield2:
        group.tabName = u"tsBF"_s;
        group.tabCaptionKey = u"SHORTCUT_BATTLEFIELD2"_s;
        break;
    case AwardGame::SpecialForces:
        group.tabName = u"tsSF"_s;
        group.tabCaptionKey = u"MODDESC_XP_TITLE"_s;
        break;
    case AwardGame::BoosterPack:
        group.tabName = u"tsEU"_s;
        group.tabCaptionKey = u"Mappack1_name"_s;
        // Makes GroupCaption return nothing for these groups, whatever their kind.
        group.countedCaption = false;
        break;
    }
    group.boxName = boxName;
    switch (kind) {
    case AwardKind::Badge:
        group.captionKey = u"BFHQ_4_badges"_s;
        break;
    case AwardKind::Medal:
        group.captionKey = u"BFHQ_4_medals"_s;
        break;
    case AwardKind::Ribbon:
        group.captionKey = u"BFHQ_4_ribbons"_s;
        break;
    }
    group.ids = ids;
    return group;
}

} // namespace

std::optional<AwardKind> AwardKindOf(QStringView id) {
    // front() must not be called on an empty view.
    if (id.isEmpty())
        return std::nullopt;
    // Only the first character is looked at, so this does not prove that the rest is a well-formed
    // id.
    switch (id.front().unicode()) {
    case u'1':
        return AwardKind::Badge;
    case u'2':
        return AwardKind::Medal;
    case u'3':
        return AwardKind::Ribbon;
    default:
        return std::nullopt;
    }
}

QString AwardValue(const StatsDocument &document, const QString &key, const QString &attribute) {
    return GetStatValue(document, piAwards, key, attribute);
}

const QList<AwardGroup> &AwardGroups() {
    using G = AwardGame;
    using K = AwardKind;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order matters: the board widget creates its tabs as it first meets each game
    // here.
    static const QList<AwardGroup> groups{
        Group(G::Battlefield2, K::Badge, u"gbBFHQ_4_badges"_s, IdList(BadgeIds)),
        Group(G::Battlefield2, K::Medal, u"gbBFHQ_4_medals"_s, IdList(MedalIds)),
        Group(G::Battlefield2, K::Ribbon, u"gbBFHQ_4_ribbons"_s, IdList(RibbonIds)),
        Group(G::SpecialForces, K::Badge, u"gbSFBFHQ_4_badges"_s, IdList(SFBadgeIds)),
        Group(G::SpecialForces, K::Medal, u"gbSFBFHQ_4_medals"_s, IdList(SFMedalIds)),
        Group(G::SpecialForces, K::Ribbon, u"gbSFBFHQ_4_ribbons"_s, IdList(SFRibbonIds)),
        Group(G::BoosterPack, K::Medal, u"gbEUBFHQ_4_medals"_s, IdList(BoosterMedalIds)),
        Group(G::BoosterPack, K::Ribbon, u"gbEUBFHQ_4_ribbons"_s, IdList(BoosterRibbonIds)),
    };
    return groups;
}

QString AwardNameKey(const QString &key) {
    return u"AWARD_Name_"_s + key;
}

QString AwardName(const QString &key, const TextLookup &text) {
    if (const QString name = TextOrBuiltIn(text, AwardNameKey(key)); !name.isEmpty())
        return name;
    // With no name found, "1031105_2" becomes "Award 1031105, level 2", while "2270521", which has
    // no underscore, becomes "Award 2270521".
    const qsizetype level = key.indexOf(u'_');
    return level < 0 ? u"Award "_s + key : u"Award %1, level %2"_s.arg(key.left(level), key.mid(level + 1));
}

QString AwardDescriptionKey(const QString &key) {
    return u"AWARD_DESCRIPTION_"_s + key;
}

QString BoardPictureName(AwardKind kind, const QString &id) {
    switch (kind) {
    case AwardKind::Badge:
        return u"imgBadge"_s + id;
    case AwardKind::Medal:
        return u"imgMedals"_s + id;
    case AwardKind::Ribbon:
        return u"imgRibbon"_s + id;
    }
    return {};
}

QString BadgePictureKey(const QString &id, const QString &level) {
    return (level.isEmpty() ? u"awards/notyet/"_s : u"awards/"_s) + id + u'_' + level;
}

QString AwardPictureKey(const QString &id, bool earned) {
    return (earned ? u"awards/"_s : u"awards/notyet/"_s) + id;
}

BoardPicture BadgeOnBoard(const QString &id, const StatsDocument &document, const TextLookup &text) {
    BoardPicture picture;
    picture.id = id;
    picture.controlName = BoardPictureName(AwardKind::Badge, id);
    // The text under the plain id is the level reached. The entries for the single levels, under
    // the id with "_1" to "_3", are read only by CountBadgeLevels.
    picture.level = AwardValue(document, id);
    picture.earned = !picture.level.isEmpty();
    picture.pictureKey = BadgePictureKey(id, picture.level);
    // The name key needs a level, so a badge never earned borrows level 1: "1031105" is looked up
    // as "1031105_1".
    picture.hint = AwardName(id + u'_' + (picture.earned ? picture.level : u"1"_s), text);
    return picture;
}

BoardPicture AwardOnBoard(const QString &id, const StatsDocument &document, const TextLookup &text) {
    BoardPicture picture;
    picture.id = id;
    // The kind comes from the id, so "3271401" gives imgRibbon3271401. An id of no known kind is
    // named as a medal.
    picture.controlName = BoardPictureName(AwardKindOf(id).value_or(AwardKind::Medal), id);
    picture.earned = !AwardValue(document, id).isEmpty();
    picture.pictureKey = AwardPictureKey(id, picture.earned);
    picture.hint = AwardName(id, text);
    return picture;
}

BadgeLevelCounts CountBadgeLevels(const StatsDocument &document, const QStringList &ids) {
    BadgeLevelCounts counts;
    // Each level is counted by its own entry and not by the level reached: a badge with entries
    // for "_1" and "_2" but none for "_3" adds one to basic and veteran and nothing to expert.
    for (const QString &id : ids) {
        counts.basic += AwardValue(document, id + u"_1"_s).isEmpty() ? 0 : 1;
        counts.veteran += AwardValue(document, id + u"_2"_s).isEmpty() ? 0 : 1;
        counts.expert += AwardValue(document, id + u"_3"_s).isEmpty() ? 0 : 1;
    }
    return counts;
}

int CountMedalAwards(const StatsDocument &document, const QStringList &ids) {
    int total = 0;
    for (const QString &id : ids)
        total += WholeNumberOrZero(AwardValue(document, id, u"number"_s));
    return total;
}

int CountRibbons(const StatsDocument &document, const QStringList &ids) {
    int count = 0;
    for (const QString &id : ids)
        count += AwardValue(document, id).isEmpty() ? 0 : 1;
    return count;
}

GroupBadgeFlags ComputeGroupBadgeFlags(const StatsDocument &document) {
    // Starts from true and lets each badge take flags away. A badge missing from the document has
    // level 0 and clears all three; eight badges at level 3 and one at level 1 leave only the
    // basic flag set.
    GroupBadgeFlags flags{true, true, true};
    for (const QStringView id : GroupBadgeIds) {
        const int level = WholeNumberOrZero(AwardValue(document, id.toString()));
        flags.AllGroupBadgesBasic = flags.AllGroupBadgesBasic && level >= 1;
        flags.AllGroupBadgesVeteran = flags.AllGroupBadgesVeteran && level >= 2;
        flags.AllGroupBadgesExpert = flags.AllGroupBadgesExpert && level >= 3;
    }
    return flags;
}

std::optional<QString> GroupCaption(const AwardGroup &group, const StatsDocument &document, const TextLookup &text) {
    if (!group.countedCaption)
        return std::nullopt;
    const QString caption = text.LocalizedText(group.captionKey);
    // The total is the size of the group. With 20 badges, 3 at expert, 5 at veteran and 9 at
    // basic, the caption ends in "(3/20 | 5/20 | 9/20)".
    const QString of = u"/"_s + QString::number(group.ids.size());
    switch (group.kind) {
    case AwardKind::Badge: {
        const BadgeLevelCounts counts = CountBadgeLevels(document, group.ids);
        return caption + u" ("_s + QString::number(counts.expert) + of + u" | "_s + QString::number(counts.veteran) +
               of + u" | "_s + QString::number(counts.basic) + of + u')';
    }
    case AwardKind::Medal:
        return caption + u" ("_s + QString::number(CountMedalAwards(document, group.ids)) + u')';
    case AwardKind::Ribbon:
        return caption + u" ("_s + QString::number(CountRibbons(document, group.ids)) + of + u')';
    }
    return std::nullopt;
}

BoardGroup ComputeBoardGroup(const AwardGroup &group, const StatsDocument &document, const TextLookup &text) {
    BoardGroup shown;
    shown.group = group;
    shown.pictures.reserve(group.ids.size());
    // One picture is added for every id, earned or not, so that positions match the widgets made
    // from the same ids.
    for (const QString &id : group.ids) {
        shown.pictures.append(group.kind == AwardKind::Badge ? BadgeOnBoard(id, document, text)
                                                             : AwardOnBoard(id, document, text));
    }
    shown.caption = GroupCaption(group, document, text);
    return shown;
}

AwardBoard ComputeAwardBoard(const StatsDocument &document, const TextLookup &text) {
    AwardBoard board;
    for (const AwardGroup &group : AwardGroups())
        board.groups.append(ComputeBoardGroup(group, document, text));
    // The flags are read from GroupBadgeIds directly and do not depend on the groups computed
    // above.
    board.flags = ComputeGroupBadgeFlags(document);
    return board;
}
