/*
 * Lets the user pick stats files and stat keys and draws the picked keys over the files as a line
 * chart. Files go into m_sources and, row for row, into the m_files tree; the two are paired by
 * row number alone, so a change to one has to be made to the other at the same row. The files
 * decide which keys the value lists offer, chosen keys move into the m_query tree, and
 * RefreshChart turns files, query and axis mode into the drawn series. Edits change the lists
 * first and refresh afterwards, value lists before chart, because refreshing the value lists can
 * shorten the query.
 */
#include "charts/charttab.h"

#include "base/toolicons.h"
#include "charts/chartfilelistwidget.h"
#include "charts/historychartwidget.h"
#include "charts/statkeydelegate.h"
#include "gamedata/soundcues.h"
#include "gamedata/textlookup.h"
#include "presentation/statfieldcatalogue.h"
#include "widgets/listrows.h"
#include "widgets/namedwidget.h"

#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Why there is no chart, and what makes one.
QString EmptyChartText(const QStringList &keys, int files) {
    const QString reason = NoChartReason(keys, files);
    // Files are checked before keys, so with neither present the advice is about files only. With
    // a file and two or more keys the bare reason is returned: empty when the keys make a chart,
    // otherwise for instance when they mix fractions with other keys.
    if (files < 1)
        return reason + u"\nAdd saved stats files with the buttons above the file list, or drop them on it."_s;
    if (keys.size() < 2)
        return reason + u"\nAdd values from the lists on the left: double-click one, or select it and press +."_s;
    return reason;
}

// A catalogue key, not a caption: the remove actions of both context menus look it up each time
// their menu opens.
const QString kRemoveCaptionKey = u"IDS__DialogId_12053_ControlId_301_3"_s;
const QString kLoadCaptionKey = u"MODAL_loadingstats"_s;
const QColor kGlyphColour(0xd8, 0xcf, 0xa8);

// DrawGlyph has one case for each value and no default; a value added without a case there gives
// an empty icon.
enum class ChartGlyph { AddFolder, AddFiles, Picture, Table };

// Drawn on a 24-unit grid in the window's khaki, like the other tool buttons' glyphs.
void DrawGlyph(QPainter &p, ChartGlyph glyph) {
    QPen pen(kGlyphColour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The same khaki at alpha 90 of 255, about a third opaque, so the filled hills of the picture
    // glyph stay lighter than their outline.
    QColor fill = kGlyphColour;
    fill.setAlpha(90);
    // The arms reach 3.5 units each way: centred on 17.5 the plus covers 14 to 21, which is why
    // the folder and page outlines stop short of the lower right corner.
    const auto plus = [&p](QPointF centre) {
        p.drawLine(centre - QPointF(3.5, 0), centre + QPointF(3.5, 0));
        p.drawLine(centre - QPointF(0, 3.5), centre + QPointF(0, 3.5));
    };
    switch (glyph) {
    // The outline is left open at (17, 11), and the bottom edge is a separate line ending at x =
    // 12, two units before the plus begins.
    case ChartGlyph::AddFolder: {
        QPainterPath folder;
        folder.moveTo(2, 18);
        folder.lineTo(2, 5);
        folder.lineTo(8, 5);
        folder.lineTo(10, 7);
        folder.lineTo(17, 7);
        folder.lineTo(17, 11);
        p.drawPath(folder);
        p.drawLine(QPointF(2, 18), QPointF(12, 18));
        plus(QPointF(17.5, 17.5));
        break;
    }
    case ChartGlyph::AddFiles: {
        QPainterPath page;
        page.moveTo(12, 20);
        page.lineTo(4, 20);
        page.lineTo(4, 3);
        page.lineTo(12, 3);
        page.lineTo(16, 7);
        page.lineTo(16, 11);
        p.drawPath(page);
        plus(QPointF(17.5, 17.5));
        break;
    }
    case ChartGlyph::Picture: {
        p.drawRect(QRectF(3, 5, 18, 14));
        // The path is not closed: the pen draws no base line, while the brush fills as if a
        // straight line joined the ends along y = 17.
        QPainterPath hills;
        hills.moveTo(3, 17);
        hills.lineTo(9, 11);
        hills.lineTo(13, 15);
        hills.lineTo(16, 12);
        hills.lineTo(21, 17);
        p.setBrush(fill);
        p.drawPath(hills);
        break;
    }
    case ChartGlyph::Table:
        p.drawRect(QRectF(3, 4, 18, 16));
        // The lines split the 18 by 16 frame into three columns of 6 units and three rows of 5,
        // 5.5 and 5.5.
        p.drawLine(QPointF(3, 9), QPointF(21, 9));
        p.drawLine(QPointF(3, 14.5), QPointF(21, 14.5));
        p.drawLine(QPointF(9, 4), QPointF(9, 20));
        p.drawLine(QPointF(15, 4), QPointF(15, 20));
        break;
    }
}

QIcon ChartIcon(ChartGlyph glyph) {
    // The glyph is captured by value, so the function object does not depend on this call's
    // parameter still existing when it paints.
    return GlyphIcon([glyph](QPainter &painter) { DrawGlyph(painter, glyph); });
}

// The wait cursor for as long as it lives.
class WaitCursor final {
public:
    // Qt keeps override cursors on a stack, so these objects may nest as long as each push is
    // matched by one pop.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and pop one that somebody else had set.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Builds one row in the column order of the header: path, nickname, number of flattened lines. The
// item has no parent yet, so the caller owns it until it is added to the tree. The tooltip repeats
// the path because the column elides long ones in the middle.
QTreeWidgetItem *FileItem(const ChartFile &file) {
    auto *item = new QTreeWidgetItem({file.path, file.nick, QString::number(file.LineCount())});
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    item->setToolTip(0, file.path);
    return item;
}

} // namespace

// The build methods have to run before Connect and the button updates, which use the widgets and
// menu actions they create without checking for null. UpdateChartQueryButtons even reads the
// chart, which is built last.
ChartTab::ChartTab(ChartServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services)) {
    setObjectName(u"tsChart"_s);

    auto *sources = new QVBoxLayout;
    sources->setSpacing(8);
    // Stretch factors share the height 3:3:2 between files, value lists and query; further down
    // the chart side gets two thirds of the width.
    sources->addWidget(BuildFilesBox(), 3);
    sources->addWidget(BuildValueLists(), 3);
    sources->addWidget(BuildQueryBox(), 2);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addLayout(sources, 1);
    layout->addWidget(BuildChartBox(), 2);

    // Connecting only now keeps signals sent while the widgets are being filled, such as the tab
    // change when the first page is added, from reaching half-built state. The button states are
    // therefore set by hand afterwards.
    Connect();
    UpdateChartFileButtons();
    UpdateChartQueryButtons();
}

ChartTab::~ChartTab() = default;

QWidget *ChartTab::BuildFilesBox() {
    QGroupBox *box = NamedGroupBox(this, u"gbXMLFiles"_s, u"XML"_s);
    m_addDir = NamedToolButton(box, u"bbtnChartAddDir"_s, u"Add the stats files of a folder"_s,
                               ChartIcon(ChartGlyph::AddFolder));
    m_addFiles = NamedToolButton(box, u"bbtnChartAddFiles"_s, u"Add stats files"_s, ChartIcon(ChartGlyph::AddFiles));
    m_removeAllFiles =
        NamedToolButton(box, u"bbtnChartRemoveAllFiles"_s, u"Remove every file"_s, ToolIcon(ToolGlyph::Clear));
    m_fileUp = NamedToolButton(box, u"bbtnChartFileMoveUp"_s, u"Move the file up"_s, ToolIcon(ToolGlyph::Up));
    m_fileDown = NamedToolButton(box, u"bbtnChartFileMoveDown"_s, u"Move the file down"_s, ToolIcon(ToolGlyph::Down));

    m_files = new ChartFileListWidget(box);
    m_files->setObjectName(u"lvFilesToChart"_s);
    m_files->setColumnCount(3);
    m_files->setHeaderLabels({u"File"_s, u"BFHQ_3_profilename"_s, u"#"_s});
    m_files->setRootIsDecorated(false);
    m_files->setUniformRowHeights(true);
    // Several rows can be selected. Removing acts on all of them, while moving and loading take
    // the first selected row only.
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_files->setTextElideMode(Qt::ElideMiddle);
    m_files->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView *header = m_files->header();
    // A tree's last column stretches by default; turned off, so that the path column alone takes
    // the spare width and the other two keep the sizes set here.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->resizeSection(1, 110);
    header->resizeSection(2, 44);

    m_filesMenu = new QMenu(m_files);
    m_filesMenu->setObjectName(u"pmFilesToChart"_s);
    // Created without a caption, since FilesMenuAboutToShow sets it. Connect and
    // FilesMenuAboutToShow find the menu's actions by object name and use the result unchecked, so
    // a name has to change in all these places together.
    QAction *remove = m_filesMenu->addAction(QString());
    remove->setObjectName(u"mXMLFileRemove"_s);
    QAction *load = m_filesMenu->addAction(QString());
    load->setObjectName(u"mXMLFileLoad"_s);
    QAction *selectAll = m_filesMenu->addAction(u"Select all"_s);
    selectAll->setObjectName(u"mXMLFileSelectAll"_s);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    for (QToolButton *button : {m_addDir, m_addFiles, m_removeAllFiles})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(m_fileUp);
    buttons->addWidget(m_fileDown);

    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(buttons);
    layout->addWidget(m_files, 1);
    return box;
}

// Makes one table per entry of ChartValueLists, with the display name in column 0 and the key in
// column 1. The tables are kept in the order of the entries, because RefreshChartValueLists
// matches the two by index.
QWidget *ChartTab::BuildValueLists() {
    m_valuePages = NamedWidget<QTabWidget>(this, u"pcChartAvailableStats"_s);
    m_valuePages->setUsesScrollButtons(true);
    m_valuePages->setElideMode(Qt::ElideNone);
    for (const ChartValueList &values : ChartValueLists()) {
        auto *list = NamedWidget<QTableWidget>(m_valuePages, values.name);
        list->setColumnCount(2);
        list->horizontalHeader()->hide();
        list->verticalHeader()->hide();
        list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
        list->horizontalHeader()->resizeSection(1, 64);
        // The hidden vertical header still decides the row height: a font 14 pixels high gives
        // rows of 20.
        list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
        list->setShowGrid(false);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setWordWrap(false);
        // A view does not take ownership of its delegate; the list is passed as parent so that the
        // delegate is deleted with it.
        list->setItemDelegateForColumn(1, new StatKeyDelegate(StatKeyDelegate::Placement::Right, list));
        m_valuePages->addTab(list, values.titleKey);
        m_valueLists.append(list);
    }
    return m_valuePages;
}

QWidget *ChartTab::BuildQueryBox() {
    auto *box = new QWidget(this);
    m_addValues = NamedToolButton(box, u"bbtnChartAddValues"_s, u"Add the selected values to the chart"_s,
                                  ToolIcon(ToolGlyph::Add));
    m_valueUp = NamedToolButton(box, u"bbtnChartValueMoveUp"_s, u"Move the value up"_s, ToolIcon(ToolGlyph::Up));
    m_valueDown =
        NamedToolButton(box, u"bbtnChartValueMoveDown"_s, u"Move the value down"_s, ToolIcon(ToolGlyph::Down));
    m_removeValues = NamedToolButton(box, u"bbtnChartRemoveSelectedValues"_s, u"Remove every value from the chart"_s,
                                     ToolIcon(ToolGlyph::Clear));
    m_queryLoad = NamedToolButton(box, u"bbtnChartQueryLoad"_s, u"Load a chart query"_s, ToolIcon(ToolGlyph::Open));
    m_querySave = NamedToolButton(box, u"bbtnChartQuerySave"_s, u"Save the chart query"_s, ToolIcon(ToolGlyph::Save));

    // This tree is the only store of the query: column 0 holds the key that QueryKeys reads back,
    // column 1 its description.
    m_query = NamedWidget<QTreeWidget>(box, u"lvChartQuery"_s);
    m_query->setColumnCount(2);
    m_query->setHeaderLabels({u"Key"_s, u"Description"_s});
    m_query->setRootIsDecorated(false);
    m_query->setUniformRowHeights(true);
    m_query->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_query->setContextMenuPolicy(Qt::CustomContextMenu);
    m_query->header()->resizeSection(0, 72);
    m_query->setItemDelegateForColumn(0, new StatKeyDelegate(StatKeyDelegate::Placement::Left, m_query));

    m_queryMenu = new QMenu(m_query);
    m_queryMenu->setObjectName(u"pmChartQuery"_s);
    // Found again by object name, as in the files menu; QueryMenuAboutToShow fills in the caption.
    QAction *remove = m_queryMenu->addAction(QString());
    remove->setObjectName(u"mChartQueryRemoveItem"_s);
    QAction *selectAll = m_queryMenu->addAction(u"Select all"_s);
    selectAll->setObjectName(u"mChartQuerySelectAll"_s);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    buttons->addWidget(m_addValues);
    buttons->addStretch(1);
    for (QToolButton *button : {m_valueUp, m_valueDown, m_removeValues, m_queryLoad, m_querySave})
        buttons->addWidget(button);

    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(buttons);
    layout->addWidget(m_query, 1);
    return box;
}

QWidget *ChartTab::BuildChartBox() {
    auto *box = new QWidget(this);
    auto *axisBox = NamedWidget<QGroupBox>(box, u"rgChartAxis"_s);
    m_axis = new QButtonGroup(axisBox);
    auto *axisLayout = new QHBoxLayout(axisBox);
    axisLayout->setContentsMargins(8, 2, 8, 2);
    // The button ids have to equal the ChartAxisMode values, 0 for XY and 1 for YX, because
    // AxisMode compares the checked id with them.
    for (const auto &[id, caption] : {std::pair{0, u"X/Y"_s}, std::pair{1, u"Y/X"_s}}) {
        auto *choice = new QRadioButton(caption, axisBox);
        m_axis->addButton(choice, id);
        axisLayout->addWidget(choice);
    }
    // One choice is checked from the start. The group's idClicked signal answers clicks only, so
    // checking it in code refreshes nothing.
    m_axis->button(int(ChartAxisMode::XY))->setChecked(true);
    // No title is set on the box, so the room above the choices is dropped; the id selector keeps
    // the rule to this one box.
    axisBox->setStyleSheet(u"QGroupBox#rgChartAxis { margin-top: 0; padding-top: 0; }"_s);

    m_chartSave =
        NamedToolButton(box, u"bbtnChartSave"_s, u"Save the chart as a picture"_s, ChartIcon(ChartGlyph::Picture));
    m_export = NamedToolButton(box, u"bbtnExportExcel"_s, u"Export the charted values for a spreadsheet"_s,
                               ChartIcon(ChartGlyph::Table));
    m_chart = new HistoryChartWidget(box);
    // The text for no keys and no files, the state the tab starts in; RefreshChart renews it with
    // each change.
    m_chart->SetEmptyText(EmptyChartText({}, 0));

    auto *tools = new QHBoxLayout;
    tools->setSpacing(2);
    tools->addWidget(axisBox);
    tools->addStretch(1);
    tools->addWidget(m_chartSave);
    tools->addWidget(m_export);

    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(tools);
    layout->addWidget(m_chart, 1);
    return box;
}

// Wires the controls to the methods below. AddQueryKey, RemoveAllQueryKeys and DeleteSelectedItems
// do not redraw the chart themselves, so the handlers here refresh once after the whole edit.
void ChartTab::Connect() {
    connect(m_addDir, &QToolButton::clicked, this, [this] {
        // A cancelled dialog still goes through FinishAdding and reports 0 files. The add-files
        // button does the same, as it hands an empty list to AddChartFiles.
        const QStringList chosen = Choose(ChartDialog::AddFolder);
        if (chosen.isEmpty())
            FinishAdding(0);
        else
            AddFolder(chosen.constFirst());
    });
    connect(m_addFiles, &QToolButton::clicked, this, [this] { AddChartFiles(Choose(ChartDialog::AddFiles)); });
    connect(m_removeAllFiles, &QToolButton::clicked, this, &ChartTab::RemoveAllFiles);
    connect(m_fileUp, &QToolButton::clicked, this, [this] { MoveListItemUp(m_files); });
    connect(m_fileDown, &QToolButton::clicked, this, [this] { MoveListItemDown(m_files); });
    // The drop position is ignored: dropped files go to the end of the list like files added with
    // the buttons.
    connect(m_files, &ChartFileListWidget::FilesDropped, this,
            [this](const QStringList &paths) { AddChartFiles(paths); });
    connect(m_files, &QTreeWidget::itemSelectionChanged, this, &ChartTab::UpdateChartFileButtons);
    connect(m_files, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // No menu opens over an empty list. The position arrives in viewport coordinates, so it is
        // the viewport that maps it to the screen.
        if (m_files->topLevelItemCount() > 0)
            m_filesMenu->popup(m_files->viewport()->mapToGlobal(at));
    });
    connect(m_filesMenu, &QMenu::aboutToShow, this, &ChartTab::FilesMenuAboutToShow);
    connect(m_filesMenu->findChild<QAction *>(u"mXMLFileRemove"_s), &QAction::triggered, this, [this] {
        // The full refresh is needed because the set of keys common to all files can change: a key
        // that only the removed file lacked can be offered again.
        DeleteSelectedItems(m_files);
        CommonRefresh();
    });
    connect(m_filesMenu->findChild<QAction *>(u"mXMLFileLoad"_s), &QAction::triggered, this, [this] {
        // The row number serves for m_sources too, as both lists keep the same order.
        const int row = FirstSelectedRow(m_files);
        if (row >= 0)
            emit LoadFileRequested(m_sources.File(row).path);
    });
    connect(m_filesMenu->findChild<QAction *>(u"mXMLFileSelectAll"_s), &QAction::triggered, m_files,
            &QTreeWidget::selectAll);

    for (QTableWidget *list : std::as_const(m_valueLists)) {
        // A double click adds just the clicked row, even when more rows are selected.
        connect(list, &QTableWidget::cellDoubleClicked, this, [this, list](int row) {
            AddSelectedValues(list, {row});
            RefreshChart();
        });
        connect(list, &QTableWidget::itemSelectionChanged, this, &ChartTab::UpdateChartQueryButtons);
        connect(list, &QTableWidget::currentCellChanged, this, &ChartTab::UpdateChartQueryButtons);
    }
    connect(m_valuePages, &QTabWidget::currentChanged, this, &ChartTab::UpdateChartQueryButtons);
    connect(m_addValues, &QToolButton::clicked, this, [this] {
        if (QTableWidget *list = ActiveValueList()) {
            QList<int> rows;
            const QModelIndexList selected = list->selectionModel()->selectedRows();
            for (const QModelIndex &index : selected)
                rows.append(index.row());
            // The selection model may report rows in the order they were selected; sorted, rows
            // clicked as 7 then 2 enter the query as 2 then 7, the order on screen.
            std::sort(rows.begin(), rows.end());
            AddSelectedValues(list, rows);
            RefreshChart();
        }
    });
    connect(m_valueUp, &QToolButton::clicked, this, [this] { MoveListItemUp(m_query); });
    connect(m_valueDown, &QToolButton::clicked, this, [this] { MoveListItemDown(m_query); });
    connect(m_removeValues, &QToolButton::clicked, this, [this] {
        RemoveAllQueryKeys();
        RefreshChart();
    });
    connect(m_query, &QTreeWidget::itemSelectionChanged, this, &ChartTab::UpdateChartQueryButtons);
    connect(m_query, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (m_query->topLevelItemCount() > 0)
            m_queryMenu->popup(m_query->viewport()->mapToGlobal(at));
    });
    connect(m_queryMenu, &QMenu::aboutToShow, this, &ChartTab::QueryMenuAboutToShow);
    connect(m_queryMenu->findChild<QAction *>(u"mChartQueryRemoveItem"_s), &QAction::triggered, this, [this] {
        // No file changes here, so the value lists can stay as they are and redrawing the chart is
        // enough.
        DeleteSelectedItems(m_query);
        RefreshChart();
    });
    connect(m_queryMenu->findChild<QAction *>(u"mChartQuerySelectAll"_s), &QAction::triggered, m_query,
            &QTreeWidget::selectAll);
    connect(m_queryLoad, &QToolButton::clicked, this, [this] {
        const QStringList chosen = Choose(ChartDialog::LoadQuery);
        if (!chosen.isEmpty())
            LoadQueryFile(chosen.constFirst());
    });
    connect(m_querySave, &QToolButton::clicked, this, [this] {
        // Checked before the dialog, so nobody is asked for a file name when there is nothing to
        // write.
        if (m_query->topLevelItemCount() == 0)
            return;
        const QStringList chosen = Choose(ChartDialog::SaveQuery);
        if (!chosen.isEmpty())
            SaveQueryFile(chosen.constFirst());
    });

    connect(m_axis, &QButtonGroup::idClicked, this, &ChartTab::AxisClicked);
    connect(m_chartSave, &QToolButton::clicked, this, [this] {
        const QStringList chosen = Choose(ChartDialog::SavePicture);
        if (!chosen.isEmpty())
            SaveChartPicture(chosen.constFirst());
    });
    connect(m_export, &QToolButton::clicked, this, [this] {
        const QStringList chosen = Choose(ChartDialog::Export);
        if (!chosen.isEmpty())
            ExportTo(chosen.constFirst());
    });
}

// Reads the keys from top to bottom anew on each call, so a moved or removed row counts from the
// next refresh on.
QStringList ChartTab::QueryKeys() const {
    QStringList keys;
    keys.reserve(m_query->topLevelItemCount());
    for (int row = 0; row < m_query->topLevelItemCount(); ++row)
        keys.append(m_query->topLevelItem(row)->text(0));
    return keys;
}

// Any id other than that of YX reads as XY, including the -1 a group gives when nothing is
// checked.
ChartAxisMode ChartTab::AxisMode() const {
    return m_axis->checkedId() == int(ChartAxisMode::YX) ? ChartAxisMode::YX : ChartAxisMode::XY;
}

// Adds the row but neither reports a count nor refreshes; lists and chart follow at the next
// CommonRefresh. False covers a path without a file, one already listed and a file that failed,
// and only the last shows a message.
bool ChartTab::AddChartFile(const QString &path) {
    return AddFiles({path}) == 1;
}

// Adds the files, then does the reporting and refreshing once for the whole batch, even when
// nothing was added.
int ChartTab::AddChartFiles(const QStringList &paths) {
    const int added = AddFiles(paths);
    FinishAdding(added);
    return added;
}

int ChartTab::AddFiles(const QStringList &paths) {
    // Declared outside the block so that it outlives the wait cursor: the block ends before the
    // error message, which would otherwise wait for an answer under a busy cursor.
    ChartAddResult result;
    {
        const WaitCursor wait;
        // New files are appended to m_sources, so the rows from the old count on are the ones that
        // need tree items. With 3 files listed and 4 paths given, one of them a repeat, the count
        // becomes 6 and rows 3 to 5 are made. Going by the count also covers the files added
        // before one that stopped the adding.
        const int before = m_sources.Count();
        result = m_sources.Add(paths);
        QList<QTreeWidgetItem *> rows;
        rows.reserve(m_sources.Count() - before);
        for (int row = before; row < m_sources.Count(); ++row)
            rows.append(FileItem(m_sources.File(row)));
        m_files->addTopLevelItems(rows);
    }
    if (result.Stopped())
        ShowFileError(result.failedPath, result.error);
    return result.added;
}

int ChartTab::AddFolder(const QString &folder) {
    QStringList paths;
    const QDir dir(folder);
    // A root directory is not searched: the path list stays empty and the tab reports 0 files. For
    // other folders hidden files count too, but subfolders are not entered.
    if (!dir.isRoot()) {
        // By name, as the snapshots' names put them in time order.
        const QStringList names =
            dir.entryList({u"*.xml"_s}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        // entryList gives bare names, so the folder has to be put back in front of each.
        for (const QString &name : names)
            paths.append(dir.filePath(name));
    }
    return AddChartFiles(paths);
}

// Also after a file that stopped the adding: the files added before it stay, and the lists follow them.
void ChartTab::FinishAdding(int added) {
    emit StatusText(u"# = "_s + QString::number(added));
    CommonRefresh();
}

// The order matters: refreshing the value lists drops query keys that are no longer available, and
// the chart then draws from what is left. The other way round it would still show the dropped
// keys.
void ChartTab::CommonRefresh() {
    UpdateChartFileButtons();
    RefreshChartValueLists();
    RefreshChart();
}

void ChartTab::DeleteSelectedItems(QTreeWidget *list) {
    const WaitCursor wait;
    // The row numbers are taken before anything is deleted, and the same numbers then go to
    // m_sources, which still has the old numbering. Taken after DeleteRows, the selection would be
    // gone and the two lists would drift apart.
    const QList<int> rows = SelectedRows(list);
    DeleteRows(list, rows);
    if (list == m_files)
        m_sources.Remove(rows);
    UpdateChartFileButtons();
    UpdateChartQueryButtons();
}

// Tree and sources are emptied together to stay paired. The query is not cleared here; its keys
// leave only if RefreshChartValueLists finds them unavailable.
void ChartTab::RemoveAllFiles() {
    m_files->clear();
    m_sources.Clear();
    CommonRefresh();
}

void ChartTab::MoveListItemUp(QTreeWidget *list) {
    MoveListItem(list, -1);
}

void ChartTab::MoveListItemDown(QTreeWidget *list) {
    MoveListItem(list, 1);
}

// Moves the first selected row by step, -1 for up and 1 for down. The condition runs in order:
// m_sources follows only once MoveRow has reported success, and only for the file list, so both
// lists swap the same rows or neither does. The chart is redrawn because the order of files and
// keys shapes it.
void ChartTab::MoveListItem(QTreeWidget *list, int step) {
    const int row = FirstSelectedRow(list);
    if (row >= 0 && MoveRow(list, row, row + step) && list == m_files)
        m_sources.Move(row, row + step);
    list->setFocus();
    UpdateChartFileButtons();
    UpdateChartQueryButtons();
    RefreshChart();
}

// With 3 files, row 0 can only go down, row 2 only up, and row 1 both ways. Without a selection
// the row is negative, which disables both buttons.
void ChartTab::UpdateChartFileButtons() {
    const int row = FirstSelectedRow(m_files);
    const int count = m_files->topLevelItemCount();
    m_fileUp->setEnabled(row > 0);
    m_fileDown->setEnabled(row >= 0 && row < count - 1);
    m_removeAllFiles->setEnabled(count > 0);
}

void ChartTab::RefreshChartValueLists() {
    // The closing callback is optional. While it reports true nothing is rebuilt, and the query
    // keeps its rows as well.
    if (m_services.closing && m_services.closing())
        return;
    const WaitCursor wait;
    const QList<ChartValueList> &candidates = ChartValueLists();
    for (qsizetype i = 0; i < m_valueLists.size(); ++i) {
        QTableWidget *list = m_valueLists.at(i);
        QStringList keys;
        for (const QString &key : candidates.at(i).keys) {
            if (ChartKeyAvailable(key))
                keys.append(key);
        }
        // Painting is held back until the table is filled, so it does not repaint for each item.
        list->setUpdatesEnabled(false);
        // Also clears the selection and the current cell, so no old row number ends up pointing at
        // a different key after the refill.
        list->clearContents();
        list->setRowCount(int(keys.size()));
        for (int row = 0; row < keys.size(); ++row) {
            // Display names are looked up again on each refresh, so they follow the texts in use
            // at that moment.
            list->setItem(row, 0, new QTableWidgetItem(StatDisplayName(keys.at(row), m_services.text)));
            list->setItem(row, 1, new QTableWidgetItem(keys.at(row)));
        }
        list->setUpdatesEnabled(true);
    }
    // Rows are collected first and deleted after the loop, so their numbers hold while they are
    // tested. They come out from last to first: with rows 1 and 3 unavailable the list is 3, 1.
    QList<int> gone;
    for (int row = m_query->topLevelItemCount() - 1; row >= 0; --row) {
        if (!ChartKeyAvailable(m_query->topLevelItem(row)->text(0)))
            gone.append(row);
    }
    DeleteRows(m_query, gone);
    UpdateChartQueryButtons();
}

// Appends a key unless it is empty, unavailable or already in the query. Letter case is ignored
// for the repeat, so "abc" is refused when "ABC" is listed. The chart is not redrawn, which lets
// callers add many keys and refresh once.
bool ChartTab::AddQueryKey(const QString &key, const QString &description) {
    if (key.isEmpty() || !ChartKeyAvailable(key))
        return false;
    for (int row = 0; row < m_query->topLevelItemCount(); ++row) {
        if (m_query->topLevelItem(row)->text(0).compare(key, Qt::CaseInsensitive) == 0)
            return false;
    }
    m_query->addTopLevelItem(new QTreeWidgetItem({key, description}));
    UpdateChartQueryButtons();
    return true;
}

void ChartTab::AddSelectedValues(QTableWidget *list, const QList<int> &rows) {
    for (const int row : rows) {
        const QTableWidgetItem *name = list->item(row, 0);
        const QTableWidgetItem *key = list->item(row, 1);
        // The display name becomes the query's description. A refused key is passed over silently
        // and the remaining rows are still tried.
        if (name && key)
            AddQueryKey(key->text(), name->text());
    }
}

QTableWidget *ChartTab::ActiveValueList() const {
    // Gives null when there is no current page or it is no table, so callers have to test the
    // result.
    return qobject_cast<QTableWidget *>(m_valuePages->currentWidget());
}

void ChartTab::RemoveAllQueryKeys() {
    m_query->clear();
    UpdateChartQueryButtons();
}

// The export button follows the series the chart holds at this moment, so its state is current
// only when this runs after SetChartData. The other buttons depend on the lists alone.
void ChartTab::UpdateChartQueryButtons() {
    const int row = FirstSelectedRow(m_query);
    const int count = m_query->topLevelItemCount();
    m_valueUp->setEnabled(row > 0);
    m_valueDown->setEnabled(row >= 0 && row < count - 1);
    m_removeValues->setEnabled(count > 0);
    m_querySave->setEnabled(count > 0);
    const QTableWidget *list = ActiveValueList();
    m_addValues->setEnabled(list && list->currentRow() >= 0);
    m_export->setEnabled(m_chart->SeriesCount() > 0);
}

// The empty text and the data come from the same keys and files, so the text always explains the
// chart being set. The button update has to come last, because it asks the chart for its number of
// series.
void ChartTab::RefreshChart() {
    const QStringList keys = QueryKeys();
    m_chart->SetEmptyText(EmptyChartText(keys, m_sources.Count()));
    m_chart->SetChartData(BuildChartData(m_sources, keys, AxisMode()));
    UpdateChartQueryButtons();
}

// Adds the file's keys to the present query instead of replacing it; unavailable and repeated keys
// are skipped. True means the file was read, even if it added no key.
bool ChartTab::LoadQueryFile(const QString &path) {
    QStringList keys;
    ChartFileResult result;
    {
        const WaitCursor wait;
        result = ReadQueryFile(path, keys);
        for (const QString &key : std::as_const(keys))
            AddQueryKey(key, StatDisplayName(key, m_services.text));
    }
    if (!result.ok) {
        ShowFileError(path, result.error);
        return false;
    }
    RefreshChart();
    UpdateChartQueryButtons();
    return true;
}

// An empty query returns false without a message; a failed write returns false after showing one.
bool ChartTab::SaveQueryFile(const QString &path) {
    const QStringList keys = QueryKeys();
    if (keys.isEmpty())
        return false;
    const ChartFileResult result = WriteQueryFile(path, keys);
    if (!result.ok)
        ShowFileError(path, result.error);
    return result.ok;
}

bool ChartTab::ExportTo(const QString &path) {
    // Uses the same sources, keys and axis mode as the chart. The table is empty when the keys
    // make no chart, and then no file is touched.
    const QString table = ChartExportText(m_sources, QueryKeys(), AxisMode(), m_services.text);
    if (table.isEmpty())
        return false;
    const ChartFileResult result = WriteChartExport(path, table);
    if (!result.ok)
        ShowFileError(path, result.error);
    return result.ok;
}

bool ChartTab::SaveChartPicture(const QString &path) {
    QString error;
    const bool saved = m_chart->SavePicture(path, &error);
    if (!saved)
        ShowFileError(path, error);
    return saved;
}

// The message box blocks until it is answered, so callers let go of any wait cursor first.
void ChartTab::ShowFileError(const QString &path, const QString &error) {
    QMessageBox::critical(window(), QString(), QDir::toNativeSeparators(path) + u"\n\n"_s + error);
}

QStringList ChartTab::Choose(ChartDialog dialog) {
    // The add-folder dialog starts in the folder the service callback names, as do the others
    // until a file has been chosen. After that the others start in m_folder. Without a callback
    // the start is an empty string.
    const QString start = dialog == ChartDialog::AddFolder || m_folder.isEmpty()
                              ? (m_services.dialogFolder ? m_services.dialogFolder() : QString())
                              : m_folder;
    QStringList chosen;
    // A chooser, when set, takes the place of the dialog; like a cancelled dialog, it says
    // "nothing chosen" with an empty list.
    if (m_chooser) {
        chosen = m_chooser(dialog, start);
    } else {
        QFileDialog fileDialog(window(), QString(), start);
        ConfigureDialog(fileDialog, dialog);
        if (fileDialog.exec() == QDialog::Accepted)
            chosen = fileDialog.selectedFiles();
    }
    // Opening and saving share one remembered folder: loading /data/q/a.csv makes /data/q the
    // start for saving a picture next. It is stored even if the file operation then fails.
    if (!chosen.isEmpty() && dialog != ChartDialog::AddFolder)
        m_folder = QFileInfo(chosen.constFirst()).absolutePath();
    return chosen;
}

void ChartTab::ConfigureDialog(QFileDialog &dialog, ChartDialog kind) {
    const QStringList queryFilters{u"*.csv"_s, u"*.*"_s};
    switch (kind) {
    case ChartDialog::AddFolder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    case ChartDialog::AddFiles:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // The only kind that allows several files; for the others the callers use just the first
        // entry.
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setNameFilters({u"*.xml"_s, u"*.*"_s});
        break;
    case ChartDialog::LoadQuery:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(queryFilters);
        break;
    case ChartDialog::SaveQuery:
    case ChartDialog::Export:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(queryFilters);
        // Added when the typed name has no suffix: "kills" is saved as "kills.csv".
        dialog.setDefaultSuffix(u"csv"_s);
        break;
    case ChartDialog::SavePicture:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters({u"Bitmaps (*.bmp)"_s, u"*.*"_s});
        dialog.setDefaultSuffix(u"bmp"_s);
        break;
    }
}

// Runs just before the menu appears, so the captions follow the current texts. Actions that do not
// apply are hidden rather than greyed out.
void ChartTab::FilesMenuAboutToShow() {
    const bool selected = !m_files->selectedItems().isEmpty();
    QAction *remove = m_filesMenu->findChild<QAction *>(u"mXMLFileRemove"_s);
    remove->setText(m_services.text.LocalizedText(kRemoveCaptionKey));
    remove->setVisible(selected);
    QAction *load = m_filesMenu->findChild<QAction *>(u"mXMLFileLoad"_s);
    load->setText(m_services.text.LocalizedTextCapitalized(kLoadCaptionKey));
    load->setVisible(selected);
    m_filesMenu->findChild<QAction *>(u"mXMLFileSelectAll"_s)->setVisible(m_files->topLevelItemCount() > 0);
}

void ChartTab::QueryMenuAboutToShow() {
    QAction *remove = m_queryMenu->findChild<QAction *>(u"mChartQueryRemoveItem"_s);
    remove->setText(m_services.text.LocalizedText(kRemoveCaptionKey));
    // Removing needs a selection, while selecting all needs only a row in the query.
    remove->setVisible(!m_query->selectedItems().isEmpty());
    m_queryMenu->findChild<QAction *>(u"mChartQuerySelectAll"_s)->setVisible(m_query->topLevelItemCount() > 0);
}

// Clicking the choice that is already checked comes here too and redraws the same chart. The
// redraw goes first, so a sound that fails cannot hold it up; the failure is only passed on as a
// signal, and without a sound service nothing is played.
void ChartTab::AxisClicked() {
    RefreshChart();
    if (m_services.sounds) {
        if (const SoundError error = m_services.sounds->PlayEvent(SoundEvent::ChartAxis))
            emit SoundFailed(*error);
    }
}
