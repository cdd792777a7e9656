/*
 * Checks how award criteria and a player's statistics become next-step rows and complete award
 * details. The first tests feed single criteria lines through ReadCriteriaLine and
 * EvaluateCheckLine, then look at how a row is coloured and split into columns. Later ones build a
 * statistics document, hand it over through Sources() and compare the AwardDetail made for a
 * clicked control name. The catalogue, criteria and formats are shared constants built on first
 * use, while each test function makes its own document, so the tests do not depend on one
 * another's order.
 */
#include "awardfixtures.h"
#include "awards/awardprogress.h"
#include "tests/presentation/fakepresentation.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A function-local static is built on the first call, which lets Criteria() use the catalogue
// without relying on the initialisation order of globals. The texts feed exact comparisons further
// down: "KUBRA DAM", for example, appears in a row as "Kubra dam". Changing an entry here
// therefore changes expected captions, and adding a description for badge level 1 or 3 breaks
// badgeLevels, which expects the bare key for those levels.
const FakeCatalogue &Catalogue() {
    static const FakeCatalogue catalogue({
        {u"HUD_TEXT_MENU_SPAWN_KIT_ENGINEER"_s, u"ENGINEER"_s},
        {u"BFHQ_kills"_s, u"KILLS"_s},
        {u"HUD_TEXT_COMMANDER_TIMELEFT"_s, u"TIME LEFT"_s},
        {u"HEADER_time"_s, u"TIME"_s},
        {u"BFHQ_4_medals"_s, u"MEDALS"_s},
        {u"AWARDS_MEDALS_basic"_s, u"BASIC"_s},
        {u"HUD_TEAMNAME_mec"_s, u"MEC"_s},
        {u"BFHQ_wins"_s, u"WINS"_s},
        {u"EOR_3"_s, u"BEST ROUND"_s},
        {u"BFHQ_killstreak"_s, u"KILL STREAK"_s},
        {u"HUD_LEVELNAME_kubra_dam"_s, u"KUBRA DAM"_s},
        {u"AWARD_Name_1031105_1"_s, u"Basic Engineer"_s},
        {u"AWARD_Name_1031105_2"_s, u"Veteran Engineer"_s},
        {u"AWARD_Name_1031105_3"_s, u"Expert Engineer"_s},
        {u"AWARD_DESCRIPTION_1031105_2"_s, u"Engineer kills and hours."_s},
        {u"AWARD_Name_2051907"_s, u"Gold"_s},
        {u"AWARD_Name_2020719"_s, u"MEC Service"_s},
        {u"AWARD_DESCRIPTION_2051907"_s, u"First place."_s},
        {u"AWARD_Name_3271401"_s, u"EU Ribbon"_s},
    });
    return catalogue;
}

// Holds the built-in criteria with their labels taken from Catalogue(). Tests that need other
// requirements build their own AwardCriteria, as twoColumnRows does, and leave this shared one
// untouched.
const AwardCriteria &Criteria() {
    static const AwardCriteria criteria = AwardCriteria::Build(Catalogue());
    return criteria;
}

const ValueFormats &Formats() {
    static const ValueFormats formats = FakeFormats();
    return formats;
}

// Rows as "caption|state" with state note, met, missing or unknown.
QStringList Rows(const QList<NextStepRow> &rows) {
    // The position in this list is the numeric value of RequirementState, so the order must follow
    // the enum: note 0, met 1, missing 2, unknown 3. A new state needs a word here too, since at()
    // must not be given an index past the end.
    static const QStringList states{u"note"_s, u"met"_s, u"missing"_s, u"unknown"_s};
    QStringList shown;
    for (const NextStepRow &row : rows)
        shown.append(row.caption + u'|' + states.at(int(row.state)));
    return shown;
}

// Combines the test's own document with the three shared constants, so what varies between tests
// is the statistics and not the texts or formats.
AwardDetailSources Sources(const StatsDocument &document) {
    return {document, Criteria(), Catalogue(), Formats()};
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name plus
// "_data", which supplies its rows. Renaming one of a pair without the other leaves the test
// without its table.
class TestAwardProgress : public QObject {
    Q_OBJECT

private slots:
    void checkLine_data();
    void checkLine();
    void rowFonts();
    void twoColumnRows_data();
    void twoColumnRows();
    void badgeLevels_data();
    void badgeLevels();
    void ribbonGameArmedOnlyFromTheBoard_data();
    void ribbonGameArmedOnlyFromTheBoard();
    void medalNotHeld();
    void medalGroupLines_data();
    void medalGroupLines();
    void medalHeldSeveralTimes();
    void medalHeldOnceWithoutFirstDate();
    void ribbonNotHeld();
    void awardDatedZero();
    void expansionAndBoosterAwards();
    void unknownAwardsHaveNoSteps_data();
    void unknownAwardsHaveNoSteps();
    void detailByControlName_data();
    void detailByControlName();
};

// The letter after "=" selects the rule: n counts, t is a target in hours, s one in seconds, v a
// best value reached in one go. The columns hold kinds as int, and checkLine casts them back;
// QFETCH needs the same name and type as addColumn.
void TestAwardProgress::checkLine_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("value"); // of the stat in the document; absent when null
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<bool>("missing");

    const int badge = int(AwardKind::Badge);
    const int medal = int(AwardKind::Medal);
    const int ribbon = int(AwardKind::Ribbon);
    QTest::newRow("count partly done") << badge << u"wkl-9=n50#Kills"_s << u"20"_s << u"Kills : 30"_s << u"30"_s
                                       << true;
    // Reaching the target is enough for a count. The row stays in the list with 0 remaining, and
    // going past the target, 75 of 50, gives 0 as well and not -25.
    QTest::newRow("count reached") << badge << u"wkl-9=n50#Kills"_s << u"50"_s << u"Kills : 0"_s << u"0"_s << false;
    QTest::newRow("count passed") << badge << u"wkl-9=n50#Kills"_s << u"75"_s << u"Kills : 0"_s << u"0"_s << false;
    QTest::newRow("count absent") << medal << u"kill=n25000#Kills"_s << QString() << u"Kills : 25000"_s << u"25000"_s
                                  << true;
    // Text that is not a number counts as nothing done, so the full 25000 remains, the same as for
    // an absent statistic.
    QTest::newRow("count not a number") << medal << u"kill=n25000#Kills"_s << u"lots"_s << u"Kills : 25000"_s
                                        << u"25000"_s << true;
    // The target is in hours and the statistic in seconds: 15 h is 54000 s, less 36000 s leaves
    // 18000 s, shown as 05:00:00.
    QTest::newRow("time partly done") << badge << u"ktm-2=t15#Time left"_s << u"36000"_s << u"Time left : 05:00:00"_s
                                      << u"05:00:00"_s << true;
    // 200 h is 720000 s, so 719999 s leaves one second and the row is still missing. The
    // comparison has to be made in seconds, as rounding to hours would call this met.
    QTest::newRow("time one second short")
        << medal << u"time=t200#Time"_s << u"719999"_s << u"Time : 00:00:01"_s << u"00:00:01"_s << true;
    QTest::newRow("time reached") << medal << u"time=t200#Time"_s << u"720000"_s << u"Time : 00:00:00"_s
                                  << u"00:00:00"_s << false;
    // Hours do not roll over into days: 400 h with nothing played is shown as 400:00:00.
    QTest::newRow("time not started") << medal << u"time=t400#Time"_s << QString() << u"Time : 400:00:00"_s
                                      << u"400:00:00"_s << true;
    // A best value cannot be added up over several rounds, so the whole target of 100 remains and
    // not the difference of 20.
    QTest::newRow("medal best value below")
        << medal << u"abr-1=v100#Best"_s << u"80"_s << u"Best : 100"_s << u"100"_s << true;
    QTest::newRow("medal best value reached")
        << medal << u"abr-1=v100#Best"_s << u"100"_s << u"Best : 0"_s << u"0"_s << false;
    // The award kind changes the rule for v lines. A medal is met at the target, while a ribbon
    // has to beat it: 10 of 10 is still missing and 11 meets it. This is why EvaluateCheckLine
    // takes the kind.
    QTest::newRow("ribbon best value reached is not enough")
        << ribbon << u"bksk=v10#Streak"_s << u"10"_s << u"Streak : 10"_s << u"10"_s << true;
    QTest::newRow("ribbon best value beaten")
        << ribbon << u"bksk=v10#Streak"_s << u"11"_s << u"Streak : 0"_s << u"0"_s << false;
    // One second on the map is enough, so 0 and an absent statistic both leave 0:00:01. These
    // lines use a single hour digit, unlike the 00:00:01 of the t lines.
    QTest::newRow("map never played") << ribbon << u"mtm-0=s1#Kubra"_s << u"0"_s << u"Kubra : 0:00:01"_s << u"0:00:01"_s
                                      << true;
    QTest::newRow("map absent") << ribbon << u"mtm-0=s1#Kubra"_s << QString() << u"Kubra : 0:00:01"_s << u"0:00:01"_s
                                << true;
    QTest::newRow("map played") << ribbon << u"mtm-0=s1#Kubra"_s << u"1"_s << u"Kubra : 0:00:00"_s << u"0:00:00"_s
                                << false;
    // A code the evaluation does not know keeps its whole target and stays missing, even though
    // the statistic of 10 is above 5.
    QTest::newRow("unknown code") << ribbon << u"kill=x5#Odd"_s << u"10"_s << u"Odd : 5"_s << u"5"_s << true;
}

void TestAwardProgress::checkLine() {
    QFETCH(int, kind);
    QFETCH(QString, line);
    QFETCH(QString, value);
    QFETCH(QString, caption);
    QFETCH(QString, remaining);
    QFETCH(bool, missing);

    const CriteriaLine read = ReadCriteriaLine(line);
    AwardsDocument document;
    // A null value leaves the statistic out of the document altogether, which is a different case
    // from storing "0"; the map rows cover both.
    if (!value.isNull())
        document.Stat(read.name, value);
    const NextStepRow row = EvaluateCheckLine(read, AwardKind(kind), document, Formats());
    QCOMPARE(row.caption, caption);
    QCOMPARE(row.remaining, remaining);
    // The row keeps the key of the statistic it was measured against, "wkl-9" for the first data
    // row, so it can be traced back to its criteria line.
    QCOMPARE(row.statKey, read.name);
    QCOMPARE(row.state, missing ? RequirementState::Missing : RequirementState::Met);
}

// Ties each state to its colour: grey for a note, red for missing, cyan for met, yellow for
// unknown. Bold is reserved for unknown, which makes it stand out by more than colour.
void TestAwardProgress::rowFonts() {
    const auto font = [](RequirementState state) {
        const RowDataPtr data = NextStepRowData(NextStepRow{u"x"_s, state, {}, {}});
        return u"%1 %2 %3 %4"_s.arg(data->Font.colour.red())
            .arg(data->Font.colour.green())
            .arg(data->Font.colour.blue())
            .arg(data->Font.bold ? u"bold"_s : u"plain"_s);
    };
    QCOMPARE(font(RequirementState::Note), u"192 192 192 plain"_s);
    QCOMPARE(font(RequirementState::Missing), u"255 0 0 plain"_s);
    QCOMPARE(font(RequirementState::Met), u"0 255 255 plain"_s);
    QCOMPARE(font(RequirementState::Unknown), u"255 255 0 bold"_s);
}

void TestAwardProgress::twoColumnRows_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("colour");
    QTest::addRow("check: label left, what remains right")
        << u"ktm-2=t15#Time left"_s << u"36000"_s << u"Time left"_s << QStringList{u"05:00:00"_s} << u"#ff0000"_s;
    QTest::addRow("met check keeps its 0")
        << u"bksk=n10#Kill streak"_s << u"12"_s << u"Kill streak"_s << QStringList{u"0"_s} << u"#00ffff"_s;
    // The caption as a whole reads "Kills : total : 4". Cutting it at the first " : " would give
    // "Kills" and "total : 4", so the split has to respect the label and take just the remaining 5
    // - 1 = 4 as the value.
    QTest::addRow("a label that holds the separator itself")
        << u"kill=n5#Kills : total"_s << u"1"_s << u"Kills : total"_s << QStringList{u"4"_s} << u"#ff0000"_s;
    // A note may contain " : " too, but nothing was measured for it. Its text stays in one piece
    // and the list of values is empty.
    QTest::addRow("note: the caption alone")
        << u"IAR=Kills : 10"_s << QString() << u"Kills : 10"_s << QStringList{} << u"#c0c0c0"_s;
    QTest::addRow("placeholder: the caption alone")
        << u"???"_s << QString() << u"Unknown / Inconnu"_s << QStringList{} << u"#ffff00"_s;
}

void TestAwardProgress::twoColumnRows() {
    QFETCH(QString, line);
    QFETCH(QString, value);
    QFETCH(QString, caption);
    QFETCH(QStringList, values);
    QFETCH(QString, colour);
    const CriteriaLine read = ReadCriteriaLine(line);
    AwardsDocument document;
    NextStepRow row;
    // Check lines can be evaluated directly. Notes and placeholders go through a one-line criteria
    // table instead, with the ribbon id put in front of the line, because their rows come out of
    // the next-steps code.
    if (read.kind == CriteriaLineKind::Check) {
        document.Stat(read.name, value);
        row = EvaluateCheckLine(read, AwardKind::Badge, document, Formats());
    } else {
        const QList<NextStepRow> rows =
            RibbonNextSteps(AwardCriteria::Build(Catalogue(), ParseCriteriaTable(u"3271401 "_s + line)), u"3271401"_s,
                            document, Formats());
        // Has to come before constFirst(), which may not be called on an empty list; a failing
        // QCOMPARE leaves the test function.
        QCOMPARE(rows.size(), 1);
        row = rows.constFirst();
    }
    const StatRow shown = NextStepStatRow(row);
    QCOMPARE(shown.caption, caption);
    QCOMPARE(shown.values, values);
    // Stops the test before the next line dereferences a null pointer.
    QVERIFY(shown.data);
    QCOMPARE(shown.data->Font.colour.name(), colour);
    // What a screen reader hears is the whole line.
    QCOMPARE(PaintedTexts(shown, u"lvAwardNextStep"_s), QStringList{caption} + values);
}

void TestAwardProgress::badgeLevels_data() {
    QTest::addColumn<int>("held");            // highest level held, 0 for none
    QTest::addColumn<QString>("controlName"); // what was clicked
    QTest::addColumn<QString>("level");       // shown
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lastDate");
    QTest::addColumn<QStringList>("rows");

    const QString engineer = u"Engineer|note"_s;
    QTest::newRow("never earned: level 1 with the basic steps")
        << 0 << u"imgBadge1031105"_s << u"1"_s << u"Basic Engineer"_s << QString()
        << QStringList{engineer, u"Kills : 10|note"_s};
    // The board picture shows the highest level held, and the steps are those of the level after
    // it. With basic held, the veteran time of 15 h less the 10 h played leaves 05:00:00.
    QTest::newRow("basic held: the veteran steps")
        << 1 << u"imgBadge1031105"_s << u"1"_s << u"Basic Engineer"_s << u"28.06.2005 23:06:40"_s
        << QStringList{engineer, u"Kills : 20|note"_s, u"Time left : 05:00:00|missing"_s};
    // Expert needs 100 h, so the same 10 h leave 90:00:00. The kill lines are notes and show their
    // full number, whatever the statistics say.
    QTest::newRow("veteran held: the expert steps")
        << 2 << u"imgBadge1031105"_s << u"2"_s << u"Veteran Engineer"_s << u"29.06.2005 23:06:40"_s
        << QStringList{engineer, u"Kills : 40|note"_s, u"Time left : 90:00:00|missing"_s};
    QTest::newRow("expert held: complete")
        << 3 << u"imgBadge1031105"_s << u"3"_s << u"Expert Engineer"_s << u"30.06.2005 23:06:40"_s << QStringList{};
    // An entry that names a level shows that level and its own date, even when a higher one is
    // held. The steps follow the clicked level too: level 1 lists what veteran needs, although
    // expert is already held.
    QTest::newRow("strip entry of level 1, held at expert")
        << 3 << u"imgHistorique1031105_1"_s << u"1"_s << u"Basic Engineer"_s << u"28.06.2005 23:06:40"_s
        << QStringList{engineer, u"Kills : 20|note"_s, u"Time left : 05:00:00|missing"_s};
    QTest::newRow("strip label of level 2")
        << 3 << u"lblHistorique1031105_2"_s << u"2"_s << u"Veteran Engineer"_s << u"29.06.2005 23:06:40"_s
        << QStringList{engineer, u"Kills : 40|note"_s, u"Time left : 90:00:00|missing"_s};
    QTest::newRow("overview slot of level 3") << 3 << u"_imgHistorique1031105_3"_s << u"3"_s << u"Expert Engineer"_s
                                              << u"30.06.2005 23:06:40"_s << QStringList{};
}

void TestAwardProgress::badgeLevels() {
    QFETCH(int, held);
    QFETCH(QString, controlName);
    QFETCH(QString, level);
    QFETCH(QString, name);
    QFETCH(QString, lastDate);
    QFETCH(QStringList, rows);

    // Ten hours with the engineer kit: 15 hours needed for veteran, 100 for expert.
    const AwardsDocument document = AwardsDocument().Stat(u"ktm-2"_s, u"36000"_s).BadgeUpTo(u"1031105"_s, held);
    const AwardDetail detail = BadgeDetail(controlName, Sources(document));
    QCOMPARE(detail.kind, AwardKind::Badge);
    QCOMPARE(detail.id, u"1031105"_s);
    QCOMPARE(detail.level, level);
    // Badge pictures carry the level as a suffix, as in awards/ns/1031105_2. The medal key in
    // medalNotHeld is the bare id.
    QCOMPARE(detail.pictureKey, u"awards/ns/1031105_"_s + level);
    QCOMPARE(detail.name, name);
    // The catalogue describes only the veteran level; the others show their keys.
    QCOMPARE(detail.description,
             level == u"2" ? u"Engineer kills and hours."_s : u"AWARD_DESCRIPTION_1031105_"_s + level);
    // Badge levels carry no first date: it repeats the last.
    QCOMPARE(detail.dates.last, lastDate);
    QCOMPARE(detail.dates.first, lastDate);
    QCOMPARE(Rows(detail.nextSteps), rows);
    // A leading underscore marks an overview slot, and clicking one also asks for the awards tab.
    // The board pictures and strip entries have no underscore and leave the tab alone.
    QCOMPARE(detail.showAwardsTab, controlName.startsWith(u'_'));
    QCOMPARE(detail.sound.Entry, u"Sound\\Menu\\weaponSelect.wav"_s);
    QCOMPARE(detail.sound.Archive, u"mods\\bf2\\Common_client.zip"_s);
}

void TestAwardProgress::ribbonGameArmedOnlyFromTheBoard_data() {
    QTest::addColumn<int>("held");
    QTest::addColumn<QString>("controlName");
    QTest::addColumn<bool>("armed");

    // Three conditions have to hold together: the badge 1031406, expert level and the board
    // picture. Each of the following rows breaks one of them.
    QTest::newRow("board picture at expert") << 3 << u"imgBadge1031406"_s << true;
    QTest::newRow("board picture at veteran") << 2 << u"imgBadge1031406"_s << false;
    QTest::newRow("strip entry at expert") << 3 << u"imgHistorique1031406_3"_s << false;
    QTest::newRow("overview slot at expert") << 3 << u"_imgHistorique1031406_3"_s << false;
    QTest::newRow("another badge at expert") << 3 << u"imgBadge1031105"_s << false;
}

void TestAwardProgress::ribbonGameArmedOnlyFromTheBoard() {
    QFETCH(int, held);
    QFETCH(QString, controlName);
    QFETCH(bool, armed);

    // Both badges are raised to the same level, so the row for the other badge differs from the
    // first in its id alone and not in what is held.
    const AwardsDocument document = AwardsDocument().BadgeUpTo(u"1031406"_s, held).BadgeUpTo(u"1031105"_s, held);
    // The optional has three outcomes. A badge answers true or false, and false is a real answer
    // that differs from the nullopt of medals and ribbons below.
    QCOMPARE(BadgeDetail(controlName, Sources(document)).ribbonGameArmed, std::optional<bool>(armed));
    // Medals and ribbons leave it as it was.
    QCOMPARE(MedalDetail(u"imgMedals2051907"_s, Sources(document)).ribbonGameArmed, std::nullopt);
    QCOMPARE(RibbonDetail(u"imgRibbon3040109"_s, Sources(document)).ribbonGameArmed, std::nullopt);
}

void TestAwardProgress::medalNotHeld() {
    // Time met, best round missing, wins met: partly met.
    const AwardsDocument document =
        AwardsDocument().Stat(u"atm-1"_s, u"400000"_s).Stat(u"abr-1"_s, u"80"_s).Stat(u"awn-1"_s, u"150"_s);
    const AwardDetail detail = MedalDetail(u"imgMedals2020719"_s, Sources(document));
    QCOMPARE(detail.kind, AwardKind::Medal);
    QCOMPARE(detail.name, u"MEC Service"_s);
    QCOMPARE(detail.pictureKey, u"awards/ns/2020719"_s);
    QCOMPARE(detail.dates.last, QString());
    QCOMPARE(detail.dates.first, QString());
    // Rows stay in criteria order, and met ones are kept beside missing ones. The best round of 80
    // leaves the whole 100, as for other medal best values.
    QCOMPARE(Rows(detail.nextSteps),
             (QStringList{u"Mec - Time : 00:00:00|met"_s, u"Best round : 100|missing"_s, u"Mec - Wins : 0|met"_s}));
    QVERIFY(!detail.showAwardsTab);
}

void TestAwardProgress::medalGroupLines_data() {
    QTest::addColumn<int>("groupLevel"); // of all nine group badges
    QTest::addColumn<QString>("groupRow");
    QTest::newRow("group badges missing") << 0 << u"Medals - Basic|missing"_s;
    QTest::newRow("every group badge basic") << 1 << u"Medals - Basic|met"_s;
}

void TestAwardProgress::medalGroupLines() {
    QFETCH(int, groupLevel);
    QFETCH(QString, groupRow);

    AwardsDocument document;
    document.Stat(u"time"_s, u"900000"_s);
    // Level 0 gives the player no badge at all, so the first data row tests a player without group
    // badges. The time of 900000 s is met in both rows, which leaves the group line as the one
    // thing that changes.
    for (const QStringView id : GroupBadgeIds)
        document.BadgeUpTo(id.toString(), groupLevel);
    QCOMPARE(Rows(MedalDetail(u"imgMedals2020903"_s, Sources(document)).nextSteps),
             (QStringList{u"Time : 00:00:00|met"_s, groupRow}));
}

void TestAwardProgress::medalHeldSeveralTimes() {
    const AwardsDocument document = AwardsDocument().Award(u"2051907"_s, u"4"_s, u"1220745600"_s, u"1140000000"_s);
    const AwardDetail detail = MedalDetail(u"imgMedals2051907"_s, Sources(document));
    // The count is added to the name of a held medal, also when it is 1, as the next test shows.
    QCOMPARE(detail.name, u"Gold (x4)"_s);
    QCOMPARE(detail.description, u"First place."_s);
    // 1220745600 falls on midnight UTC and is shown as a date alone, while 1140000000 falls at
    // 10:40 and keeps its time.
    QCOMPARE(detail.dates.last, u"07.09.2008"_s);
    QCOMPARE(detail.dates.first, u"15.02.2006 10:40:00"_s);
    QVERIFY(detail.nextSteps.isEmpty());
}

void TestAwardProgress::medalHeldOnceWithoutFirstDate() {
    const AwardsDocument document = AwardsDocument().Award(u"2051907"_s, u"1"_s, u"1220745600"_s);
    const AwardDetail detail = MedalDetail(u"imgMedals2051907"_s, Sources(document));
    QCOMPARE(detail.name, u"Gold (x1)"_s);
    QCOMPARE(detail.dates.last, u"07.09.2008"_s);
    // Without a first date of its own, the medal repeats the last one here and does not leave the
    // field empty.
    QCOMPARE(detail.dates.first, u"07.09.2008"_s);
    QVERIFY(detail.nextSteps.isEmpty());
}

void TestAwardProgress::ribbonNotHeld() {
    // One map of seven never played.
    AwardsDocument document;
    for (int map = 1; map <= 6; ++map)
        document.Stat(u"mtm-%1"_s.arg(map), u"3600"_s);
    document.Stat(u"mtm-0"_s, u"0"_s);
    const QList<NextStepRow> rows = RibbonNextSteps(Criteria(), u"3191305"_s, document, Formats());
    QCOMPARE(rows.size(), 7);
    // Map 0 is the unplayed one and also the first in the list, so the loop below starts at 1 and
    // expects the other six to be met.
    QCOMPARE(Rows(rows).first(), u"Kubra dam : 0:00:01|missing"_s);
    for (qsizetype i = 1; i < rows.size(); ++i) {
        QVERIFY(rows.at(i).caption.endsWith(u" : 0:00:00"));
        QCOMPARE(rows.at(i).state, RequirementState::Met);
    }
    // Held: no steps.
    document.Award(u"3191305"_s, u"1"_s, u"1150000000"_s);
    // The statistics are unchanged and map 0 still has no time, so the empty list comes from the
    // award itself and not from the requirements being met.
    QVERIFY(RibbonNextSteps(Criteria(), u"3191305"_s, document, Formats()).isEmpty());
}

void TestAwardProgress::awardDatedZero() {
    // A date of 0 shows as no date; for a ribbon it does not count as held either.
    const AwardsDocument document = AwardsDocument()
                                        .Stat(u"kill"_s, u"30"_s)
                                        .Stat(u"bksk"_s, u"10"_s)
                                        .Award(u"3240301"_s, u"1"_s, u"0"_s)
                                        .Award(u"2051907"_s, u"2"_s, u"0"_s, u"0"_s);
    const AwardDetail ribbon = RibbonDetail(u"imgRibbon3240301"_s, Sources(document));
    QCOMPARE(ribbon.dates.last, QString());
    QCOMPARE(ribbon.dates.first, QString());
    // The kill line stays a note despite the 30 kills in the document. The streak of 10 equals the
    // target, and a ribbon has to beat it, so the full 10 remains.
    QCOMPARE(Rows(ribbon.nextSteps), (QStringList{u"Kills : 18|note"_s, u"Kill streak : 10|missing"_s}));

    const AwardDetail medal = MedalDetail(u"imgMedals2051907"_s, Sources(document));
    QCOMPARE(medal.dates.last, QString());
    QCOMPARE(medal.dates.first, QString());
    QCOMPARE(medal.name, u"Gold (x2)"_s);
    // Unlike the ribbon, a medal dated 0 still counts as held: it keeps its count of 2 and lists
    // no steps.
    QVERIFY(medal.nextSteps.isEmpty());
}

void TestAwardProgress::expansionAndBoosterAwards() {
    const AwardsDocument document = AwardsDocument()
                                        .Stat(u"atm-3"_s, u"100000"_s)
                                        .Stat(u"abr-3"_s, u"101"_s)
                                        .Stat(u"awn-3"_s, u"12"_s)
                                        .Stat(u"atm-9"_s, u"180000"_s);
    // A medal of the expansion only.
    QCOMPARE(Rows(MedalDetail(u"imgMedals2261913"_s, Sources(document)).nextSteps),
             (QStringList{u"Time : 22:13:20|missing"_s, u"Best round : 0|met"_s, u"Wins : 38|missing"_s}));
    // The booster pack's medal keeps its own order: time, wins, best round.
    QCOMPARE(Rows(MedalDetail(u"imgMedals2270521"_s, Sources(document)).nextSteps),
             (QStringList{u"Time : 00:00:00|met"_s, u"Wins : 50|missing"_s, u"Best round : 100|missing"_s}));
    // The booster pack's ribbon: requirements unknown.
    const AwardDetail ribbon = RibbonDetail(u"imgRibbon3271401"_s, Sources(document));
    QCOMPARE(ribbon.name, u"EU Ribbon"_s);
    QCOMPARE(Rows(ribbon.nextSteps), QStringList{u"Unknown / Inconnu|unknown"_s});
    QVERIFY(NextStepRowData(ribbon.nextSteps.first())->Font.bold);
}

void TestAwardProgress::unknownAwardsHaveNoSteps_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("levelIndex");

    QTest::newRow("badge not in the list") << u"badge"_s << u"1999999"_s << u"0"_s;
    // The level index arrives as text. A badge has three levels, so 3 and -1 are out of range;
    // these and text that is no number must give an empty list and not a failed lookup.
    QTest::newRow("badge level index 3") << u"badge"_s << u"1031105"_s << u"3"_s;
    QTest::newRow("badge level index -1") << u"badge"_s << u"1031105"_s << u"-1"_s;
    QTest::newRow("badge level index not a number") << u"badge"_s << u"1031105"_s << u"x"_s;
    QTest::newRow("medal not in the list") << u"medal"_s << u"2999999"_s << QString();
    // The id exists, but among the ribbons. Looking it up as a medal must find nothing rather than
    // return the ribbon's steps.
    QTest::newRow("ribbon id as a medal") << u"medal"_s << u"3240301"_s << QString();
    QTest::newRow("ribbon not in the list") << u"ribbon"_s << u"3999999"_s << QString();
}

void TestAwardProgress::unknownAwardsHaveNoSteps() {
    QFETCH(QString, kind);
    QFETCH(QString, id);
    QFETCH(QString, levelIndex);

    const AwardsDocument document;
    // One table serves three functions, and the kind column picks the call. The level index
    // matters for badges alone, hence the null string in the medal and ribbon rows.
    const QList<NextStepRow> rows = kind == u"badge" ? BadgeNextSteps(Criteria(), id, levelIndex, document, Formats())
                                    : kind == u"medal"
                                        ? MedalNextSteps(Criteria(), id, document, Formats(), GroupBadgeFlags{})
                                        : RibbonNextSteps(Criteria(), id, document, Formats());
    QVERIFY(rows.isEmpty());
}

void TestAwardProgress::detailByControlName_data() {
    QTest::addColumn<QString>("controlName");
    QTest::addColumn<int>("kind"); // -1 for none
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("showAwardsTab");

    // The kind is read from the id inside the control name: in these rows ids starting with 1, 2
    // and 3 give a badge, a medal and a ribbon. The img or lbl part makes no difference to the
    // result.
    QTest::newRow("board badge") << u"imgBadge1031105"_s << int(AwardKind::Badge) << u"1031105"_s << false;
    QTest::newRow("strip badge") << u"imgHistorique1031105_2"_s << int(AwardKind::Badge) << u"1031105"_s << false;
    QTest::newRow("slot badge") << u"_lblHistorique1031105_2"_s << int(AwardKind::Badge) << u"1031105"_s << true;
    QTest::newRow("strip medal") << u"imgHistorique2051907"_s << int(AwardKind::Medal) << u"2051907"_s << false;
    QTest::newRow("slot medal") << u"_imgHistorique2051907"_s << int(AwardKind::Medal) << u"2051907"_s << true;
    QTest::newRow("slot ribbon") << u"_lblHistorique3240301"_s << int(AwardKind::Ribbon) << u"3240301"_s << true;
    // An id of no known kind and a name without an id both give no detail, written as -1 because
    // the column is a plain int.
    QTest::newRow("unknown kind") << u"imgHistorique4000000"_s << -1 << QString() << false;
    QTest::newRow("no id") << u"imgHistorique"_s << -1 << QString() << false;
}

void TestAwardProgress::detailByControlName() {
    QFETCH(QString, controlName);
    QFETCH(int, kind);
    QFETCH(QString, id);
    QFETCH(bool, showAwardsTab);

    const AwardsDocument document;
    const std::optional<AwardDetail> detail = AwardDetailOf(controlName, Sources(document));
    QCOMPARE(detail.has_value(), kind >= 0);
    // For the -1 rows the missing detail is the expected result, already checked above, and there
    // is nothing to dereference.
    if (!detail)
        return;
    QCOMPARE(int(detail->kind), kind);
    QCOMPARE(detail->id, id);
    QCOMPARE(detail->showAwardsTab, showAwardsTab);
}

// Runs the slots under a QCoreApplication, so no display is needed. The generated moc code is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestAwardProgress)
#include "tst_awardprogress.moc"
