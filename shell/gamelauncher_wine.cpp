// The game is a Windows program: wine runs it, in the prefix whose registry named it.

#include "shell/gamelauncher.h"

#include <QStandardPaths>

using namespace Qt::StringLiterals;

GameCommand GameCommandFor(const GameInstall &game, const QString &executable, const QStringList &parameters) {
    GameCommand command;
    command.program = u"wine"_s;
    command.arguments = QStringList{executable} + parameters;
    command.workingDirectory = game.installDir;
    command.winePrefix = game.winePrefix;
    return command;
}

QString MissingGameRunnerText() {
    if (!QStandardPaths::findExecutable(u"wine"_s).isEmpty())
        return QString();
    return u"The game is a Windows program: starting it needs Wine, which is not installed. Install the \"wine\" "
           u"package of your distribution (on Debian: sudo apt install wine), then start the game again."_s;
}
