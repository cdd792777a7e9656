// The game program is started directly, in its own folder as its shortcuts do.

#include "shell/gamelauncher.h"

#include <QDir>

GameCommand GameCommandFor(const GameInstall &game, const QString &executable, const QStringList &parameters) {
    GameCommand command;
    command.program = QDir::toNativeSeparators(executable);
    command.arguments = parameters;
    command.workingDirectory = QDir::toNativeSeparators(game.installDir);
    return command;
}

QString MissingGameRunnerText() {
    return QString();
}
