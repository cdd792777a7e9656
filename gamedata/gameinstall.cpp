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
    if (folder.trimmed().isEmpty())
        return {};
    return QDir::cleanPath(QDir::fromNativeSeparators(folder.trimmed()));
}

QString JoinPath(const QString &base, QStringView component) {
    return base.endsWith(u'/') ? base + component.toString() : base + u'/' + component.toString();
}

// Creates the folder if needed and proves that a file can be written in it: QFileInfo::isWritable says nothing
// reliable about network shares and read-only mounts.
bool IsUsableFolder(const QString &folder) {
    if (!QDir().mkpath(folder))
        return false;
    QTemporaryFile probe(JoinPath(folder, u"probe_XXXXXX"));
    return probe.open();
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
    if (folder.isEmpty() || language.isEmpty())
        game = FindRegisteredGame(m_environment);
    if (!folder.isEmpty()) {
        game.installDir = folder;
        game.winePrefix.clear();
    }
    if (!language.isEmpty() && game.IsFound())
        game.language = language;
    return game;
}

QString ResolvePathIgnoringCase(const QString &baseDir, QStringView relativePath) {
    if (baseDir.isEmpty())
        return {};
    QString current = baseDir;
    const auto isSeparator = [](QChar c) {
        return c == u'/' || c == u'\\';
    };
    qsizetype start = 0;
    while (start <= relativePath.size()) {
        qsizetype end = start;
        while (end < relativePath.size() && !isSeparator(relativePath[end]))
            ++end;
        const QStringView component = relativePath.sliced(start, end - start);
        start = end + 1;
        if (component.isEmpty() || component == u".")
            continue;
        const QString exact = JoinPath(current, component);
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        const QStringList entries =
            QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        QString match;
        for (const QString &entry : entries) {
            if (entry.compare(component, Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        }
        if (match.isEmpty())
            return {};
        current = JoinPath(current, match);
    }
    return current;
}

QString GameFilePath(const QString &installDir, QStringView relativePath) {
    if (installDir.isEmpty())
        return {};
    const QString resolved = ResolvePathIgnoringCase(installDir, relativePath);
    if (!resolved.isEmpty())
        return resolved;
    QString plain = relativePath.toString();
    plain.replace(u'\\', u'/');
    while (plain.startsWith(u'/'))
        plain.remove(0, 1);
    return JoinPath(installDir, plain);
}

bool IsExpansionInstalled(const QString &installDir) {
    return QFileInfo(GameFilePath(installDir, kExpansionMarkerFile)).isFile();
}

QString ImageCacheFolder() {
    return ImageCacheFolderIn(QCoreApplication::applicationDirPath(),
                              QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
}

QString ImageCacheFolderIn(const QString &programDir, const QString &userCacheDir) {
    for (const QString &parent : {programDir, userCacheDir}) {
        if (parent.isEmpty())
            continue;
        const QString folder = JoinPath(parent, u"sentrel_cache");
        if (IsUsableFolder(folder))
            return folder + u'/';
    }
    return {};
}
