#include "base/services.h"
#include "gamedata/localizationcatalogue.h"
#include "presentation/piechartwidget.h"
#include "presentation/statstab.h"
#include "presentation/statstabledelegate.h"
#include "presentation/tablerows.h"
#include "presentation/tablesortwidget.h"
#include "shell/mainwindow.h"
#include "stats/statsdocument.h"
#include "stats/valueconversions.h"
#include "tests/support/windowfixture.h"
#include "widgets/pagecontrolwidget.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;

// The statistics page without a mouse and through a screen reader's eyes: the accessible interfaces are the ones
// an assistive technology reads over AT-SPI.

namespace {

const QStringList kListNames = {u"lvBFHQ_2_playerstats"_s, u"lvBFHQ_2_opponent"_s, u"lvBFHQ_2_victim"_s,
                                u"lvBFHQ_2_teamwork"_s, u"lvBFHQ_2_combat"_s};

bool FetchFullPlayer(WindowFixture &f) {
    f.Type(f.PidField(), QString::fromLatin1(WindowFixture::kFullPid));
    f.ClickGet();
    return f.GetServices().current.IsActive();
}

// The statistics page in front of an active window.
bool ShowStatistics(WindowFixture &f) {
    MainWindow &window = f.Window();
    window.Pages()->setCurrentIndex(MainWindow::kStatisticsPage);
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Tab from widget to widget until `wanted` has the focus; false when the whole chain went by without it.
bool TabTo(QWidget *window, QWidget *wanted) {
    for (int i = 0; i < 200; ++i) {
        if (wanted->hasFocus())
            return true;
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
    }
    return wanted->hasFocus();
}

QAccessibleInterface *Accessible(QObject *object) {
    return QAccessible::queryAccessibleInterface(object);
}

QString CellName(QTreeWidget *table, int row, int column) {
    QAccessibleInterface *view = Accessible(table);
    QAccessibleInterface *cell = view && view->tableInterface() ? view->tableInterface()->cellAt(row, column) : nullptr;
    return cell ? cell->text(QAccessible::Name) : QString();
}

} // namespace

class TestKeyboardAccess : public QObject {
    Q_OBJECT

private slots:
    // One window with the full sample player for all the checks: each starts on the statistics page.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        m_fixture = std::make_unique<WindowFixture>();
        QVERIFY(m_fixture->IsReady());
        m_fixture->Start();
        QVERIFY(FetchFullPlayer(*m_fixture));
    }
    void init() { QVERIFY(ShowStatistics(*m_fixture)); }
    void cleanupTestCase() { m_fixture.reset(); }

    // Every list and table of the page is reached by Tab once its page is in front.
    void focusReachesEveryListAndTable() {
        WindowFixture &f = *m_fixture;
        MainWindow &window = f.Window();
        for (const QString &name : kListNames) {
            auto *list = window.findChild<QTreeWidget *>(name);
            QVERIFY(list);
            QVERIFY2(TabTo(&window, list), qPrintable(name));
        }
        for (const StatsTableId table : kStatsTables) {
            QTreeWidget *list = window.Statistics()->Table(table);
            BringPageToFront(list);
            QVERIFY2(TabTo(&window, list), qPrintable(list->objectName()));
            // Tab brought it a current row, which the arrows move.
            QVERIFY(list->currentIndex().isValid());
            const int row = list->currentIndex().row();
            QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(list->currentIndex().row(), row + 1);
        }
    }

    // Enter on a map row opens the map on the first page, as a click does.
    void enterOpensTheDetailView() {
        WindowFixture &f = *m_fixture;
        MainWindow &window = f.Window();
        QTreeWidget *maps = window.Statistics()->Table(StatsTableId::Maps);
        BringPageToFront(maps);
        QVERIFY(TabTo(&window, maps));
        // Wake Island, row 20 of the maps.
        maps->setCurrentItem(maps->topLevelItem(19));
        QTest::keyClick(maps, Qt::Key_Down);
        QCOMPARE(maps->currentIndex().row(), 20);
        QTest::keyClick(maps, Qt::Key_Return);
        QCOMPARE(window.Pages()->currentIndex(), int(MainWindow::kInfosPage));
        QCOMPARE(window.findChild<QPlainTextEdit *>(u"mInfosLabel"_s)->toPlainText(),
                 f.GetServices().catalogue.LocalizedText(u"HUD_LEVELNAME_Wake_Island_2007"_s));

        // Enter on the player statistics shows their chart, and Enter on the chart the list again.
        window.Pages()->setCurrentIndex(MainWindow::kStatisticsPage);
        auto *player = window.findChild<QTreeWidget *>(u"lvBFHQ_2_playerstats"_s);
        auto *chart = window.findChild<PieChartWidget *>(u"chBFHQ_2_playerstats"_s);
        QVERIFY(TabTo(&window, player));
        QTest::keyClick(player, Qt::Key_Return);
        QVERIFY(chart->isVisible() && chart->hasFocus());
        QTest::keyClick(chart, Qt::Key_Return);
        QVERIFY(player->isVisible() && player->hasFocus());
    }

    // The context menu (the menu key) sorts by a column: the time column ascending, the summary rows last.
    void sortFromTheKeyboard() {
        WindowFixture &f = *m_fixture;
        MainWindow &window = f.Window();
        QTreeWidget *maps = window.Statistics()->Table(StatsTableId::Maps);
        BringPageToFront(maps);
        QVERIFY(TabTo(&window, maps));
        QCOMPARE(maps->header()->sortIndicatorSection(), -1);

        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(10, 10), maps->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(maps, &menuKey);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), maps->columnCount());
        QCOMPARE(menu->actions().at(1)->text(),
                 f.GetServices().catalogue.LocalizedTextCapitalized(u"HEADER_timeused"_s));
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activePopupWidget());

        QCOMPARE(TableSortDirection(maps), 1);
        QCOMPARE(maps->header()->sortIndicatorSection(), 1);
        const int entities = maps->topLevelItemCount() - 2;
        for (int row = 1; row < entities; ++row) {
            QVERIFY(TimeTextToSeconds(maps->topLevelItem(row - 1)->text(1)) <=
                    TimeTextToSeconds(maps->topLevelItem(row)->text(1)));
        }
        QCOMPARE(RowKindOf(maps->topLevelItem(entities)), TableRowKind::Totals);
        QCOMPARE(RowKindOf(maps->topLevelItem(entities + 1)), TableRowKind::Average);

        // A refill puts the rows back in their fill order: no column shows the arrow any more.
        f.ClickGet();
        QCOMPARE(maps->header()->sortIndicatorSection(), -1);
    }

    // Lists are named after their boxes, tables after their pages; headers are whole; the chart pages have names.
    void namesAndHeaders() {
        WindowFixture &f = *m_fixture;
        MainWindow &window = f.Window();
        for (const QString &name : kListNames) {
            auto *list = window.findChild<QTreeWidget *>(name);
            auto *box = qobject_cast<QGroupBox *>(list->parentWidget());
            QVERIFY2(box, qPrintable(name));
            QCOMPARE(Accessible(list)->text(QAccessible::Name), box->title());
            QVERIFY(!box->title().isEmpty());
        }
        const LocalizationCatalogue &catalogue = f.GetServices().catalogue;
        for (const StatsTableId table : kStatsTables) {
            const StatsTableLayout &layout = TableLayout(table);
            QTreeWidget *list = window.Statistics()->Table(table);
            BringPageToFront(list);
            QCOMPARE(Accessible(list)->text(QAccessible::Name), catalogue.LocalizedText(layout.pageKey));
            for (int column = 0; column < list->columnCount(); ++column) {
                // A table's first children are its column headers.
                QAccessibleInterface *header = Accessible(list)->child(column);
                QVERIFY(header);
                QCOMPARE(header->role(), QAccessible::ColumnHeader);
                QCOMPARE(header->text(QAccessible::Name),
                         catalogue.LocalizedTextCapitalized(layout.headerKeys.at(column)));
            }
            auto *pages = qobject_cast<QTabWidget *>(list->parentWidget()->parentWidget());
            QVERIFY(pages);
            QAccessibleInterface *tabs = Accessible(pages->tabBar());
            QCOMPARE(tabs->childCount() >= 2, true);
            QCOMPARE(tabs->child(0)->text(QAccessible::Name), u"Values"_s);
            QCOMPARE(tabs->child(1)->text(QAccessible::Name), u"Pie chart"_s);
        }
    }

    // What weight and colour show is told in words: the best value of a column, the balance of a row.
    void bestAndBalanceInWords() {
        WindowFixture &f = *m_fixture;
        QTreeWidget *armies = f.Window().Statistics()->Table(StatsTableId::Armies);
        BringPageToFront(armies);
        for (int row = 0; row < armies->topLevelItemCount(); ++row) {
            QTreeWidgetItem *item = armies->topLevelItem(row);
            for (int column = 1; column < armies->columnCount(); ++column) {
                const bool best =
                    item->data(column, StatsTableDelegate::kMarkerRole).toInt() == int(CellMarker::Best) &&
                    !item->text(column).isEmpty();
                QCOMPARE(CellName(armies, row, column).endsWith(u"(best)"_s), best);
            }
            const QColor colour = BalanceColour(item->text(2), item->text(3));
            const QString whole = CellName(armies, row, 0);
            QVERIFY2(whole.startsWith(item->text(0)), qPrintable(whole));
            QCOMPARE(whole.endsWith(u"balance positive"_s), colour == QColor(0, 255, 255));
            QCOMPARE(whole.endsWith(u"balance negative"_s), colour == QColor(255, 0, 0));
        }
    }

    // A pie chart's slices are its children: name, value as shown and share of the whole.
    void pieSlices() {
        WindowFixture &f = *m_fixture;
        PieChartWidget *chart = f.Window().Statistics()->Chart(StatsTableId::Maps);
        BringPageToFront(chart);
        QAccessibleInterface *pie = Accessible(chart);
        QVERIFY(pie);
        QCOMPARE(pie->role(), QAccessible::Chart);
        QCOMPARE(pie->text(QAccessible::Name),
                 f.GetServices().catalogue.LocalizedTextCapitalized(u"BFHQ_2_mapstats"_s));
        const QList<ChartSlice> &slices = chart->ShownSlices();
        QVERIFY(slices.size() > 1);
        QCOMPARE(pie->childCount(), int(slices.size()));
        double whole = 0;
        for (const ChartSlice &slice : slices)
            whole += slice.value;
        for (int i = 0; i < pie->childCount(); ++i) {
            QAccessibleInterface *slice = pie->child(i);
            QVERIFY(slice);
            QCOMPARE(slice->parent(), pie);
            QCOMPARE(pie->indexOfChild(slice), i);
            const QStringList parts = slices.at(i).label.split(u'\n');
            const QString share = QLocale().toString(slices.at(i).value * 100 / whole, 'f', 2) + u" %"_s;
            QCOMPARE(slice->text(QAccessible::Name), parts.at(0) + u", "_s + parts.at(1) + u", "_s + share);
            QCOMPARE(slice->text(QAccessible::Value), parts.at(1));
        }
    }

private:
    std::unique_ptr<WindowFixture> m_fixture;
};

QTEST_MAIN(TestKeyboardAccess)
#include "tst_keyboardaccess.moc"
