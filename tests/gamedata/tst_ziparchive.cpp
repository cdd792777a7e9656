/*
 * Checks that one entry can be taken out of a zip archive, either into a new file with
 * ExtractArchiveEntry or into a byte array with ReadArchiveEntry. Before each run, init builds a
 * small archive and an empty cache folder, so tests may damage the archive freely. The failure
 * tests look at the returned status and also at what is left behind: no partial file in the cache
 * folder and no bytes in the buffer. Most archives come from FakeGameInstall; the empty entry with
 * a chosen CRC is written byte by byte here.
 */
#include "gamedata/ziparchive.h"
#include "tests/support/fakegameinstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using Status = ExtractResult::Status;

class TestZipArchive : public QObject {
    Q_OBJECT

private slots:
    void init();

    void FindsOnlyTheExactName_data();
    void FindsOnlyTheExactName();
    void NeverOverwrites();
    void CrcErrorLeavesNoFile();
    void DamagedDataLeavesNoFile();
    void DamagedOrMissingArchive_data();
    void DamagedOrMissingArchive();
    void UnwritableDestination();
    void ReadsFromMemory_data();
    void ReadsFromMemory();
    void ReadsNothingFromDamagedMemory();
    void EmptyEntryWithWrongCrc_data();
    void EmptyEntryWithWrongCrc();

private:
    // Owns the temporary folder that holds the archive and the cache; it is deleted when init
    // replaces the pointer or the test object goes away.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeGameInstall> m_game;
    QString m_archive;
    // Destination folder, empty at the start of a test, so listing it reveals partial or temporary
    // files.
    QString m_cache;

    // An archive of one stored entry without data, with the given CRC-32 in both of its headers.
    static QByteArray StoredEmptyEntryArchive(const QByteArray &name, quint32 crc) {
        QByteArray zip;
        // Zip fields are little-endian, low byte first: 0x6000 is appended as 00 60. The u32
        // helper builds on this and writes the low half first.
        const auto u16 = [&zip](quint16 value) {
            zip.append(char(value & 0xFF)).append(char(value >> 8));
        };
        const auto u32 = [&](quint32 value) {
            u16(quint16(value & 0xFFFF));
            u16(quint16(value >> 16));
        };
        // The local and the central header share this run of fields in the same order, so writing
        // both from one place keeps their CRC, sizes and name length equal.
        const auto common = [&] {
            u16(20);     // version needed
            u16(0);      // flags
            u16(0);      // stored
            u16(0x6000); // time
            u16(0x32D5); // date
            u32(crc);
            u32(0); // compressed size
            u32(0); // size
            u16(quint16(name.size()));
            u16(0); // extra field
        };
        zip.append("PK\x03\x04");
        common();
        zip.append(name);
        // Taken before the signature is appended, since the end record needs the offset where the
        // central directory starts. The entry has no data, so the directory follows the name
        // directly: for Sound/empty.wav at 30 + 15 = 45.
        const auto central = quint32(zip.size());
        zip.append("PK\x01\x02");
        u16(20); // version made by
        common();
        u16(0); // comment
        u16(0); // disk
        u16(0); // internal attributes
        u32(0); // external attributes
        // The local header is the first thing in the archive.
        u32(0); // local header offset
        zip.append(name);
        // Covers the directory only, so it must be computed before the end record is appended: 46
        // + 15 = 61 bytes for Sound/empty.wav.
        const auto centralSize = quint32(zip.size()) - central;
        zip.append("PK\x05\x06");
        // The end record holds two disk numbers, the entry count for this disk and in total, the
        // size and offset of the directory, and the length of the archive comment.
        u16(0);
        u16(0);
        u16(1);
        u16(1);
        u32(centralSize);
        u32(central);
        u16(0);
        return zip;
    }

    // A file that cannot be opened gives a null array, which compares equal to an empty one, so
    // for an empty entry the contents alone do not prove that the file exists.
    static QByteArray ReadAll(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// QtTest calls this before each test function and each data row, so a broken CRC or an existing
// output file does not carry over to the next run.
void TestZipArchive::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_game = std::make_unique<FakeGameInstall>(m_dir->path());
    m_game->UseInstallDir(m_dir->path() + u"/game"_s);
    m_game->WriteArchive(u"test.zip"_s, {
                                            {"Sound/Menu/rosePress.wav", FakeGameInstall::WaveBytes(u"rose")},
                                            {"Sound/Menu/kitOver.wav", FakeGameInstall::WaveBytes(u"kit")},
                                            {"Sound/caf\xE9.wav", FakeGameInstall::WaveBytes(u"cafe")},
                                            {"Sound/empty.wav", QByteArray()},
                                            {"Sound/big.wav", QByteArray(300000, 'a')},
                                        });
    m_archive = m_game->InstallDir() + u"/test.zip"_s;
    m_cache = m_dir->path() + u"/cache"_s;
    QVERIFY(QDir().mkpath(m_cache));
}

void TestZipArchive::FindsOnlyTheExactName_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("expected"); // null: not found

    QTest::newRow("exact") << u"Sound/Menu/rosePress.wav"_s << FakeGameInstall::WaveBytes(u"rose");
    QTest::newRow("Windows-1252 name") << u"Sound/café.wav"_s << FakeGameInstall::WaveBytes(u"cafe");
    // QByteArray("") is empty but not null. That difference separates an entry that exists without
    // data from one that is not found.
    QTest::newRow("empty entry") << u"Sound/empty.wav"_s << QByteArray("");
    QTest::newRow("larger than one read") << u"Sound/big.wav"_s << QByteArray(300000, 'a');
    QTest::newRow("backslashes") << u"Sound\\Menu\\rosePress.wav"_s << QByteArray();
    QTest::newRow("other letter case") << u"sound/menu/rosepress.wav"_s << QByteArray();
    QTest::newRow("leading slash") << u"/Sound/Menu/rosePress.wav"_s << QByteArray();
    QTest::newRow("folder part only") << u"Sound/Menu"_s << QByteArray();
    QTest::newRow("empty name") << QString() << QByteArray();
    // The text after the zero must count. Cut off at the zero, the name would equal an existing
    // entry and be found by mistake.
    QTest::newRow("embedded zero") << u"Sound/Menu/rosePress.wav\0x"_s << QByteArray();
}

void TestZipArchive::FindsOnlyTheExactName() {
    QFETCH(QString, entry);
    QFETCH(QByteArray, expected);

    const QString destination = m_cache + u"/out"_s;
    const ExtractResult result = ExtractArchiveEntry(m_archive, entry, destination);
    if (expected.isNull()) {
        QCOMPARE(result.status, Status::EntryMissing);
        // A missing entry is an ordinary outcome with its own status, so it carries no error
        // message.
        QVERIFY(result.message.isEmpty());
        QVERIFY(!QFileInfo::exists(destination));
    } else {
        QCOMPARE(result.status, Status::Extracted);
        QCOMPARE(ReadAll(destination), expected);
    }
}

void TestZipArchive::NeverOverwrites() {
    const QString destination = m_cache + u"/out"_s;
    QVERIFY(ExtractArchiveEntry(m_archive, u"Sound/Menu/rosePress.wav"_s, destination).IsExtracted());
    // A different entry is used the second time, so an overwrite would show up as changed
    // contents.
    const ExtractResult again = ExtractArchiveEntry(m_archive, u"Sound/Menu/kitOver.wav"_s, destination);
    QCOMPARE(again.status, Status::DestinationExists);
    QCOMPARE(ReadAll(destination), FakeGameInstall::WaveBytes(u"rose"));
    // Hidden files are listed too, so a temporary file left by the refused second attempt would be
    // noticed.
    QCOMPARE(QDir(m_cache).entryList(QDir::Files | QDir::Hidden), QStringList{u"out"_s});
}

void TestZipArchive::CrcErrorLeavesNoFile() {
    m_game->BreakEntryCrc(u"test.zip"_s, "Sound/Menu/kitOver.wav");
    const QString destination = m_cache + u"/out"_s;
    // The second round shows that the first left nothing behind that would turn the CRC error into
    // DestinationExists.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const ExtractResult result = ExtractArchiveEntry(m_archive, u"Sound/Menu/kitOver.wav"_s, destination);
        QCOMPARE(result.status, Status::Error);
        QCOMPARE(result.message, u"CRC Error in \"Sound/Menu/kitOver.wav\"."_s);
        QVERIFY(QDir(m_cache).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
    // The other entries of the same archive are untouched.
    QVERIFY(ExtractArchiveEntry(m_archive, u"Sound/Menu/rosePress.wav"_s, destination).IsExtracted());
}

void TestZipArchive::DamagedDataLeavesNoFile() {
    // Flip bytes through the compressed data of the large entry: each position fails the inflate or the CRC.
    QByteArray zip = ReadAll(m_archive);
    // In a local header the name follows 30 fixed bytes. The first match must be the local header
    // and not the central directory, which the signature check below confirms.
    const qsizetype header = zip.indexOf("Sound/big.wav") - 30;
    QVERIFY(header >= 0 && zip.mid(header, 4) == "PK\x03\x04");
    const auto u16 = [&zip](qsizetype at) {
        return quint8(zip[at]) | quint8(zip[at + 1]) << 8;
    };
    // The data starts after the name and the extra field, whose lengths are at offsets 26 and 28.
    // With the 13 letters of this name and no extra field that is header + 43.
    const qsizetype start = header + 30 + u16(header + 26) + u16(header + 28);
    // Eight positions, 0 to 35 bytes into the data. Deflate shrinks at most about 1032 to 1, so
    // 300000 bytes leave at least 290 and the range stays inside the entry.
    for (qsizetype at = start; at < start + 40; at += 5) {
        // Starting again from the intact copy means a single byte is wrong in each round.
        QByteArray damaged = zip;
        damaged[at] = static_cast<char>(damaged[at] ^ 0xFF);
        FakeGameInstall::WriteAbsoluteFile(m_archive, damaged);
        const ExtractResult result = ExtractArchiveEntry(m_archive, u"Sound/big.wav"_s, m_cache + u"/out"_s);
        QVERIFY2(result.IsError(), qPrintable(QString::number(at)));
        QVERIFY(!result.message.isEmpty());
        // The wording depends on whether the inflate or the CRC fails first, so only the entry
        // name is required.
        QVERIFY(result.message.contains(u"\"Sound/big.wav\""_s));
        QVERIFY(QDir(m_cache).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}

void TestZipArchive::DamagedOrMissingArchive_data() {
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<int>("status");
    QTest::newRow("missing") << QByteArray() << int(Status::ArchiveMissing);
    QTest::newRow("not a zip") << QByteArray("this is not an archive at all") << int(Status::Error);
    QTest::newRow("empty file") << QByteArray("") << int(Status::Error);
}

void TestZipArchive::DamagedOrMissingArchive() {
    QFETCH(QByteArray, content);
    QFETCH(int, status);
    const QString archive = m_dir->path() + u"/other.zip"_s;
    // Null content leaves the file absent, which must give ArchiveMissing; an existing file of
    // zero bytes is an Error instead.
    if (!content.isNull())
        FakeGameInstall::WriteAbsoluteFile(archive, content);
    const ExtractResult result = ExtractArchiveEntry(archive, u"Sound/Menu/rosePress.wav"_s, m_cache + u"/out"_s);
    QCOMPARE(int(result.status), status);
    QVERIFY(!QFileInfo::exists(m_cache + u"/out"_s));
}

void TestZipArchive::UnwritableDestination() {
    const ExtractResult result =
        ExtractArchiveEntry(m_archive, u"Sound/Menu/rosePress.wav"_s, m_cache + u"/missing-folder/out"_s);
    QVERIFY(result.IsError());
    // The extraction must fail without creating the folder it was asked to write into.
    QVERIFY(!QFileInfo::exists(m_cache + u"/missing-folder"_s));
}

void TestZipArchive::ReadsFromMemory_data() {
    // Sharing the table holds the memory reader to the same name matching as the file reader.
    FindsOnlyTheExactName_data();
}

void TestZipArchive::ReadsFromMemory() {
    QFETCH(QString, entry);
    QFETCH(QByteArray, expected);

    // Filled beforehand to show that the buffer is cleared even when the entry is missing, and
    // replaced rather than appended to when it is found.
    QByteArray data("left over");
    const ExtractResult result = ReadArchiveEntry(ReadAll(m_archive), entry, data);
    if (expected.isNull()) {
        QCOMPARE(result.status, Status::EntryMissing);
        QVERIFY(data.isEmpty());
    } else {
        QCOMPARE(result.status, Status::Extracted);
        QCOMPARE(data, expected);
    }
}

void TestZipArchive::ReadsNothingFromDamagedMemory() {
    QByteArray data;
    QCOMPARE(ReadArchiveEntry(QByteArray("this is not an archive at all"), u"Sound/Menu/kitOver.wav"_s, data).status,
             Status::Error);
    // An empty view is an Error, just like an empty archive file; there is no ArchiveMissing case
    // in memory.
    QCOMPARE(ReadArchiveEntry(QByteArrayView(), u"Sound/Menu/kitOver.wav"_s, data).status, Status::Error);

    m_game->BreakEntryCrc(u"test.zip"_s, "Sound/Menu/kitOver.wav");
    const QByteArray zip = ReadAll(m_archive);
    const ExtractResult result = ReadArchiveEntry(zip, u"Sound/Menu/kitOver.wav"_s, data);
    QCOMPARE(result.status, Status::Error);
    QCOMPARE(result.message, u"CRC Error in \"Sound/Menu/kitOver.wav\"."_s);
    QVERIFY(data.isEmpty());
    // The same bytes and the same buffer are used again: one bad entry must not spoil the reading
    // of another.
    QVERIFY(ReadArchiveEntry(zip, u"Sound/Menu/rosePress.wav"_s, data).IsExtracted());
    QCOMPARE(data, FakeGameInstall::WaveBytes(u"rose"));
}

void TestZipArchive::EmptyEntryWithWrongCrc_data() {
    QTest::addColumn<quint32>("crc");
    QTest::addColumn<bool>("extracted");
    // The CRC-32 of no bytes is 0, so for an entry without data any other stored value is wrong.
    QTest::newRow("right CRC") << quint32(0) << true;
    // Found by fuzzing: libzip checks no CRC for an entry without data.
    QTest::newRow("wrong CRC") << quint32(0xB4) << false;
}

void TestZipArchive::EmptyEntryWithWrongCrc() {
    QFETCH(quint32, crc);
    QFETCH(bool, extracted);
    const QByteArray zip = StoredEmptyEntryArchive("Sound/empty.wav", crc);
    const QString archive = m_dir->path() + u"/empty.zip"_s;
    FakeGameInstall::WriteAbsoluteFile(archive, zip);
    const QString destination = m_cache + u"/out"_s;

    const ExtractResult result = ExtractArchiveEntry(archive, u"Sound/empty.wav"_s, destination);
    QByteArray data("left over");
    // The same bytes go through both readers, which must agree on the status and, on failure, on
    // the message.
    const ExtractResult fromMemory = ReadArchiveEntry(zip, u"Sound/empty.wav"_s, data);
    QVERIFY(data.isEmpty());
    if (extracted) {
        QCOMPARE(result.status, Status::Extracted);
        QCOMPARE(fromMemory.status, Status::Extracted);
        QCOMPARE(ReadAll(destination), QByteArray(""));
    } else {
        QCOMPARE(result.status, Status::Error);
        QCOMPARE(result.message, u"CRC Error in \"Sound/empty.wav\"."_s);
        QCOMPARE(fromMemory.status, Status::Error);
        QCOMPARE(fromMemory.message, result.message);
        QVERIFY(!QFileInfo::exists(destination));
    }
}

QTEST_GUILESS_MAIN(TestZipArchive)
#include "tst_ziparchive.moc"
