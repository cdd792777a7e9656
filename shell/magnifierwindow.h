#pragma once

#include <QPixmap>
#include <QWidget>

class QTimer;

// A small always-on-top window showing the screen around the mouse pointer enlarged. The wheel or + and - change
// the enlargement; Escape closes it.
class MagnifierWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MagnifierWindow)

public:
    static constexpr int kMinZoom = 2;
    static constexpr int kMaxZoom = 8;
    static constexpr int kDefaultZoom = 3;
    static constexpr int kRefreshMilliseconds = 50;

    explicit MagnifierWindow(QWidget *parent = nullptr);

    int Zoom() const { return m_zoom; }
    void SetZoom(int zoom);
    /// Shows the screen around `centre` (global coordinates) now.
    void Refresh(const QPoint &centre);

    /// The part of `screen` (global coordinates) that a view of `view` pixels shows enlarged `zoom` times around
    /// `centre`, moved inside the screen where it would stick out.
    static QRect SourceRect(const QPoint &centre, const QSize &view, int zoom, const QRect &screen);

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Follow();

    QTimer *m_timer = nullptr;
    QPixmap m_view;
    QPoint m_lastCentre;
    int m_zoom = kDefaultZoom;
};
