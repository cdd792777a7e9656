/*
 * Builds and runs the statistics page: two-column lists, stat tables with a pie chart beside each,
 * and the signals that ask for details or another player. The constructor creates every widget
 * empty; Bind then supplies the services that sorting and sounds depend on, while the fill methods
 * take document and services as arguments and keep neither. Table controls live in m_tables under
 * their StatsTableId value, and most table methods go through that index. Pointer, key and resize
 * events arrive in eventFilter, which passes them to HoverList, ClickList, SwitchPlayerStats or
 * ApplyColumnWidths. Filling the tables takes two calls, FillArmyTable for the armies and
 * FillTables for the others.
 */
#include "presentation/statstab.h"

#include "gamedata/picturestore.h"
#include "gamedata/resourcepictures.h"
#include "gamedata/soundcues.h"
#include "presentation/piechartwidget.h"
#include "presentation/statslists.h"
#include "presentation/statstabledelegate.h"
#include "presentation/tablesortwidget.h"
#include "presentation/twocolumndelegate.h"
#include "stats/statsdocument.h"
#include "widgets/namedwidget.h"
#include "widgets/pagecontrolwidget.h"
#include "widgets/picturewidget.h"
#include "widgets/screenfit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

const char *const kTagProperty = "tag";
constexpr int kListRowHeight = 20;  // room for one row of a two-column list
constexpr int kPlayerStatsRows = 8; // the score per round may add a ninth, which then scrolls
constexpr int kCombatRows = 12;     // the tallest list sets the height of its row of boxes
constexpr QSize kFlagSize(24, 16);  // the army flags beside the army names
constexpr int kHoverX = 9;          // rows are found at this x, whatever the pointer's
// Stands in the armies page's tag property until the army table is filled, and is also the answer
// when that property does not read as a number.
constexpr int kMostPlayedArmyUnknown = -1;
const QString kValuesPageName = u"Values"_s;
const QString kChartPageName = u"Pie chart"_s;

// The builder holds references to the text lookup and the formats and reads the document through
// its readers, so it is made for one fill and must not outlive it.
StatRowBuilder Builder(const StatsDocument &document, const PresentationServices &services) {
    return StatRowBuilder(services.text, services.formats, DocumentStatValues(document), DocumentStatKeys(document));
}

// A small pie in the window's khaki: the caption of the chart pages.
QIcon PieIcon() {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xd8, 0xcf, 0xa8), 1.2));
    painter.setBrush(QColor(0xd8, 0xcf, 0xa8));
    // Qt counts these angles in sixteenths of a degree, from three o'clock and counterclockwise.
    // The slice starts at 90, twelve o'clock, and its negative span runs 100 degrees clockwise,
    // ending a little past three o'clock.
    painter.drawPie(QRectF(1.5, 1.5, 11, 11), 90 * 16, -100 * 16);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    return QIcon(pixmap);
}

// A null image becomes an empty icon instead of being skipped, because rows refer to icons by
// index: dropping one would shift all the icons after it.
QList<QIcon> Icons(const QList<QImage> &images) {
    QList<QIcon> icons;
    icons.reserve(images.size());
    for (const QImage &image : images)
        icons << (image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    return icons;
}

// Names the source that a row of this table reports when hovered or clicked. The expansion table
// leaves the switch and takes the return below it.
DetailSource RowSource(StatsTableId table) {
    switch (table) {
    case StatsTableId::Armies:
        return DetailSource::ArmyRow;
    case StatsTableId::Maps:
        return DetailSource::MapRow;
    case StatsTableId::Weapons:
        return DetailSource::WeaponRow;
    case StatsTableId::Kits:
        return DetailSource::KitRow;
    case StatsTableId::Vehicles:
        return DetailSource::VehicleRow;
    case StatsTableId::Expansion:
        break;
    }
    return DetailSource::GadgetRow;
}

// Adding the list to the layout also makes the box its parent, so a list created as a child of the
// tab moves into the box here.
QGroupBox *ListBox(QWidget *parent, const QString &key, QWidget *list) {
    QGroupBox *box = NamedGroupBox(parent, u"gb"_s + key, key);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(list);
    return box;
}

} // namespace

// The order matters: the table slots are sized before the pages are built, the pages exist before
// their widgets are looked up, and the signals are connected last, when no list is missing.
StatsTab::StatsTab(QWidget *parent)
    : QWidget(parent) {
    setObjectName(u"tsStatistics"_s);

    const QList<QImage> icons = LoadImageList(ImageList::Icons);
    m_icons = Icons(icons);
    m_opponent = CreateTwoColumnList(this, u"lvBFHQ_2_opponent"_s, LoadImageList(ImageList::Ranks));
    m_victim = CreateTwoColumnList(this, u"lvBFHQ_2_victim"_s, LoadImageList(ImageList::Ranks));
    m_teamwork = CreateTwoColumnList(this, u"lvBFHQ_2_teamwork"_s, icons);
    m_combat = CreateTwoColumnList(this, u"lvBFHQ_2_combat"_s, icons);
    for (QTreeWidget *single : {m_opponent, m_victim}) {
        // These lists show one row at most, so the height is fixed at 20 + 4 = 24 pixels and a
        // scroll bar would only cover the row.
        single->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        single->setFixedHeight(kListRowHeight + 4);
    }
    m_combat->setMinimumHeight(kCombatRows * kListRowHeight + 4);

    auto *lists = new QHBoxLayout;
    m_lists = lists;
    lists->setSpacing(8);
    lists->addWidget(BuildPlayerStatsBox(icons), 1);
    lists->addWidget(ListBox(this, u"BFHQ_2_teamwork"_s, m_teamwork), 1);
    lists->addWidget(ListBox(this, u"BFHQ_2_combat"_s, m_combat), 1);

    auto *relations = new QHBoxLayout;
    relations->setSpacing(8);
    relations->addWidget(ListBox(this, u"BFHQ_2_opponent"_s, m_opponent), 1);
    relations->addWidget(ListBox(this, u"BFHQ_2_victim"_s, m_victim), 1);

    // BuildTablePages assigns into this list by enum value instead of appending, so it needs its
    // full size first, and the values of StatsTableId must run from 0 without gaps.
    m_tables.resize(std::size(kStatsTables));
    auto *tables = new QHBoxLayout;
    tables->setSpacing(8);
    tables->addWidget(BuildTablePages(u"pcArmiesAndMap"_s, {StatsTableId::Armies, StatsTableId::Maps}), 1);
    tables->addWidget(BuildTablePages(u"pcStats"_s, {StatsTableId::Weapons, StatsTableId::Kits, StatsTableId::Vehicles,
                                                     StatsTableId::Expansion}),
                      1);
    Table(StatsTableId::Armies)->setIconSize(kFlagSize);
    // Found by the object name that BuildTablePages composes from "ts" and the layout's page key.
    // The pointer is used at once and by later fills, so a change of that key has to be made here
    // too.
    m_armyPage = findChild<QWidget *>(u"tsBFHQ_2_armystats"_s);
    m_armyPage->setProperty(kTagProperty, kMostPlayedArmyUnknown);

    auto *layout = new QVBoxLayout(ScrollingPageContent(this));
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addLayout(lists);
    layout->addLayout(relations);
    // The stretch of 1 gives the tables the height left over once the lists have what they need.
    layout->addLayout(tables, 1);

    for (QTreeWidget *list : {m_playerStats, m_opponent, m_victim, m_teamwork, m_combat})
        ConnectList(list);
    for (const TableControls &controls : std::as_const(m_tables)) {
        ConnectList(controls.list);
        connect(controls.chart, &PieChartWidget::Clicked, controls.chart, &PieChartWidget::NextStyle);
    }

    // The user's page changes click; the pages the program brings to the front keep their own sound.
    for (QTabWidget *pages : findChildren<QTabWidget *>()) {
        // The search is recursive, so this reaches the outer page sets and also the values and
        // chart pair inside each table page.
        connect(pages, &QTabWidget::currentChanged, this, [this, pages] {
            if (!IsProgramPageChange(pages))
                PlaySound(SoundEvent::PageChange);
        });
    }
}

// List and chart share one layout and the same minimum height, 8 × 20 + 4 = 164 pixels. A hidden
// widget takes no room in a layout, so showing one and hiding the other swaps them in place.
QGroupBox *StatsTab::BuildPlayerStatsBox(const QList<QImage> &icons) {
    m_playerStatsBox = NamedGroupBox(this, u"gbBFHQ_2_playerstats"_s, u"BFHQ_2_playerstats"_s);
    m_playerStats = CreateTwoColumnList(m_playerStatsBox, u"lvBFHQ_2_playerstats"_s, icons);
    m_playerStats->setMinimumHeight(kPlayerStatsRows * kListRowHeight + 4);
    m_playerStatsChart = new PieChartWidget(u"chBFHQ_2_playerstats"_s, false, m_playerStatsBox);
    m_playerStatsChart->setMinimumHeight(kPlayerStatsRows * kListRowHeight + 4);
    // An explicit hide lasts when the parent is shown, so the page opens with the list.
    m_playerStatsChart->hide();
    // A click on the box switches between the list and the chart; the chart's own clicks change its style first.
    m_playerStatsBox->installEventFilter(this);
    connect(m_playerStatsChart, &PieChartWidget::Clicked, m_playerStatsChart, &PieChartWidget::NextStyle);
    connect(m_playerStatsChart, &PieChartWidget::DoubleClicked, this, &StatsTab::SwitchPlayerStats);

    auto *layout = new QVBoxLayout(m_playerStatsBox);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_playerStats);
    layout->addWidget(m_playerStatsChart);
    return m_playerStatsBox;
}

// Makes one page per table, each holding an inner tab widget with the values first and the chart
// second, and records the controls for Table, Chart and TableOf.
QTabWidget *StatsTab::BuildTablePages(const QString &name, const QList<StatsTableId> &tables) {
    auto *outer = NamedWidget<QTabWidget>(this, name);
    for (const StatsTableId table : tables) {
        const StatsTableLayout &layout = TableLayout(table);
        auto *page = NamedWidget<QWidget>(outer, u"ts"_s + layout.pageKey);
        TableControls controls;
        controls.pages = NamedWidget<QTabWidget>(page, u"pc"_s + layout.pageKey);
        controls.pages->setTabPosition(QTabWidget::South);
        controls.list = CreateStatsTable(controls.pages, layout);
        controls.chart = new PieChartWidget(layout.chartName, true, controls.pages);
        controls.pages->addTab(controls.list, u"#"_s);
        controls.pages->addTab(controls.chart, PieIcon(), QString());
        // The sign and the picture say nothing to a screen reader.
        controls.pages->tabBar()->setAccessibleTabName(0, kValuesPageName);
        controls.pages->tabBar()->setAccessibleTabName(1, kChartPageName);
        controls.pages->setTabToolTip(1, kChartPageName);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 4, 0, 0);
        pageLayout->addWidget(controls.pages);
        outer->addTab(page, layout.pageKey);
        // Stored by enum value, not by position in the argument: the two calls of this method fill
        // different slots of the same list.
        m_tables[static_cast<qsizetype>(table)] = controls;
    }
    return outer;
}

// Two filters are needed because Qt delivers mouse and resize events to the viewport but key
// presses to the list itself. Without mouse tracking, moves would arrive only while a button is
// held down.
void StatsTab::ConnectList(QTreeWidget *list) {
    list->viewport()->setMouseTracking(true);
    list->viewport()->installEventFilter(this);
    list->installEventFilter(this); // Enter
    // A thumbnail would stay beside a row that scrolled away.
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, &StatsTab::ThumbnailDismissed);
    connect(list, &QTreeWidget::itemClicked, this, [this, list](QTreeWidgetItem *item) { ClickList(list, item); });
}

// May be called again to replace the services. The sorting is installed by the first call alone,
// so whether services were present has to be read before the reset.
void StatsTab::Bind(const PresentationServices &services) {
    const bool first = !m_services;
    m_services.reset();
    m_services.emplace(services);
    if (!first)
        return;
    for (const StatsTableId table : kStatsTables) {
        InstallTableSort(Table(table), TableLayout(table).kinds, m_services->formats, [this, table](int) {
            ApplyColumnWidths(table); // the sort arrow takes room of its caption
            PlaySound(SoundEvent::ColumnSort);
        });
    }
}

// One builder serves all five lists, so the index over the player's values is built once per fill.
void StatsTab::FillLists(const StatsDocument &document, const PresentationServices &services) {
    const StatRowBuilder builder = Builder(document, services);
    const PlayerStatsList player = PlayerStatsRows(builder);
    FillTwoColumnList(m_playerStats, player.rows, services.rowInserted);
    m_playerStatsChart->ShowSlices(QString(), player.seriesTitle, player.slices);
    FillTwoColumnList(m_opponent, RelationRows(builder, RelationKind::Opponent), services.rowInserted);
    FillTwoColumnList(m_victim, RelationRows(builder, RelationKind::Victim), services.rowInserted);
    FillTwoColumnList(m_teamwork, TeamworkRows(builder), services.rowInserted);
    FillTwoColumnList(m_combat, CombatRows(builder), services.rowInserted);
    // The three lists share the width by what their rows need: a narrow window shortens no caption of one while
    // another has room to spare.
    const std::array<QTreeWidget *, 3> lists{m_playerStats, m_teamwork, m_combat};
    // The index i is the position in the layout, so the array must keep the order in which the
    // constructor added the boxes. With needs of 200, 300 and 250 pixels and 600 to share, the
    // boxes get about 160, 240 and 200. A stretch of 0 would leave a list without a share beside
    // the others, hence the minimum of 1.
    for (std::size_t i = 0; i < lists.size(); ++i)
        m_lists->setStretch(int(i), std::max(1, TwoColumnListWidth(lists[i])));
}

// Fills the army table ahead of the others so that the caller learns the most played army; the
// result is read back from the tag that FillTable has just set.
int StatsTab::FillArmyTable(const StatsDocument &document, const PresentationServices &services) {
    FillTable(StatsTableId::Armies, document, services);
    return MostPlayedArmy();
}

void StatsTab::FillTables(const StatsDocument &document, const PresentationServices &services) {
    for (const StatsTableId table : kStatsTables) {
        if (table != StatsTableId::Armies)
            FillTable(table, document, services);
    }
}

// Builds the rows, then the chart, then the pictures, and fills the list last. The column widths
// follow the fill because they depend on the values shown.
void StatsTab::FillTable(StatsTableId table, const StatsDocument &document, const PresentationServices &services) {
    const StatsTable filled = BuildStatsTable(table, Builder(document, services));
    const TableControls &controls = m_tables.at(static_cast<qsizetype>(table));
    controls.chart->ShowSlices(filled.chartTitle, filled.seriesTitle, filled.slices);

    QList<QImage> pictures;
    for (const TableRow &row : filled.rows) {
        QImage picture;
        if (!row.pictureKey.isEmpty()) {
            // A fresh list for each row: the entry's index counts within this list and says
            // nothing about the row's position.
            QList<QImage> list;
            const WebListEntry entry = services.pictures.Store().AddWebJpegToList(row.pictureKey, list);
            if (entry.message)
                emit StatusText(entry.message->text);
            // A flag the store cannot give leaves its row without an icon.
            if (entry.index >= 0) {
                picture = list.at(entry.index);
                if (services.rowInserted)
                    services.rowInserted();
            }
        }
        // Appended for rows without a picture too, as a null image, so that picture n belongs to
        // row n.
        pictures << picture;
    }
    FillStatsTable(controls.list, TableLayout(table), filled.rows, m_icons, pictures, services.rowInserted);
    ApplyColumnWidths(table);
    if (table == StatsTableId::Armies)
        m_armyPage->setProperty(kTagProperty, filled.mostPlayed);
}

int StatsTab::MostPlayedArmy() const {
    bool ok = false;
    const int army = m_armyPage->property(kTagProperty).toInt(&ok);
    return ok ? army : kMostPlayedArmyUnknown;
}

QTreeWidget *StatsTab::Table(StatsTableId table) const {
    return m_tables.at(static_cast<qsizetype>(table)).list;
}

PieChartWidget *StatsTab::Chart(StatsTableId table) const {
    return m_tables.at(static_cast<qsizetype>(table)).chart;
}

// Compares pointers only. An empty result means a two-column list, which is how the hover, click
// and resize code tells the two sorts of list apart.
std::optional<StatsTableId> StatsTab::TableOf(const QObject *list) const {
    for (const StatsTableId table : kStatsTables) {
        if (Table(table) == list)
            return table;
    }
    return std::nullopt;
}

void StatsTab::SwitchPlayerStats() {
    // A widget also counts as invisible while its page is hidden, so this reads the right state
    // only when called from a page on screen, as clicks and keys do.
    const bool chart = !m_playerStatsChart->isVisible();
    // Read before the visibility changes, because hiding a focused widget takes the focus away
    // from it.
    const bool focused = m_playerStats->hasFocus() || m_playerStatsChart->hasFocus();
    m_playerStats->setVisible(!chart);
    m_playerStatsChart->setVisible(chart);
    // The keyboard stays in the box.
    if (focused)
        chart ? m_playerStatsChart->setFocus() : m_playerStats->setFocus();
    PlaySound(SoundEvent::PageChange);
}

// Silent until Bind has run, and also when the services carry no sound player. A sound that fails
// is reported by signal and does not interrupt the action that caused it.
void StatsTab::PlaySound(SoundEvent event) {
    if (!m_services || !m_services->sounds)
        return;
    if (const SoundError error = m_services->sounds->PlayEvent(event))
        emit SoundFailed(*error);
}

void StatsTab::ApplyColumnWidths(StatsTableId table) {
    QTreeWidget *list = Table(table);
    // The visible width, so that a vertical scroll bar never brings a horizontal one.
    QList<int> widths = TableColumnWidths(list->viewport()->width(), list->columnCount());
    // The names give up to half their share, keeping their caption, where another column's caption word or values
    // would be cut.
    QList<int> least = LeastColumnWidths(list);
    // With a share of 200 pixels and a caption that needs 80, the name column may shrink to 100;
    // if the caption needs 120, it stops at 120.
    if (!least.isEmpty())
        least[0] = std::max(widths.value(0) / 2, LeastCaptionWidth(list, 0));
    widths = WidenToLeast(widths, least);
    for (qsizetype c = 0; c < widths.size(); ++c)
        list->header()->resizeSection(static_cast<int>(c), widths.at(c));
    // Comes last because the room for each caption is known only once the sections have their
    // final widths.
    ElideHeaderCaptions(list);
}

// Takes a position in viewport coordinates. The row is looked up near the left edge, so a pointer
// to the right of the last column still finds it. Over empty space the cursor returns to the arrow
// and no signal is sent.
void StatsTab::HoverList(QTreeWidget *list, const QPoint &position) {
    QTreeWidgetItem *item = list->itemAt(QPoint(kHoverX, position.y()));
    if (!item) {
        list->viewport()->setCursor(Qt::ArrowCursor);
        return;
    }
    const int row = list->indexOfTopLevelItem(item);
    const QString caption = item->text(0);
    // The combat list matches none of the branches below, so its rows keep the default hover and
    // are still reported.
    RowHover hover;
    if (const std::optional<StatsTableId> table = TableOf(list))
        hover = HoverOverRow(RowSource(*table), row, caption, RowTextOf(item));
    else if (list == m_teamwork)
        hover = HoverOverRow(DetailSource::TeamworkRow, row, caption, QString());
    else if (list == m_opponent || list == m_victim)
        hover.hand = !caption.startsWith(u"=>");
    list->viewport()->setCursor(hover.hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The rectangle is in viewport coordinates; only its corner needs mapping to the screen, since
    // the size stays the same.
    const QRect rowRect = list->visualItemRect(item);
    emit RowHovered(caption, hover.thumbnail, list->viewport()->mapToGlobal(position),
                    QRect(list->viewport()->mapToGlobal(rowRect.topLeft()), rowRect.size()));
}

// Serves mouse clicks and the Enter key alike. The player statistics and combat lists match no
// branch: a click on the former is handled in eventFilter, and a second switch here would undo it.
void StatsTab::ClickList(QTreeWidget *list, QTreeWidgetItem *item) {
    if (!item)
        return;
    if (const std::optional<StatsTableId> table = TableOf(list)) {
        // The totals and average rows open nothing.
        if (RowKindOf(item) == TableRowKind::Entity)
            emit DetailRequested({RowSource(*table), RowTextOf(item)});
    } else if (list == m_teamwork) {
        const int row = list->indexOfTopLevelItem(item);
        const StatRow stat = StatRowOf(item);
        // Rows 5 to 8 open a soldier, so row 4 does nothing and row 5 sends its data's text, such
        // as "3_m". A row without data is passed over.
        if (row >= kFirstTeamworkSoldierRow && row <= kLastTeamworkSoldierRow && stat.data)
            emit DetailRequested({DetailSource::TeamworkRow, stat.data->Text});
    } else if (list == m_opponent || list == m_victim) {
        // RelationRows gives one row or none, so any other count means there is no player to ask
        // for.
        if (list->topLevelItemCount() != 1)
            return;
        const StatRow stat = StatRowOf(item);
        // The caption is the nickname. Without row data the player is requested by nickname alone,
        // with an empty PID.
        emit OtherPlayerRequested(stat.caption, stat.data ? stat.data->Text : QString());
    }
}

// Watches three sorts of object: the player statistics box, the lists for their keys, and the
// viewports for mouse and resize. Events go on to their widget afterwards, except Enter on a
// current row, which is consumed.
bool StatsTab::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_playerStatsBox) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            SwitchPlayerStats();
        return QWidget::eventFilter(watched, event);
    }
    if (auto *focused = qobject_cast<QTreeWidget *>(watched); focused && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && focused->currentItem()) {
            // Enter on the current row does what a click on it does.
            if (focused == m_playerStats)
                SwitchPlayerStats();
            else
                ClickList(focused, focused->currentItem());
            // Consuming the key keeps the tree from handling the same Enter again as its own
            // activation.
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    // A list's events other than key presses get this far as well; the parent of a list is not a
    // tree, so they leave at the next check.
    auto *list = qobject_cast<QTreeWidget *>(watched->parent());
    if (!list || list->viewport() != watched)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        // A click anywhere in the player statistics list switches to the chart, so its rows have
        // no hover of their own.
        if (list != m_playerStats)
            HoverList(list, static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    case QEvent::MouseButtonPress:
        emit ThumbnailDismissed();
        break;
    case QEvent::MouseButtonRelease:
        // The filter runs before the view handles the release, so the thumbnail is dismissed
        // before the click on the row opens anything.
        emit ThumbnailDismissed();
        if (list == m_playerStats && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            SwitchPlayerStats();
        break;
    // The viewport also shrinks when a vertical scroll bar appears, so the columns are refitted
    // then as well as when the window changes size.
    case QEvent::Resize:
        if (const std::optional<StatsTableId> table = TableOf(list))
            ApplyColumnWidths(*table);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
