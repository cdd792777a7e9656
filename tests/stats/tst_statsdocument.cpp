/*
 * Qt Test cases that pin how a stats document is built, written as XML, loaded again and read. A
 * StatsDocument is started, sections are added to it, and awards, unlocks or plain values go into
 * a section through its QDomElement; the outcome is then checked with GetStatValue, as flattened
 * name=value lines or as text. Two local helpers build an awards section from a table and flatten
 * a document, so that many cases compare plain string lists. A document has to be started or
 * loaded before it can be read, and a refused Load leaves it inactive.
 */
#include "stats/statsclient.h"
#include "stats/statsdocument.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Award = std::array<const char16_t *, 4>; // id, level, when, first

// A refused award leaves an error element in the section and the loop goes on, so a row can expect
// the rejected award beside the accepted ones. The section is a handle into the document's tree,
// so what is written through it is part of the returned document.
StatsDocument AwardsDocument(const QList<Award> &awards) {
    StatsDocument document;
    document.Start();
    QDomElement section = document.AddSection(piAwards);
    for (const Award &award : awards) {
        if (!document.AddAward(section, QString::fromUtf16(award[0]), QString::fromUtf16(award[1]),
                               QString::fromUtf16(award[2]), QString::fromUtf16(award[3])))
            document.AddError(section, SectionError::ConnectionFailed);
    }
    return document;
}

// Starts from an empty list because FlattenStats appends to the list it is given and keeps what is
// already there.
QStringList Flat(const StatsDocument &document) {
    QStringList lines;
    FlattenStats(document, lines);
    return lines;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot named like a test with
// _data appended fills that test's table first, so the two names must change together.
class TestStatsDocument : public QObject {
    Q_OBJECT

private slots:
    void elementNames_data();
    void elementNames();
    void badges_data();
    void badges();
    void medalsAndRibbons();
    void unlocks();
    void reading();
    void flatten();
    void text();
    void refusedNamesAndValues_data();
    void refusedNamesAndValues();
    void load();
    void loadRefuses_data();
    void loadRefuses();
    void deepCopy();
    void badgeIndexFollowsTheDocument();
    void manyBadgesCostLinearSteps();
    void idLists();
};

// An XML name can't begin with a digit, so the first digit becomes a letter, 1 to a, 2 to b and so
// on up to 9 to i, and the rest stays as it is: 2051902 gives b051902 and 99 gives i9.
void TestStatsDocument::elementNames_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");

    QTest::newRow("badge") << u"1031105"_s << u"a031105"_s;
    QTest::newRow("medal") << u"2051902"_s << u"b051902"_s;
    QTest::newRow("ribbon") << u"3190105"_s << u"c190105"_s;
    QTest::newRow("unlock 11") << u"11"_s << u"a1"_s;
    QTest::newRow("unlock 99") << u"99"_s << u"i9"_s;
    QTest::newRow("unlock 111") << u"111"_s << u"a11"_s;
    QTest::newRow("unlock 555") << u"555"_s << u"e55"_s;
}

void TestStatsDocument::elementNames() {
    QFETCH(QString, id);
    QFETCH(QString, name);
    QCOMPARE(EncodeElementName(id), name);
    QCOMPARE(DecodeElementName(name), id);
    // The TBF2 functions have to agree with the free ones in both directions, or a name written
    // through one pair could not be found through the other.
    QCOMPARE(TBF2::EncodeElementName(id), name);
    QCOMPARE(TBF2::DecodeElementName(name), id);
}

// A badge has one element for its current level and one more for the date of each level reached:
// a031105=3 is the level, a031105_3=300 the date of level 3. The flat lists also fix the order of
// the elements.
void TestStatsDocument::badges_data() {
    QTest::addColumn<QList<Award>>("awards");
    QTest::addColumn<QStringList>("flat");

    QTest::newRow("levels 1, 2, 3") << QList<Award>{{u"1031105", u"1", u"100", u"0"},
                                                    {u"1031105", u"2", u"200", u"0"},
                                                    {u"1031105", u"3", u"300", u"0"}}
                                    << QStringList{u"a031105=3"_s, u"a031105_1=100"_s, u"a031105_2=200"_s,
                                                   u"a031105_3=300"_s};
    QTest::newRow("level 2 only") << QList<Award>{{u"1031105", u"2", u"200", u"0"}}
                                  << QStringList{u"a031105=2"_s, u"a031105_2=200"_s};
    // Level 1 arrives after level 3: its date is added, but the level element must not fall back
    // from 3 to 1.
    QTest::newRow("higher level first") << QList<Award>{{u"1220104", u"3", u"300", u"0"},
                                                        {u"1220104", u"1", u"100", u"0"}}
                                        << QStringList{u"a220104=3"_s, u"a220104_3=300"_s, u"a220104_1=100"_s};
    // The level element stays where the first award of its badge put it. The third award raises
    // a031105 to 2 at the top of the list, while its date element goes to the end, behind the
    // other badge.
    QTest::newRow("two badges interleaved")
        << QList<Award>{{u"1031105", u"1", u"1", u"0"}, {u"1031109", u"1", u"2", u"0"}, {u"1031105", u"2", u"3", u"0"}}
        << QStringList{u"a031105=2"_s, u"a031105_1=1"_s, u"a031109=1"_s, u"a031109_1=2"_s, u"a031105_2=3"_s};
    // The second award is refused: level 1 stands, no element is added for x, and the helper
    // writes the error line.
    QTest::newRow("repeated level not an integer")
        << QList<Award>{{u"1031105", u"1", u"1", u"0"}, {u"1031105", u"x", u"2", u"0"}}
        << QStringList{u"a031105=1"_s, u"a031105_1=1"_s, u"error=Connection failed"_s};
}

void TestStatsDocument::badges() {
    QFETCH(QList<Award>, awards);
    QFETCH(QStringList, flat);

    const StatsDocument document = AwardsDocument(awards);
    QCOMPARE(Flat(document), flat);
    // The first award of a row is an accepted one, so both of its elements exist. The type
    // attribute tells them apart: "Current level" on the badge itself, "when" on the element whose
    // name has the level appended, such as 1031105_1.
    const QString id = QString::fromUtf16(awards.first()[0]);
    QCOMPARE(GetStatValue(document, piAwards, id, u"type"_s), u"Current level"_s);
    QCOMPARE(GetStatValue(document, piAwards, id + u'_' + QString::fromUtf16(awards.first()[1]), u"type"_s), u"when"_s);
}

void TestStatsDocument::medalsAndRibbons() {
    // Medals keep their level in the number attribute and the date as their text. The last field
    // is the date of the first award, where 0 means that there is none to store.
    const StatsDocument document = AwardsDocument(
        {{u"2051902", u"5", u"500", u"0"}, {u"2191608", u"2", u"700", u"650"}, {u"3190105", u"1", u"800", u"0"}});
    QCOMPARE(GetStatValue(document, piAwards, u"2051902"_s), u"500"_s);
    QCOMPARE(GetStatValue(document, piAwards, u"2051902"_s, u"number"_s), u"5"_s);
    QCOMPARE(GetStatValue(document, piAwards, u"2051902"_s, u"first"_s), QString());
    // GetStatValue returns an empty string for a missing attribute, so the element itself is asked
    // whether "first" was left out. This bypasses the encoding of ids, hence the name b051902.
    QVERIFY(!document.Section(piAwards).firstChildElement(u"b051902"_s).hasAttribute(u"first"_s));
    QCOMPARE(GetStatValue(document, piAwards, u"2191608"_s, u"first"_s), u"650"_s);
    QCOMPARE(GetStatValue(document, piAwards, u"2191608"_s, u"type"_s), u"when"_s);
    QCOMPARE(GetStatValue(document, piAwards, u"3190105"_s), u"800"_s);
    // A ribbon gets no number attribute, even though its award line carries level 1.
    QCOMPARE(GetStatValue(document, piAwards, u"3190105"_s, u"number"_s), QString());

    // Awards whose date or level came empty: saved and loaded again, the text is the same.
    const StatsDocument empties =
        AwardsDocument({{u"2051902", u"5", u"", u"0"}, {u"1031105", u"", u"", u"0"}, {u"3190105", u"1", u"", u"0"}});
    StatsDocument reloaded;
    // The first text comes from a tree built in memory and the second from a parsed one, so an
    // element written differently after parsing shows up here.
    QVERIFY(reloaded.Load(empties.Text()));
    QCOMPARE(reloaded.Text(), empties.Text());

    // A value of blanks only would be dropped by the reload: it is kept empty from the start.
    StatsDocument blanks;
    blanks.Start();
    QDomElement infos = blanks.AddSection(piInfos);
    QVERIFY(blanks.AddValue(infos, u"decr"_s, u" \t"_s));
    // Blanks around other characters are part of the value and survive the reload; it is a value
    // without any other character that is emptied.
    QVERIFY(blanks.AddValue(infos, u"nick"_s, u" a "_s));
    QCOMPARE(GetStatValue(blanks, piInfos, u"decr"_s), QString());
    QVERIFY(reloaded.Load(blanks.Text()));
    QCOMPARE(reloaded.Text(), blanks.Text());
    QCOMPARE(GetStatValue(reloaded, piInfos, u"nick"_s), u" a "_s);
}

// The state is compared with a lower-case n: that one is stored as off, while s and the capital N
// are stored as on.
void TestStatsDocument::unlocks() {
    StatsDocument document;
    document.Start();
    QDomElement section = document.AddSection(piUnlocks);
    QVERIFY(document.AddUnlock(section, u"11"_s, u"s"_s));
    QVERIFY(document.AddUnlock(section, u"22"_s, u"n"_s));
    QVERIFY(document.AddUnlock(section, u"33"_s, u"N"_s));
    QCOMPARE(GetStatValue(document, piUnlocks, u"11"_s), u"on"_s);
    QCOMPARE(GetStatValue(document, piUnlocks, u"22"_s), u"off"_s);
    QCOMPARE(GetStatValue(document, piUnlocks, u"33"_s), u"on"_s);
    // Unlock 555 was not added, yet an active document reports it as off. The flattened list below
    // still holds just the three stored unlocks.
    QCOMPARE(GetStatValue(document, piUnlocks, u"555"_s), u"off"_s);
    QCOMPARE(Flat(document), (QStringList{u"a1=on"_s, u"b2=off"_s, u"c3=on"_s}));
}

void TestStatsDocument::reading() {
    StatsDocument document;
    QCOMPARE(GetStatValue(document, piUnlocks, u"11"_s), QString()); // inactive: empty, even for unlocks
    document.Start();
    QDomElement infos = document.AddSection(piInfos);
    QVERIFY(document.AddValue(infos, u"nick"_s, u"Sgt_Pepper"_s));
    // A second value under the same name is accepted, and reading returns the first of the two.
    QVERIFY(document.AddValue(infos, u"nick"_s, u"Second"_s));
    QCOMPARE(GetStatValue(document, piInfos, u"nick"_s), u"Sgt_Pepper"_s);
    // Element names are matched by case, so Nick does not find nick.
    QCOMPARE(GetStatValue(document, piInfos, u"Nick"_s), QString());
    QCOMPARE(GetStatValue(document, piInfos, u"nick"_s, u"type"_s), QString());
    QCOMPARE(GetStatValue(document, piRank, u"rank"_s), QString());
    QCOMPARE(GetStatValue(document, piUnlocks, u"11"_s), u"off"_s); // section missing
    // A number that stands for no section gives an empty string, and so does a null node given to
    // GetChildValue below.
    QCOMPARE(GetStatValue(document, 5, u"nick"_s), QString());
    QCOMPARE(GetStatValue(document, -1, u"nick"_s), QString());
    QCOMPARE(GetChildValue(QDomNode(), u"nick"_s), QString());
}

void TestStatsDocument::flatten() {
    StatsDocument document;
    QStringList list{u"kept=1"_s};
    // The result is the length of the list after the call, not the number of lines added: an
    // inactive document adds nothing and the line already there makes it 1.
    QCOMPARE(FlattenStats(document, list), 1);

    document.Start();
    QDomElement infos = document.AddSection(piInfos);
    document.AddError(infos, SectionError::BadPid, u"42"_s);
    // The "42" passed along with the error does not show in the flattened line.
    QCOMPARE(Flat(document), QStringList{u"error=Bad PID"_s});

    // Load replaces the content built above. The text has rank first, but the lines come out as
    // infos, leaderboard, rank, so the order of sections is fixed and not taken from the file.
    // VTM-5, Score, totaltime and playerrank are left out.
    QVERIFY(document.Load(uR"(<?xml version="1.0"?>
<stats>
  <rank><rank>3</rank></rank>
  <leaderboard><n>9</n><pid>42</pid><Score>5</Score><totaltime>6</totaltime><playerrank>3</playerrank></leaderboard>
  <infos><pid>42</pid><VTM-5>1</VTM-5><vtm-4>2</vtm-4><mbr-104>7</mbr-104><mtm-105>8</mtm-105></infos>
</stats>)"_s));
    const QStringList expected{u"pid=42"_s, u"vtm-4=2"_s, u"mbr-104=7"_s, u"mtm-105=8"_s,
                               u"n=9"_s,    u"pid=42"_s,  u"rank=3"_s};
    QCOMPARE(Flat(document), expected);
    // One line kept from before plus seven new ones make 8.
    QCOMPARE(FlattenStats(document, list), 8);
    QCOMPARE(list, QStringList{u"kept=1"_s} + expected);
}

void TestStatsDocument::text() {
    StatsDocument document;
    QCOMPARE(document.Text(), QString());
    QVERIFY(document.Lines().isEmpty());

    document.Start();
    // A document that has just been started already has its declaration and an empty root element.
    QCOMPARE(document.Lines(), (QStringList{u"<?xml version=\"1.0\"?>"_s, u"<stats/>"_s}));
    QDomElement infos = document.AddSection(piInfos);
    // In element text < and & are escaped, but > stays as it is unless it ends the sequence ]]>,
    // which XML forbids in character data. The value therefore holds a > of both kinds.
    QVERIFY(document.AddValue(infos, u"nick"_s, u"<Bö&se>]]>"_s));
    document.AddError(infos, SectionError::CantGetDatas);
    QDomElement rank = document.AddSection(piRank);
    document.AddError(rank, SectionError::ConnectionFailed);
    QCOMPARE(document.Lines(), (QStringList{
                                   u"<?xml version=\"1.0\"?>"_s,
                                   u"<stats>"_s,
                                   u"  <infos>"_s,
                                   u"    <nick>&lt;Bö&amp;se>]]&gt;</nick>"_s,
                                   u"    <error>Can't get datas</error>"_s,
                                   u"  </infos>"_s,
                                   u"  <rank>"_s,
                                   u"    <error>Connection failed</error>"_s,
                                   u"  </rank>"_s,
                                   u"</stats>"_s,
                               }));
}

void TestStatsDocument::refusedNamesAndValues_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("stat key") << u"wtm-12"_s << u"34.5"_s << true;
    // Tab is one of the few control characters that XML 1.0 allows, and the emoji is a proper
    // surrogate pair, unlike the lone surrogate further down.
    QTest::newRow("tab and non-ASCII value") << u"nick"_s << u"a\tbé😀"_s << true;
    QTest::newRow("empty name") << QString() << u"1"_s << false;
    // This is why ids have to pass through EncodeElementName before they can name an element.
    QTest::newRow("leading digit") << u"1031105"_s << u"1"_s << false;
    // XML takes a colon as the end of a namespace prefix, so it can't be part of a plain name.
    QTest::newRow("colon") << u"a:b"_s << u"1"_s << false;
    QTest::newRow("markup") << u"a<b"_s << u"1"_s << false;
    QTest::newRow("non-ASCII name") << u"né"_s << u"1"_s << false;
    // The length 3 is given explicitly, because a view made from the literal alone would end at
    // the NUL and test just "a".
    QTest::newRow("NUL in value") << u"nick"_s << QStringView(u"a\0b", 3).toString() << false;
    QTest::newRow("control character") << u"nick"_s << u"a\x1b"_s << false;
    QTest::newRow("lone surrogate") << u"nick"_s << QString(QChar(0xD800)) << false;
    QTest::newRow("U+FFFF") << u"nick"_s << QString(QChar(0xFFFF)) << false;
}

void TestStatsDocument::refusedNamesAndValues() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, accepted);

    StatsDocument document;
    document.Start();
    QDomElement infos = document.AddSection(piInfos);
    QCOMPARE(document.AddValue(infos, name, value), accepted);
    // A refused value must not leave an empty element behind, so the section has no child at all.
    // The text is loaded again in both cases to show that a refusal does not spoil the document.
    QCOMPARE(document.Section(piInfos).childNodes().size(), accepted ? 1 : 0);
    StatsDocument reloaded;
    QVERIFY(reloaded.Load(document.Text()));
    if (accepted)
        QCOMPARE(GetStatValue(reloaded, piInfos, name), value);
}

void TestStatsDocument::load() {
    StatsDocument document;
    document.Start();
    QString error;
    QVERIFY(!document.Load(u"<stats><infos></stats>"_s, &error));
    // The document was active before this call. A failed Load does not keep the earlier content.
    QVERIFY(!document.IsActive());
    QVERIFY(error.contains(u"line 1"_s));

    // Old files may declare another encoding and other whitespace; the text then follows this program's form.
    QVERIFY(document.Load(u"<?xml version='1.0' encoding='windows-1252'?>\r\n<stats>\t<infos> <nick>Zoé</nick></infos>"
                          u"</stats>"_s));
    QCOMPARE(GetStatValue(document, piInfos, u"nick"_s), u"Zoé"_s);
    // Encoding and single quotes of the old declaration are gone: the line is written anew rather
    // than copied.
    QCOMPARE(document.Lines().value(0), u"<?xml version=\"1.0\"?>"_s);
    // Index 3 follows the declaration, the stats line and the infos line, one element to a line
    // whatever whitespace the file had.
    QCOMPARE(document.Lines().value(3), u"    <nick>Zoé</nick>"_s);

    // A processing instruction inside an element is dropped: written back, it would add a line end to the text
    // after it at every save.
    QVERIFY(document.Load(u"<?xml-stylesheet href=\"s.css\"?><stats><infos><?x y?>\n<nick>a<?x?>b</nick>"
                          u"</infos></stats>"_s));
    // With the instruction gone, the text on both sides of it joins: a and b read as ab.
    QCOMPARE(GetStatValue(document, piInfos, u"nick"_s), u"ab"_s);
    QVERIFY(!document.Text().contains(u"<?x "_s));
    QVERIFY(!document.Text().contains(u"<?x?>"_s));
    // Outside the root element an instruction does not touch any value, so it is kept.
    QVERIFY(document.Text().contains(u"<?xml-stylesheet href=\"s.css\"?>"_s));
    StatsDocument reloaded;
    QVERIFY(reloaded.Load(document.Text()));
    QCOMPARE(reloaded.Text(), document.Text());
}

void TestStatsDocument::loadRefuses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason"); // part of the message; empty when the text loads

    // The root counts as the first level, so depth - 1 inner elements are added: nested(3) has
    // stats and two a elements. The rows at 64 and 65 stand on both sides of the limit.
    const auto nested = [](int depth) {
        return u"<stats>"_s + u"<a>"_s.repeated(depth - 1) + u"</a>"_s.repeated(depth - 1) + u"</stats>"_s;
    };
    const QString nul(QChar(u'\0'));
    QTest::newRow("a stats document") << u"<?xml version=\"1.0\"?><stats><infos><nick>x</nick></infos></stats>"_s
                                      << QString();
    QTest::newRow("64 levels") << nested(64) << QString();
    QTest::newRow("65 levels") << nested(65) << u"nested deeper than 64 levels"_s;
    // Code that recursed once per level before checking the depth could run out of stack on this
    // text.
    QTest::newRow("100,000 levels") << nested(100000) << u"nested deeper than 64 levels"_s;
    QTest::newRow("another root") << u"<?xml version=\"1.0\"?><html><infos/></html>"_s
                                  << u"the root element is <html>, not <stats>"_s;
    // The local name is stats, but the prefix makes it another element, so comparing local names
    // would not be enough.
    QTest::newRow("root with a prefix") << u"<x:stats xmlns:x=\"urn:x\"/>"_s << u"not <stats>"_s;
    QTest::newRow("NUL in a processing instruction's name")
        << u"<?xml version=\"1.0\"?>\n<?ab"_s + nul + u"?><stats/>"_s
        << u"U+0000 is not allowed in XML (line 2, column 5)"_s;
    QTest::newRow("processing instruction without a name")
        << u"<?$?>\n<stats/>"_s << u"a processing instruction without a proper name (line 1"_s;
    // The sign º counts as a letter in Unicode but is not among the XML name characters, so a
    // general letter test would let it through.
    QTest::newRow("processing instruction with a letter XML names refuse")
        << u"<?hº?>\n<stats/>"_s << u"a processing instruction without a proper name (line 1"_s;
    // The letter é may begin an XML name, while · and 1 may stand only after the first character.
    QTest::newRow("processing instructions with names")
        << u"<?xml-stylesheet href=\"a\"?><?é·1?><stats/>"_s << QString();
    QTest::newRow("NUL in a value") << u"<stats><infos><nick>a"_s + nul + u"</nick></infos></stats>"_s
                                    << u"U+0000 is not allowed"_s;
    QTest::newRow("escape character") << u"<stats>\x1b</stats>"_s << u"U+001B is not allowed"_s;
    QTest::newRow("lone surrogate") << u"<stats>"_s + QChar(0xDC00) + u"</stats>"_s << u"U+DC00 is not allowed"_s;
    // Entity b stands for four times a, so 3 characters in the text grow to 40. Further levels
    // would multiply that again, which is why the declaration is refused as a whole.
    QTest::newRow("document type with entities")
        << u"<!DOCTYPE stats [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><stats>&b;</stats>"_s
        << u"document type declaration is not allowed"_s;
    QTest::newRow("truncated") << u"<?xml version=\"1.0\"?>\n<stats>\n  <infos>\n    <nick>Sgt"_s << u"line 4"_s;
    QTest::newRow("not XML") << u"O\nH\tpid\tnick\nD\t1\tx\n"_s << u"line 1"_s;
    QTest::newRow("empty") << QString() << u"line"_s;
}

void TestStatsDocument::loadRefuses() {
    QFETCH(QString, text);
    QFETCH(QString, reason);

    StatsDocument document;
    // Started first, so that the check for an inactive document after a refusal proves that Load
    // switched it off.
    document.Start();
    QString error;
    // An empty reason doubles as the expected result: such a row has to load.
    QCOMPARE(document.Load(text, &error), reason.isEmpty());
    if (reason.isEmpty()) {
        // What loads can be written and loaded again unchanged.
        StatsDocument again;
        QVERIFY(again.Load(document.Text(), &error));
        QCOMPARE(again.Text(), document.Text());
        return;
    }
    QVERIFY(!document.IsActive());
    QVERIFY2(error.contains(reason), qPrintable(error));
}

void TestStatsDocument::deepCopy() {
    StatsDocument original;
    original.Start();
    QDomElement infos = original.AddSection(piInfos);
    original.AddValue(infos, u"scor"_s, u"1"_s);
    StatsDocument copy = original;
    // Copies of a QDomDocument share one tree, so StatsDocument has to clone it. The section is
    // fetched from the copy again, because infos still points into the tree of the original.
    QDomElement copied = copy.Section(piInfos);
    copy.AddValue(copied, u"kill"_s, u"2"_s);
    QCOMPARE(GetStatValue(original, piInfos, u"kill"_s), QString());
    QCOMPARE(GetStatValue(copy, piInfos, u"kill"_s), u"2"_s);
}

// The index of badge levels belongs to one document: a copy, or a loaded text, raises its own level element.
void TestStatsDocument::badgeIndexFollowsTheDocument() {
    StatsDocument original = AwardsDocument({{u"1031105", u"1", u"100", u"0"}});
    StatsDocument copy = original;
    QDomElement copied = copy.Section(piAwards);
    QVERIFY(copy.AddAward(copied, u"1031105"_s, u"3"_s, u"300"_s, u"0"_s));
    QCOMPARE(Flat(copy), (QStringList{u"a031105=3"_s, u"a031105_1=100"_s, u"a031105_3=300"_s}));
    QCOMPARE(Flat(original), (QStringList{u"a031105=1"_s, u"a031105_1=100"_s}));

    // Assignment is tried apart from the copy constructor above, since both have to leave the
    // target with an index of its own.
    original = copy;
    QDomElement assigned = original.Section(piAwards);
    QVERIFY(original.AddAward(assigned, u"1031105"_s, u"2"_s, u"200"_s, u"0"_s));
    // Level 2 is below the 3 taken over by the assignment, so the level element stays at 3. The
    // copy must not receive the new date and keeps its three lines.
    QCOMPARE(Flat(original).value(0), u"a031105=3"_s);
    QCOMPARE(Flat(copy).size(), 3);

    StatsDocument loaded;
    // These elements did not come from AddAward, and the level element stands after the date. It
    // has to be found and raised to 2 in its place, not added a second time.
    QVERIFY(loaded.Load(u"<stats><awards><a031105_1 type=\"when\">1</a031105_1><a031105 type=\"Current level\">1"
                        u"</a031105></awards></stats>"_s));
    QDomElement awards = loaded.Section(piAwards);
    QVERIFY(loaded.AddAward(awards, u"1031105"_s, u"2"_s, u"2"_s, u"0"_s));
    QCOMPARE(Flat(loaded), (QStringList{u"a031105_1=1"_s, u"a031105=2"_s, u"a031105_2=2"_s}));
}

// A hostile awards reply may list a hundred thousand distinct badges: each one added must cost the same, not a
// look at every element added before it.
void TestStatsDocument::manyBadgesCostLinearSteps() {
    constexpr int kBadges = 5000;
    StatsDocument document;
    document.Start();
    QDomElement section = document.AddSection(piAwards);
    // The counter is static and may already hold steps of earlier tests, so only the difference
    // counts.
    const qint64 before = StatsDocument::LookupSteps();
    for (int round = 1; round <= 2; ++round) {
        for (int i = 0; i < kBadges; ++i) {
            // Pads the number to six digits behind a 1, the leading digit of a badge id: 4999
            // gives 1004999.
            const QString id = u"1"_s + QString::number(i).rightJustified(6, u'0');
            QVERIFY(document.AddAward(section, id, QString::number(round), QString::number(i), u"0"_s));
        }
    }
    const qint64 steps = StatsDocument::LookupSteps() - before;
    // Two rounds make 10,000 awards, so the limit of 20,000 allows two steps for each on average.
    // Scanning the two elements of every earlier badge would take about 25 million steps in the
    // first round alone.
    QVERIFY2(steps <= 4 * kBadges, qPrintable(QString::number(steps)));
    // Each badge leaves three elements: its level and the dates of levels 1 and 2.
    QCOMPARE(section.childNodes().size(), 3 * kBadges);
    QCOMPARE(GetStatValue(document, piAwards, u"1004999"_s), u"2"_s);
}

void TestStatsDocument::idLists() {
    const QStringList &awards = TBF2::AwardIdList();
    // The size and a few fixed positions pin the order of the list as well as its content, so
    // inserting an id in the middle fails here.
    QCOMPARE(awards.size(), 82);
    QCOMPARE(awards.first(), u"1031105"_s);
    QCOMPARE(awards.at(20), u"2020419"_s);
    QCOMPARE(awards.at(56), u"1261119"_s);
    QCOMPARE(awards.last(), u"3260803"_s);
    QCOMPARE(TBF2::UnlockIdList().size(), 14);
    for (const QString &id : awards + TBF2::UnlockIdList())
        QCOMPARE(DecodeElementName(EncodeElementName(id)), id);
}

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestStatsDocument)
#include "tst_statsdocument.moc"
