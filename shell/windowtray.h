#pragma once

#include "shell/trayclickrule.h"

#include <QObject>

class LocalizationCatalogue;
class QAction;
class QMenu;
class ShellCommands;
class TaskBarMenu;
class TrayIcon;

// The window's side of the notification area and of its taskbar button: the icon with its menu pmSystray, the
// taskbar menu with the same entries, minimising to the icon and coming back from it. Where the desktop has no
// notification area the window minimises as any other, since nothing could bring it back.
class WindowTray final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowTray)

public:
    /// `window` is the main window, and the parent.
    WindowTray(QWidget &window, ShellCommands &commands, const LocalizationCatalogue &catalogue);
    ~WindowTray() override;

    TrayIcon &Tray() const { return *m_tray; }
    QMenu &TrayMenu() const { return *m_trayMenu; }
    /// nullptr when another part of the process holds the taskbar menu already.
    TaskBarMenu *TaskBar() const { return m_taskBar; }

    /// aShowExecute: minimises the window while it is shown, shows it and brings it in front otherwise.
    void aShowExecute();
    /// aCloseExecute: closes the window as its close box does.
    void aCloseExecute();
    /// While a fetch runs the about window cannot open: it would hold the fetch up.
    void SetBusy(bool busy);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillMenu(QMenu &menu, const QStringList &names);
    void MenuPopup(QMenu *menu);
    void TrayLeftClick();
    void TrayDoubleClick();
    void ShowWindow();
    void HideToTray();

    QWidget &m_window;
    ShellCommands &m_commands;
    const LocalizationCatalogue &m_catalogue;
    TrayIcon *m_tray = nullptr;
    QMenu *m_trayMenu = nullptr;
    TaskBarMenu *m_taskBar = nullptr;
    QAction *m_show = nullptr;
    QAction *m_close = nullptr;
    TrayClickRule m_clickRule;
};
