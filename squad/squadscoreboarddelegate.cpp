/*
 * Paints and measures the scoreboard's cells: column 0 from the display role, the member columns
 * from the two roles given to the constructor, where a picture wins over text. Both methods use
 * the same margins, so a column as wide as its largest size hint has room for its texts.
 */
#include "squad/squadscoreboarddelegate.h"

#include "widgets/fittedtext.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {
constexpr int kMinimumRowHeight = 18;
} // namespace

SquadScoreboardDelegate::SquadScoreboardDelegate(int shownTextRole, int pictureRole, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_shownTextRole(shownTextRole)
    , m_pictureRole(pictureRole) {}

// The base class's paint is not called, so a selected or focused cell looks like any other.
void SquadScoreboardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const {
    const QRect cell = option.rect;
    painter->save();
    painter->fillRect(cell, option.palette.brush(QPalette::Base));
    painter->setPen(option.palette.color(QPalette::Text));
    painter->setFont(option.font);
    const QFontMetrics metrics(option.font);
    if (index.column() == 0) {
        const QRect text = cell.adjusted(kCaptionLeft, 0, -kCaptionRightMargin, 0);
        // A column narrower than its margins gives a negative width: 5 pixels less 3 and 6 is -4,
        // which counts as 0.
        const QString caption = FittedText(metrics, index.data(Qt::DisplayRole).toString(), std::max(0, text.width()));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    } else {
        const QPixmap picture = index.data(m_pictureRole).value<QPixmap>();
        const QString shown = index.data(m_shownTextRole).toString();
        if (!picture.isNull()) {
            // QRect::right() is one less than the true edge, hence the + 1: a cell at 100, 60
            // wide, puts the picture at 141. It is drawn unscaled from the cell's top.
            painter->drawPixmap(cell.right() + 1 - kPictureOffset, cell.top(), picture);
        } else if (!shown.isEmpty()) {
            const QRect text = cell.adjusted(kCellPadding, 0, -kCellPadding, 0);
            // drawText takes "&" literally unless asked to show mnemonics.
            painter->drawText(text, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                              FittedText(metrics, shown, std::max(0, text.width())));
        }
    }
    painter->restore();
}

QSize SquadScoreboardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const QFontMetrics metrics(option.font);
    int width = 0;
    if (index.column() == 0) {
        width = metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + kCaptionLeft + kCaptionRightMargin;
    } else {
        const QPixmap picture = index.data(m_pictureRole).value<QPixmap>();
        // Measures the whole text, before any shortening: 40 pixels of text ask for 46. A picture
        // asks for its offset, whatever its own width.
        width = picture.isNull() ? metrics.horizontalAdvance(index.data(m_shownTextRole).toString()) + 2 * kCellPadding
                                 : kPictureOffset;
    }
    return {width, std::max(kMinimumRowHeight, metrics.height() + 4)};
}
