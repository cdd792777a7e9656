#pragma once

#include <QStyledItemDelegate>

/// Draws a stat key in its type colour: right-aligned, 4 pixels from the right and 2 from the top (the key column
/// of the chart value lists), or 2 pixels in from the left and the top on the row's own background, in the
/// highlight colours when the row is selected (the captions of the chart query).
class StatKeyDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatKeyDelegate)

public:
    enum class Placement { Right, Left };

    explicit StatKeyDelegate(Placement placement, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    Placement m_placement;
};
