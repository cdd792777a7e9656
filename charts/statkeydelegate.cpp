/*
 * Paints one stat key per cell and measures the room it needs, reading the key from the index's
 * display text both times. The placement fixed at construction selects one of two paint paths: one
 * lets the widget style draw the row and puts the key over it, the other fills the cell from the
 * palette itself.
 */
#include "charts/statkeydelegate.h"

#include "presentation/statfieldcatalogue.h"
#include "widgets/fittedtext.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int kRightGap = 4;
constexpr int kLeftGap = 2;
constexpr int kTopGap = 2;

} // namespace

StatKeyDelegate::StatKeyDelegate(Placement placement, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_placement(placement) {}

void StatKeyDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const QString key = index.data(Qt::DisplayRole).toString();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QRect bounds = option.rect;

    // The font and pen set below must not carry over to whatever is painted next with this
    // painter, so both paths end at the restore.
    painter->save();
    painter->setFont(option.font);
    if (m_placement == Placement::Right) {
        // The row's background and selection as the list draws them, the key over it.
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        // Must follow initStyleOption, which fills in the text; left there, the style would draw
        // the key a second time.
        background.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
        const QRect text = bounds.adjusted(0, kTopGap, -kRightGap, 0);
        // Selection does not change the pen here, unlike in the other path.
        painter->setPen(TypeColour(key));
        painter->drawText(text, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, key);
    } else {
        const QPalette::ColorGroup group =
            option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
        painter->fillRect(bounds, option.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(selected ? option.palette.color(group, QPalette::HighlightedText) : TypeColour(key));
        const QRect text = bounds.adjusted(kLeftGap, kTopGap, 0, 0);
        // The key is fitted to what the left gap leaves: 48 pixels in a cell 50 wide.
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          FittedText(option.fontMetrics, key, text.width()));
    }
    painter->restore();
}

QSize StatKeyDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const QString key = index.data(Qt::DisplayRole).toString();
    const QFontMetrics metrics(option.font);
    // The same for both placements: a key 30 wide in a font 14 high asks for 40 by 18.
    return QSize(metrics.horizontalAdvance(key) + kLeftGap + kRightGap + 4, metrics.height() + kTopGap + 2);
}
