#pragma once

#include "presentation/tablerows.h"

#include <QFontMetrics>
#include <QIcon>
#include <QImage>

#include <QList>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>
#include <utility>

class QTreeWidget;
class QTreeWidgetItem;

/// Draws the cells of a statistics table: each value right-aligned on one line, in the weight its marker gives
/// (best bold, totals italic, average bold italic), a percentage column's values followed by " %", and the whole
/// row aqua or red by its balance (wins − losses, kills − deaths). The name column shows the row's icon and caption.
class StatsTableDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatsTableDelegate)

public:
    enum Role {
        kMarkerRole = Qt::UserRole + 1, ///< int CellMarker of a value cell
        kRowTextRole,                   ///< QString on the name column: the row data's Text
    };

    static constexpr int kCellPadding = 3;

    StatsTableDelegate(QList<ColumnKind> kinds, std::optional<std::pair<int, int>> balanceColumns,
                       QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    /// The colour a row is drawn in (invalid: the list's own), from its balance cells.
    QColor RowColour(const QModelIndex &index) const;
    /// The font of a cell for its marker.
    static QFont CellFont(QFont font, CellMarker marker);

private:
    QList<ColumnKind> m_kinds;
    std::optional<std::pair<int, int>> m_balance;
};

/// A statistics table: the columns with their header keys (translated with the window), one line per row, no
/// expanders, drawn by a StatsTableDelegate; headers sort it (InstallTableSort).
QTreeWidget *CreateStatsTable(QWidget *parent, const StatsTableLayout &layout);

/// Clears the table and appends the rows, each readable by screen readers as painted; `icons` are the 16 x 16 icons
/// by index and `pictures` the rows' own pictures by row (null for none). `rowInserted` runs after each row.
void FillStatsTable(QTreeWidget *table, const StatsTableLayout &layout, const QList<TableRow> &rows,
                    const QList<QIcon> &icons, const QList<QImage> &pictures,
                    const std::function<void()> &rowInserted = {});

/// Fits the header captions into their sections: the window's style draws them without eliding, so a caption
/// too long for its section is wrapped into up to three lines here, each shortened with "…" only if it still does
/// not fit.
/// The whole caption stays the section's tool tip when shortened, and is what a screen reader hears.
void ElideHeaderCaptions(QTreeWidget *table);

/// The least width of a table's column for its caption: the caption's widest word whole, with the sort arrow where
/// it shows.
int LeastCaptionWidth(const QTreeWidget *table, int column);
/// The least width of each column of a table: its caption's (LeastCaptionWidth) and every cell's text.
QList<int> LeastColumnWidths(const QTreeWidget *table);

/// A caption in at most three lines of `width`: as it is when it fits, else wrapped at its spaces and after a "/",
/// each line ending with "…" if it still does not fit.
QString HeaderCaptionLines(const QString &caption, const QFontMetrics &metrics, int width);

/// The row data's Text of a table item: the entity index the detail views read.
QString RowTextOf(const QTreeWidgetItem *item);
