#pragma once

#include <QString>
#include <QStringView>

class QSettings;

// Finding the installed game and naming its files. Paths inside the program use '/'; the game's own names
// (archive paths of the sound table) may use '\', which GameFilePath accepts as well.

inline constexpr QStringView kArrowCursorFile = u"mods/bf2/menu/External/FlashMenu/Cursor/cursor_arrow.ani";
inline constexpr QStringView kBusyCursorFile = u"mods/bf2/menu/External/FlashMenu/Cursor/cursor_busy.ani";
inline constexpr QStringView kWaitCursorFile = u"mods/bf2/menu/External/FlashMenu/Cursor/cursor_wait.ani";
inline constexpr QStringView kTextCursorFile = u"mods/bf2/menu/External/FlashMenu/Cursor/cursor_text.ani";
inline constexpr QStringView kLocalizationFolder = u"mods/bf2/Localization";
inline constexpr QStringView kExpansionMarkerFile = u"mods/xpack/Common_client.zip";
inline constexpr QStringView kExpansionObjectsFile = u"mods/xpack/Objects_client.zip";
inline constexpr QStringView kGameProgramFile = u"BF2.exe";

/// What the lookup is allowed to look at, so that it can run against a made-up home folder.
struct GameInstallEnvironment {
    QString homeDir;          ///< the user's home folder (Wine prefix and Steam library lookup)
    QString winePrefix;       ///< $WINEPREFIX, empty when unset
    QString folderOverride;   ///< settings kGameFolderKey, empty when unset
    QString languageOverride; ///< settings kGameLanguageKey, empty when unset

    /// The running process's home folder and environment with the override values of `settings`.
    static GameInstallEnvironment FromSystem(const QSettings &settings);
};

/// The installed game as found; everything empty when there is none.
struct GameInstall {
    QString installDir; ///< folder on this machine, '/' separators, no trailing '/'; empty when not found
    QString language;   ///< the "Language" value of the game's key, e.g. "English"
    QString winePrefix; ///< Wine prefix the key was read from; empty on Windows and with the override

    bool IsFound() const { return !installDir.isEmpty(); }
};

/// The game registered on this machine, without any settings override: the registry key on Windows, the key in
/// a Wine prefix's system.reg elsewhere. One implementation per platform.
GameInstall FindRegisteredGame(const GameInstallEnvironment &environment);

/// Finds the game: the settings override (folder, language) wins over the registration; each of the two
/// values is overridden on its own.
class GameInstallLocator {
public:
    explicit GameInstallLocator(GameInstallEnvironment environment);

    GameInstall Locate() const;

private:
    GameInstallEnvironment m_environment;
};

/// Path of `relativePath` ('/' or '\' separated) under `baseDir` with every component matched without regard to
/// letter case, since files copied from Windows differ in case; the exact spelling wins, and folders whose names
/// differ only in case are all searched. Empty when no such file or folder exists.
QString ResolvePathIgnoringCase(const QString &baseDir, QStringView relativePath);

/// Path of a game file named relative to the install folder ('/' or '\' separated), resolved without regard to
/// letter case. When the file does not exist the plain joined path is returned, so existence tests fail; with an
/// empty install folder the result is empty.
QString GameFilePath(const QString &installDir, QStringView relativePath);

/// True when the expansion's marker archive exists. Evaluated on every call.
bool IsExpansionInstalled(const QString &installDir);

/// The image cache folder with a trailing '/', created if missing: "sentrel_cache" beside the executable when it
/// can be written there, else "sentrel_cache" in the per-user cache folder. Empty when neither can be created.
QString ImageCacheFolder();

/// ImageCacheFolder with the two candidate parent folders given.
QString ImageCacheFolderIn(const QString &programDir, const QString &userCacheDir);
