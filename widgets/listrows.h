#pragma once

#include <QList>

class QTreeWidget;

// Row commands of the flat lists the user orders by hand (the chart's files and keys, the squad's roster).

/// The row the move commands take: the first selected one, as the list's selection reads; -1 when none is.
int FirstSelectedRow(const QTreeWidget *list);
/// The rows of the selected items, in selection order.
QList<int> SelectedRows(const QTreeWidget *list);
/// Moves a row to `to` and keeps it the selected one; false when either place is outside the list.
bool MoveRow(QTreeWidget *list, int row, int to);
/// Deletes the rows from the last to the first, painting the list once.
void DeleteRows(QTreeWidget *list, QList<int> rows);
