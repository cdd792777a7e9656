/*
 * Feeds byte arrays to DecodeText and compares the text it returns, then takes bytes through
 * FromWindows1252 and ToWindows1252 and back. Each _data method fills a table, and the method of
 * the same name runs once per row. The rows fix the order of choice: a byte-order mark decides
 * first, then valid UTF-8, then Windows-1252.
 */
#include "base/textcodec.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestTextCodec : public QObject {
    Q_OBJECT

private slots:
    void DecodesByMarkThenUtf8ThenWindows1252_data();
    void DecodesByMarkThenUtf8ThenWindows1252();
    void LoneSurrogatesBecomeReplacementCharacters_data();
    void LoneSurrogatesBecomeReplacementCharacters();
    void Windows1252RoundTrip();
};

void TestTextCodec::DecodesByMarkThenUtf8ThenWindows1252_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFR\xC3\xA9my") << u"Rémy"_s;
    // The length 6 is given because the text holds zero bytes, where the plain constructor would
    // stop. The literal is split since \xFE followed by A would be read as one longer hex escape.
    QTest::newRow("UTF-16 LE mark") << QByteArray("\xFF\xFE"
                                                  "A\0\xE9\0",
                                                  6)
                                    << u"Aé"_s;
    QTest::newRow("UTF-16 BE mark") << QByteArray("\xFE\xFF\0A\0\xE9", 6) << u"Aé"_s;
    QTest::newRow("UTF-8") << QByteArray("R\xC3\xA9my \xE2\x98\x83") << u"Rémy ☃"_s;
    QTest::newRow("Windows-1252") << QByteArray("J\xE9r\xF4me \x80") << u"Jérôme €"_s;
    // C3 opens a two-byte UTF-8 sequence that never ends, so the whole input is read as
    // Windows-1252, where C3 is Ã.
    QTest::newRow("UTF-8 cut short") << QByteArray("caf\xC3") << u"cafÃ"_s;
}

void TestTextCodec::DecodesByMarkThenUtf8ThenWindows1252() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeText(bytes), text);
}

void TestTextCodec::LoneSurrogatesBecomeReplacementCharacters_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Found by fuzzing: a low surrogate at the end of little-endian UTF-16.
    QTest::newRow("low at the end, LE") << QByteArray("\xFF\xFE"
                                                      "A\0\xE9\0&\0\xD8\x03=\xDE",
                                                      12)
                                        << u"Aé&\u03D8\uFFFD"_s;
    QTest::newRow("low alone, BE") << QByteArray("\xFE\xFF\xDC\x00\0A", 6) << u"\uFFFDA"_s;
    QTest::newRow("high at the end, LE") << QByteArray("\xFF\xFEZ\0\x3D\xD8", 6) << u"Z\uFFFD"_s;
    // 3D D8 00 DE is the pair D83D DE00, which stays one character, U+1F600.
    QTest::newRow("pair kept, LE") << QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6) << u"\U0001F600"_s;
}

void TestTextCodec::LoneSurrogatesBecomeReplacementCharacters() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeText(bytes), text);
}

void TestTextCodec::Windows1252RoundTrip() {
    QByteArray every;
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        every.append(char(b));
    QCOMPARE(ToWindows1252(FromWindows1252(every)), every);
    // The snowman has no Windows-1252 byte and becomes a question mark.
    QCOMPARE(ToWindows1252(u"a\u2603"_s), QByteArray("a?"));
}

QTEST_GUILESS_MAIN(TestTextCodec)
#include "tst_textcodec.moc"
