#pragma once

#include <QWidget>

// The squad page, "HUD_TEXT_MENU_SPAWN_SQUAD_SQUAD" (tsSquad): the roster beside the scoreboard.
class SquadTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SquadTab)

public:
    explicit SquadTab(QWidget *parent = nullptr);
};
