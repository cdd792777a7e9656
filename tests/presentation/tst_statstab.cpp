/*
 * Feeds made-up key/value statistics into a StatsTab and compares what its lists, tables, charts
 * and signals show with expected texts, markers, colours and sounds. The helpers in the unnamed
 * namespace flatten tree rows into plain lists, so a whole column or row order is checked in one
 * comparison. In the test class, Fill() turns the pairs into a StatsDocument and runs the tab's
 * three fill methods on it, each with services from Services(). init() builds a new tab for every
 * test and data row, so none sees another's sort order or chart style. Tests that send mouse input
 * call Show() first, because the events go through the native window.
 */
#include "fakepresentation.h"
#include "pagefixture.h"
#include "tests/support/fakegameinstall.h"
#include "tests/support/recordingsoundplayer.h"
#include "tools/sampleservice/sampleimagestore.h"

#include "base/textcodec.h"
#include "gamedata/builtincatalogue.h"
#include "gamedata/picturestore.h"
#include "gamedata/soundcues.h"
#include "presentation/nametables.h"
#include "presentation/piechartwidget.h"
#include "presentation/statstab.h"
#include "presentation/statstabledelegate.h"
#include "presentation/tablesortwidget.h"
#include "presentation/twocolumndelegate.h"
#include "stats/statsdocument.h"
#include "widgets/fittedtext.h"
#include "widgets/pagecontrolwidget.h"
#include "widgets/picturewidget.h"

#include <QAccessible>
#include <QGroupBox>
#include <QHeaderView>
#include <QHttpServer>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Values = QList<std::pair<QString, QString>>;

// The built-in English texts, with a few captions of mixed letter case in front (the first match wins) so that
// sorting by name shows whether it ignores case.
const FakeCatalogue &Catalogue() {
    // Built on the first call and kept for the rest of the run, so the reference handed out stays
    // valid.
    static const FakeCatalogue catalogue = [] {
        QList<QPair<QString, QString>> entries{
            {u"BFHQ_assault"_s, u"assault"_s},
            {u"BFHQ_medic"_s, u"medic"_s},
            {u"BFHQ_3_totalranked"_s, u"Total"_s},
            {u"VIDEOSETTINGS_Medium"_s, u"Average"_s},
        };
        const LocalizationCatalogue builtIn = BuiltInCatalogue();
        for (const LocalizationEntry &entry : builtIn.Entries())
            entries.append({entry.key, entry.text});
        return FakeCatalogue(entries);
    }();
    return catalogue;
}

// Puts all pairs into one piInfos section, in the order given and unchecked. Tests can thus send
// empty values, NOT VAILABLE or map ids the tab has no fixed row for.
StatsDocument Document(const Values &infos) {
    StatsDocument document;
    document.Start();
    QDomElement section = document.AddSection(piInfos);
    for (const auto &[key, value] : infos)
        document.AddValue(section, key, value);
    return document;
}

// The same value for one measure of every entity index given.
Values Family(const QString &prefix, const QStringList &values) {
    // The position in the list becomes the index in the key: "awn-" with {"2", null, "3"} gives
    // awn-0 and awn-2.
    Values family;
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Null and empty differ here: a null string leaves its key out of the document, while an
        // empty one is sent as an empty value.
        if (!values.at(i).isNull())
            family.append({prefix + QString::number(i), values.at(i)});
    }
    return family;
}

// Expected numbers are written with a dot and converted here, as the tab formats by locale:
// "300|25.00" becomes "300|25,00" where the decimal point is a comma. Whole numbers pass
// unchanged.
QString Decimals(QString text) {
    return text.replace(u'.', QLocale().decimalPoint());
}

// Includes the summary rows, which come last in a table: the totals, then the average. Tests reach
// them by counting from the end or with a fixed offset.
QStringList Cells(const QTreeWidget *table, int column) {
    QStringList texts;
    for (int i = 0; i < table->topLevelItemCount(); ++i)
        texts << table->topLevelItem(i)->text(column);
    return texts;
}

// A cell whose marker role was never set gives an invalid QVariant, which toInt() turns into 0
// before the cast.
QList<CellMarker> Markers(const QTreeWidget *table, int column) {
    QList<CellMarker> markers;
    for (int i = 0; i < table->topLevelItemCount(); ++i)
        markers << static_cast<CellMarker>(
            table->topLevelItem(i)->data(column, StatsTableDelegate::kMarkerRole).toInt());
    return markers;
}

// The entity index of every row in its order, the summary rows as "total" and "average".
QStringList RowOrder(const QTreeWidget *table) {
    // Entities are named by their row text, not their caption, so the expected orders do not
    // depend on the language of the names.
    QStringList order;
    for (int i = 0; i < table->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = table->topLevelItem(i);
        switch (RowKindOf(item)) {
        case TableRowKind::Entity:
            order << RowTextOf(item);
            break;
        case TableRowKind::Totals:
            order << u"total"_s;
            break;
        case TableRowKind::Average:
            order << u"average"_s;
            break;
        }
    }
    return order;
}

// "value" or "value|share" per row of a two-column list.
QStringList ListValues(const QTreeWidget *list) {
    // A row without a share has no bar: "0" against "1000|83.33". A row with no values and a row
    // with one empty value both come out as an empty string.
    QStringList values;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        values << StatRowOf(list->topLevelItem(i)).values.join(u'|');
    return values;
}

// Row numbers come out in ascending order, so expected lists have to be written that way too. A
// row without data counts as not bold.
QList<int> BoldRows(const QTreeWidget *list) {
    QList<int> bold;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const StatRow row = StatRowOf(list->topLevelItem(i));
        if (row.data && row.data->Font.bold)
            bold << i;
    }
    return bold;
}

// Mouse input goes through the window, as the platform delivers it: the application finds the widget under the
// pointer, tells clicks from double clicks by their timing, and moves without a button reach tracking widgets.
QWindow *WindowOf(QWidget *widget) {
    // windowHandle() is null until the native window exists, hence the call of Show() ahead of all
    // mouse input.
    return widget->window()->windowHandle();
}

// Points are given in the widget's own coordinates. For lists and charts that widget is the
// viewport, since row rectangles are measured in it.
QPoint InWindow(QWidget *widget, QPoint at) {
    return widget->mapTo(widget->window(), at);
}

void Click(QWidget *widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(WindowOf(widget), button, {}, InWindow(widget, at));
}

// Qt Test sends this as two quick presses, so the widget gets the first one as a plain click.
// playerStatisticsSwitch() counts on that.
void DoubleClick(QWidget *widget) {
    QTest::mouseDClick(WindowOf(widget), Qt::LeftButton, {}, InWindow(widget, widget->rect().center()));
}

void MoveTo(QWidget *widget, QPoint at) {
    // From elsewhere first: a move to where the pointer already is tells the window nothing.
    QTest::mouseMove(WindowOf(widget), QPoint(1, 1));
    QTest::mouseMove(WindowOf(widget), InWindow(widget, at));
}

// Aims at the middle of the section, away from its borders, where a press would start resizing the
// column. The section position already takes horizontal scrolling into account.
void ClickHeader(QTreeWidget *table, int column) {
    QHeaderView *header = table->header();
    Click(header->viewport(),
          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
}

// The point is in viewport coordinates and lies outside the viewport for a row scrolled out of
// sight, so callers bring a row further down into view with scrollToItem() first.
QPoint RowCentre(QTreeWidget *list, int row) {
    return list->visualItemRect(list->topLevelItem(row)).center();
}

} // namespace

// Lets the table id travel in a QVariant, as the columns of test data do. The macro specialises a
// Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(StatsTableId)

class TestStatsTab : public QObject, private PageFixture {
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name through the meta-object. A new test has to be declared
    // here, and its rows come from a slot of the same name with _data added.
    void initTestCase();
    void init();

    void playerStatistics_data();
    void playerStatistics();
    void playerStatisticsChart();
    void killDeathRatio_data();
    void killDeathRatio();
    void relations_data();
    void relations();
    void mostPlayedArmy_data();
    void mostPlayedArmy();
    void missingWins_data();
    void missingWins();
    void hiddenVehicleCategoryCounts();
    void summaryOfMissingColumns_data();
    void summaryOfMissingColumns();
    void sortByHeader_data();
    void sortByHeader();
    void fillKeepsFillOrder();
    void everyMapSent();
    void rowTint_data();
    void rowTint();
    void tablesReadAloud_data();
    void tablesReadAloud();
    void columnWidths_data();
    void columnWidths();
    void chartStyleCycle_data();
    void chartStyleCycle();
    void pieOfEveryMap();
    void headerCaptionLines_data();
    void headerCaptionLines();
    void fittedText_data();
    void fittedText();
    void playerStatisticsSwitch();
    void gaugeStepsPerRowAndFlag();
    void hover_data();
    void hover();
    void clicks_data();
    void clicks();
    void opponentClickFetches();

private:
    // Made anew on each call around objects owned by the fixture. It dereferences m_loader, so it
    // may be called only once that is set. The lambda captures this and counts every progress step
    // into m_steps, whichever fill method reports it.
    PresentationServices Services() {
        return {Catalogue(), m_formats, *m_loader, m_sounds.get(), [this] { ++m_steps; }, {}};
    }
    // One document serves all three methods, as one reply from the service would. Entity rows
    // appear even for keys that were not sent, so Fill({}) is enough for tests that only need rows
    // to click or measure.
    void Fill(const Values &infos) {
        const StatsDocument document = Document(infos);
        m_tab->FillLists(document, Services());
        m_tab->FillArmyTable(document, Services());
        m_tab->FillTables(document, Services());
    }
    // The path of a sound in the temporary folder, made from its entry name in the same way as the
    // cache names it. It is compared with what the recording player was told to play.
    QString SoundFile(const QString &entry) const { return m_dir->filePath(u"sounds/"_s + CacheFileName(entry)); }
    // The fixed size keeps widths and visible rows the same from test to test. Waiting for
    // exposure matters because mouse events and pixel checks need a window that is really on
    // screen.
    void Show() {
        m_tab->resize(1076, 740);
        m_tab->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tab.get()));
    }

    // Replaced for every data row by init(). Anything a test finds in the tab with findChild()
    // belongs to it and goes with it.
    std::unique_ptr<StatsTab> m_tab;
    // Calls of the step callback since init(), or since a test last set it back to 0.
    int m_steps = 0;
};

// Runs once for the whole program, so one image store serves every test, while init() renews the
// tab each time.
void TestStatsTab::initTestCase() {
    StartImageStore();
}

void TestStatsTab::init() {
    // The old tab was bound to the fixture's services, so it is destroyed before they are reset.
    m_tab.reset();
    ResetServices();
    m_tab = std::make_unique<StatsTab>();
    m_tab->Bind(Services());
    // Set to 0 last, so that steps reported while the tab is made and bound do not enter the exact
    // count in gaugeStepsPerRowAndFlag().
    m_steps = 0;
}

void TestStatsTab::playerStatistics_data() {
    QTest::addColumn<Values>("infos");
    QTest::addColumn<QStringList>("values"); // score, wins, losses, teamwork, combat, commander, lost, per round
    QTest::addColumn<QList<int>>("bold");

    // The parts add up to 1100, which is 100 more than the score. Wins and losses are left out
    // here because each row below adds its own.
    const Values points{{u"scor"_s, u"1000"_s}, {u"twsc"_s, u"300"_s}, {u"cmsc"_s, u"600"_s}, {u"cdsc"_s, u"200"_s}};
    // Lost points 300 + 600 + 200 - 1000 = 100, of 1200 in all.
    const QStringList pointValues{u"300|25.00"_s, u"600|50.00"_s, u"200|16.67"_s, u"100|8.33"_s};
    // 10 of 40 rounds won is 25 %, and 1000 points over 40 rounds give 25.00 per round. Bold are
    // the losses (row 2), being more than the wins, and the combat score (row 4), the greatest of
    // the parts.
    QTest::addRow("wins 10, loss 30") << points + Values{{u"wins"_s, u"10"_s}, {u"loss"_s, u"30"_s}}
                                      << QStringList{u"1000|83.33"_s, u"10|25.00"_s, u"30|75.00"_s} + pointValues +
                                             QStringList{u"25.00"_s}
                                      << QList<int>{2, 4};
    // A score above the sum of its parts lost nothing: no share above 100 %, no negative loss.
    QTest::addRow("score above its parts")
        << Values{{u"scor"_s, u"1200"_s}, {u"twsc"_s, u"300"_s}, {u"cmsc"_s, u"600"_s},
                  {u"cdsc"_s, u"200"_s},  {u"wins"_s, u"10"_s},  {u"loss"_s, u"30"_s}}
        << QStringList{u"1200|100.00"_s, u"10|25.00"_s,  u"30|75.00"_s, u"300|25.00"_s,
                       u"600|50.00"_s,   u"200|16.67"_s, u"0|0.00"_s,   u"30.00"_s}
        << QList<int>{2, 4};
    // With no rounds there is nothing to divide by: wins and losses stand without a share, and the
    // per-round row is missing, not empty. At 0 against 0 the wins are the bold ones.
    QTest::addRow("no round won or lost: no shares, no score per round")
        << points + Values{{u"wins"_s, u"0"_s}, {u"loss"_s, u"0"_s}}
        << QStringList{u"1000|83.33"_s, u"0"_s, u"0"_s} + pointValues << QList<int>{1, 4};
    // The text is shown as it was sent but counts for nothing: the 30 losses are 100 % of the
    // rounds, and 1000 / 30 gives 33.33 per round.
    QTest::addRow("wins not available: no share of its own")
        << points + Values{{u"wins"_s, u"NOT VAILABLE"_s}, {u"loss"_s, u"30"_s}}
        << QStringList{u"1000|83.33"_s, u"NOT VAILABLE"_s, u"30|100.00"_s} + pointValues + QStringList{u"33.33"_s}
        << QList<int>{2, 4};
    // Only the lost points have a value, since they are reckoned and not sent: 0 from nothing.
    // That also makes their row the only bold one, and neither wins nor losses are marked.
    QTest::addRow("nothing at all") << Values{} << QStringList{QString(), QString(), QString(), QString(),
                                                               QString(), QString(), u"0"_s}
                                    << QList<int>{6};
}

void TestStatsTab::playerStatistics() {
    QFETCH(Values, infos);
    QFETCH(QStringList, values);
    QFETCH(QList<int>, bold);
    Fill(infos);

    auto *list = m_tab->findChild<QTreeWidget *>(u"lvBFHQ_2_playerstats"_s);
    QVERIFY(list);
    for (QString &value : values)
        value = Decimals(value);
    // Comparing the whole list also checks the number of rows: seven without a score per round,
    // eight with it.
    QCOMPARE(ListValues(list), values);
    QCOMPARE(BoldRows(list), bold);
    QCOMPARE(list->topLevelItem(6)->text(0), u"Losses"_s);
    // Without rounds there is no eighth row, and topLevelItem(7) would be null.
    if (list->topLevelItemCount() > 7)
        QCOMPARE(list->topLevelItem(7)->text(0), u"Mean Points per round"_s);
}

void TestStatsTab::playerStatisticsChart() {
    Fill({{u"scor"_s, u"1000"_s}, {u"twsc"_s, u"300"_s}, {u"cmsc"_s, u"600"_s}, {u"cdsc"_s, u"0"_s}});
    auto *chart = m_tab->findChild<PieChartWidget *>(u"chBFHQ_2_playerstats"_s);
    QVERIFY(chart && chart->Series());
    QCOMPARE(chart->chart()->title(), QString());
    QCOMPARE(chart->Series()->name(), u"Player statistics"_s);
    // Greatest first; the commander's 0 points draw nothing and are left out.
    QStringList slices;
    // Label and value are joined in slice order, so one comparison covers order, captions, numbers
    // and the slices left out. arg() writes the value 600.0 as "600".
    for (const QPieSlice *slice : chart->Series()->slices())
        slices << u"%1=%2"_s.arg(slice->label()).arg(slice->value());
    // The lost points (300 + 600 - 1000) are below 0 and left out as well.
    QCOMPARE(slices, (QStringList{u"Combat score<br>600=600"_s, u"Teamwork score<br>300=300"_s}));
    // This chart shows no labels in any style, which chartStyleCycle() checks click by click.
    for (const QPieSlice *slice : chart->Series()->slices())
        QVERIFY(!slice->isLabelVisible());
}

void TestStatsTab::killDeathRatio_data() {
    QTest::addColumn<QString>("kills");
    QTest::addColumn<QString>("deaths");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QStringList>("shares"); // kills, deaths
    QTest::addColumn<QList<int>>("bold");    // with the per-minute and per-round rows of the greater

    // The rows of kills, kills per minute and kills per round. Those of the deaths are 2, 5 and 7.
    const QList<int> killsBold{1, 4, 6};
    // Without deaths the ratio is the number of kills itself, so nothing is divided by 0.
    QTest::addRow("kill 100, deth 0: the kills")
        << u"100"_s << u"0"_s << u"100.00"_s << QColor(0, 255, 255) << QStringList{u"100.00"_s, u"0.00"_s} << killsBold;
    // 30 / 60 is 0.50, and the shares are parts of the 90 kills and deaths together: 33.33 % and
    // 66.67 %.
    QTest::addRow("fewer kills") << u"30"_s << u"60"_s << u"0.50"_s << QColor(255, 0, 0)
                                 << QStringList{u"33.33"_s, u"66.67"_s} << QList<int>{2, 5, 7};
    QTest::addRow("more kills") << u"90"_s << u"60"_s << u"1.50"_s << QColor(0, 255, 255)
                                << QStringList{u"60.00"_s, u"40.00"_s} << killsBold;
    // An invalid colour stands for the list's own. A tie has no tint, yet the kills are still the
    // bold side.
    QTest::addRow("equal") << u"60"_s << u"60"_s << u"1.00"_s << QColor() << QStringList{u"50.00"_s, u"50.00"_s}
                           << killsBold;
    // A null string keeps the deth key out of the document altogether. The ratio is then empty,
    // while the 90 kills make up 100 % of what is known.
    QTest::addRow("deaths not sent: no ratio")
        << u"90"_s << QString() << QString() << QColor() << QStringList{u"100.00"_s, QString()} << killsBold;
}

void TestStatsTab::killDeathRatio() {
    QFETCH(QString, kills);
    QFETCH(QString, deaths);
    QFETCH(QString, ratio);
    QFETCH(QColor, colour);
    QFETCH(QStringList, shares);
    QFETCH(QList<int>, bold);
    // klpm is above dtpm and klpr above dtpr in every data row. The bold rows 5 and 7 of "fewer
    // kills" therefore show that the per-minute and per-round rows follow the kill and death
    // totals, not their own values.
    Values infos{{u"kill"_s, kills},  {u"klpm"_s, u"0.5"_s}, {u"klpr"_s, u"3"_s}, {u"dtpm"_s, u"0.4"_s},
                 {u"dtpr"_s, u"2"_s}, {u"bksk"_s, u"4"_s},   {u"wdsk"_s, u"9"_s}};
    if (!deaths.isNull())
        infos.append({u"deth"_s, deaths});
    Fill(infos);

    auto *list = m_tab->findChild<QTreeWidget *>(u"lvBFHQ_2_combat"_s);
    QVERIFY(list);
    // The ratio row is there even when no ratio can be reckoned. It then holds one empty value.
    QCOMPARE(list->topLevelItemCount(), 11);
    const StatRow ratioRow = StatRowOf(list->topLevelItem(10));
    QCOMPARE(ratioRow.caption, u"Kill/death ratio"_s);
    QCOMPARE(ratioRow.icon, 13);
    QCOMPARE(ratioRow.values, QStringList{Decimals(ratio)});
    QCOMPARE(ratioRow.data->Font.colour, colour);
    QCOMPARE(ratioRow.data->Text, u"kdrt"_s);
    // value(1) gives an empty string when a row has no second value, so a row without a share
    // compares equal to the empty share expected when no deaths were sent.
    QCOMPARE(StatRowOf(list->topLevelItem(1)).values.value(1), Decimals(shares.at(0)));
    QCOMPARE(StatRowOf(list->topLevelItem(2)).values.value(1), Decimals(shares.at(1)));
    // The worst death streak (9) beats the best kill streak (4).
    QCOMPARE(BoldRows(list), bold + QList<int>{9});
}

void TestStatsTab::relations_data() {
    QTest::addColumn<Values>("infos");
    QTest::addColumn<QStringList>("row"); // caption, icon, values, PID to fetch; empty: no row
    // The name holds markup characters and letters outside ASCII on purpose: it has to reach the
    // row exactly as sent, neither escaped nor cut. The PID appears twice, as a shown value and as
    // the text kept for fetching the player.
    QTest::addRow("opponent") << Values{{u"vmns"_s, u"Måns<&>Ñandú"_s},
                                        {u"vmrs"_s, u"6"_s},
                                        {u"vmks"_s, u"61"_s},
                                        {u"topr"_s, u"45377051"_s}}
                              << QStringList{u"Måns<&>Ñandú"_s, u"6"_s, u"61 Kills;45377051"_s, u"45377051"_s};
    // An empty PID still gives a row, unlike the PID 0 further down. An empty rank falls back to
    // icon 13, and without kills or PID no values are shown.
    QTest::addRow("empty rank and PID, no kills")
        << Values{{u"vmns"_s, u"Bob"_s}, {u"vmrs"_s, QString()}, {u"vmks"_s, QString()}, {u"topr"_s, QString()}}
        << QStringList{u"Bob"_s, u"13"_s, QString(), QString()};
    // The kill count alone does not make a row: without a usable name the 37 kills are dropped.
    QTest::addRow("nobody, as BF2Hub says it")
        << Values{{u"vmns"_s, u"NOT VAILABLE"_s}, {u"vmrs"_s, u"NOT VAILABLE"_s}, {u"vmks"_s, u"37"_s}}
        << QStringList{};
    QTest::addRow("nobody") << Values{{u"vmks"_s, u"0"_s}} << QStringList{};
    QTest::addRow("nobody, as the open-source server says it")
        << Values{{u"vmns"_s, u"-"_s}, {u"vmrs"_s, u"0"_s}, {u"vmks"_s, u"0"_s}, {u"topr"_s, u"0"_s}} << QStringList{};
    // Name, rank and kills are all present here, so it is the PID of 0 alone that keeps the row
    // out.
    QTest::addRow("PID 0 opens nothing") << Values{{u"vmns"_s, u"Ghost"_s},
                                                   {u"vmrs"_s, u"3"_s},
                                                   {u"vmks"_s, u"2"_s},
                                                   {u"topr"_s, u"0"_s}}
                                         << QStringList{};
}

void TestStatsTab::relations() {
    QFETCH(Values, infos);
    QFETCH(QStringList, row);
    Fill(infos);
    auto *list = m_tab->findChild<QTreeWidget *>(u"lvBFHQ_2_opponent"_s);
    QVERIFY(list);
    // No opponent means no row at all, not a row with blank cells.
    QCOMPARE(list->topLevelItemCount(), row.isEmpty() ? 0 : 1);
    if (row.isEmpty())
        return;
    const StatRow shown = StatRowOf(list->topLevelItem(0));
    QCOMPARE((QStringList{shown.caption, QString::number(shown.icon), shown.values.join(u';'), shown.data->Text}), row);
}

void TestStatsTab::mostPlayedArmy_data() {
    QTest::addColumn<QStringList>("times"); // atm-0 to atm-9, null for absent
    QTest::addColumn<int>("army");
    QTest::addColumn<int>("best"); // the army marked best in the time column
    // Ten null strings, so only the three armies set below are sent.
    QStringList tie(10);
    tie[0] = u"100"_s;
    tie[1] = u"500"_s;
    tie[4] = u"500"_s;
    QTest::addRow("two armies tied on time: the lower index") << tie << 1 << 1;
    // The two results part here: with no time known the most played army is -1, but the best
    // marker still sits on the first row, where the search for the greatest value starts.
    QTest::addRow("no army has a time: none, the first marked") << QStringList(10) << -1 << 0;
    QTest::addRow("never played: none") << QStringList(10, u"0"_s) << -1 << 0;
    // Every army has 20 except number 6, which leads by a single second. The text at index 3 must
    // neither win nor stop the search before index 6.
    QStringList unavailable(10, u"20"_s);
    unavailable[3] = u"NOT VAILABLE"_s;
    unavailable[6] = u"21"_s;
    QTest::addRow("a value not available is none") << unavailable << 6 << 6;
}

void TestStatsTab::mostPlayedArmy() {
    QFETCH(QStringList, times);
    QFETCH(int, army);
    QFETCH(int, best);
    // The army table is filled on its own, without the other two fill methods, to check the index
    // it returns. That index, MostPlayedArmy() and the tag property have to agree.
    const StatsDocument document = Document(Family(u"atm-"_s, times));
    QCOMPARE(m_tab->FillArmyTable(document, Services()), army);
    QCOMPARE(m_tab->MostPlayedArmy(), army);
    QCOMPARE(m_tab->findChild<QWidget *>(u"tsBFHQ_2_armystats"_s)->property("tag").toInt(), army);

    // Ten armies in rows 0 to 9, then the totals in row 10 and the average in row 11.
    QList<CellMarker> expected(12, CellMarker::Ordinary);
    expected[best] = CellMarker::Best;
    expected[10] = CellMarker::Totals;
    expected[11] = CellMarker::Average;
    QCOMPARE(Markers(m_tab->Table(StatsTableId::Armies), 1), expected);
}

// The three ways in which a value can be missing: no key, a key with an empty value, and a text in
// place of the number. All have to give the same table.
void TestStatsTab::missingWins_data() {
    QTest::addColumn<Values>("army2");
    QTest::addRow("absent") << Values{};
    QTest::addRow("empty") << Values{{u"awn-2"_s, QString()}};
    QTest::addRow("not available") << Values{{u"awn-2"_s, u"NOT VAILABLE"_s}};
}

void TestStatsTab::missingWins() {
    QFETCH(Values, army2);
    // Army 2 lost more than any army won: read as 0 its wins would still not beat army 5's 3.
    QStringList wins(10);
    wins[0] = u"2"_s;
    wins[5] = u"3"_s;
    wins[9] = u"1"_s;
    Values infos = Family(u"awn-"_s, wins) + army2;
    infos << std::pair{u"alo-2"_s, u"40"_s};
    Fill(infos);

    QTreeWidget *table = m_tab->Table(StatsTableId::Armies);
    // The cell of army 2 is empty in all three cases, so the table does not repeat NOT VAILABLE as
    // the player list does. The average is taken over all ten armies: 6 / 10 = 0.6, shown as 1.
    QCOMPARE(Cells(table, 2), (QStringList{u"2"_s, {}, {}, {}, {}, u"3"_s, {}, {}, {}, u"1"_s, u"6"_s, u"1"_s}));
    QCOMPARE(Markers(table, 2).at(2), CellMarker::Ordinary);
    QCOMPARE(Markers(table, 2).at(5), CellMarker::Best);
    // No wins told: no balance either, so the row keeps the list's colour despite its 40 losses.
    auto *delegate = qobject_cast<StatsTableDelegate *>(table->itemDelegate());
    QVERIFY(delegate);
    QVERIFY(!delegate->RowColour(table->model()->index(2, 0)).isValid());
}

void TestStatsTab::hiddenVehicleCategoryCounts() {
    Fill(Family(u"vtm-"_s, {u"100"_s, u"200"_s, u"300"_s, u"400"_s, u"500"_s, u"600"_s, u"700"_s}) +
         Family(u"vkl-"_s, {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"1000"_s, u"6"_s}));
    QTreeWidget *table = m_tab->Table(StatsTableId::Vehicles);
    // Category 5 has no row, so from there on row number and category index differ: row 5 is
    // category 6.
    QCOMPARE(RowOrder(table), (QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"6"_s, u"total"_s, u"average"_s}));
    // 2800 seconds in all, averaged over the six categories shown.
    QCOMPARE(Cells(table, 1).mid(6), (QStringList{u"00:46:40"_s, u"00:07:47"_s}));
    // The sum keeps the 1000 kills of the hidden category, though the divisor counts only the rows
    // shown: 1021 / 6 = 170.17, shown as 170.
    QCOMPARE(Cells(table, 2).mid(6), (QStringList{u"1021"_s, u"170"_s}));
    // The hidden category has the most kills: no row shown is the best.
    QVERIFY(!Markers(table, 2).contains(CellMarker::Best));
    // For the time it is different: the 700 seconds of category 6 exceed the hidden 600, so a row
    // that is shown has the greatest value and is marked.
    QCOMPARE(Markers(table, 1).at(5), CellMarker::Best);
    QCOMPARE(table->topLevelItem(5)->text(0), u"Ground defence"_s);
}

void TestStatsTab::summaryOfMissingColumns_data() {
    // What the last two rows show for a column without numbers depends on the kind of column:
    // counts give 0, times stay empty and ratios give 0.00. Accuracies have an average but no sum.
    QTest::addColumn<StatsTableId>("table");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("summary"); // totals, average
    QTest::addRow("kit kills") << StatsTableId::Kits << 2 << QStringList{u"0"_s, u"0"_s};
    QTest::addRow("kit time: empty") << StatsTableId::Kits << 1 << QStringList{QString(), QString()};
    QTest::addRow("kit ratio") << StatsTableId::Kits << 4 << QStringList{u"0.00"_s, u"0.00"_s};
    QTest::addRow("weapon accuracy: no sum") << StatsTableId::Weapons << 4 << QStringList{QString(), u"0.00"_s};
    QTest::addRow("map wins") << StatsTableId::Maps << 2 << QStringList{u"0"_s, u"0"_s};
    QTest::addRow("gadgets") << StatsTableId::Expansion << 1 << QStringList{u"0"_s, u"0"_s};
}

void TestStatsTab::summaryOfMissingColumns() {
    QFETCH(StatsTableId, table);
    QFETCH(int, column);
    QFETCH(QStringList, summary);
    // Values that are no numbers, in every table, and nothing else.
    Fill({{u"ktm-0"_s, u"NOT VAILABLE"_s},
          {u"kkd-2"_s, u"NOT VAILABLE"_s},
          {u"wac-3"_s, QString()},
          {u"mwn-601"_s, u"NOT VAILABLE"_s},
          {u"de-7"_s, QString()}});
    QTreeWidget *list = m_tab->Table(table);
    const QStringList cells = Cells(list, column);
    // The entity rows stay blank: neither the text nor the empty values sent above may appear in a
    // cell.
    for (const QString &cell : cells.mid(0, cells.size() - 2))
        QCOMPARE(cell, QString());
    for (QString &text : summary)
        text = Decimals(text);
    QCOMPARE(cells.mid(cells.size() - 2), summary);
    // The best entity starts at the first, so an empty column still marks it (but not in the expansion table).
    const QList<CellMarker> markers = Markers(list, column);
    QCOMPARE(markers.constFirst(), table == StatsTableId::Expansion ? CellMarker::Ordinary : CellMarker::Best);
    QCOMPARE(markers.count(CellMarker::Best), table == StatsTableId::Expansion ? 0 : 1);
}

void TestStatsTab::sortByHeader_data() {
    QTest::addColumn<StatsTableId>("table");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending"); // entity indexes

    // Sniper is kit 6 but comes before Special ops (4) and Support (5), so the order by name
    // differs from the order by index.
    QTest::addRow("text: kit names, letter case ignored")
        << StatsTableId::Kits << 0 << QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"6"_s, u"4"_s, u"5"_s};
    // Kit 4 has no kill count and goes first, as 0. Sorted as text, 1000 would come before 12.
    QTest::addRow("number: kit kills, an empty cell as 0")
        << StatsTableId::Kits << 2 << QStringList{u"4"_s, u"1"_s, u"3"_s, u"0"_s, u"6"_s, u"2"_s, u"5"_s};
    // The ratios are compared by value: 1:9 is 0.11 and 1:2 is 0.50, and 10:1 comes after 2:1,
    // which a comparison of texts would turn round.
    QTest::addRow("number: kit ratios") << StatsTableId::Kits << 4
                                        << QStringList{u"3"_s, u"1"_s, u"6"_s, u"4"_s, u"0"_s, u"5"_s, u"2"_s};
    // 360000 seconds are 100 hours and have to sort after 86399 (23:59:59), although as text
    // "100:00:00" would come first.
    QTest::addRow("duration: kit times, past 99 hours")
        << StatsTableId::Kits << 1 << QStringList{u"3"_s, u"6"_s, u"1"_s, u"4"_s, u"0"_s, u"5"_s, u"2"_s};
    // All thirteen weapons have different values, some without decimals. As text, 100 would stand
    // before 3.2, and 9.5 after 50.
    QTest::addRow("percentage: weapon accuracy")
        << StatsTableId::Weapons << 4 << QStringList{u"5"_s, u"11"_s, u"8"_s, u"4"_s, u"1"_s, u"6"_s, u"10"_s,
                                                     u"0"_s, u"12"_s, u"7"_s, u"3"_s, u"9"_s, u"2"_s};
}

void TestStatsTab::sortByHeader() {
    QFETCH(StatsTableId, table);
    QFETCH(int, column);
    QFETCH(QStringList, ascending);
    Show();
    // Anti-tank, assault, Engineer, medic, Special ops, Support, Sniper: sorted as written, upper case would go first.
    Fill(Family(u"ktm-"_s, {u"36000"_s, u"4000"_s, u"360000"_s, u"59"_s, u"7200"_s, u"86399"_s, u"3600"_s}) +
         Family(u"kkl-"_s, {u"50"_s, u"7"_s, u"300"_s, u"12"_s, QString(), u"1000"_s, u"99"_s}) +
         Family(u"kkd-"_s, {u"5:1"_s, u"1:2"_s, u"30:1"_s, u"1:9"_s, u"3:1"_s, u"10:1"_s, u"2:1"_s}) +
         Family(u"wac-"_s, {u"19.51"_s, u"9.5"_s, u"100"_s, u"25.07"_s, u"5"_s, u"0.75"_s, u"14.99"_s, u"22.63"_s,
                            u"3.2"_s, u"50"_s, u"15.19"_s, u"1"_s, u"21.22"_s}));
    QTreeWidget *list = m_tab->Table(table);
    BringPageToFront(list);
    // The direction starts at -1 before any click. A click reverses it first and then sorts, so
    // the first one sorts ascending.
    QCOMPARE(TableSortDirection(list), -1);
    // Forgets all sounds recorded so far, so that the list checked at the end holds those of the
    // two header clicks alone.
    m_player.Clear();

    ClickHeader(list, column);
    QCOMPARE(TableSortDirection(list), 1);
    // The summary rows stay at the bottom in both directions and take no part in the sorting.
    QCOMPARE(RowOrder(list), ascending + QStringList({u"total"_s, u"average"_s}));
    QCOMPARE(list->header()->sortIndicatorSection(), column);
    QCOMPARE(list->header()->sortIndicatorOrder(), Qt::AscendingOrder);

    ClickHeader(list, column);
    QCOMPARE(TableSortDirection(list), -1);
    // The exact reverse is right only because no two values in a sorted column are equal. Test
    // data with a tie would need its own descending list.
    QStringList descending(ascending.rbegin(), ascending.rend());
    QCOMPARE(RowOrder(list), descending + QStringList({u"total"_s, u"average"_s}));
    QCOMPARE(list->header()->sortIndicatorOrder(), Qt::DescendingOrder);

    const QString click = SoundFile(u"Sound\\Menu\\kitOver.wav"_s);
    QCOMPARE(m_player.PlayedFiles(), (QStringList{click, click}));
}

// Maps of the booster packs and later patches have rows of their own, after the known ones, a caption with their
// id, and their values in the totals and the average.
void TestStatsTab::everyMapSent() {
    // 602 is sent before 104, and for 120 there is only an mls value. The added rows still come in
    // the order of their ids, and one value is enough for a row.
    Fill({{u"mtm-0"_s, u"3600"_s},
          {u"mtm-602"_s, u"1800"_s},
          {u"mwn-602"_s, u"2"_s},
          {u"mtm-104"_s, u"7200"_s},
          {u"mls-120"_s, u"1"_s}});
    QTreeWidget *maps = m_tab->Table(StatsTableId::Maps);
    QStringList expected;
    for (const int id : MapIds())
        expected << QString::number(id);
    expected << u"104"_s << u"120"_s << u"602"_s << u"total"_s << u"average"_s;
    QCOMPARE(RowOrder(maps), expected);
    // The 25 known maps take rows 0 to 24, so 104, 120 and 602 are rows 25, 26 and 27, with the
    // totals in row 28 and the average in row 29.
    QCOMPARE(maps->topLevelItem(27)->text(0), u"Map 602"_s);
    QCOMPARE(maps->topLevelItem(25)->text(1), u"02:00:00"_s);
    QCOMPARE(Markers(maps, 1).at(25), CellMarker::Best);
    // 3600 + 1800 + 7200 = 12600 seconds, which is three and a half hours. Divided by 28 maps that
    // is 450 seconds.
    QCOMPARE(maps->topLevelItem(28)->text(1), u"03:30:00"_s);
    QCOMPARE(maps->topLevelItem(28)->text(2), u"2"_s);
    // Averaged over the 28 maps.
    QCOMPARE(maps->topLevelItem(29)->text(1), u"00:07:30"_s);
}

void TestStatsTab::fillKeepsFillOrder() {
    Show();
    // The times fall from kit to kit, so sorting them ascending turns the fill order round and
    // puts kit 6 first.
    const Values times = Family(u"ktm-"_s, {u"70"_s, u"60"_s, u"50"_s, u"40"_s, u"30"_s, u"20"_s, u"10"_s});
    Fill(times);
    QTreeWidget *list = m_tab->Table(StatsTableId::Kits);
    BringPageToFront(list);
    ClickHeader(list, 1);
    QCOMPARE(RowOrder(list).constFirst(), u"6"_s);
    // A new fill puts the rows back in index order, even though the user had sorted the table
    // before.
    Fill(times);
    QCOMPARE(RowOrder(list),
             (QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"total"_s, u"average"_s}));
    // The direction is kept across fills: the next click sorts descending.
    ClickHeader(list, 1);
    QCOMPARE(RowOrder(list).constFirst(), u"0"_s);
}

void TestStatsTab::rowTint_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QColor>("colour"); // invalid: neither aqua nor red anywhere in the row
    QTest::addRow("more kills than deaths: aqua") << 0 << QColor(0, 255, 255);
    QTest::addRow("as many: the list's own") << 1 << QColor();
    QTest::addRow("fewer: red") << 2 << QColor(255, 0, 0);
    // Thirteen weapons come first, so row 13 holds the totals: 20 + 3 + 2 kills against 5 + 3 + 15
    // deaths.
    QTest::addRow("totals: 25 kills, 23 deaths") << 13 << QColor(0, 255, 255);
}

void TestStatsTab::rowTint() {
    QFETCH(int, row);
    QFETCH(QColor, colour);
    Show();
    Fill(Family(u"wtm-"_s, {u"3600"_s, u"3600"_s, u"3600"_s}) + Family(u"wkl-"_s, {u"20"_s, u"3"_s, u"2"_s}) +
         Family(u"wdt-"_s, {u"5"_s, u"3"_s, u"15"_s}) + Family(u"wac-"_s, {u"19.51"_s, u"20"_s, u"21"_s}) +
         Family(u"wkd-"_s, {u"4:1"_s, u"1:1"_s, u"2:15"_s}));
    QTreeWidget *table = m_tab->Table(StatsTableId::Weapons);
    QPalette palette = table->palette();
    // Plain text is made light grey, which passes neither the aqua nor the red test below. Any
    // pixel that does pass must therefore come from a tint.
    palette.setColor(QPalette::Text, QColor(200, 200, 200));
    table->setPalette(palette);
    table->viewport()->update();
    const QImage image = table->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect rowRect = table->visualItemRect(table->topLevelItem(row));
    // The tint belongs to the whole row, so each cell is searched on its own. One column left in
    // the plain colour is enough to fail.
    for (int column = 0; column < table->columnCount(); ++column) {
        const int left = table->header()->sectionViewportPosition(column);
        // The height comes from the row's rectangle and the width from the header section, which
        // together bound exactly one cell.
        const QRect cell(left, rowRect.top(), table->header()->sectionSize(column), rowRect.height());
        // Text is drawn smoothed: a pixel counts by its hue, its core strokes carry the colour.
        const auto aqua = [](const QColor &c) {
            return c.red() < 60 && c.green() > 180 && c.blue() > 180;
        };
        const auto red = [](const QColor &c) {
            return c.red() > 180 && c.green() < 60 && c.blue() < 60;
        };
        int tinted = 0;
        int aquaOrRed = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            // The last column may reach past the grabbed picture, so x also stops at the image's
            // edge.
            for (int x = cell.left(); x <= cell.right() && x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // A red part of 0 tells the expected aqua (0, 255, 255) from the expected red
                // (255, 0, 0). Each pixel that matches adds 1. With an invalid colour expected
                // nothing is counted here, and aquaOrRed decides.
                tinted += colour.isValid() && (colour.red() == 0 ? aqua(pixel) : red(pixel));
                aquaOrRed += aqua(pixel) || red(pixel);
            }
        }
        // An empty cell (the totals row adds up no accuracies) has nothing to tint.
        if (colour.isValid() && !table->topLevelItem(row)->text(column).isEmpty())
            QVERIFY2(tinted > 0, qPrintable(u"column %1"_s.arg(column)));
        else
            QCOMPARE(aquaOrRed, 0);
    }
}

void TestStatsTab::tablesReadAloud_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("read");
    // The accuracy is shown as the service wrote it, the ratio in the system's notation.
    // Which value of a column is best, and the aqua tint of more kills than deaths, are told in words: the first
    // weapon is best but for its kills and its ratio, where the second one's 30 kills and no deaths lead.
    QTest::addRow("the name reads the whole row")
        << 0 << 0
        << u"Assault rifles, 01:00:00 (best), 20, 5 (best), 19.51 % (best), "_s + Decimals(u"4.00"_s) +
               u", balance positive"_s;
    QTest::addRow("an accuracy as painted") << 0 << 4 << u"19.51 % (best)"_s;
    QTest::addRow("an empty accuracy has no sign") << 1 << 4 << QString();
    // As in the combat list, a ratio without deaths is the number of kills.
    QTest::addRow("30 kills, no deaths: the kills") << 1 << 5 << Decimals(u"30.00"_s) + u" (best)"_s;
    QTest::addRow("accuracies are not added up") << 13 << 4 << QString();
    // 20 + 30 kills over all thirteen weapons give 3.85, which is read as 4.
    QTest::addRow("the average row") << 14 << 2 << u"4"_s;
}

void TestStatsTab::tablesReadAloud() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, read);
    Show();
    // Weapon 1 has no deaths, yet the 5 of weapon 0 are read as best: the marker goes to the
    // greatest number in the deaths column too. Weapon 1 gets no accuracy, which leaves that cell
    // empty.
    Fill({{u"wtm-0"_s, u"3600"_s},
          {u"wkl-0"_s, u"20"_s},
          {u"wdt-0"_s, u"5"_s},
          {u"wac-0"_s, u"19.51"_s},
          {u"wkd-0"_s, u"4:1"_s},
          {u"wkl-1"_s, u"30"_s},
          {u"wdt-1"_s, u"0"_s},
          {u"wkd-1"_s, u"30:0"_s}});
    m_tab->findChild<QTabWidget *>(u"pcStats"_s)->setCurrentIndex(0);
    QTreeWidget *table = m_tab->Table(StatsTableId::Weapons);
    QAccessibleInterface *readable = QAccessible::queryAccessibleInterface(table);
    // Qt may have no accessible interface for a widget, and one that is no table has no table
    // interface, so both are checked before use.
    QVERIFY(readable && readable->tableInterface());
    // Waits until the accessible table reports as many rows as the list has, because the cell is
    // looked up by its row.
    QTRY_COMPARE(readable->tableInterface()->rowCount(), table->topLevelItemCount());
    QAccessibleInterface *cell = readable->tableInterface()->cellAt(row, column);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), read);
}

void TestStatsTab::columnWidths_data() {
    QTest::addColumn<StatsTableId>("table");
    QTest::addRow("armies, five columns") << StatsTableId::Armies;
    QTest::addRow("weapons, six columns") << StatsTableId::Weapons;
    QTest::addRow("expansion, two columns") << StatsTableId::Expansion;
}

void TestStatsTab::columnWidths() {
    QFETCH(StatsTableId, table);
    Show();
    QTreeWidget *list = m_tab->Table(table);
    // Captions whose words fit any share.
    QStringList captions{u"Name"_s};
    for (int c = 1; c < list->columnCount(); ++c)
        captions << u"C%1"_s.arg(c);
    // The captions are set before Fill(), here and for the long word below, and the widths are
    // checked only after it.
    list->setHeaderLabels(captions);
    Fill({});
    const auto check = [list] {
        const int width = list->viewport()->width();
        const int columns = list->columnCount();
        // The name column gets two shares and each other column one. With five columns and a width
        // of 603 a share is 603 / 6 = 100: 200 for the names, 100 for each of the rest, and 3
        // pixels left over.
        const int unit = width / (columns + 1);
        QCOMPARE(list->header()->sectionSize(0), 2 * unit);
        for (int c = 1; c < columns; ++c)
            QCOMPARE(list->header()->sectionSize(c), unit);
        // A share of 0 would let the comparisons above pass without showing anything.
        QVERIFY(unit > 0);
    };
    BringPageToFront(list);
    check();
    // A resized window shares the new width out at once.
    m_tab->resize(900, 700);
    // The new size reaches the list and its header through events, which have to be handled before
    // anything is measured.
    QCoreApplication::processEvents();
    check();

    // A word wider than its share takes what it lacks from the names, the rest keeping theirs.
    const int unit = list->viewport()->width() / (list->columnCount() + 1);
    QFont font = list->header()->font();
    // Measured in bold, as the caption widths in headerCaptionLines() are: a plain font would give
    // a word narrower than the one drawn.
    font.setBold(true);
    const QFontMetrics metrics(font);
    QString word = u"W"_s;
    // Stops just above one and a quarter shares. The word is then surely too wide for its column,
    // while the two shares of the name column can still spare the difference.
    while (metrics.horizontalAdvance(word) < unit * 5 / 4)
        word += u'w';
    captions[1] = word;
    list->setHeaderLabels(captions);
    Fill({});
    QCOMPARE(list->headerItem()->text(1), word);
    QVERIFY(list->header()->sectionSize(1) > unit);
    // Together the first two columns keep their three shares, so the added width came from the
    // names alone. The caption itself stays whole, on one line.
    QCOMPARE(list->header()->sectionSize(0) + list->header()->sectionSize(1), 3 * unit);
    for (int c = 2; c < list->columnCount(); ++c)
        QCOMPARE(list->header()->sectionSize(c), unit);
}

void TestStatsTab::chartStyleCycle_data() {
    QTest::addColumn<QString>("chart");
    QTest::addColumn<bool>("labelsAllowed");
    QTest::addRow("army chart") << u"chBFHQ_2_armystats"_s << true;
    QTest::addRow("expansion chart") << u"chMODDESC_XP_TITLE"_s << true;
    QTest::addRow("player statistics: never labels") << u"chBFHQ_2_playerstats"_s << false;
}

void TestStatsTab::chartStyleCycle() {
    QFETCH(QString, chart);
    QFETCH(bool, labelsAllowed);
    Show();
    Fill(Family(u"atm-"_s, {u"100"_s, u"300"_s, u"200"_s}) +
         Family(u"de-"_s, {{}, {}, {}, {}, {}, {}, u"5"_s, u"7"_s}) + Values{{u"twsc"_s, u"5"_s}, {u"cmsc"_s, u"9"_s}});
    auto *view = m_tab->findChild<PieChartWidget *>(chart);
    // Two gadgets give two slices and three armies give three. The player statistics have three as
    // well: the two scores sent and the points lost, 5 + 9 with no score to set against them.
    QVERIFY(view && view->Series() && view->Series()->count() == 2 + (chart != u"chMODDESC_XP_TITLE"));
    BringPageToFront(view);
    if (!view->isVisible()) { // the player statistics' chart is behind its list until the box is clicked
        QWidget *list = m_tab->findChild<QTreeWidget *>(u"lvBFHQ_2_playerstats"_s)->viewport();
        Click(list, list->rect().center());
        QVERIFY(view->isVisible());
    }
    // Legend, hatched slices, labels after each click; the sixth click is back at the start.
    const QList<QList<bool>> styles{{false, false, true}, {true, false, true}, {true, true, false},
                                    {false, true, true},  {true, true, true},  {true, false, false}};
    const auto shown = [view] {
        // The first slice stands for all of them: every share here is far above the 4 % a label
        // needs, the smallest being 100 of 600.
        const QPieSlice *slice = view->Series()->slices().constFirst();
        return QList<bool>{!view->Legend().entries.isEmpty(), slice->brush().style() != Qt::SolidPattern,
                           slice->isLabelVisible()};
    };
    QCOMPARE(shown(), (QList<bool>{true, false, false}));
    for (int click = 0; click < styles.size(); ++click) {
        Click(view->viewport(), view->viewport()->rect().center());
        QList<bool> expected = styles.at(click);
        // The player statistics go through the same six styles, but the label step leaves no trace
        // there.
        expected[2] = expected[2] && labelsAllowed;
        QCOMPARE(shown(), expected);
        QCOMPARE(view->StyleTag(), (click + 1) % 6);
    }
    // A fill keeps the chart's style: its new slices show it too.
    Click(view->viewport(), view->viewport()->rect().center());
    Fill(Family(u"atm-"_s, {u"100"_s, u"300"_s, u"200"_s}) +
         Family(u"de-"_s, {{}, {}, {}, {}, {}, {}, u"5"_s, u"7"_s}) + Values{{u"twsc"_s, u"5"_s}, {u"cmsc"_s, u"9"_s}});
    QCOMPARE(shown(), (QList<bool>{false, false, labelsAllowed}));
}

// The maps' pie: the legend lists all 25 maps, each in a colour of its own, within the chart and none over
// another; small slices leave their name to the legend instead of printing it over their neighbours.
void TestStatsTab::pieOfEveryMap() {
    Show();
    // One map played far the most, the others a little each.
    Values infos;
    // The list is still empty for the first map only, which gets 90000. The others get between
    // 1000 and 1600, at most about 1.4 % each, well below the 4 % at which slices carry a label.
    for (const int id : MapIds())
        infos.append(
            {u"mtm-"_s + QString::number(id), QString::number(infos.isEmpty() ? 90000 : 1000 + 100 * (id % 7))});
    Fill(infos);
    PieChartWidget *view = m_tab->Chart(StatsTableId::Maps);
    BringPageToFront(view);
    QVERIFY(view->Series());
    QCOMPARE(view->Series()->count(), 25);

    const PieChartWidget::LegendLayout legend = view->Legend();
    QCOMPARE(legend.entries.size(), 25);
    for (qsizetype i = 0; i < legend.entries.size(); ++i) {
        QVERIFY2(view->rect().contains(legend.entries.at(i)), qPrintable(legend.labels.at(i)));
        QVERIFY(!legend.labels.at(i).isEmpty());
        // Each pair is compared once. The colour distance is the sum of the differences in red,
        // green and blue: (200, 0, 0) and (230, 20, 0) are 50 apart and just far enough.
        for (qsizetype j = i + 1; j < legend.entries.size(); ++j) {
            QVERIFY(!legend.entries.at(i).intersects(legend.entries.at(j)));
            const QColor a = PieChartWidget::SliceColour(i);
            const QColor b = PieChartWidget::SliceColour(j);
            const int distance =
                std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
            QVERIFY2(distance >= 50, qPrintable(u"colours %1 and %2"_s.arg(i).arg(j)));
        }
    }
    // The pie keeps a square as high as the chart, and at least half of it.
    QVERIFY(legend.width <= std::max(view->width() / 2, view->width() - view->height()) + 8);
    // With room for them, the names are whole.
    view->resize(1400, view->height());
    for (const QString &label : view->Legend().labels)
        QVERIFY2(!label.endsWith(QChar(0x2026)), qPrintable(label));

    // With labels shown, only slices of 4 % and more carry one.
    while (!view->Style().labels)
        view->NextStyle();
    for (const QPieSlice *slice : view->Series()->slices())
        QCOMPARE(slice->isLabelVisible(), slice->percentage() >= 0.04);
    // Slices are ordered from the greatest down, so the first is the map with 90000 and the last
    // one of the small ones.
    QVERIFY(view->Series()->slices().constFirst()->isLabelVisible());
    QVERIFY(!view->Series()->slices().constLast()->isLabelVisible());
}

void TestStatsTab::headerCaptionLines_data() {
    QTest::addColumn<QString>("caption");
    // The room is given as a text, not in pixels, so the expected lines hold for whatever font the
    // system uses.
    QTest::addColumn<QString>("room"); // the text whose width the caption has
    QTest::addColumn<QStringList>("lines");
    QTest::addRow("fits") << u"Time"_s << u"Time used"_s << QStringList{u"Time"_s};
    QTest::addRow("two words, two lines") << u"Time used"_s << u"Time"_s << QStringList{u"Time"_s, u"used"_s};
    QTest::addRow("three lines") << u"Best round score"_s << u"round"_s
                                 << QStringList{u"Best"_s, u"round"_s, u"score"_s};
    // A line may also break after a slash, which then stays at the end of its line.
    QTest::addRow("after a slash") << u"Kill/death ratio"_s << u"death"_s
                                   << QStringList{u"Kill/"_s, u"death"_s, u"ratio"_s};
    // Lines are filled as far as they go: two words share a line when both fit, and a break comes
    // only where the next word would not.
    QTest::addRow("words kept together while they fit")
        << u"Flag capture assists"_s << u"Flag capture"_s << QStringList{u"Flag capture"_s, u"assists"_s};
}

void TestStatsTab::headerCaptionLines() {
    QFETCH(QString, caption);
    QFETCH(QString, room);
    QFETCH(QStringList, lines);
    QFont font;
    font.setBold(true);
    const QFontMetrics metrics(font);
    QCOMPARE(HeaderCaptionLines(caption, metrics, metrics.horizontalAdvance(room)).split(u'\n'), lines);
    // Too narrow for a word: the line ends with an ellipsis, never past its room.
    const QStringList narrow = HeaderCaptionLines(caption, metrics, metrics.horizontalAdvance(u"Ti"_s)).split(u'\n');
    // Three lines are the most, even when the room would call for more.
    QVERIFY(narrow.size() <= 3);
    for (const QString &line : narrow)
        QVERIFY(metrics.horizontalAdvance(line) <= metrics.horizontalAdvance(u"Ti"_s));
}

// A text in the width of its own advance is drawn whole (Qt's eliding alone shortens many of them), one pixel less
// shortened with an ellipsis.
void TestStatsTab::fittedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addRow("a duration") << u"198:18:24"_s << true;
    QTest::addRow("a weapon") << u"Anti-tank and anti-air"_s << false;
    QTest::addRow("a kit") << u"Defibrillator"_s << false;
}

void TestStatsTab::fittedText() {
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFont font;
    font.setPointSizeF(8);
    font.setBold(bold);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text);
    QCOMPARE(FittedText(metrics, text, width), text);
    QVERIFY(FittedText(metrics, text, width - 1).endsWith(QChar(0x2026)));
}

void TestStatsTab::playerStatisticsSwitch() {
    Show();
    Fill({{u"scor"_s, u"10"_s}, {u"twsc"_s, u"5"_s}, {u"cmsc"_s, u"9"_s}});
    auto *list = m_tab->findChild<QTreeWidget *>(u"lvBFHQ_2_playerstats"_s);
    auto *chart = m_tab->findChild<PieChartWidget *>(u"chBFHQ_2_playerstats"_s);
    auto *box = m_tab->findChild<QGroupBox *>(u"gbBFHQ_2_playerstats"_s);
    QVERIFY(list && chart && box);
    QVERIFY(list->isVisible() && !chart->isVisible());
    // Switching between list and chart plays this sound, which tells it from a click that only
    // changes the chart's style.
    const QString rose = SoundFile(u"Sound\\Menu\\rosePress.wav"_s);

    m_player.Clear();
    Click(list->viewport(), list->viewport()->rect().center());
    // List and chart take turns in the same box: exactly one of them is visible at any time.
    QVERIFY(!list->isVisible() && chart->isVisible());
    QCOMPARE(m_player.PlayedFiles(), QStringList{rose});

    // A double click on the chart is one click of the style cycle, then the list again.
    DoubleClick(chart->viewport());
    QVERIFY(list->isVisible() && !chart->isVisible());
    QCOMPARE(chart->StyleTag(), 1);
    // The double click adds one sound, not one for each of its two presses.
    QCOMPARE(m_player.PlayedFiles(), (QStringList{rose, rose}));

    // A click on the box itself switches as well.
    Click(box, QPoint(box->width() / 2, 4));
    QVERIFY(!list->isVisible() && chart->isVisible());
}

void TestStatsTab::gaugeStepsPerRowAndFlag() {
    Fill({{u"atm-0"_s, u"10"_s}, {u"vmns"_s, u"Bob"_s}});
    // Counts the rows of every list and table in the tab, however deep it is nested, so the test
    // needs no change when one gains a row.
    int rows = 0;
    for (const QTreeWidget *list : m_tab->findChildren<QTreeWidget *>())
        rows += list->topLevelItemCount();
    // Ten army flags from the store, each shown as its row's icon.
    QCOMPARE(m_steps, rows + 10);
    QTreeWidget *armies = m_tab->Table(StatsTableId::Armies);
    QImage flag = armies->topLevelItem(3)->icon(0).pixmap(QSize(24, 16)).toImage();
    QVERIFY(!flag.isNull());
    // The totals row is no army and has no flag.
    QCOMPARE(armies->topLevelItem(10)->icon(0).isNull(), true);

    // A store that cannot be reached: no flags, no steps for them.
    m_pictures->SetStoreUrl(QUrl(u"http://127.0.0.1:1/"_s));
    // The first fill may have left the flags on disk. Without clearing the folder they could be
    // read from there and would still appear.
    QVERIFY(QDir(m_dir->filePath(u"pictures"_s)).removeRecursively());
    m_steps = 0;
    Fill({{u"atm-0"_s, u"10"_s}, {u"vmns"_s, u"Bob"_s}});
    // The same values were filled again, so the earlier row count still holds and only the ten
    // flag steps are gone.
    QCOMPARE(m_steps, rows);
    QVERIFY(armies->topLevelItem(3)->icon(0).isNull());
}

void TestStatsTab::hover_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("thumbnail");
    QTest::addColumn<bool>("hand");
    // The row is the place in the table and the thumbnail carries the id: the map in row 20 has
    // the id 601.
    QTest::addRow("map 601") << u"lvBFHQ_2_mapstats"_s << 20 << u"Wake Island 2007"_s << u"m601"_s << true;
    QTest::addRow("army 4") << u"lvBFHQ_2_armystats"_s << 4 << u"SAS"_s << u"a4"_s << true;
    QTest::addRow("weapon 12") << u"lvBFHQ_2_handweapons"_s << 12 << u"Hand grenades"_s << u"w12"_s << true;
    QTest::addRow("kit 3") << u"lvBFHQ_2_kits"_s << 3 << u"medic"_s << u"k3"_s << true;
    QTest::addRow("gadget 2") << u"lvMODDESC_XP_TITLE"_s << 2 << u"Zip line launcher"_s << u"sf2"_s << true;
    // Row 5 gives v6, as category 5 has no row. A thumbnail alone does not bring the hand cursor,
    // which shows only where a click opens something.
    QTest::addRow("vehicles without a vehicle to show")
        << u"lvBFHQ_2_vcat"_s << 5 << u"Ground defence"_s << u"v6"_s << false;
    QTest::addRow("totals row") << u"lvBFHQ_2_mapstats"_s << 25 << u"=>TOTAL"_s << QString() << false;
    // In one list some rows have a picture and the hand cursor and others have neither, so the
    // choice is made per row.
    QTest::addRow("teamwork row 5") << u"lvBFHQ_2_teamwork"_s << 5 << u"Heals"_s << u"t5"_s << true;
    QTest::addRow("teamwork row 4") << u"lvBFHQ_2_teamwork"_s << 4 << u"Kill assists"_s << QString() << false;
    QTest::addRow("opponent") << u"lvBFHQ_2_opponent"_s << 0 << u"Bob"_s << QString() << true;
    QTest::addRow("combat: caption only") << u"lvBFHQ_2_combat"_s << 1 << u"Kills"_s << QString() << false;
}

void TestStatsTab::hover() {
    QFETCH(QString, list);
    QFETCH(int, row);
    QFETCH(QString, caption);
    QFETCH(QString, thumbnail);
    QFETCH(bool, hand);
    Show();
    Fill({{u"vmns"_s, u"Bob"_s}});
    auto *widget = m_tab->findChild<QTreeWidget *>(list);
    QVERIFY(widget);
    BringPageToFront(widget);
    widget->scrollToItem(widget->topLevelItem(row));
    // Created just before the pointer moves, so signals from showing, filling and scrolling are
    // not recorded.
    QSignalSpy hovered(m_tab.get(), &StatsTab::RowHovered);
    // Rows are found at x = 9 whatever the pointer's x.
    const QPoint at(widget->viewport()->width() - 3, RowCentre(widget, row).y());
    MoveTo(widget->viewport(), at);
    QTRY_VERIFY(!hovered.isEmpty());
    // The pointer may pass other rows on its way, so the last signal is the one that counts.
    QCOMPARE(hovered.constLast().at(0).toString(), caption);
    QCOMPARE(hovered.constLast().at(1).toString(), thumbnail);
    QCOMPARE(hovered.constLast().at(2).toPoint(), widget->viewport()->mapToGlobal(at));
    QCOMPARE(widget->viewport()->cursor().shape(), hand ? Qt::PointingHandCursor : Qt::ArrowCursor);

    QSignalSpy dismissed(m_tab.get(), &StatsTab::ThumbnailDismissed);
    // The right button, because a left click on many of these rows would open their details.
    Click(widget->viewport(), at, Qt::RightButton);
    QCOMPARE(dismissed.size(), 2);
}

void TestStatsTab::clicks_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("source"); // DetailSource; -1: nothing opens
    QTest::addColumn<QString>("text");
    QTest::addRow("map row: its id") << u"lvBFHQ_2_mapstats"_s << 20 << int(DetailSource::MapRow) << u"601"_s;
    QTest::addRow("army row") << u"lvBFHQ_2_armystats"_s << 2 << int(DetailSource::ArmyRow) << u"2"_s;
    QTest::addRow("kit row") << u"lvBFHQ_2_kits"_s << 3 << int(DetailSource::KitRow) << u"3"_s;
    QTest::addRow("vehicle row after the hidden one")
        << u"lvBFHQ_2_vcat"_s << 5 << int(DetailSource::VehicleRow) << u"6"_s;
    // In the tables the text sent along is the entity's index or id, not the row number, and the
    // receiver looks the entity up by it.
    QTest::addRow("gadget row") << u"lvMODDESC_XP_TITLE"_s << 1 << int(DetailSource::GadgetRow) << u"1"_s;
    QTest::addRow("weapon row") << u"lvBFHQ_2_handweapons"_s << 9 << int(DetailSource::WeaponRow) << u"9"_s;
    // Seven kits fill rows 0 to 6 and thirteen weapons rows 0 to 12, so these two are the totals
    // of the one table and the average of the other.
    QTest::addRow("totals row: nothing") << u"lvBFHQ_2_kits"_s << 7 << -1 << QString();
    QTest::addRow("average row: nothing") << u"lvBFHQ_2_handweapons"_s << 14 << -1 << QString();
    QTest::addRow("teamwork heals") << u"lvBFHQ_2_teamwork"_s << 5 << int(DetailSource::TeamworkRow) << u"3_m"_s;
    QTest::addRow("teamwork repairs") << u"lvBFHQ_2_teamwork"_s << 8 << int(DetailSource::TeamworkRow) << u"2_w"_s;
    QTest::addRow("teamwork flags: nothing") << u"lvBFHQ_2_teamwork"_s << 1 << -1 << QString();
    QTest::addRow("combat: nothing") << u"lvBFHQ_2_combat"_s << 1 << -1 << QString();
}

void TestStatsTab::clicks() {
    QFETCH(QString, list);
    QFETCH(int, row);
    QFETCH(int, source);
    QFETCH(QString, text);
    Show();
    // No values are needed: rows without data open their details just as well.
    Fill({});
    auto *widget = m_tab->findChild<QTreeWidget *>(list);
    QVERIFY(widget);
    BringPageToFront(widget);
    widget->scrollToItem(widget->topLevelItem(row));
    QSignalSpy opened(m_tab.get(), &StatsTab::DetailRequested);
    Click(widget->viewport(), RowCentre(widget, row));
    // Exactly one request per click. A second one would open the same details twice.
    QCOMPARE(opened.size(), source < 0 ? 0 : 1);
    // For rows that open nothing the spy is empty, and reading its first entry would be out of
    // range.
    if (source < 0)
        return;
    const auto request = opened.at(0).at(0).value<DetailRequest>();
    QCOMPARE(int(request.source), source);
    QCOMPARE(request.rowText, text);
}

void TestStatsTab::opponentClickFetches() {
    Show();
    // The opponent is sent with a PID and the victim with a text in its place, so both ways of
    // naming a player are covered in one test.
    Fill({{u"vmns"_s, u"Måns<&>Ñandú"_s},
          {u"vmks"_s, u"61"_s},
          {u"topr"_s, u"45377051"_s},
          {u"mvns"_s, u"Quillon_Drake"_s},
          {u"tvcr"_s, u"NOT VAILABLE"_s}});
    QSignalSpy fetch(m_tab.get(), &StatsTab::OtherPlayerRequested);
    for (const QString &name : {u"lvBFHQ_2_opponent"_s, u"lvBFHQ_2_victim"_s}) {
        auto *list = m_tab->findChild<QTreeWidget *>(name);
        // Each of the two lists holds one person at most, so row 0 is the only one to click.
        Click(list->viewport(), RowCentre(list, 0));
    }
    QCOMPARE(fetch.size(), 2);
    QCOMPARE(fetch.at(0), (QVariantList{u"Måns<&>Ñandú"_s, u"45377051"_s}));
    // No PID to go by: the nickname is fetched.
    QCOMPARE(fetch.at(1), (QVariantList{u"Quillon_Drake"_s, QString()}));
}

// Creates the application object, runs the test slots and returns the number of failures. The moc
// include has to follow because a class with Q_OBJECT is defined in this source file, not in a
// header.
QTEST_MAIN(TestStatsTab)
#include "tst_statstab.moc"
