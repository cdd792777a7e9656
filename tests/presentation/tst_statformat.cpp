/*
 * Checks how raw stats become what the lists show: names for keys, formatted durations and dates,
 * ratios, colours, column widths, and rows with their painted and spoken texts. Most tests are
 * tables of input and expected output, run against a small fake catalogue and fixed value formats,
 * so no game files or system locale decide the result. The later tests build rows with
 * StatRowBuilder or by hand and ask the drawing helpers what each row would show.
 */
#include "fakepresentation.h"
#include "presentation/statfieldcatalogue.h"
#include "presentation/statformat.h"
#include "presentation/statrows.h"
#include "presentation/tablerows.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Built on the first call and shared by the tests after that; it is constant, so no test can
// change it for another.
const FakeCatalogue &EnglishCatalogue() {
    static const FakeCatalogue catalogue({
        {u"BFHQ_globalscore"_s, u"GLOBAL SCORE"_s},
        {u"HEADER_timeused"_s, u"TIME USED"_s},
        {u"HEADER_time"_s, u"TIME"_s},
        {u"BFHQ_kills"_s, u"KILLS"_s},
        {u"BFHQ_lightmachineguns"_s, u"LIGHT MACHINE GUNS"_s},
        {u"BFHQ_assaultrifles"_s, u"ASSAULT RIFLES"_s},
        {u"ARMY_pla"_s, u"PEOPLE'S LIBERATION ARMY"_s},
        {u"BFHQ_KITINFO_ARMY_Sas"_s, u"SAS"_s},
        {u"HUD_LEVELNAME_Wake_Island_2007"_s, u"WAKE ISLAND 2007"_s},
        {u"WEAPON_NAME_nshgr_flashbang"_s, u"FLASHBANG"_s},
        {u"MAP_kubra"_s, u"Kubra Dam"_s},
    });
    return catalogue;
}

// A row list of first values only; a null string stands for a row without values.
StatRowList RowsWithValues(const QStringList &values) {
    StatRowList rows;
    for (const QString &value : values) {
        StatRow row;
        // A null string leaves the row without values, while an empty one adds a single empty
        // value. GreatestRow has to cope with both.
        if (!value.isNull())
            row.values.append(value);
        rows.append(row);
    }
    return rows;
}

} // namespace

class TestStatFormat : public QObject {
    Q_OBJECT

private slots:
    void catalogueLists();
    void statDisplayName_data();
    void statDisplayName();
    void durationText_data();
    void durationText();
    void dateText_data();
    void dateText();
    void ratioValue_data();
    void ratioValue();
    void typeColour_data();
    void typeColour();
    void greatestRow_data();
    void greatestRow();
    void widenToLeast_data();
    void widenToLeast();
    void addStatRow();
    void twoColumnDrawing();
    void accessibleText_data();
    void accessibleText();

private:
    ValueFormats m_formats = FakeFormats();
};

void TestStatFormat::catalogueLists() {
    // The counts and the first and last entries pin the built-in tables, so an entry lost or added
    // by accident shows up here.
    QCOMPARE(StatLabels().size(), 84);
    QCOMPARE(StatTypes().size(), 54);
    QCOMPARE(StatLabels().constFirst(), u"scor=BFHQ_globalscore"_s);
    QCOMPARE(StatLabels().constLast(), u"de-8=KILLMESSAGE_WEAPON_zipline"_s);
    QCOMPARE(StatTypes().constLast(), u"lbtl=D"_s);
    QCOMPARE(StatLabel(u"CountryCode"_s), u"CREATE_country"_s);
    // An indexed family is listed under its prefix with the dash, and letter case is ignored.
    QCOMPARE(StatType(u"WAC-"_s), u"%"_s);
    QCOMPARE(StatType(u"pid"_s), QString());
    // An indexed key such as kkd-4 takes its type from its family, as the table need not list each
    // index.
    QCOMPARE(StatTypeLetter(u"kkd-4"_s), u"F"_s);
}

void TestStatFormat::statDisplayName_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("withCatalogue");
    QTest::addColumn<QString>("expected");

    // The catalogue writes GLOBAL SCORE in capitals; the name keeps only the first one.
    QTest::newRow("plain key") << u"scor"_s << true << u"Global score"_s;
    QTest::newRow("plain key, letter case ignored") << u"SCOR"_s << true << u"Global score"_s;
    // When the catalogue has no text, the key is put before its label, so the reader can still
    // tell which value it is.
    QTest::newRow("plain key, no catalogue") << u"scor"_s << false << u"scor - Bfhq_globalscore"_s;
    QTest::newRow("label that is no catalogue key: the built-in name") << u"pid"_s << true << u"Player ID"_s;
    QTest::newRow("label that is no catalogue key, no catalogue") << u"tgte"_s << false << u"Enemies targeted"_s;
    QTest::newRow("leaderboard column the catalogue lacks") << u"n"_s << true << u"Leaderboard position"_s;
    // This key has an entry of its own, so it is not split into a family and an index, and no
    // second part follows the name.
    QTest::newRow("whole indexed key listed") << u"de-6"_s << true << u"Flashbang"_s;
    // Index 3 names the weapon class and the family gives the caption; the two are joined by a
    // dash.
    QTest::newRow("weapon time") << u"wtm-3"_s << true << u"Light machine guns - Time used"_s;
    QTest::newRow("weapon time, no catalogue") << u"wtm-3"_s << false << u"wtm-3 - Header_timeused"_s;
    // An unreadable index counts as 0, which is assault rifles among the weapons.
    QTest::newRow("index not a number reads 0") << u"wtm-x"_s << true << u"Assault rifles - Time used"_s;
    // Armies find their names under two different prefixes: 2 under ARMY_ and 4 under
    // BFHQ_KITINFO_ARMY_.
    QTest::newRow("army 2 by ARMY_") << u"atm-2"_s << true << u"People's liberation army - Time"_s;
    QTest::newRow("army 4 by BFHQ_KITINFO_ARMY_") << u"atm-4"_s << true << u"Sas - Time"_s;
    QTest::newRow("army, no catalogue") << u"atm-4"_s << false << u"atm-4 - Header_time"_s;
    // Maps go by their id, 601 here, and not by their position in a list.
    QTest::newRow("map by id") << u"mtm-601"_s << true << u"Wake island 2007 - Time used"_s;
    QTest::newRow("map id without a name") << u"mtm-7"_s << true << u"mtm-7 - Time used"_s;
    // An index beyond its table must not be used to read it; the key itself takes the place of the
    // missing name.
    QTest::newRow("index outside its table") << u"wkl-99"_s << true << u"wkl-99 - Kills"_s;
    // The index is what follows the first dash, so this one reads -1 and must be caught like one
    // that is too large.
    QTest::newRow("negative index") << u"kkl--1"_s << true << u"kkl--1 - Kills"_s;
    QTest::newRow("unknown key") << u"xyzw"_s << true << QString();
    QTest::newRow("short unknown key") << u"ab"_s << true << QString();
    QTest::newRow("empty key") << QString() << true << QString();
}

void TestStatFormat::statDisplayName() {
    QFETCH(QString, key);
    QFETCH(bool, withCatalogue);
    QFETCH(QString, expected);

    const FakeCatalogue empty;
    QCOMPARE(StatDisplayName(key, withCatalogue ? EnglishCatalogue() : empty), expected);
}

void TestStatFormat::durationText_data() {
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("expected");

    // Zero, empty and unreadable input all give an empty text, so a list shows nothing instead of
    // 00:00:00.
    QTest::newRow("zero") << u"0"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("not a number") << u"abc"_s << QString();
    // 3725 = 1 x 3600 + 2 x 60 + 5.
    QTest::newRow("hours, minutes, seconds") << u"3725"_s << u"01:02:05"_s;
    // 360000 / 3600 = 100: the hours grow to three digits and do not turn into days.
    QTest::newRow("more than 99 hours") << u"360000"_s << u"100:00:00"_s;
}

void TestStatFormat::durationText() {
    QFETCH(QString, seconds);
    QFETCH(QString, expected);
    QCOMPARE(DurationText(seconds, m_formats), expected);
}

void TestStatFormat::dateText_data() {
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << u"0"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("not a number") << u"soon"_s << QString();
    // This second is midnight UTC on 1 January 2006, and at midnight the time of day is left out.
    QTest::newRow("midnight") << u"1136073600"_s << u"01.01.2006"_s;
    // 43200 seconds later, so noon of the same day, with the time written.
    QTest::newRow("with time") << u"1136116800"_s << u"01.01.2006 12:00:00"_s;
}

void TestStatFormat::dateText() {
    QFETCH(QString, seconds);
    QFETCH(QString, expected);
    QCOMPARE(DateText(seconds, m_formats), expected);
}

void TestStatFormat::ratioValue_data() {
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<double>("expected");

    QTest::newRow("10:4") << u"10:4"_s << 2.5;
    // A divisor of 0 is not divided by; the kills stand as the ratio.
    QTest::newRow("no deaths: the kills") << u"30:0"_s << 30.0;
    QTest::newRow("no kills, no deaths") << u"0:0"_s << 0.0;
    // Without a colon there is no ratio, so the result is 0 and not 12.
    QTest::newRow("plain number") << u"12"_s << 0.0;
    QTest::newRow("plain zero") << u"0"_s << 0.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("kills not a number") << u"x:4"_s << 0.0;
    // Unreadable deaths count as 0, which leaves the kills, as for 30:0.
    QTest::newRow("deaths not a number") << u"10:x"_s << 10.0;
    // Only the first colon splits, so the deaths read "4:2", which is no number, and the result is
    // 10 instead of 2.5.
    QTest::newRow("second colon") << u"10:4:2"_s << 10.0;
}

void TestStatFormat::ratioValue() {
    QFETCH(QString, ratio);
    QFETCH(double, expected);
    QCOMPARE(RatioValue(ratio), expected);
}

void TestStatFormat::typeColour_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QColor>("expected");

    const QColor cream(255, 251, 240);
    // The colour follows the type of the key's family. Keys with a count, a date, no type or no
    // entry at all share the cream colour.
    QTest::newRow("accuracy is red") << u"wac-7"_s << QColor(255, 0, 0);
    QTest::newRow("letter case ignored") << u"WAC-1"_s << QColor(255, 0, 0);
    QTest::newRow("time is lime") << u"wtm-0"_s << QColor(0, 255, 0);
    QTest::newRow("ratio is aqua") << u"kkd-2"_s << QColor(0, 255, 255);
    QTest::newRow("count is cream") << u"scor"_s << cream;
    QTest::newRow("date is cream") << u"jond"_s << cream;
    QTest::newRow("untyped is cream") << u"nick"_s << cream;
    QTest::newRow("unknown is cream") << u"countrycode"_s << cream;
}

void TestStatFormat::typeColour() {
    QFETCH(QString, key);
    QFETCH(QColor, expected);
    QCOMPARE(TypeColour(key), expected);
}

// A table's columns short of what their caption word or values need take it from the name column, then from the
// others, each keeping its own least.
void TestStatFormat::widenToLeast_data() {
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QList<int>>("least");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("all fit") << QList<int>{100, 50, 50} << QList<int>{50, 40, 50} << QList<int>{100, 50, 50};
    // The second column lacks 10 and the fourth 5, so the first gives 15 and goes from 100 to 85.
    // The sum of the widths stays 250.
    QTest::newRow("two short") << QList<int>{100, 50, 50, 50} << QList<int>{50, 60, 50, 55}
                               << QList<int>{85, 60, 50, 55};
    // The first column can spare only 10. The second is served first and takes its 5, and the
    // third gets the other 5 of the 10 it lacks.
    QTest::newRow("the names give no more than they spare")
        << QList<int>{60, 40, 40} << QList<int>{50, 45, 50} << QList<int>{50, 45, 45};
    // The second column lacks 15: the first gives 5, down to its least of 65, and the third gives
    // the other 10 of its 20 to spare.
    QTest::newRow("then the others with room to spare")
        << QList<int>{70, 40, 60} << QList<int>{65, 55, 40} << QList<int>{65, 55, 50};
    // Both columns are below their least, so nothing moves; the widths are never grown past their
    // sum.
    QTest::newRow("nobody to spare") << QList<int>{50, 40} << QList<int>{60, 60} << QList<int>{50, 40};
    QTest::newRow("no columns") << QList<int>{} << QList<int>{} << QList<int>{};
}

void TestStatFormat::widenToLeast() {
    QFETCH(QList<int>, widths);
    QFETCH(QList<int>, least);
    QFETCH(QList<int>, expected);
    QCOMPARE(WidenToLeast(widths, least), expected);
}

void TestStatFormat::greatestRow_data() {
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("expected");

    // The kind travels through the table as an int and is cast back in the test.
    const int plain = int(RowValueKind::Plain);
    QTest::newRow("tie keeps the earlier") << QStringList{u"12"_s, u"12"_s, u"5"_s} << plain << 0;
    QTest::newRow("later greater wins") << QStringList{u"5"_s, u"12"_s, u"12"_s} << plain << 1;
    // -1 means that no row wins, for an empty list as well as for rows without a readable value.
    QTest::newRow("rows without values") << QStringList{QString(), QString()} << plain << -1;
    QTest::newRow("no row") << QStringList{} << plain << -1;
    QTest::newRow("non-numbers never win") << QStringList{u"abc"_s, u""_s} << plain << -1;
    // Even a negative number wins over text, so unreadable values cannot be treated as 0.
    QTest::newRow("a number beats a non-number") << QStringList{u"abc"_s, u"-3"_s} << plain << 1;
    QTest::newRow("durations") << QStringList{u"00:10:00"_s, u"01:00:00"_s, u""_s} << int(RowValueKind::Duration) << 1;
    // As plain text 31.12.2005 would be the greatest; the values have to be read as dates for
    // 02.01.2006 to win.
    QTest::newRow("dates") << QStringList{u"01.01.2006"_s, u"02.01.2006"_s, u"31.12.2005"_s} << int(RowValueKind::Date)
                           << 1;
}

void TestStatFormat::greatestRow() {
    QFETCH(QStringList, values);
    QFETCH(int, kind);
    QFETCH(int, expected);

    const StatRowList rows = RowsWithValues(values);
    // GreatestRow looks only at the rows whose indexes it is given; here that is all of them.
    QList<qsizetype> all;
    for (qsizetype i = 0; i < rows.size(); ++i)
        all.append(i);
    QCOMPARE(GreatestRow(rows, all, static_cast<RowValueKind>(kind), m_formats), expected);
}

void TestStatFormat::addStatRow() {
    FakeDocument document;
    document.Set(u"jond"_s, u"0"_s);
    document.Set(u"fmap"_s, u"kubra"_s);
    const StatRowBuilder builder(EnglishCatalogue(), m_formats, document.Reader());

    StatRowList rows;
    const RowDataPtr shared = MakeRowData(u"3"_s);
    // The document holds kubra for fmap. The prefix MAP_ turns it into the catalogue key
    // MAP_kubra, whose text becomes the value. The caption key is found although its letter case
    // differs, and the call returns the index of the new row.
    const qsizetype localized = builder.AddDocumentStatRow(rows, 0, u"HEADER_TIME"_s, u"fmap"_s, shared, 7,
                                                           {RowValueKind::Localized, u"MAP_"_s, {}, {}});
    QCOMPARE(localized, 0);
    QCOMPARE(rows.at(0).caption, u"Time"_s);
    QCOMPARE(rows.at(0).icon, 7);
    QCOMPARE(rows.at(0).values, QStringList{u"Kubra Dam"_s});
    QCOMPARE(rows.at(0).data, shared);

    // The pattern goes everywhere, whatever its letter case; the date of 0 goes away with it.
    builder.AddStatRow(rows, u"label"_s, u"Ab-aB-AB"_s, shared, -1, {RowValueKind::Plain, {}, u"ab"_s, u"x"_s});
    QCOMPARE(rows.at(1).values, QStringList{u"x-x-x"_s});
    QCOMPARE(rows.at(1).caption, u"Label"_s);
    builder.AddDocumentStatRow(rows, 0, u"BFHQ_enlisted"_s, u"jond"_s, MakeRowData(), -1,
                               {RowValueKind::Date, {}, m_formats.epochZeroText, {}});
    // The row keeps one empty value and is not left without values. A duration of 0 below ends the
    // same way.
    QCOMPARE(rows.at(2).values, QStringList{QString()});
    builder.AddStatRow(rows, u"label"_s, u"0"_s, MakeRowData(), -1, {RowValueKind::Duration, {}, {}, {}});
    QCOMPARE(rows.at(3).values, QStringList{QString()});

    // Shared row data turns both rows bold at once.
    shared->Font.bold = true;
    QVERIFY(CaptionBold(rows.at(0).data.get()));
    QVERIFY(CaptionBold(rows.at(1).data.get()));
}

void TestStatFormat::twoColumnDrawing() {
    const QColor listColour(0, 0, 0);
    TRowData plain;
    TRowData olive;
    olive.Font.colour = QColor(128, 128, 0);
    // Row data whose colour was never set draws in light grey, while a colour of its own is kept.
    // The list's colour is used only when there is no row data.
    QCOMPARE(CaptionColour(&plain, listColour), QColor(210, 210, 210));
    QCOMPARE(CaptionColour(&olive, listColour), QColor(128, 128, 0));
    QCOMPARE(CaptionColour(nullptr, listColour), listColour);
    QVERIFY(!CaptionBold(nullptr));

    StatRow row;
    row.values = QStringList{u"12"_s};
    // A second value is needed for a percentage.
    QVERIFY(!DrawsPercentage(row, u"lvBFHQ_2_combat"_s));
    row.values.append(u"37,50"_s);
    QVERIFY(DrawsPercentage(row, u"lvBFHQ_2_combat"_s));
    QCOMPARE(PercentageText(row), u"37,50 %"_s);
    // In these two lists the second value is not a percentage, so the list name decides along with
    // the values.
    QVERIFY(!DrawsPercentage(row, u"lvBFHQ_2_opponent"_s));
    QVERIFY(!DrawsPercentage(row, u"lvBFHQ_2_victim"_s));
    QCOMPARE(CountryFlagCode(row), QString());

    row.values = QStringList{u"Anna"_s, u"countrycode=de"_s};
    // A second value that starts with countrycode= asks for a flag and must not be drawn as a
    // percentage.
    QVERIFY(!DrawsPercentage(row, u"lvBFHQ_1_personalinfo"_s));
    QCOMPARE(CountryFlagCode(row), u"de"_s);
    // With no code after the equals sign there is no flag, but the text still does not turn into a
    // percentage.
    row.values = QStringList{u"Anna"_s, u"CountryCode="_s};
    QVERIFY(!DrawsPercentage(row, u"lvBFHQ_1_personalinfo"_s));
    QCOMPARE(CountryFlagCode(row), QString());
}

void TestStatFormat::accessibleText_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("read");
    const QString info = u"lvBFHQ_1_personalinfo"_s;
    QTest::addRow("value") << info << QStringList{u"71842"_s} << u"Global score, 71842"_s;
    QTest::addRow("value and percentage")
        << info << QStringList{u"01:02:05"_s, u"37,50"_s} << u"Global score, 01:02:05, 37,50 %"_s;
    // An empty value adds nothing, not even a comma, so a screen reader does not announce a gap.
    QTest::addRow("empty value") << info << QStringList{QString()} << u"Global score"_s;
    QTest::addRow("no values") << info << QStringList{} << u"Global score"_s;
    // The PID is stored in the row but not painted, so it is not read out either.
    QTest::addRow("PID of the opponent list, not drawn")
        << u"lvBFHQ_2_opponent"_s << QStringList{u"12"_s, u"45183207"_s} << u"Global score, 12"_s;
    QTest::addRow("country drawn as a flag")
        << info << QStringList{u"NO"_s, u"countrycode=NO"_s} << u"Global score, NO"_s;
}

void TestStatFormat::accessibleText() {
    QFETCH(QString, list);
    QFETCH(QStringList, values);
    QFETCH(QString, read);
    StatRow row;
    row.caption = u"Global score"_s;
    row.values = values;
    // PaintedTexts picks what the list would draw and AccessibleText joins it, so what is read out
    // follows what is seen.
    QCOMPARE(AccessibleText(PaintedTexts(row, list)), read);
}

QTEST_GUILESS_MAIN(TestStatFormat)
#include "tst_statformat.moc"
