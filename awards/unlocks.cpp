/*
 * Joins the unlock ids with a parallel table of text names and kit indexes into one list, from
 * which text keys, picture keys and unlocked states are derived. ComputeUnlockBoard walks that
 * list in two runs of seven and reads each state from the stats document. UnlockDetailOf goes the
 * other way, from a clicked control's name back to its entry. Nothing but the constant list is
 * kept between calls.
 */
#include "awards/unlocks.h"

#include "gamedata/textlookup.h"
#include "stats/awardids.h"
#include "stats/statsdocument.h"

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView kControlPrefix = u"imgUnlock";
constexpr std::size_t kGroupSize = 7;

// The two names are kept apart because they differ for some weapons: protecta and dao12, or only
// in case, as eurif_fnp90 and eurif_FNP90.
struct UnlockRow {
    QStringView killName;
    QStringView descriptionName;
    int kitIndex;
};

// In `UnlockIds` order.
constexpr std::array<UnlockRow, 14> kUnlockRows{{
    {u"protecta", u"dao12", 0},
    {u"g3", u"g3", 1},
    {u"jackhammer", u"jackhammer", 2},
    {u"l85", u"l85", 3},
    {u"g36c", u"g36c", 4},
    {u"pkm", u"pkm", 5},
    {u"barret95", u"m9550cal", 6},
    {u"fn2000", u"sasrif_fn2000", 1},
    {u"mp7", u"sasrif_mp7", 2},
    {u"g36e", u"sasrif_g36e", 3},
    {u"FNscarLight", u"USRIF_fnscarl", 4},
    {u"mg36", u"sasrif_mg36", 5},
    {u"eurif_fnp90", u"eurif_FNP90", 0},
    {u"gbrif_l96a1", u"gbrif_l96a1", 6},
}};
// Rows and ids are paired by index alone: this catches a differing length, not a swapped order.
static_assert(kUnlockRows.size() == UnlockIds.size());
static_assert(UnlockIds.size() == 2 * kGroupSize);

} // namespace

const QList<Unlock> &Unlocks() {
    // Built once, on the first call, and never changed after, so the pointers FindUnlock returns
    // stay valid.
    static const QList<Unlock> unlocks = [] {
        QList<Unlock> list;
        for (std::size_t i = 0; i < UnlockIds.size(); ++i) {
            Unlock unlock;
            unlock.id = UnlockIds[i].toString();
            unlock.killName = kUnlockRows[i].killName.toString();
            unlock.descriptionName = kUnlockRows[i].descriptionName.toString();
            unlock.pictureId = unlock.id == u"99" ? u"99n"_s : unlock.id;
            unlock.controlName = kControlPrefix.toString() + unlock.id;
            // Indexes 0 to 6 go to the first box, 7 to 13 to the second.
            unlock.boxName = i < kGroupSize ? u"gbUNLOCK_unlocks"_s : u"gbSFUNLOCK_unlocks"_s;
            unlock.kitIndex = kUnlockRows[i].kitIndex;
            list.append(std::move(unlock));
        }
        return list;
    }();
    return unlocks;
}

const Unlock *FindUnlock(QStringView id) {
    for (const Unlock &unlock : Unlocks()) {
        if (unlock.id == id)
            return &unlock;
    }
    return nullptr;
}

QString UnlockNameKey(const Unlock &unlock) {
    return u"KILLMESSAGE_WEAPON_"_s + unlock.killName;
}

QString UnlockDescriptionKey(const Unlock &unlock) {
    return u"WEAPON_DESCRIPTION_"_s + unlock.descriptionName;
}

QString UnlockPictureKey(const Unlock &unlock, bool unlocked) {
    return (unlocked ? u"weapons/unlocked/"_s : u"weapons/locked/"_s) + unlock.pictureId;
}

bool IsUnlocked(const StatsDocument &document, const Unlock &unlock) {
    return GetStatValue(document, piUnlocks, unlock.id) == u"on";
}

UnlockBoard ComputeUnlockBoard(const StatsDocument &document, const TextLookup &text) {
    UnlockBoard board;
    const QString captionText = text.LocalizedText(u"UNLOCK_unlocks"_s);
    const QList<Unlock> &unlocks = Unlocks();
    for (std::size_t g = 0; g < board.groups.size(); ++g) {
        UnlockGroup &group = board.groups[g];
        // Group 0 takes entries 0 to 6, group 1 entries 7 to 13.
        for (std::size_t i = g * kGroupSize; i < (g + 1) * kGroupSize; ++i) {
            const Unlock &unlock = unlocks.at(static_cast<qsizetype>(i));
            UnlockPicture picture;
            picture.unlock = unlock;
            picture.unlocked = IsUnlocked(document, unlock);
            picture.pictureKey = UnlockPictureKey(unlock, picture.unlocked);
            picture.hint = text.LocalizedText(UnlockNameKey(unlock));
            group.boxName = unlock.boxName;
            group.unlockedCount += picture.unlocked ? 1 : 0;
            group.pictures.append(std::move(picture));
        }
        // Both numbers are final only after the inner loop; three unlocked weapons give the
        // caption text followed by " (3/7)".
        group.caption = captionText + u" ("_s + QString::number(group.unlockedCount) + u'/' +
                        QString::number(group.pictures.size()) + u')';
    }
    return board;
}

std::optional<UnlockDetail> UnlockDetailOf(const QString &controlName, const TextLookup &text) {
    if (!controlName.startsWith(kControlPrefix))
        return std::nullopt;
    // The prefix check above guarantees that the name is long enough to slice: "imgUnlock99"
    // leaves "99".
    const Unlock *unlock = FindUnlock(QStringView(controlName).sliced(kControlPrefix.size()));
    if (unlock == nullptr)
        return std::nullopt;
    UnlockDetail detail;
    detail.unlock = *unlock;
    detail.description = text.LocalizedText(UnlockDescriptionKey(*unlock));
    detail.pictureKey = UnlockPictureKey(*unlock, true);
    detail.name = text.LocalizedText(UnlockNameKey(*unlock));
    detail.sound = EventSound(SoundEvent::UnlockClick);
    return detail;
}
