#include "presentation/tablesortwidget.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const char *const kSortObjectName = "tableSort";

// Holds a list's sort direction (its "tag") and sorts it on header clicks.
class HeaderSort final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HeaderSort)

public:
    HeaderSort(QTreeWidget *list, QList<ColumnKind> kinds, const ValueFormats &formats, std::function<void(int)> sorted)
        : QObject(list)
        , m_list(list)
        , m_kinds(std::move(kinds))
        , m_formats(formats)
        , m_sorted(std::move(sorted)) {
        setObjectName(QString::fromLatin1(kSortObjectName));
        QHeaderView *header = list->header();
        header->setSectionsClickable(true);
        header->setSortIndicatorShown(true);
        // No indicator until the first click: the rows are in fill order.
        header->setSortIndicator(-1, Qt::AscendingOrder);
        connect(header, &QHeaderView::sectionClicked, this, &HeaderSort::Clicked);
    }

    int Direction() const { return m_direction; }

private:
    void Clicked(int column) {
        m_direction = NextSortDirection(m_direction);
        SortTable(m_list, column, m_kinds.value(column, ColumnKind::Text), m_direction, m_formats);
        m_list->header()->setSortIndicator(column, m_direction > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
        if (m_sorted)
            m_sorted(column);
    }

    QTreeWidget *m_list;
    QList<ColumnKind> m_kinds;
    const ValueFormats &m_formats;
    std::function<void(int)> m_sorted;
    int m_direction = -1;
};

} // namespace

TableRowKind RowKindOf(const QTreeWidgetItem *item) {
    if (!item)
        return TableRowKind::Entity;
    const QVariant kind = item->data(0, kTableRowKindRole);
    if (kind.isValid())
        return static_cast<TableRowKind>(kind.toInt());
    return item->text(0).startsWith(u"=>") ? TableRowKind::Totals : TableRowKind::Entity;
}

void InstallTableSort(QTreeWidget *list, QList<ColumnKind> kinds, const ValueFormats &formats,
                      std::function<void(int column)> sorted) {
    if (list)
        new HeaderSort(list, std::move(kinds), formats, std::move(sorted));
}

int TableSortDirection(const QTreeWidget *list) {
    const auto *sort =
        list ? list->findChild<HeaderSort *>(QString::fromLatin1(kSortObjectName), Qt::FindDirectChildrenOnly)
             : nullptr;
    return sort ? sort->Direction() : -1;
}

void SortTable(QTreeWidget *list, int column, ColumnKind kind, int direction, const ValueFormats &formats) {
    if (!list)
        return;
    QList<QTreeWidgetItem *> items = list->invisibleRootItem()->takeChildren();
    const auto key = [column](const QTreeWidgetItem *item) {
        return SortKey{RowKindOf(item), item->text(column)};
    };
    std::stable_sort(items.begin(), items.end(), [&](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return CompareTableRows(key(a), key(b), kind, direction, formats) < 0;
    });
    list->addTopLevelItems(items);
}

#include "tablesortwidget.moc"
