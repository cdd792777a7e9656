#pragma once

#include <QDateTime>

/// Whether a click on the tray icon shows the window or hides it. A click while the window is in front hides it, a
/// click while it is hidden or behind other windows brings it to the front. Where clicking the icon takes the focus
/// from the window (Windows does), "in front" means that the program lost the focus less than a second ago.
class TrayClickRule final {
public:
    enum class Action { Show, Hide };

    /// The program lost the focus.
    void Deactivated(const QDateTime &now) { m_stamp = now; }
    /// The window went to the tray.
    void Minimized(const QDateTime &now) { m_stamp = now.addSecs(-1); }

    Action Click(bool windowShown, bool windowActive, const QDateTime &now);

private:
    QDateTime m_stamp;
};
