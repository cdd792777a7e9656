#pragma once

#include <QStyledItemDelegate>

/// Draws the squad scoreboard: the row's caption in the first column, and each member cell's picture (rank
/// insignia, country flag) or text right-aligned, on one line with an ellipsis when it does not fit, over the
/// list's background.
class SquadScoreboardDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SquadScoreboardDelegate)

public:
    static constexpr int kCaptionLeft = 3;
    static constexpr int kCaptionRightMargin = 6;
    static constexpr int kCellPadding = 3;
    /// A picture's left edge lies this far left of its cell's right edge.
    static constexpr int kPictureOffset = 19;

    /// `shownTextRole` and `pictureRole` are the roles of a member cell's text and picture.
    SquadScoreboardDelegate(int shownTextRole, int pictureRole, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_shownTextRole;
    int m_pictureRole;
};
