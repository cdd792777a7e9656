/*
 * Turns flattened stat names and raw values into the captions, texts and pictures of the squad
 * scoreboard. SquadRow settles a row's kind and caption from its name alone; SquadCell then takes
 * that kind with a member's value and picks the conversion by it. Rank and country rows try a
 * picture first and fall back to text when there is none, so a null image from the helpers means
 * "show the value".
 */
#include "squad/squadcells.h"

#include "awards/awardcatalogue.h"
#include "awards/unlocks.h"
#include "gamedata/localizationcatalogue.h"
#include "gamedata/resourcepictures.h"
#include "gamedata/textlookup.h"
#include "presentation/statfieldcatalogue.h"
#include "presentation/statformat.h"
#include "presentation/valueformats.h"
#include "stats/statsclient.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kAwardIdLength = 7;
// Unlock names such as "a1" or "e55" have two or three characters, so a name of four or more is
// never looked up as an unlock.
constexpr qsizetype kShortestStatKey = 4;

bool IsRankRow(const QString &name) {
    for (const QStringView rankKey : {u"rank", u"mvrs", u"vmrs"}) {
        if (name.compare(rankKey, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The pictures are loaded on the first call and kept. A value that is no whole number counts as
// rank 0, while a number outside the list gives a null image.
QImage RankPicture(const QString &value) {
    static const QList<QImage> ranks = LoadImageList(ImageList::Ranks);
    const int number = WholeNumber(value).value_or(0);
    return number >= 0 && number < ranks.size() ? ranks.at(number) : QImage();
}

QImage FlagPicture(const QString &code) {
    QImage flag;
    if (!code.isEmpty())
        LoadResourcePng(code.toUpper(), flag);
    return flag;
}

// "F" values: a kills:deaths ratio, or a per-minute or per-round figure the service writes with a point.
QString FractionText(const QString &value, const QLocale &locale) {
    double number = 0;
    if (value.contains(u':')) {
        number = RatioValue(value);
    } else {
        bool ok = false;
        // Parsed in the C locale because the point is the service's own; only the result is
        // written with the user's separator. Text that is no finite number shows as zero.
        number = QLocale::c().toDouble(value, &ok);
        if (!ok || !std::isfinite(number))
            number = 0;
    }
    return TwoDecimals(number, locale);
}

QString StatText(const QString &name, const QString &value, const SquadCellContext &context) {
    const QString type = StatTypeLetter(name);
    if (type == u"%")
        return value + u'%';
    if (type == u"D")
        return DateText(value, context.formats);
    if (type == u"F")
        return FractionText(value, context.locale);
    if (IsDurationKey(name)) {
        // Only a whole zero reads "0": "100:00:00" holds "00:00:00" too.
        const QString time = context.formats.secondsToTimeText(value);
        return time == u"00:00:00" ? u"0"_s : time;
    }
    return value;
}

// The game's name of an award, else the built-in English one, capitalised as the game's would be.
QString AwardCaption(const QString &key, const TextLookup &text) {
    return CapitalizedText(AwardName(key, text));
}

QString BadgeLevelText(const QString &value, const TextLookup &text) {
    static const QStringList kLevelKeys{u"AWARDS_MEDALS_basic"_s, u"AWARDS_MEDALS_veteran"_s,
                                        u"AWARDS_MEDALS_expert"_s};
    // Level 2 takes the key at index 1, the veteran one. Zero, an unreadable value or a level
    // above 3 leaves the cell empty.
    const int level = WholeNumber(value).value_or(0);
    return level >= 1 && level <= kLevelKeys.size() ? text.LocalizedTextCapitalized(kLevelKeys.at(level - 1))
                                                    : QString();
}

} // namespace

SquadRowView SquadRow(const QString &name, const TextLookup &text) {
    const QString id = TBF2::DecodeElementName(name);
    if (name.size() < kShortestStatKey) {
        if (const Unlock *unlock = FindUnlock(id))
            return {SquadRowKind::Unlock, text.LocalizedText(u"KILLMESSAGE_WEAPON_"_s + unlock->killName)};
    }
    // Cut to seven characters, so that a level suffix such as "_2" does not keep a badge's id from
    // being found.
    if (!TBF2::AwardIdList().contains(id.left(kAwardIdLength))) {
        const QString label = StatDisplayName(name, text);
        return {SquadRowKind::Stat, label.isEmpty() ? name : label};
    }
    // The length tells a badge's level from its dates: "a031105" has seven characters and goes on
    // below, "a031105_2" has nine and is a date, as is any award not starting with "a".
    if (!name.startsWith(u'a') || name.size() > kAwardIdLength)
        return {SquadRowKind::AwardDate, AwardCaption(id, text)};
    // The level-1 name stands for every level: its level word gives way to "...".
    QString label = AwardCaption(id + u"_1"_s, text);
    const QString basic = text.LocalizedText(u"AWARDS_MEDALS_basic"_s);
    // An empty search text would be found at position 0 and put "..." in front of the caption,
    // hence the -1.
    const qsizetype at = basic.isEmpty() ? -1 : label.indexOf(basic, 0, Qt::CaseInsensitive);
    if (at >= 0)
        label.replace(at, basic.size(), u"..."_s);
    return {SquadRowKind::BadgeLevel, label};
}

SquadCellView SquadCell(const QString &name, SquadRowKind kind, const QString &value, const SquadCellContext &context) {
    switch (kind) {
    case SquadRowKind::Unlock: {
        QString text = context.text.LocalizedText(value == u"on" ? u"IDS__DialogId_12070_ControlId_6"_s
                                                                 : u"IDS__DialogId_12070_ControlId_9"_s);
        // An "&" in the text would show up in the cell as a character; the first one is taken out.
        const qsizetype ampersand = text.indexOf(u'&');
        if (ampersand >= 0)
            text.remove(ampersand, 1);
        return {text, {}};
    }
    case SquadRowKind::BadgeLevel:
        return {BadgeLevelText(value, context.text), {}};
    case SquadRowKind::AwardDate:
        return {DateText(value, context.formats), {}};
    case SquadRowKind::Stat:
        break;
    }
    if (IsRankRow(name)) {
        QImage rank = RankPicture(value);
        if (!rank.isNull())
            return {{}, rank};
    } else if (name.compare(u"countrycode", Qt::CaseInsensitive) == 0) {
        QImage flag = FlagPicture(value);
        if (!flag.isNull())
            return {{}, flag};
    }
    return {StatText(name, value, context), {}};
}
