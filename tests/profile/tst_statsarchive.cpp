/*
 * Checks how stats documents are named, written and read back as files. A name joins the cleaned
 * nickname and a time stamp to the second; writing turns the text into UTF-8 with CRLF, and
 * reading accepts several encodings, gives LF and stops at a size cap. The naming tests share
 * kMoment, while those that touch the disk work in a temporary folder of their own. Failures are
 * reported through ok and error in ArchiveResult, and a failed write must leave the folder as it
 * was.
 */
#include "profile/statsarchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Gives the raw bytes, so CRLF and encoding stay visible. A file that cannot be opened looks like
// an empty one, so compare with content that is not empty.
QByteArray ReadBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check returns from this helper only: the test is marked as failed, but the calling slot
// goes on.
void WriteBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The 100 ms must not show in a stamp; twoSavesInOneSecondReplace() pairs it with 900 ms of the
// same second.
const QDateTime kMoment(QDate(2008, 5, 17), QTime(14, 5, 33, 100));

} // namespace

class TestStatsArchive : public QObject {
    Q_OBJECT

private slots:
    // Test mode moves the writable standard paths away from the user's own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void sanitizeFileName_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addRow("plain") << u"Player"_s << u"Player"_s;
        QTest::addRow("empty") << QString() << QString();
        QTest::addRow("each of the nine") << u"a/b\\c:d*e?f\"g<h>i|j"_s << u"a_b_c_d_e_f_g_h_i_j"_s;
        QTest::addRow("every occurrence") << u"//::||"_s << u"______"_s;
        QTest::addRow("others untouched") << u"é ñ.-+[]=~ 'x' ."_s << u"é ñ.-+[]=~ 'x' ."_s;
        // The dots stay, but without slashes they no longer name a parent folder and the whole is
        // one file name.
        QTest::addRow("parent folder name") << u"../../etc"_s << u".._.._etc"_s;
    }

    void sanitizeFileName() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(SanitizeFileName(text), expected);
    }

    // Fields run from year to second with leading zeros, so sorting names as text sorts them in
    // time. Without the zeros, 9 in the morning would come after 14 in the afternoon.
    void fileTimeStamp_data() {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("expected");
        QTest::addRow("afternoon") << kMoment << u"2008-05-17_14-05-33"_s;
        QTest::addRow("morning, zero-padded")
            << QDateTime(QDate(2008, 5, 7), QTime(9, 4, 3)) << u"2008-05-07_09-04-03"_s;
        QTest::addRow("midnight") << QDateTime(QDate(2008, 12, 31), QTime(0, 0, 0)) << u"2008-12-31_00-00-00"_s;
        QTest::addRow("noon") << QDateTime(QDate(2008, 1, 1), QTime(12, 30, 59)) << u"2008-01-01_12-30-59"_s;
    }

    // The test runs with LC_ALL=en_US.UTF-8, a 12-hour locale: the names still sort in time.
    void fileTimeStamp() {
        QFETCH(QDateTime, moment);
        QFETCH(QString, expected);
        // Looks for the A of an AM/PM marker in the system's long time format. Under a 24-hour
        // locale the rows below would prove less, so the test fails instead.
        QVERIFY2(QLocale::system().timeFormat(QLocale::LongFormat).contains(u'A', Qt::CaseInsensitive),
                 "the test needs a 12-hour locale (LC_ALL=en_US.UTF-8)");
        QCOMPARE(FileTimeStamp(moment), expected);
        QCOMPARE(ArchiveFileName(u"Player"_s, moment), u"Player_"_s + expected + u".xml"_s);
    }

    void fileTimeStampIsAFileName_data() {
        QTest::addColumn<QString>("locale");
        for (const QString &name : {u"C"_s, u"en_US"_s, u"en_GB"_s, u"fr_FR"_s, u"fr_CA"_s, u"de_DE"_s, u"fi_FI"_s,
                                    u"it_IT"_s, u"ar_EG"_s, u"fa_IR"_s, u"he_IL"_s, u"hi_IN"_s, u"zh_CN"_s, u"ja_JP"_s,
                                    u"ko_KR"_s, u"ru_RU"_s, u"bg_BG"_s, u"th_TH"_s, u"pt_BR"_s})
            QTest::addRow("%s", qPrintable(name)) << name;
    }

    // Whatever locale the program runs in (digits of other scripts, other separators, zone names), the stamp is
    // the same valid file name part on every system.
    void fileTimeStampIsAFileName() {
        QFETCH(QString, locale);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const QString stamp = FileTimeStamp(kMoment);
        // The default locale belongs to the whole process. It is put back before QCOMPARE, because
        // a failed comparison returns at once and would leave it changed for later tests.
        QLocale::setDefault(before);
        QCOMPARE(stamp, u"2008-05-17_14-05-33"_s);
    }

    void archiveFileName() {
        QCOMPARE(ArchiveFileName(u"a/b:c"_s, kMoment), u"a_b_c_2008-05-17_14-05-33.xml"_s);
        QCOMPARE(ArchiveFileName(u"Player"_s, kMoment), u"Player_2008-05-17_14-05-33.xml"_s);
    }

    void twoSavesInOneSecondReplace() {
        QTemporaryDir dir;
        // 33.100 and 33.900 seconds both give 14-05-33, so the second save gets the name of the
        // first and must replace it, leaving one file.
        const QDateTime later(kMoment.date(), QTime(14, 5, 33, 900));
        const QString first = dir.filePath(ArchiveFileName(u"Player"_s, kMoment));
        const QString second = dir.filePath(ArchiveFileName(u"Player"_s, later));
        QCOMPARE(second, first);
        QVERIFY(WriteArchiveFile(first, u"<stats>first</stats>"_s).ok);
        QVERIFY(WriteArchiveFile(second, u"<stats>second</stats>"_s).ok);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
        QCOMPARE(ReadBytes(second), "<stats>second</stats>"_ba);
    }

    void writesUtf8WithCrLf() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"s.xml"_s);
        // The input mixes LF and CRLF. A line that already ends in CRLF must keep a single CR, not
        // get a second one.
        const ArchiveResult result =
            WriteArchiveFile(path, u"<?xml version=\"1.0\"?>\n<stats>\r\n  <nick>Zoé</nick>\n</stats>"_s);
        QVERIFY(result.ok);
        QCOMPARE(ReadBytes(path), "<?xml version=\"1.0\"?>\r\n<stats>\r\n  <nick>Zo\xc3\xa9</nick>\r\n</stats>"_ba);
    }

    void declaredEncodingBecomesUtf8() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"s.xml"_s);
        // The bytes are written as UTF-8, so a declaration that still said windows-1252 would make
        // a parser misread them. The name is replaced and its single quotes are kept.
        QVERIFY(WriteArchiveFile(path, u"<?xml version=\"1.0\" encoding='windows-1252'?><stats/>"_s).ok);
        QCOMPARE(ReadBytes(path), "<?xml version=\"1.0\" encoding='UTF-8'?><stats/>"_ba);
    }

    void readsOldAndNewEncodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The byte E9 followed by < is not valid UTF-8, and no row declares an encoding, so only
        // the bytes can tell the reader how to decode.
        QTest::addRow("Windows-1252") << "<nick>Zo\xe9</nick>\r\n"_ba;
        QTest::addRow("UTF-8") << "<nick>Zo\xc3\xa9</nick>\r\n"_ba;
        QTest::addRow("UTF-8 with BOM") << "\xef\xbb\xbf<nick>Zo\xc3\xa9</nick>\r\n"_ba;
        const QString text = u"<nick>Zoé</nick>\r\n"_s;
        QByteArray le("\xff\xfe", 2);
        QByteArray be("\xfe\xff", 2);
        for (const QChar c : text) {
            // One 16-bit unit for each character: é is U+00E9, stored as E9 00 in little endian
            // and 00 E9 in big endian.
            le.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
            be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        }
        QTest::addRow("UTF-16 LE") << le;
        QTest::addRow("UTF-16 BE") << be;
    }

    void readsOldAndNewEncodings() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"old.xml"_s);
        WriteBytes(path, bytes);
        const ArchiveResult result = ReadArchiveFile(path);
        QVERIFY(result.ok);
        QCOMPARE(result.text, u"<nick>Zoé</nick>\n"_s);
    }

    void missingFileReportsError() {
        QTemporaryDir dir;
        const ArchiveResult result = ReadArchiveFile(dir.filePath(u"none.xml"_s));
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
    }

    // Nothing is read past one byte over the cap, whatever the path names; a file of exactly the cap is read.
    void readingStopsAtTheCap_data() {
        QTest::addColumn<QString>("path"); // relative to the test's folder, or absolute
        QTest::addColumn<qint64>("size");  // of the file written there; -1 for none
        QTest::addColumn<bool>("ok");
        QTest::addRow("one byte over the cap") << u"big.xml"_s << kMaxArchiveBytes + 1 << false;
        QTest::addRow("exactly the cap") << u"full.xml"_s << kMaxArchiveBytes << true;
        // The device reports a size of 0 and never ends, so asking for the size first is not
        // enough; the reader has to count what it reads.
        QTest::addRow("a device without end") << u"/dev/zero"_s << qint64(-1) << false;
        QTest::addRow("a folder") << u"."_s << qint64(-1) << false;
    }

    void readingStopsAtTheCap() {
        QFETCH(QString, path);
        QFETCH(qint64, size);
        QFETCH(bool, ok);
        QTemporaryDir dir;
        // A relative path is placed in the temporary folder, while an absolute one such as
        // /dev/zero is returned as it is.
        const QString file = QDir(dir.path()).absoluteFilePath(path);
        QVERIFY2(QFileInfo::exists(file) || size >= 0, qPrintable(file + u" is missing"_s));
        if (size >= 0) {
            QFile sparse(file);
            QVERIFY(sparse.open(QIODevice::WriteOnly));
            // Extends the file with zero bytes without writing them one by one, so a file of cap
            // size is made quickly.
            QVERIFY(sparse.resize(size));
        }
        const ArchiveResult result = ReadArchiveFile(file);
        QCOMPARE(result.ok, ok);
        if (ok) {
            // Each zero byte decodes to one character, so characters and bytes can be compared
            // directly.
            QCOMPARE(result.text.size(), size);
        } else {
            QVERIFY(result.text.isEmpty());
            QVERIFY(!result.error.isEmpty());
        }
        // The folder row is left out because its error need not speak of size. For the others the
        // words must appear exactly when reading fails.
        if (path.endsWith(u".xml"_s) || path.startsWith(u"/dev/"_s))
            QCOMPARE(result.error.contains(u"too large"_s), !ok);
    }

    void unwritableTargetLeavesNothing_data() {
        QTest::addColumn<QString>("target");
        QTest::addRow("folder is a file") << u"blocker/s.xml"_s;
        QTest::addRow("missing folder") << u"gone/s.xml"_s;
        QTest::addRow("target is a folder") << u"folder"_s;
    }

    void unwritableTargetLeavesNothing() {
        QFETCH(QString, target);
        QTemporaryDir dir;
        WriteBytes(dir.filePath(u"blocker"_s), "keep"_ba);
        QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));
        // Hidden entries are listed too, so a temporary file left behind by the failed write would
        // show up in the comparison.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        const ArchiveResult result = WriteArchiveFile(dir.filePath(target), u"<stats/>"_s);
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        QCOMPARE(ReadBytes(dir.filePath(u"blocker"_s)), "keep"_ba);
        QVERIFY(QDir(dir.filePath(u"folder"_s)).isEmpty());
    }

    void autoSaveFolderFallsBack() {
        QTemporaryDir dir;
        // The test does not create this folder, yet it is returned as the fallback, so a caller
        // cannot take its existence for granted. A missing folder, an empty path and a plain file
        // each lead to it.
        const QString program = dir.filePath(u"program"_s);
        WriteBytes(dir.filePath(u"file"_s), "x"_ba);
        QCOMPARE(AutoSaveFolder(dir.path(), program), dir.path());
        QCOMPARE(AutoSaveFolder(dir.filePath(u"gone"_s), program), program);
        QCOMPARE(AutoSaveFolder(QString(), program), program);
        QCOMPARE(AutoSaveFolder(dir.filePath(u"file"_s), program), program);
    }
};

QTEST_GUILESS_MAIN(TestStatsArchive)
#include "tst_statsarchive.moc"
