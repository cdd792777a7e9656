#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <chrono>
#include <optional>

/// Where and when the hover thumbnail panel shows, apart from the widget: the panel opens beside the mouse on the
/// side that keeps it inside the window, hides itself after a delay, and does not pop up again at the place where
/// it last hid itself.
class ThumbnailPlacement {
public:
    static constexpr int kMouseOffset = 10;
    static constexpr std::chrono::milliseconds kAutoHideDelay{2000};

    /// Name of the "JPG" resource to show for a hovered item's key, or nothing when the ShowHint option is off.
    static std::optional<QString> ResourceName(const QString &key, bool showHint);

    /// The hovered row, top and bottom in the client area's coordinates: the panel keeps clear of it.
    struct RowBand {
        int top = 0;
        int bottom = 0;
    };

    /// Top-left of a panel of `panel` size for the mouse at `mouse`, in a window client area of `client` size;
    /// with a `row`, the panel goes below that row (above it where there is no room below), never over it.
    static QPoint PanelPosition(QPoint mouse, QSize panel, QSize client, std::optional<RowBand> row = std::nullopt);

    struct Move {
        QPoint position;
        /// Make the panel visible and (re)start the auto-hide timer.
        bool show = false;
    };

    /// The panel moves beside the mouse; it shows unless that spot shares a coordinate with the place where the
    /// timer last hid it. A panel already showing keeps its timer running, so it always hides in the end.
    Move Hover(QPoint mouse, QSize panel, QSize client, std::optional<RowBand> row = std::nullopt);

    /// The auto-hide timer fired: the panel hides and its place is remembered.
    void AutoHidden();
    /// The panel was hidden otherwise (mouse over the thumbnail, button pressed or released): nothing remembered.
    void Hidden();

    bool Visible() const { return m_visible; }
    QPoint Position() const { return m_position; }
    QPoint RememberedPosition() const { return m_remembered; }

private:
    QPoint m_position;
    QPoint m_remembered;
    bool m_visible = false;
};
