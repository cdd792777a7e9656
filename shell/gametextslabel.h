#pragma once

#include <QLabel>

class QSettings;
struct GameInstall;
struct LocalizationLoadResult;

// lblTexts in the status bar: which texts the window speaks, the game's (and in which language) or the built-in
// English ones, with what is missing and the game's folder in its tool tip.
class GameTextsLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GameTextsLabel)

public:
    explicit GameTextsLabel(QWidget *parent = nullptr);

    void Show(const LocalizationLoadResult &loaded, const GameInstall &game);
};

/// Whether the warning of missing game texts is due, remembering in `store` that it was given: once for a game folder
/// and language, not at every start, since an autostart at log-on would hold the auto-load and the hourly refresh
/// until someone pressed OK. The label keeps saying it.
bool GameTextsWarningDue(QSettings &store, const GameInstall &game, bool warning);
