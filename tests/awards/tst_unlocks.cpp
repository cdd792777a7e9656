/*
 * Checks the table of unlockable weapons and the two results built from it: a board of two groups
 * with captions and pictures for a player's document, and the detail for a single picture.
 * FindUnlock looks up a table row by id, ComputeUnlockBoard joins the table with the states in a
 * document, and UnlockDetailOf starts from a control name and needs no document. Texts come from a
 * small fixed catalogue, except where the built-in catalogue is checked against the table. The
 * tests share no changing state and can run in any order.
 */
#include "awardfixtures.h"
#include "awards/unlocks.h"
#include "gamedata/builtincatalogue.h"
#include "tests/presentation/fakepresentation.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const FakeCatalogue &Catalogue() {
    static const FakeCatalogue catalogue({
        {u"UNLOCK_unlocks"_s, u"UNLOCKS"_s},
        {u"KILLMESSAGE_WEAPON_mp7"_s, u"MP7"_s},
        {u"WEAPON_DESCRIPTION_sasrif_mp7"_s, u"A small submachine gun."_s},
    });
    return catalogue;
}

QStringList PictureKeys(const UnlockGroup &group) {
    QStringList keys;
    for (const UnlockPicture &picture : group.pictures)
        keys.append(picture.pictureKey);
    return keys;
}

} // namespace

class TestUnlocks : public QObject {
    Q_OBJECT

private slots:
    void table_data();
    void table();
    void builtInTextsNameEveryUnlock();
    void gameUnlockedExpansionNot();
    void states_data();
    void states();
    void withoutUnlocksSection();
    void detailShowsUnlockedPicture();
    void detailOfUnknownName_data();
    void detailOfUnknownName();
};

void TestUnlocks::table_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("killName");
    QTest::addColumn<QString>("descriptionName");
    QTest::addColumn<QString>("pictureId");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<int>("kit");

    // The names follow no single pattern, so the rows spell them out: 99 has the picture id 99n,
    // and the two names of 444 differ in letter case alone.
    QTest::newRow("11") << u"11"_s << u"protecta"_s << u"dao12"_s << u"11"_s << u"gbUNLOCK_unlocks"_s << 0;
    QTest::newRow("77") << u"77"_s << u"barret95"_s << u"m9550cal"_s << u"77"_s << u"gbUNLOCK_unlocks"_s << 6;
    QTest::newRow("88") << u"88"_s << u"fn2000"_s << u"sasrif_fn2000"_s << u"88"_s << u"gbSFUNLOCK_unlocks"_s << 1;
    QTest::newRow("99") << u"99"_s << u"mp7"_s << u"sasrif_mp7"_s << u"99n"_s << u"gbSFUNLOCK_unlocks"_s << 2;
    QTest::newRow("222") << u"222"_s << u"FNscarLight"_s << u"USRIF_fnscarl"_s << u"222"_s << u"gbSFUNLOCK_unlocks"_s
                         << 4;
    QTest::newRow("444") << u"444"_s << u"eurif_fnp90"_s << u"eurif_FNP90"_s << u"444"_s << u"gbSFUNLOCK_unlocks"_s
                         << 0;
}

void TestUnlocks::table() {
    QFETCH(QString, id);
    QFETCH(QString, killName);
    QFETCH(QString, descriptionName);
    QFETCH(QString, pictureId);
    QFETCH(QString, boxName);
    QFETCH(int, kit);

    const Unlock *unlock = FindUnlock(id);
    QVERIFY(unlock);
    QCOMPARE(unlock->killName, killName);
    QCOMPARE(unlock->descriptionName, descriptionName);
    QCOMPARE(unlock->pictureId, pictureId);
    // Built from the id and not from the picture id, so 99 gives imgUnlock99 although its picture
    // is 99n. UnlockDetailOf takes this name to find the unlock again.
    QCOMPARE(unlock->controlName, u"imgUnlock"_s + id);
    QCOMPARE(unlock->boxName, boxName);
    QCOMPARE(unlock->kitIndex, kit);
}

void TestUnlocks::builtInTextsNameEveryUnlock() {
    const LocalizationCatalogue catalogue = BuiltInCatalogue();
    // 7 unlocks for each of the two groups. A new table row needs this count changed and both its
    // texts added to the built-in catalogue, or the test fails.
    QCOMPARE(Unlocks().size(), 14);
    for (const Unlock &unlock : Unlocks()) {
        QVERIFY2(catalogue.Contains(UnlockNameKey(unlock)), qPrintable(UnlockNameKey(unlock)));
        QVERIFY2(catalogue.Contains(UnlockDescriptionKey(unlock)), qPrintable(UnlockDescriptionKey(unlock)));
    }
}

void TestUnlocks::gameUnlockedExpansionNot() {
    AwardsDocument document;
    // The fixture's "s" comes out as unlocked and its "n" as locked, which gives 7/7 for the first
    // group and 0/7 for the second.
    for (const QString &id : {u"11"_s, u"22"_s, u"33"_s, u"44"_s, u"55"_s, u"66"_s, u"77"_s})
        document.Unlock(id, u"s"_s);
    for (const QString &id : {u"88"_s, u"99"_s, u"111"_s, u"222"_s, u"333"_s, u"444"_s, u"555"_s})
        document.Unlock(id, u"n"_s);
    const UnlockBoard board = ComputeUnlockBoard(document, Catalogue());

    QCOMPARE(board.groups[0].boxName, u"gbUNLOCK_unlocks"_s);
    QCOMPARE(board.groups[0].caption, u"UNLOCKS (7/7)"_s);
    QCOMPARE(board.groups[0].unlockedCount, 7);
    QCOMPARE(PictureKeys(board.groups[0]),
             (QStringList{u"weapons/unlocked/11"_s, u"weapons/unlocked/22"_s, u"weapons/unlocked/33"_s,
                          u"weapons/unlocked/44"_s, u"weapons/unlocked/55"_s, u"weapons/unlocked/66"_s,
                          u"weapons/unlocked/77"_s}));
    QCOMPARE(board.groups[1].boxName, u"gbSFUNLOCK_unlocks"_s);
    QCOMPARE(board.groups[1].caption, u"UNLOCKS (0/7)"_s);
    QCOMPARE(
        PictureKeys(board.groups[1]),
        (QStringList{u"weapons/locked/88"_s, u"weapons/locked/99n"_s, u"weapons/locked/111"_s, u"weapons/locked/222"_s,
                     u"weapons/locked/333"_s, u"weapons/locked/444"_s, u"weapons/locked/555"_s}));
    QCOMPARE(board.groups[1].pictures.at(1).hint, u"MP7"_s);
    // The catalogue has no text for fn2000, so the key itself becomes the hint and a missing name
    // stays visible.
    QCOMPARE(board.groups[1].pictures.at(0).hint, u"KILLMESSAGE_WEAPON_fn2000"_s);
}

void TestUnlocks::states_data() {
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("unlocked");

    // Unlock 99 is read from the element i9. Of these rows just the exact lower-case "on" unlocks
    // it; other text, an empty element and no element at all count as locked.
    QTest::newRow("on") << u"<i9>on</i9>"_s << true;
    QTest::newRow("off") << u"<i9>off</i9>"_s << false;
    QTest::newRow("absent") << QString() << false;
    QTest::newRow("empty") << u"<i9/>"_s << false;
    QTest::newRow("other text") << u"<i9>yes</i9>"_s << false;
    QTest::newRow("letter case") << u"<i9>ON</i9>"_s << false;
}

void TestUnlocks::states() {
    QFETCH(QString, xml);
    QFETCH(bool, unlocked);

    const StatsDocument document = DocumentFromXml(u"<stats><unlocks>"_s + xml + u"</unlocks></stats>"_s);
    QCOMPARE(IsUnlocked(document, *FindUnlock(u"99")), unlocked);
    const UnlockBoard board = ComputeUnlockBoard(document, Catalogue());
    // Index 1 is unlock 99, which follows 88 in the second group. The board has to agree with
    // IsUnlocked, and one unlocked weapon moves the caption from 0/7 to 1/7.
    QCOMPARE(board.groups[1].pictures.at(1).pictureKey, unlocked ? u"weapons/unlocked/99n"_s : u"weapons/locked/99n"_s);
    QCOMPARE(board.groups[1].caption, unlocked ? u"UNLOCKS (1/7)"_s : u"UNLOCKS (0/7)"_s);
}

void TestUnlocks::withoutUnlocksSection() {
    const UnlockBoard board =
        ComputeUnlockBoard(DocumentFromXml(u"<stats><infos><pid>1</pid></infos></stats>"_s), Catalogue());
    // A document without an unlocks section still gives groups with a total of 7, and each picture
    // in them is locked.
    for (const UnlockGroup &group : board.groups) {
        QCOMPARE(group.caption, u"UNLOCKS (0/7)"_s);
        for (const UnlockPicture &picture : group.pictures) {
            QVERIFY(!picture.unlocked);
            QVERIFY(picture.pictureKey.startsWith(u"weapons/locked/"));
        }
    }
}

void TestUnlocks::detailShowsUnlockedPicture() {
    // No document is passed, so the detail can't depend on the player's state and shows the
    // unlocked picture for a locked weapon too.
    const std::optional<UnlockDetail> detail = UnlockDetailOf(u"imgUnlock99"_s, Catalogue());
    QVERIFY(detail);
    QCOMPARE(detail->unlock.id, u"99"_s);
    QCOMPARE(detail->pictureKey, u"weapons/unlocked/99n"_s);
    QCOMPARE(detail->name, u"MP7"_s);
    QCOMPARE(detail->description, u"A small submachine gun."_s);
    QCOMPARE(detail->sound.Archive, u"mods\\bf2\\Common_client.zip"_s);
    QCOMPARE(detail->sound.Entry, u"Sound\\Menu\\front_end\\unlockPress.wav"_s);
}

void TestUnlocks::detailOfUnknownName_data() {
    QTest::addColumn<QString>("controlName");
    QTest::newRow("unknown id") << u"imgUnlock12"_s;
    QTest::newRow("no id") << u"imgUnlock"_s;
    QTest::newRow("other picture") << u"imgBadge1031105"_s;
    // What follows imgUnlock has to be an id as a whole, so 99x does not match 99.
    QTest::newRow("id with more after it") << u"imgUnlock99x"_s;
}

void TestUnlocks::detailOfUnknownName() {
    QFETCH(QString, controlName);
    QVERIFY(!UnlockDetailOf(controlName, Catalogue()));
}

QTEST_GUILESS_MAIN(TestUnlocks)
#include "tst_unlocks.moc"
