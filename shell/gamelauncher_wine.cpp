// The game is a Windows program: wine runs it, in the prefix whose registry named it.

#include "shell/gamelauncher.h"

using namespace Qt::StringLiterals;

GameCommand GameCommandFor(const GameInstall &game, const QString &executable, const QStringList &parameters) {
    GameCommand command;
    command.program = u"wine"_s;
    command.arguments = QStringList{executable} + parameters;
    command.workingDirectory = game.installDir;
    command.winePrefix = game.winePrefix;
    return command;
}
