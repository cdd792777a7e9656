/*
 * Checks how the game is found on a Linux system and how files inside it are reached. Each test
 * builds a pretend home folder with Wine prefixes, Steam libraries or a bare game folder, hands
 * the locator an environment that points there, and reads back the folder, language and prefix it
 * settled on. Where several places could answer, each registers a different language, so the
 * language shows which one won. The later tests leave the locator and cover file lookup without
 * regard to letter case, the expansion marker and the image cache folder.
 */
#include "gamedata/gameinstall.h"
#include "gamedata/gamesettingskeys.h"
#include "tests/support/fakegameinstall.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using KeyPlace = FakeGameInstall::KeyPlace;

class TestGameInstall : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void FindsGameInWinePrefix_data();
    void FindsGameInWinePrefix();
    void WinePrefixVariableComesFirst();
    void SkipsPrefixWhoseGameFolderIsGone();
    void FindsSteamCopy_data();
    void FindsSteamCopy();
    void OverrideWins_data();
    void OverrideWins();
    void OverrideFromSettings();
    void NoGameIsEmpty_data();
    void NoGameIsEmpty();

    void GameFilesIgnoreLetterCase();
    void ExpansionMarker();
    void ImageCacheFolderBesideProgramOrPerUser();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Works inside m_dir's folder and is declared after it, so at the end it is destroyed before
    // that folder is removed.
    std::unique_ptr<FakeGameInstall> m_game;

    // Sets only the home folder. Prefix, folder and language override stay empty unless a test
    // fills them in, so the locator has to search by itself.
    GameInstallEnvironment Environment() const {
        GameInstallEnvironment environment;
        environment.homeDir = m_game->HomeDir();
        return environment;
    }
};

void TestGameInstall::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
}

// The order counts: the new folder must exist before the pretend game is given its path.
void TestGameInstall::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_game = std::make_unique<FakeGameInstall>(m_dir->path());
}

// The registered folder is what the registry says, the disk folder where the game really lies; the
// rows let the two differ in letter case, and one also ends in a backslash. The key sits either in
// the Wow64 branch or in the plain one.
void TestGameInstall::FindsGameInWinePrefix_data() {
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("vendorKey");
    QTest::addColumn<QString>("registeredDir");
    QTest::addColumn<QString>("diskDir");
    QTest::addColumn<bool>("dosDevices");

    QTest::newRow("64-bit prefix") << int(KeyPlace::Wow64) << u"EA Games"_s
                                   << u"C:\\Program Files (x86)\\EA Games\\Battlefield 2"_s
                                   << u"Program Files (x86)/EA Games/Battlefield 2"_s << true;
    QTest::newRow("32-bit prefix") << int(KeyPlace::Plain) << u"EA Games"_s
                                   << u"C:\\Program Files\\EA Games\\Battlefield 2"_s
                                   << u"Program Files/EA Games/Battlefield 2"_s << true;
    QTest::newRow("key and folders in other letter case")
        << int(KeyPlace::Wow64) << u"EA GAMES"_s << u"c:\\PROGRAM FILES (X86)\\EA Games\\BATTLEFIELD 2\\"_s
        << u"Program Files (x86)/ea games/Battlefield 2"_s << true;
    // With no dosdevices links to follow, drive C has to be taken as the prefix's drive_c folder.
    QTest::newRow("drive_c without dosdevices")
        << int(KeyPlace::Plain) << u"ea games"_s << u"C:\\Games\\BF2"_s << u"games/bf2"_s << false;
}

void TestGameInstall::FindsGameInWinePrefix() {
    QFETCH(int, place);
    QFETCH(QString, vendorKey);
    QFETCH(QString, registeredDir);
    QFETCH(QString, diskDir);
    QFETCH(bool, dosDevices);

    FakeGameInstall::Registration registration;
    registration.place = static_cast<KeyPlace>(place);
    registration.vendorKey = vendorKey;
    registration.installDirValue = registeredDir;
    registration.language = u"French"_s;
    registration.dosDevicesLink = dosDevices;
    const QString prefix = m_game->HomeDir() + u"/.wine"_s;
    const QString gameDir = m_game->CreateWinePrefix(prefix, registration, diskDir);

    const GameInstall game = GameInstallLocator(Environment()).Locate();
    QVERIFY(game.IsFound());
    // The folder may be reached through the dosdevices link, so it is compared by its real path.
    // The prefix is expected exactly as it was put together, with no links resolved.
    QCOMPARE(game.installDir, QFileInfo(gameDir).canonicalFilePath());
    QCOMPARE(game.language, u"French"_s);
    QCOMPARE(game.winePrefix, prefix);
}

// Both prefixes hold a complete game, so only the order of the search decides. German proves that
// the prefix from the variable was taken before the one in the home folder.
void TestGameInstall::WinePrefixVariableComesFirst() {
    FakeGameInstall::Registration home;
    home.language = u"English"_s;
    m_game->CreateWinePrefix(m_game->HomeDir() + u"/.wine"_s, home);
    FakeGameInstall::Registration custom;
    custom.language = u"German"_s;
    const QString prefix = m_dir->path() + u"/games/bf2prefix"_s;
    const QString gameDir = m_game->CreateWinePrefix(prefix, custom);

    GameInstallEnvironment environment = Environment();
    environment.winePrefix = prefix;
    const GameInstall game = GameInstallLocator(environment).Locate();
    QCOMPARE(game.language, u"German"_s);
    QCOMPARE(game.winePrefix, prefix);
    QCOMPARE(game.installDir, QFileInfo(gameDir).canonicalFilePath());
}

// The stale prefix is searched first and has a valid key, but its folder does not exist. The
// search has to go on to the home prefix, whose default registration says English, instead of
// stopping or returning the Spanish entry.
void TestGameInstall::SkipsPrefixWhoseGameFolderIsGone() {
    FakeGameInstall::Registration stale;
    stale.installDirValue = u"C:\\Removed\\Battlefield 2"_s;
    stale.language = u"Spanish"_s;
    const QString stalePrefix = m_dir->path() + u"/stale"_s;
    m_game->CreateWinePrefix(stalePrefix, stale);
    m_game->CreateWinePrefix(m_game->HomeDir() + u"/.wine"_s, FakeGameInstall::Registration());

    GameInstallEnvironment environment = Environment();
    environment.winePrefix = stalePrefix;
    const GameInstall game = GameInstallLocator(environment).Locate();
    QVERIFY(game.IsFound());
    QCOMPARE(game.language, u"English"_s);
}

// Covers two forms of Steam's library list. The newer one gives each library a block with a path
// entry, and also holds numbered entries under apps that are not libraries. The older one puts the
// path straight behind the number, among other values that are not paths. @HOME@ and @ROOT@ stand
// for folders known only when the test runs.
void TestGameInstall::FindsSteamCopy_data() {
    QTest::addColumn<QString>("steamRoot");
    QTest::addColumn<QByteArray>("libraryList");
    QTest::addColumn<QString>("library");

    const QByteArray current = "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"@HOME@/.local/share/Steam\"\n"
                               "\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"1\"\n\t\t}\n\t}\n"
                               "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"@ROOT@/mnt/Games\"\n\t\t\"label\"\t\t\"\"\n"
                               "\t\t\"apps\"\n\t\t{\n\t\t\t\"24860\"\t\t\"1\"\n\t\t}\n\t}\n}\n";
    const QByteArray old = "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1600000000\"\n"
                           "\t\"ContentStatsID\"\t\t\"-123\"\n\t\"1\"\t\t\"@ROOT@/mnt/Games\"\n}\n";
    QTest::newRow("library folder, current list") << u"/.local/share/Steam"_s << current << u"/mnt/Games"_s;
    QTest::newRow("library folder, old list") << u"/.steam/steam"_s << old << u"/mnt/Games"_s;
    // With an empty list only the Steam folder itself is left to search.
    QTest::newRow("Steam's own folder") << u"/.steam/steam"_s << QByteArray() << QString();
}

void TestGameInstall::FindsSteamCopy() {
    QFETCH(QString, steamRoot);
    QFETCH(QByteArray, libraryList);
    QFETCH(QString, library);

    const QString root = m_game->HomeDir() + steamRoot;
    QByteArray list = libraryList;
    list.replace("@HOME@", m_game->HomeDir().toUtf8()).replace("@ROOT@", m_dir->path().toUtf8());
    FakeGameInstall::WriteAbsoluteFile(root + u"/steamapps/libraryfolders.vdf"_s, list);
    const QString libraryDir = library.isEmpty() ? root : m_dir->path() + library;
    FakeGameInstall::Registration registration;
    registration.language = u"Italian"_s;
    // The prefix that Steam keeps for a game lies in the library's compatdata folder, under the
    // game's number.
    const QString prefix = libraryDir + u"/steamapps/compatdata/24860/pfx"_s;
    m_game->CreateWinePrefix(prefix, registration);

    const GameInstall game = GameInstallLocator(Environment()).Locate();
    QVERIFY(game.IsFound());
    QCOMPARE(game.language, u"Italian"_s);
    QCOMPARE(game.winePrefix, prefix);
}

// Folder and language are overridden separately, and the one left empty is still taken from the
// registry. A prefix is expected only when the folder came from there too.
void TestGameInstall::OverrideWins_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expectedLanguage");
    QTest::addColumn<bool>("expectPrefix");

    QTest::newRow("folder and language") << u"/copied/bf2"_s << u"Polish"_s << u"Polish"_s << false;
    QTest::newRow("folder only keeps the registered language") << u"/copied/bf2"_s << QString() << u"French"_s << false;
    QTest::newRow("language only keeps the registered folder") << QString() << u"Polish"_s << u"Polish"_s << true;
}

void TestGameInstall::OverrideWins() {
    QFETCH(QString, folder);
    QFETCH(QString, language);
    QFETCH(QString, expectedLanguage);
    QFETCH(bool, expectPrefix);

    FakeGameInstall::Registration registration;
    registration.language = u"French"_s;
    const QString registeredDir = m_game->CreateWinePrefix(m_game->HomeDir() + u"/.wine"_s, registration);

    GameInstallEnvironment environment = Environment();
    // The added slash must be gone from the result. The overriding folder is never created, so it
    // has to be accepted as given, without a look at the disk.
    environment.folderOverride = folder.isEmpty() ? QString() : m_dir->path() + folder + u'/';
    environment.languageOverride = language;
    const GameInstall game = GameInstallLocator(environment).Locate();
    QCOMPARE(game.installDir, folder.isEmpty() ? QFileInfo(registeredDir).canonicalFilePath() : m_dir->path() + folder);
    QCOMPARE(game.language, expectedLanguage);
    QCOMPARE(game.winePrefix.isEmpty(), !expectPrefix);
}

void TestGameInstall::OverrideFromSettings() {
    QSettings settings(m_dir->path() + u"/settings.ini"_s, QSettings::IniFormat);
    // Spaces at the ends, the doubled slash and the closing slash are all removed: " /games//bf2/
    // " becomes "/games/bf2".
    settings.setValue(kGameFolderKey, u" /games//bf2/ "_s);
    settings.setValue(kGameLanguageKey, u"English"_s);
    const GameInstall game = GameInstallLocator(GameInstallEnvironment::FromSystem(settings)).Locate();
    QCOMPARE(game.installDir, u"/games/bf2"_s);
    QCOMPARE(game.language, u"English"_s);
}

// In each row one thing keeps the game from being found: no prefix, no key, no value, a drive
// without a folder, a path without a drive letter, or a file that is no registry at all.
void TestGameInstall::NoGameIsEmpty_data() {
    QTest::addColumn<QByteArray>("systemReg");
    QTest::newRow("no prefix") << QByteArray();
    QTest::newRow("prefix without the key")
        << QByteArray("WINE REGISTRY Version 2\n[Software\\\\Wine] 1\n\"a\"=\"b\"\n");
    QTest::newRow("key without InstallDir")
        << QByteArray("[Software\\\\Electronic Arts\\\\EA Games\\\\Battlefield 2] 1\n\"Language\"=\"English\"\n");
    QTest::newRow("path on an unknown drive")
        << QByteArray("[Software\\\\Electronic Arts\\\\EA Games\\\\Battlefield 2] 1\n\"InstallDir\"=\"Q:\\\\BF2\"\n");
    // The backslashes are escaped twice, once for C++ and once for the registry file. The eight
    // before srv are four in the file and two in the value, which reads \\srv\bf2.
    QTest::newRow("not a drive path") << QByteArray(
        "[Software\\\\Electronic Arts\\\\EA Games\\\\Battlefield 2] 1\n\"InstallDir\"=\"\\\\\\\\srv\\\\bf2\"\n");
    // The length is given because the first byte is zero; without it the array would be empty.
    QTest::newRow("garbage") << QByteArray("\x00\x01\x02[[[\"\"\"===", 12);
}

void TestGameInstall::NoGameIsEmpty() {
    QFETCH(QByteArray, systemReg);
    // A null array means that no prefix is made at all, which differs from a prefix with an empty
    // registry file.
    if (!systemReg.isNull()) {
        // The folder BF2 really exists on drive C, so a locator that ignored the drive letter Q
        // would find it and fail the test.
        QDir().mkpath(m_game->HomeDir() + u"/.wine/drive_c/BF2"_s);
        FakeGameInstall::WriteAbsoluteFile(m_game->HomeDir() + u"/.wine/system.reg"_s, systemReg);
    }
    const GameInstall game = GameInstallLocator(Environment()).Locate();
    QVERIFY(!game.IsFound());
    QVERIFY(game.installDir.isEmpty());
    QVERIFY(game.language.isEmpty());
    // A search that fails halfway must leave nothing behind: in the row without InstallDir a
    // language was there to read, yet it must not be returned.
    QVERIFY(game.winePrefix.isEmpty());
}

void TestGameInstall::GameFilesIgnoreLetterCase() {
    m_game->UseInstallDir(m_dir->path() + u"/game"_s);
    m_game->WriteFile(u"Mods/BF2/Menu/external/FlashMenu/cursor/CURSOR_ARROW.ani"_s, "x");
    const QString found = GameFilePath(m_game->InstallDir(), kArrowCursorFile);
    QCOMPARE(found, m_game->InstallDir() + u"/Mods/BF2/Menu/external/FlashMenu/cursor/CURSOR_ARROW.ani"_s);
    // A leading backslash, backslashes as separators and any mix of letter case must lead to the
    // same file, returned as it is spelled on disk.
    QCOMPARE(GameFilePath(m_game->InstallDir(), u"\\mods\\bf2\\menu\\External\\FlashMenu\\Cursor\\cursor_arrow.ani"),
             found);
    // Folders whose names differ only in case are one folder on Windows: both are searched.
    m_game->WriteFile(u"mods/bf2/Localization/English/English.utxt"_s, "x");
    m_game->WriteFile(u"MODS/xpack/objects_client.zip"_s, "x");
    // The folder mods matches exactly but has no xpack in it, so the lookup must not settle on the
    // first match; it has to try MODS as well, where the file lies.
    QCOMPARE(GameFilePath(m_game->InstallDir(), u"mods\\xpack\\Objects_client.zip"),
             m_game->InstallDir() + u"/MODS/xpack/objects_client.zip"_s);
    QCOMPARE(GameFilePath(m_game->InstallDir(), u"mods/bf2/localization/english/english.utxt"),
             m_game->InstallDir() + u"/mods/bf2/Localization/English/English.utxt"_s);
    // Missing files give the plain path, so existence tests fail; no game gives nothing.
    QCOMPARE(GameFilePath(m_game->InstallDir(), u"mods\\bf2\\Common_client.zip"),
             m_game->InstallDir() + u"/mods/bf2/Common_client.zip"_s);
    QVERIFY(GameFilePath(QString(), kArrowCursorFile).isEmpty());
}

// The folder alone does not count as an expansion; the answer changes once common_client.zip lies
// in mods/xpack, in whatever letter case. An empty folder name, meaning no game, gives false.
void TestGameInstall::ExpansionMarker() {
    m_game->UseInstallDir(m_dir->path() + u"/game"_s);
    QVERIFY(!IsExpansionInstalled(m_game->InstallDir()));
    QVERIFY(!IsExpansionInstalled(QString()));
    m_game->WriteFile(u"MODS/XPack/common_client.zip"_s, "x");
    QVERIFY(IsExpansionInstalled(m_game->InstallDir()));
}

void TestGameInstall::ImageCacheFolderBesideProgramOrPerUser() {
    const QString program = m_dir->path() + u"/program"_s;
    const QString user = m_dir->path() + u"/user-cache"_s;
    QDir().mkpath(program);
    // Asking for the folder also creates it, and the returned path ends in a slash while the
    // arguments do not.
    QCOMPARE(ImageCacheFolderIn(program, user), program + u"/sentrel_cache/"_s);
    QVERIFY(QFileInfo(program + u"/sentrel_cache"_s).isDir());

    // A program folder that cannot hold a folder (here: a file stands in its way) sends the cache to the user's.
    FakeGameInstall::WriteAbsoluteFile(m_dir->path() + u"/blocked"_s, "file");
    QCOMPARE(ImageCacheFolderIn(m_dir->path() + u"/blocked"_s, user), user + u"/sentrel_cache/"_s);
    QVERIFY(QFileInfo(user + u"/sentrel_cache"_s).isDir());
    // Here the user's folder would have to lie inside a file, so neither place works, and the
    // empty result tells the caller that there is no cache folder.
    QVERIFY(ImageCacheFolderIn(m_dir->path() + u"/blocked"_s, m_dir->path() + u"/blocked/x"_s).isEmpty());
    // Checking whether the folder can be used must not leave a trial file in it.
    QVERIFY(QDir(program + u"/sentrel_cache"_s).isEmpty());
}

// Nothing here draws or opens a window, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestGameInstall)
#include "tst_gameinstall.moc"
