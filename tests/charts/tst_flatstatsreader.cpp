/*
 * Holds the direct reader of flattened stats to the result of the longer way through a whole
 * StatsDocument. The tables supply texts and raw bytes, and each test runs both ways on the same
 * input and compares the lines, so the expected lines are mostly computed and not written down.
 * Input that the document refuses must be refused by the reader as well.
 */
#include "base/textcodec.h"
#include "stats/flatstatsreader.h"
#include "stats/statsdocument.h"
#include "tests/charts/chartsamples.h"

#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What the charts would get through the whole document.
bool FlattenThroughDocument(const QString &text, QStringList &lines) {
    StatsDocument document;
    // A failed load leaves lines as it was, which bytesAsDecoded() relies on for its empty
    // expectation.
    if (!document.Load(text))
        return false;
    FlattenStats(document, lines);
    return true;
}

// The body goes in unescaped, so rows can pass markup, even broken markup.
QString Wrap(const QString &body) {
    return u"<?xml version=\"1.0\"?>\n<stats>\n"_s + body + u"\n</stats>\n"_s;
}

} // namespace

class TestFlatStatsReader : public QObject {
    Q_OBJECT

private slots:
    // Test mode points the standard paths at separate test folders, away from the user's own
    // files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void sameAsFlattenStats_data();
    void sameAsFlattenStats();
    void notXml_data();
    void notXml();
    void appendsToTheList();
    void bytesAsDecoded_data();
    void bytesAsDecoded();
};

void TestFlatStatsReader::sameAsFlattenStats_data() {
    QTest::addColumn<QString>("text");

    // These rows need the sample service; without it the table fails instead of quietly running
    // with fewer rows.
    for (const char *pid : {ChartSamples::kFullPid, ChartSamples::kHostilePid, ChartSamples::kEmptyPid}) {
        const QString document = ChartSamples::FetchSampleDocument(QString::fromLatin1(pid));
        if (document.isEmpty())
            QFAIL("cannot fetch the sample players from the sample service on 127.0.0.1");
        QTest::addRow("sample player %s", pid) << document;
    }
    QTest::newRow("sections out of order")
        << Wrap(u"<rank><rank>3</rank></rank><awards><b051902 type=\"when\">7</b051902></awards>"
                u"<infos><nick>A</nick><scor>5</scor></infos>"_s);
    QTest::newRow("a second section of a name is not read")
        << Wrap(u"<infos><scor>1</scor></infos><infos><scor>2</scor><kill>4</kill></infos>"_s);
    QTest::newRow("unknown and nested sections")
        << Wrap(u"<extra><infos><scor>9</scor></infos></extra><infos><scor>1</scor><infos><x>2</x></infos></infos>"_s);
    // By the rules of XML the plain text, the CDATA and both references join into one value, while
    // the comment and the instruction add nothing.
    QTest::newRow("CDATA, comments, instructions and references")
        << Wrap(u"<infos><nick>Zo<![CDATA[é <&>]]><!-- no -->&amp;&#233;<?pi x?>!</nick></infos>"_s);
    // The no-break space in c is not white space to XML, though QString::trimmed() removes it, so
    // a reader with another idea of blank would differ here.
    QTest::newRow("blank values") << Wrap(
        u"<infos><a> </a><b>\n\t</b><c>\u00A0</c><d><![CDATA[  ]]></d><e>  12 </e><f/></infos>"_s);
    // A parser may hand over the text in pieces. The first piece of nick is blank but its whole
    // value is not; n is blank even when joined.
    QTest::newRow("text split around a reference") << Wrap(u"<infos><nick> &amp; </nick><n> &#32; </n></infos>"_s);
    QTest::newRow("elements inside a value")
        << Wrap(u"<infos><scor>1<b>2<c> </c></b>3</scor><kill><x/></kill></infos>"_s);
    // The key vtm-50 begins with vtm-5, which tells a match of the whole name from a match of its
    // start.
    QTest::newRow("skipped keys in any letter case")
        << Wrap(u"<infos><SCORE>1</SCORE><Vtm-5>2</Vtm-5><vtm-50>3</vtm-50><mbr-104>4</mbr-104></infos>"
                u"<leaderboard><score>5</score><totaltime>6</totaltime><playerrank>7</playerrank>"
                u"<pid>8</pid></leaderboard>"_s);
    QTest::newRow("error elements and attributes")
        << Wrap(u"<infos><error pid=\"12\">Bad PID</error></infos><unlocks><a1 state=\"x\"/></unlocks>"_s);
    // XML turns each CR LF into a single LF before the text is seen. Wrap() would add its own line
    // ends, so this row is written out.
    QTest::newRow("text directly in a section, CR LF lines")
        << u"<stats>\r\n<infos>loose<scor>1</scor>\r\n  <kill>\r\n2\r\n</kill></infos></stats>"_s;
    QTest::newRow("empty document root") << u"<stats/>"_s;
}

// Compares the order of the lines as well as their content.
void TestFlatStatsReader::sameAsFlattenStats() {
    QFETCH(QString, text);

    QStringList expected;
    QVERIFY(FlattenThroughDocument(text, expected));
    QStringList lines;
    QString error;
    QVERIFY2(ReadFlattenedStats(text, lines, &error), qPrintable(error));
    QCOMPARE(lines, expected);
}

void TestFlatStatsReader::notXml_data() {
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("unclosed section") << u"<stats><infos><scor>1</scor></stats>"_s;
    QTest::newRow("two roots") << u"<stats/><stats/>"_s;
    // XML itself knows only five named entities, and nbsp is not among them.
    QTest::newRow("undeclared entity") << u"<stats><infos><scor>&nbsp;</scor></infos></stats>"_s;
    // The infos section is complete before the fault shows, so its line must be held back or taken
    // out again.
    QTest::newRow("broken after the sections") << u"<stats><infos><scor>1</scor></infos><rank></stats>"_s;
    QTest::newRow("plain text") << u"scor=1"_s;
    // From here on the reason for refusal is not always broken XML: this row is well-formed and
    // fails for its root name.
    QTest::newRow("any root name") << u"<snapshot><infos><scor>1</scor></infos></snapshot>"_s;
    QTest::newRow("prefixed names without a namespace") << Wrap(u"<infos><x:scor>1</x:scor></infos>"_s);
    QTest::newRow("document type")
        << u"<?xml version=\"1.0\"?><!DOCTYPE stats [<!ENTITY v \"42\">]><stats><infos><scor>&v;</scor>"
           u"</infos></stats>"_s;
    // Makes 72 levels: stats, infos and 70 nested elements.
    QTest::newRow("nested too deep") << Wrap(u"<infos>"_s + u"<a>"_s.repeated(70) + u"</a>"_s.repeated(70) +
                                             u"</infos>"_s);
}

void TestFlatStatsReader::notXml() {
    QFETCH(QString, text);

    QStringList unused;
    QVERIFY(!FlattenThroughDocument(text, unused));
    // The line already in the list shows that a failed read neither clears it nor adds part of a
    // result.
    QStringList lines{u"kept"_s};
    QString error;
    QVERIFY(!ReadFlattenedStats(text, lines, &error));
    QCOMPARE(lines, QStringList{u"kept"_s});
    QVERIFY2(error.contains(u"line"_s), qPrintable(error));
}

// The call also leaves out the error argument, which is optional.
void TestFlatStatsReader::appendsToTheList() {
    QStringList lines{u"a=1"_s};
    QVERIFY(ReadFlattenedStats(Wrap(u"<rank><rank>2</rank></rank>"_s), lines));
    QCOMPARE(lines, (QStringList{u"a=1"_s, u"rank=2"_s}));
}

void TestFlatStatsReader::bytesAsDecoded_data() {
    QTest::addColumn<QByteArray>("bytes");

    const QString full = ChartSamples::FetchSampleDocument(QString::fromLatin1(ChartSamples::kHostilePid));
    QVERIFY(!full.isEmpty());
    QTest::newRow("UTF-8 as the program writes it") << full.toUtf8();
    QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBF") + full.toUtf8();
    QTest::newRow("UTF-8 declared") << QByteArray("<?xml version='1.0' encoding='UTF-8'?><stats><infos>"
                                                  "<nick>Zo\xC3\xA9</nick></infos></stats>");
    // The declaration contradicts the bytes: C3 A9 is é in UTF-8 but two characters in
    // Windows-1252. Both ways must settle it alike.
    QTest::newRow("UTF-8 declared as Windows-1252")
        << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"
                      "<stats><infos><nick>Zo\xC3\xA9</nick></infos></stats>");
    // E9 followed by a space is not valid UTF-8; in Windows-1252 it is é, and 80 is the euro sign.
    QTest::newRow("Windows-1252") << QByteArray("<?xml version=\"1.0\"?>\r\n<stats><infos><nick>Zo\xE9 \x80</nick>"
                                                "</infos></stats>");
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE<\0s\0/\0>\0");
    QTest::newRow("not XML") << QByteArray("<stats><infos>");
}

void TestFlatStatsReader::bytesAsDecoded() {
    QFETCH(QByteArray, bytes);

    QStringList expected;
    // Only this side decodes first; the reader gets the raw bytes and has to find the encoding
    // itself.
    const bool xml = FlattenThroughDocument(DecodeText(bytes), expected);
    // Rebuilds the name=value form of FlattenStats() so the lists can be compared; the number
    // passed first is ignored. A QStringView does not own its text, so both are copied during the
    // call.
    class Lines final : public FlatStatsSink {
    public:
        void Line(int, QStringView name, QStringView value) override {
            lines.append(name.toString() + u'=' + value.toString());
        }
        QStringList lines;
    } sink;
    // When the document refuses the bytes, expected is empty, so the sink must not have received a
    // line either.
    QCOMPARE(ReadFlattenedStats(bytes, sink), xml);
    QCOMPARE(sink.lines, expected);
}

// No widgets here, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestFlatStatsReader)
#include "tst_flatstatsreader.moc"
