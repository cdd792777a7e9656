#pragma once

#include "gamedata/thumbnailplacement.h"

#include <QFrame>
#include <QHash>
#include <QPixmap>

class QLabel;
class QTimer;

/// The hover thumbnail panel pnlHint: a picture of the program's own ("JPG" resources) shown beside the mouse
/// pointer over a row, in imgThumbnail, and hidden again by tmrHintAutoHide, by a mouse button, or when the pointer
/// reaches the panel itself. It lives on the main window, above its pages.
class ThumbnailPanel final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThumbnailPanel)

public:
    explicit ThumbnailPanel(QWidget *window);

    /// Shows the resource `key` beside `mouse` (in the window's coordinates), on the side that keeps it inside the
    /// window; nothing when `showHint` (the ShowHint option) is off. A resource that does not exist keeps the
    /// panel's picture and tells the status bar. `row`, the hovered row in the window's coordinates, is kept clear.
    void ShowResourceThumbnail(const QString &key, const QPoint &mouse, bool showHint,
                               std::optional<ThumbnailPlacement::RowBand> row = std::nullopt);
    /// Hides the panel (a mouse button in a list): its place is not remembered.
    void HidePanel();

    QTimer *AutoHideTimer() const { return m_autoHide; }
    const QPixmap &Picture() const { return m_picture; }

signals:
    /// "Unknown ressource...": the status bar text of a thumbnail the program does not carry.
    void StatusText(const QString &text);

protected:
    void enterEvent(QEnterEvent *event) override;

private:
    void AutoHide();

    QLabel *m_image = nullptr;
    QTimer *m_autoHide = nullptr;
    ThumbnailPlacement m_placement;
    QPixmap m_picture;
    QHash<QString, QPixmap> m_decoded; // by lower-case resource name; the pointer asks for the same ones often
};
