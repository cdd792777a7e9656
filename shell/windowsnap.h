#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

class QTimer;
class QWidget;

/// Where a window whose frame is `frame` goes so that each of its edges that lies within `distance` pixels of an
/// edge of `area` sits on that edge; the left and top edges win over the right and bottom ones.
QPoint SnappedPosition(const QRect &frame, const QRect &area, int distance);

// Makes a window snap to the edges of its screen once the user has moved it near them.
class EdgeSnapper final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EdgeSnapper)

public:
    static constexpr int kSnapDistance = 20;
    /// The window system moves a dragged window in many small steps; it snaps once they stop.
    static constexpr int kSettleMilliseconds = 150;

    /// `window` is watched and is the parent.
    explicit EdgeSnapper(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Snap();

    QWidget &m_window;
    QTimer *m_settle = nullptr;
};
