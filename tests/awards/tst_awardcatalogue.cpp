/*
 * Checks how a stats document becomes the award board: which awards stand in which group, with
 * what picture, hint and caption. The board tests build a document with the fixture, or load one
 * from XML, pass it with a small fixed catalogue to ComputeAwardBoard, and look up the results by
 * box name or award id. The group table, names, kinds and group-badge flags are tested without a
 * board.
 */
#include "awardfixtures.h"
#include "awards/awardcatalogue.h"
#include "tests/presentation/fakepresentation.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Names only a few awards, so that the tests meet both a game text (1031105_1) and the built-in
// English fallback (1031109, 2191608). Adding an entry for one of the latter would change an
// expected text.
const FakeCatalogue &Catalogue() {
    static const FakeCatalogue catalogue({
        {u"BFHQ_4_badges"_s, u"BADGES"_s},
        {u"BFHQ_4_medals"_s, u"MEDALS"_s},
        {u"BFHQ_4_ribbons"_s, u"RIBBONS"_s},
        {u"AWARD_Name_1031105_1"_s, u"Basic Engineer"_s},
        {u"AWARD_Name_1031105_2"_s, u"Veteran Engineer"_s},
        {u"AWARD_Name_2051907"_s, u"Gold"_s},
        {u"AWARD_Name_2270521"_s, u"EU Service"_s},
    });
    return catalogue;
}

// The result refers into the board, which must outlive it, or to a shared empty group when no box
// has that name, so callers need no null check.
const BoardGroup &GroupNamed(const AwardBoard &board, const QString &boxName) {
    for (const BoardGroup &group : board.groups) {
        if (group.group.boxName == boxName)
            return group;
    }
    static const BoardGroup none;
    return none;
}

const BoardPicture &PictureOf(const AwardBoard &board, const QString &id) {
    for (const BoardGroup &group : board.groups) {
        for (const BoardPicture &picture : group.pictures) {
            if (picture.id == id)
                return picture;
        }
    }
    static const BoardPicture none;
    return none;
}

// An absent caption means that the group box keeps its text; the marker tells this from an empty
// caption.
QString CaptionOf(const AwardBoard &board, const QString &boxName) {
    return GroupNamed(board, boxName).caption.value_or(u"(unchanged)"_s);
}

QStringList Captions(const AwardBoard &board) {
    QStringList captions;
    for (const BoardGroup &group : board.groups)
        captions.append(group.caption.value_or(u"(unchanged)"_s));
    return captions;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the rows for the test of
// the same name, which then runs once for each row.
class TestAwardCatalogue : public QObject {
    Q_OBJECT

private slots:
    void groups();
    void names_data();
    void names();
    void kinds_data();
    void kinds();
    void playerWithoutAwards_data();
    void playerWithoutAwards();
    void badgeAtVeteranLevel();
    void levelsCountOnTheirOwn();
    void medalCountsEveryAward();
    void boosterPackChangesPicturesNotCaptions();
    void groupBadgeFlags_data();
    void groupBadgeFlags();
    void fullSamplePlayer();
};

// The game's name first, then the real English name built in, then the id: never a bare catalogue key.
void TestAwardCatalogue::names_data() {
    // A key is an award id, followed for a badge by an underscore and the level: 1031406_3 is the
    // expert level of badge 1031406.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::newRow("the game's text") << u"2270521"_s << u"EU Service"_s;
    QTest::newRow("built in: Purple Heart") << u"2191608"_s << u"Purple Heart"_s;
    QTest::newRow("built in: badge level") << u"1031406_3"_s << u"Expert Knife Combat Badge"_s;
    QTest::newRow("built in: European Union Service Ribbon") << u"3270519"_s << u"European Union Service Ribbon"_s;
    QTest::newRow("unknown award") << u"3999999"_s << u"Award 3999999"_s;
    QTest::newRow("unknown badge level") << u"1999999_2"_s << u"Award 1999999, level 2"_s;
}

void TestAwardCatalogue::names() {
    QFETCH(QString, key);
    QFETCH(QString, name);
    QCOMPARE(AwardName(key, Catalogue()), name);
}

// Writes each group as one line of text, so that a single list comparison covers order, keys,
// sizes and caption mode.
void TestAwardCatalogue::groups() {
    const QList<AwardGroup> &groups = AwardGroups();
    QStringList seen;
    for (const AwardGroup &group : groups) {
        seen.append(u"%1/%2 %3 %4 %5"_s.arg(group.tabName, group.boxName, group.captionKey)
                        .arg(group.ids.size())
                        .arg(group.countedCaption ? u"counted"_s : u"kept"_s));
    }
    // The parentheses keep the commas inside the braces from being read as further macro
    // arguments. The sizes add up to 20 + 10 = 30 badges, 18 + 6 + 1 = 25 medals and 18 + 10 + 2 =
    // 30 ribbons, which playerWithoutAwards counts again on the board.
    QCOMPARE(seen, (QStringList{
                       u"tsBF/gbBFHQ_4_badges BFHQ_4_badges 20 counted"_s,
                       u"tsBF/gbBFHQ_4_medals BFHQ_4_medals 18 counted"_s,
                       u"tsBF/gbBFHQ_4_ribbons BFHQ_4_ribbons 18 counted"_s,
                       u"tsSF/gbSFBFHQ_4_badges BFHQ_4_badges 10 counted"_s,
                       u"tsSF/gbSFBFHQ_4_medals BFHQ_4_medals 6 counted"_s,
                       u"tsSF/gbSFBFHQ_4_ribbons BFHQ_4_ribbons 10 counted"_s,
                       u"tsEU/gbEUBFHQ_4_medals BFHQ_4_medals 1 kept"_s,
                       u"tsEU/gbEUBFHQ_4_ribbons BFHQ_4_ribbons 2 kept"_s,
                   }));
    // Groups 0, 3 and 6 are the first of their tabs, so each tab's caption key is checked once.
    QCOMPARE(groups.at(0).tabCaptionKey, u"SHORTCUT_BATTLEFIELD2"_s);
    QCOMPARE(groups.at(3).tabCaptionKey, u"MODDESC_XP_TITLE"_s);
    QCOMPARE(groups.at(6).tabCaptionKey, u"Mappack1_name"_s);
    // Every group holds awards of its own kind only.
    for (const AwardGroup &group : groups) {
        for (const QString &id : group.ids)
            QCOMPARE(AwardKindOf(id), std::optional<AwardKind>(group.kind));
    }
}

void TestAwardCatalogue::kinds_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("kind"); // -1 for none
    QTest::newRow("badge") << u"1031105"_s << int(AwardKind::Badge);
    QTest::newRow("badge level key") << u"1031105_2"_s << int(AwardKind::Badge);
    QTest::newRow("medal") << u"2051907"_s << int(AwardKind::Medal);
    QTest::newRow("ribbon") << u"3271401"_s << int(AwardKind::Ribbon);
    QTest::newRow("first digit 4") << u"4000000"_s << -1;
    QTest::newRow("letter") << u"a031105"_s << -1;
    QTest::newRow("empty") << QString() << -1;
}

void TestAwardCatalogue::kinds() {
    QFETCH(QString, id);
    QFETCH(int, kind);
    const std::optional<AwardKind> found = AwardKindOf(id);
    QCOMPARE(found ? int(*found) : -1, kind);
}

void TestAwardCatalogue::playerWithoutAwards_data() {
    // The rows are three ways to have no awards. The first takes its document from a temporary
    // fixture, which works because the row copies it before the statement ends.
    QTest::addColumn<StatsDocument>("document");
    QTest::newRow("empty awards section") << AwardsDocument().Document();
    QTest::newRow("no awards section") << DocumentFromXml(u"<stats><infos><pid>1</pid></infos></stats>"_s);
    QTest::newRow("inactive document") << StatsDocument();
}

void TestAwardCatalogue::playerWithoutAwards() {
    QFETCH(StatsDocument, document);
    const AwardBoard board = ComputeAwardBoard(document, Catalogue());

    // Badge captions count experts, veterans and basics in that order, each against the group's
    // size. Ribbons show earned against size, medals a sum without a total.
    QCOMPARE(Captions(board), (QStringList{
                                  u"BADGES (0/20 | 0/20 | 0/20)"_s,
                                  u"MEDALS (0)"_s,
                                  u"RIBBONS (0/18)"_s,
                                  u"BADGES (0/10 | 0/10 | 0/10)"_s,
                                  u"MEDALS (0)"_s,
                                  u"RIBBONS (0/10)"_s,
                                  u"(unchanged)"_s,
                                  u"(unchanged)"_s,
                              }));
    int pictures = 0;
    for (const BoardGroup &group : board.groups) {
        for (const BoardPicture &picture : group.pictures) {
            ++pictures;
            QVERIFY(!picture.earned);
            // The not-yet picture of a badge ends in an underscore with no level after it, as in
            // awards/notyet/1031105_; a medal or ribbon has the bare id.
            const QString expected =
                u"awards/notyet/"_s + picture.id + (group.group.kind == AwardKind::Badge ? u"_"_s : QString());
            QCOMPARE(picture.pictureKey, expected);
        }
    }
    // Guards the loops above, which would pass on an empty board without checking anything.
    QCOMPARE(pictures, 30 + 25 + 30);
    QCOMPARE(PictureOf(board, u"1031105"_s).hint, u"Basic Engineer"_s);
    QCOMPARE(PictureOf(board, u"1031105"_s).controlName, u"imgBadge1031105"_s);
    QCOMPARE(PictureOf(board, u"2020419"_s).controlName, u"imgMedals2020419"_s);
    QCOMPARE(PictureOf(board, u"3040109"_s).controlName, u"imgRibbon3040109"_s);
    QVERIFY(!board.flags.AllGroupBadgesBasic);
    QVERIFY(!board.flags.AllGroupBadgesVeteran);
    QVERIFY(!board.flags.AllGroupBadgesExpert);
}

void TestAwardCatalogue::badgeAtVeteranLevel() {
    // Held by value, because BadgeUpTo returns a reference to the temporary fixture, which is gone
    // after this statement. It adds two award lines, level 1 and level 2.
    const AwardsDocument document = AwardsDocument().BadgeUpTo(u"1031105"_s, 2);
    const AwardBoard board = ComputeAwardBoard(document, Catalogue());

    const BoardPicture &badge = PictureOf(board, u"1031105"_s);
    QVERIFY(badge.earned);
    QCOMPARE(badge.level, u"2"_s);
    QCOMPARE(badge.pictureKey, u"awards/1031105_2"_s);
    QCOMPARE(badge.hint, u"Veteran Engineer"_s);
    // Both reported levels count, hence one veteran and one basic, while picture, level and hint
    // follow the higher one.
    QCOMPARE(CaptionOf(board, u"gbBFHQ_4_badges"_s), u"BADGES (0/20 | 1/20 | 1/20)"_s);
    QCOMPARE(CaptionOf(board, u"gbSFBFHQ_4_badges"_s), u"BADGES (0/10 | 0/10 | 0/10)"_s);
    // A badge the game's texts have no name for shows the built-in English one.
    QCOMPARE(PictureOf(board, u"1031109"_s).hint, u"Basic Sniper Combat Badge"_s);
}

void TestAwardCatalogue::levelsCountOnTheirOwn() {
    // An expert badge counts in all three figures; a badge reported only at level 2 only as veteran.
    const AwardsDocument document = AwardsDocument()
                                        .BadgeUpTo(u"1031406"_s, 3)
                                        .Award(u"1220118"_s, u"2"_s, u"1150000000"_s)
                                        .BadgeUpTo(u"1261119"_s, 3)
                                        .BadgeUpTo(u"1262612"_s, 1);
    const AwardBoard board = ComputeAwardBoard(document, Catalogue());
    // 1031406 adds one to each figure and 1220118 one veteran: 1 expert, 1 + 1 = 2 veterans, 1
    // basic. In the other tab 1261119 adds one to each figure and 1262612 one basic, giving 1, 1
    // and 2.
    QCOMPARE(CaptionOf(board, u"gbBFHQ_4_badges"_s), u"BADGES (1/20 | 2/20 | 1/20)"_s);
    QCOMPARE(CaptionOf(board, u"gbSFBFHQ_4_badges"_s), u"BADGES (1/10 | 1/10 | 2/10)"_s);
    // The picture takes level 2 although level 1 was not reported.
    QCOMPARE(PictureOf(board, u"1220118"_s).pictureKey, u"awards/1220118_2"_s);
    QCOMPARE(PictureOf(board, u"1031406"_s).pictureKey, u"awards/1031406_3"_s);
}

void TestAwardCatalogue::medalCountsEveryAward() {
    // XML element names cannot begin with a digit, so a letter replaces the id's first one:
    // b051907 is read as medal 2051907, c260803 as ribbon 3260803. The number attribute carries a
    // medal's count.
    const StatsDocument document =
        DocumentFromXml(u"<stats><awards>"
                        "<b051907 type=\"when\" number=\"5\" first=\"1100000000\">1200000000</b051907>"
                        "<b020419 type=\"when\">1200000000</b020419>"
                        "<b261913 type=\"when\" number=\"2\">1200000000</b261913>"
                        "<b191608 type=\"when\" number=\"many\">1200000000</b191608>"
                        "<c040109 type=\"when\">1200000000</c040109>"
                        "<c260803 type=\"when\">0</c260803>"
                        "</awards></stats>"_s);
    const AwardBoard board = ComputeAwardBoard(document, Catalogue());
    // A count that is absent or not a number adds nothing, though the medal shows as earned.
    QCOMPARE(CaptionOf(board, u"gbBFHQ_4_medals"_s), u"MEDALS (5)"_s);
    QCOMPARE(CaptionOf(board, u"gbSFBFHQ_4_medals"_s), u"MEDALS (2)"_s);
    QVERIFY(PictureOf(board, u"2020419"_s).earned);
    QCOMPARE(PictureOf(board, u"2020419"_s).pictureKey, u"awards/2020419"_s);
    QCOMPARE(PictureOf(board, u"2051907"_s).hint, u"Gold"_s);
    QCOMPARE(CaptionOf(board, u"gbBFHQ_4_ribbons"_s), u"RIBBONS (1/18)"_s);
    // A ribbon dated 0 still has text, so it counts as earned.
    QCOMPARE(CaptionOf(board, u"gbSFBFHQ_4_ribbons"_s), u"RIBBONS (1/10)"_s);
    QCOMPARE(PictureOf(board, u"3260803"_s).pictureKey, u"awards/3260803"_s);
}

void TestAwardCatalogue::boosterPackChangesPicturesNotCaptions() {
    const AwardsDocument document =
        AwardsDocument().Award(u"2270521"_s, u"1"_s, u"1200000000"_s).Award(u"3271401"_s, u"1"_s, u"1200000000"_s);
    const AwardBoard board = ComputeAwardBoard(document, Catalogue());
    QCOMPARE(PictureOf(board, u"2270521"_s).pictureKey, u"awards/2270521"_s);
    QCOMPARE(PictureOf(board, u"2270521"_s).hint, u"EU Service"_s);
    QCOMPARE(PictureOf(board, u"3271401"_s).pictureKey, u"awards/3271401"_s);
    // Earning an award of these groups changes its picture but gives the group no new caption.
    QCOMPARE(CaptionOf(board, u"gbEUBFHQ_4_medals"_s), u"(unchanged)"_s);
    QCOMPARE(CaptionOf(board, u"gbEUBFHQ_4_ribbons"_s), u"(unchanged)"_s);
    // Awards of the tsEU tab must not be counted in groups of the same kind on other tabs.
    QCOMPARE(CaptionOf(board, u"gbBFHQ_4_medals"_s), u"MEDALS (0)"_s);
    QCOMPARE(CaptionOf(board, u"gbSFBFHQ_4_ribbons"_s), u"RIBBONS (0/10)"_s);
}

void TestAwardCatalogue::groupBadgeFlags_data() {
    QTest::addColumn<QList<int>>("levels"); // of the nine group badges
    QTest::addColumn<QList<bool>>("flags"); // basic, veteran, expert

    // A flag needs its level on all nine badges, so the lowest badge decides: eight at 3 and one
    // at 2 give basic and veteran but not expert.
    QTest::newRow("none") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0} << QList<bool>{false, false, false};
    QTest::newRow("all basic") << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1} << QList<bool>{true, false, false};
    QTest::newRow("all expert") << QList<int>{3, 3, 3, 3, 3, 3, 3, 3, 3} << QList<bool>{true, true, true};
    QTest::newRow("one veteran among experts")
        << QList<int>{3, 3, 3, 3, 3, 3, 3, 3, 2} << QList<bool>{true, true, false};
    QTest::newRow("one basic among experts")
        << QList<int>{3, 1, 3, 3, 3, 3, 3, 3, 3} << QList<bool>{true, false, false};
    QTest::newRow("one missing among experts")
        << QList<int>{3, 3, 3, 3, 0, 3, 3, 3, 3} << QList<bool>{false, false, false};
}

void TestAwardCatalogue::groupBadgeFlags() {
    QFETCH(QList<int>, levels);
    QFETCH(QList<bool>, flags);

    AwardsDocument document;
    // The badges outside the group do not matter.
    document.BadgeUpTo(u"1031923"_s, 3).BadgeUpTo(u"1261119"_s, 3);
    // Entry i of the row sets badge i of GroupBadgeIds, so a row needs an entry for each id. Level
    // 0 adds no award line, since BadgeUpTo starts at 1.
    for (std::size_t i = 0; i < GroupBadgeIds.size(); ++i)
        document.BadgeUpTo(GroupBadgeIds[i].toString(), levels.at(static_cast<qsizetype>(i)));
    const GroupBadgeFlags found = ComputeGroupBadgeFlags(document);
    QCOMPARE((QList<bool>{found.AllGroupBadgesBasic, found.AllGroupBadgesVeteran, found.AllGroupBadgesExpert}), flags);
}

void TestAwardCatalogue::fullSamplePlayer() {
    // Goes the whole way from the sample service's profile to the board, so the figures below
    // change with the awards of that profile.
    const AwardBoard board = ComputeAwardBoard(SamplePlayerDocument(FullSamplePlayer()), Catalogue());
    QCOMPARE(Captions(board), (QStringList{
                                  u"BADGES (2/20 | 4/20 | 6/20)"_s,
                                  u"MEDALS (7)"_s,
                                  u"RIBBONS (5/18)"_s,
                                  u"BADGES (0/10 | 1/10 | 2/10)"_s,
                                  u"MEDALS (1)"_s,
                                  u"RIBBONS (2/10)"_s,
                                  u"(unchanged)"_s,
                                  u"(unchanged)"_s,
                              }));
    QCOMPARE(PictureOf(board, u"1031109"_s).pictureKey, u"awards/1031109_2"_s);
    QCOMPARE(PictureOf(board, u"1031115"_s).pictureKey, u"awards/notyet/1031115_"_s);
    // The captions show 6 + 2 = 8 badges at basic level, too few for all nine group badges.
    QVERIFY(!board.flags.AllGroupBadgesBasic);
}

// The tests need no window system. Their Q_OBJECT class is declared in a source file, so its moc
// code must be included after it.
QTEST_GUILESS_MAIN(TestAwardCatalogue)
#include "tst_awardcatalogue.moc"
