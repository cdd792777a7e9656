#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

// The window's own commands beside the page tabs: about, options, the game's two launch buttons, screenshot,
// transparency, the maker's site, help and the magnifier.
class ToolPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToolPanel)

public:
    explicit ToolPanel(QWidget *parent = nullptr);

    QToolButton *Button(const QString &name) const;
    /// bbtnPlayBF2SF is there only while the expansion is installed.
    void SetExpansionShown(bool shown);
    /// The transparency button shows whether the window is see-through.
    void SetTransparent(bool transparent);
    /// While a fetch runs, what opens a dialog is off: a dialog opened inside the fetch would hold it up.
    void SetBusy(bool busy);

signals:
    void AboutClicked();
    void OptionsClicked();
    void PlayClicked();
    void PlayExpansionClicked();
    void ScreenShotClicked();
    void TransparencyClicked();
    void WebClicked();
    /// On release, with the keyboard modifiers held then.
    void HelpClicked(Qt::KeyboardModifiers modifiers);
    void MagnifyClicked();

private:
    QToolButton *m_transparency = nullptr;
    QToolButton *m_playExpansion = nullptr;
};

/// Runs `pressed` as soon as a mouse button goes down on one of the window's tool buttons (the pages' and the status
/// bar's), as the game's menus click.
void ConnectToolButtonPresses(QWidget &window, const std::function<void()> &pressed);
