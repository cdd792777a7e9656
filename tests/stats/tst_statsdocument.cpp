#include "stats/statsclient.h"
#include "stats/statsdocument.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Award = std::array<const char16_t *, 4>; // id, level, when, first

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

QStringList Flat(const StatsDocument &document) {
    QStringList lines;
    FlattenStats(document, lines);
    return lines;
}

} // namespace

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
    void deepCopy();
    void idLists();
};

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
    QCOMPARE(TBF2::EncodeElementName(id), name);
    QCOMPARE(TBF2::DecodeElementName(name), id);
}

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
    QTest::newRow("higher level first") << QList<Award>{{u"1220104", u"3", u"300", u"0"},
                                                        {u"1220104", u"1", u"100", u"0"}}
                                        << QStringList{u"a220104=3"_s, u"a220104_3=300"_s, u"a220104_1=100"_s};
    QTest::newRow("two badges interleaved")
        << QList<Award>{{u"1031105", u"1", u"1", u"0"}, {u"1031109", u"1", u"2", u"0"}, {u"1031105", u"2", u"3", u"0"}}
        << QStringList{u"a031105=2"_s, u"a031105_1=1"_s, u"a031109=1"_s, u"a031109_1=2"_s, u"a031105_2=3"_s};
    QTest::newRow("repeated level not an integer")
        << QList<Award>{{u"1031105", u"1", u"1", u"0"}, {u"1031105", u"x", u"2", u"0"}}
        << QStringList{u"a031105=1"_s, u"a031105_1=1"_s, u"error=Connection failed"_s};
}

void TestStatsDocument::badges() {
    QFETCH(QList<Award>, awards);
    QFETCH(QStringList, flat);

    const StatsDocument document = AwardsDocument(awards);
    QCOMPARE(Flat(document), flat);
    const QString id = QString::fromUtf16(awards.first()[0]);
    QCOMPARE(GetStatValue(document, piAwards, id, u"type"_s), u"Current level"_s);
    QCOMPARE(GetStatValue(document, piAwards, id + u'_' + QString::fromUtf16(awards.first()[1]), u"type"_s), u"when"_s);
}

void TestStatsDocument::medalsAndRibbons() {
    const StatsDocument document = AwardsDocument(
        {{u"2051902", u"5", u"500", u"0"}, {u"2191608", u"2", u"700", u"650"}, {u"3190105", u"1", u"800", u"0"}});
    QCOMPARE(GetStatValue(document, piAwards, u"2051902"_s), u"500"_s);
    QCOMPARE(GetStatValue(document, piAwards, u"2051902"_s, u"number"_s), u"5"_s);
    QCOMPARE(GetStatValue(document, piAwards, u"2051902"_s, u"first"_s), QString());
    QVERIFY(!document.Section(piAwards).firstChildElement(u"b051902"_s).hasAttribute(u"first"_s));
    QCOMPARE(GetStatValue(document, piAwards, u"2191608"_s, u"first"_s), u"650"_s);
    QCOMPARE(GetStatValue(document, piAwards, u"2191608"_s, u"type"_s), u"when"_s);
    QCOMPARE(GetStatValue(document, piAwards, u"3190105"_s), u"800"_s);
    QCOMPARE(GetStatValue(document, piAwards, u"3190105"_s, u"number"_s), QString());
}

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
    QCOMPARE(GetStatValue(document, piUnlocks, u"555"_s), u"off"_s);
    QCOMPARE(Flat(document), (QStringList{u"a1=on"_s, u"b2=off"_s, u"c3=on"_s}));
}

void TestStatsDocument::reading() {
    StatsDocument document;
    QCOMPARE(GetStatValue(document, piUnlocks, u"11"_s), QString()); // inactive: empty, even for unlocks
    document.Start();
    QDomElement infos = document.AddSection(piInfos);
    QVERIFY(document.AddValue(infos, u"nick"_s, u"Sgt_Pepper"_s));
    QVERIFY(document.AddValue(infos, u"nick"_s, u"Second"_s));
    QCOMPARE(GetStatValue(document, piInfos, u"nick"_s), u"Sgt_Pepper"_s);
    QCOMPARE(GetStatValue(document, piInfos, u"Nick"_s), QString());
    QCOMPARE(GetStatValue(document, piInfos, u"nick"_s, u"type"_s), QString());
    QCOMPARE(GetStatValue(document, piRank, u"rank"_s), QString());
    QCOMPARE(GetStatValue(document, piUnlocks, u"11"_s), u"off"_s); // section missing
    QCOMPARE(GetStatValue(document, 5, u"nick"_s), QString());
    QCOMPARE(GetStatValue(document, -1, u"nick"_s), QString());
    QCOMPARE(GetChildValue(QDomNode(), u"nick"_s), QString());
}

void TestStatsDocument::flatten() {
    StatsDocument document;
    QStringList list{u"kept=1"_s};
    QCOMPARE(FlattenStats(document, list), 1);

    document.Start();
    QDomElement infos = document.AddSection(piInfos);
    document.AddError(infos, SectionError::BadPid, u"42"_s);
    QCOMPARE(Flat(document), QStringList{u"error=Bad PID"_s});

    QVERIFY(document.Load(uR"(<?xml version="1.0"?>
<stats>
  <rank><rank>3</rank></rank>
  <leaderboard><n>9</n><pid>42</pid><Score>5</Score><totaltime>6</totaltime><playerrank>3</playerrank></leaderboard>
  <infos><pid>42</pid><VTM-5>1</VTM-5><vtm-4>2</vtm-4><mbr-104>7</mbr-104><mtm-105>8</mtm-105></infos>
</stats>)"_s));
    const QStringList expected{u"pid=42"_s, u"vtm-4=2"_s, u"mtm-105=8"_s, u"n=9"_s, u"pid=42"_s, u"rank=3"_s};
    QCOMPARE(Flat(document), expected);
    QCOMPARE(FlattenStats(document, list), 7);
    QCOMPARE(list, QStringList{u"kept=1"_s} + expected);
}

void TestStatsDocument::text() {
    StatsDocument document;
    QCOMPARE(document.Text(), QString());
    QVERIFY(document.Lines().isEmpty());

    document.Start();
    QCOMPARE(document.Lines(), (QStringList{u"<?xml version=\"1.0\"?>"_s, u"<stats/>"_s}));
    QDomElement infos = document.AddSection(piInfos);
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
    QTest::newRow("tab and non-ASCII value") << u"nick"_s << u"a\tbé😀"_s << true;
    QTest::newRow("empty name") << QString() << u"1"_s << false;
    QTest::newRow("leading digit") << u"1031105"_s << u"1"_s << false;
    QTest::newRow("colon") << u"a:b"_s << u"1"_s << false;
    QTest::newRow("markup") << u"a<b"_s << u"1"_s << false;
    QTest::newRow("non-ASCII name") << u"né"_s << u"1"_s << false;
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
    QVERIFY(!document.IsActive());
    QVERIFY(error.contains(u"line 1"_s));

    // Old files may declare another encoding and other whitespace; the text then follows this program's form.
    QVERIFY(document.Load(u"<?xml version='1.0' encoding='windows-1252'?>\r\n<stats>\t<infos> <nick>Zoé</nick></infos>"
                          u"</stats>"_s));
    QCOMPARE(GetStatValue(document, piInfos, u"nick"_s), u"Zoé"_s);
    QCOMPARE(document.Lines().value(0), u"<?xml version=\"1.0\"?>"_s);
    QCOMPARE(document.Lines().value(3), u"    <nick>Zoé</nick>"_s);
}

void TestStatsDocument::deepCopy() {
    StatsDocument original;
    original.Start();
    QDomElement infos = original.AddSection(piInfos);
    original.AddValue(infos, u"scor"_s, u"1"_s);
    StatsDocument copy = original;
    QDomElement copied = copy.Section(piInfos);
    copy.AddValue(copied, u"kill"_s, u"2"_s);
    QCOMPARE(GetStatValue(original, piInfos, u"kill"_s), QString());
    QCOMPARE(GetStatValue(copy, piInfos, u"kill"_s), u"2"_s);
}

void TestStatsDocument::idLists() {
    const QStringList &awards = TBF2::AwardIdList();
    QCOMPARE(awards.size(), 82);
    QCOMPARE(awards.first(), u"1031105"_s);
    QCOMPARE(awards.at(20), u"2020419"_s);
    QCOMPARE(awards.at(56), u"1261119"_s);
    QCOMPARE(awards.last(), u"3260803"_s);
    QCOMPARE(TBF2::UnlockIdList().size(), 14);
    for (const QString &id : awards + TBF2::UnlockIdList())
        QCOMPARE(DecodeElementName(EncodeElementName(id)), id);
}

QTEST_GUILESS_MAIN(TestStatsDocument)
#include "tst_statsdocument.moc"
