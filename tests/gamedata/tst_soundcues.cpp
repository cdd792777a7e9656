/*
 * Tests SoundCues together with the sound table it plays from: which archive and entry an event or
 * group stands for, how an entry is unpacked once into the cache folder, and what the player is
 * then told. Each test starts from a new fake game folder and an empty cache, while a recording
 * player notes the calls instead of making sound and a controllable random source decides the
 * picks. A sound that cannot be found ends quietly, whereas a damaged archive entry comes back as
 * an error text.
 */
#include "base/textcodec.h"
#include "gamedata/soundcues.h"
#include "tests/support/fakegameinstall.h"
#include "tests/support/recordingsoundplayer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using Kind = RecordingSoundPlayer::Call::Kind;

// Qt Test runs all functions on one object of this class, so the members below survive from one
// test to the next and init has to reset them.
class TestSoundCues : public QObject {
    Q_OBJECT

private slots:
    void init();

    void TableHasItsGroups();
    void ExpansionFallbacks_data();
    void ExpansionFallbacks();

    void ExtractsOnceAndPlaysFromTheCache();
    void SameEntryOfTwoArchivesSharesOneFile();
    void SoundOffCreatesNoFile();
    void NothingWithoutGameArchiveOrEntry_data();
    void NothingWithoutGameArchiveOrEntry();
    void CrcErrorReachesTheCaller();

    void LoopingCutOffAndStopAll();
    void RandomPicksUseTheRandomSource();
    void EmptyGroupsPlayNothing();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeGameInstall> m_game;
    RecordingSoundPlayer m_player;
    QString m_cache;
    // Collects every bound that the random source is asked with, which shows how many sounds there
    // were to choose from and also whether it was asked at all.
    QList<int> m_randomBounds;
    int m_nextRandom = 0;

    // Builds the cues on the current game and cache folders. The random function notes the bound
    // and returns m_nextRandom without checking it, so a test has to set a value below the bound.
    // It captures this, so the cues must not outlive the test object.
    std::unique_ptr<SoundCues> MakeCues(bool soundOn = true) {
        return std::make_unique<SoundCues>(m_game->InstallDir(), m_cache, m_player, soundOn, [this](int bound) {
            m_randomBounds.append(bound);
            return m_nextRandom;
        });
    }
    // Hidden files are listed too, so a leftover that starts with a dot would also be noticed.
    QStringList CacheFiles() const { return QDir(m_cache).entryList(QDir::Files | QDir::Hidden); }
    QString CachePath(QStringView entry) const { return m_cache + CacheFileName(entry); }
};

void TestSoundCues::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_game = std::make_unique<FakeGameInstall>(m_dir->path());
    m_game->UseInstallDir(m_dir->path() + u"/game"_s);
    // Ends in a slash because CachePath simply appends the file name to it.
    m_cache = m_dir->path() + u"/sentrel_cache/"_s;
    QVERIFY(QDir().mkpath(m_cache));
    m_player.Clear();
    m_randomBounds.clear();
    m_nextRandom = 0;
}

void TestSoundCues::TableHasItsGroups() {
    const SoundTable table = BuildSoundTable(true, true);
    // One size for each group, 31 in all. Groups 26 and 27 are empty on purpose, and
    // EmptyGroupsPlayNothing covers the playing of empty groups.
    const QList<int> sizes{2, 9, 4,  8, 3, 3, 5, 12, 2, 6, 8, 5, 11, 4, 6, 10,
                           1, 6, 13, 9, 4, 6, 5, 2,  6, 6, 0, 0, 6,  2, 4};
    for (int group = 0; group < kSoundGroupCount; ++group)
        QCOMPARE(table[group].size(), sizes[group]);
    // A few entries are compared in full, taken from the start, middle and end of the table. The
    // names use backslashes and the letter case of the game; CRC and cache tests show that both
    // matter for finding an entry.
    QCOMPARE(table[2][0], (TSound{u"mods\\bf2\\Common_client.zip"_s, u"Sound\\Repair_loop.wav"_s}));
    QCOMPARE(table[21][1], (TSound{u"mods\\bf2\\Objects_client.zip"_s,
                                   u"Vehicles\\Land\\USTNK_M1A2\\Sounds\\_M1A2_engine_start_idle_stop.wav"_s}));
    QCOMPARE(table[29][1], (TSound{u"mods\\xpack\\Objects_client.zip"_s,
                                   u"Weapons\\Handheld\\nsrif_grapplinghook\\sound\\grapple throw.wav"_s}));
}

void TestSoundCues::ExpansionFallbacks_data() {
    QTest::addColumn<bool>("common");
    QTest::addColumn<bool>("objects");
    QTest::newRow("no expansion") << false << false;
    QTest::newRow("expansion common archive only") << true << false;
    QTest::newRow("expansion objects archive only") << false << true;
    QTest::newRow("full expansion") << true << true;
}

void TestSoundCues::ExpansionFallbacks() {
    QFETCH(bool, common);
    QFETCH(bool, objects);
    // The two expansion archives are judged separately: the marker stands for the common archive,
    // and the objects archive counts when its file exists.
    if (common)
        m_game->WriteExpansionMarker();
    // Written in other letter case than the table uses, which has "mods" and "Objects_client.zip".
    // The check for the archive must find it on a case-sensitive file system too.
    if (objects)
        m_game->WriteArchive(u"Mods/XPack/objects_client.zip"_s, {{"x", "y"}});

    const SoundTable table = BuildSoundTable(m_game->InstallDir());
    const SoundTable full = BuildSoundTable(true, true);
    const TSound rosePress{u"mods\\bf2\\Common_client.zip"_s, u"Sound\\Menu\\rosePress.wav"_s};
    for (int group = 0; group < kSoundGroupCount; ++group) {
        // Entries are replaced, not removed, so a group keeps its size and an index means the same
        // place with or without the expansion.
        QCOMPARE(table[group].size(), full[group].size());
        for (qsizetype i = 0; i < full[group].size(); ++i) {
            const QString archive = full[group][i].Archive;
            // Entries of the base game are always kept, and an expansion entry only if its own
            // archive is there. With the objects archive alone, the grapple throw in group 29
            // stays, while entries from the expansion's common archive turn into rosePress.
            const bool kept = archive == u"mods\\xpack\\Common_client.zip"_s    ? common
                              : archive == u"mods\\xpack\\Objects_client.zip"_s ? objects
                                                                                : true;
            QCOMPARE(table[group][i], kept ? full[group][i] : rosePress);
        }
    }
    // Every entry of groups 20, 29 and 30 is an expansion entry.
    if (!common && !objects) {
        for (const int group : {20, 29, 30})
            for (const TSound &sound : table[group])
                QCOMPARE(sound, rosePress);
    }
}

void TestSoundCues::ExtractsOnceAndPlaysFromTheCache() {
    m_game->WriteSoundArchives(false);
    auto cues = MakeCues();
    const QString entry = u"Sound\\Menu\\front_end\\menuButtonOpen.wav"_s;
    // Named by the MD5 of the entry as the game names it, with backslashes.
    const QString name = QString::fromLatin1(
        QCryptographicHash::hash("Sound\\Menu\\front_end\\menuButtonOpen.wav", QCryptographicHash::Md5).toHex());
    const QString cached = m_cache + name;

    // An empty optional means that no error occurred. It does not prove that a sound was played,
    // so the cache and the player are checked as well.
    QVERIFY(!cues->PlayEvent(SoundEvent::ToolButton).has_value());
    QCOMPARE(CacheFiles(), QStringList{name});
    QFile file(cached);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), FakeGameInstall::WaveBytes(entry));
    file.close();

    // The second press finds the cached file and does not need the archive any more.
    QVERIFY(QFile::remove(m_game->InstallDir() + u"/mods/bf2/Common_client.zip"_s));
    QVERIFY(!cues->PlayEvent(SoundEvent::ToolButton).has_value());
    // Both presses hand the player the same cached path. With the archive deleted in between, the
    // second one can only have come from the cache.
    QCOMPARE(m_player.PlayedFiles(), (QStringList{cached, cached}));
    QCOMPARE(CacheFiles().size(), 1);
}

void TestSoundCues::SameEntryOfTwoArchivesSharesOneFile() {
    m_game->WriteArchive(u"mods/bf2/Common_client.zip"_s, {{"Sound/zip.wav", "base"}});
    m_game->WriteArchive(u"mods/xpack/Common_client.zip"_s, {{"Sound/zip.wav", "expansion"}});
    auto cues = MakeCues();
    // The expansion copy is asked for first. The cache name depends on the entry alone, not on the
    // archive, so the second call finds this file and plays it: the content stays "expansion" and
    // never becomes "base".
    cues->PlayGameSound(u"mods\\xpack\\Common_client.zip"_s, u"Sound\\zip.wav"_s, false);
    cues->PlayGameSound(u"mods\\bf2\\Common_client.zip"_s, u"Sound\\zip.wav"_s, false);
    QCOMPARE(CacheFiles(), QStringList{CacheFileName(u"Sound\\zip.wav")});
    QFile file(CachePath(u"Sound\\zip.wav"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("expansion"));
}

void TestSoundCues::SoundOffCreatesNoFile() {
    m_game->WriteSoundArchives(true);
    auto cues = MakeCues(false);
    // With sound off the work stops before unpacking, not just before playing: the cache stays
    // empty as well. The calls for random and numbered sounds below follow the same rule.
    for (const SoundEvent event : {SoundEvent::PageChange, SoundEvent::ToolButton, SoundEvent::FetchProgress})
        QVERIFY(!cues->PlayEvent(event).has_value());
    cues->PlayRandomCough();
    cues->PlayRandomFromGroup(kWeaponSoundGroup);
    cues->PlayGroupEntry(kVehicleSoundGroup, 0);
    QVERIFY(CacheFiles().isEmpty());
    QVERIFY(m_player.PlayedFiles().isEmpty());

    // Switching the option on takes effect at once.
    cues->SetSoundEnabled(true);
    cues->PlayEvent(SoundEvent::PageChange);
    QCOMPARE(CacheFiles().size(), 1);
}

void TestSoundCues::NothingWithoutGameArchiveOrEntry_data() {
    QTest::addColumn<bool>("game");
    QTest::addColumn<bool>("cache");
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("entry");
    const QString common = u"mods\\bf2\\Common_client.zip"_s;
    QTest::newRow("no game") << false << true << common << u"Sound\\Menu\\rosePress.wav"_s;
    // The cache folder is passed as an empty string here. Without a place to unpack to, nothing is
    // played.
    QTest::newRow("no cache folder") << true << false << common << u"Sound\\Menu\\rosePress.wav"_s;
    QTest::newRow("archive missing") << true << true << u"mods\\bf2\\Missing.zip"_s << u"Sound\\Menu\\rosePress.wav"_s;
    QTest::newRow("entry missing") << true << true << common << u"Sound\\Menu\\nothing.wav"_s;
    // Names inside the archive are matched exactly, so the right entry in lower case is not found.
    QTest::newRow("entry with other letter case") << true << true << common << u"sound\\menu\\rosepress.wav"_s;
}

void TestSoundCues::NothingWithoutGameArchiveOrEntry() {
    QFETCH(bool, game);
    QFETCH(bool, cache);
    QFETCH(QString, archive);
    QFETCH(QString, entry);
    m_game->WriteSoundArchives(false);
    SoundCues cues(game ? m_game->InstallDir() : QString(), cache ? m_cache : QString(), m_player, true);
    // Every row ends without an error value: a missing game, folder, archive or entry is no reason
    // to bother the user. Only damaged data is reported.
    QVERIFY(!cues.PlayGameSound(archive, entry, false).has_value());
    QVERIFY(CacheFiles().isEmpty());
    QVERIFY(m_player.Calls().isEmpty());
}

void TestSoundCues::CrcErrorReachesTheCaller() {
    m_game->WriteSoundArchives(false);
    m_game->BreakEntryCrc(u"mods/bf2/Common_client.zip"_s, "Sound/Menu/kitOver.wav");
    auto cues = MakeCues();
    // Started directly on the player, past the cues, so that the check after the loop can show
    // that the damaged sound never reached it.
    m_player.Play(u"previous.wav"_s, true);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const SoundError error = cues->PlayEvent(SoundEvent::ColumnSort);
        // The text names the entry with forward slashes, as the archive stores it. The second
        // attempt must fail in the same way, which it does only if no damaged file was left in the
        // cache.
        QCOMPARE(error, u"CRC Error in \"Sound/Menu/kitOver.wav\"."_s);
        QVERIFY(CacheFiles().isEmpty());
    }
    QCOMPARE(m_player.PlayedFiles(), QStringList{u"previous.wav"_s});
    // One bad entry does not spoil the archive: another sound from it still unpacks and plays with
    // the same cues.
    QVERIFY(!cues->PlayEvent(SoundEvent::MapDetail).has_value());
    QCOMPARE(m_player.Playing()->filePath, CachePath(u"Sound\\Menu\\mapAction.wav"));
}

void TestSoundCues::LoopingCutOffAndStopAll() {
    m_game->WriteSoundArchives(false);
    auto cues = MakeCues();
    cues->PlayEvent(SoundEvent::FetchProgress);
    QVERIFY(m_player.Playing().has_value());
    QCOMPARE(m_player.Playing()->filePath, CachePath(u"Sound\\Hud\\lowOnTickets.wav"));
    QVERIFY(m_player.Playing()->loop);

    // A cough before a warning cuts the looping sound off and does not loop.
    m_nextRandom = 1;
    // The random value 1 is an index counted from zero, so it picks the second cough, cough_02.
    cues->PlayRandomCough();
    QCOMPARE(m_player.Playing()->filePath, CachePath(u"soldiers\\Common\\Sound\\Cough\\cough_02.wav"));
    QVERIFY(!m_player.Playing()->loop);

    cues->PlayEvent(SoundEvent::FetchProgress);
    cues->StopAllSounds();
    QVERIFY(!m_player.Playing().has_value());
    // Silence must come from an explicit stop call to the player, not from a sound that has merely
    // ended.
    QCOMPARE(m_player.Calls().constLast().kind, Kind::StopAll);

    // Stopping works whatever the option says, so a fetch always ends silent.
    cues->PlayEvent(SoundEvent::FetchProgress);
    cues->SetSoundEnabled(false);
    cues->StopAllSounds();
    QVERIFY(!m_player.Playing().has_value());
}

void TestSoundCues::RandomPicksUseTheRandomSource() {
    m_game->WriteSoundArchives(false);
    auto cues = MakeCues();
    m_nextRandom = 11;
    cues->PlayRandomFromGroup(kWeaponSoundGroup);
    // The source is asked once, with the 12 sounds of the group as its bound. The value 11 set
    // above is the highest it may return and has to give the last entry.
    QCOMPARE(m_randomBounds, QList<int>{12});
    QCOMPARE(m_player.Playing()->filePath, CachePath(u"Weapons\\Handheld\\USRIF_M203\\Sounds\\M16_fire_3p.wav"));

    // Goes through all three coughs: a pick of 0 gives cough_01 and a pick of 2 gives cough_03.
    // The bounds recorded afterwards show one question for each cough, with the bound 3.
    for (int n = 0; n < 3; ++n) {
        m_nextRandom = n;
        cues->PlayRandomCough();
        QCOMPARE(m_player.Playing()->filePath,
                 CachePath(u"soldiers\\Common\\Sound\\Cough\\cough_0%1.wav"_s.arg(n + 1)));
    }
    QCOMPARE(m_randomBounds, (QList<int>{12, 3, 3, 3}));

    // A numbered entry is played without a random pick; index 2 is the third sound of the group.
    cues->PlayGroupEntry(kVehicleSoundGroup + 1, 2);
    QCOMPARE(m_player.Playing()->filePath,
             CachePath(u"Vehicles\\Air\\ruair_mig29\\Sounds\\Mig_29_Start_idle_Stop.wav"));
}

void TestSoundCues::EmptyGroupsPlayNothing() {
    m_game->WriteSoundArchives(false);
    auto cues = MakeCues();
    // Two groups that exist but are empty, then the numbers just below and just above the valid
    // range.
    for (const int group : {kVehicleSoundGroup + 5, kVehicleSoundGroup + 6, -1, kSoundGroupCount})
        QVERIFY(!cues->PlayRandomFromGroup(group).has_value());
    // The group has six sounds, so 5 is the last valid index and 6 is the first one past the end.
    QVERIFY(!cues->PlayGroupEntry(kVehicleSoundGroup, 6).has_value());
    QVERIFY(!cues->PlayGroupEntry(kVehicleSoundGroup, -1).has_value());
    QVERIFY(m_player.Calls().isEmpty());
    // An empty group must be noticed before the random source is asked, because a bound of 0
    // leaves no valid number to return.
    QVERIFY(m_randomBounds.isEmpty());
}

QTEST_GUILESS_MAIN(TestSoundCues)
#include "tst_soundcues.moc"
