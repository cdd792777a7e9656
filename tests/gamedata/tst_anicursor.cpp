/*
 * Builds animated cursor files in memory and checks that ReadAniCursor gives back the first
 * picture and its hotspot, or nothing at all when the file is cut short, of another kind or
 * damaged. The valid files come from FakeGameInstall, and the bad ones are made by cutting or
 * overwriting a valid one. The last test goes one level up and loads a whole set of cursors from a
 * game folder, where a bad or missing file must leave just its own entry empty.
 */
#include "gamedata/anicursor.h"
#include "gamedata/gamecursors.h"
#include "gamedata/gameinstall.h"
#include "tests/support/fakegameinstall.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using Payload = FakeGameInstall::CursorPayload;

class TestAniCursor : public QObject {
    Q_OBJECT

private slots:
    void ReadsFirstFrame_data();
    void ReadsFirstFrame();
    void HotspotIsClampedIntoThePicture();
    void TruncatedFilesAreUnreadable();
    void GarbageIsUnreadable_data();
    void GarbageIsUnreadable();
    void RandomDamageNeverCrashes();
    void LoadsTheGameCursors();
};

// The payload travels as an int and is cast back in the test. Width 13 is there for row padding:
// bitmap rows are filled up to a multiple of four bytes, so 13 one-byte pixels take 16 bytes, and
// a reader that skips the padding would shear the picture.
void TestAniCursor::ReadsFirstFrame_data() {
    QTest::addColumn<int>("payload");
    QTest::addColumn<int>("size");
    QTest::newRow("32-bit bitmap") << int(Payload::Bmp32) << 32;
    QTest::newRow("8-bit bitmap with mask") << int(Payload::Bmp8) << 32;
    QTest::newRow("8-bit bitmap, odd width") << int(Payload::Bmp8) << 13;
    QTest::newRow("PNG") << int(Payload::Png) << 48;
}

void TestAniCursor::ReadsFirstFrame() {
    QFETCH(int, payload);
    QFETCH(int, size);
    const QImage source = FakeGameInstall::CursorImageFor(2, size);
    const auto cursor =
        ReadAniCursor(FakeGameInstall::AniCursorBytes(source, QPoint(3, 4), static_cast<Payload>(payload)));
    QVERIFY(cursor.has_value());
    QCOMPARE(cursor->hotspot, QPoint(3, 4));
    QCOMPARE(cursor->image.size(), source.size());
    // Images of different formats do not compare equal, so both sides are converted first and only
    // the pixels count.
    QCOMPARE(cursor->image.convertToFormat(QImage::Format_ARGB32), source.convertToFormat(QImage::Format_ARGB32));
    // The corner is transparent in the source, which shows that transparency survives, also where
    // it comes from a mask.
    QCOMPARE(qAlpha(cursor->image.pixel(0, 0)), 0);
}

void TestAniCursor::HotspotIsClampedIntoThePicture() {
    const auto cursor = ReadAniCursor(
        FakeGameInstall::AniCursorBytes(FakeGameInstall::CursorImageFor(0, 16), QPoint(500, 20), Payload::Bmp32));
    QVERIFY(cursor.has_value());
    // A 16 by 16 picture has its last pixel at 15, so 500 and 20 both become 15.
    QCOMPARE(cursor->hotspot, QPoint(15, 15));
}

void TestAniCursor::TruncatedFilesAreUnreadable() {
    for (const Payload payload : {Payload::Bmp32, Payload::Bmp8, Payload::Png}) {
        const QByteArray whole =
            FakeGameInstall::AniCursorBytes(FakeGameInstall::CursorImageFor(1), QPoint(1, 1), payload);
        // The step grows with the length: each length up to 16 is tried, then about every
        // sixteenth part more, such as 11 bytes on from 160. The whole length itself is left out,
        // since that file is readable.
        for (qsizetype length = 0; length < whole.size(); length += 1 + length / 16)
            QVERIFY2(!ReadAniCursor(whole.first(length)).has_value(), qPrintable(QString::number(length)));
    }
}

void TestAniCursor::GarbageIsUnreadable_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray valid =
        FakeGameInstall::AniCursorBytes(FakeGameInstall::CursorImageFor(0, 8), QPoint(0, 0), Payload::Bmp32);
    // Overwrites as many bytes as replace has, starting where find begins, so the file keeps its
    // length and only the named field is wrong. The text to find must occur in the valid file.
    const auto patched = [&valid](QByteArrayView find, QByteArrayView replace) {
        QByteArray copy = valid;
        return copy.replace(copy.indexOf(find), replace.size(), replace.toByteArray());
    };
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("this is not a cursor, just some text of a reasonable length");
    QTest::newRow("a WAVE file") << FakeGameInstall::WaveBytes(u"x");
    QTest::newRow("RIFF of another form") << patched("ACON", "AVI ");
    QTest::newRow("no frame list") << patched("fram", "junk");
    QTest::newRow("no icon chunk") << patched("icon", "seq ");
    // The length is given because the text holds zero bytes, at the first of which the array would
    // otherwise end. The literal is split so that the A and C of ACON are not read as more hex
    // digits of the escape before them. A size of 2 does not even cover the four letters ACON.
    QTest::newRow("RIFF size too small") << QByteArray("RIFF\x02\x00\x00\x00"
                                                       "ACONanih",
                                                       16);
    // Eight bytes replace the name and the size after it. Lowest byte first, the size reads
    // 0x7FFFFFFF, far beyond the end of the file and close to overflowing when added to an offset.
    QTest::newRow("icon chunk size huge") << patched("icon", QByteArray("icon\xFF\xFF\xFF\x7F", 8));
}

void TestAniCursor::GarbageIsUnreadable() {
    QFETCH(QByteArray, bytes);
    QVERIFY(!ReadAniCursor(bytes).has_value());
}

void TestAniCursor::RandomDamageNeverCrashes() {
    // Damaged headers must fail cleanly or give a picture within bounds; the sanitizers catch any stray read.
    QRandomGenerator random(12345);
    for (const Payload payload : {Payload::Bmp32, Payload::Bmp8}) {
        const QByteArray valid =
            FakeGameInstall::AniCursorBytes(FakeGameInstall::CursorImageFor(3, 16), QPoint(2, 2), payload);
        for (int round = 0; round < 400; ++round) {
            QByteArray damaged = valid;
            for (int flips = 0; flips < 3; ++flips) {
                // Most of the interesting fields sit in the first 150 bytes: chunk sizes, directory, DIB header.
                const auto at = static_cast<qsizetype>(random.bounded(std::min<int>(150, int(damaged.size()))));
                damaged[at] = static_cast<char>(random.bounded(256));
            }
            const auto cursor = ReadAniCursor(damaged);
            // Either outcome is allowed: a changed byte may lie in the pixels or happen to get its
            // old value, and the file then still reads. Only a picture that does come back is
            // checked.
            if (cursor) {
                QVERIFY(!cursor->image.isNull());
                QVERIFY(cursor->image.width() <= 256 && cursor->image.height() <= 256);
                QVERIFY(cursor->image.rect().contains(cursor->hotspot));
            }
        }
    }
}

void TestAniCursor::LoadsTheGameCursors() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FakeGameInstall game(dir.path());
    game.UseInstallDir(dir.path() + u"/game"_s);
    game.WriteCursors();
    // The text cursor is cut short and the wait cursor missing: both keep the system's.
    const QByteArray text =
        FakeGameInstall::AniCursorBytes(FakeGameInstall::CursorImageFor(3), QPoint(4, 5), Payload::Bmp32);
    // Must come after WriteCursors, whose good text cursor this replaces.
    game.WriteFile(kTextCursorFile.toString(), text.first(text.size() / 2));
    QVERIFY(QFile::remove(GameFilePath(game.InstallDir(), kWaitCursorFile)));

    const GameCursors cursors = GameCursors::Load(game.InstallDir());
    QVERIFY(cursors.arrow.has_value());
    QCOMPARE(cursors.arrow->image, FakeGameInstall::CursorImageFor(0));
    QCOMPARE(cursors.arrow->hotspot, QPoint(1, 2));
    QVERIFY(cursors.busy.has_value());
    QCOMPARE(cursors.busy->hotspot, QPoint(2, 3));
    QVERIFY(!cursors.wait.has_value());
    QVERIFY(!cursors.text.has_value());
    // Compares addresses: ImageFor must hand out the member itself. The wait shape maps to the
    // busy picture, and a shape without a game picture gives an empty one.
    QCOMPARE(&cursors.ImageFor(Qt::ArrowCursor), &cursors.arrow);
    QCOMPARE(&cursors.ImageFor(Qt::WaitCursor), &cursors.busy);
    QVERIFY(!cursors.ImageFor(Qt::CrossCursor).has_value());

    QVERIFY(GameCursors::Load(QString()).IsEmpty());
    QVERIFY(GameCursors::Load(dir.path() + u"/nowhere"_s).IsEmpty());
}

QTEST_GUILESS_MAIN(TestAniCursor)
#include "tst_anicursor.moc"
