/*
 * Checks the list of stats files behind a chart: adding, removing, moving, and looking up keys and
 * values. One sample player's document is fetched once in initTestCase and reused for most files;
 * special cases are written as raw bytes. What ChartSources holds is compared with a second
 * result, made by running DecodeText, StatsDocument and FlattenStats over the same bytes. The last
 * test checks the fixed lists of keys offered for charts.
 */
#include "base/textcodec.h"
#include "charts/chartsources.h"
#include "presentation/nametables.h"
#include "stats/statsdocument.h"
#include "tests/charts/chartsamples.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

bool WriteBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Gives the lines a file is expected to hold. Text that does not load gives an empty list.
QStringList Flattened(const QString &text) {
    StatsDocument document;
    QStringList lines;
    if (document.Load(text))
        FlattenStats(document, lines);
    return lines;
}

} // namespace

class TestChartSources : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void heldAsFlattened_data();
    void heldAsFlattened();
    void adding_data();
    void adding();
    void keyAvailability();
    void removeAndMove();
    void valueLookup();
    void manyFilesKeepTheirOrder();
    void valueLists();

private:
    QString Path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    // Filled before any _data method runs, since Qt Test calls initTestCase first. If the fetch
    // fails there, the other tests are not run.
    QString m_full;
};

void TestChartSources::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_full = ChartSamples::FetchSampleDocument(QString::fromLatin1(ChartSamples::kFullPid));
    if (m_full.isEmpty())
        QFAIL("cannot fetch the sample player from the sample service on 127.0.0.1");
}

void TestChartSources::heldAsFlattened_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("nick");

    const QString hostile = ChartSamples::FetchSampleDocument(QString::fromLatin1(ChartSamples::kHostilePid));
    // A failed check in a _data method returns from it, so no row is built on an empty document.
    QVERIFY(!hostile.isEmpty());
    QTest::newRow("full player, UTF-8") << m_full.toUtf8() << u"Vargr_Tallon"_s;
    QTest::newRow("special characters, UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBF") + hostile.toUtf8() << u"Måns<&>Ñandú"_s;
    QTest::newRow("old file in Windows-1252")
        << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<stats><infos><nick>Zo\xe9</nick>"
                      "<scor>3</scor></infos></stats>")
        << u"Zoé"_s;
    // The 88 bytes are 44 UTF-16 units of 2 bytes, without the closing zero. The literal has the
    // byte order of the machine, so the mark FF FE fits a little-endian one.
    QTest::newRow("UTF-16 with a byte-order mark")
        << QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char *>(u"<stats><infos><nick>Ω</nick></infos></stats>"), 88)
        << u"Ω"_s;
    // The nick of another section is not taken, and Nick with a capital does not count either, so
    // the result is empty. Value, by contrast, ignores letter case.
    QTest::newRow("nickname of the infos section only")
        << QByteArray("<stats><leaderboard><nick>Board</nick></leaderboard><infos><Nick>x</Nick></infos></stats>")
        << QString();
}

void TestChartSources::heldAsFlattened() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, nick);

    const QString path = Path(u"held.xml"_s);
    QVERIFY(WriteBytes(path, bytes));
    ChartSources sources;
    const ChartAddResult result = sources.Add({path});
    QVERIFY2(!result.Stopped(), qPrintable(result.error));
    QCOMPARE(result.added, 1);
    const ChartFile &file = sources.File(0);
    QCOMPARE(file.path, path);
    QCOMPARE(file.nick, nick);
    // The expected lines are decoded from the bytes in memory, not read back through ChartSources.
    const QStringList expected = Flattened(DecodeText(bytes));
    QCOMPARE(file.Lines(), expected);
    QCOMPARE(file.LineCount(), expected.size());
}

void TestChartSources::adding_data() {
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("rows");
    // Empty when Add goes through the whole list; else the file at which it stops.
    QTest::addColumn<QString>("stoppedAt");

    QTest::newRow("same file twice") << QStringList() << QStringList{u"a.xml"_s, u"a.xml"_s} << 1
                                     << QStringList{u"a.xml"_s} << QString();
    // A.XML counts as the listed a.xml, so only b.xml is added and the row keeps its first
    // spelling.
    QTest::newRow("listed under another letter case") << QStringList{u"a.xml"_s} << QStringList{u"A.XML"_s, u"b.xml"_s}
                                                      << 1 << QStringList{u"a.xml"_s, u"b.xml"_s} << QString();
    // The listed file keeps row 0 and the new ones follow in the order given.
    QTest::newRow("three dropped, one listed")
        << QStringList{u"b.xml"_s} << QStringList{u"a.xml"_s, u"b.xml"_s, u"c.xml"_s} << 2
        << QStringList{u"b.xml"_s, u"a.xml"_s, u"c.xml"_s} << QString();
    // folder.xml is a directory in spite of its name. Neither it nor the missing file stops the
    // run, and c.xml is still added.
    QTest::newRow("missing file and folder skipped")
        << QStringList() << QStringList{u"gone.xml"_s, u"folder.xml"_s, u"c.xml"_s} << 1 << QStringList{u"c.xml"_s}
        << QString();
    // A file that exists but cannot be parsed ends the run: a.xml stays and c.xml is not reached.
    QTest::newRow("not XML stops, earlier files stay")
        << QStringList() << QStringList{u"a.xml"_s, u"broken.xml"_s, u"c.xml"_s} << 1 << QStringList{u"a.xml"_s}
        << u"broken.xml"_s;
}

void TestChartSources::adding() {
    QFETCH(QStringList, listed);
    QFETCH(QStringList, added);
    QFETCH(int, count);
    QFETCH(QStringList, rows);
    QFETCH(QString, stoppedAt);

    for (const QString &name : {u"a.xml"_s, u"b.xml"_s, u"c.xml"_s})
        QVERIFY(ChartSamples::WriteSnapshot(Path(name), m_full));
    // The elements are left open, so the file can be read but is not well-formed XML.
    QVERIFY(WriteBytes(Path(u"broken.xml"_s), "<stats><infos>"));
    QVERIFY(QDir(m_dir.path()).mkpath(u"folder.xml"_s));

    const auto paths = [this](const QStringList &names) {
        QStringList result;
        for (const QString &name : names)
            result.append(Path(name));
        return result;
    };
    ChartSources sources;
    QCOMPARE(sources.Add(paths(listed)).added, listed.size());
    const ChartAddResult result = sources.Add(paths(added));
    QCOMPARE(result.added, count);
    QCOMPARE(result.Stopped(), !stoppedAt.isEmpty());
    if (result.Stopped()) {
        QCOMPARE(result.failedPath, Path(stoppedAt));
        QVERIFY(!result.error.isEmpty());
    }
    QStringList shown;
    for (int row = 0; row < sources.Count(); ++row)
        shown.append(sources.File(row).path);
    QCOMPARE(shown, paths(rows));
}

void TestChartSources::keyAvailability() {
    ChartSources sources;
    // With no files listed there is nothing to rule a key out, so even an unknown key is
    // available.
    QVERIFY(sources.ChartKeyAvailable(u"wtm-3"));
    QVERIFY(sources.ChartKeyAvailable(u"anything"));

    QVERIFY(ChartSamples::WriteSnapshot(Path(u"full.xml"_s), m_full));
    QVERIFY(ChartSamples::WriteSnapshot(Path(u"nowtm3.xml"_s), ChartSamples::WithoutKey(m_full, u"wtm-3"_s)));
    QCOMPARE(sources.Add({Path(u"full.xml"_s)}).added, 1);
    QVERIFY(sources.ChartKeyAvailable(u"wtm-3"));
    QVERIFY(sources.ChartKeyAvailable(u"WTM-3"));
    QVERIFY(!sources.ChartKeyAvailable(u"wtm-99"));
    QVERIFY(!sources.ChartKeyAvailable(u"vtm-5"));

    QCOMPARE(sources.Add({Path(u"nowtm3.xml"_s)}).added, 1);
    // A key must be in all listed files; the second file lacks wtm-3, though it still has wtm-4.
    QVERIFY(!sources.ChartKeyAvailable(u"wtm-3"));
    QVERIFY(sources.ChartKeyAvailable(u"wtm-4"));

    // Taking away the file without the key makes it available again, so availability has to follow
    // each removal.
    sources.Remove({1});
    QVERIFY(sources.ChartKeyAvailable(u"wtm-3"));
    sources.Clear();
    QVERIFY(sources.ChartKeyAvailable(u"wtm-99"));
}

void TestChartSources::removeAndMove() {
    QStringList paths;
    for (int i = 0; i < 5; ++i) {
        paths.append(Path(u"m%1.xml"_s.arg(i)));
        QVERIFY(ChartSamples::WriteSnapshot(paths.constLast(), m_full));
    }
    ChartSources sources;
    QCOMPARE(sources.Add(paths).added, 5);
    // Writes the list as the last digit of each file name, so m1, m2 and m0 read as 120.
    const auto order = [&sources] {
        QString names;
        for (int row = 0; row < sources.Count(); ++row)
            names += QFileInfo(sources.File(row).path).completeBaseName().back();
        return names;
    };
    // The second number is the row after the move: 0 is taken out of 01234 and put in at row 3,
    // giving 12304.
    QVERIFY(sources.Move(0, 3));
    QCOMPARE(order(), u"12304"_s);
    // The 4 in the last row goes to row 1, so 12304 becomes 14230.
    QVERIFY(sources.Move(4, 1));
    QCOMPARE(order(), u"14230"_s);
    // Five files have rows 0 to 4, so row 5 is refused.
    QVERIFY(!sources.Move(0, 5));
    // The numbers are rows as they stood before the call. In 14230 rows 3 and 0 hold 3 and 1,
    // which leaves 420; the repeated 3 counts once and the 9 is ignored.
    sources.Remove({3, 0, 3, 9});
    QCOMPARE(order(), u"420"_s);
    QVERIFY(!sources.Contains(paths.at(1)));
    QVERIFY(sources.Contains(paths.at(4).toUpper()));
    // A removed path is forgotten and can be added again.
    QCOMPARE(sources.Add({paths.at(1)}).added, 1);
}

void TestChartSources::valueLookup() {
    const QString path = Path(u"lookup.xml"_s);
    QVERIFY(WriteBytes(path, "<stats><infos><pid>1</pid><Scor>12.5</Scor><scor>9</scor></infos>"
                             "<leaderboard><pid>2</pid></leaderboard></stats>"));
    ChartSources sources;
    QCOMPARE(sources.Add({path}).added, 1);
    const ChartFile &file = sources.File(0);
    // pid occurs in two sections, and the first one in the file wins.
    QCOMPARE(file.Value(u"pid"), u"1"_s);
    // Scor and scor are the same key when case is ignored, so the earlier 12.5 is returned and not
    // 9.
    QCOMPARE(file.Value(u"SCOR"), u"12.5"_s);
    QCOMPARE(file.Value(u"kill"), QString());
    // Value gives an empty text for a missing key, so HasKey is what tells it from an empty value.
    QVERIFY(!file.HasKey(u"kill"));
}

void TestChartSources::manyFilesKeepTheirOrder() {
    QTemporaryDir dir;
    const QString hostile = ChartSamples::FetchSampleDocument(QString::fromLatin1(ChartSamples::kHostilePid));
    QStringList paths = ChartSamples::WriteSnapshots(dir.path(), m_full, 40);
    QVERIFY(paths.size() == 40);
    // Every fifth file another player's, so the rows hold two layouts.
    for (int i = 0; i < paths.size(); i += 5)
        QVERIFY(ChartSamples::WriteSnapshot(paths.at(i), hostile));
    // Rows 0, 5, 10 and so on up to 35 now hold the other player, 8 of the 40.
    ChartSources sources;
    QCOMPARE(sources.Add(paths).added, 40);
    for (int row = 0; row < sources.Count(); ++row) {
        QCOMPARE(sources.File(row).path, paths.at(row));
        QFile file(paths.at(row));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Each row must keep its own lines, also where it has a layout in common with others.
        QCOMPARE(sources.File(row).Lines(), Flattened(DecodeText(file.readAll())));
    }
    // Snapshots of one player have the same keys and share a layout although their scores differ;
    // another player's file has a different one.
    QCOMPARE(sources.File(1).layout, sources.File(2).layout);
    QVERIFY(sources.File(0).layout != sources.File(1).layout);
}

void TestChartSources::valueLists() {
    const QList<ChartValueList> &lists = ChartValueLists();
    QCOMPARE(lists.size(), 9);
    QStringList names;
    for (const ChartValueList &list : lists)
        names.append(list.name);
    // The checks below pick lists by position, so a change of this order breaks them too.
    QCOMPARE(names, (QStringList{u"vleBFHQ_1_personalinfo"_s, u"vleBFHQ_2_playerstats"_s, u"velBFHQ_2_teamwork"_s,
                                 u"vleBFHQ_2_combat"_s, u"vleBFHQ_2_armystats"_s, u"vleBFHQ_2_mapstats"_s,
                                 u"vleBFHQ_2_kits"_s, u"vleBFHQ_2_handweapons"_s, u"vleBFHQ_2_vcat"_s}));
    const QStringList vehicles = lists.at(8).keys;
    QCOMPARE(vehicles.size(), 24);
    // Each vehicle has four keys, so 16 starts the fifth group. It has the number 4, and the next
    // and last group has 6; there is no 5.
    QCOMPARE(vehicles.mid(16, 4), (QStringList{u"vtm-4"_s, u"vkl-4"_s, u"vkr-4"_s, u"vdt-4"_s}));
    QCOMPARE(vehicles.mid(20, 4), (QStringList{u"vtm-6"_s, u"vkl-6"_s, u"vkr-6"_s, u"vdt-6"_s}));
    const QStringList maps = lists.at(5).keys;
    QCOMPARE(maps.size(), 3 * MapIds().size());
    // With three keys per map, 21 skips seven maps and starts at the eighth, number 100.
    QCOMPARE(maps.mid(21, 6),
             (QStringList{u"mtm-100"_s, u"mwn-100"_s, u"mls-100"_s, u"mtm-101"_s, u"mwn-101"_s, u"mls-101"_s}));
    // Four keys per group put number 12 at 4 * 12 = 48. Taking the rest of the list also shows
    // that nothing follows it.
    QCOMPARE(lists.at(7).keys.mid(48), (QStringList{u"wtm-12"_s, u"wkl-12"_s, u"wdt-12"_s, u"wac-12"_s}));
    QCOMPARE(lists.at(4).keys.size(), 40);
    QCOMPARE(lists.at(6).keys.size(), 21);
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestChartSources)
#include "tst_chartsources.moc"
