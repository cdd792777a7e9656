// The game's registry key as a Wine prefix keeps it: in the prefix's system.reg, which holds the local-machine
// root. A 64-bit prefix puts the keys of 32-bit programs under Wow6432Node.

#include "base/textcodec.h"
#include "gamedata/gameinstall.h"
#include "gamedata/winereg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView kWow64GameKey = u"Software\\Wow6432Node\\Electronic Arts\\EA Games\\Battlefield 2";
constexpr QStringView kGameKey = u"Software\\Electronic Arts\\EA Games\\Battlefield 2";
// Relative to a Steam library folder, not to the home folder.
constexpr QStringView kSteamAppPrefix = u"steamapps/compatdata/24860/pfx";
constexpr qint64 kMaxRegistryFileSize = 256LL * 1024 * 1024;
constexpr qint64 kMaxLibraryListSize = 4LL * 1024 * 1024;

std::optional<QByteArray> ReadSmallFile(const QString &path, qint64 limit) {
    QFile file(path);
    // The size is checked before reading, so an oversized file never reaches memory; the caller
    // sees it as it would a missing one.
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return std::nullopt;
    return file.readAll();
}

// The quoted strings and braces of a Valve key-values file, in order.
QStringList VdfTokens(QStringView text) {
    QStringList tokens;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QChar c = text[pos];
        if (c == u'{' || c == u'}') {
            tokens.append(QString(c));
            ++pos;
        } else if (c == u'"') {
            QString token;
            ++pos;
            while (pos < text.size() && text[pos] != u'"') {
                // A backslash makes the next character literal, so `\\` yields one backslash and
                // `\"` does not end the string.
                if (text[pos] == u'\\' && pos + 1 < text.size())
                    ++pos;
                token.append(text[pos++]);
            }
            // Steps over the closing quote. In an unterminated string this moves past the end,
            // which the outer loop's condition tolerates, and the partial token is kept.
            ++pos;
            tokens.append(token);
        } else if (c == u'/' && pos + 1 < text.size() && text[pos + 1] == u'/') {
            while (pos < text.size() && text[pos] != u'\n')
                ++pos;
        } else {
            // Whitespace and unquoted words yield no tokens.
            ++pos;
        }
    }
    return tokens;
}

// Library folders named in libraryfolders.vdf: "path" values of the current format, and the numbered values of
// the older one ("1" "/mnt/games/Steam").
QStringList SteamLibraryFolders(const QString &vdfPath) {
    const auto bytes = ReadSmallFile(vdfPath, kMaxLibraryListSize);
    if (!bytes)
        return {};
    const QStringList tokens = VdfTokens(DecodeText(*bytes));
    QStringList folders;
    qsizetype i = 0;
    while (i < tokens.size()) {
        const QString &key = tokens[i];
        if (key == u"}" || key == u"{" || i + 1 >= tokens.size()) {
            ++i;
            continue;
        }
        const QString &value = tokens[i + 1];
        if (value == u"{" || value == u"}") {
            // A key before "{" opens a section: both tokens are skipped and the section's contents
            // are read by this same loop, whatever the nesting. For `"libraryfolders" { "0" {
            // "path" "/mnt/a" } }` two such steps lead to the "path" pair. Before "}" only the key
            // is skipped, and the brace is handled on the next turn.
            i += value == u"{" ? 2 : 1;
            continue;
        }
        bool numbered = false;
        key.toUInt(&numbered);
        // Numeric keys also occur with values that are not folders; requiring an absolute path
        // keeps a pair such as "123" "456" out.
        if ((numbered || key.compare(u"path", Qt::CaseInsensitive) == 0) && QDir::isAbsolutePath(value))
            folders.append(value);
        i += 2;
    }
    return folders;
}

// The prefixes to look in, in order, each once.
QStringList CandidatePrefixes(const GameInstallEnvironment &environment) {
    QStringList prefixes;
    if (!environment.winePrefix.isEmpty())
        prefixes.append(environment.winePrefix);
    if (!environment.homeDir.isEmpty()) {
        const QString home = environment.homeDir;
        prefixes.append(home + u"/.wine"_s);
        // Both locations are tried because either may be a link to the other; the duplicates this
        // brings are dropped below.
        for (const QString &steamRoot : {home + u"/.steam/steam"_s, home + u"/.local/share/Steam"_s}) {
            QStringList libraries{steamRoot};
            libraries += SteamLibraryFolders(steamRoot + u"/steamapps/libraryfolders.vdf"_s);
            for (const QString &library : std::as_const(libraries))
                prefixes.append(library + u'/' + kSteamAppPrefix.toString());
        }
    }
    QStringList unique;
    QSet<QString> seen;
    for (const QString &prefix : std::as_const(prefixes)) {
        const QFileInfo info(prefix);
        // Resolving links gives one identity to two spellings of the same folder.
        // canonicalFilePath is empty for a missing path, which would make all missing prefixes
        // look alike, hence the cleaned path for those.
        const QString identity = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(prefix);
        if (!seen.contains(identity)) {
            seen.insert(identity);
            unique.append(prefix);
        }
    }
    return unique;
}

// The folder in `prefix` that a Windows path such as "C:\Program Files\EA Games\Battlefield 2" names, resolved
// without regard to letter case; empty when it is not there.
QString MapWindowsPath(const QString &prefix, QStringView windowsPath) {
    // Only paths with a drive letter can be mapped; network paths and relative ones give an empty
    // result.
    if (windowsPath.size() < 2 || windowsPath[1] != u':' || !windowsPath[0].isLetter())
        return {};
    const QChar drive = windowsPath[0].toLower();
    QString root = prefix + u"/dosdevices/"_s + drive + u':';
    if (!QFileInfo(root).isDir()) {
        // Only drive C has a fixed folder in the prefix to fall back on; other letters exist
        // solely as dosdevices entries.
        if (drive != u'c')
            return {};
        root = prefix + u"/drive_c"_s;
    }
    // Dropping "C:" leaves "\Program Files\...", whose leading backslash disappears when the path
    // is split into components.
    return ResolvePathIgnoringCase(root, windowsPath.sliced(2));
}

} // namespace

GameInstall FindRegisteredGame(const GameInstallEnvironment &environment) {
    // The order matters: within a prefix the Wow6432Node key is tried first, and the plain key
    // only when that one has no usable folder.
    const QStringList keys{kWow64GameKey.toString(), kGameKey.toString()};
    for (const QString &prefix : CandidatePrefixes(environment)) {
        const auto bytes = ReadSmallFile(prefix + u"/system.reg"_s, kMaxRegistryFileSize);
        if (!bytes)
            continue;
        const WineRegistry registry = WineRegistry::ParseBytes(*bytes, keys);
        for (const QString &key : keys) {
            const QString registered = registry.StringValue(key, u"InstallDir").value_or(QString());
            if (registered.isEmpty())
                continue;
            const QString folder = MapWindowsPath(prefix, registered);
            // A key can outlive the game's files, so an entry whose folder is gone does not end
            // the search; the next key or prefix gets its turn.
            if (folder.isEmpty() || !QFileInfo(folder).isDir())
                continue;
            GameInstall game;
            // Resolves the dosdevices link, so the stored folder does not run through a component
            // named "c:".
            game.installDir = QFileInfo(folder).canonicalFilePath();
            game.language = registry.StringValue(key, u"Language").value_or(QString());
            game.winePrefix = QDir::cleanPath(prefix);
            return game;
        }
    }
    return {};
}
