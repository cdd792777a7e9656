/*
 * Paints, measures and fills one-column lists whose rows show a caption, a value at the right edge
 * and, where the row has them, an icon, a percentage and a flag. FillTwoColumnList stores each
 * StatRow in the roles of its item; painting and measuring read it back through the model index,
 * and StatRowOf through the item. The list's object name helps decide whether a percentage is
 * drawn, so it must be set before rows are filled or painted. TwoColumnListWidth builds on
 * sizeHint, which therefore has to follow the spacing used in paint.
 */
#include "presentation/twocolumndelegate.h"

#include "gamedata/resourcepictures.h"
#include "widgets/fittedtext.h"
#include "widgets/paintingpause.h"

#include <QHeaderView>
#include <QPainter>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kIconSize = 16;
constexpr int kMinimumRowHeight = 18;
constexpr int kCaptionGap = 8; // between an elided caption and the first text right of it

} // namespace

TwoColumnDelegate::TwoColumnDelegate(QList<QImage> icons, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_hasIconList(!icons.isEmpty()) {
    // A null image still takes a place in m_icons, as an empty pixmap, so that the icon numbers of
    // the rows keep matching their positions.
    m_icons.reserve(icons.size());
    for (const QImage &icon : std::as_const(icons))
        m_icons.append(icon.isNull() ? QPixmap() : QPixmap::fromImage(icon));
}

StatRow TwoColumnDelegate::RowAt(const QModelIndex &index) {
    StatRow row;
    row.caption = index.data(Qt::DisplayRole).toString();
    const QVariant icon = index.data(kIconRole);
    // An invalid variant would convert to 0 and select the first icon, hence the explicit -1.
    row.icon = icon.isValid() ? icon.toInt() : -1;
    row.values = index.data(kValuesRole).toStringList();
    row.data = index.data(kRowDataRole).value<RowDataPtr>();
    return row;
}

// The base class's paint is not called, so the background and the focus colour come from here
// alone.
void TwoColumnDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const StatRow row = RowAt(index);
    const QRect bounds = option.rect;
    // One past the last pixel: x 10 and width 200 give 210, where QRect::right() would give 209.
    const int right = bounds.x() + bounds.width();
    const int textTop = bounds.top() + TwoColumnLayout::kTextTop;
    const QString listName = option.widget ? option.widget->objectName() : QString();

    painter->save();
    painter->fillRect(bounds,
                      IsFocusedRow(option, index) ? QBrush(kFocusedRowColour) : option.palette.brush(QPalette::Base));

    QFont font = option.font;
    font.setBold(CaptionBold(row.data.get()));
    painter->setFont(font);
    painter->setPen(CaptionColour(row.data.get(), option.palette.color(QPalette::Text)));
    // Measured after the bold setting is applied, because the widths below must match the font
    // that is drawn.
    const QFontMetrics metrics(font);
    const int textHeight = bounds.bottom() + 1 - textTop;

    // Right-hand texts first: the caption gives way to them when the list is narrow.
    int captionLimit = right;
    int valueWidth = 0;
    if (!row.values.isEmpty()) {
        const QString &value = row.values.constFirst();
        valueWidth = metrics.horizontalAdvance(value);
        const QRect valueRect(bounds.x(), textTop, right - TwoColumnLayout::kValueRight - bounds.x(), textHeight);
        painter->drawText(valueRect, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, value);
        captionLimit = right - TwoColumnLayout::kValueRight - valueWidth;
    }
    // The percentage leaves its usual column once kValueRight + valueWidth + 8 exceeds
    // kPercentRight.
    if (DrawsPercentage(row, listName)) {
        const QString percentage = PercentageText(row);
        // A value too wide for its column pushes the percentage left rather than running into it.
        const int percentRight = std::min(right - TwoColumnLayout::kPercentRight,
                                          right - TwoColumnLayout::kValueRight - valueWidth - kCaptionGap);
        const QRect percentRect(bounds.x(), textTop, percentRight - bounds.x(), textHeight);
        painter->drawText(percentRect, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, percentage);
        captionLimit = std::min(captionLimit, percentRight - metrics.horizontalAdvance(percentage));
    }
    const QString flagCode = CountryFlagCode(row);
    if (!flagCode.isEmpty()) {
        const QPixmap flag = Flag(flagCode);
        if (!flag.isNull()) {
            // The flag's place depends on the value's width, so it shifts left as the value grows.
            const int flagLeft = right - valueWidth - TwoColumnLayout::kFlagLeft;
            painter->drawPixmap(flagLeft, bounds.top(), flag);
            captionLimit = std::min(captionLimit, flagLeft);
        }
    }

    // The icon's width is reserved even in rows without an icon, which keeps all captions of a
    // list aligned.
    const int iconWidth = m_hasIconList ? kIconSize : 0;
    const int captionLeft = bounds.x() + iconWidth + TwoColumnLayout::kCaptionIndent;
    const int captionWidth = captionLimit - kCaptionGap - captionLeft;
    // With a limit of 150 and a left edge of 20 the caption gets 150 - 8 - 20 = 122 pixels; at 0
    // or less it is left out.
    if (captionWidth > 0) {
        const QString caption = FittedText(metrics, row.caption, captionWidth);
        painter->drawText(QRect(captionLeft, textTop, captionWidth, textHeight),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
    }

    if (m_hasIconList && row.icon >= 0 && row.icon < m_icons.size() && !m_icons.at(row.icon).isNull())
        painter->drawPixmap(bounds.topLeft(), m_icons.at(row.icon));
    painter->restore();
}

QSize TwoColumnDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    QFont font = option.font;
    font.setBold(true); // bold rows must fit as well as plain ones
    const QFontMetrics metrics(font);
    const StatRow row = RowAt(index);
    const int valueWidth = row.values.isEmpty() ? 0 : metrics.horizontalAdvance(row.values.constFirst());
    // As paint() places them: the caption, then the percentage where there is one, then the value at the right.
    int right = TwoColumnLayout::kValueRight + valueWidth;
    if (DrawsPercentage(row, option.widget ? option.widget->objectName() : QString()))
        right = metrics.horizontalAdvance(PercentageText(row)) +
                std::max(TwoColumnLayout::kPercentRight, right + kCaptionGap);
    const int width = (m_hasIconList ? kIconSize : 0) + TwoColumnLayout::kCaptionIndent +
                      metrics.horizontalAdvance(row.caption) + kCaptionGap + right;
    // The minimum of 18 applies while the font height plus twice kTextTop is below 16.
    const int height = std::max(kMinimumRowHeight, metrics.height() + 2 * TwoColumnLayout::kTextTop + 2);
    return {width, height};
}

// Looks a flag up by its upper-case code, so "de" and "DE" share one entry. A failed load is
// cached as a null pixmap too, which spares later paints another attempt; callers must check for
// null.
QPixmap TwoColumnDelegate::Flag(const QString &code) const {
    const QString name = code.toUpper();
    const auto cached = m_flags.constFind(name);
    if (cached != m_flags.constEnd())
        return *cached;
    QImage picture;
    QPixmap flag;
    if (LoadResourcePng(name, picture))
        flag = QPixmap::fromImage(picture);
    m_flags.insert(name, flag);
    return flag;
}

QTreeWidget *CreateTwoColumnList(QWidget *parent, const QString &name, QList<QImage> icons) {
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(1);
    list->setHeaderHidden(true);
    list->header()->setStretchLastSection(true);
    list->setRootIsDecorated(false);
    list->setIndentation(0);
    // Valid because sizeHint derives the height from the font alone, never from the row's
    // contents.
    list->setUniformRowHeights(true);
    // Without selection, the current row is the only one to stand out, through IsFocusedRow.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::StrongFocus);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A view does not take ownership of its delegate, so the list is passed as the parent to
    // delete it.
    list->setItemDelegate(new TwoColumnDelegate(std::move(icons), list));
    return list;
}

// Compares row and parent but not the column. False without a view or while the view lacks
// keyboard focus.
bool IsFocusedRow(const QStyleOptionViewItem &option, const QModelIndex &index) {
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    if (!view || !view->hasFocus())
        return false;
    const QModelIndex current = view->currentIndex();
    return current.isValid() && current.row() == index.row() && current.parent() == index.parent();
}

// Counterpart of RowAt for callers holding an item; a null item gives a default StatRow. Both must
// read the roles that FillTwoColumnList writes.
StatRow StatRowOf(const QTreeWidgetItem *item) {
    StatRow row;
    if (!item)
        return row;
    row.caption = item->text(0);
    const QVariant icon = item->data(0, TwoColumnDelegate::kIconRole);
    row.icon = icon.isValid() ? icon.toInt() : -1;
    row.values = item->data(0, TwoColumnDelegate::kValuesRole).toStringList();
    row.data = item->data(0, TwoColumnDelegate::kRowDataRole).value<RowDataPtr>();
    return row;
}

// Values and percentages are painted from custom roles, so assistive tools would find only the
// caption without this text.
void SetAccessibleTexts(QTreeWidgetItem *item, int column, const QStringList &paintedTexts) {
    if (item)
        item->setData(column, Qt::AccessibleTextRole, AccessibleText(paintedTexts));
}

// Replaces all rows. Clearing deletes the old items, so pointers to them must not be kept across a
// call. The optional callback runs once per row, after its roles are set.
void FillTwoColumnList(QTreeWidget *list, const StatRowList &rows, const std::function<void()> &rowInserted) {
    if (!list)
        return;
    // Lives until the function returns, covering both the clearing and the inserts.
    const PaintingPause pause(list);
    list->clear();
    for (const StatRow &row : rows) {
        auto *item = new QTreeWidgetItem(list);
        item->setText(0, row.caption);
        item->setData(0, TwoColumnDelegate::kIconRole, row.icon);
        item->setData(0, TwoColumnDelegate::kValuesRole, row.values);
        item->setData(0, TwoColumnDelegate::kRowDataRole, QVariant::fromValue(row.data));
        SetAccessibleTexts(item, 0, PaintedTexts(row, list->objectName()) << EmphasisText(row.data.get()));
        if (rowInserted)
            rowInserted();
    }
}

// The cast is needed because QTreeView makes sizeHintForColumn protected; the virtual call still
// reaches its version. A negative hint counts as 0, and the frame is added on both sides: 150 with
// a frame of 1 gives 152. The list must not be null.
int TwoColumnListWidth(const QTreeWidget *list) {
    return std::max(0, static_cast<const QAbstractItemView *>(list)->sizeHintForColumn(0)) + 2 * list->frameWidth();
}
