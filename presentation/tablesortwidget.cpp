/*
 * Adds sorting by header click, or by a keyboard menu, to a QTreeWidget whose summary rows must
 * stay at the bottom. InstallTableSort attaches a HeaderSort object to the list, which keeps the
 * direction and reacts to clicks. Each click flips the direction, reorders the items through
 * SortTable and CompareTableRows, updates the header's arrow and then calls the owner's callback.
 * The sorter lives as a named child of the list, which is how TableSortDirection finds it again.
 */
#include "presentation/tablesortwidget.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Set by HeaderSort on itself and searched for by TableSortDirection.
const char *const kSortObjectName = "tableSort";
const QString kSortMenuName = u"pmTableSort"_s;

// Holds a list's sort direction (its "tag") and sorts it on header clicks.
class HeaderSort final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HeaderSort)

public:
    // The list becomes the parent and deletes this object with itself. The formats are kept by
    // reference and must outlive the list.
    HeaderSort(QTreeWidget *list, QList<ColumnKind> kinds, ColumnKind otherColumns, const ValueFormats &formats,
               std::function<void(int)> sorted)
        : QObject(list)
        , m_list(list)
        , m_kinds(std::move(kinds))
        , m_otherColumns(otherColumns)
        , m_formats(formats)
        , m_sorted(std::move(sorted)) {
        setObjectName(QString::fromLatin1(kSortObjectName));
        QHeaderView *header = list->header();
        header->setSectionsClickable(true);
        header->setSortIndicatorShown(true);
        // No indicator until the first click: the rows are in fill order.
        header->setSortIndicator(-1, Qt::AscendingOrder);
        connect(header, &QHeaderView::sectionClicked, this, &HeaderSort::Clicked);
        // A header cannot take the keyboard focus: the menu key offers its sort. The mouse keeps its right button.
        list->installEventFilter(this);
    }

    // Handles only context menu events raised by the keyboard and consumes them; mouse requests
    // and other events pass through.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_list && event->type() == QEvent::ContextMenu) {
            const auto *menu = static_cast<QContextMenuEvent *>(event);
            if (menu->reason() == QContextMenuEvent::Keyboard) {
                // The event's position is relative to the list, while OfferSort expects viewport
                // coordinates.
                OfferSort(m_list->viewport()->mapFrom(m_list, menu->pos()));
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

    int Direction() const { return m_direction; }

private:
    // Shared by header clicks and menu actions. The direction belongs to the list, not to a
    // column: after an ascending sort by column 1, a first click on column 3 sorts descending.
    void Clicked(int column) {
        m_direction = NextSortDirection(m_direction);
        SortTable(m_list, column, m_kinds.value(column, m_otherColumns), m_direction, m_formats);
        // Set explicitly because a menu choice involves no header click, and so that the arrow
        // agrees with m_direction.
        m_list->header()->setSortIndicator(column, m_direction > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
        // Called last, so the callback sees the rows in their new order.
        if (m_sorted)
            m_sorted(column);
    }

    void OfferSort(const QPoint &position) {
        auto *menu = new QMenu(m_list);
        menu->setObjectName(kSortMenuName);
        // A new menu is made for each request; without this, closed ones would pile up as children
        // of the list.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const QHeaderView *header = m_list->header();
        for (int column = 0; column < m_list->columnCount(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            QString caption = FullHeaderCaption(m_list, column);
            if (caption.isEmpty())
                caption = u"#"_s;
            QAction *action = menu->addAction(caption, this, [this, column] { Clicked(column); });
            action->setCheckable(true);
            // Before the first sort the indicator section is -1, so no entry is checked.
            action->setChecked(header->sortIndicatorSection() == column);
        }
        // Not modal: the list goes on repainting, and the menu is answered like any other by the keyboard.
        menu->popup(m_list->viewport()->mapToGlobal(position));
    }

    QTreeWidget *m_list;
    QList<ColumnKind> m_kinds;
    ColumnKind m_otherColumns;
    const ValueFormats &m_formats;
    std::function<void(int)> m_sorted;
    int m_direction = -1;
};

} // namespace

// The caption stored under kFullHeaderCaptionRole takes precedence over the header's visible text.
// A null list gives an empty string.
QString FullHeaderCaption(const QTreeWidget *list, int column) {
    const QTreeWidgetItem *header = list ? list->headerItem() : nullptr;
    if (!header)
        return {};
    const QVariant full = header->data(column, kFullHeaderCaptionRole);
    return full.isValid() ? full.toString() : header->text(column);
}

TableRowKind RowKindOf(const QTreeWidgetItem *item) {
    if (!item)
        return TableRowKind::Entity;
    // The kind is stored on column 0, whichever column is sorted. Without it, "=>" marks a row as
    // Totals, even an average row; such rows then compare equal and keep their order.
    const QVariant kind = item->data(0, kTableRowKindRole);
    if (kind.isValid())
        return static_cast<TableRowKind>(kind.toInt());
    return item->text(0).startsWith(u"=>") ? TableRowKind::Totals : TableRowKind::Entity;
}

// Call it once for each list: a second sorter would answer the same clicks. A null list is
// ignored.
void InstallTableSort(QTreeWidget *list, QList<ColumnKind> kinds, const ValueFormats &formats,
                      std::function<void(int column)> sorted, ColumnKind otherColumns) {
    if (list)
        new HeaderSort(list, std::move(kinds), otherColumns, formats, std::move(sorted));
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
    // The items leave the tree but are not deleted; until they are added back below, this list
    // holds the only pointers to them.
    QList<QTreeWidgetItem *> items = list->invisibleRootItem()->takeChildren();
    const auto key = [column](const QTreeWidgetItem *item) {
        return SortKey{RowKindOf(item), item->text(column)};
    };
    // Stable, so rows with equal texts keep the order of the previous sort or of the filling.
    std::stable_sort(items.begin(), items.end(), [&](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return CompareTableRows(key(a), key(b), kind, direction, formats) < 0;
    });
    list->addTopLevelItems(items);
}

#include "tablesortwidget.moc"
