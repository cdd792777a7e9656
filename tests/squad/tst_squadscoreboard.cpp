/*
 * Checks how a squad's stats become a scoreboard and how that board is shown and exported. Lists
 * of "key=value" strings, one list per member, go through BuildSquadScoreboard into rows; a row's
 * name then goes through SquadRow for its kind and label, and that kind with a member's raw value
 * goes through SquadCell for a text or a picture. Labels and cells read the same fixed catalogue
 * of texts, so a change to one of its entries can alter the results expected in several tables.
 * Expected pictures are loaded from the program's resources, and a separate test makes sure that
 * they exist.
 */
#include "gamedata/resourcepictures.h"
#include "squad/squadcells.h"
#include "squad/squadscoreboard.h"
#include "tests/presentation/fakepresentation.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Lets the test tables store the enum as a column value. The macro specialises a Qt template, so
// it has to stand outside the unnamed namespace and before the first use in a column.
Q_DECLARE_METATYPE(SquadRowKind)

namespace {

// Rows as "name" followed by one value per member.
using Rows = QList<QStringList>;

// Puts the name in front of the values, so that one comparison covers row order, spelling and
// cells: "kill" with values 0, 3, 0 becomes {"kill", "0", "3", "0"}.
Rows RowsOf(const SquadScoreboard &board) {
    Rows rows;
    for (const SquadScoreRow &row : board.rows)
        rows.append(QStringList{row.name} + row.values);
    return rows;
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// What it lacks matters too: the cases for a ribbon or badge "the catalogue lacks" expect the
// built-in name, and would change if 190105 or 031113 were added here.
const FakeCatalogue &Catalogue() {
    static const FakeCatalogue catalogue({
        {u"BFHQ_globalscore"_s, u"GLOBAL SCORE"_s},
        {u"KILLMESSAGE_WEAPON_protecta"_s, u"Protecta shotgun"_s},
        {u"AWARD_Name_1031105_1"_s, u"BASIC KNIFE COMBAT BADGE"_s},
        {u"AWARD_Name_1031105_2"_s, u"VETERAN KNIFE COMBAT BADGE"_s},
        {u"AWARD_Name_2051902"_s, u"GOLD STAR"_s},
        {u"AWARDS_MEDALS_basic"_s, u"BASIC"_s},
        {u"AWARDS_MEDALS_veteran"_s, u"VETERAN"_s},
        {u"AWARDS_MEDALS_expert"_s, u"EXPERT"_s},
        {u"IDS__DialogId_12070_ControlId_6"_s, u"&Unlocked"_s},
        {u"IDS__DialogId_12070_ControlId_9"_s, u"Loc&ked & gone"_s},
    });
    return catalogue;
}

QImage RankPicture(int number) {
    return LoadImageList(ImageList::Ranks).value(number);
}

// The image stays null when nothing is loaded for the code; picturesExist relies on this for "QQ".
QImage FlagPicture(const QString &code) {
    QImage flag;
    LoadResourcePng(code, flag);
    return flag;
}

} // namespace

// Qt Test runs a slot ending in _data first, then its partner once per table row. QFETCH finds a
// column by its name and needs the same type, so both must be changed together.
class TestSquadScoreboard final : public QObject {
    Q_OBJECT

private slots:
    // Rows in the order names are first met, member by member, each cell "0" until its member has the name.
    void build_data() {
        // Rows is an alias of the same list type, so the compiler will not notice input and
        // expected rows being swapped.
        QTest::addColumn<QList<QStringList>>("flattened");
        QTest::addColumn<Rows>("rows");

        QTest::addRow("empty roster") << QList<QStringList>() << Rows();
        // The row a031105_2 is first met at the second member, so the first member's cell has to
        // be filled with "0" afterwards.
        QTest::addRow("an award only the second member has")
            << QList<QStringList>{{u"nick=A"_s, u"a031105=1"_s, u"a031105_1=100"_s},
                                  {u"nick=B"_s, u"a031105=2"_s, u"a031105_1=90"_s, u"a031105_2=200"_s}}
            << Rows{{u"nick"_s, u"A"_s, u"B"_s},
                    {u"a031105"_s, u"1"_s, u"2"_s},
                    {u"a031105_1"_s, u"100"_s, u"90"_s},
                    {u"a031105_2"_s, u"0"_s, u"200"_s}};
        // The second member lists kill before scor, yet scor stays first because the first member
        // already opened that row.
        QTest::addRow("first met, member by member")
            << QList<QStringList>{{u"scor=1"_s}, {u"kill=3"_s, u"scor=2"_s}, {u"deth=4"_s}}
            << Rows{{u"scor"_s, u"1"_s, u"2"_s, u"0"_s},
                    {u"kill"_s, u"0"_s, u"3"_s, u"0"_s},
                    {u"deth"_s, u"0"_s, u"0"_s, u"4"_s}};
        // The row keeps the spelling met first, here "Scor".
        QTest::addRow("names match without regard to letter case")
            << QList<QStringList>{{u"Scor=1"_s}, {u"scor=2"_s}} << Rows{{u"Scor"_s, u"1"_s, u"2"_s}};
        QTest::addRow("a name twice in one document: the later value")
            << QList<QStringList>{{u"pid=7"_s, u"nick=Old"_s, u"pid=7"_s, u"nick=New"_s}}
            << Rows{{u"pid"_s, u"7"_s}, {u"nick"_s, u"New"_s}};
        QTest::addRow("the same player twice")
            << QList<QStringList>{{u"scor=5"_s, u"error=Bad PID"_s}, {u"scor=5"_s, u"error=Bad PID"_s}}
            << Rows{{u"scor"_s, u"5"_s, u"5"_s}, {u"error"_s, u"Bad PID"_s, u"Bad PID"_s}};
        // Only the first "=" separates name from value.
        QTest::addRow("a value holding =") << QList<QStringList>{{u"nick=a=b"_s}} << Rows{{u"nick"_s, u"a=b"_s}};
    }

    void build() {
        QFETCH(QList<QStringList>, flattened);
        QFETCH(Rows, rows);
        const SquadScoreboard board = BuildSquadScoreboard(flattened);
        // Checked apart from the rows, which show the number of members only through the length of
        // their values, and not at all when there are no rows.
        QCOMPARE(board.members, flattened.size());
        QCOMPARE(RowsOf(board), rows);
    }

    void lookups() {
        const SquadScoreboard board = BuildSquadScoreboard({{u"nick=A"_s, u"scor=3"_s}, {u"scor=4"_s}});
        QCOMPARE(board.RowOf(u"SCOR"_s), 1);
        QCOMPARE(board.RowOf(u"kill"_s), -1);
        // Two kinds of absence differ: a row that exists gives "0" for a member without the name,
        // while a name with no row gives an empty string.
        QCOMPARE(board.Value(u"nick"_s, 1), u"0"_s);
        QCOMPARE(board.Value(u"kill"_s, 0), QString());
    }

    // Quoted as the chart export quotes: a blank, a control character, a double quote or a comma.
    void csv() {
        const SquadScoreboard board =
            BuildSquadScoreboard({{u"nick=Rime Halla"_s, u"kkd-0=7:2"_s}, {u"nick=a,\"b\""_s, u"error=Bad PID"_s}});
        // The heading takes the nicknames passed in, not the nick row. A double quote is doubled
        // inside the quoted field, so a,"b" is written as "a,""b""", while 7:2 needs no quotes.
        QCOMPARE(SquadScoreboardCsv({u"Rime Halla"_s, u"a,\"b\""_s}, board), u"name,\"Rime Halla\",\"a,\"\"b\"\"\"\n"
                                                                             u"nick,\"Rime Halla\",\"a,\"\"b\"\"\"\n"
                                                                             u"kkd-0,7:2,0\n"
                                                                             u"error,0,\"Bad PID\"\n"_s);
        QCOMPARE(SquadScoreboardCsv({}, BuildSquadScoreboard({})), u"name\n"_s);
    }

    void rows_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<SquadRowKind>("kind");
        QTest::addColumn<QString>("label");

        QTest::addRow("stat key") << u"scor"_s << SquadRowKind::Stat << u"Global score"_s;
        // With no text for the header, its key is shown after the row's name.
        QTest::addRow("indexed key the catalogue lacks")
            << u"kkd-0"_s << SquadRowKind::Stat << u"kkd-0 - Header_kdratio"_s;
        QTest::addRow("error") << u"error"_s << SquadRowKind::Stat << u"Fetch error"_s;
        QTest::addRow("unlock") << u"a1"_s << SquadRowKind::Unlock << u"Protecta shotgun"_s;
        QTest::addRow("short name that is no unlock") << u"n"_s << SquadRowKind::Stat << u"Leaderboard position"_s;
        QTest::addRow("name nothing knows") << u"xyzw"_s << SquadRowKind::Stat << u"xyzw"_s;
        // Labels that are no key of the game's texts, and columns the stat catalogue does not list.
        QTest::addRow("PID") << u"pid"_s << SquadRowKind::Stat << u"Player ID"_s;
        QTest::addRow("targets") << u"tgte"_s << SquadRowKind::Stat << u"Enemies targeted"_s;
        QTest::addRow("driver kill assists") << u"dkas"_s << SquadRowKind::Stat << u"Driver kill assists"_s;
        QTest::addRow("bans") << u"ban"_s << SquadRowKind::Stat << u"Bans"_s;
        QTest::addRow("leaderboard time") << u"totaltime"_s << SquadRowKind::Stat << u"Leaderboard time played"_s;
        QTest::addRow("demotion, letter case ignored") << u"DECR"_s << SquadRowKind::Stat << u"Demotion"_s;
        // Members may hold different levels of one badge, so the shared label replaces the level
        // word with dots and each cell names the level instead.
        QTest::addRow("badge level: its level word gives way")
            << u"a031105"_s << SquadRowKind::BadgeLevel << u"... knife combat badge"_s;
        QTest::addRow("badge date") << u"a031105_2"_s << SquadRowKind::AwardDate << u"Veteran knife combat badge"_s;
        QTest::addRow("medal") << u"b051902"_s << SquadRowKind::AwardDate << u"Gold star"_s;
        // Game files older than an award: the built-in English name.
        QTest::addRow("ribbon the catalogue lacks")
            << u"c190105"_s << SquadRowKind::AwardDate << u"Aerial service ribbon"_s;
        QTest::addRow("badge level the catalogue lacks")
            << u"a031113"_s << SquadRowKind::BadgeLevel << u"... medic combat badge"_s;
        QTest::addRow("badge date the catalogue lacks")
            << u"a031113_3"_s << SquadRowKind::AwardDate << u"Expert medic combat badge"_s;
    }

    void rows() {
        QFETCH(QString, name);
        QFETCH(SquadRowKind, kind);
        QFETCH(QString, label);
        const SquadRowView row = SquadRow(name, Catalogue());
        QCOMPARE(row.kind, kind);
        QCOMPARE(row.label, label);
    }

    // What a member's value shows, by its row: the type letters, awards, unlocks and pictures.
    void cells_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QImage>("picture");

        // Fixed locales keep the decimal sign independent of the machine's settings.
        const QLocale point(QLocale::English, QLocale::UnitedStates);
        const QLocale comma(QLocale::German, QLocale::Germany);
        // A ratio is kills divided by deaths, 7:2 giving 3.50; with zero deaths the kills stand
        // undivided, so 10:0 gives 10.00.
        QTest::addRow("ratio 10:0: the kills") << u"kkd-0"_s << u"10:0"_s << point << u"10.00"_s << QImage();
        QTest::addRow("ratio 7:2") << u"wkd-3"_s << u"7:2"_s << point << u"3.50"_s << QImage();
        QTest::addRow("ratio 7:2, decimal comma") << u"vkd-1"_s << u"7:2"_s << comma << u"3,50"_s << QImage();
        QTest::addRow("ospm 1.25") << u"ospm"_s << u"1.25"_s << point << u"1.25"_s << QImage();
        QTest::addRow("ospm 1.25, decimal comma") << u"ospm"_s << u"1.25"_s << comma << u"1,25"_s << QImage();
        QTest::addRow("fraction missing") << u"klpm"_s << u"0"_s << point << u"0.00"_s << QImage();
        QTest::addRow("fraction not a number") << u"dtpr"_s << u"inf"_s << point << u"0.00"_s << QImage();
        QTest::addRow("percentage") << u"wac-2"_s << u"42.5"_s << point << u"42.5%"_s << QImage();
        // 86400 seconds are one day after the start of 1 January 1970 UTC.
        QTest::addRow("date") << u"jond"_s << u"86400"_s << point << u"02.01.1970"_s << QImage();
        QTest::addRow("date missing") << u"lbtl"_s << u"0"_s << point << QString() << QImage();
        // 3725 is 1 x 3600 + 2 x 60 + 5.
        QTest::addRow("duration") << u"time"_s << u"3725"_s << point << u"01:02:05"_s << QImage();
        QTest::addRow("duration of zero") << u"tcdr"_s << u"0"_s << point << u"0"_s << QImage();
        // Hours are not carried over into days: 360000 / 3600 is 100.
        QTest::addRow("duration of 100 hours") << u"atm-1"_s << u"360000"_s << point << u"100:00:00"_s << QImage();
        // Seconds without the type letter of durations.
        QTest::addRow("leaderboard time") << u"totaltime"_s << u"2345678"_s << point << u"651:34:38"_s << QImage();
        QTest::addRow("leaderboard time of zero") << u"TotalTime"_s << u"0"_s << point << u"0"_s << QImage();
        QTest::addRow("count") << u"scor"_s << u"71842"_s << point << u"71842"_s << QImage();
        QTest::addRow("text") << u"nick"_s << u"Rime Halla"_s << point << u"Rime Halla"_s << QImage();
        QTest::addRow("error") << u"error"_s << u"Bad PID"_s << point << u"Bad PID"_s << QImage();
        QTest::addRow("rank 5") << u"rank"_s << u"5"_s << point << QString() << RankPicture(5);
        QTest::addRow("top victim's rank") << u"mvrs"_s << u"12"_s << point << QString() << RankPicture(12);
        // A value that is no number falls back to the picture of rank 0, whereas a number without
        // a picture, such as 25 below, is shown as text.
        QTest::addRow("rank not a number") << u"vmrs"_s << u"x"_s << point << QString() << RankPicture(0);
        QTest::addRow("rank without a picture") << u"rank"_s << u"25"_s << point << u"25"_s << QImage();
        // The value is in lower case and the picture's code in upper case, so the lookup must
        // bridge the two.
        QTest::addRow("flag") << u"countrycode"_s << u"no"_s << point << QString() << FlagPicture(u"NO"_s);
        QTest::addRow("unknown flag") << u"countrycode"_s << u"QQ"_s << point << u"QQ"_s << QImage();
        QTest::addRow("badge level 2") << u"a031105"_s << u"2"_s << point << u"Veteran"_s << QImage();
        QTest::addRow("badge level missing") << u"a031105"_s << u"0"_s << point << QString() << QImage();
        // The catalogue has words for three levels; 0 and 4 lie on either side of them and leave
        // the cell empty.
        QTest::addRow("badge level 4") << u"a031105"_s << u"4"_s << point << QString() << QImage();
        QTest::addRow("badge date") << u"a031105_1"_s << u"86400"_s << point << u"02.01.1970"_s << QImage();
        QTest::addRow("medal missing") << u"b051902"_s << u"0"_s << point << QString() << QImage();
        QTest::addRow("unlocked") << u"a1"_s << u"on"_s << point << u"Unlocked"_s << QImage();
        QTest::addRow("locked: the first & only goes")
            << u"a1"_s << u"off"_s << point << u"Locked & gone"_s << QImage();
        // A member without the row has "0", which reads as locked just as "off" does.
        QTest::addRow("unlock missing") << u"e55"_s << u"0"_s << point << u"Locked & gone"_s << QImage();
    }

    void cells() {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QFETCH(QImage, picture);
        const ValueFormats formats = FakeFormats();
        const SquadCellContext context{Catalogue(), formats, locale};
        // The kind comes from SquadRow instead of the table, so a name classified wrongly shows up
        // here as well.
        const SquadCellView cell = SquadCell(name, SquadRow(name, Catalogue()).kind, value, context);
        QCOMPARE(cell.text, text);
        QCOMPARE(cell.picture.isNull(), picture.isNull());
        QCOMPARE(cell.picture, picture);
    }

    // Guards the picture cases of cells: were the resources missing, both expected and actual
    // images could be null and still compare equal. Ranks 5 and 6 must differ, or a picture taken
    // by the wrong number could pass.
    void picturesExist() {
        QVERIFY(!RankPicture(5).isNull());
        QVERIFY(RankPicture(5) != RankPicture(6));
        QVERIFY(!FlagPicture(u"NO"_s).isNull());
        QVERIFY(FlagPicture(u"QQ"_s).isNull());
    }
};

QTEST_MAIN(TestSquadScoreboard)
#include "tst_squadscoreboard.moc"
