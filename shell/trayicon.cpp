/*
 * Wraps the platform's tray icon and tells its clicks apart. A left click starts a one-shot timer
 * and is passed on when that runs out; a double click stops the timer first, so the pending single
 * click is dropped. The icon stays out of sight until SetEnabled, and ShowBalloon stays silent
 * whenever IsPresent is false.
 */
#include "shell/trayicon.h"

#include <QGuiApplication>
#include <QMenu>
#include <QStyleHints>
#include <QTimer>

using namespace Qt::StringLiterals;

TrayIcon::TrayIcon(QObject *parent)
    : QObject(parent)
    , m_icon(new QSystemTrayIcon(this))
    , m_clickTimer(new QTimer(this)) {
    setObjectName(u"Systray"_s);
    m_icon->setObjectName(u"SystrayIcon"_s);
    m_icon->setIcon(QGuiApplication::windowIcon());
    m_clickTimer->setObjectName(u"tmrSystrayClick"_s);
    m_clickTimer->setSingleShot(true);
    connect(m_icon, &QSystemTrayIcon::activated, this, &TrayIcon::Activated);
    connect(m_icon, &QSystemTrayIcon::messageClicked, this, &TrayIcon::BalloonClick);
    connect(m_clickTimer, &QTimer::timeout, this, &TrayIcon::ClickTimeout);
}

void TrayIcon::SetHint(const QString &hint) {
    m_icon->setToolTip(hint.left(kMaxHintLength));
}

void TrayIcon::SetIcon(const QIcon &icon) {
    m_icon->setIcon(icon.isNull() ? QGuiApplication::windowIcon() : icon);
}

void TrayIcon::SetPopupMenu(QMenu *menu) {
    m_icon->setContextMenu(menu);
}

void TrayIcon::SetEnabled(bool enabled) {
    m_enabled = enabled;
    m_icon->setVisible(enabled);
}

bool TrayIcon::IsPresent() const {
    // The wish to show the icon is not enough: the desktop may have no tray, or its tray may go
    // away later.
    return m_enabled && m_icon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::ShowBalloon(const QString &title, const QString &text, BalloonIcon icon) {
    if (!IsPresent())
        return;
    // Indexed by the BalloonIcon value, so the order has to follow that enumeration: bitWarning is
    // 2 and gives Warning.
    static constexpr QSystemTrayIcon::MessageIcon kIcons[] = {QSystemTrayIcon::NoIcon, QSystemTrayIcon::Information,
                                                              QSystemTrayIcon::Warning, QSystemTrayIcon::Critical};
    m_icon->showMessage(title.left(kMaxBalloonTitleLength), text.left(kMaxBalloonTextLength), kIcons[int(icon)],
                        kBalloonMilliseconds);
}

void TrayIcon::Activated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    // Further triggers leave a running timer alone, so several within one interval give a single
    // LeftClick, counted from the first.
    case QSystemTrayIcon::Trigger:
        // The user's own double-click time, read when the click comes: it may have changed since start-up.
        if (!m_clickTimer->isActive())
            m_clickTimer->start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        break;
    case QSystemTrayIcon::DoubleClick:
        m_clickTimer->stop();
        emit DoubleClick();
        break;
    case QSystemTrayIcon::Context:
        emit RightClick();
        break;
    case QSystemTrayIcon::MiddleClick:
        emit MiddleClick();
        break;
    case QSystemTrayIcon::Unknown:
        break;
    }
}

void TrayIcon::ClickTimeout() {
    emit LeftClick();
}
