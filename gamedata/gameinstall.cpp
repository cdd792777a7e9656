/*
 * Works out where the game is installed and in which language, turns the game's file names into
 * paths on this disk, and picks a writable folder for cached images. The locator merges the
 * settings overrides with what FindRegisteredGame reports. The path functions take the install
 * folder as an argument and keep nothing between calls, so each call looks at the disk again.
 */
#include "gamedata/gameinstall.h"

#include "gamedata/gamesettingskeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

QString CleanFolder(const QString &folder) {
    // A folder of blanks counts as unset; without this test it would become a path and win over
    // the registration.
    if (folder.trimmed().isEmpty())
        return {};
    return QDir::cleanPath(QDir::fromNativeSeparators(folder.trimmed()));
}

QString JoinPath(const QString &base, QStringView component) {
    // A root such as "/" already ends in a separator, and a second one would give "//name".
    return base.endsWith(u'/') ? base + component.toString() : base + u'/' + component.toString();
}

// Creates the folder if needed and proves that a file can be written in it: QFileInfo::isWritable says nothing
// reliable about network shares and read-only mounts.
bool IsUsableFolder(const QString &folder) {
    if (!QDir().mkpath(folder))
        return false;
    // The X's are replaced by a unique name, so no existing file is touched, and the probe is
    // deleted when it goes out of scope.
    QTemporaryFile probe(JoinPath(folder, u"probe_XXXXXX"));
    return probe.open();
}

// Folders copied from Windows may hold names that differ only in letter case ("mods" and "Mods"), which Windows
// sees as one folder: every spelling is tried, the exact one first.
QString ResolveComponents(const QString &current, const QStringList &components, qsizetype index) {
    // Each component was found on disk before the search went deeper; with no components at all,
    // the base folder comes back without an existence test.
    if (index == components.size())
        return current;
    const QString &component = components[index];
    const QString exact = JoinPath(current, component);
    if (QFileInfo::exists(exact)) {
        QString resolved = ResolveComponents(exact, components, index + 1);
        // An exact match can still be a dead end: for "mods/a.zip" with the file only under
        // "Mods", the search through "mods" returns empty and the loop below goes on to "Mods".
        if (!resolved.isEmpty())
            return resolved;
    }
    const QStringList entries =
        QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry == component || entry.compare(component, Qt::CaseInsensitive) != 0)
            continue;
        QString resolved = ResolveComponents(JoinPath(current, entry), components, index + 1);
        if (!resolved.isEmpty())
            return resolved;
    }
    return {};
}

} // namespace

GameInstallEnvironment GameInstallEnvironment::FromSystem(const QSettings &settings) {
    GameInstallEnvironment environment;
    environment.homeDir = QDir::homePath();
    environment.winePrefix = qEnvironmentVariable("WINEPREFIX");
    environment.folderOverride = settings.value(kGameFolderKey).toString();
    environment.languageOverride = settings.value(kGameLanguageKey).toString();
    return environment;
}

GameInstallLocator::GameInstallLocator(GameInstallEnvironment environment)
    : m_environment(std::move(environment)) {}

GameInstall GameInstallLocator::Locate() const {
    const QString folder = CleanFolder(m_environment.folderOverride);
    const QString language = m_environment.languageOverride.trimmed();
    GameInstall game;
    // The registration is looked up only if an override is missing, as it can mean reading large
    // registry files.
    if (folder.isEmpty() || language.isEmpty())
        game = FindRegisteredGame(m_environment);
    if (!folder.isEmpty()) {
        game.installDir = folder;
        // The prefix belongs to the registered folder and says nothing about the overriding one.
        game.winePrefix.clear();
    }
    // A language without a folder is dropped, so that a game not found stays empty throughout.
    if (!language.isEmpty() && game.IsFound())
        game.language = language;
    return game;
}

QString ResolvePathIgnoringCase(const QString &baseDir, QStringView relativePath) {
    if (baseDir.isEmpty())
        return {};
    QString path = relativePath.toString();
    path.replace(u'\\', u'/');
    QStringList components = path.split(u'/', Qt::SkipEmptyParts);
    components.removeAll(u"."_s);
    return ResolveComponents(baseDir, components, 0);
}

QString GameFilePath(const QString &installDir, QStringView relativePath) {
    if (installDir.isEmpty())
        return {};
    const QString resolved = ResolvePathIgnoringCase(installDir, relativePath);
    if (!resolved.isEmpty())
        return resolved;
    QString plain = relativePath.toString();
    plain.replace(u'\\', u'/');
    // JoinPath adds its own separator: "\mods\a.zip" becomes "mods/a.zip" before joining.
    while (plain.startsWith(u'/'))
        plain.remove(0, 1);
    return JoinPath(installDir, plain);
}

bool IsExpansionInstalled(const QString &installDir) {
    // GameFilePath returns a path even for a missing file, so the test has to be made on the disk;
    // isFile also turns down a folder of that name.
    return QFileInfo(GameFilePath(installDir, kExpansionMarkerFile)).isFile();
}

QString ImageCacheFolder() {
    return ImageCacheFolderIn(QCoreApplication::applicationDirPath(),
                              QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
}

QString ImageCacheFolderIn(const QString &programDir, const QString &userCacheDir) {
    for (const QString &parent : {programDir, userCacheDir}) {
        // An empty parent would make JoinPath yield "/sentrel_cache", a folder at the file
        // system's root.
        if (parent.isEmpty())
            continue;
        const QString folder = JoinPath(parent, u"sentrel_cache");
        if (IsUsableFolder(folder))
            return folder + u'/';
    }
    return {};
}
