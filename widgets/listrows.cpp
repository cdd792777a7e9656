/*
 * Reads the selection of a flat tree list and moves or deletes its top-level rows.
 */
#include "widgets/listrows.h"

#include "widgets/paintingpause.h"

#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <memory>

int FirstSelectedRow(const QTreeWidget *list) {
    int first = -1;
    // The selection may come in any order, so the smallest row is sought: 4, 2 gives 2.
    for (const int row : SelectedRows(list)) {
        if (row >= 0 && (first < 0 || row < first))
            first = row;
    }
    return first;
}

QList<int> SelectedRows(const QTreeWidget *list) {
    QList<int> rows;
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    for (QTreeWidgetItem *item : selected)
        rows.append(list->indexOfTopLevelItem(item));
    return rows;
}

bool MoveRow(QTreeWidget *list, int row, int to) {
    if (row < 0 || to < 0 || row >= list->topLevelItemCount() || to >= list->topLevelItemCount())
        return false;
    // `to` is the final place: in A B C D, moving row 0 to 2 gives B C A D.
    QTreeWidgetItem *item = list->takeTopLevelItem(row);
    list->insertTopLevelItem(to, item);
    list->clearSelection();
    list->setCurrentItem(item);
    item->setSelected(true);
    return true;
}

void DeleteRows(QTreeWidget *list, QList<int> rows) {
    // Deleting row 1 before row 3 would shift row 3 to 2. The rows must be distinct.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    const PaintingPause pause(list);
    for (const int row : std::as_const(rows))
        std::unique_ptr<QTreeWidgetItem> removed(list->takeTopLevelItem(row));
}
