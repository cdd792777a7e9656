#pragma once

#include "presentation/tablesort.h"

#include <QList>
#include <Qt>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
struct ValueFormats;

// Header-click sorting of a QTreeWidget by column kind (the statistics tables, later the squad lists). The rows'
// order is the table's own: Qt's sorting stays off, so a fill shows its rows in fill order until the next click.

/// Role on the first column holding an item's TableRowKind (as int); items without it are entity rows, unless their
/// caption begins with "=>" (a totals row).
inline constexpr int kTableRowKindRole = Qt::UserRole + 32;

/// Role on a list's header item holding a column's whole caption where the header shows it shortened.
inline constexpr int kFullHeaderCaptionRole = Qt::UserRole + 1;

/// The whole caption of a column, even while its header shows it shortened.
QString FullHeaderCaption(const QTreeWidget *list, int column);

/// The kind of a table item, as the sort sees it.
TableRowKind RowKindOf(const QTreeWidgetItem *item);

/// Makes a click on a column header of `list` flip its sort direction (ascending first) and sort it by that column,
/// read as `kinds` says (`otherColumns` for a column the list has no kind for); `sorted` runs after each such sort (the
/// click sound). The list's context menu (the menu key) offers the same sort by each column's caption, for the
/// keyboard. `formats` must outlive the list.
void InstallTableSort(QTreeWidget *list, QList<ColumnKind> kinds, const ValueFormats &formats,
                      std::function<void(int column)> sorted = {}, ColumnKind otherColumns = ColumnKind::Text);

/// The list's sort direction: -1 until its first header click, then 1 (ascending) or -1 (descending).
int TableSortDirection(const QTreeWidget *list);

/// Sorts the list's rows by a column in a direction (1 ascending, -1 descending), the summary rows last.
void SortTable(QTreeWidget *list, int column, ColumnKind kind, int direction, const ValueFormats &formats);
