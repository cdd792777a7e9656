#pragma once

#include "gamedata/gameinstall.h"

#include <QString>
#include <QStringList>

// Starting the installed game: the game itself or its Special Forces expansion.

enum class GameMod { Battlefield2, SpecialForces };

/// What starts the game on this platform: a program with its arguments in a working folder, and the Wine prefix it
/// runs in (empty: whatever the environment says).
struct GameCommand {
    QString program;
    QStringList arguments;
    QString workingDirectory;
    QString winePrefix;
};

/// The game's parameters: the menu in full screen, and for the expansion its mod path.
QStringList GameParameters(GameMod mod);

/// How this platform starts the game program `executable` with `parameters`: the program itself on Windows,
/// through wine in the prefix the game was found in elsewhere. One implementation per platform.
GameCommand GameCommandFor(const GameInstall &game, const QString &executable, const QStringList &parameters);

/// What the user needs to do when the program that runs the game on this platform is missing (Wine elsewhere than
/// on Windows); empty when it is there. One implementation per platform.
QString MissingGameRunnerText();

/// The game program (BF2.exe) of the install, found without regard to letter case; empty when there is none.
QString GameProgramPath(const GameInstall &game);

/// Starts the game detached from the program, with an argument list and never through a shell. False when the game
/// program or the program that runs it is missing, or the start failed.
bool StartGame(const GameInstall &game, GameMod mod);
