#pragma once

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

class QMenu;
class QTimer;

// The notification-area icon (TSystray). A single click is told only once the user's double-click time has passed
// without a second click, so that a double click never also counts as a single one. Where the desktop has no
// notification area there is no icon and no balloon, and nothing is said about it.
class TrayIcon final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayIcon)

public:
    enum class BalloonIcon { bitNone, bitInfo, bitWarning, bitError };
    static constexpr int kMaxHintLength = 127;
    static constexpr int kMaxBalloonTextLength = 255;
    static constexpr int kMaxBalloonTitleLength = 63;
    static constexpr int kBalloonMilliseconds = 3000;

    explicit TrayIcon(QObject *parent = nullptr);

    QString Hint() const { return m_icon->toolTip(); }
    void SetHint(const QString &hint);
    /// An icon without a picture stands for the application's icon.
    void SetIcon(const QIcon &icon);
    /// Shown on a right click.
    void SetPopupMenu(QMenu *menu);
    bool Enabled() const { return m_enabled; }
    /// True puts the icon in the notification area, false takes it away.
    void SetEnabled(bool enabled);
    /// True while the icon sits in a notification area, so that a window hidden there can be brought back.
    bool IsPresent() const;

    void ShowBalloon(const QString &title, const QString &text, BalloonIcon icon);

signals:
    /// The left button, once the double-click time passed without a second click.
    void LeftClick();
    void DoubleClick();
    void RightClick();
    void MiddleClick();
    void BalloonClick();

private:
    void Activated(QSystemTrayIcon::ActivationReason reason);
    void ClickTimeout();

    QSystemTrayIcon *m_icon = nullptr;
    QTimer *m_clickTimer = nullptr;
    bool m_enabled = false;
};
