/*
 * Checks the criteria of the awards, from the built-in table down to single lines such as
 * ktm-2=t15#Time left. Some tests take the parts alone: the table parser, which reports bad rows,
 * and ReadCriteriaLine, which splits a finished line into name, code, threshold and label. The
 * others call AwardCriteria::Build, which fills the table's placeholders with texts from a lookup,
 * and fetch definitions by id and level. That lookup is a small fixed catalogue for exact texts, a
 * recording one to find missing keys, or game files written to a temporary directory for another
 * language.
 */
#include "awardfixtures.h"
#include "awards/awardcatalogue.h"
#include "awards/awardcriteria.h"
#include "gamedata/builtincatalogue.h"
#include "gamedata/localizationcatalogue.h"
#include "tests/presentation/fakepresentation.h"
#include "tests/support/fakelocalization.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Notes down every key the criteria look up, so a walk can tell which ones the catalogue lacks.
class RecordingLookup final : public TextLookup {
public:
    // Keeps a reference, so the catalogue must outlive this object and cannot be a temporary.
    explicit RecordingLookup(const LocalizationCatalogue &catalogue)
        : m_catalogue(catalogue) {}

    QString LocalizedText(const QString &key) const override {
        m_keys.insert(key);
        return m_catalogue.LocalizedText(key);
    }
    QString LocalizedTextCapitalized(const QString &key) const override {
        m_keys.insert(key);
        return m_catalogue.LocalizedTextCapitalized(key);
    }

    // Asks the catalogue afterwards which of the noted keys it holds. A set has no fixed order,
    // hence the sort: a failing test prints the same list each time.
    QStringList UnknownKeys() const {
        QStringList unknown;
        for (const QString &key : m_keys) {
            if (!m_catalogue.Contains(key))
                unknown.append(key);
        }
        unknown.sort();
        return unknown;
    }
    qsizetype KeyCount() const { return m_keys.size(); }

private:
    const LocalizationCatalogue &m_catalogue;
    // Mutable because the lookup methods that fill it are const.
    mutable QSet<QString> m_keys;
};

// Several map names are left out on purpose, so that the middle east ribbon in definitions_data
// shows keys in their place.
const FakeCatalogue &ExampleCatalogue() {
    static const FakeCatalogue catalogue({
        {u"HUD_TEXT_MENU_SPAWN_KIT_ENGINEER"_s, u"ENGINEER"_s},
        {u"BFHQ_kills"_s, u"Kills"_s},
        {u"HUD_TEXT_COMMANDER_TIMELEFT"_s, u"Time Left"_s},
        {u"HEADER_time"_s, u"TIME"_s},
        {u"BFHQ_4_medals"_s, u"MEDALS"_s},
        {u"AWARDS_MEDALS_basic"_s, u"BASIC"_s},
        {u"BFHQ_knife"_s, u"KNIFE"_s},
        {u"BFHQ_transport"_s, u"Transport"_s},
        {u"HEADER_roadkills"_s, u"ROAD KILLS"_s},
        {u"BFHQ_driverscore"_s, u"Driver Score"_s},
        {u"BFHQ_commanderscore"_s, u"COMMANDER SCORE"_s},
        {u"BFHQ_lb_commander"_s, u"COMMANDER"_s},
        {u"WEAPON_NAME_nshgr_flashbang"_s, u"Flashbang"_s},
        {u"HUD_TEAMNAME_mec"_s, u"MEC"_s},
        {u"BFHQ_wins"_s, u"WINS"_s},
        {u"EOR_3"_s, u"BEST ROUND SCORE"_s},
        {u"BFHQ_killstreak"_s, u"BEST KILL STREAK"_s},
        {u"BFHQ_1_army"_s, u"ARMY"_s},
        {u"HUD_LEVELNAME_kubra_dam"_s, u"KUBRA DAM"_s},
        {u"HUD_LEVELNAME_Gulf_of_Oman"_s, u"GULF OF OMAN"_s},
        {u"HUD_LEVELNAME_surge"_s, u"SURGE"_s},
        {u"HUD_LEVELNAME_mass_destruction"_s, u"MASS DESTRUCTION"_s},
    });
    return catalogue;
}

// The game's files in another language: every key of the built-in table, written in lower case as some
// installs have them, with texts in capitals; one label holds "#" and "=", which reading must survive.
LocalizationCatalogue GameCatalogue(const QString &installDir) {
    FakeLocalization files = FakeLocalization::Empty(u"French"_s);
    // Goes in before the loop, which adds the same key again with a plain text:
    // labelsOfGameCatalogueReadBack expects this first text to win.
    files.AddEntry(FakeLocalizationFile::Base, u"hud_text_commander_timeleft"_s, u"FR TEMPS # RESTANT = OBJECTIF"_s);
    const LocalizationCatalogue english = BuiltInCatalogue();
    for (const LocalizationEntry &entry : english.Entries())
        files.AddEntry(FakeLocalizationFile::Base, entry.key.toLower(), u"FR "_s + entry.text.toUpper());
    // An empty catalogue reports the failed write; everyAwardHasItsCriteria checks for it.
    if (!files.Write(installDir))
        return {};
    return LoadLocalizationCatalogue(installDir, u"French"_s).catalogue;
}

QSet<QString> SamplePlayerStatKeys() {
    QSet<QString> keys;
    for (const auto &[key, value] : FullSamplePlayer().stats)
        keys.insert(key);
    // The full player leaves out the wins of army 7 on purpose, to show a missing value; the service sends it.
    keys.insert(u"awn-7"_s);
    return keys;
}

// Why a definition line does not fit its award's kind; empty when it does.
QString LineFault(const QString &text, AwardKind kind, const QString &id, const QSet<QString> &statKeys) {
    // The first fault found is returned. The award's kind is needed as well as the line's, since
    // some line kinds and codes are allowed for certain awards only.
    const CriteriaLine line = ReadCriteriaLine(text);
    // A brace that remains means that Build did not replace a {key}.
    if (text.contains(u'{') || text.contains(u'}'))
        return u"placeholder left: "_s + text;
    switch (line.kind) {
    case CriteriaLineKind::Note:
        return line.name == u"IAR" && !line.value.isEmpty() ? QString() : u"bad note: "_s + text;
    case CriteriaLineKind::Group: {
        const QStringList groups{u"$basic"_s, u"$veteran"_s, u"$expert"_s};
        // Group lines are accepted for medals only and must name one of the three badge groups.
        if (kind != AwardKind::Medal || !groups.contains(line.name) || line.label.isEmpty())
            return u"bad group line: "_s + text;
        return {};
    }
    case CriteriaLineKind::Placeholder:
        return std::find(BoosterRibbonIds.begin(), BoosterRibbonIds.end(), id) != BoosterRibbonIds.end()
                   ? QString()
                   : u"placeholder outside the booster ribbons: "_s + text;
    case CriteriaLineKind::Check:
        break;
    }
    // Badges may use the codes t and n, medals also v, ribbons also v and s.
    const QString codes = kind == AwardKind::Badge ? u"tn"_s : kind == AwardKind::Medal ? u"tnv"_s : u"tnvs"_s;
    // One small letter, a number without leading zeros, then a hash; the label after it may hold
    // anything. Static, so that the pattern is built once for the many lines.
    static const QRegularExpression form(u"^[a-z]([1-9][0-9]*)#"_s);
    const QRegularExpressionMatch match = form.match(line.value);
    if (!match.hasMatch() || !codes.contains(line.code))
        return u"bad check value: "_s + text;
    // Holds the reader's threshold against the digits matched here, a second reading of the same
    // text. Digits too large for an int give 0 and are caught by the second condition.
    if (line.threshold != match.captured(1).toInt() || line.threshold <= 0)
        return u"threshold misread: "_s + text;
    if (line.code == u's' && line.threshold != 1)
        return u"a played check must have threshold 1: "_s + text;
    if (line.label.isEmpty())
        return u"no label: "_s + text;
    // A check on a name the service does not send would have no value to compare, so the name must
    // be among the sample player's keys.
    if (!statKeys.contains(line.name))
        return u"not a stat of the player information: "_s + text;
    return {};
}

} // namespace

// The class has no fields, so the tests share only constant tables and can run in any order.
class TestAwardCriteria : public QObject {
    Q_OBJECT

private slots:
    void builtInTableReads();
    void everyAwardHasItsCriteria_data();
    void everyAwardHasItsCriteria();
    void definitions_data();
    void definitions();
    void missingKeyShowsCapitalizedKey();
    void labelsOfGameCatalogueReadBack();
    void readsLines_data();
    void readsLines();
    void lookups_data();
    void lookups();
    void tableProblems_data();
    void tableProblems();
    void missingAndRepeatedDefinitions();
};

void TestAwardCriteria::builtInTableReads() {
    const CriteriaTable &table = BuiltInCriteriaTable();
    // Comparing the joined text with an empty one makes a failure print the problems themselves.
    QCOMPARE(table.problems.join(u'\n'), QString());
    // One row for each badge level, medal and ribbon: 30 badges at 3 levels give 90, plus 25 and
    // 30, 145 in all.
    QCOMPARE(table.rows.size(), 90 + 25 + 30);
}

void TestAwardCriteria::everyAwardHasItsCriteria_data() {
    QTest::addColumn<bool>("builtIn");
    QTest::newRow("built-in English") << true;
    QTest::newRow("game files in another language") << false;
}

void TestAwardCriteria::everyAwardHasItsCriteria() {
    QFETCH(bool, builtIn);
    QTemporaryDir install;
    QVERIFY(install.isValid());
    // The temporary directory is filled for the second data row only; it is deleted with its files
    // when the test ends.
    const LocalizationCatalogue catalogue = builtIn ? BuiltInCatalogue() : GameCatalogue(install.path());
    QVERIFY(!catalogue.IsEmpty());
    const RecordingLookup lookup(catalogue);

    const AwardCriteria criteria = AwardCriteria::Build(lookup);
    QCOMPARE(criteria.Problems().join(u'\n'), QString());
    // Without this, a Build that looked nothing up would pass the check for unknown keys below.
    QVERIFY(lookup.KeyCount() > 50);
    QCOMPARE(lookup.UnknownKeys().join(u", "), QString());

    // Ids are counted once for each award, while the badge table holds three definitions for each
    // id: 30 x 3 = 90.
    QCOMPARE(criteria.BadgeCriteriaIds().size(), 30);
    QCOMPARE(criteria.MedalCriteriaIds().size(), 25);
    QCOMPARE(criteria.RibbonCriteriaIds().size(), 30);
    QCOMPARE(criteria.BadgeCriteria().size(), 90);
    QCOMPARE(criteria.MedalCriteria().size(), 25);
    QCOMPARE(criteria.RibbonCriteria().size(), 30);

    const QSet<QString> statKeys = SamplePlayerStatKeys();
    // Guards the key set: when the full sample player is not found, its stats are empty and only
    // awn-7 is left.
    QVERIFY(statKeys.contains(u"ktm-2"_s));
    QStringList faults;
    const auto walk = [&](AwardKind kind, const QString &id, const AwardCriteriaDefinition *definition) {
        // Null means that the id or level is not known, an empty list that it has no criteria.
        // Both are faults, and the first must be caught before the list is read.
        if (definition == nullptr || definition->isEmpty()) {
            faults.append(id + u": no definition"_s);
            return;
        }
        for (const QString &line : *definition) {
            const QString fault = LineFault(line, kind, id, statKeys);
            if (!fault.isEmpty())
                faults.append(id + u": "_s + fault);
            // Every label of the game's catalogue comes from it: "FR " capitalized.
            const CriteriaLine read = ReadCriteriaLine(line);
            // A note carries its text in value and leaves label empty; the check and group lines
            // have it in label.
            const QString label = read.kind == CriteriaLineKind::Note ? read.value : read.label;
            // GameCatalogue puts FR before the texts, and capitalizing turns that into Fr. A label
            // that begins otherwise is a key the files lacked or a text written into the table
            // itself.
            if (!builtIn && read.kind != CriteriaLineKind::Placeholder && !label.startsWith(u"Fr "))
                faults.append(id + u": label not from the catalogue: "_s + line);
        }
        if (definition->contains(u"???"_s) && definition->size() != 1)
            faults.append(id + u": the placeholder stands alone"_s);
    };
    for (const QString &id : criteria.BadgeCriteriaIds()) {
        // Levels count from 0 here, so veteran is 1, unlike the award key 1031105_2, where veteran
        // is 2.
        for (int level = 0; level < 3; ++level)
            walk(AwardKind::Badge, u"%1 level %2"_s.arg(id).arg(level), criteria.BadgeDefinition(id, level));
    }
    for (const QString &id : criteria.MedalCriteriaIds())
        walk(AwardKind::Medal, id, criteria.MedalDefinition(id));
    for (const QString &id : criteria.RibbonCriteriaIds())
        walk(AwardKind::Ribbon, id, criteria.RibbonDefinition(id));
    QCOMPARE(faults.join(u'\n'), QString());
}

void TestAwardCriteria::definitions_data() {
    QTest::addColumn<QString>("id");
    // Medals and ribbons have no level; their rows carry -1, which the test does not pass on.
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("lines");

    // The two traced definitions.
    QTest::newRow("engineer badge, veteran")
        << u"1031105"_s << 1 << QStringList{u"IAR=Engineer"_s, u"IAR=Kills : 20"_s, u"ktm-2=t15#Time left"_s};
    QTest::newRow("bronze service medal")
        << u"2020903"_s << -1 << QStringList{u"time=t200#Time"_s, u"$basic=Medals - Basic"_s};

    // Over the levels of this badge the kills rise from 10 to 20 and 40, while the check on ktm-2
    // is absent at basic and goes from t15 to t100.
    QTest::newRow("engineer badge, basic") << u"1031105"_s << 0 << QStringList{u"IAR=Engineer"_s, u"IAR=Kills : 10"_s};
    QTest::newRow("engineer badge, expert")
        << u"1031105"_s << 2 << QStringList{u"IAR=Engineer"_s, u"IAR=Kills : 40"_s, u"ktm-2=t100#Time left"_s};
    QTest::newRow("knife badge, expert") << u"1031406"_s << 2 << QStringList{u"IAR=Knife"_s, u"wkl-9=n100#Kills"_s};
    QTest::newRow("command badge, basic") << u"1190304"_s << 0 << QStringList{u"IAR=Commander score : 40"_s};
    QTest::newRow("command badge, veteran")
        << u"1190304"_s << 1
        << QStringList{u"IAR=Commander"_s, u"IAR=Time : 0:25:00"_s, u"cdsc=n1000#Commander score"_s};
    QTest::newRow("transport badge, veteran") << u"1222016"_s << 1
                                              << QStringList{u"IAR=Transport"_s, u"IAR=Road kills : 5"_s,
                                                             u"vtm-4=t25#Time left"_s, u"dsab=n200#Driver score"_s};
    QTest::newRow("flashbang badge of the expansion, expert")
        << u"1260602"_s << 2 << QStringList{u"de-6=n500#Flashbang"_s};

    // Two texts fill such a label, each capitalized by itself and joined by a dash: MEC and TIME
    // become Mec - Time.
    QTest::newRow("coalition service medal, two-key labels")
        << u"2020719"_s << -1
        << QStringList{u"atm-1=t100#Mec - Time"_s, u"abr-1=v100#Best round score"_s, u"awn-1=n100#Mec - Wins"_s};
    QTest::newRow("booster pack medal: time, wins, best round")
        << u"2270521"_s << -1
        << QStringList{u"atm-9=t50#Time"_s, u"awn-9=n50#Wins"_s, u"abr-9=v100#Best round score"_s};
    // Best round stands before wins here, the other way round than in the row above; the
    // comparison is by order, so both orders are fixed.
    QTest::newRow("expansion service medal: time, best round, wins")
        << u"2261913"_s << -1
        << QStringList{u"atm-3=t50#Time"_s, u"abr-3=v100#Best round score"_s, u"awn-3=n50#Wins"_s};

    // Only the first and last of these maps have a text in ExampleCatalogue. For the others the
    // key itself is capitalized like a text and shown, as in Hud_levelname_mashtuur_city.
    QTest::newRow("middle east ribbon: maps, some names missing")
        << u"3191305"_s << -1
        << QStringList{u"mtm-0=s1#Kubra dam"_s,
                       u"mtm-1=s1#Hud_levelname_mashtuur_city"_s,
                       u"mtm-2=s1#Hud_levelname_operation_clean_sweep"_s,
                       u"mtm-3=s1#Hud_levelname_zatar_wetlands"_s,
                       u"mtm-4=s1#Hud_levelname_strike_at_karkand"_s,
                       u"mtm-5=s1#Hud_levelname_sharqi_peninsula"_s,
                       u"mtm-6=s1#Gulf of oman"_s};
    QTest::newRow("infantry ribbon") << u"3240301"_s << -1
                                     << QStringList{u"IAR=Kills : 18"_s, u"bksk=v10#Best kill streak"_s};
    QTest::newRow("expansion ribbon") << u"3261805"_s << -1
                                      << QStringList{u"atm-7=t50#Army"_s, u"mtm-306=s1#Surge"_s,
                                                     u"mtm-305=s1#Mass destruction"_s};
    QTest::newRow("booster pack ribbon") << u"3271401"_s << -1 << QStringList{u"???"_s};
}

void TestAwardCriteria::definitions() {
    QFETCH(QString, id);
    QFETCH(int, level);
    QFETCH(QStringList, lines);

    const AwardCriteria criteria = AwardCriteria::Build(ExampleCatalogue());
    const AwardCriteriaDefinition *definition = nullptr;
    // The dereference relies on the data: an id without a kind must not be put in a row.
    switch (*AwardKindOf(id)) {
    case AwardKind::Badge:
        definition = criteria.BadgeDefinition(id, level);
        break;
    case AwardKind::Medal:
        definition = criteria.MedalDefinition(id);
        break;
    case AwardKind::Ribbon:
        definition = criteria.RibbonDefinition(id);
        break;
    }
    QVERIFY(definition);
    QCOMPARE(*definition, lines);
}

void TestAwardCriteria::missingKeyShowsCapitalizedKey() {
    // The temporary catalogue is gone after this statement, so the labels read below were filled
    // in during Build.
    const AwardCriteria criteria = AwardCriteria::Build(FakeCatalogue({{u"BFHQ_4_medals"_s, u"MEDALS"_s}}));
    const AwardCriteriaDefinition *definition = criteria.MedalDefinition(u"2020903"_s);
    QVERIFY(definition);
    QCOMPARE(*definition, (QStringList{u"time=t200#Header_time"_s, u"$basic=Medals - Awards_medals_basic"_s}));
}

void TestAwardCriteria::labelsOfGameCatalogueReadBack() {
    QTemporaryDir install;
    QVERIFY(install.isValid());
    const AwardCriteria criteria = AwardCriteria::Build(GameCatalogue(install.path()));
    const AwardCriteriaDefinition *definition = criteria.BadgeDefinition(u"1031105"_s, 1);
    QVERIFY(definition);
    QCOMPARE(definition->size(), 3);
    // The text comes back from the files with only its first letter large, and its own # and =
    // stay in place. Reading must therefore cut at the first of each: name ktm-2, threshold 15,
    // and all the rest as label.
    QCOMPARE(definition->at(2), u"ktm-2=t15#Fr temps # restant = objectif"_s);
    const CriteriaLine line = ReadCriteriaLine(definition->at(2));
    QCOMPARE(line.kind, CriteriaLineKind::Check);
    QCOMPARE(line.name, u"ktm-2"_s);
    QCOMPARE(line.code, QChar(u't'));
    QCOMPARE(line.threshold, 15);
    QCOMPARE(line.label, u"Fr temps # restant = objectif"_s);
}

void TestAwardCriteria::readsLines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<QString>("label");

    const int note = int(CriteriaLineKind::Note);
    const int check = int(CriteriaLineKind::Check);
    const int group = int(CriteriaLineKind::Group);
    const int placeholder = int(CriteriaLineKind::Placeholder);
    QTest::newRow("time check") << u"ktm-2=t15#Time left"_s << check << u"ktm-2"_s << u"t15#Time left"_s << u"t"_s << 15
                                << u"Time left"_s;
    QTest::newRow("label holding = and #")
        << u"atm-1=t100#A = B # C"_s << check << u"atm-1"_s << u"t100#A = B # C"_s << u"t"_s << 100 << u"A = B # C"_s;
    // A threshold that is not a number reads as 0: in nx5 the code is n, and x5 is no number.
    QTest::newRow("threshold not a number")
        << u"kill=nx5#Kills"_s << check << u"kill"_s << u"nx5#Kills"_s << u"n"_s << 0 << u"Kills"_s;
    QTest::newRow("no threshold") << u"kill=n#Kills"_s << check << u"kill"_s << u"n#Kills"_s << u"n"_s << 0
                                  << u"Kills"_s;
    // Without a hash no threshold is read, and the whole value n50 serves as label.
    QTest::newRow("no hash") << u"kill=n50"_s << check << u"kill"_s << u"n50"_s << u"n"_s << 0 << u"n50"_s;
    QTest::newRow("note with figure") << u"IAR=Kills : 20"_s << note << u"IAR"_s << u"Kills : 20"_s << QString() << 0
                                      << QString();
    QTest::newRow("note holding =") << u"IAR=K/D = 1/4"_s << note << u"IAR"_s << u"K/D = 1/4"_s << QString() << 0
                                    << QString();
    QTest::newRow("group line") << u"$basic=Medals - Basic"_s << group << u"$basic"_s << u"Medals - Basic"_s
                                << QString() << 0 << u"Medals - Basic"_s;
    // This line has no =, so its name stays empty and the text goes to value.
    QTest::newRow("placeholder") << u"???"_s << placeholder << QString() << u"???"_s << QString() << 0 << QString();
}

void TestAwardCriteria::readsLines() {
    QFETCH(QString, line);
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, code);
    QFETCH(int, threshold);
    QFETCH(QString, label);

    const CriteriaLine read = ReadCriteriaLine(line);
    QCOMPARE(int(read.kind), kind);
    QCOMPARE(read.name, name);
    QCOMPARE(read.value, value);
    // A null QChar turned into a QString is a text of length 1, not an empty one, hence the case
    // of its own.
    QCOMPARE(read.code.isNull() ? QString() : QString(read.code), code);
    QCOMPARE(read.threshold, threshold);
    QCOMPARE(read.label, label);
}

void TestAwardCriteria::lookups_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("entry"); // index into the kind's table; -1 for none

    QTest::newRow("first badge, basic") << u"badge"_s << u"1031105"_s << 0 << 0;
    QTest::newRow("first badge, expert") << u"badge"_s << u"1031105"_s << 2 << 2;
    // Badge entries lie three to a badge, so the entry is 3 x position + level. The expansion's
    // first badge has position 20, giving 3 x 20 + 1 = 61; the last has 3 x 29 + 2 = 89.
    QTest::newRow("first badge of the expansion, veteran") << u"badge"_s << u"1261119"_s << 1 << 61;
    QTest::newRow("last badge, expert") << u"badge"_s << u"1262612"_s << 2 << 89;
    // As a plain offset, level 3 of the first badge would reach the basic entry of the second; it
    // must give null instead.
    QTest::newRow("badge level index 3") << u"badge"_s << u"1031105"_s << 3 << -1;
    QTest::newRow("badge level index -1") << u"badge"_s << u"1031105"_s << -1 << -1;
    QTest::newRow("medal id as a badge") << u"badge"_s << u"2020419"_s << 0 << -1;
    QTest::newRow("bronze service medal") << u"medal"_s << u"2020903"_s << -1 << 2;
    QTest::newRow("booster pack medal") << u"medal"_s << u"2270521"_s << -1 << 24;
    QTest::newRow("ribbon id as a medal") << u"medal"_s << u"3040109"_s << -1 << -1;
    QTest::newRow("booster pack ribbon") << u"ribbon"_s << u"3271401"_s << -1 << 28;
    QTest::newRow("unknown ribbon") << u"ribbon"_s << u"3999999"_s << -1 << -1;
    QTest::newRow("empty id") << u"ribbon"_s << QString() << -1 << -1;
}

void TestAwardCriteria::lookups() {
    QFETCH(QString, kind);
    QFETCH(QString, id);
    QFETCH(int, level);
    QFETCH(int, entry);

    const AwardCriteria criteria = AwardCriteria::Build(ExampleCatalogue());
    const AwardCriteriaDefinition *found = kind == u"badge"   ? criteria.BadgeDefinition(id, level)
                                           : kind == u"medal" ? criteria.MedalDefinition(id)
                                                              : criteria.RibbonDefinition(id);
    const QList<AwardCriteriaDefinition> &table = kind == u"badge"   ? criteria.BadgeCriteria()
                                                  : kind == u"medal" ? criteria.MedalCriteria()
                                                                     : criteria.RibbonCriteria();
    // Compares addresses, not texts, so a definition with the same lines at another index does not
    // pass.
    if (entry < 0)
        QVERIFY(!found);
    else
        QCOMPARE(found, &table.at(entry));
}

void TestAwardCriteria::tableProblems_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("problem");

    QTest::newRow("not an award id") << u"4031105  IAR=x"_s << u"line 1: not an award id: 4031105"_s;
    QTest::newRow("short id") << u"203  IAR=x"_s << u"line 1: not an award id: 203"_s;
    QTest::newRow("badge without level") << u"1031105  IAR={BFHQ_kills}"_s
                                         << u"line 1: a badge row without its level (basic, veteran or expert)"_s;
    QTest::newRow("no definition") << u"2020419"_s << u"line 1: no definition"_s;
    QTest::newRow("unclosed placeholder")
        << u"2020419  IAR={BFHQ_kills : 5"_s << u"line 1: an unclosed \"{\": IAR={BFHQ_kills : 5"_s;
    QTest::newRow("closing brace alone") << u"2020419  IAR=BFHQ_kills}"_s
                                         << u"line 1: a \"}\" without \"{\": IAR=BFHQ_kills}"_s;
    QTest::newRow("unknown map") << u"3190605  mtm-999=s1#{map 999}"_s
                                 << u"line 1: an unknown map: mtm-999=s1#{map 999}"_s;
    // Semicolons separate the lines of a definition. A blank one between two others is reported,
    // and the good lines on either side are dropped with the row.
    QTest::newRow("empty line between two") << u"2020419  IAR=a; ; IAR=b"_s << u"line 1: an empty line"_s;
    QTest::newRow("line without name") << u"2020419  =t5#x"_s << u"line 1: a line without a name before \"=\": =t5#x"_s;
}

void TestAwardCriteria::tableProblems() {
    QFETCH(QString, row);
    QFETCH(QString, problem);

    const CriteriaTable table = ParseCriteriaTable(row);
    // A bad row gives no definition at all and exactly one problem.
    QCOMPARE(table.rows.size(), 0);
    QCOMPARE(table.problems, QStringList{problem});
}

void TestAwardCriteria::missingAndRepeatedDefinitions() {
    // The parser skips the # line and the blank one and takes a tab or blanks after the id. It
    // lets repeated and unknown ids through; Build compares them with the awards of the board.
    const CriteriaTable table = ParseCriteriaTable(u"# only two medals, one twice, and a stranger\n"
                                                   "\n"
                                                   "2020419\tIAR=first\n"
                                                   "2020419  IAR=second\n"
                                                   "2020719  IAR=army ; IAR=wins\n"
                                                   "2999999  IAR=stranger\n"_s);
    QCOMPARE(table.problems, QStringList());
    const AwardCriteria criteria = AwardCriteria::Build(ExampleCatalogue(), table);

    // The first of two definitions stays in force; the second is only reported.
    QCOMPARE(*criteria.MedalDefinition(u"2020419"_s), QStringList{u"IAR=first"_s});
    QCOMPARE(*criteria.MedalDefinition(u"2020719"_s), (QStringList{u"IAR=army"_s, u"IAR=wins"_s}));
    // A medal without a row still has a definition, an empty one, so the pointer is not null.
    QVERIFY(criteria.MedalDefinition(u"2020903"_s)->isEmpty());
    QVERIFY(criteria.Problems().contains(u"2020419: a second definition"_s));
    QVERIFY(criteria.Problems().contains(u"2020903: no definition"_s));
    QVERIFY(criteria.Problems().contains(u"1031105: no basic definition"_s));
    QVERIFY(criteria.Problems().contains(u"3271401: no definition"_s));
    QVERIFY(criteria.Problems().contains(u"2999999: not an award of the board"_s));
    // One problem for each of the 90 badge levels and 30 ribbons, 25 - 2 = 23 for the medals not
    // defined, and 2 for the repeated and the strange id: 145 in all.
    QCOMPARE(criteria.Problems().size(), 90 + 23 + 30 + 2);
}

QTEST_GUILESS_MAIN(TestAwardCriteria)
#include "tst_awardcriteria.moc"
