// The game's registry key under the local-machine root, read through the 32-bit view as the game is a 32-bit
// program.

#include "gamedata/gameinstall.h"

#include <QDir>
#include <QSettings>

using namespace Qt::StringLiterals;

GameInstall FindRegisteredGame(const GameInstallEnvironment &) {
    const QSettings key(u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Electronic Arts\\EA Games\\Battlefield 2"_s,
                        QSettings::Registry32Format);
    const QString registered = key.value(u"InstallDir").toString().trimmed();
    if (registered.isEmpty())
        return {};
    GameInstall game;
    game.installDir = QDir::cleanPath(QDir::fromNativeSeparators(registered));
    game.language = key.value(u"Language").toString();
    return game;
}
