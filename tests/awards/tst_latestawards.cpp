/*
 * Checks how ComputeLatestAwards turns a player's stats document into a list of awards sorted
 * newest first, four display slots, a selected index and a caption with a total. The tests build a
 * document with AwardsDocument or from literal XML, pass it through Latest and compare the
 * outcome, often by ids alone. Latest supplies a fixed catalogue and date converter, so expected
 * names and dates can be written out in full. ShortAwardDate is tested apart from that path,
 * without a document. The tests share no changing state, so their order does not matter.
 */
#include "awardfixtures.h"
#include "awards/latestawards.h"
#include "tests/presentation/fakepresentation.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const FakeCatalogue &Catalogue() {
    // Built once on first use and then shared, so the returned reference stays valid for the whole
    // run. It has no name for 3040109, so tests with that award compare ids and not hints.
    static const FakeCatalogue catalogue({
        {u"BFHQ_4_latestawards"_s, u"LATEST AWARDS"_s},
        {u"AWARD_Name_1031105_1"_s, u"Basic Engineer"_s},
        {u"AWARD_Name_1031105_2"_s, u"Veteran Engineer"_s},
        {u"AWARD_Name_1031105_3"_s, u"Expert Engineer"_s},
        {u"AWARD_Name_2051907"_s, u"Gold"_s},
        {u"AWARD_Name_3240301"_s, u"Infantry"_s},
    });
    return catalogue;
}

// Dates as the fake conversions write them, without the time.
QString DateOnly(const QString &seconds) {
    return FakeFormats().unixTimeToText(seconds).left(10);
}

LatestAwards Latest(const StatsDocument &document) {
    return ComputeLatestAwards(document, Catalogue(), DateOnly);
}

QStringList Ids(const QList<LatestAward> &awards) {
    QStringList ids;
    for (const LatestAward &award : awards)
        ids.append(award.awardId);
    return ids;
}

} // namespace

// Qt Test runs the private slots as tests in the order declared. A slot ending in _data fills a
// table first, and its test then runs once for each row.
class TestLatestAwards : public QObject {
    Q_OBJECT

private slots:
    void newestFirstAndSelected();
    void entriesShowDateAndName();
    void playerWithoutAwards();
    void twoAwardsFillTwoSlots();
    void medalCountsEveryTime_data();
    void medalCountsEveryTime();
    void expertBadgeShowsEachLevel();
    void sameSecondFollowsIds();
    void timestampsCompareAsNumbers();
    void unknownKindIsNotSelected();
    void stripKeepsTheNewest();
    void shortDateOfSystem();
};

void TestLatestAwards::newestFirstAndSelected() {
    // Document order is not date order.
    const AwardsDocument document = AwardsDocument()
                                        .Award(u"3240301"_s, u"1"_s, u"1150000000"_s)
                                        .Award(u"1031105"_s, u"1"_s, u"1120000000"_s)
                                        .Award(u"2051907"_s, u"1"_s, u"1250000000"_s)
                                        .Award(u"1031105"_s, u"2"_s, u"1200000000"_s)
                                        .Award(u"3040109"_s, u"1"_s, u"1100000000"_s);
    const LatestAwards latest = Latest(document);
    // Sorting the timestamps downwards, from 1250000000 to 1100000000, gives this order. A badge
    // id carries its level, so the two awards of 1031105 stay apart as 1031105_2 and 1031105_1,
    // while ids starting with 2 or 3 stay bare.
    QCOMPARE(Ids(latest.awards),
             (QStringList{u"2051907"_s, u"1031105_2"_s, u"3240301"_s, u"1031105_1"_s, u"3040109"_s}));
    // The selection is an index into the list, so 0 means the newest award and differs from an
    // empty optional, which means that nothing is selected.
    QCOMPARE(latest.selected, std::optional<int>(0));
    QCOMPARE(latest.total, 5);
    QCOMPARE(latest.caption, u"LATEST AWARDS (5)"_s);

    // The four newest fill the slots, newest first, under names with a leading "_".
    QStringList shownSlots;
    // An empty slot is written as "blank", so it shows up in the comparison instead of being
    // dereferenced.
    for (const std::optional<LatestAward> &slot : latest.slotAwards)
        shownSlots.append(slot ? slot->pictureName + u' ' + slot->labelName : u"blank"_s);
    QCOMPARE(shownSlots, (QStringList{u"_imgHistorique2051907 _lblHistorique2051907"_s,
                                      u"_imgHistorique1031105_2 _lblHistorique1031105_2"_s,
                                      u"_imgHistorique3240301 _lblHistorique3240301"_s,
                                      u"_imgHistorique1031105_1 _lblHistorique1031105_1"_s}));
    QCOMPARE(latest.slotAwards[0]->hint, latest.awards.at(0).hint);

    // The newest stands at the left.
    QCOMPARE(LatestAwardsLayout::Left(0), 8);
    QCOMPARE(LatestAwardsLayout::Left(4), 4 * 72 + 8);
}

void TestLatestAwards::entriesShowDateAndName() {
    const AwardsDocument document = AwardsDocument().Award(u"1031105"_s, u"2"_s, u"1200000000"_s);
    // value(0) yields a default-built award when the list is empty, so a lost award fails in the
    // comparisons below and not by an out-of-range access.
    const LatestAward award = Latest(document).awards.value(0);
    QCOMPARE(award.awardId, u"1031105_2"_s);
    QCOMPARE(award.kind, std::optional<AwardKind>(AwardKind::Badge));
    QCOMPARE(award.timestamp, u"1200000000"_s);
    QCOMPARE(award.pictureName, u"imgHistorique1031105_2"_s);
    QCOMPARE(award.labelName, u"lblHistorique1031105_2"_s);
    QCOMPARE(award.pictureKey, u"awards/1031105_2"_s);
    QCOMPARE(award.dateText, u"10.01.2008"_s);
    QCOMPARE(award.hint, u"Veteran Engineer : 10.01.2008"_s);
}

void TestLatestAwards::playerWithoutAwards() {
    // Three ways of having no awards: a fixture with none added, XML without an awards section,
    // and a default-built document. The caption still shows a count of 0.
    for (const StatsDocument &document :
         {AwardsDocument().Document(), DocumentFromXml(u"<stats><infos/></stats>"_s), StatsDocument()}) {
        const LatestAwards latest = Latest(document);
        QVERIFY(latest.awards.isEmpty());
        QCOMPARE(latest.caption, u"LATEST AWARDS (0)"_s);
        QCOMPARE(latest.selected, std::nullopt);
        for (const std::optional<LatestAward> &slot : latest.slotAwards)
            QVERIFY(!slot);
    }
}

void TestLatestAwards::twoAwardsFillTwoSlots() {
    const AwardsDocument document =
        AwardsDocument().Award(u"3240301"_s, u"1"_s, u"1150000000"_s).Award(u"3040109"_s, u"1"_s, u"1160000000"_s);
    const LatestAwards latest = Latest(document);
    QCOMPARE(latest.slotAwards[0]->awardId, u"3040109"_s);
    QCOMPARE(latest.slotAwards[1]->awardId, u"3240301"_s);
    QVERIFY(!latest.slotAwards[2]);
    QVERIFY(!latest.slotAwards[3]);
}

void TestLatestAwards::medalCountsEveryTime_data() {
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("total");

    // A medal is one element however often it was awarded, and its number attribute gives the
    // count. A missing count or a 0 still adds 1 to the total.
    QTest::newRow("awarded four times") << u"<b051907 type=\"when\" number=\"4\">1200000000</b051907>"_s << 4;
    QTest::newRow("awarded once") << u"<b051907 type=\"when\" number=\"1\">1200000000</b051907>"_s << 1;
    QTest::newRow("no count") << u"<b051907 type=\"when\">1200000000</b051907>"_s << 1;
    QTest::newRow("count of 0") << u"<b051907 type=\"when\" number=\"0\">1200000000</b051907>"_s << 1;
    QTest::newRow("ribbon count is not read") << u"<c240301 type=\"when\" number=\"4\">1200000000</c240301>"_s << 1;
}

void TestLatestAwards::medalCountsEveryTime() {
    QFETCH(QString, xml);
    QFETCH(int, total);
    const LatestAwards latest = Latest(DocumentFromXml(u"<stats><awards>"_s + xml + u"</awards></stats>"_s));
    // The list keeps one entry even when the total is 4, so the number in the caption can be
    // greater than the number of entries.
    QCOMPARE(latest.awards.size(), 1);
    QCOMPARE(latest.total, total);
    QCOMPARE(latest.caption, u"LATEST AWARDS (%1)"_s.arg(total));
}

void TestLatestAwards::expertBadgeShowsEachLevel() {
    const AwardsDocument document = AwardsDocument().BadgeUpTo(u"1031105"_s, 3);
    const LatestAwards latest = Latest(document);
    // The level element itself ("Current level") is no entry.
    QCOMPARE(Ids(latest.awards), (QStringList{u"1031105_3"_s, u"1031105_2"_s, u"1031105_1"_s}));
    QCOMPARE(latest.awards.at(0).hint, u"Expert Engineer : 30.06.2005"_s);
    QCOMPARE(latest.awards.at(2).pictureKey, u"awards/1031105_1"_s);
    QCOMPARE(latest.total, 3);
}

void TestLatestAwards::sameSecondFollowsIds() {
    // Oldest first they follow their ids, so newest first the greatest id leads.
    const AwardsDocument document = AwardsDocument()
                                        .Award(u"3040109"_s, u"1"_s, u"1150000000"_s)
                                        .Award(u"2051907"_s, u"1"_s, u"1150000000"_s)
                                        .Award(u"3240301"_s, u"1"_s, u"1150000000"_s)
                                        .Award(u"1031105"_s, u"1"_s, u"1140000000"_s);
    // Three awards share 1150000000, so their ids decide: 3240301, 3040109, 2051907. The badge, at
    // 1140000000, is older and comes last.
    QCOMPARE(Ids(Latest(document).awards), (QStringList{u"3240301"_s, u"3040109"_s, u"2051907"_s, u"1031105_1"_s}));
}

void TestLatestAwards::timestampsCompareAsNumbers() {
    // Nine digits before ten, and 0 (or text that is no number) before everything.
    const StatsDocument document = DocumentFromXml(u"<stats><awards>"
                                                   "<c040109 type=\"when\">1000000000</c040109>"
                                                   "<c240301 type=\"when\">0</c240301>"
                                                   "<c150914 type=\"when\">999999999</c150914>"
                                                   "<c190105 type=\"when\">soon</c190105>"
                                                   "</awards></stats>"_s);
    // Compared as text, 999999999 would rank above 1000000000. The entries with 0 and "soon" tie
    // at 0, so the greater id, 3240301, comes before 3190105.
    QCOMPARE(Ids(Latest(document).awards), (QStringList{u"3040109"_s, u"3150914"_s, u"3240301"_s, u"3190105"_s}));
}

// A service sending more awards than any player holds: the strip keeps the newest, the count keeps them all.
void TestLatestAwards::stripKeepsTheNewest() {
    AwardsDocument document;
    const int count = kMaxLatestAwards + 100;
    for (int i = 0; i < count; ++i)
        document.Award(u"3"_s + QString::number(100000 + i), u"1"_s, QString::number(1100000000 + i));
    const LatestAwards latest = Latest(document);
    QCOMPARE(latest.awards.size(), kMaxLatestAwards);
    QCOMPARE(latest.total, count);
    QCOMPARE(latest.awards.constFirst().awardId, u"3"_s + QString::number(100000 + count - 1));
    // The count is 100 above the limit, so the entries for i = 0 to 99 are dropped and the oldest
    // one kept is i = 100, with id 3100100.
    QCOMPARE(latest.awards.constLast().awardId, u"3"_s + QString::number(100000 + count - kMaxLatestAwards));
}

void TestLatestAwards::unknownKindIsNotSelected() {
    const StatsDocument document = DocumentFromXml(u"<stats><awards>"
                                                   "<c240301 type=\"when\">1150000000</c240301>"
                                                   "<d000001 type=\"when\">1250000000</d000001>"
                                                   "</awards></stats>"_s);
    const LatestAwards latest = Latest(document);
    QCOMPARE(Ids(latest.awards), (QStringList{u"4000001"_s, u"3240301"_s}));
    QCOMPARE(latest.awards.at(0).kind, std::nullopt);
    // The newest award has no known kind, so nothing is selected; the selection does not move on
    // to the next entry, 3240301.
    QCOMPARE(latest.selected, std::nullopt);
}

void TestLatestAwards::shortDateOfSystem() {
    // The date alone, even when the award came in the middle of a day; text that is no number is 0.
    QVERIFY(!ShortAwardDate(u"1200139200"_s).isEmpty());
    // 1200139200 is 12:00 UTC on 12 January 2008. The checks leave the date format open and ask
    // just for some text without a colon, which a time of day would usually bring.
    QVERIFY(!ShortAwardDate(u"1200139200"_s).contains(u':'));
    QCOMPARE(ShortAwardDate(u"x"_s), ShortAwardDate(u"0"_s));
}

QTEST_GUILESS_MAIN(TestLatestAwards)
#include "tst_latestawards.moc"
