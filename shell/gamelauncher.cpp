#include "shell/gamelauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

QStringList GameParameters(GameMod mod) {
    QStringList parameters{u"+menu"_s, u"1"_s, u"+fullscreen"_s, u"1"_s};
    if (mod == GameMod::SpecialForces)
        parameters += {u"+modPath"_s, u"mods/xpack"_s, u"+ignoreAsserts"_s, u"1"_s};
    return parameters;
}

QString GameProgramPath(const GameInstall &game) {
    if (!game.IsFound())
        return QString();
    const QString path = GameFilePath(game.installDir, kGameProgramFile);
    return QFileInfo(path).isFile() ? path : QString();
}

bool StartGame(const GameInstall &game, GameMod mod) {
    const QString executable = GameProgramPath(game);
    if (executable.isEmpty())
        return false;
    const GameCommand command = GameCommandFor(game, executable, GameParameters(mod));
    // Looked up here, so that a missing wine fails now instead of in a child nobody watches.
    const QString program =
        QDir::isAbsolutePath(command.program) ? command.program : QStandardPaths::findExecutable(command.program);
    if (program.isEmpty())
        return false;

    QProcess process;
    process.setProgram(program);
    process.setArguments(command.arguments);
    process.setWorkingDirectory(command.workingDirectory);
    if (!command.winePrefix.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"WINEPREFIX"_s, command.winePrefix);
        process.setProcessEnvironment(environment);
    }
    // The game and wine talk a lot on their output; none of it is for the user of this program.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}
