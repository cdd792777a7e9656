/*
 * Checks that WineRegistry::ParseBytes turns the text of a Wine registry file into keys with
 * string values, and that HasKey and StringValue find them again. The tests build their input in
 * memory, so no Wine installation is needed. A value belongs to the bracketed key line above it,
 * which is why the order of lines in the texts matters. Binary values, two encodings and broken
 * lines are mixed in, because what must be skipped counts as much as what must be found.
 */
#include "gamedata/winereg.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestWineReg : public QObject {
    Q_OBJECT

private slots:
    void StringValues_data();
    void StringValues();
    void KeysAndNamesIgnoreLetterCase();
    void OnlyRequestedKeysAreKept();
    void BinaryContinuationLinesAreNotValues();
    void Utf8AndWindows1252Files();
    void GarbageIsSkipped();
};

void TestWineReg::StringValues_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // The raw literals pass backslashes to the parser untouched: the file text has two between
    // folders, the parsed value one.
    QTest::newRow("plain") << QByteArray(R"("InstallDir"="C:\\Games\\BF2")") << u"InstallDir"_s << u"C:\\Games\\BF2"_s;
    QTest::newRow("quote") << QByteArray(R"("Title"="say \"hi\"")") << u"Title"_s << u"say \"hi\""_s;
    // A hex escape may be shorter than four digits: the blank ends \xe9, while \x263a uses all
    // four.
    QTest::newRow("hex escape") << QByteArray(R"("Name"="Caf\xe9 \x263a!")") << u"Name"_s << u"Café ☺!"_s;
    // Four digits are taken, 00e9, and the final a stays an ordinary letter. Reading on would give
    // 0x0e9a, another character.
    QTest::newRow("hex escape stops after four digits") << QByteArray(R"("Name"="\x00e9a")") << u"Name"_s << u"éa"_s;
    QTest::newRow("control escapes") << QByteArray(R"("Name"="a\tb\nc")") << u"Name"_s << u"a\tb\nc"_s;
    // Octal 101 is 65, the letter A. The \0 must survive as a real character, so the expected
    // string has length 2.
    QTest::newRow("octal escape") << QByteArray(R"("Name"="\101\0")") << u"Name"_s << u"A\0"_s;
    // The type prefix str(2) is accepted, but the variable between the percent signs is not
    // expanded.
    QTest::newRow("expandable string") << QByteArray(R"("Path"=str(2):"%SystemRoot%\\x")") << u"Path"_s
                                       << u"%SystemRoot%\\x"_s;
    // The unnamed default value, written as @, is looked up with an empty name.
    QTest::newRow("default value") << QByteArray(R"(@="the default")") << QString() << u"the default"_s;
    QTest::newRow("blanks around equals") << QByteArray(R"("Language" = "French")") << u"Language"_s << u"French"_s;
    // An empty string is still a value: StringValue must return one here, not nothing.
    QTest::newRow("empty") << QByteArray(R"("Language"="")") << u"Language"_s << QString();
    QTest::newRow("name with escapes") << QByteArray(R"("a\"b\\c"="v")") << u"a\"b\\c"_s << u"v"_s;
}

void TestWineReg::StringValues() {
    QFETCH(QByteArray, line);
    QFETCH(QString, name);
    QFETCH(QString, expected);

    // The file header and the #time line must be passed over. The key line doubles its backslashes
    // and ends in a number, neither of which is part of the key being looked up.
    const QByteArray text = "WINE REGISTRY Version 2\n\n[Software\\\\Test] 1700000000\n#time=1d\n" + line + "\n";
    const WineRegistry registry = WineRegistry::ParseBytes(text);
    const auto value = registry.StringValue(u"Software\\Test", name);
    QVERIFY(value.has_value());
    QCOMPARE(*value, expected);
}

void TestWineReg::KeysAndNamesIgnoreLetterCase() {
    const QByteArray text = "[Software\\\\Wow6432Node\\\\Electronic Arts\\\\EA GAMES\\\\Battlefield 2] 1\n"
                            "\"InstallDir\"=\"C:\\\\BF2\"\n"
                            "[Software\\\\Other] 2\n"
                            "\"InstallDir\"=\"elsewhere\"\n";
    const WineRegistry registry = WineRegistry::ParseBytes(text);
    QVERIFY(registry.HasKey(u"SOFTWARE\\wow6432node\\Electronic Arts\\EA Games\\Battlefield 2"));
    QCOMPARE(registry.StringValue(u"software\\WOW6432NODE\\electronic arts\\ea games\\battlefield 2", u"installdir"),
             u"C:\\BF2"_s);
    // Separators doubled or at the ends do not change the key.
    QCOMPARE(registry.StringValue(u"\\Software\\\\Other\\", u"InstallDir"), u"elsewhere"_s);
    QVERIFY(!registry.StringValue(u"Software\\Other", u"Language").has_value());
    // A parent that appears only as part of longer paths does not count as a key.
    QVERIFY(!registry.HasKey(u"Software"));
}

void TestWineReg::OnlyRequestedKeysAreKept() {
    const QByteArray text = "[A] 1\n\"v\"=\"1\"\n[B\\\\C] 1\n\"v\"=\"2\"\n";
    // The requested key is in lower case with a single separator, yet must select the line [B\\C];
    // key A is dropped although it is well formed.
    const WineRegistry registry = WineRegistry::ParseBytes(text, {u"b\\c"_s});
    QVERIFY(!registry.HasKey(u"A"));
    QCOMPARE(registry.StringValue(u"B\\C", u"v"), u"2"_s);
}

void TestWineReg::BinaryContinuationLinesAreNotValues() {
    // The continuation line looks like a value line; it belongs to the binary value above it.
    const QByteArray text = "[K] 1\n"
                            "\"Blob\"=hex:01,02,\\\n"
                            "  03,04,\\\n"
                            "\"Fake\"=\"not a value\"\n"
                            "\"Real\"=\"yes\"\n"
                            "\"Count\"=dword:00000002\n";
    const WineRegistry registry = WineRegistry::ParseBytes(text);
    QVERIFY(!registry.StringValue(u"K", u"Fake").has_value());
    QVERIFY(!registry.StringValue(u"K", u"Blob").has_value());
    // A dword is a value in the file, but StringValue reports string types only.
    QVERIFY(!registry.StringValue(u"K", u"Count").has_value());
    QCOMPARE(registry.StringValue(u"K", u"Real"), u"yes"_s);
}

void TestWineReg::Utf8AndWindows1252Files() {
    const QByteArray utf8 = "[K] 1\r\n\"Dir\"=\"C:\\\\Jeux\\\\Caf\xC3\xA9\"\r\n";
    QCOMPARE(WineRegistry::ParseBytes(utf8).StringValue(u"K", u"Dir"), u"C:\\Jeux\\Café"_s);
    // A lone E9 byte before the closing quote is not valid UTF-8, so this text has to be read as
    // Windows-1252, where it is é. The text above holds the same letter as the UTF-8 pair C3 A9,
    // and also ends its lines in CR LF.
    const QByteArray cp1252 = "[K] 1\n\"Dir\"=\"C:\\\\Jeux\\\\Caf\xE9\"\n";
    QCOMPARE(WineRegistry::ParseBytes(cp1252).StringValue(u"K", u"Dir"), u"C:\\Jeux\\Café"_s);
}

void TestWineReg::GarbageIsSkipped() {
    // Good comes after the broken lines of its key, so finding it shows that none of them stops
    // the parser or swallows the line.
    const QByteArray text = "\"Orphan\"=\"before any key\"\n"
                            "[Unterminated\\\\Key\n"
                            "\"Lost\"=\"under a broken key\"\n"
                            "[K] 1\n"
                            "\"Open\"=\"no closing quote\n"
                            "\"NoEquals\" \"x\"\n"
                            "\"Trailing\"=\"ends in a backslash \\\n"
                            "=\"no name\"\n"
                            "\"Good\"=\"kept\"\n"
                            "\xFF\xFE\x00garbage\n";
    const WineRegistry registry = WineRegistry::ParseBytes(text);
    QCOMPARE(registry.StringValue(u"K", u"Good"), u"kept"_s);
    QVERIFY(!registry.StringValue(u"K", u"Open").has_value());
    QVERIFY(!registry.StringValue(u"K", u"NoEquals").has_value());
    // A key line without its closing bracket opens no key, so the value below it cannot be found
    // under that name.
    QVERIFY(!registry.StringValue(u"Unterminated\\Key", u"Lost").has_value());
    QVERIFY(!WineRegistry::ParseBytes(QByteArray()).HasKey(u"K"));
}

QTEST_GUILESS_MAIN(TestWineReg)
#include "tst_winereg.moc"
