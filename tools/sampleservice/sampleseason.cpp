/*
 * Makes a series of stats documents by starting from the latest and taking random sessions of play
 * off it. A single StatsDocument is edited in place through element handles that share its nodes,
 * and its text is added to the list after each group of sessions. The figures shrink as the loop
 * runs, so the list is reversed at the end. The random generator has a fixed seed, which makes the
 * result repeatable.
 */
#include "tools/sampleservice/sampleseason.h"

#include "presentation/overview.h"
#include "stats/statsdocument.h"

#include <QHash>
#include <QRandomGenerator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The elements of the sections, by name; the first of each name.
QHash<QString, QDomElement> ElementsByName(const StatsDocument &document) {
    QHash<QString, QDomElement> elements;
    for (QDomElement section = document.Root().firstChildElement(); !section.isNull();
         section = section.nextSiblingElement()) {
        for (QDomElement e = section.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (!elements.contains(e.tagName()))
                elements.insert(e.tagName(), e);
        }
    }
    return elements;
}

// Lowers a figure but stops at 0: 30 less 50 gives 0. A name the document lacks, or text that is
// not a whole number, is left alone, so callers need not check first.
void Subtract(QHash<QString, QDomElement> &elements, const QString &name, qint64 amount) {
    const auto found = elements.find(name);
    if (found == elements.end())
        return;
    bool ok = false;
    const qint64 value = found->text().toLongLong(&ok);
    if (!ok)
        return;
    QDomNode text = found->firstChild();
    const QString now = QString::number(std::max<qint64>(0, value - amount));
    if (text.isText())
        text.setNodeValue(now);
}

// Taking the element by value still changes the document, because a QDomElement is a handle to a
// shared node.
void SetText(QDomElement element, const QString &value) {
    if (!element.isNull() && element.firstChild().isText())
        element.firstChild().setNodeValue(value);
}

// The indexes of a family of keys ("ktm-" gives the kits).
QStringList Indexes(const QHash<QString, QDomElement> &elements, const QString &prefix) {
    QStringList indexes;
    for (auto it = elements.cbegin(); it != elements.cend(); ++it) {
        if (it.key().startsWith(prefix))
            indexes.append(it.key().mid(prefix.size()));
    }
    // QHash has no dependable iteration order. Without the sort, the same random numbers could
    // pick different indexes from one run to the next.
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

} // namespace

QStringList SampleSeason(const QString &latest, int count, int sessions) {
    StatsDocument document;
    if (count <= 0 || !document.Load(latest))
        return {};
    QHash<QString, QDomElement> elements = ElementsByName(document);
    // The rank stands in two sections, while ElementsByName keeps only the first element of a
    // name, so both are fetched here and updated together.
    const QDomElement rankInfo = document.Section(piInfos).firstChildElement(u"rank"_s);
    const QDomElement rankSection = document.Section(piRank).firstChildElement(u"rank"_s);
    const int topRank = rankInfo.text().toInt();
    const QStringList maps = Indexes(elements, u"mtm-"_s);
    const QStringList armies = Indexes(elements, u"atm-"_s);
    const QStringList kits = Indexes(elements, u"ktm-"_s);
    const QStringList weapons = Indexes(elements, u"wtm-"_s);
    const QStringList vehicles = Indexes(elements, u"vtm-"_s);
    QRandomGenerator random(45183207);
    // An empty family gives an empty index. The key is then the bare prefix, such as "mtm-", which
    // Subtract passes over when no element has that name.
    const auto pick = [&random](const QStringList &list) {
        return list.isEmpty() ? QString() : list.at(int(random.bounded(qsizetype(list.size()))));
    };

    QStringList season{document.Text()};
    // The latest document is already in the list, so count - 1 more are made: a count of 3 with 2
    // sessions per step plays 4 sessions.
    for (int session = 0; season.size() < count; ++session) {
        const qint64 kills = random.bounded(5, 40);
        const qint64 deaths = random.bounded(5, 30);
        const qint64 seconds = random.bounded(1800, 7200);
        const bool won = random.bounded(2) == 0;
        // With 20 kills, scor falls by 50 to 99 and cmsc by 40; the upper bound of bounded is not
        // included.
        Subtract(elements, u"scor"_s, 2 * kills + random.bounded(10, 60));
        Subtract(elements, u"cmsc"_s, 2 * kills);
        Subtract(elements, u"kill"_s, kills);
        Subtract(elements, u"deth"_s, deaths);
        Subtract(elements, u"time"_s, seconds);
        Subtract(elements, won ? u"wins"_s : u"loss"_s, 1);
        const QString map = pick(maps);
        Subtract(elements, u"mtm-"_s + map, seconds);
        Subtract(elements, (won ? u"mwn-"_s : u"mls-"_s) + map, 1);
        const QString army = pick(armies);
        Subtract(elements, u"atm-"_s + army, seconds);
        Subtract(elements, (won ? u"awn-"_s : u"alo-"_s) + army, 1);
        const QString kit = pick(kits);
        // Kit, weapon and vehicle take a falling share of the session, rounded down: 10 kills take
        // 5 off the kit, 3 off the weapon and 2 off the vehicle.
        Subtract(elements, u"ktm-"_s + kit, seconds / 2);
        Subtract(elements, u"kkl-"_s + kit, kills / 2);
        Subtract(elements, u"kdt-"_s + kit, deaths / 2);
        const QString weapon = pick(weapons);
        Subtract(elements, u"wtm-"_s + weapon, seconds / 3);
        Subtract(elements, u"wkl-"_s + weapon, kills / 3);
        Subtract(elements, u"wdt-"_s + weapon, deaths / 3);
        const QString vehicle = pick(vehicles);
        Subtract(elements, u"vtm-"_s + vehicle, seconds / 4);
        Subtract(elements, u"vkl-"_s + vehicle, kills / 4);
        Subtract(elements, u"vdt-"_s + vehicle, deaths / 4);
        if ((session + 1) % std::max(1, sessions) != 0)
            continue;

        // The rank the score had reached, never above the one the player holds now.
        const qint64 score = elements.value(u"scor"_s).text().toLongLong();
        // Counted up from 0 for each document: the next rank is taken while its threshold is no
        // higher than the score. The size test keeps at() inside the table.
        int rank = 0;
        while (rank + 1 <= topRank && rank + 1 < int(RankScores.size()) && RankScores.at(rank + 1) <= score)
            ++rank;
        SetText(rankInfo, QString::number(rank));
        SetText(rankSection, QString::number(rank));
        season.append(document.Text());
    }
    std::reverse(season.begin(), season.end());
    return season;
}
