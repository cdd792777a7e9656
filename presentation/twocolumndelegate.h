#pragma once

#include "presentation/rowdata.h"
#include "presentation/statrows.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

Q_DECLARE_METATYPE(RowDataPtr)

/// Draws the rows of a two-column stat list: the caption after the icon column, in the row data's colour and
/// weight; the value right-aligned near the right edge; a percentage further left, or the country flag left of the
/// value. The list's items carry the row's parts in the roles below.
class TwoColumnDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TwoColumnDelegate)

public:
    enum Role {
        kIconRole = Qt::UserRole + 1, ///< int: index into the list's icon list, -1 for none
        kValuesRole,                  ///< QStringList: the value, then a percentage (or a PID)
        kRowDataRole,                 ///< RowDataPtr, possibly empty
    };

    /// `icons` is the list's 16 x 16 icon list; empty when the list has none, which moves the captions left.
    explicit TwoColumnDelegate(QList<QImage> icons = {}, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    /// The row an index of such a list shows.
    static StatRow RowAt(const QModelIndex &index);

private:
    QPixmap Flag(const QString &code) const;

    QList<QPixmap> m_icons;
    bool m_hasIconList = false;
    mutable QHash<QString, QPixmap> m_flags; // by upper-case code; null when there is no such flag
};

/// The lists keep no selection: the row that the arrow keys move to is drawn on this brush while its list has the
/// keyboard focus.
inline const QColor kFocusedRowColour(0x4a, 0x3a, 0x16);

/// Whether `index` lies in the current row of a list that has the keyboard focus.
bool IsFocusedRow(const QStyleOptionViewItem &option, const QModelIndex &index);

/// A list for two-column stat rows: one column drawn by a TwoColumnDelegate, no header, no expanders; it takes the
/// keyboard focus, and its arrow keys move the current row.
QTreeWidget *CreateTwoColumnList(QWidget *parent, const QString &name, QList<QImage> icons = {});

/// The row an item of such a list shows.
StatRow StatRowOf(const QTreeWidgetItem *item);

/// Screen readers see an item's display text only, not what a delegate paints from roles of its own: the item's
/// accessible text at `column` becomes AccessibleText of the texts it paints there. Every list and table whose
/// delegate paints such texts gives them on through here.
void SetAccessibleTexts(QTreeWidgetItem *item, int column, const QStringList &paintedTexts);

/// Clears the list and appends the rows, repainting once at the end, each readable by screen readers as it is
/// painted; `rowInserted` runs after each row (one loading-gauge step).
void FillTwoColumnList(QTreeWidget *list, const StatRowList &rows, const std::function<void()> &rowInserted = {});

/// The width a two-column list needs to show every one of its rows whole.
int TwoColumnListWidth(const QTreeWidget *list);
