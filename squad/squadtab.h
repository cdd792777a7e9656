#pragma once

#include <QWidget>

// The squad page, "HUD_TEXT_MENU_SPAWN_SQUAD_SQUAD" (tsSquad): the roster beside the scoreboard.
class SquadTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SquadTab)

public:
    explicit SquadTab(QWidget *parent = nullptr);

    /// Rebuilds the squad scoreboard from the roster; the page has no roster yet, so there is nothing to rebuild.
    void GenerateSquad() { emit SquadGenerated(); }

signals:
    void SquadGenerated();
};
