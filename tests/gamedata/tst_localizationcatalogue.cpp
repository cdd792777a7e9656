/*
 * Exercises the path a localized text takes: bytes are decoded to a string, the string is split
 * into lines, lines become key and text entries, and a catalogue answers lookups on them. The
 * loader tests write a fake game install into a temporary folder, load it and check texts,
 * warnings and the list of files read. Others cover the built-in table that stands in when the
 * game's base file can't be read, and the captions taken from a catalogue for message boxes.
 * Table-driven tests get their rows from the slot of the same name ending in _data.
 */
#include "gamedata/builtincatalogue.h"
#include "gamedata/localizationcatalogue.h"
#include "tests/support/fakelocalization.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// addColumn and QFETCH carry row values through Qt's meta-type system, so custom column types are
// declared to it here.
Q_DECLARE_METATYPE(FakeLocalizationFile)
Q_DECLARE_METATYPE(std::optional<LocalizationWarningKind>)

class TestLocalizationCatalogue final : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests and redirects QStandardPaths to test locations, so that a run
    // doesn't touch the user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Qt Test pairs a slot with its _data slot by name alone and runs it once per row. Rename both
    // together, or the QFETCH calls find no data.
    void decodesUnicodeText_data();
    void decodesUnicodeText();
    void readsFileWrittenByTheGame();
    void parsesLine_data();
    void parsesLine();
    void splitsLinesAtEveryLineEnd();
    void looksUpFirstEntryWithoutRegardToCase();
    void foldsLettersOutsideTheBasicPlane();
    void capitalizesAsciiOnly_data();
    void capitalizesAsciiOnly();
    void loadsFilesInOrderAndKeepsEarlierTexts();
    void stopsAtMissingFile_data();
    void stopsAtMissingFile();
    void addsCrossbowEntryOnlyFromExpansion();
    void refusesLanguageThatIsNoFileName_data();
    void refusesLanguageThatIsNoFileName();
    void findsFilesWhateverTheirLetterCase();
    void fallsBackToBuiltInWithoutGame();
    void builtInIsNotMixedIntoGameCatalogue();
    void parsesBuiltInTable();
    void builtInCoversAwardsRanksMapsAndWeapons();
    void messageBoxCaptions();
};

void TestLocalizationCatalogue::decodesUnicodeText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // The length is passed because the bytes contain zeros, at which a plain C string would end.
    // The literal is cut after \xFE because a hex escape takes in every hex digit that follows,
    // and the A would become part of it.
    QTest::newRow("little-endian mark") << QByteArray("\xFF\xFE"
                                                      "A\0b\0",
                                                      6)
                                        << u"Ab"_s;
    QTest::newRow("big-endian mark") << QByteArray("\xFE\xFF\0A\0b", 6) << u"Ab"_s;
    // Without a mark the bytes are taken as little-endian, and the first unit is text: 41 00 62 00
    // gives "Ab", not "b".
    QTest::newRow("no mark keeps first character") << QByteArray("A\0b\0", 4) << u"Ab"_s;
    // The last byte, 62, has no partner to form a 16-bit unit, so only 41 00 counts.
    QTest::newRow("odd last byte ignored") << QByteArray("\xFF\xFE"
                                                         "A\0b",
                                                         5)
                                           << u"A"_s;
    // The units are A, 0, b. Decoding ends at the 0, so the b after it is lost rather than joined
    // to the A.
    QTest::newRow("code unit 0 ends text") << QByteArray("\xFF\xFE"
                                                         "A\0\0\0b\0",
                                                         8)
                                           << u"A"_s;
    QTest::newRow("non-ASCII") << QByteArray("\xFF\xFE\xC9\0t\0", 6) << u"Ét"_s;
    // Bytes 00 D8 form the unit D800, half of a surrogate pair. It must come through unchanged,
    // where a strict UTF-16 decoder would put a replacement character.
    QTest::newRow("lone surrogate kept") << QByteArray("\xFF\xFE\x00\xD8x\0", 6) << QString(QChar(0xD800)) + u'x';
    QTest::newRow("mark only") << QByteArray("\xFF\xFE", 2) << QString();
    // Half a mark is less than one unit, so the result is empty.
    QTest::newRow("one byte") << QByteArray("\xFF", 1) << QString();
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestLocalizationCatalogue::decodesUnicodeText() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // QString compares a null and an empty string as equal, so the rows that expect QString()
    // accept either.
    QCOMPARE(DecodeUnicodeText(bytes), text);
}

void TestLocalizationCatalogue::readsFileWrittenByTheGame() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"English.utxt"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The third value is the extra character that ends the text in the file. The parser later
    // drops the last character of each line, so a file without it would lose a letter of the text.
    file.write(EncodeUtxt({UtxtLine(u"KEY"_s, u"Hello"_s, u'!')}));
    // Closing flushes the buffered bytes; the read below opens the file by its path and could
    // otherwise find it empty.
    file.close();

    // Reading only decodes: the separator, the closing character and the line end are still there,
    // left for the parser.
    QCOMPARE(ReadUnicodeTextFile(path), u"KEY\x1b\x1bHello!\r\n"_s);
    // A missing file gives an empty string and no error, so this result alone can't tell it from
    // an empty file.
    QCOMPARE(ReadUnicodeTextFile(dir.filePath(u"missing.utxt"_s)), QString());
}

void TestLocalizationCatalogue::parsesLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");

    // Marks rows whose line must yield no entry; parsesLine() checks for it before it looks at key
    // and text.
    const QString none = u"<none>"_s;
    QTest::newRow("last character dropped") << u"KEY\x1b\x1bHello!"_s << u"KEY"_s << u"Hello"_s;
    // The last character goes whatever it is, so "Hello" becomes "Hell". The parser doesn't look
    // for a particular end mark.
    QTest::newRow("last character dropped even if a letter") << u"KEY\x1b\x1bHello"_s << u"KEY"_s << u"Hell"_s;
    // Trimming removes control characters as well as spaces. The last character has to be dropped
    // first: trimming would otherwise stop at the | and leave " \x02" at the end of the text.
    QTest::newRow("key and text trimmed") << u" \tKEY\x01 \x1b\x1b  some text \x02|"_s << u"KEY"_s << u"some text"_s;
    // The line is cut at the first pair of ESC characters. The third one then leads the text and
    // is trimmed like other control characters.
    QTest::newRow("third ESC trimmed from text") << u"KEY\x1b\x1b\x1bText|"_s << u"KEY"_s << u"Text"_s;
    // Only the first separator divides the line, so a text may contain the same pair again.
    QTest::newRow("later separator kept inside text") << u"KEY\x1b\x1b"
                                                         u"a\x1b\x1b"
                                                         u"b|"_s
                                                      << u"KEY"_s
                                                      << u"a\x1b\x1b"
                                                         u"b"_s;
    QTest::newRow("text of one character") << u"KEY\x1b\x1bx|"_s << u"KEY"_s << u"x"_s;
    QTest::newRow("no separator") << u"KEY Hello|"_s << none << none;
    QTest::newRow("single ESC") << u"KEY\x1bHello|"_s << none << none;
    // Once the | is dropped only spaces remain, which trim to nothing, and a line with an empty
    // text gives no entry.
    QTest::newRow("blank text") << u"KEY\x1b\x1b     |"_s << none << none;
    QTest::newRow("blank key") << u"  \x1b\x1bHello|"_s << none << none;
    QTest::newRow("separator at the end") << u"KEY\x1b\x1b"_s << none << none;
    // The only character after the separator is the one that gets dropped, which leaves an empty
    // text.
    QTest::newRow("only the last character after the separator") << u"KEY\x1b\x1b|"_s << none << none;
    QTest::newRow("empty line") << QString() << none << none;
}

void TestLocalizationCatalogue::parsesLine() {
    QFETCH(QString, line);
    QFETCH(QString, key);
    QFETCH(QString, text);

    const std::optional<LocalizationEntry> entry = ParseLocalizationLine(line);
    if (key == u"<none>"_s) {
        QVERIFY(!entry);
        return;
    }
    // QVERIFY returns from the test on failure, so the two lines below don't read an empty
    // optional.
    QVERIFY(entry);
    QCOMPARE(entry->key, key);
    QCOMPARE(entry->text, text);
}

void TestLocalizationCatalogue::splitsLinesAtEveryLineEnd() {
    // The entries are divided by CR, by LF and by CRLF with blank lines after it. If CR alone
    // didn't end a line, A and B would merge into one entry; the blank lines have no separator and
    // add nothing, which leaves 4.
    const QString text = u"A\x1b\x1b"
                         "a|\rB\x1b\x1b"
                         "b|\nC\x1b\x1b"
                         "c|\r\n\r\n\nD\x1b\x1b"
                         "d|"_s;
    const QList<LocalizationEntry> entries = ParseLocalizationText(text);
    QCOMPARE(entries.size(), 4);
    QStringList seen;
    for (const LocalizationEntry &entry : entries)
        seen << entry.key + u'=' + entry.text;
    QCOMPARE(seen, QStringList({u"A=a"_s, u"B=b"_s, u"C=c"_s, u"D=d"_s}));
}

void TestLocalizationCatalogue::looksUpFirstEntryWithoutRegardToCase() {
    LocalizationCatalogue catalogue;
    // Two spellings of one key in a single call, then a third spelling in a call of its own: the
    // first entry has to win both within a batch and across batches.
    catalogue.Append({{u"ID_STRING37"_s, u"first"_s}, {u"id_string37"_s, u"second"_s}, {u"Other"_s, u"x"_s}});
    catalogue.Append({u"ID_String37"_s, u"third"_s});
    catalogue.Append({u"EMPTY"_s, QString()});

    QCOMPARE(catalogue.LocalizedText(u"ID_STRING37"_s), u"first"_s);
    QCOMPARE(catalogue.LocalizedText(u"id_string37"_s), u"first"_s);
    // A key that isn't found comes back as the text, in the spelling of the request, so callers
    // show the key instead of a blank.
    QCOMPARE(catalogue.LocalizedText(u"MISSING_key"_s), u"MISSING_key"_s);
    QCOMPARE(catalogue.LocalizedText(u"EMPTY"_s), u"EMPTY"_s);
    QCOMPARE(catalogue.LocalizedText(QString()), QString());
    // Five entries were handed over. The repeated keys count, the one with the empty text doesn't,
    // which makes 4.
    QCOMPARE(catalogue.Size(), 4);
}

void TestLocalizationCatalogue::foldsLettersOutsideTheBasicPlane() {
    // Found by fuzzing: Deseret capital and small long I (U+10400, U+10428) are surrogate pairs that differ in
    // their low halves only, which have no case of their own.
    LocalizationCatalogue catalogue({{u"KEY_\U00010400"_s, u"first"_s}, {u"key_\U00010428"_s, u"second"_s}});
    // U+10400 is the pair D801 DC00 and U+10428 is D801 DC28. Folding unit by unit would keep DC00
    // and DC28 apart and return "second" here; folding whole code points makes both keys equal, so
    // the first entry wins.
    QCOMPARE(catalogue.LocalizedText(u"key_\U00010428"_s), u"first"_s);
    QCOMPARE(catalogue.LocalizedText(u"KEY_\U00010400"_s), u"first"_s);
    QVERIFY(catalogue.Contains(u"Key_\U00010428"_s));
    // A lone surrogate matches only itself, and a pair never matches its halves.
    LocalizationCatalogue lone({{u"K\xD801"_s, u"lone"_s}});
    QCOMPARE(lone.LocalizedText(u"k\xD801"_s), u"lone"_s);
    // D801 is also the first half of U+10400, so a comparison by units could take the stored key
    // for the start of this one. No match is expected, and the request comes back unchanged.
    QCOMPARE(lone.LocalizedText(u"K\U00010400"_s), u"K\U00010400"_s);
    QCOMPARE(lone.LocalizedText(u"K\xDC00"_s), u"K\xDC00"_s);
}

void TestLocalizationCatalogue::capitalizesAsciiOnly_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("capitalized");

    // Only A to Z are lowered and only a first letter from a to z is raised. É stays as it is and
    // "TAT MAJOR" becomes "tat major".
    QTest::newRow("accented capitals kept") << u"ÉTAT MAJOR"_s << u"État major"_s;
    // The first letter is not ASCII, so it isn't raised, and the next letter isn't raised in its
    // place.
    QTest::newRow("accented small kept") << u"état major"_s << u"état major"_s;
    QTest::newRow("ASCII") << u"hello WORLD"_s << u"Hello world"_s;
    QTest::newRow("key form") << u"BUTTON_yes"_s << u"Button_yes"_s;
    // A leading digit uses up the first position: the S after it becomes small, and the À further
    // on keeps its case.
    QTest::newRow("non-letters") << u"1ST PLACE - ÀB"_s << u"1st place - Àb"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestLocalizationCatalogue::capitalizesAsciiOnly() {
    QFETCH(QString, text);
    QFETCH(QString, capitalized);
    QCOMPARE(CapitalizedText(text), capitalized);

    LocalizationCatalogue catalogue;
    catalogue.Append({u"KEY"_s, text});
    // An entry with an empty text counts as missing, so the lookup falls back to the key, and that
    // is capitalized too: "key" becomes "Key".
    QCOMPARE(catalogue.LocalizedTextCapitalized(u"key"_s), text.isEmpty() ? u"Key"_s : capitalized);
}

void TestLocalizationCatalogue::loadsFilesInOrderAndKeepsEarlierTexts() {
    QTemporaryDir install;
    QVERIFY(install.isValid());
    const FakeLocalization tree;
    QVERIFY(tree.Write(install.path()));

    const LocalizationLoadResult result = LoadLocalizationCatalogue(install.path(), u"English"_s);
    QVERIFY(!result.warning);
    QVERIFY(!result.builtIn);
    // The order matters as much as the names: the first entry for a key wins, so a file read
    // earlier overrides those read later.
    QCOMPARE(result.filesRead, QStringList({tree.FilePath(install.path(), FakeLocalizationFile::Base),
                                            tree.FilePath(install.path(), FakeLocalizationFile::Patch),
                                            tree.FilePath(install.path(), FakeLocalizationFile::Autorun),
                                            tree.FilePath(install.path(), FakeLocalizationFile::Mappacks),
                                            tree.FilePath(install.path(), FakeLocalizationFile::Expansion)}));

    const LocalizationCatalogue &catalogue = result.catalogue;
    QCOMPARE(catalogue.LocalizedText(u"DUPLICATE_key"_s), u"from base"_s);
    QCOMPARE(catalogue.LocalizedText(u"PATCH_only"_s), u"Patch text"_s);
    QCOMPARE(catalogue.LocalizedText(u"AUTORUN_only"_s), u"Autorun text"_s);
    QCOMPARE(catalogue.LocalizedText(u"MAPPACKS_only"_s), u"Map pack text"_s);
    QCOMPARE(catalogue.LocalizedText(u"XP_only"_s), u"Expansion text"_s);
    QCOMPARE(catalogue.LocalizedText(u"KEY"_s), u"Hello"_s);
    QCOMPARE(catalogue.LocalizedText(u"PADDED"_s), u"padded text"_s);
    QCOMPARE(catalogue.LocalizedTextCapitalized(u"STATE"_s), u"État major"_s);
    // These keys stand for lines the parser rejects. Getting the key back shows that no entry was
    // made, and that the bad lines didn't stop the rest of the file from loading.
    for (const QString &skipped : {u"NO_SEPARATOR"_s, u"BLANK_text"_s, u"SHORT_line"_s})
        QCOMPARE(catalogue.LocalizedText(skipped), skipped);
    // Later files repeat a key; the entries stay, in file order, so the base file's text wins.
    const auto duplicates =
        std::count_if(catalogue.Entries().cbegin(), catalogue.Entries().cend(), [](const LocalizationEntry &entry) {
            return entry.key.compare(u"duplicate_key"_s, Qt::CaseInsensitive) == 0;
        });
    // Lookup alone can't show whether later duplicates were discarded or just hidden, so the
    // entries themselves are counted.
    QCOMPARE(duplicates, 3);
}

void TestLocalizationCatalogue::stopsAtMissingFile_data() {
    QTest::addColumn<FakeLocalizationFile>("missing");
    QTest::addColumn<std::optional<LocalizationWarningKind>>("warning");
    QTest::addColumn<QString>("warningText");
    QTest::addColumn<int>("filesRead");

    using F = FakeLocalizationFile;
    using W = LocalizationWarningKind;
    // The last column is both the number of files read and the position of the missing file in the
    // load order: 0 for the base file up to 4 for the expansion.
    QTest::newRow("base") << F::Base << std::optional(W::BaseFileMissing) << u"Ressources file can't be found"_s << 0;
    QTest::newRow("patch") << F::Patch << std::optional(W::PatchFileMissing)
                           << u"Patch ressources file can't be found"_s << 1;
    QTest::newRow("autorun") << F::Autorun << std::optional(W::AutorunFileMissing)
                             << u"Autorun ressources file can't be found"_s << 2;
    QTest::newRow("map packs") << F::Mappacks << std::optional(W::MappacksFileMissing)
                               << u"Patch 1.2 ressources file can't be found"_s << 3;
    // The expansion file is optional. Its absence gives no warning, while the four files before it
    // are still read.
    QTest::newRow("expansion") << F::Expansion << std::optional<W>() << QString() << 4;
}

void TestLocalizationCatalogue::stopsAtMissingFile() {
    QFETCH(FakeLocalizationFile, missing);
    QFETCH(std::optional<LocalizationWarningKind>, warning);
    QFETCH(QString, warningText);
    QFETCH(int, filesRead);

    QTemporaryDir install;
    QVERIFY(install.isValid());
    FakeLocalization tree;
    tree.Omit(missing);
    QVERIFY(tree.Write(install.path()));

    const LocalizationLoadResult result = LoadLocalizationCatalogue(install.path(), u"English"_s);
    // Presence is compared first, so that the block below reads the kind and text of a warning
    // known to exist.
    QCOMPARE(result.warning.has_value(), warning.has_value());
    if (warning) {
        QCOMPARE(result.warning->kind, *warning);
        QCOMPARE(result.warning->text, warningText);
    }
    QCOMPARE(result.filesRead.size(), filesRead);

    // Files after the missing one are not read even though they exist.
    const QString onlyKeys[] = {u"BFHQ_kills"_s, u"PATCH_only"_s, u"AUTORUN_only"_s, u"MAPPACKS_only"_s, u"XP_only"_s};
    if (filesRead == 0) {
        // Nothing of the game could be read: the built-in texts stand in, none of the game's.
        QVERIFY(result.builtIn);
        // The fake tree has this key in files that do exist, and the built-in table lacks it.
        // Getting the key back shows that no file after the missing base file was used.
        QCOMPARE(result.catalogue.LocalizedText(u"DUPLICATE_key"_s), u"DUPLICATE_key"_s);
        return;
    }
    QVERIFY(!result.builtIn);
    // The keys are in load order, one found in each file, so the index tells whether a file was
    // read. With the patch file missing, filesRead is 1 and only the key at index 0 may be
    // present.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(result.catalogue.Contains(onlyKeys[i]), i < filesRead);
}

// The loader adds this entry itself when two conditions hold: the expansion file was read and the
// weapon name is known. The first block meets both, and each of the others takes one away. Every
// block has its own temporary folder, so no files carry over.
void TestLocalizationCatalogue::addsCrossbowEntryOnlyFromExpansion() {
    const QString crossbow = u"BFHQ_nsrif_crossbow"_s;
    {
        QTemporaryDir install;
        QVERIFY(FakeLocalization().Write(install.path()));
        const LocalizationLoadResult result = LoadLocalizationCatalogue(install.path(), u"English"_s);
        QCOMPARE(result.catalogue.LocalizedText(crossbow), u"Crossbow"_s);
    }
    {
        // The weapon name defined by an earlier file, but no expansion file: no entry.
        QTemporaryDir install;
        FakeLocalization tree;
        tree.AddEntry(FakeLocalizationFile::Base, u"WEAPON_NAME_nsrif_crossbow"_s, u"Base crossbow"_s);
        tree.Omit(FakeLocalizationFile::Expansion);
        QVERIFY(tree.Write(install.path()));
        const LocalizationLoadResult result = LoadLocalizationCatalogue(install.path(), u"English"_s);
        QVERIFY(!result.catalogue.Contains(crossbow));
    }
    {
        // The expansion file read, but the weapon name nowhere.
        QTemporaryDir install;
        FakeLocalization tree = FakeLocalization::Empty();
        tree.AddEntry(FakeLocalizationFile::Base, u"BFHQ_kills"_s, u"Kills"_s);
        QVERIFY(tree.Write(install.path()));
        const LocalizationLoadResult result = LoadLocalizationCatalogue(install.path(), u"English"_s);
        // With five files read, the expansion file was among them, so the missing entry can only
        // be due to the missing weapon name.
        QCOMPARE(result.filesRead.size(), 5);
        QVERIFY(!result.catalogue.Contains(crossbow));
    }
}

// The language becomes part of folder and file names, so it must be a plain name. The backslash
// row has no platform condition: it is refused even where a backslash isn't a path separator.
void TestLocalizationCatalogue::refusesLanguageThatIsNoFileName_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("empty") << QString();
    QTest::newRow("parent folder") << u".."_s;
    QTest::newRow("slash") << u"../English"_s;
    QTest::newRow("backslash") << u"..\\English"_s;
}

void TestLocalizationCatalogue::refusesLanguageThatIsNoFileName() {
    QFETCH(QString, language);

    QTemporaryDir install;
    // The install is complete for English, so the warning below comes from the language name and
    // not from a missing file. A refused name is reported with the same kind as a missing base
    // file.
    QVERIFY(FakeLocalization().Write(install.path()));

    const LocalizationLoadResult result = LoadLocalizationCatalogue(install.path(), language);
    QVERIFY(result.warning);
    QCOMPARE(result.warning->kind, LocalizationWarningKind::BaseFileMissing);
    QVERIFY(result.filesRead.isEmpty());
}

void TestLocalizationCatalogue::findsFilesWhateverTheirLetterCase() {
    QTemporaryDir install;
    FakeLocalization tree;
    tree.UseLowerCaseNames();
    QVERIFY(tree.Write(install.path()));
    // Confirms that the tree was written in lower case. On a file system that ignores case this
    // passes for any spelling, so the loader's own matching is put to the test only on one that is
    // case-sensitive.
    QVERIFY(QFileInfo::exists(install.filePath(u"mods/bf2/localization/english/xpenglish.utxt"_s)));

    const LocalizationLoadResult result = LoadLocalizationCatalogue(install.path(), u"English"_s);
    QVERIFY(!result.warning);
    QCOMPARE(result.filesRead.size(), 5);
    QCOMPARE(result.catalogue.LocalizedText(u"XP_only"_s), u"Expansion text"_s);
}

void TestLocalizationCatalogue::fallsBackToBuiltInWithoutGame() {
    // An empty install path means no game at all. It has a warning kind of its own, distinct from
    // a game folder that lacks its base file.
    const LocalizationLoadResult result = LoadLocalizationCatalogue(QString(), u"English"_s);
    QVERIFY(result.warning);
    QCOMPARE(result.warning->kind, LocalizationWarningKind::GameNotFound);
    QCOMPARE(result.warning->text, u"Ressources files can't be found"_s);
    QVERIFY(result.builtIn);
    QVERIFY(result.filesRead.isEmpty());
    QCOMPARE(result.catalogue.LocalizedText(u"bfhq_kills"_s), u"Kills"_s);
    QCOMPARE(result.catalogue.LocalizedText(u"RANK_21"_s), u"General"_s);
}

void TestLocalizationCatalogue::builtInIsNotMixedIntoGameCatalogue() {
    QTemporaryDir install;
    QVERIFY(FakeLocalization().Write(install.path()));
    const LocalizationLoadResult result = LoadLocalizationCatalogue(install.path(), u"English"_s);
    QVERIFY(!result.builtIn);
    // The built-in table has "General" for this key and the fake game has nothing. Getting the key
    // back shows that gaps in the game's texts aren't filled from the table.
    QCOMPARE(result.catalogue.LocalizedText(u"RANK_21"_s), u"RANK_21"_s);
    QCOMPARE(result.catalogue.LocalizedTextCapitalized(u"BUTTON_yes"_s), u"Button_yes"_s);

    // A base file that exists but says nothing is the game's word too.
    QTemporaryDir emptyInstall;
    QVERIFY(FakeLocalization::Empty().Write(emptyInstall.path()));
    const LocalizationLoadResult empty = LoadLocalizationCatalogue(emptyInstall.path(), u"English"_s);
    QVERIFY(!empty.builtIn);
    // The fallback depends on whether the base file could be read, not on how many entries it
    // gave, so an empty catalogue is a valid result.
    QVERIFY(empty.catalogue.IsEmpty());
}

void TestLocalizationCatalogue::parsesBuiltInTable() {
    const QByteArray table = "# comment\n"
                             "\n"
                             "KEY = Some text = with equals \r\n"
                             "  INDENTED=Indented\n"
                             "NO_TEXT=\n"
                             "=no key\n"
                             "no equals sign\n"
                             "UTF8=\xC3\x89tat\n";
    // Each line is cut at its first equals sign and both sides are trimmed, which also removes the
    // \r: "KEY = Some text = with equals \r" gives "KEY" and "Some text = with equals". Comments,
    // blank lines and lines without a key, a text or an equals sign give no entry, so three of the
    // eight lines remain.
    const QList<LocalizationEntry> entries = ParseBuiltInCatalogue(table);
    QStringList seen;
    for (const LocalizationEntry &entry : entries)
        seen << entry.key + u'|' + entry.text;
    QCOMPARE(seen, QStringList({u"KEY|Some text = with equals"_s, u"INDENTED|Indented"_s, u"UTF8|État"_s}));
}

void TestLocalizationCatalogue::builtInCoversAwardsRanksMapsAndWeapons() {
    const LocalizationCatalogue catalogue = BuiltInCatalogue();
    // The keys collected below number fewer than 400, so this limit also asks for entries that the
    // lists don't name.
    QVERIFY(catalogue.Size() > 500);

    QStringList keys;
    const QStringList badges =
        u"1031105 1031109 1031113 1031115 1031119 1031120 1031121 1031406 1031619 1031923 "
        u"1032415 1190304 1190507 1190601 1191819 1220104 1220118 1220122 1220803 1222016 "
        u"1261119 1261120 1261109 1261115 1261121 1261105 1261113 1260602 1260708 1262612"_s.split(u' ');
    for (const QString &id : badges) {
        // Badges have three levels, and each level has its own name and description, such as
        // AWARD_Name_1031105_1. The awards in the next list have no level in their keys.
        for (const QString &level : {u"1"_s, u"2"_s, u"3"_s})
            keys << u"AWARD_Name_"_s + id + u'_' + level << u"AWARD_DESCRIPTION_"_s + id + u'_' + level;
    }
    const QStringList others = u"2020419 2020719 2020903 2020913 2020919 2021322 2021403 2021613 2051902 2051907 "
                               u"2051919 2190303 2190308 2190309 2190318 2190703 2191319 2191608 2261913 2261919 "
                               u"2261613 2261303 2261802 2260914 2270521 3040109 3040718 3150914 3151920 3190105 "
                               u"3190118 3190318 3190409 3190605 3190803 3191305 3211305 3212201 3240102 3240301 "
                               u"3240703 3241213 3242303 3261919 3261901 3261819 3261319 3261805 3260914 3260318 "
                               u"3260118 3260105 3260803 3271401"_s.split(u' ');
    for (const QString &id : others)
        keys << u"AWARD_Name_"_s + id << u"AWARD_DESCRIPTION_"_s + id;
    // Both ends count: 0 to 21 makes 22 ranks, and 0 to 6 below makes 7 kits.
    for (int rank = 0; rank <= 21; ++rank)
        keys << u"RANK_%1"_s.arg(rank);
    for (int kit = 0; kit <= 6; ++kit)
        keys << u"1_1_KITDESC_%1"_s.arg(kit);
    for (const QString &map : u"kubra_dam Mashtuur_City Operation_Clean_Sweep Zatar_Wetlands Strike_at_Karkand "
                              u"Sharqi_Peninsula Gulf_of_Oman OperationSmokeScreen Taraba_Quarry Road_To_Jalalabad "
                              u"Daqing_oilfields Dalian_plant Dragon_Valley Fushe_pass Songhua_Stalemate GreatWall "
                              u"devils_perch iron_gator night_flight warlord leviathan mass_destruction surge "
                              u"ghost_town Wake_Island_2007"_s.split(u' '))
        keys << u"HUD_LEVELNAME_"_s + map;
    for (const QString &name : u"protecta g3 jackhammer l85 g36c pkm barret95 fn2000 mp7 g36e FNscarLight mg36 "
                               u"eurif_fnp90 gbrif_l96a1 zipline"_s.split(u' '))
        keys << u"KILLMESSAGE_WEAPON_"_s + name;
    // The two weapon key families spell names differently, for example fn2000 above and
    // sasrif_fn2000 here, so the lists can't be merged.
    for (const QString &name : u"dao12 g3 jackhammer l85 g36c pkm m9550cal sasrif_fn2000 sasrif_mp7 sasrif_g36e "
                               u"USRIF_fnscarl sasrif_mg36 eurif_FNP90 gbrif_l96a1 nshgr_flashbang "
                               u"nsrif_grapplinghook nsrif_crossbow"_s.split(u' '))
        keys << u"WEAPON_DESCRIPTION_"_s + name;

    QStringList missing;
    // Gathers the missing keys instead of stopping at the first, so one failed run names them all.
    // as_const keeps the loop from detaching the shared list.
    for (const QString &key : std::as_const(keys)) {
        if (!catalogue.Contains(key))
            missing << key;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", "_s)));

    // The badge names let the squad scoreboard shorten a level-1 name by the word "Basic".
    QVERIFY(
        catalogue.LocalizedText(u"AWARD_Name_1031105_1"_s).contains(catalogue.LocalizedText(u"AWARDS_MEDALS_basic"_s)));
}

void TestLocalizationCatalogue::messageBoxCaptions() {
    // An empty catalogue makes each caption fall back to its key, which shows how it is treated:
    // yes and no are capitalized, ok is passed through as it stands.
    const MessageBoxCaptions none = MessageBoxButtonCaptions(LocalizationCatalogue());
    QCOMPARE(none.yes, u"Button_yes"_s);
    QCOMPARE(none.ok, u"BUTTON_ok"_s);
    QCOMPARE(none.no, u"Button_no"_s);

    LocalizationCatalogue game;
    game.Append({{u"BUTTON_yes"_s, u"OUI"_s}, {u"BUTTON_ok"_s, u"OK"_s}, {u"BUTTON_no"_s, u"NON"_s}});
    const MessageBoxCaptions french = MessageBoxButtonCaptions(game);
    QCOMPARE(french.yes, u"Oui"_s);
    // Capitalizing would turn this into "Ok", so the exception for ok holds for found texts too.
    QCOMPARE(french.ok, u"OK"_s);
    QCOMPARE(french.no, u"Non"_s);
}

// Starts a QCoreApplication only, so the tests run without a display. The moc include after it is
// needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestLocalizationCatalogue)
#include "tst_localizationcatalogue.moc"
