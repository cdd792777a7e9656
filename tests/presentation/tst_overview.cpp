/*
 * Checks the calculations behind the overview page without creating a window. Most tests store a
 * few values in a fake document, wrap its reader together with the catalogue and formats in a row
 * builder, and compare the computed rows or most-played items; the rank tests pass rank and score
 * text directly. Data functions supply the cases, many of them ties, missing values and numbers
 * outside the tables. The program's own main fixes the locale before anything runs, and the
 * expected share texts with a decimal comma depend on that.
 */
#include "fakepresentation.h"
#include "presentation/overview.h"
#include "presentation/tablerows.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Several keys that the tests need are left out on purpose of no entry: a lookup then yields the
// key itself, which is why some expected captions read like "Bfhq_lastbattle".
const FakeCatalogue &EnglishCatalogue() {
    static const FakeCatalogue catalogue({
        {u"RANK_0"_s, u"Private"_s},
        {u"RANK_1"_s, u"Private First Class"_s},
        {u"RANK_5"_s, u"Sergeant"_s},
        {u"RANK_6"_s, u"Staff Sergeant"_s},
        {u"RANK_7"_s, u"Gunnery Sergeant"_s},
        {u"RANK_21"_s, u"General"_s},
        {u"RANK_12"_s, u"RANK_Master Sergeant"_s},
        {u"HUD_HUD_NEW_UNLOCK"_s, u"NEW UNLOCK AVAILABLE"_s},
        {u"BFHQ_globalscore"_s, u"GLOBAL SCORE"_s},
        {u"BFHQ_enlisted"_s, u"ENLISTED"_s},
        {u"BFHQ_timeascommander"_s, u"TIME AS COMMANDER"_s},
        {u"BFHQ_medic"_s, u"Medic"_s},
        {u"BFHQ_transport"_s, u"Transport"_s},
        {u"BFHQ_defibrillator"_s, u"Defibrillator"_s},
        {u"HUD_LEVELNAME_Wake_Island_2007"_s, u"Wake Island 2007"_s},
        {u"ARMY_pla"_s, u"People's Liberation Army"_s},
        {u"BFHQ_KITINFO_ARMY_Seal"_s, u"Navy Seals"_s},
    });
    return catalogue;
}

} // namespace

class TestOverview : public QObject {
    Q_OBJECT

private slots:
    void rankBox_data();
    void rankBox();
    void rankBoxNotice_data();
    void rankBoxNotice();
    void personalInfoRows();
    void roleShares_data();
    void roleShares();
    void mostPlayedBox();
    void mostPlayedMissing();
    void favourites_data();
    void favourites();
    void weaponTag_data();
    void weaponTag();
    void mostPlayedArmy_data();
    void mostPlayedArmy();

private:
    ValueFormats m_formats = FakeFormats();
};

void TestOverview::rankBox_data() {
    QTest::addColumn<QString>("rank");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QList<int>>("progress"); // minimum, maximum, value, enabled
    QTest::addColumn<QString>("progressHint");
    QTest::addColumn<QList<int>>("fromScratch"); // minimum, maximum, value
    QTest::addColumn<QString>("fromScratchHint");

    QTest::newRow("rank 0, score 100") << u"0"_s << u"100"_s << QList<int>{0, 150, 100, 1}
                                       << u"Private(0)  -> Private First Class(150)"_s << QList<int>{0, 150, 100}
                                       << u"0 -> Private First Class(150)"_s;
    // The bracket comes from the thresholds around the score: 7000 lies between 5000 and 8000. The
    // second gauge shows the same value measured from 0.
    QTest::newRow("rank 5 at 7000 stays in its bracket")
        << u"5"_s << u"7000"_s << QList<int>{5000, 8000, 7000, 1} << u"Sergeant(5000)  -> Staff Sergeant(8000)"_s
        << QList<int>{0, 8000, 7000} << u"0 -> Staff Sergeant(8000)"_s;
    // 21000 has passed both 8000 and 20000. The gauge is then full, with its maximum equal to the
    // score, and the hint names the next rank alone, without any threshold.
    QTest::newRow("rank 5 at 21000 has earned two ranks")
        << u"5"_s << u"21000"_s << QList<int>{20000, 21000, 21000, 1} << u"-> Staff Sergeant"_s
        << QList<int>{0, 21000, 21000} << u"-> Staff Sergeant"_s;
    // 15000 has passed 8000 but not 20000, so the bracket is 8000 to 20000. The hint keeps the
    // name of the rank held, Sergeant, beside the threshold already passed.
    QTest::newRow("rank 5 at 15000 has earned the next rank")
        << u"5"_s << u"15000"_s << QList<int>{8000, 20000, 15000, 1} << u"Sergeant(8000) -> Gunnery Sergeant(20000) "_s
        << QList<int>{0, 20000, 15000} << u"0 -> Gunnery Sergeant(20000) "_s;
    // With no bracket for the score the gauge falls back to 0 of 1 and is disabled, while the hint
    // still shows the rank's own threshold of 200000.
    QTest::newRow("rank 21 above every bracket") << u"21"_s << u"250000"_s << QList<int>{0, 1, 0, 0}
                                                 << u"General(200000)  -> "_s << QList<int>{0, 1, 0} << u"0 -> "_s;
    QTest::newRow("negative score") << u"0"_s << u"-10"_s << QList<int>{0, 1, 0, 0}
                                    << u"Private(0)  -> Private First Class(150)"_s << QList<int>{0, 1, 0}
                                    << u"0 -> Private First Class(150)"_s;
    QTest::newRow("ranks the catalogue lacks read as numbers")
        << u"3"_s << u"900"_s << QList<int>{800, 2500, 900, 1} << u"3(800)  -> 4(2500)"_s << QList<int>{0, 2500, 900}
        << u"0 -> 4(2500)"_s;
    // A missing score counts as 0 and lands in the first bracket, 0 to 150. The missing rank
    // leaves its name empty in the hint but still leads on to rank 1.
    QTest::newRow("rank and score missing")
        << QString() << QString() << QList<int>{0, 150, 0, 1} << u"(0)  -> Private First Class(150)"_s
        << QList<int>{0, 150, 0} << u"0 -> Private First Class(150)"_s;
    // A score of 500 opens the bracket 500 to 800, so a threshold belongs to the bracket above it.
    // A rank outside the table has no next name, and the hint ends after the arrow.
    QTest::newRow("rank beyond the table") << u"30"_s << u"500"_s << QList<int>{500, 800, 500, 1} << u"30(500)  -> "_s
                                           << QList<int>{0, 800, 500} << u"0 -> "_s;
    QTest::newRow("negative rank") << u"-4"_s << u"500"_s << QList<int>{500, 800, 500, 1} << u"-4(500)  -> "_s
                                   << QList<int>{0, 800, 500} << u"0 -> "_s;
}

void TestOverview::rankBox() {
    QFETCH(QString, rank);
    QFETCH(QString, score);
    QFETCH(QList<int>, progress);
    QFETCH(QString, progressHint);
    QFETCH(QList<int>, fromScratch);
    QFETCH(QString, fromScratchHint);

    const RankBox box = ComputeRankBox(rank, score, u"0"_s, EnglishCatalogue());
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    // The enabled flag joins the list as 0 or 1.
    QCOMPARE((QList<int>{box.progress.minimum, box.progress.maximum, box.progress.value, box.progress.enabled}),
             progress);
    QCOMPARE(box.progress.hint, progressHint);
    QCOMPARE((QList<int>{box.fromScratch.minimum, box.fromScratch.maximum, box.fromScratch.value}), fromScratch);
    QCOMPARE(box.fromScratch.hint, fromScratchHint);
    // The key uses the rank text as it came, so a missing rank gives "ranks/rank_" and a negative
    // one "ranks/rank_-4".
    QCOMPARE(box.pictureKey, u"ranks/rank_"_s + rank);
}

void TestOverview::rankBoxNotice_data() {
    QTest::addColumn<QString>("chng");
    QTest::addColumn<QString>("notice");

    QTest::newRow("no change") << u"0"_s << QString();
    QTest::newRow("change") << u"1"_s << u"NEW UNLOCK AVAILABLE"_s;
    QTest::newRow("absent counts as a change") << QString() << u"NEW UNLOCK AVAILABLE"_s;
    // The comparison is on the text and not on the number: "00" is not "0", so the notice appears.
    QTest::newRow("not exactly 0") << u"00"_s << u"NEW UNLOCK AVAILABLE"_s;
}

void TestOverview::rankBoxNotice() {
    QFETCH(QString, chng);
    QFETCH(QString, notice);

    const RankBox box = ComputeRankBox(u"6"_s, u"9000"_s, chng, EnglishCatalogue());
    QCOMPARE(box.newUnlockText, notice);
    QCOMPARE(box.currentRankName, u"Staff Sergeant"_s);
    // The catalogue text for rank 12 itself starts with "RANK_", and RankName has to drop that
    // prefix.
    QCOMPARE(RankName(12, EnglishCatalogue()), u"Master Sergeant"_s);
}

void TestOverview::personalInfoRows() {
    FakeDocument document;
    document.Set(u"scor"_s, u"5230"_s);
    document.Set(u"jond"_s, u"1136073600"_s);
    document.Set(u"lbtl"_s, u"0"_s);
    document.Set(u"tcdr"_s, u"3725"_s);
    document.Set(u"time"_s, u"360000"_s);
    const StatRowBuilder builder(EnglishCatalogue(), m_formats, document.Reader());

    // The C locale is passed in so that the share reads "100.00", whatever this program's system
    // locale is.
    const StatRowList rows = PersonalInfoRows(builder, QLocale::c());
    QStringList captions;
    QStringList values;
    QList<int> icons;
    for (const StatRow &row : rows) {
        captions.append(row.caption);
        values.append(row.values.constFirst());
        icons.append(row.icon);
        // The loops below dereference the row data without a check, so a null has to stop the test
        // here.
        QVERIFY(row.data);
    }
    QCOMPARE(captions, (QStringList{u"Global score"_s, u"Enlisted"_s, u"Bfhq_lastbattle"_s, u"Time as commander"_s,
                                    u"Bfhq_timeassquadleader"_s, u"Bfhq_timeassquadmember"_s, u"Bfhq_timeaslonewolf"_s,
                                    u"Bfhq_1_timeinposition"_s}));
    // 3725 seconds read 01:02:05 and 360000 read 100:00:00. A last battle of 0 shows as empty and
    // not as 1970, and the role times that were not set are empty as well.
    QCOMPARE(values, (QStringList{u"5230"_s, u"01.01.2006"_s, QString(), u"01:02:05"_s, QString(), QString(), QString(),
                                  u"100:00:00"_s}));
    // Each -1 means that the row has no icon.
    QCOMPARE(icons, (QList<int>{16, -1, -1, 18, 28, -1, -1, -1}));

    const QColor green(0, 128, 0);
    const QList<QColor> colours{QColor(), QColor(), QColor(), QColor(128, 128, 0), green, green, QColor(0, 255, 255),
                                QColor()};
    for (qsizetype i = 0; i < rows.size(); ++i)
        QCOMPARE(rows.at(i).data->Font.colour, colours.at(i));
    // Every row has its own row data.
    QVERIFY(rows.at(4).data != rows.at(5).data);
    // Only the commander time is set, so it makes up the whole sum of the four roles: 100.00, and
    // bold as the longest.
    QCOMPARE(rows.at(3).values, (QStringList{u"01:02:05"_s, u"100.00"_s}));
    QVERIFY(rows.at(3).data->Font.bold);
}

void TestOverview::roleShares_data() {
    QTest::addColumn<QStringList>("times"); // tcdr, tsql, tsqm, tlwf
    QTest::addColumn<QStringList>("shares");
    QTest::addColumn<int>("boldRole");

    // The sum is 12600 seconds: 3600 is 28,57 percent, 7200 is 57,14 and 1800 is 14,29. A single
    // zero among other times still gets a share of 0,00.
    QTest::newRow("mixed") << QStringList{u"3600"_s, u"7200"_s, u"0"_s, u"1800"_s}
                           << QStringList{u"28,57"_s, u"57,14"_s, u"0,00"_s, u"14,29"_s} << 1;
    // "sixty" is no number and counts as 0, so the sum is 1260: 60 gives 4,76 and 600 gives 47,62.
    // Roles 1 and 2 tie, and just the first of them turns bold.
    QTest::newRow("tie goes to the earlier role") << QStringList{u"60"_s, u"600"_s, u"600"_s, u"sixty"_s}
                                                  << QStringList{u"4,76"_s, u"47,62"_s, u"47,62"_s, u"0,00"_s} << 1;
    // A sum of 0 leaves nothing to divide by, so no row gets a second value and no role is bold.
    QTest::newRow("all zero") << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s} << QStringList{} << -1;
    QTest::newRow("all absent") << QStringList{QString(), QString(), QString(), QString()} << QStringList{} << -1;
}

void TestOverview::roleShares() {
    QFETCH(QStringList, times);
    QFETCH(QStringList, shares);
    QFETCH(int, boldRole);

    const QStringList keys{u"tcdr"_s, u"tsql"_s, u"tsqm"_s, u"tlwf"_s};
    FakeDocument document;
    for (qsizetype i = 0; i < keys.size(); ++i)
        document.Set(keys.at(i), times.at(i));
    const StatRowBuilder builder(EnglishCatalogue(), m_formats, document.Reader());

    // The system locale of this test writes decimals with a comma.
    const StatRowList rows = PersonalInfoRows(builder);
    QCOMPARE(rows.size(), 8);
    QStringList shown;
    int bold = -1;
    for (int role = 0; role < 4; ++role) {
        // The four role rows follow global score, enlisted and last battle, so role 0 is row 3 and
        // role 3 is row 6.
        const StatRow &row = rows.at(3 + role);
        if (row.values.size() > 1)
            shown.append(row.values.at(1));
        if (row.data->Font.bold) {
            // Still -1 unless an earlier role was bold already, so a second bold row fails here.
            QCOMPARE(bold, -1);
            bold = role;
        }
    }
    QCOMPARE(shown, shares);
    QCOMPARE(bold, boldRole);
    for (const qsizetype other : {0, 1, 2, 7})
        QVERIFY(!rows.at(other).data->Font.bold);
}

// Each favourite comes as an id under one key and its time under a key that ends in that id, such
// as fkit = 3 with ktm-3. The army has no favourite key: it is found by comparing the army times,
// where 900 for army 2 beats 100 for army 0.
void TestOverview::mostPlayedBox() {
    FakeDocument document;
    document.Set(u"fkit"_s, u"3"_s);
    document.Set(u"ktm-3"_s, u"3725"_s);
    document.Set(u"fveh"_s, u"4"_s);
    document.Set(u"vtm-4"_s, u"60"_s);
    document.Set(u"fwea"_s, u"10"_s);
    document.Set(u"wtm-10"_s, u"59"_s);
    document.Set(u"fmap"_s, u"601"_s);
    document.Set(u"mtm-601"_s, u"7200"_s);
    document.Set(u"atm-0"_s, u"100"_s);
    document.Set(u"atm-2"_s, u"900"_s);
    const StatRowBuilder builder(EnglishCatalogue(), m_formats, document.Reader());

    const MostPlayed played = ComputeMostPlayed(builder);
    QCOMPARE(played.kit.name, u"Medic"_s);
    QCOMPARE(played.kit.pictureKey, u"kits/kit_3"_s);
    QCOMPARE(played.kit.timeText, u"01:02:05"_s);
    QCOMPARE(played.kit.tag, 3);
    QVERIFY(played.kit.handCursor);

    QCOMPARE(played.vehicleCategory.name, u"Transport"_s);
    QCOMPARE(played.vehicleCategory.pictureKey, u"vehicles/vehicles_4"_s);
    QCOMPARE(played.vehicleCategory.timeText, u"00:01:00"_s);
    QCOMPARE(played.vehicleCategory.tag, 4);
    QVERIFY(played.vehicleCategory.handCursor);

    QCOMPARE(played.weaponCategory.name, u"Defibrillator"_s);
    QCOMPARE(played.weaponCategory.pictureKey, u"weapons/weapon_10"_s);
    QCOMPARE(played.weaponCategory.timeText, u"00:00:59"_s);
    // The picture follows category 10, but the tag is the soldier variant that the category maps
    // to, here 1.
    QCOMPARE(played.weaponCategory.tag, 1);

    QCOMPARE(played.map.name, u"Wake Island 2007"_s);
    QCOMPARE(played.map.pictureKey, u"maps/map_601"_s);
    QCOMPARE(played.map.timeText, u"02:00:00"_s);
    QCOMPARE(played.map.tag, 601);
    QVERIFY(played.map.handCursor);

    QCOMPARE(played.army.name, u"People's Liberation Army"_s);
    QCOMPARE(played.army.pictureKey, u"army/hugeflag_2"_s);
    QCOMPARE(played.army.timeText, u"00:15:00"_s);
    QCOMPARE(played.army.tag, 2);
    // The code joins army, kit and weapon tag: army 2, kit 3 and variant 1 give "2_3_1".
    QCOMPARE(played.soldierCode, u"2_3_1"_s);

    // The army is named from its index even though this document holds no time for army 3.
    QCOMPARE(MostPlayedArmy(3, builder).name, u"Navy Seals"_s);
}

// Three ways to have no favourite: the kit and map keys are absent, the vehicle is no number, and
// weapon 5 has no time. All of them end in tag -1.
void TestOverview::mostPlayedMissing() {
    FakeDocument document;
    document.Set(u"fwea"_s, u"5"_s);
    document.Set(u"fveh"_s, u"seven"_s);
    const StatRowBuilder builder(EnglishCatalogue(), m_formats, document.Reader());

    const MostPlayed played = ComputeMostPlayed(builder);
    for (const MostPlayedItem *blank : {&played.kit, &played.vehicleCategory, &played.map}) {
        QCOMPARE(blank->tag, -1);
        QCOMPARE(blank->name, QString());
        QCOMPARE(blank->pictureKey, QString());
        QCOMPARE(blank->timeText, QString());
        QVERIFY(!blank->handCursor);
    }
    // A weapon without time is none either: the soldier view blanks, and neither soldier picture shows the hand.
    QCOMPARE(played.weaponCategory.tag, -1);
    QCOMPARE(played.soldierCode, u"-1_-1_-1"_s);
    QVERIFY(!played.weaponCategory.handCursor);
    QCOMPARE(played.army.tag, -1);
}

// Servers write 0 for "no favourite", which is also the first kit, vehicle, weapon, map and army: a favourite with no
// time in its table is none. A map the tables do not know is named by its id.
void TestOverview::favourites_data() {
    QTest::addColumn<QStringList>("values"); // key=value
    QTest::addColumn<QList<int>>("tags");    // kit, vehicle, weapon, map, army
    QTest::addColumn<QString>("mapName");
    QTest::addColumn<QString>("mapPicture");

    QTest::newRow("never played") << QStringList{u"fkit=0"_s,  u"fveh=0"_s,  u"fwea=0"_s,  u"fmap=0"_s,
                                                 u"ktm-0=0"_s, u"vtm-0=0"_s, u"wtm-0=0"_s, u"mtm-0=0"_s,
                                                 u"atm-0=0"_s, u"atm-1=0"_s, u"atm-2=0"_s}
                                  << QList<int>{-1, -1, -1, -1, -1} << QString() << QString();
    // Index 0 is valid once its time is above 0, so the tags are 0 and not -1. The catalogue has
    // no text for this map, and the key itself becomes the name.
    QTest::newRow("played, first of each table")
        << QStringList{u"fkit=0"_s,   u"fveh=0"_s,   u"fwea=0"_s,   u"fmap=0"_s,   u"ktm-0=60"_s,
                       u"vtm-0=60"_s, u"wtm-0=60"_s, u"mtm-0=60"_s, u"atm-0=60"_s, u"atm-1=0"_s}
        << QList<int>{0, 0, 0, 0, 0} << u"HUD_LEVELNAME_kubra_dam"_s << u"maps/map_0"_s;
    // The unknown map keeps its tag of 602 because it has a time, but it gets no picture key.
    QTest::newRow("a map of a later patch") << QStringList{u"fmap=602"_s, u"mtm-602=151200"_s}
                                            << QList<int>{-1, -1, -1, 602, -1} << u"Map 602"_s << QString();
}

void TestOverview::favourites() {
    QFETCH(QStringList, values);
    QFETCH(QList<int>, tags);
    QFETCH(QString, mapName);
    QFETCH(QString, mapPicture);

    FakeDocument document;
    // Splits at the first equals sign: "ktm-0=60" becomes key "ktm-0" and value "60".
    for (const QString &value : values)
        document.Set(value.section(u'=', 0, 0), value.section(u'=', 1));
    const StatRowBuilder builder(EnglishCatalogue(), m_formats, document.Reader());
    const MostPlayed played = ComputeMostPlayed(builder);
    QCOMPARE((QList<int>{played.kit.tag, played.vehicleCategory.tag, played.weaponCategory.tag, played.map.tag,
                         played.army.tag}),
             tags);
    QCOMPARE(played.map.name, mapName);
    QCOMPARE(played.map.pictureKey, mapPicture);
    for (const MostPlayedItem *item :
         {&played.kit, &played.vehicleCategory, &played.weaponCategory, &played.map, &played.army}) {
        if (item->tag == -1)
            QCOMPARE(item->name, QString());
    }
}

void TestOverview::weaponTag_data() {
    QTest::addColumn<QString>("fwea");
    QTest::addColumn<int>("tag");

    // Categories 0, 2 and 8 share variant 0, categories 1, 6 and 11 share variant 1, and 5, 9 and
    // 12 keep their own number as the tag.
    QTest::newRow("assault rifles") << u"0"_s << 0;
    QTest::newRow("grenade launcher") << u"1"_s << 1;
    QTest::newRow("carbines") << u"2"_s << 0;
    QTest::newRow("pistols") << u"5"_s << 5;
    QTest::newRow("at/aa") << u"6"_s << 1;
    QTest::newRow("shotguns") << u"8"_s << 0;
    QTest::newRow("knife") << u"9"_s << 9;
    QTest::newRow("explosives") << u"11"_s << 1;
    QTest::newRow("hand grenade") << u"12"_s << 12;
    QTest::newRow("outside the table") << u"13"_s << -1;
    QTest::newRow("negative") << u"-2"_s << -1;
    QTest::newRow("absent") << QString() << -1;
}

void TestOverview::weaponTag() {
    QFETCH(QString, fwea);
    QFETCH(int, tag);

    FakeDocument document;
    document.Set(u"fwea"_s, fwea);
    // The category gets a time, because one without time would be blank and hide what the table
    // says.
    document.Set(u"wtm-"_s + fwea, u"60"_s);
    const StatRowBuilder builder(EnglishCatalogue(), m_formats, document.Reader());
    QCOMPARE(MostPlayedWeaponCategory(builder).tag, tag);
}

void TestOverview::mostPlayedArmy_data() {
    QTest::addColumn<QStringList>("times"); // atm-0 to atm-9, null for absent
    QTest::addColumn<int>("army");

    // Ten null strings, which the test below takes as absent keys and does not store.
    QStringList none(10);
    QTest::newRow("no army has a time") << none << -1;
    QStringList tie = none;
    tie[1] = u"500"_s;
    tie[4] = u"500"_s;
    QTest::newRow("tie goes to the lower army") << tie << 1;
    QStringList last = none;
    // Text that is no number must not win, and neither may the zero set for army 9.
    last[0] = u"abc"_s;
    last[9] = u"0"_s;
    QTest::newRow("a zero time is none") << last << -1;
    // The row above has already copied the list, so changing it here affects only the next row.
    last[5] = u"1"_s;
    QTest::newRow("a second beats zeros") << last << 5;
    QStringList zeros(10, u"0"_s);
    QTest::newRow("all zero: never played") << zeros << -1;
}

void TestOverview::mostPlayedArmy() {
    QFETCH(QStringList, times);
    QFETCH(int, army);

    FakeDocument document;
    for (int i = 0; i < times.size(); ++i) {
        // A null entry leaves the key out of the document, which differs from storing an empty
        // text.
        if (!times.at(i).isNull())
            document.Set(u"atm-"_s + QString::number(i), times.at(i));
    }
    QCOMPARE(MostPlayedArmyIndex(document.Reader()), army);
}

// A main of its own replaces the QTEST_MAIN macro, because the environment has to be set before
// the application object and the first use of the system locale. The UTC zone keeps dates
// independent of the machine.
int main(int argc, char *argv[]) {
    // Shares are written with the system's decimal separator: make it a comma.
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("TZ", "UTC");
    QCoreApplication app(argc, argv);
    TestOverview test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_overview.moc"
