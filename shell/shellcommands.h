#pragma once

#include "shell/gamelauncher.h"
#include "shell/updatecheck.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <chrono>

class GameCursors;
class LogoPanel;
class MagnifierWindow;
class MessageDialogs;
class ToolPanel;
struct Services;

// The small commands around the main window: the update check, the about window, the options, the web pages, the
// game's launch, the screenshot, transparency and the magnifier. Dialogs are created when asked for.
class ShellCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShellCommands)

public:
    /// Opacity of the see-through window, of 255.
    static constexpr int kAlphaBlendValue = 196;

    /// `window` is the main window, and the parent; the others must outlive it.
    ShellCommands(Services &services, MessageDialogs &messages, const GameCursors &cursors, QWidget &window);

    /// Wires the tool buttons and the header's logos.
    void Attach(ToolPanel &tools, LogoPanel &logos);

    /// Set at start-up: the check for a newer version is still due before the next fetch.
    bool IsVersionCheckPending() const { return m_versionCheckPending; }
    void SetVersionCheckPending(bool pending) { m_versionCheckPending = pending; }
    /// Asks the maker's site for the current version; when it differs, offers to open the product page. True when
    /// it differed. Says nothing when the check fails or is switched off.
    bool CheckForUpdate();
    void SetUpdateCheckTimeLimit(std::chrono::milliseconds limit) { m_updateCheckTimeLimit = limit; }

    void About();
    /// Shows the options; confirmed, applies and stores them.
    void Options();
    /// Tells what a save of the settings could not write (Settings::WriteError), each cause once a run.
    void TellNotSaved(const QStringList &errors);
    void OpenProductPage();
    void OpenHelpPage();
    /// The help page; with Ctrl held, the independent statistics site.
    void Help(Qt::KeyboardModifiers modifiers);
    /// Asks first; nothing happens when the game program is missing.
    void PlayGame(GameMod mod);
    /// The window, as the screen shows it, to the clipboard.
    void ScreenShot();
    void ToggleTransparency();
    bool IsTransparent() const { return m_transparent; }
    /// Opens the magnifier, or brings the open one in front.
    void Magnify();
    MagnifierWindow *Magnifier() const;

signals:
    /// Options were confirmed; `autoRefreshSwitchedOn` when the hourly refresh was off before.
    void OptionsApplied(bool autoRefreshSwitchedOn);
    void TransparencyChanged(bool transparent);

private:
    QCursor Arrow() const;

    Services &m_services;
    MessageDialogs &m_messages;
    const GameCursors &m_cursors;
    QWidget &m_window;
    bool m_versionCheckPending = true;
    std::chrono::milliseconds m_updateCheckTimeLimit = kUpdateCheckTimeLimit;
    bool m_transparent = false;
    QPointer<MagnifierWindow> m_magnifier;
    QSet<QString> m_toldWriteErrors;
};
