/*
 * Checks how chosen keys and stats files become a chart, a CSV export or a saved query. Small
 * snapshot files are written to a temporary folder, loaded into ChartSources, and passed to
 * BuildChartData or ChartExportText, whose results are compared with tables of expected values.
 * The simpler rules, such as which keys fit together, how a number is localized and how a field is
 * quoted, are called directly. The tests share the folder and the default locale, and the locale
 * is put back after each of them.
 */
#include "charts/chartquery.h"
#include "charts/chartsources.h"
#include "gamedata/localizationcatalogue.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Names the keys the tests use the way a game catalogue would.
class Catalogue final : public TextLookup {
public:
    QString LocalizedText(const QString &key) const override {
        static const QHash<QString, QString> texts{{u"BFHQ_globalscore"_s, u"Global score"_s},
                                                   {u"BFHQ_kills"_s, u"Kills"_s},
                                                   {u"BFHQ_scoreperminute"_s, u"Score, per minute"_s}};
        // A key without a text comes back as itself. The export rows rely on this for klpm, whose
        // header ends in the capitalized key, Bfhq_killsperminute.
        return texts.value(key, key);
    }
    QString LocalizedTextCapitalized(const QString &key) const override { return CapitalizedText(LocalizedText(key)); }
};

bool WriteBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    // A short write counts as a failure. Truncate lets a test reuse a path without old bytes
    // staying behind the new ones.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString &path) {
    QFile file(path);
    // A file that cannot be opened looks like an empty one here, so compare the result with bytes
    // that are not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestChartQuery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this after each data row too. exportTable sets a French default locale, which
    // would otherwise carry over to later rows and tests.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void makesChart_data();
    void makesChart();
    void values_data();
    void values();
    void csvField_data();
    void csvField();
    void series_data();
    void series();
    void exportTable_data();
    void exportTable();
    void queryText_data();
    void queryText();
    void queryFiles();
    void exportFile();

private:
    // Writes a small stats file and returns its path, or an empty string when the write fails.
    QString Snapshot(const QString &name, const QString &scor, const QString &kill, const QString &ospm);

    // Exists from construction on, so the _data methods can build expected paths in it before the
    // files are written. It is deleted with the test object.
    QTemporaryDir m_dir;
};

void TestChartQuery::initTestCase() {
    // Test mode sends the standard paths to separate test locations, away from the user's own
    // settings and data.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QLocale::setDefault(QLocale::c());
}

QString TestChartQuery::Snapshot(const QString &name, const QString &scor, const QString &kill, const QString &ospm) {
    const QString path = m_dir.filePath(name);
    // klpm is fixed at 0.5, which is why the export tables show 0,5 for both files. The text is
    // written as UTF-8 without a mark.
    const QString text =
        u"<?xml version=\"1.0\"?>\n<stats>\n  <infos>\n    <nick>Zoé</nick>\n    <scor>%1</scor>\n"
        u"    <kill>%2</kill>\n    <ospm>%3</ospm>\n    <klpm>0.5</klpm>\n  </infos>\n</stats>\n"_s.arg(scor, kill,
                                                                                                        ospm);
    return WriteBytes(path, text.toUtf8()) ? path : QString();
}

void TestChartQuery::makesChart_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("reason"); // empty: a chart; else what the empty chart and the CLI say

    // Fifty files do not make up for a missing second key.
    QTest::newRow("one key") << QStringList{u"scor"_s} << 50 << u"no chart: it takes at least two keys"_s;
    QTest::newRow("no file") << QStringList{u"scor"_s, u"kill"_s} << 0 << u"no chart: it takes at least one file"_s;
    QTest::newRow("counts") << QStringList{u"scor"_s, u"kill"_s} << 1 << QString();
    // Counts, durations, percentages, dates and names all belong to the same group, the values
    // that are not fractions, and may be mixed.
    QTest::newRow("count, duration, percentage, date")
        << QStringList{u"scor"_s, u"wtm-3"_s, u"wac-1"_s, u"jond"_s, u"nick"_s} << 2 << QString();
    QTest::newRow("fractions") << QStringList{u"ospm"_s, u"klpm"_s, u"kkd-2"_s} << 2 << QString();
    QTest::newRow("fraction and count")
        << QStringList{u"ospm"_s, u"kill"_s} << 2
        << u"no chart: fractions (ospm) and other values (kill) do not go in one chart"_s;
    // The fraction is named first in the message although its key comes second in the list.
    QTest::newRow("duration and fraction")
        << QStringList{u"time"_s, u"dtpr"_s} << 2
        << u"no chart: fractions (dtpr) and other values (time) do not go in one chart"_s;
}

void TestChartQuery::makesChart() {
    QFETCH(QStringList, keys);
    QFETCH(int, files);
    QFETCH(QString, reason);
    // The two functions must agree: a chart is made exactly when the reason is empty.
    QCOMPARE(MakesChart(keys, files), reason.isEmpty());
    QCOMPARE(NoChartReason(keys, files), reason);
}

void TestChartQuery::values_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("exported");
    QTest::addColumn<double>("plotted");

    // French writes the decimal sign as a comma, so these rows show whether the point is replaced.
    const QLocale french(QLocale::French, QLocale::France);
    QTest::newRow("decimal comma") << french << u"12.5"_s << u"12,5"_s << 12.5;
    QTest::newRow("decimal point") << QLocale::c() << u"12.5"_s << u"12.5"_s << 12.5;
    // No group separator is put in, so 71842 does not become 71 842 in the export.
    QTest::newRow("whole number, comma") << french << u"71842"_s << u"71842"_s << 71842.0;
    // Only the first point is changed, giving 1,2.3. That is no number in French, so it is plotted
    // as 0.
    QTest::newRow("only the first point") << french << u"1.2.3"_s << u"1,2.3"_s << 0.0;
    // Text that is not a number is exported as it stands and plotted as 0, so the point keeps its
    // place in the series.
    QTest::newRow("ratio") << QLocale::c() << u"2851:2484"_s << u"2851:2484"_s << 0.0;
    QTest::newRow("empty") << french << QString() << QString() << 0.0;
    QTest::newRow("negative") << french << u"-0.25"_s << u"-0,25"_s << -0.25;
}

void TestChartQuery::values() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QString, exported);
    QFETCH(double, plotted);
    // The locale is passed in, so these two calls are tested apart from the default locale.
    QCOMPARE(LocalizedValueText(text, locale), exported);
    QCOMPARE(ChartPointValue(text, locale), plotted);
}

void TestChartQuery::csvField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");

    QTest::newRow("plain") << u"71842"_s << u"71842"_s;
    QTest::newRow("empty") << QString() << QString();
    // A French decimal number holds the separator itself; without the quotes 12,5 would be read as
    // two fields.
    QTest::newRow("comma") << u"12,5"_s << u"\"12,5\""_s;
    QTest::newRow("blank") << u"/home/a b.xml"_s << u"\"/home/a b.xml\""_s;
    // Quotes inside the text are doubled and the whole is quoted: say "hi" becomes "say ""hi""".
    QTest::newRow("quote") << u"say \"hi\""_s << u"\"say \"\"hi\"\"\""_s;
    QTest::newRow("tab") << u"a\tb"_s << u"\"a\tb\""_s;
    QTest::newRow("accent") << u"Zoé"_s << u"Zoé"_s;
}

void TestChartQuery::csvField() {
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(CsvField(text), field);
}

void TestChartQuery::series_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QStringList>("titles");
    // In each point x is the position in the categories and y is the value.
    QTest::addColumn<QList<QList<QPointF>>>("points");

    // Two dots in the name show that the category loses just the last suffix: a.b.xml becomes a.b.
    const QString a = m_dir.filePath(u"a.b.xml"_s);
    const QString b = m_dir.filePath(u"b.xml"_s);
    // The second series is kill, 7 in the first file and 9 in the second, so its points are (0, 7)
    // and (1, 9).
    QTest::newRow("Y/X: a series per key, a point per file")
        << int(ChartAxisMode::YX) << QStringList{u"a.b"_s, u"b"_s} << QStringList{u"scor"_s, u"kill"_s}
        << QList<QList<QPointF>>{{{0, 100}, {1, 250}}, {{0, 7}, {1, 9}}};
    // The same four values turned around: the first series is the first file, with scor 100 at x 0
    // and kill 7 at x 1. Its title is the full path, not the short name.
    QTest::newRow("X/Y: a series per file, a point per key")
        << int(ChartAxisMode::XY) << QStringList{u"scor"_s, u"kill"_s} << QStringList{a, b}
        << QList<QList<QPointF>>{{{0, 100}, {1, 7}}, {{0, 250}, {1, 9}}};
}

void TestChartQuery::series() {
    QFETCH(int, mode);
    QFETCH(QStringList, categories);
    QFETCH(QStringList, titles);
    QFETCH(QList<QList<QPointF>>, points);

    ChartSources sources;
    QVERIFY(!Snapshot(u"a.b.xml"_s, u"100"_s, u"7"_s, u"1.5"_s).isEmpty());
    QVERIFY(!Snapshot(u"b.xml"_s, u"250"_s, u"9"_s, u"2"_s).isEmpty());
    // The order of adding sets the order of files in the chart, and so the x positions or the
    // series order.
    QCOMPARE(sources.Add({m_dir.filePath(u"a.b.xml"_s), m_dir.filePath(u"b.xml"_s)}).added, 2);

    const ChartData data = BuildChartData(sources, {u"scor"_s, u"kill"_s}, ChartAxisMode(mode));
    QCOMPARE(data.categories, categories);
    QStringList shownTitles;
    QList<QList<QPointF>> shownPoints;
    for (const ChartSeriesData &series : data.series) {
        shownTitles.append(series.title);
        shownPoints.append(series.points);
    }
    QCOMPARE(shownTitles, titles);
    QCOMPARE(shownPoints, points);

    // Neither one key nor a count next to a fraction gives any data, in both modes.
    QVERIFY(BuildChartData(sources, {u"scor"_s}, ChartAxisMode(mode)).IsEmpty());
    QVERIFY(BuildChartData(sources, {u"scor"_s, u"ospm"_s}, ChartAxisMode(mode)).IsEmpty());
}

void TestChartQuery::exportTable_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("table");

    const QString a = m_dir.filePath(u"export a.xml"_s);
    const QString b = m_dir.filePath(u"b,c.xml"_s);
    // The comma in this file name forces quotes wherever the path is written.
    const QString quotedB = u'"' + b + u'"';
    // A row per key begins with the name and the key, so the line of paths starts with two empty
    // fields. In that first line a blank alone brings no quotes, while in the rows below it does:
    // the path of "export a.xml" stands bare, but "klpm - Bfhq_killsperminute" is quoted.
    QTest::newRow("Y/X, a row per key") << int(ChartAxisMode::YX) << QStringList{u"ospm"_s, u"klpm"_s}
                                        << u",,%1,%2\r\n\"Score, per minute\",ospm,\"12,5\",3\r\n"
                                           u"\"klpm - Bfhq_killsperminute\",klpm,\"0,5\",\"0,5\"\r\n"_s.arg(a, quotedB);
    // Here the names and the keys take two header lines, and the path with a blank is quoted
    // because it now begins a row.
    QTest::newRow("X/Y, a row per file") << int(ChartAxisMode::XY) << QStringList{u"scor"_s, u"kill"_s}
                                         << u",Global score,Kills\r\n,scor,kill\r\n\"%1\",100,7\r\n%2,250,9\r\n"_s.arg(
                                                a, quotedB);
    QTest::newRow("X/Y, a comma in a header name")
        << int(ChartAxisMode::XY) << QStringList{u"ospm"_s, u"klpm"_s}
        << u",\"Score, per minute\",klpm - Bfhq_killsperminute\r\n,ospm,klpm\r\n\"%1\",\"12,5\",\"0,5\"\r\n"
           u"%2,3,\"0,5\"\r\n"_s.arg(a, quotedB);
    // Selections that make no chart give an empty text, without even a header.
    QTest::newRow("mixed groups, nothing") << int(ChartAxisMode::XY) << QStringList{u"scor"_s, u"ospm"_s} << QString();
    QTest::newRow("one key, nothing") << int(ChartAxisMode::YX) << QStringList{u"scor"_s} << QString();
}

void TestChartQuery::exportTable() {
    QFETCH(int, mode);
    QFETCH(QStringList, keys);
    QFETCH(QString, table);

    // ChartExportText is given no locale and takes the default one, so this must come before the
    // export. It turns 12.5 into 12,5, which then needs quotes.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // The file names must match those used for the expected paths in exportTable_data.
    const QString a = Snapshot(u"export a.xml"_s, u"100"_s, u"7"_s, u"12.5"_s);
    const QString b = Snapshot(u"b,c.xml"_s, u"250"_s, u"9"_s, u"3"_s);
    ChartSources sources;
    QCOMPARE(sources.Add({a, b}).added, 2);
    QCOMPARE(ChartExportText(sources, keys, ChartAxisMode(mode), Catalogue()), table);
}

void TestChartQuery::queryText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("keys");

    QTest::newRow("keys") << u"scor,kill,deth"_s << QStringList{u"scor"_s, u"kill"_s, u"deth"_s};
    // Reading ends at the line break, so wins and loss are dropped and no carriage return sticks
    // to kill.
    QTest::newRow("first line only") << u"scor,kill\r\nwins,loss"_s << QStringList{u"scor"_s, u"kill"_s};
    QTest::newRow("blanks and tabs separate too")
        << u" scor ,kill\twtm-3  wac-1"_s << QStringList{u"scor"_s, u"kill"_s, u"wtm-3"_s, u"wac-1"_s};
    // Leading, doubled and trailing commas give no empty keys.
    QTest::newRow("empty fields left out") << u",scor,,kill,"_s << QStringList{u"scor"_s, u"kill"_s};
    QTest::newRow("quoted") << u"\"scor\",kill"_s << QStringList{u"scor"_s, u"kill"_s};
    QTest::newRow("empty") << QString() << QStringList();
}

void TestChartQuery::queryText() {
    QFETCH(QString, text);
    QFETCH(QStringList, keys);
    QCOMPARE(ParseQueryText(text), keys);
}

void TestChartQuery::queryFiles() {
    const QString path = m_dir.filePath(u"query.csv"_s);
    QVERIFY(WriteQueryFile(path, {u"scor"_s, u"kill"_s, u"deth"_s}).ok);
    // A saved query has neither a byte-order mark nor a line end.
    QCOMPARE(ReadBytes(path), QByteArray("scor,kill,deth"));
    QStringList keys;
    QVERIFY(ReadQueryFile(path, keys).ok);
    // The extra parentheses keep the commas of the list from splitting the arguments of the macro.
    QCOMPARE(keys, (QStringList{u"scor"_s, u"kill"_s, u"deth"_s}));

    // Older files in Windows-1252 and files with a byte-order mark still load.
    QVERIFY(WriteBytes(path, "\xEF\xBB\xBFwins,loss\r\n"));
    QVERIFY(ReadQueryFile(path, keys).ok);
    // Two keys after three show that reading replaces the list instead of adding to it.
    QCOMPARE(keys, (QStringList{u"wins"_s, u"loss"_s}));
    // E9 followed by y is not valid UTF-8, so the file is read as Windows-1252 and E9 becomes é.
    QVERIFY(WriteBytes(path, "scor,k\xe9y"));
    QVERIFY(ReadQueryFile(path, keys).ok);
    QCOMPARE(keys, (QStringList{u"scor"_s, u"kéy"_s}));

    const ChartFileResult missing = ReadQueryFile(m_dir.filePath(u"none.csv"_s), keys);
    QVERIFY(!missing.ok);
    QVERIFY(!missing.error.isEmpty());
    const ChartFileResult unwritable = WriteQueryFile(m_dir.filePath(u"gone/query.csv"_s), {u"scor"_s});
    QVERIFY(!unwritable.ok);
    QVERIFY(!unwritable.error.isEmpty());
    // A failed write must not create the folder it lacks.
    QVERIFY(!QDir(m_dir.filePath(u"gone"_s)).exists());
}

void TestChartQuery::exportFile() {
    const QString path = m_dir.filePath(u"export.csv"_s);
    QVERIFY(WriteBytes(path, "old"));
    QVERIFY(WriteChartExport(path, u",Zoé\r\n"_s).ok);
    // The old content is gone, and unlike a query file the export starts with the UTF-8 mark.
    QCOMPARE(ReadBytes(path), QByteArray("\xEF\xBB\xBF,Zo\xC3\xA9\r\n"));
    QVERIFY(!WriteChartExport(m_dir.filePath(u"gone/export.csv"_s), u"x"_s).ok);
}

QTEST_GUILESS_MAIN(TestChartQuery)
#include "tst_chartquery.moc"
