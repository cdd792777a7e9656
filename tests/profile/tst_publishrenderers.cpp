/*
 * Checks how a stats document becomes a JavaScript or PHP page that fills an array named bf2stats,
 * and how publications are encoded and named. Fixed rows pin down single rules: what counts as a
 * number under a locale, how text is escaped, what an unreadable document gives. Then node and php
 * load the pages of a hostile document and print the entries as JSON for comparison.
 * HostileValues() feeds both that document and the expected list, so one table decides what goes
 * in and what must come out.
 */
#include "profile/publishrenderers.h"
#include "stats/statsdocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QLocale kC = QLocale::c();
const QLocale kGerman(QLocale::German, QLocale::Germany);

// A value of the hostile document and what a page must read from it under each locale: a number, or else the
// value's exact text.
struct HostileValue {
    QString name;
    QString value;
    std::optional<double> inC;
    std::optional<double> inGerman;
};

// Names must be distinct, since a page's array holds one entry for a key while the expected list
// gets one for each row. 1.000 is 1 under kC and text under kGerman, and 1,000 the reverse;
// neither is read as 1000. Fifteen digits fit a double exactly, but 12345678901234567 would come
// back changed, so it stays text, as do 1e5, 0x1F and 007, whose spelling a number would lose.
const std::vector<HostileValue> &HostileValues() {
    static const std::vector<HostileValue> values = {
        {u"nick"_s,
         u"O'Brien \"\\ $x {$y} \\n </script> <!-- ?> <?php \n2nd line\r\n\ttab \u007F\u0085\u2028\u2029 "
         u"\U0001F600 é"_s,
         {},
         {}},
        {u"quote"_s, u"'"_s, {}, {}},
        {u"backslash"_s, u"\\"_s, {}, {}},
        {u"trailing"_s, u"ends in a backslash\\"_s, {}, {}},
        {u"dollar"_s, u"$bf2stats"_s, {}, {}},
        {u"scor"_s, u"1234"_s, 1234, 1234},
        {u"negative"_s, u"-3"_s, -3, -3},
        {u"zero"_s, u"0"_s, 0, 0},
        {u"point"_s, u"12.5"_s, 12.5, {}},
        {u"comma"_s, u"12,5"_s, {}, 12.5},
        {u"small"_s, u"-0.25"_s, -0.25, {}},
        {u"thousand"_s, u"1.000"_s, 1, {}},
        {u"grouped"_s, u"1,000"_s, {}, 1},
        {u"mixed"_s, u"1.234,5"_s, {}, {}},
        {u"fifteen"_s, u"123456789012345"_s, 123456789012345.0, 123456789012345.0},
        {u"seventeen"_s, u"12345678901234567"_s, {}, {}},
        {u"octal"_s, u"007"_s, {}, {}},
        {u"exponent"_s, u"1e5"_s, {}, {}},
        {u"hex"_s, u"0x1F"_s, {}, {}},
        {u"infinite"_s, u"inf"_s, {}, {}},
        {u"infinity"_s, u"Infinity"_s, {}, {}},
        {u"notanumber"_s, u"nan"_s, {}, {}},
        {u"leadingblank"_s, u" 5"_s, {}, {}},
        {u"trailingblank"_s, u"5 "_s, {}, {}},
        {u"plus"_s, u"+5"_s, {}, {}},
        {u"bareminus"_s, u"-"_s, {}, {}},
        {u"leadingpoint"_s, u".5"_s, {}, {}},
        {u"trailingpoint"_s, u"5."_s, {}, {}},
        {u"arabicdigit"_s, u"\u0663"_s, {}, {}},
        {u"empty"_s, QString(), {}, {}},
    };
    return values;
}

// infos with every hostile value, and a leaderboard whose pid and nick come later and win.
QString HostileDocument() {
    StatsDocument document;
    document.Start();
    QDomElement infos = document.AddSection(piInfos);
    // The later section sets pid to 2. The expected list starts with that 2, so an overwritten key
    // takes the new value but keeps its first place.
    document.AddValue(infos, u"pid"_s, u"1"_s);
    for (const HostileValue &value : HostileValues()) {
        // A refused value would still be in the expected list, so the run stops here instead of
        // failing later in a shifted comparison.
        if (!document.AddValue(infos, value.name, value.value))
            qFatal("the document refused a value");
    }
    // Must reach neither page: the expected list has no entry for it, so a published score fails
    // the size check.
    document.AddValue(infos, u"score"_s, u"not published"_s);
    QDomElement leaderboard = document.AddSection(piLeaderBoard);
    document.AddValue(leaderboard, u"pid"_s, u"2"_s);
    return document.Text();
}

QString SmallDocument(const QString &nick = u"Abc"_s) {
    StatsDocument document;
    document.Start();
    QDomElement infos = document.AddSection(piInfos);
    document.AddValue(infos, u"pid"_s, u"7"_s);
    document.AddValue(infos, u"nick"_s, nick);
    document.AddValue(infos, u"scor"_s, u"1234"_s);
    document.AddValue(infos, u"score"_s, u"5"_s); // one of the keys flattening skips
    return document.Text();
}

// The code stays -1 when the program did not start and becomes -1 when it crashed, so a caller
// that tests for 0 fails in both cases, with out as the message.
struct Run {
    int code = -1;
    QByteArray out;
};

// A program that must be there: a missing interpreter fails the test.
Run RunProgram(const QString &program, const QStringList &arguments) {
    QProcess process;
    // Error output lands in out, so a failed run explains itself. A warning printed beside the
    // JSON gets there too and makes ParseRead() reject the text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run run;
    if (!process.waitForStarted(10000)) {
        run.out = (program + u": "_s + process.errorString()).toUtf8();
        return run;
    }
    process.waitForFinished(60000);
    run.out = process.readAll();
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

// QSaveFile writes to a temporary file and puts it at path in commit(), so that call comes last; a
// failed open or write ends the chain before it.
bool WriteFile(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// What a page reads, as [name, number or text] pairs in the order of the array's keys.
using ReadValues = QList<std::pair<QString, QJsonValue>>;

// Gives nullopt for what is not a JSON array, such as an interpreter's error text, which the
// caller can thus tell from a page without entries.
std::optional<ReadValues> ParseRead(const QByteArray &json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isArray())
        return std::nullopt;
    ReadValues values;
    for (const QJsonValue &entry : document.array()) {
        const QJsonArray pair = entry.toArray();
        values.append({pair.at(0).toString(), pair.at(1)});
    }
    return values;
}

// bf2stats is an Array with named keys, which JSON.stringify() would drop, so the reader builds
// [key, value] pairs. Running the page in its own context makes its var a property of that object.
// Object.keys() follows the order of assignment only for keys that are not integers, so a hostile
// value must not be named 5, for example. With -e, argv[1] is the page's path.
const QString kNodeReader = uR"(
const fs = require('fs');
const vm = require('vm');
const context = {};
vm.runInNewContext(fs.readFileSync(process.argv[1], 'utf8'), context, {filename: process.argv[1]});
const read = Object.keys(context.bf2stats).map(k => [k, context.bf2stats[k]]);
process.stdout.write(JSON.stringify(read));
)"_s;

// PHP turns a key such as "5" into an integer, so the cast makes the name text again.
// JSON_THROW_ON_ERROR makes invalid UTF-8 end the run with an error code; without it json_encode()
// would return false and echo would print nothing.
const QString kPhpReader = uR"(
include $argv[1];
$read = [];
foreach ($bf2stats as $name => $value) $read[] = [(string)$name, $value];
echo json_encode($read, JSON_UNESCAPED_UNICODE | JSON_THROW_ON_ERROR);
)"_s;

} // namespace

class TestPublishRenderers final : public QObject {
    Q_OBJECT

private slots:
    // A literal is an optional minus, ASCII digits and at most one separator with digits on both
    // sides, printed with a point: 12,5 under kGerman becomes 12.5. A leading zero must be the
    // only digit before the separator, so 0,5 passes there and 00.5 fails under kC.
    void numericValues_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("literal"); // empty: a text value

        QTest::addRow("integer") << u"12"_s << kC << u"12"_s;
        QTest::addRow("integer, decimal comma") << u"12"_s << kGerman << u"12"_s;
        QTest::addRow("point") << u"12.5"_s << kC << u"12.5"_s;
        // The separator of the user's locale only: a point under a comma locale leaves the value text.
        QTest::addRow("point, decimal comma") << u"12.5"_s << kGerman << QString();
        QTest::addRow("comma, decimal comma") << u"12,5"_s << kGerman << u"12.5"_s;
        QTest::addRow("comma groups thousands") << u"1,5"_s << kC << QString();
        QTest::addRow("negative fraction") << u"-0.25"_s << kC << u"-0.25"_s;
        QTest::addRow("lone zero") << u"0"_s << kC << u"0"_s;
        QTest::addRow("zero point") << u"0,5"_s << kGerman << u"0.5"_s;
        // In both languages a leading zero marks an octal number: 010 would read as 8, and 007 as
        // a plain 7.
        QTest::addRow("leading zero") << u"007"_s << kC << QString();
        QTest::addRow("leading zero before the point") << u"00.5"_s << kC << QString();
        QTest::addRow("fifteen digits") << u"999999999999999"_s << kC << u"999999999999999"_s;
        // As a double this would become 10000000000000000, so the page would show another value.
        QTest::addRow("sixteen digits") << u"9999999999999999"_s << kC << QString();
        QTest::addRow("exponent") << u"1e5"_s << kC << QString();
        QTest::addRow("inf") << u"inf"_s << kC << QString();
        QTest::addRow("nan") << u"nan"_s << kC << QString();
        QTest::addRow("leading blank") << u" 5"_s << kC << QString();
        QTest::addRow("trailing blank") << u"5 "_s << kC << QString();
        QTest::addRow("plus") << u"+5"_s << kC << QString();
        QTest::addRow("thousands and decimals") << u"1.234,5"_s << kGerman << QString();
        QTest::addRow("no digit after the separator") << u"5."_s << kC << QString();
        QTest::addRow("no digit before the separator") << u".5"_s << kC << QString();
        QTest::addRow("two separators") << u"1.2.3"_s << kC << QString();
        // U+0663 is a digit to QChar::isDigit(), but not in the source of either language.
        QTest::addRow("other digits") << u"\u0663"_s << kC << QString();
        QTest::addRow("empty") << QString() << kC << QString();
        QTest::addRow("minus alone") << u"-"_s << kC << QString();
    }

    void numericValues() {
        QFETCH(QString, value);
        QFETCH(QLocale, locale);
        QFETCH(QString, literal);
        QCOMPARE(NumericLiteral(value, locale).value_or(QString()), literal);
    }

    void renderingsAsDescribed() {
        const QString document = SmallDocument();
        QCOMPARE(RenderJavaScript(document, kC), u"var bf2stats=new Array();\r\n"
                                                 u"  bf2stats['pid'] = 7;\r\n"
                                                 u"  bf2stats['nick'] = 'Abc';\r\n"
                                                 u"  bf2stats['scor'] = 1234;\r\n"_s);
        QCOMPARE(RenderPHP(document, kC), u"<?php\r\n"
                                          u"  $bf2stats = array();\r\n"
                                          u"  $bf2stats[\"pid\"] = 7;\r\n"
                                          u"  $bf2stats[\"nick\"] = \"Abc\";\r\n"
                                          u"  $bf2stats[\"scor\"] = 1234;\r\n"
                                          u"?>"_s);
    }

    // Both renderers give an empty string here, not a page with an empty array. In the second row
    // infos is still open when stats closes, so parsing fails.
    void nothingToRender_data() {
        QTest::addColumn<QString>("text");
        QTest::addRow("empty") << QString();
        QTest::addRow("not XML") << u"<stats><infos></stats>"_s;
    }

    void nothingToRender() {
        QFETCH(QString, text);
        QCOMPARE(RenderJavaScript(text, kC), QString());
        QCOMPARE(RenderPHP(text, kC), QString());
    }

    // JavaScript text stands in single quotes and PHP text in double quotes, so O'Neil needs a
    // backslash only in the first and "Q" only in the second. The dollar is escaped for PHP alone,
    // where $ir in double quotes would be replaced by a variable's value.
    void textValuesEscaped_data() {
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("javaScript");
        QTest::addColumn<QString>("php");
        QTest::addRow("single quote") << u"O'Neil"_s << u"'O\\'Neil'"_s << u"\"O'Neil\""_s;
        QTest::addRow("dollar") << u"$ir"_s << u"'$ir'"_s << u"\"\\$ir\""_s;
        QTest::addRow("double quote") << u"\"Q\""_s << u"'\"Q\"'"_s << u"\"\\\"Q\\\"\""_s;
        QTest::addRow("backslash") << u"a\\b"_s << u"'a\\\\b'"_s << u"\"a\\\\b\""_s;
        // Inside an HTML script element "</" would end the script.
        QTest::addRow("end of a script element") << u"</script>"_s << u"'\\u003C/script>'"_s << u"\"</script>\""_s;
        // A host that runs PHP on any file with ".php" in its name would run this.
        QTest::addRow("PHP code") << u"<?=`id`?>"_s << u"'\\u003C?=`id`?>'"_s << u"\"<?=`id`?>\""_s;
        // A quoted JavaScript string cannot run over a line end, so the break is written as an
        // escape. PHP allows it, and the LF must not become CRLF or the value would change.
        QTest::addRow("line break") << u"a\nb"_s << u"'a\\nb'"_s << u"\"a\nb\""_s;
    }

    void textValuesEscaped() {
        QFETCH(QString, nick);
        QFETCH(QString, javaScript);
        QFETCH(QString, php);
        const QString document = SmallDocument(nick);
        QVERIFY2(RenderJavaScript(document, kC).contains(u"  bf2stats['nick'] = "_s + javaScript + u";\r\n"_s),
                 qPrintable(RenderJavaScript(document, kC)));
        QVERIFY2(RenderPHP(document, kC).contains(u"  $bf2stats[\"nick\"] = "_s + php + u";\r\n"_s),
                 qPrintable(RenderPHP(document, kC)));
    }

    // A page reads back every value exactly, whatever the nicknames hold, through the real interpreters.
    void interpretersReadTheValuesBack_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addRow("decimal point") << kC;
        QTest::addRow("decimal comma") << kGerman;
    }

    // Both pages pass through PublicationFileBytes(), so the encoding is tested as well. The
    // syntax check runs before the reader, so a page that does not parse is reported as such.
    void interpretersReadTheValuesBack() {
        QFETCH(QLocale, locale);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString document = HostileDocument();
        const QString javaScript = RenderJavaScript(document, locale);
        const QString php = RenderPHP(document, locale);
        // The hostile nick holds </script>, <!-- and <?php. The comparison below shows that node
        // still turns the escapes back into the same text.
        QVERIFY(!javaScript.contains(u'<'));
        const QString jsFile = dir.filePath(u"sentrel_hostile.js"_s);
        const QString phpFile = dir.filePath(u"sentrel_hostile.php"_s);
        QVERIFY(WriteFile(jsFile, PublicationFileBytes(javaScript)));
        QVERIFY(WriteFile(phpFile, PublicationFileBytes(php)));

        const Run check = RunProgram(u"node"_s, {u"--check"_s, jsFile});
        QVERIFY2(check.code == 0, check.out.constData());
        const Run node = RunProgram(u"node"_s, {u"-e"_s, kNodeReader, jsFile});
        QVERIFY2(node.code == 0, node.out.constData());
        const Run lint = RunProgram(u"php"_s, {u"-l"_s, phpFile});
        QVERIFY2(lint.code == 0, lint.out.constData());
        const Run phpRun = RunProgram(u"php"_s, {u"-r"_s, kPhpReader, phpFile});
        QVERIFY2(phpRun.code == 0, phpRun.out.constData());

        ReadValues expected{{u"pid"_s, QJsonValue(2)}};
        for (const HostileValue &value : HostileValues()) {
            // Anything but kC takes the German column, so a third locale in the data table would
            // need a column of its own.
            const std::optional<double> number = locale == kC ? value.inC : value.inGerman;
            // The type counts too: 1234 must come back as a number and 007 as a string, because a
            // QJsonValue string does not equal a number.
            expected.append({value.name, number ? QJsonValue(*number) : QJsonValue(value.value)});
        }
        for (const auto &[language, output] : {std::pair{"JavaScript", node.out}, std::pair{"PHP", phpRun.out}}) {
            const std::optional<ReadValues> read = ParseRead(output);
            QVERIFY2(read, output.constData());
            // Has to pass before the loop, since at(i) is valid only below the size of read.
            QCOMPARE(read->size(), expected.size());
            for (qsizetype i = 0; i < expected.size(); ++i) {
                const QByteArray where = language + QByteArray(": ") + expected.at(i).first.toUtf8();
                QVERIFY2(read->at(i).first == expected.at(i).first, where.constData());
                QVERIFY2(read->at(i).second == expected.at(i).second,
                         (where + " read as " + QJsonDocument(QJsonArray{read->at(i).second}).toJson()).constData());
            }
        }
    }

    void xmlPublicationKeepsTheDocument() {
        const QString document = SmallDocument();
        const QString published = PublicationText(PublicationKind::XML, document, kC);
        // Undoing the line ends must give back the document, so nothing else may differ; the
        // pattern below finds an LF that lacks its CR.
        QCOMPARE(QString(published).replace(u"\r\n"_s, u"\n"_s), document);
        QVERIFY(!published.contains(QRegularExpression(u"[^\r]\n"_s)));
        QCOMPARE(PublicationFileBytes(u"é"_s), QByteArray("\xc3\xa9\r\n"));
    }

    // Lowering stops at the ASCII letters, so À keeps its case while Z becomes z. Replacement is
    // one for one: nine forbidden characters in a row give nine underscores.
    void fileNames_data() {
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("stem");
        QTest::addRow("slash") << u"A/B"_s << u"sentrel_a_b"_s;
        QTest::addRow("the nine characters") << u"a/\\:*?\"<>|b"_s << u"sentrel_a_________b"_s;
        QTest::addRow("A to Z lowered, other letters kept") << u"ÀZoé X"_s << u"sentrel_Àzoé x"_s;
    }

    void fileNames() {
        QFETCH(QString, nick);
        QFETCH(QString, stem);
        QCOMPARE(PublicationFileName(nick, PublicationKind::JavaScript), stem + u".js"_s);
        QCOMPARE(PublicationFileName(nick, PublicationKind::PHP), stem + u".php"_s);
        QCOMPARE(PublicationFileName(nick, PublicationKind::XML), stem + u".xml"_s);
    }
};

// No widget is made, so a QCoreApplication is enough. The moc include has to follow the class,
// because Q_OBJECT is used in a .cpp.
QTEST_GUILESS_MAIN(TestPublishRenderers)
#include "tst_publishrenderers.moc"
