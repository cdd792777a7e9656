/*
 * Turns the award elements of a stats document into the data the awards page displays.
 * ComputeLatestAwards collects the dated elements, sorts them oldest first, then reads them
 * backwards through ShownAward to build the strip entries. The overview slots are altered copies
 * of the first few entries, so they must be made after the strip list.
 */
#include "awards/latestawards.h"

#include "gamedata/textlookup.h"
#include "presentation/statformat.h"
#include "stats/statsdocument.h"

#include <QDateTime>
#include <QDomElement>
#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct DatedAward {
    qint64 seconds = 0;
    QString timestamp;
    QString awardId;
};

// Oldest first; the same second in id order.
bool OlderThan(const DatedAward &a, const DatedAward &b) {
    if (a.seconds != b.seconds)
        return a.seconds < b.seconds;
    return a.awardId.compare(b.awardId, Qt::CaseInsensitive) < 0;
}

LatestAward ShownAward(const DatedAward &dated, const TextLookup &text, const AwardDateText &dateText) {
    LatestAward award;
    award.timestamp = dated.timestamp;
    award.awardId = dated.awardId;
    award.kind = AwardKindOf(dated.awardId);
    award.pictureName = u"imgHistorique"_s + dated.awardId;
    award.labelName = u"lblHistorique"_s + dated.awardId;
    award.pictureKey = u"awards/"_s + dated.awardId;
    award.dateText = dateText(dated.timestamp);
    award.hint = AwardName(dated.awardId, text) + u" : "_s + award.dateText;
    return award;
}

} // namespace

// The text must fit a signed 32-bit integer; anything larger fails toInt and is dated as second 0,
// just like text that is no number.
QString ShortAwardDate(const QString &seconds) {
    bool ok = false;
    qint32 value = seconds.toInt(&ok);
    if (!ok)
        value = 0;
    const QDate date = QDateTime::fromSecsSinceEpoch(value, Qt::UTC).toLocalTime().date();
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

LatestAwards ComputeLatestAwards(const StatsDocument &document, const TextLookup &text, const AwardDateText &dateText) {
    QList<DatedAward> dated;
    int repeats = 0;
    const QDomElement section = document.Section(piAwards);
    for (QDomElement element = section.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        if (element.attribute(u"type"_s) != u"when")
            continue;
        DatedAward award;
        award.timestamp = element.text();
        award.seconds = WholeNumber(award.timestamp).value_or(0);
        award.awardId = DecodeElementName(element.tagName());
        // A medal stands once in the strip however often it was given; the caption counts every time. A medal
        // without a count was still given once.
        if (AwardKindOf(award.awardId) == AwardKind::Medal)
            repeats += std::max(0, WholeNumber(element.attribute(u"number"_s)).value_or(0) - 1);
        dated.append(std::move(award));
    }
    // Ties within a second go by id, so 1031105_1 sorts before 1031105_2, and the backward read
    // below puts 1031105_2 first in the strip.
    std::stable_sort(dated.begin(), dated.end(), OlderThan);

    LatestAwards latest;
    // This cap also keeps the reverse iterator within the list when there are fewer awards than
    // the maximum.
    const qsizetype inStrip = std::min<qsizetype>(dated.size(), kMaxLatestAwards);
    latest.awards.reserve(inStrip);
    for (auto it = dated.crbegin(); it != dated.crbegin() + inStrip; ++it)
        latest.awards.append(ShownAward(*it, text, dateText));

    // Uses the uncapped list: 600 dated elements, one of them a medal with number 3, give 600 + 2
    // = 602, while the strip holds 500.
    latest.total = static_cast<int>(dated.size()) + repeats;
    latest.caption = text.LocalizedText(u"BFHQ_4_latestawards"_s) + u" ("_s + QString::number(latest.total) + u')';

    for (int slot = 0; slot < kLatestAwardSlots && slot < latest.awards.size(); ++slot) {
        LatestAward shown = latest.awards.at(slot);
        shown.pictureName.prepend(u'_');
        shown.labelName.prepend(u'_');
        latest.slotAwards[static_cast<std::size_t>(slot)] = std::move(shown);
    }
    // Only the newest award is considered. If its id has no known kind, nothing is selected, even
    // when older entries have one.
    if (!latest.awards.isEmpty() && latest.awards.constFirst().kind)
        latest.selected = 0;
    return latest;
}
