/*
 * Builds, fills, measures and paints the statistics tables, and fits their header captions.
 * CreateStatsTable hands the layout's column kinds and balance columns to a delegate;
 * FillStatsTable then writes texts, markers and screen reader texts into the items, and the
 * delegate reads texts and markers back when it measures or paints. Both must work from the same
 * layout, because the heard text is composed during the fill and the painted text during painting.
 * The header item keeps each full caption beside the wrapped one, so ElideHeaderCaptions can run
 * again whenever a section's width, the sorted column or the language changes.
 */
#include "presentation/statstabledelegate.h"

#include "presentation/tablesortwidget.h"
#include "presentation/twocolumndelegate.h"
#include "widgets/fittedtext.h"
#include "widgets/paintingpause.h"

#include <QHeaderView>
#include <QPainter>
#include <QTreeWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// With 16 x 16 icons the icon term of sizeHint, 16 + 2, comes to this same 18, so rows with and
// without icons match as long as the font is small.
constexpr int kMinimumRowHeight = 18;
constexpr int kIconGap = 4;
constexpr int kHeaderMargin = 12;       // the section's padding and frame
constexpr int kSortIndicatorWidth = 14; // the arrow of the sorted column
// Shares its number with StatsTableDelegate::kRowTextRole. They do not collide because this one is
// set on the header item only and the other on rows only.
constexpr int kElidedCaptionRole = Qt::UserRole + 2;
// HeaderCaptionLines joins whatever would follow into the last permitted line.
constexpr int kMaxHeaderLines = 3;

// What weight and colour show, in words for a screen reader: the best value of a column, a row's balance.
const QString kBestText = u"best"_s;
const QString kGainText = u"balance positive"_s;
const QString kLossText = u"balance negative"_s;

// Recognises the two colours by exact value, so they must stay equal to those BalanceColour
// returns. Any other colour, the invalid one included, gives an empty text.
QString BalanceText(const QColor &colour) {
    if (colour == QColor(0, 255, 255))
        return kGainText;
    if (colour == QColor(255, 0, 0))
        return kLossText;
    return {};
}

} // namespace

StatsTableDelegate::StatsTableDelegate(QList<ColumnKind> kinds, std::optional<std::pair<int, int>> balanceColumns,
                                       QObject *parent)
    : QStyledItemDelegate(parent)
    , m_kinds(std::move(kinds))
    , m_balance(balanceColumns) {}

// Reads the two balance cells of the index's own row, whichever column is being painted, so the
// whole row gets one colour. The display texts are the bare numbers; a " %" is added only for
// painting.
QColor StatsTableDelegate::RowColour(const QModelIndex &index) const {
    if (!m_balance)
        return {};
    return BalanceColour(index.siblingAtColumn(m_balance->first).data(Qt::DisplayRole).toString(),
                         index.siblingAtColumn(m_balance->second).data(Qt::DisplayRole).toString());
}

// Sets both flags either way instead of only switching them on, so an ordinary cell comes out
// upright and regular even when the view's font is not.
QFont StatsTableDelegate::CellFont(QFont font, CellMarker marker) {
    font.setBold(marker == CellMarker::Best || marker == CellMarker::Average);
    font.setItalic(marker == CellMarker::Totals || marker == CellMarker::Average);
    return font;
}

// Draws the cell completely by itself, without the base class, so background, icon, alignment and
// shortening are all decided here. The painter is shared between cells, hence the save and restore
// around the changes of pen and font.
void StatsTableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const QRect cell = option.rect;
    painter->save();
    painter->fillRect(cell,
                      IsFocusedRow(option, index) ? QBrush(kFocusedRowColour) : option.palette.brush(QPalette::Base));
    const QColor rowColour = RowColour(index);
    painter->setPen(rowColour.isValid() ? rowColour : option.palette.color(QPalette::Text));
    // Text and icon keep this padding on both sides; sizeHint adds the same 2 * kCellPadding, and
    // the two must change together.
    const QRect inner = cell.adjusted(kCellPadding, 0, -kCellPadding, 0);

    if (index.column() == 0) {
        int textLeft = inner.left();
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull()) {
            const QSize size = option.decorationSize;
            const QRect iconRect(inner.left(), cell.top() + (cell.height() - size.height()) / 2, size.width(),
                                 size.height());
            icon.paint(painter, iconRect);
            // QRect::right() is the last pixel inside, so + 1 gives the first one after the icon.
            // With the cell at 0 and a 16 pixel icon: the icon covers 3 to 18 and the text starts
            // at 18 + 1 + 4 = 23.
            textLeft = iconRect.right() + 1 + kIconGap;
        }
        painter->setFont(option.font);
        // A column narrower than its icon would give a negative width, so it is held at 0.
        const QRect textRect(textLeft, cell.top(), std::max(0, inner.right() + 1 - textLeft), cell.height());
        const QString caption =
            FittedText(QFontMetrics(option.font), index.data(Qt::DisplayRole).toString(), textRect.width());
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    } else {
        const auto marker = static_cast<CellMarker>(index.data(kMarkerRole).toInt());
        // The metrics below must come from this font, not from option.font: a bold text measured
        // in the regular weight would be taken for narrower than it is drawn.
        const QFont font = CellFont(option.font, marker);
        painter->setFont(font);
        TableCell shown{marker, index.data(Qt::DisplayRole).toString()};
        const QString text = PaintedCellText(shown, m_kinds.value(index.column(), ColumnKind::Number));
        // drawText takes "&" literally unless asked to show mnemonics.
        const QString elided = FittedText(QFontMetrics(font), text, inner.width());
        painter->drawText(inner, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, elided);
    }
    painter->restore();
}

// Measures what paint would draw: the same suffix, paddings and icon gap. LeastColumnWidths gets
// its cell widths from here through the view, so a change to paint's spacing must be repeated here
// or texts are shortened in columns thought wide enough.
QSize StatsTableDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    QFont font = option.font;
    font.setBold(true);
    font.setItalic(true); // the widest a cell can be drawn
    const QFontMetrics metrics(font);
    QString text = index.data(Qt::DisplayRole).toString();
    // The marker given here has no effect on the text; PaintedCellText looks at the kind and the
    // text alone.
    if (index.column() > 0)
        text = PaintedCellText({CellMarker::Average, text}, m_kinds.value(index.column(), ColumnKind::Number));
    int width = metrics.horizontalAdvance(text) + 2 * kCellPadding;
    if (index.column() == 0 && !index.data(Qt::DecorationRole).value<QIcon>().isNull())
        width += option.decorationSize.width() + kIconGap;
    // The tallest of three needs wins: the fixed minimum, the font with 4 pixels to spare, the
    // icon with 2.
    const int height = std::max({kMinimumRowHeight, metrics.height() + 4, option.decorationSize.height() + 2});
    return {width, height};
}

QTreeWidget *CreateStatsTable(QWidget *parent, const StatsTableLayout &layout) {
    auto *table = new QTreeWidget(parent);
    table->setObjectName(layout.listName);
    table->setColumnCount(static_cast<int>(layout.headerKeys.size()));
    table->setHeaderLabels(layout.headerKeys);
    table->setRootIsDecorated(false);
    table->setIndentation(0);
    // Lets the view take one row's height for all, which holds because sizeHint derives the height
    // from font and icon size, not from the row's content.
    table->setUniformRowHeights(true);
    table->setItemsExpandable(false);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // The arrows move a current row, which Enter opens as a click does.
    table->setFocusPolicy(Qt::StrongFocus);
    table->setAllColumnsShowFocus(true);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setTextElideMode(Qt::ElideRight);
    QHeaderView *header = table->header();
    header->setStretchLastSection(false);
    // The user cannot drag the sections; widths come from code alone, and captions have to be
    // fitted again after each change of them.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setTextElideMode(Qt::ElideRight);
    // Dense rows and captions, like the game's own tables: every column of the widest tables fits the window's
    // default width, and every caption word the smallest window's.
    table->setStyleSheet(u"QTreeView { font-size: 8pt; }"_s);
    header->setStyleSheet(u"QHeaderView { font-size: 8pt; } QHeaderView::section { padding: 3px 2px; }"_s);
    table->setItemDelegate(new StatsTableDelegate(layout.kinds, layout.balanceColumns, table));
    return table;
}

// Cell c of a row goes to column c + 1, since column 0 holds the caption. Besides the visible text
// each item receives what other code reads later: the row kind and the row data's Text on column
// 0, the marker on each value column.
void FillStatsTable(QTreeWidget *table, const StatsTableLayout &layout, const QList<TableRow> &rows,
                    const QList<QIcon> &icons, const QList<QImage> &pictures,
                    const std::function<void()> &rowInserted) {
    if (!table)
        return;
    const PaintingPause pause(table);
    table->clear();
    // The rows are back in fill order: no column is sorted any more.
    table->header()->setSortIndicator(-1, Qt::AscendingOrder);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const TableRow &row = rows.at(r);
        auto *item = new QTreeWidgetItem(table);
        item->setText(0, row.caption);
        item->setData(0, kTableRowKindRole, static_cast<int>(row.kind));
        item->setData(0, StatsTableDelegate::kRowTextRole, row.data ? row.data->Text : QString());
        // A row's own picture wins over the shared icon. `pictures` may be shorter than the rows,
        // and an icon index outside the list, such as -1, leaves the row without one.
        if (r < pictures.size() && !pictures.at(r).isNull())
            item->setIcon(0, QIcon(QPixmap::fromImage(pictures.at(r))));
        else if (row.icon >= 0 && row.icon < icons.size())
            item->setIcon(0, icons.at(row.icon));

        QStringList painted{row.caption};
        for (qsizetype c = 0; c < row.cells.size(); ++c) {
            const int column = static_cast<int>(c + 1);
            const TableCell &cell = row.cells.at(c);
            item->setText(column, cell.text);
            item->setData(column, StatsTableDelegate::kMarkerRole, static_cast<int>(cell.marker));
            // The item keeps the bare text, while the heard one carries the suffix: an accuracy
            // cell "19.51" is read as "19.51 %", and as "19.51 % (best)" when it leads its column.
            const QString text = PaintedCellText(cell, layout.kinds.value(column, ColumnKind::Number));
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
            const QString heard =
                cell.marker == CellMarker::Best && !text.isEmpty() ? text + u" ("_s + kBestText + u')' : text;
            SetAccessibleTexts(item, column, {heard});
            painted << heard;
        }
        // Balance columns count from the name column, cells from the first value, hence the - 1:
        // columns 2 and 3 are cells 1 and 2. The words stand in for the row's colour, which a
        // screen reader cannot convey.
        if (layout.balanceColumns) {
            const auto cellText = [&row](int column) {
                return row.cells.value(column - 1).text;
            };
            painted << BalanceText(
                BalanceColour(cellText(layout.balanceColumns->first), cellText(layout.balanceColumns->second)));
        }
        // The name cell reads the whole row, so a screen reader that stops on it hears the caption and its values.
        SetAccessibleTexts(item, 0, painted);
        // Runs once the row has all its texts and roles, so the callback finds it complete.
        if (rowInserted)
            rowInserted();
    }
}

namespace {

// The words a caption wraps between, a "/" staying at the end of the word before it ("Kill/" "death" "ratio").
QStringList CaptionPieces(const QString &caption) {
    QStringList pieces;
    QString piece;
    for (const QChar c : caption) {
        if (c == u' ') {
            // Skips the empty piece that a double space, or a space right after a "/", would
            // leave.
            if (!piece.isEmpty())
                pieces << piece;
            piece.clear();
            continue;
        }
        piece += c;
        if (c == u'/') {
            pieces << piece;
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        pieces << piece;
    return pieces;
}

QFontMetrics HeaderMetrics(const QHeaderView *view) {
    QFont font = view->font();
    font.setBold(true); // as the window's style draws header captions
    return QFontMetrics(font);
}

// The caption as it was given, not as it was last shortened to fit.
QString FullCaption(const QTreeWidgetItem *header, int column) {
    // A caption that is not the one last written here is new (translated since): it is the full caption.
    if (header->text(column) != header->data(column, kElidedCaptionRole).toString())
        return header->text(column);
    // The text is still the one ElideHeaderCaptions wrote, perhaps shortened. Taking it for the
    // caption would lose the cut words for good, even after the column grows again.
    return header->data(column, kFullHeaderCaptionRole).toString();
}

// What of a section its caption has no room in: the padding and frame, and the sort arrow.
int CaptionOverhead(const QHeaderView *view, int column) {
    const bool sorted = view->isSortIndicatorShown() && view->sortIndicatorSection() == column;
    // 12 pixels for an unsorted section, 26 for the sorted one, so sorting by a column can change
    // how its caption wraps.
    return kHeaderMargin + (sorted ? kSortIndicatorWidth : 0);
}

} // namespace

QString HeaderCaptionLines(const QString &caption, const QFontMetrics &metrics, int width) {
    if (metrics.horizontalAdvance(caption) <= width)
        return caption;
    // Fills lines greedily: a piece joins the current line while the result fits, otherwise it
    // starts the next. "Kill/death ratio" with room for "Kill/death" but not for the whole becomes
    // "Kill/death" above "ratio".
    const QStringList pieces = CaptionPieces(caption);
    QStringList lines;
    QString line;
    for (const QString &next : std::as_const(pieces)) {
        // After a "/" the next piece follows without a space, as in the caption, where none
        // separated them.
        const QString joined = line.isEmpty() || line.endsWith(u'/') ? line + next : line + u' ' + next;
        // An empty line accepts its first piece however wide it is; otherwise an empty line would
        // be put out before it. The loop at the end shortens such a piece.
        if (line.isEmpty() || metrics.horizontalAdvance(joined) <= width) {
            line = joined;
            continue;
        }
        lines << line;
        line = next;
    }
    lines << line;
    if (lines.size() > kMaxHeaderLines) {
        // Five lines a, b, c, d, e become a, b and "c d e", so the cut falls at the end of the
        // third line and not on whole lines dropped unseen.
        const QString rest = QStringList(lines.mid(kMaxHeaderLines - 1)).join(u' ');
        lines = lines.mid(0, kMaxHeaderLines - 1);
        lines << rest;
    }
    for (QString &shown : lines) {
        if (metrics.horizontalAdvance(shown) > width)
            shown = FittedText(metrics, shown, width);
    }
    return lines.join(u'\n');
}

QString RowTextOf(const QTreeWidgetItem *item) {
    return item ? item->data(0, StatsTableDelegate::kRowTextRole).toString() : QString();
}

// Needs the final section sizes and sort indicator, as the room for each caption is computed from
// both.
void ElideHeaderCaptions(QTreeWidget *table) {
    QTreeWidgetItem *header = table ? table->headerItem() : nullptr;
    if (!header)
        return;
    const QHeaderView *view = table->header();
    const QFontMetrics metrics = HeaderMetrics(view);
    for (int column = 0; column < header->columnCount(); ++column) {
        // Has to be read before the roles and the text are written below, because it compares
        // those two to tell a new caption from a fitted one.
        const QString full = FullCaption(header, column);
        header->setData(column, kFullHeaderCaptionRole, full);
        const int room = view->sectionSize(column) - CaptionOverhead(view, column);
        const QString shown = HeaderCaptionLines(full, metrics, std::max(0, room));
        // Must be the very string set as the text on the next line; a difference would make
        // FullCaption take the fitted caption for a new one.
        header->setData(column, kElidedCaptionRole, shown);
        header->setText(column, shown);
        header->setToolTip(column, QString(shown).replace(u'\n', u' ') == full ? QString() : full);
        // A screen reader hears the whole caption, not what fits.
        header->setData(column, Qt::AccessibleTextRole, full);
    }
}

// Uses the same pieces, font and overhead as the wrapping, so a section of this width holds each
// word whole. It measures words only, not how many lines they need. A missing table or a column
// out of range gives 0.
int LeastCaptionWidth(const QTreeWidget *table, int column) {
    const QTreeWidgetItem *header = table ? table->headerItem() : nullptr;
    if (!header || column < 0 || column >= header->columnCount())
        return 0;
    const QHeaderView *view = table->header();
    const QFontMetrics metrics = HeaderMetrics(view);
    int widestWord = 0;
    for (const QString &piece : CaptionPieces(FullCaption(header, column)))
        widestWord = std::max(widestWord, metrics.horizontalAdvance(piece));
    return widestWord + CaptionOverhead(view, column);
}

QList<int> LeastColumnWidths(const QTreeWidget *table) {
    QList<int> least;
    // QTreeView declares sizeHintForColumn protected, while QAbstractItemView has it public; the
    // call through the base class still reaches the tree view's version.
    const auto *items = static_cast<const QAbstractItemView *>(table);
    for (int column = 0; table && column < table->columnCount(); ++column)
        least << std::max(LeastCaptionWidth(table, column), items->sizeHintForColumn(column));
    return least;
}
