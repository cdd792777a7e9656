/*
 * Drives the chart page through its own widgets: the tests find buttons, lists and menus by object
 * name, click, drop or trigger them, then check the rows, the drawn series, the status texts and
 * the files written. Each test builds its own `Page`, whose dialog chooser hands back `chosen`
 * instead of opening a dialog, so a test sets `chosen` before it clicks. Stats files are made from
 * `g_full`, which `initTestCase` fetches before the other tests run, or from a small document
 * written out here. The `_data` functions supply the rows for the test of the same name.
 */
#include "charts/chartquery.h"
#include "charts/charttab.h"
#include "charts/historychartwidget.h"
#include "gamedata/builtincatalogue.h"
#include "presentation/statfieldcatalogue.h"
#include "tests/charts/chartsamples.h"
#include "tests/support/modalanswer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Empty until `initTestCase` fills it. The tests treat it as read-only: those needing other
// contents change a copy, so a later test still starts from the full document.
QString g_full; // the full sample player's document, fetched once

// A chart page over the built-in English texts, its dialogs answered with `chosen`.
struct Page {
    // The chooser and the folder callback both capture `this`, so a `Page` has to stay where it
    // was built; a copied or moved one would leave them pointing at the old object.
    Page() {
        tab.resize(1100, 760);
        // `chosen` is read when the page asks, not when the chooser is set, so a test can change
        // the answer between two clicks. The kind and the start folder are recorded for the test
        // to compare; the answer is the same for whatever kind is asked.
        tab.SetDialogChooser([this](ChartDialog dialog, const QString &folder) {
            dialogs.append(dialog);
            folders.append(folder);
            return chosen;
        });
        // Shown so that the layout gives the child widgets real sizes: the drop position and the
        // expected picture size are both taken from a viewport.
        tab.show();
    }

    // Gives the full path, or an empty string when the file cannot be written, which callers can
    // test with `isEmpty()`.
    QString Write(const QString &name, const QString &document) const {
        const QString path = dir.filePath(name);
        return ChartSamples::WriteSnapshot(path, document) ? path : QString();
    }
    // `findChild` searches the whole tree below the tab and gives null for an unknown name. The
    // callers here mostly use the result at once, so renaming an object in the page breaks these
    // tests with a null pointer rather than a failed check.
    QToolButton *Button(const QString &name) const { return tab.findChild<QToolButton *>(name); }
    QTreeWidget *Files() const { return tab.findChild<QTreeWidget *>(u"lvFilesToChart"_s); }
    QTreeWidget *Query() const { return tab.findChild<QTreeWidget *>(u"lvChartQuery"_s); }
    QTableWidget *ValueList(const QString &name) const { return tab.findChild<QTableWidget *>(name); }
    // Reads column 1, which holds the key; column 0 holds the display name. The keys come back in
    // row order.
    QStringList ValueKeys(const QString &name) const {
        QStringList keys;
        const QTableWidget *list = ValueList(name);
        for (int row = 0; row < list->rowCount(); ++row)
            keys.append(list->item(row, 1)->text());
        return keys;
    }
    // Column 0 is the file's full path; columns 1 and 2 show values read from its document.
    QStringList FileRows(int column = 0) const {
        QStringList rows;
        for (int row = 0; row < Files()->topLevelItemCount(); ++row)
            rows.append(Files()->topLevelItem(row)->text(column));
        return rows;
    }
    // Uses the enum's value as an index into the radio buttons, so the group's buttons must be
    // created in the order of the `ChartAxisMode` values. A new mode needs its button at the
    // matching place. `click()` goes through the same signal as a user's click.
    void SetAxis(ChartAxisMode mode) const {
        tab.findChild<QGroupBox *>(u"rgChartAxis"_s)->findChildren<QRadioButton *>().at(int(mode))->click();
    }
    // The names in drawing order, so a comparison with a list checks the order of the series as
    // well as their names.
    QStringList SeriesNames() const {
        QStringList names;
        for (const QLineSeries *series : tab.Chart()->Series())
            names.append(series->name());
        return names;
    }
    /// Drops files on the list as a file manager does: file URLs in a real drop event.
    void Drop(const QStringList &paths) const {
        // The drag events keep a pointer to the mime data without owning it, so it must live until
        // both have been sent.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        // In viewport coordinates, because a scroll area receives its drag and drop events through
        // its viewport and not through the outer widget.
        const QPoint at = Files()->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Files()->viewport(), &enter);
        // A drop follows an accepted enter event, hence this order. A failed check here returns
        // from `Drop` alone: the test is marked as failed, but the calling function carries on
        // with its next line.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Files()->viewport(), &drop);
        QVERIFY(drop.isAccepted());
    }

    // Declared before `tab`, and so is the catalogue, because members are built in declaration
    // order and destroyed in reverse: the tab's initialiser uses both, and the folder callback
    // must still find `dir` while the tab is alive.
    QTemporaryDir dir;
    LocalizationCatalogue catalogue = BuiltInCatalogue();
    ChartTab tab{ChartServices{catalogue, nullptr, [this] { return dir.path(); }, {}}};
    // These three come after `tab` in declaration order, which works because the chooser that
    // touches them is set in the constructor's body, when all members exist.
    QStringList chosen;
    QList<ChartDialog> dialogs;
    QStringList folders;
};

// A file that cannot be opened gives an empty array, so the content checks of the callers fail
// instead of needing a check of their own.
QByteArray ReadBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Holds two fractional stats, passed as text with a decimal point, and two whole ones. `scor` is
// there so that `decimalComma` can add a key of the other group that its files do contain. The
// two-argument `arg` fills both places in one pass.
QString SmallDocument(const QString &ospm, const QString &klpm) {
    return u"<?xml version=\"1.0\"?>\n<stats>\n  <infos>\n    <nick>Zoé</nick>\n    <scor>10</scor>\n"
           u"    <kill>4</kill>\n    <ospm>%1</ospm>\n    <klpm>%2</klpm>\n  </infos>\n</stats>\n"_s.arg(ospm, klpm);
}

} // namespace

// Qt Test runs the private slots in the order declared here and pairs `x_data` with `x` by name.
// `initTestCase` and `cleanup` are names it knows: the first runs once before the tests, the
// second after each test function and each data row.
class TestChartTab : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Undoes the French locale of `decimalComma`, even when that test stops at a failed check;
    // otherwise the tests after it would format numbers with a comma.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void controls();
    void valueListsFollowTheFiles_data();
    void valueListsFollowTheFiles();
    void addingFiles_data();
    void addingFiles();
    void badFileStopsTheAdding();
    void folder();
    void drawing_data();
    void drawing();
    void decimalComma();
    void queryFileKeepsTheOrder();
    void moving();
    void menus();
    void picture_data();
    void picture();
    void dialogs();
};

void TestChartTab::initTestCase() {
    // Sends the standard settings and data locations to separate test folders, so a run neither
    // reads nor changes the user's own. It comes before the first `Page` is built.
    QStandardPaths::setTestModeEnabled(true);
    // Fixes the decimal point whatever the locale of the machine running the tests.
    QLocale::setDefault(QLocale::c());
    // A failure in this function makes Qt Test skip the test functions, so none of them runs with
    // an empty `g_full`.
    g_full = ChartSamples::FetchSampleDocument(QString::fromLatin1(ChartSamples::kFullPid));
    if (g_full.isEmpty())
        QFAIL("cannot fetch the sample player from the sample service on 127.0.0.1");
}

void TestChartTab::controls() {
    Page page;
    for (const QString &name :
         {u"bbtnChartAddDir"_s, u"bbtnChartAddFiles"_s, u"bbtnChartRemoveAllFiles"_s, u"bbtnChartFileMoveUp"_s,
          u"bbtnChartFileMoveDown"_s, u"bbtnChartAddValues"_s, u"bbtnChartValueMoveUp"_s, u"bbtnChartValueMoveDown"_s,
          u"bbtnChartRemoveSelectedValues"_s, u"bbtnChartQueryLoad"_s, u"bbtnChartQuerySave"_s, u"bbtnChartSave"_s,
          u"bbtnExportExcel"_s}) {
        // `QVERIFY2` comes before the first use of the pointer and prints the name, so a missing
        // button is reported by name.
        QToolButton *button = page.Button(name);
        QVERIFY2(button, qPrintable(name));
        QVERIFY(!button->icon().isNull());
        QVERIFY(!button->toolTip().isEmpty());
    }
    QVERIFY(page.tab.findChild<QGroupBox *>(u"gbXMLFiles"_s));
    QCOMPARE(page.tab.findChild<QTabWidget *>(u"pcChartAvailableStats"_s)->count(), 9);
    QCOMPARE(page.tab.Chart()->objectName(), u"ChartStats"_s);
    QCOMPARE(page.tab.Chart()->toolTip(), u"Left button to zoom / Rigth button to move"_s);
    // The axis mode of a fresh page; tests that never call `SetAxis`, such as `decimalComma`, rely
    // on it.
    QCOMPARE(page.tab.AxisMode(), ChartAxisMode::XY);
    // Nothing to move, remove, save or export yet.
    for (const QString &name : {u"bbtnChartFileMoveUp"_s, u"bbtnChartRemoveAllFiles"_s, u"bbtnChartQuerySave"_s,
                                u"bbtnChartRemoveSelectedValues"_s, u"bbtnExportExcel"_s, u"bbtnChartAddValues"_s})
        QVERIFY2(!page.Button(name)->isEnabled(), qPrintable(name));
}

void TestChartTab::valueListsFollowTheFiles_data() {
    // `documents` holds names, not contents: "no wtm-3" and "with vtm-5" make the test alter the
    // full document, and any other name stands for it unchanged. The column names must match the
    // `QFETCH` calls of the test.
    QTest::addColumn<QStringList>("documents");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QStringList>("notOffered");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("queryAfter");

    const QStringList query{u"scor"_s, u"wtm-3"_s, u"kill"_s};
    QTest::newRow("no files offers every key") << QStringList() << u"vleBFHQ_2_handweapons"_s
                                               << QStringList{u"wtm-3"_s, u"wac-12"_s} << QStringList() << 52 << query;
    QTest::newRow("every candidate of the map list")
        << QStringList() << u"vleBFHQ_2_mapstats"_s << QStringList{u"mtm-601"_s, u"mls-110"_s} << QStringList() << 75
        << query;
    // A list offers the keys that all files have. One complete file and one without `wtm-3` bring
    // the 52 keys of the first row down to 51, and the query loses the key while `scor` and `kill`
    // keep their order.
    QTest::newRow("a file lacking wtm-3 removes it from the list and the query")
        << QStringList{u"full"_s, u"no wtm-3"_s} << u"vleBFHQ_2_handweapons"_s << QStringList{u"wtm-2"_s, u"wtm-4"_s}
        << QStringList{u"wtm-3"_s} << 51 << QStringList{u"scor"_s, u"kill"_s};
    QTest::newRow("vehicle 5 never offered without files")
        << QStringList() << u"vleBFHQ_2_vcat"_s << QStringList{u"vtm-4"_s, u"vdt-6"_s}
        << QStringList{u"vtm-5"_s, u"vkl-5"_s, u"vkr-5"_s, u"vdt-5"_s} << 24 << query;
    // The file does hold `vtm-5` and `vkl-5`, yet the list stays at the same 24 keys as without
    // files, and `AddQueryKey` is expected to refuse them too. So being in the files is not enough
    // to be offered.
    QTest::newRow("vehicle 5 never offered with a file holding it")
        << QStringList{u"with vtm-5"_s} << u"vleBFHQ_2_vcat"_s << QStringList{u"vtm-4"_s}
        << QStringList{u"vtm-5"_s, u"vkl-5"_s, u"vkr-5"_s, u"vdt-5"_s} << 24 << query;
}

void TestChartTab::valueListsFollowTheFiles() {
    QFETCH(QStringList, documents);
    QFETCH(QString, list);
    QFETCH(QStringList, offered);
    QFETCH(QStringList, notOffered);
    QFETCH(int, count);
    QFETCH(QStringList, queryAfter);

    Page page;
    // Refreshed with no file loaded, which fills the lists with their full sets of candidates. The
    // query is filled next, before files are added, so that a key can be seen to leave it when a
    // file lacking that key arrives.
    page.tab.RefreshChartValueLists();
    for (const QString &key : {u"scor"_s, u"wtm-3"_s, u"kill"_s})
        QVERIFY(page.tab.AddQueryKey(key, StatDisplayName(key, page.catalogue)));

    QStringList paths;
    for (const QString &document : documents) {
        // A copy, so the `replace` below leaves `g_full` as it was. The extra elements go in just
        // before `<vtm-4>`, which puts them among the other stats of the document.
        QString text = g_full;
        if (document == u"no wtm-3")
            text = ChartSamples::WithoutKey(g_full, u"wtm-3"_s);
        else if (document == u"with vtm-5")
            text.replace(u"<vtm-4>"_s, u"<vtm-5>7</vtm-5><vkl-5>1</vkl-5><vtm-4>"_s);
        paths.append(page.Write(document + u".xml"_s, text));
    }
    // The return value counts the files added. The rows without documents skip the call and check
    // the lists as the first refresh left them.
    if (!paths.isEmpty())
        QCOMPARE(page.tab.AddChartFiles(paths), paths.size());

    const QStringList keys = page.ValueKeys(list);
    QCOMPARE(keys.size(), count);
    for (const QString &key : offered)
        QVERIFY2(keys.contains(key), qPrintable(key));
    // With no file loaded, the last loop expects these same keys to be accepted by `AddQueryKey`,
    // although the list does not offer them; once a file is loaded they are refused.
    for (const QString &key : notOffered)
        QVERIFY2(!keys.contains(key), qPrintable(key));
    QCOMPARE(page.tab.QueryKeys(), queryAfter);
    // Names beside the keys, as the user reads them.
    QTableWidget *values = page.ValueList(list);
    QCOMPARE(values->item(0, 0)->text(), StatDisplayName(values->item(0, 1)->text(), page.catalogue));
    // A key that some file lacks cannot be added to the query either.
    for (const QString &key : notOffered)
        QCOMPARE(page.tab.AddQueryKey(key, QString()), documents.isEmpty());
}

void TestChartTab::addingFiles_data() {
    // `listed` goes in through the button and its dialog, `dropped` through a drop event
    // afterwards. `rows` is the list after both, and `status` is the text sent for the drop alone.
    // Names are without folder and extension.
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("status");

    QTest::newRow("same file twice keeps one row")
        << QStringList{u"a"_s} << QStringList{u"a"_s} << QStringList{u"a"_s} << u"# = 0"_s;
    // With b listed and a, b, c dropped, b keeps its first place and a and c are appended in drop
    // order. The status counts what the drop added, so it is 2 and not 3.
    QTest::newRow("three dropped, one listed, adds two") << QStringList{u"b"_s} << QStringList{u"a"_s, u"b"_s, u"c"_s}
                                                         << QStringList{u"b"_s, u"a"_s, u"c"_s} << u"# = 2"_s;
    // The test writes just a, b and c, so "gone" names a path with no file behind it. Its empty
    // `listed` also makes the dialog answer like a cancelled one.
    QTest::newRow("a vanished file is skipped")
        << QStringList() << QStringList{u"gone"_s, u"c"_s} << QStringList{u"c"_s} << u"# = 1"_s;
}

void TestChartTab::addingFiles() {
    QFETCH(QStringList, listed);
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, rows);
    QFETCH(QString, status);

    Page page;
    const auto paths = [&page](const QStringList &names) {
        QStringList result;
        for (const QString &name : names)
            result.append(page.dir.filePath(name + u".xml"_s));
        return result;
    };
    for (const QString &name : {u"a"_s, u"b"_s, u"c"_s})
        QVERIFY(!page.Write(name + u".xml"_s, g_full).isEmpty());
    page.chosen = paths(listed);
    page.Button(u"bbtnChartAddFiles"_s)->click();
    QCOMPARE(page.dialogs, QList<ChartDialog>{ChartDialog::AddFiles});

    // Created after the click on the add button, so the texts it counts come from the drop and
    // from what follows.
    QSignalSpy statusTexts(&page.tab, &ChartTab::StatusText);
    page.Drop(paths(dropped));
    QCOMPARE(page.FileRows(), paths(rows));
    // All files are written from the same document, so each row shows the same nick and the same
    // value beside its path.
    QCOMPARE(page.FileRows(1), QStringList(rows.size(), u"Vargr_Tallon"_s));
    QCOMPARE(page.FileRows(2), QStringList(rows.size(), u"352"_s));
    QCOMPARE(statusTexts.size(), 1);
    QCOMPARE(statusTexts.at(0).at(0).toString(), status);
    QVERIFY(page.Button(u"bbtnChartRemoveAllFiles"_s)->isEnabled());
    // One file alone: listed ones are refused, and nothing is counted or refreshed for it.
    QVERIFY(!page.tab.AddChartFile(paths(rows).constFirst()));
    // A single file added this way gets its row, but the number of status texts stays at 1. A
    // caller of `AddChartFile` therefore has to refresh the lists itself.
    QVERIFY(page.tab.AddChartFile(page.Write(u"d.xml"_s, g_full)));
    QCOMPARE(page.FileRows().size(), rows.size() + 1);
    QCOMPARE(statusTexts.size(), 1);
}

void TestChartTab::badFileStopsTheAdding() {
    Page page;
    const QString a = page.Write(u"a.xml"_s, g_full);
    const QString c = page.Write(u"c.xml"_s, g_full);
    const QString broken = page.dir.filePath(u"broken.xml"_s);
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The text ends with `infos` and `stats` still open, so it is not well-formed XML, although it
    // holds a key the lists know.
    file.write("<stats><infos><wtm-3>1</wtm-3>");
    file.close();
    page.tab.RefreshChartValueLists();

    QString message;
    QSignalSpy statusTexts(&page.tab, &ChartTab::StatusText);
    // Must exist before the call below: the message box is modal and holds up `AddChartFiles`
    // until something presses its button.
    const ModalAnswer answer(ModalAnswer::Press(QMessageBox::Ok, &message));
    // The result is 1 because a was added before the broken file ended the run; c is a good file
    // but is never reached. What was added stays, with its row and its effect on the lists.
    QCOMPARE(page.tab.AddChartFiles({a, broken, c}), 1);
    QVERIFY(answer.Answered());
    QVERIFY2(message.contains(u"broken.xml"_s), qPrintable(message));
    QCOMPARE(page.FileRows(), QStringList{a});
    // The lists still follow the file that was added.
    QCOMPARE(statusTexts.value(0).value(0).toString(), u"# = 1"_s);
    // The full player has no wins for army 7.
    QCOMPARE(page.ValueKeys(u"vleBFHQ_2_armystats"_s).size(), 39);
    QVERIFY(!page.ValueKeys(u"vleBFHQ_2_armystats"_s).contains(u"awn-7"_s));
    QVERIFY(page.ValueKeys(u"vleBFHQ_2_mapstats"_s).contains(u"mtm-12"_s));
}

void TestChartTab::folder() {
    Page page;
    QTemporaryDir folder;
    // Each name tests one rule: `A.XML` that the extension matches in any case, `c.txt` that the
    // extension decides and not the content, and `sub/d.xml` below that subfolders are not
    // entered. `b.xml` is written first but listed second, so the order is by name.
    for (const QString &name : {u"b.xml"_s, u"A.XML"_s, u"c.txt"_s})
        QVERIFY(ChartSamples::WriteSnapshot(QDir(folder.path()).filePath(name), g_full));
    QVERIFY(QDir(folder.path()).mkpath(u"sub"_s));
    QVERIFY(ChartSamples::WriteSnapshot(QDir(folder.path()).filePath(u"sub/d.xml"_s), g_full));

    QSignalSpy statusTexts(&page.tab, &ChartTab::StatusText);
    page.chosen = QStringList{folder.path()};
    page.Button(u"bbtnChartAddDir"_s)->click();
    // The dialog starts in the folder that the page's folder callback gives, which is the page's
    // own directory and not the folder chosen here.
    QCOMPARE(page.folders.value(0), page.dir.path());
    QCOMPARE(page.FileRows(),
             (QStringList{QDir(folder.path()).filePath(u"A.XML"_s), QDir(folder.path()).filePath(u"b.xml"_s)}));
    QCOMPARE(statusTexts.value(0).value(0).toString(), u"# = 2"_s);

    // The root folder adds nothing, but a status text is still sent with a count of 0.
    QCOMPARE(page.tab.AddFolder(QDir::rootPath()), 0);
    QCOMPARE(statusTexts.value(1).value(0).toString(), u"# = 0"_s);
}

void TestChartTab::drawing_data() {
    // The mode travels as an int and is cast back in the test. An empty `hint` in a row that draws
    // nothing means the chart shows its reason on one line, with no advice below it.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("series");
    QTest::addColumn<QString>("hint"); // what the empty chart asks for, under why it is empty

    const QString addFiles = u"Add saved stats files"_s;
    const QString addValues = u"Add values"_s;
    QTest::newRow("no file draws nothing")
        << int(ChartAxisMode::XY) << QStringList{u"scor"_s, u"kill"_s} << 0 << 0 << addFiles;
    QTest::newRow("one key draws nothing") << int(ChartAxisMode::XY) << QStringList{u"scor"_s} << 6 << 0 << addValues;
    QTest::newRow("one key draws nothing, Y/X")
        << int(ChartAxisMode::YX) << QStringList{u"scor"_s} << 6 << 0 << addValues;
    // `scor` is a whole number and `ospm` a fraction; the two groups are not drawn in one chart.
    // The keys and files suffice in number here, so there is nothing to add and no hint.
    QTest::newRow("mixed key groups draw nothing")
        << int(ChartAxisMode::XY) << QStringList{u"scor"_s, u"ospm"_s} << 3 << 0 << QString();
    QTest::newRow("X/Y: a series per file")
        << int(ChartAxisMode::XY) << QStringList{u"scor"_s, u"kill"_s} << 3 << 3 << QString();
    // Three keys and three files give three series in either mode, so the count alone cannot tell
    // the modes apart; the test compares the series names for that.
    QTest::newRow("Y/X: a series per key")
        << int(ChartAxisMode::YX) << QStringList{u"scor"_s, u"kill"_s, u"wtm-3"_s} << 3 << 3 << QString();
    QTest::newRow("fractions together") << int(ChartAxisMode::YX) << QStringList{u"ospm"_s, u"klpm"_s} << 2 << 2
                                        << QString();
}

void TestChartTab::drawing() {
    QFETCH(int, mode);
    QFETCH(QStringList, keys);
    QFETCH(int, files);
    QFETCH(int, series);
    QFETCH(QString, hint);

    Page page;
    const QStringList paths = ChartSamples::WriteSnapshots(page.dir.path(), g_full, files);
    // For the row with 0 files the path list is empty and the expected result is 0 as well.
    QCOMPARE(page.tab.AddChartFiles(paths), files);
    page.SetAxis(ChartAxisMode(mode));
    for (const QString &key : keys)
        QVERIFY(page.tab.AddQueryKey(key, QString()));
    page.tab.RefreshChart();

    QCOMPARE(page.tab.Chart()->SeriesCount(), series);
    QCOMPARE(page.Button(u"bbtnExportExcel"_s)->isEnabled(), series > 0);
    if (series == 0) {
        // The empty text is the reason, then, if there is something the user can add, a second
        // line with the hint. An empty hint matches any line, so for such a row it is the line
        // count that matters.
        const QStringList lines = page.tab.Chart()->EmptyText().split(u'\n');
        QCOMPARE(lines.constFirst(), NoChartReason(keys, files));
        QCOMPARE(lines.size(), hint.isEmpty() ? 1 : 2);
        QVERIFY2(lines.constLast().startsWith(hint), qPrintable(lines.constLast()));
        return;
    }
    QStringList names;
    // `completeBaseName` drops the folder and the last extension, which is how the Y/X mode labels
    // its points.
    for (const QString &path : paths)
        names.append(QFileInfo(path).completeBaseName());
    if (ChartAxisMode(mode) == ChartAxisMode::XY) {
        // The series are the files by full path, the bottom axis the keys; the legend names each file by what sets
        // it apart from the others.
        QCOMPARE(page.SeriesNames(), paths);
        QCOMPARE(page.tab.Chart()->ShownCategoryLabels(), keys);
        const QLegend *legend = page.tab.Chart()->chart()->legend();
        QVERIFY(legend->isVisible());
        const QStringList distinct = HistoryChartWidget::DistinctParts(paths);
        QStringList labels;
        for (qsizetype i = 0; i < paths.size(); ++i) {
            // Series i belongs to path i, as the check of the names has just shown. A label too
            // long for the legend is cut with an ellipsis (U+2026) and cannot equal the full
            // distinct part, so such a label is accepted as it is.
            const QString label = legend->markers(page.tab.Chart()->Series().at(i)).value(0)->label();
            QVERIFY2(label == distinct.at(i) || label.contains(QChar(0x2026)), qPrintable(label));
            QVERIFY(paths.at(i).contains(distinct.at(i)));
            labels << label;
        }
        // Covers the shortened labels too: if two files ended up with the same label, the list
        // would shrink below the number of paths.
        labels.removeDuplicates();
        QCOMPARE(labels.size(), paths.size());
    } else {
        // A series per key, its points labelled with the files' names without extension.
        QCOMPARE(page.SeriesNames(), keys);
        QCOMPARE(page.tab.Chart()->ShownCategoryLabels(), names);
    }
    // The points run along the other dimension than the series. Two keys and three files give
    // three series of 2 points in X/Y; in Y/X each key's series has one point per file, so 3.
    QCOMPARE(page.tab.Chart()->Series().constFirst()->count(),
             ChartAxisMode(mode) == ChartAxisMode::XY ? keys.size() : paths.size());
}

void TestChartTab::decimalComma() {
    // Set before the page is built, so that everything on it is created under the French locale.
    // `cleanup` sets it back.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Page page;
    // The space in "a b.xml" is deliberate for the export check: a field with a space or a comma
    // is quoted there, while the path of `c.xml` and the whole number 3 are written bare.
    const QString a = page.Write(u"a b.xml"_s, SmallDocument(u"12.5"_s, u"0.5"_s));
    const QString b = page.Write(u"c.xml"_s, SmallDocument(u"3"_s, u"0.25"_s));
    QCOMPARE(page.tab.AddChartFiles({a, b}), 2);
    QVERIFY(page.tab.AddQueryKey(u"ospm"_s, QString()));
    QVERIFY(page.tab.AddQueryKey(u"klpm"_s, QString()));
    page.tab.RefreshChart();

    // The document's decimal point is read as such under a comma locale: "12.5" is 12.5. The comma
    // belongs to what is shown and exported. In the default mode series 0 is the file a and its
    // first point the first key, `ospm`.
    QCOMPARE(page.tab.Chart()->Series().at(0)->at(0).y(), 12.5);
    QCOMPARE(HistoryChartWidget::PointLabelText(12.5), u"12,5"_s);
    const auto labels = page.tab.Chart()->PointLabels();
    QVERIFY(std::any_of(labels.begin(), labels.end(), [](const auto &label) { return label.first == u"12,5"; }));

    const QString exported = page.dir.filePath(u"export.csv"_s);
    page.chosen = QStringList{exported};
    page.Button(u"bbtnExportExcel"_s)->click();
    const QByteArray bytes = ReadBytes(exported);
    // The file starts with the three-byte UTF-8 byte order mark, which `mid(3)` takes off before
    // the rows are compared. Rows end in CR LF.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QString table = QString::fromUtf8(bytes.mid(3));
    QVERIFY2(table.contains(u'"' + a + u"\",\"12,5\",\"0,5\"\r\n"_s), qPrintable(table));
    QVERIFY2(table.contains(b + u",3,\"0,25\"\r\n"_s), qPrintable(table));

    // Mixed groups write nothing.
    QVERIFY(page.tab.AddQueryKey(u"scor"_s, QString()));
    page.tab.RefreshChart();
    QVERIFY(!page.Button(u"bbtnExportExcel"_s)->isEnabled());
    // Called directly because a click on a disabled button does nothing; `ExportTo` has to refuse
    // on its own and leave no file behind.
    QVERIFY(!page.tab.ExportTo(page.dir.filePath(u"none.csv"_s)));
    QVERIFY(!QFile::exists(page.dir.filePath(u"none.csv"_s)));
}

void TestChartTab::queryFileKeepsTheOrder() {
    Page page;
    QCOMPARE(page.tab.AddChartFiles(ChartSamples::WriteSnapshots(page.dir.path(), g_full, 2)), 2);
    // Picked from the combat list by double-click, as the user does.
    QTableWidget *combat = page.ValueList(u"vleBFHQ_2_combat"_s);
    for (const QString &key : {u"scor"_s, u"kill"_s, u"deth"_s}) {
        if (key == u"scor") {
            QVERIFY(page.tab.AddQueryKey(key, StatDisplayName(key, page.catalogue)));
            continue;
        }
        // Searches the name column as well as the key column. Exactly one hit means that no
        // display name equals a key, so the row found is the one for that key.
        const QList<QTableWidgetItem *> found = combat->findItems(key, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // Emits the table's signal instead of sending mouse events. The row identifies the value;
        // no `RefreshChart` call follows, so the series counted below show that picking a value
        // redraws the chart.
        emit combat->cellDoubleClicked(found.constFirst()->row(), 1);
    }
    QCOMPARE(page.tab.QueryKeys(), (QStringList{u"scor"_s, u"kill"_s, u"deth"_s}));
    QCOMPARE(page.tab.Chart()->SeriesCount(), 2);

    const QString saved = page.dir.filePath(u"query.csv"_s);
    page.chosen = QStringList{saved};
    page.Button(u"bbtnChartQuerySave"_s)->click();
    // Compared byte for byte: keys in query order, separated by commas, with no line end after the
    // last.
    QCOMPARE(ReadBytes(saved), QByteArray("scor,kill,deth"));

    // Empties the query and the chart, so what the load brings back can only come from the file.
    page.Button(u"bbtnChartRemoveSelectedValues"_s)->click();
    QVERIFY(page.tab.QueryKeys().isEmpty());
    QCOMPARE(page.tab.Chart()->SeriesCount(), 0);

    page.Button(u"bbtnChartQueryLoad"_s)->click();
    QCOMPARE(page.tab.QueryKeys(), (QStringList{u"scor"_s, u"kill"_s, u"deth"_s}));
    QCOMPARE(page.Query()->topLevelItem(1)->text(1), StatDisplayName(u"kill"_s, page.catalogue));
    QCOMPARE(page.tab.Chart()->SeriesCount(), 2);

    // Keys listed already, or missing from a file, are skipped.
    QFile file(saved);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Both the comma and the space separate keys. `wins` is new and appended, `KILL` counts as the
    // listed `kill` whatever its case, `wtm-99` is in no file, and `loss` is appended, which gives
    // five keys.
    file.write("wins,KILL,wtm-99 loss");
    file.close();
    page.Button(u"bbtnChartQueryLoad"_s)->click();
    QCOMPARE(page.tab.QueryKeys(), (QStringList{u"scor"_s, u"kill"_s, u"deth"_s, u"wins"_s, u"loss"_s}));
}

void TestChartTab::moving() {
    Page page;
    const QStringList paths = ChartSamples::WriteSnapshots(page.dir.path(), g_full, 3);
    QCOMPARE(page.tab.AddChartFiles(paths), 3);
    for (const QString &key : {u"scor"_s, u"kill"_s, u"deth"_s})
        QVERIFY(page.tab.AddQueryKey(key, QString()));
    page.tab.RefreshChart();

    QTreeWidget *files = page.Files();
    // Making the row current also selects it, and the move buttons act on the selection. Row 1 can
    // go up, so the button is enabled.
    files->setCurrentItem(files->topLevelItem(1));
    QVERIFY(page.Button(u"bbtnChartFileMoveUp"_s)->isEnabled());
    page.Button(u"bbtnChartFileMoveUp"_s)->click();
    QCOMPARE(page.FileRows(), (QStringList{paths.at(1), paths.at(0), paths.at(2)}));
    // The selection moves along with the file. At the top there is no further way up, so that
    // button is disabled while the one for down stays enabled.
    QVERIFY(files->topLevelItem(0)->isSelected());
    QVERIFY(!page.Button(u"bbtnChartFileMoveUp"_s)->isEnabled());
    QVERIFY(page.Button(u"bbtnChartFileMoveDown"_s)->isEnabled());
    // The chart follows the new order at once.
    QCOMPARE(page.SeriesNames(), (QStringList{paths.at(1), paths.at(0), paths.at(2)}));
    // The list of sources behind the chart is reordered with the rows; index i must mean the same
    // file in both.
    QCOMPARE(page.tab.Sources().File(0).path, paths.at(1));

    QTreeWidget *query = page.Query();
    query->setCurrentItem(query->topLevelItem(2));
    QVERIFY(!page.Button(u"bbtnChartValueMoveDown"_s)->isEnabled());
    page.Button(u"bbtnChartValueMoveUp"_s)->click();
    QCOMPARE(page.tab.QueryKeys(), (QStringList{u"scor"_s, u"deth"_s, u"kill"_s}));
    QVERIFY(query->topLevelItem(1)->isSelected());
    QCOMPARE(page.tab.Chart()->ShownCategoryLabels(), (QStringList{u"scor"_s, u"deth"_s, u"kill"_s}));

    files->clearSelection();
    // The rows are now paths 1, 0, 2. Deleting rows 0 and 2 therefore leaves path 0, and the
    // sources shrink with the list. A deletion that shifted the rows under its own indexes would
    // leave another file.
    files->topLevelItem(0)->setSelected(true);
    files->topLevelItem(2)->setSelected(true);
    page.tab.DeleteSelectedItems(files);
    QCOMPARE(page.FileRows(), QStringList{paths.at(0)});
    QCOMPARE(page.tab.Sources().Count(), 1);
    page.Button(u"bbtnChartRemoveAllFiles"_s)->click();
    QVERIFY(page.FileRows().isEmpty());
    QVERIFY(!page.Button(u"bbtnChartRemoveAllFiles"_s)->isEnabled());
    QCOMPARE(page.tab.Chart()->SeriesCount(), 0);
}

void TestChartTab::menus() {
    Page page;
    auto *filesMenu = page.tab.findChild<QMenu *>(u"pmFilesToChart"_s);
    auto *queryMenu = page.tab.findChild<QMenu *>(u"pmChartQuery"_s);
    QVERIFY(filesMenu && queryMenu);
    const auto action = [&page](const QString &name) {
        return page.tab.findChild<QAction *>(name);
    };

    // Emitting the signal stands in for opening the menu: the page decides in response which
    // entries to show. Visibility is not updated by a change of selection alone, so the test emits
    // it again before each group of checks.
    emit filesMenu->aboutToShow();
    QVERIFY(!action(u"mXMLFileRemove"_s)->isVisible());
    QVERIFY(!action(u"mXMLFileLoad"_s)->isVisible());
    QVERIFY(!action(u"mXMLFileSelectAll"_s)->isVisible());

    const QStringList paths = ChartSamples::WriteSnapshots(page.dir.path(), g_full, 2);
    QCOMPARE(page.tab.AddChartFiles(paths), 2);
    // Files are listed but none is selected: selecting all is possible, removing is not.
    emit filesMenu->aboutToShow();
    QVERIFY(!action(u"mXMLFileRemove"_s)->isVisible());
    QVERIFY(action(u"mXMLFileSelectAll"_s)->isVisible());
    action(u"mXMLFileSelectAll"_s)->trigger();
    emit filesMenu->aboutToShow();
    QVERIFY(action(u"mXMLFileRemove"_s)->isVisible());
    QCOMPARE(action(u"mXMLFileRemove"_s)->text(),
             page.catalogue.LocalizedText(u"IDS__DialogId_12053_ControlId_301_3"_s));
    QCOMPARE(action(u"mXMLFileLoad"_s)->text(), page.catalogue.LocalizedTextCapitalized(u"MODAL_loadingstats"_s));

    QSignalSpy load(&page.tab, &ChartTab::LoadFileRequested);
    page.Files()->clearSelection();
    // A single selected row, so the request carries the path of that one file. Loading leaves the
    // selection alone, and the remove action that follows takes out the same row.
    page.Files()->topLevelItem(1)->setSelected(true);
    action(u"mXMLFileLoad"_s)->trigger();
    QCOMPARE(load.size(), 1);
    QCOMPARE(load.at(0).at(0).toString(), paths.at(1));
    action(u"mXMLFileRemove"_s)->trigger();
    QCOMPARE(page.FileRows(), QStringList{paths.at(0)});

    QVERIFY(page.tab.AddQueryKey(u"scor"_s, QString()));
    QVERIFY(page.tab.AddQueryKey(u"kill"_s, QString()));
    emit queryMenu->aboutToShow();
    QVERIFY(!action(u"mChartQueryRemoveItem"_s)->isVisible());
    QVERIFY(action(u"mChartQuerySelectAll"_s)->isVisible());
    page.Query()->topLevelItem(0)->setSelected(true);
    emit queryMenu->aboutToShow();
    QVERIFY(action(u"mChartQueryRemoveItem"_s)->isVisible());
    action(u"mChartQueryRemoveItem"_s)->trigger();
    QCOMPARE(page.tab.QueryKeys(), QStringList{u"kill"_s});
}

void TestChartTab::picture_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("signature");

    QTest::newRow("bitmap") << u"chart.bmp"_s << QByteArray("BM");
    // Format is chosen by the extension, in any case, and bitmap is the fallback for unknown ones.
    // The test compares the first bytes of the file: "BM" opens a BMP, 0x89 and "PNG" a PNG.
    QTest::newRow("PNG when the name says so") << u"chart.PNG"_s << QByteArray("\x89PNG");
    QTest::newRow("bitmap under any other name") << u"chart.pic"_s << QByteArray("BM");
}

void TestChartTab::picture() {
    QFETCH(QString, name);
    QFETCH(QByteArray, signature);

    Page page;
    QCOMPARE(page.tab.AddChartFiles(ChartSamples::WriteSnapshots(page.dir.path(), g_full, 3)), 3);
    QVERIFY(page.tab.AddQueryKey(u"scor"_s, QString()));
    QVERIFY(page.tab.AddQueryKey(u"kill"_s, QString()));
    page.tab.RefreshChart();

    const QString path = page.dir.filePath(name);
    page.chosen = QStringList{path};
    page.Button(u"bbtnChartSave"_s)->click();
    QVERIFY(ReadBytes(path).startsWith(signature));
    // The format is passed explicitly because the extension of `chart.pic` says nothing about it.
    const QImage picture(path, signature == "BM" ? "BMP" : "PNG");
    QCOMPARE(picture.size(), page.tab.Chart()->viewport()->size());
    // Drawn on white: the corners are the picture's background.
    QCOMPARE(picture.pixelColor(1, 1), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(picture.width() - 2, picture.height() - 2), QColor(Qt::white));

    // The folder "gone" does not exist, so saving fails with a message box. As in the other tests,
    // the answer must be in place before the call that blocks on it.
    const ModalAnswer answer(ModalAnswer::Press(QMessageBox::Ok));
    QVERIFY(!page.tab.SaveChartPicture(page.dir.filePath(u"gone/chart.bmp"_s)));
    QVERIFY(answer.Answered());
}

void TestChartTab::dialogs() {
    // One row per dialog kind: its name filters, its default suffix and whether it saves. Dialogs
    // that open files have no suffix. The folder dialog has no filters to compare and is checked
    // by its file mode at the end.
    const QList<std::tuple<ChartDialog, QStringList, QString, bool>> expected{
        {ChartDialog::AddFiles, {u"*.xml"_s, u"*.*"_s}, QString(), false},
        {ChartDialog::LoadQuery, {u"*.csv"_s, u"*.*"_s}, QString(), false},
        {ChartDialog::SaveQuery, {u"*.csv"_s, u"*.*"_s}, u"csv"_s, true},
        {ChartDialog::Export, {u"*.csv"_s, u"*.*"_s}, u"csv"_s, true},
        {ChartDialog::SavePicture, {u"Bitmaps (*.bmp)"_s, u"*.*"_s}, u"bmp"_s, true},
    };
    for (const auto &[kind, filters, suffix, save] : expected) {
        QFileDialog dialog;
        // Works on a plain `QFileDialog` that is never shown, so the settings can be read back
        // without a user.
        ChartTab::ConfigureDialog(dialog, kind);
        QCOMPARE(dialog.nameFilters(), filters);
        QCOMPARE(dialog.defaultSuffix(), suffix);
        QCOMPARE(dialog.acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Saving asks before replacing a file.
        QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));
    }
    // The same dialog is configured twice, so the second call must replace the file mode set by
    // the first: several existing files, then a folder.
    QFileDialog dialog;
    ChartTab::ConfigureDialog(dialog, ChartDialog::AddFiles);
    QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFiles);
    ChartTab::ConfigureDialog(dialog, ChartDialog::AddFolder);
    QCOMPARE(dialog.fileMode(), QFileDialog::Directory);
}

// Supplies `main` with a `QApplication`, which the widgets need. The `.moc` include after it is
// required because the `Q_OBJECT` class is defined in a source file and not in a header.
QTEST_MAIN(TestChartTab)
#include "tst_charttab.moc"
