/*
 * Compares two stats documents of a player and turns the difference into lines of text.
 * CompareSnapshots reads both documents through the small helpers and fills a SnapshotChanges, and
 * SnapshotChangesText words it without looking at the documents again. Counters are compared by
 * subtraction, while awards and unlocks are reported only when gained. HistoryTab picks its
 * notification lines by the wording produced here.
 */
#include "history/snapshotchanges.h"

#include "awards/awardcatalogue.h"
#include "awards/unlocks.h"
#include "gamedata/textlookup.h"
#include "presentation/overview.h"
#include "stats/statsdocument.h"
#include "stats/valueconversions.h"

using namespace Qt::StringLiterals;

namespace {

qint64 Number(const StatsDocument &document, int section, const QString &key) {
    // A missing or non-numeric value counts as 0, so a key present only in the later document
    // shows up with its full value as the difference.
    return GetStatValue(document, section, key).toLongLong();
}

int Rank(const StatsDocument &document) {
    const QString rank = GetStatValue(document, piRank, u"rank"_s);
    // The fallback is for a missing rank only; a rank of "0" is kept as it is.
    return (rank.isEmpty() ? GetStatValue(document, piInfos, u"rank"_s) : rank).toInt();
}

// Award element names with what counts as earning one more: a badge level's date element, a medal's count.
QHash<QString, qint64> Awards(const StatsDocument &document) {
    QHash<QString, qint64> awards;
    for (QDomElement e = document.Section(piAwards).firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = e.tagName();
        if (name == u"error" || (name.startsWith(u'a') && !name.contains(u'_')))
            continue; // a badge's level element: its date elements tell the levels
        // A name starting with b takes its number attribute, or 0 without one, and other names
        // count as 1. A number going from 2 to 3 is thus one more award, while a name valued 1 is
        // new only when it was absent before.
        awards.insert(name, name.startsWith(u'b') ? e.attribute(u"number"_s).toLongLong() : 1);
    }
    return awards;
}

QString Signed(qint64 value, const QLocale &locale) {
    // Only the plus has to be added, since the locale writes the minus itself.
    return (value > 0 ? u"+"_s : QString()) + locale.toString(value);
}

} // namespace

SnapshotChanges CompareSnapshots(const StatsDocument &before, const StatsDocument &after) {
    SnapshotChanges changes;
    changes.points = Number(after, piInfos, u"scor"_s) - Number(before, piInfos, u"scor"_s);
    changes.kills = Number(after, piInfos, u"kill"_s) - Number(before, piInfos, u"kill"_s);
    changes.deaths = Number(after, piInfos, u"deth"_s) - Number(before, piInfos, u"deth"_s);
    changes.seconds = Number(after, piInfos, u"time"_s) - Number(before, piInfos, u"time"_s);
    changes.rankBefore = Rank(before);
    changes.rankAfter = Rank(after);

    const QHash<QString, qint64> earlier = Awards(before);
    const QHash<QString, qint64> later = Awards(after);
    // Walks the document instead of the hash, whose order is arbitrary, so awards are listed in
    // document order.
    for (QDomElement e = after.Section(piAwards).firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = e.tagName();
        const auto now = later.constFind(name);
        // Awards left this name out, as it does for error elements.
        if (now == later.cend())
            continue;
        if (*now > earlier.value(name, 0))
            changes.awards.append(DecodeElementName(name));
    }
    for (const Unlock &unlock : Unlocks()) {
        // An unlock that went from on to off is not reported.
        if (IsUnlocked(after, unlock) && !IsUnlocked(before, unlock))
            changes.unlocks.append(unlock.id);
    }
    return changes;
}

QStringList SnapshotChangesText(const SnapshotChanges &changes, const TextLookup &text, const QLocale &locale) {
    QStringList lines;
    if (changes.points != 0)
        lines.append(u"Points: "_s + Signed(changes.points, locale));
    if (changes.kills != 0)
        lines.append(u"Kills: "_s + Signed(changes.kills, locale));
    if (changes.deaths != 0)
        lines.append(u"Deaths: "_s + Signed(changes.deaths, locale));
    if (changes.seconds != 0) {
        // The sign is put in front by hand, so the conversion gets the absolute value: -90 becomes
        // a minus and the text for 90 seconds.
        const QString played = SecondsToTimeText(QString::number(qAbs(changes.seconds)));
        lines.append(u"Time played: "_s + (changes.seconds > 0 ? u"+"_s : u"-"_s) + played);
    }
    // A lower rank gives no line, so the list can be empty even though IsEmpty() is false.
    if (changes.Promoted())
        lines.append(u"Promoted to "_s + RankName(changes.rankAfter, text));
    for (const QString &award : changes.awards)
        lines.append(u"New award: "_s + text.LocalizedTextCapitalized(AwardNameKey(award)));
    for (const QString &id : changes.unlocks) {
        // An id unknown to the unlock table is skipped.
        if (const Unlock *unlock = FindUnlock(id))
            lines.append(u"New unlock: "_s + text.LocalizedText(UnlockNameKey(*unlock)));
    }
    return lines;
}
