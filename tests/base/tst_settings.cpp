/*
 * Checks that settings survive a save and a later start: options, accounts, profile lists and high
 * scores go to an INI file, passwords to a keyring. A typical test saves or hand-writes an INI
 * file, looks at its raw keys or bytes, then loads a fresh Settings from a copy and compares. Some
 * tests talk to the real keyring under a service name of their own, others use FakeKeyring to
 * count jobs or to make them fail. The helpers and cleanup share m_ini, which moves on to the
 * newest copy with every Reopen, so what a test wrote must be on disk before that call.
 */
#include "base/autostart.h"
#include "base/keychainkeyring.h"
#include "base/settings.h"
#include "tests/support/fakekeyring.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// Names that QSettings would take apart or that INI files treat specially.
const QStringList kHostileNames = {
    u"a/b"_s, u"a\\b"_s,  u"x=y"_s,         u"\" q \""_s, u"%41"_s,        u"Ünïcødé"_s, u"<&>"_s,
    u"[ ]"_s, u" lead"_s, u"trail "_s,      u"/"_s,       u"\\"_s,         u"a//b"_s,    u"//"_s,
    u"%"_s,   u"%2F"_s,   u"50%"_s,         u"%%"_s,      u"semi;colon"_s, u"#hash"_s,   u"comma, list"_s,
    u"@at"_s, u"tab\t"_s, u"line\nbreak"_s, u"General"_s, u"😀"_s,          u"nul\0in"_s, QString(),
};

// A file that cannot be opened gives the same empty bytes as an empty one. A check that some text
// is absent would pass on either, so a test can ask for non-empty bytes first.
QByteArray FileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly truncates, so whatever the file held before is gone. The folder must
// exist already. The file is closed, and with that flushed, when the function returns, so a
// Settings opened next sees all of it.
bool WriteFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Collects the text the list gives for each entry, in list order: the name for Nicknames, the
// number for PIDs. Comparing the result checks order and count in one go.
QStringList Texts(const ProfileList &list) {
    QStringList texts;
    for (int i = 0; i < list.Count(); ++i)
        texts.append(list.Text(i));
    return texts;
}

} // namespace

// Qt Test calls the private slots: initTestCase once, then init and cleanup around every test
// function and around every row of a data-driven one. No test may rely on what another one left
// behind.
class TestSettings final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstStartHasTheDefaults();
    void everyValueSurvivesSaveAndLoad();
    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // per row and fetches the columns by name.
    void valueNamesRoundTrip_data();
    void valueNamesRoundTrip();
    void hostileNamesSurviveInOrder();
    void duplicatesCollapseAndTheLaterWins();
    void clearedListLeavesAnEmptyGroup();
    void storedIndex_data();
    void storedIndex();
    void unreadableValuesTakeTheDefaults();
    void trueAndFalseReadAsOneAndZero_data();
    void trueAndFalseReadAsOneAndZero();
    void unwritableSettingsSayWhy();
    void separateProfileKeepsItsPasswords();
    void keyringItemsNameTheirAccount();
    void passwordsGoToTheKeyringOnly();
    void plainTextPasswordMovesToTheKeyring();
    void unreachableKeyring_data();
    void unreachableKeyring();
    void failingKeyringKeepsPasswordsForTheRun();
    void keyringAskedOnlyForStoredOrChangedPasswords_data();
    void keyringAskedOnlyForStoredOrChangedPasswords();
    void failingKeyringSpeaksOnlyForTheUser_data();
    void failingKeyringSpeaksOnlyForTheUser();
    void unreadablePasswordValueIsLeftAlone_data();
    void unreadablePasswordValueIsLeftAlone();
    void highScores();

private:
    // A settings object over a copy of the INI file: a new path, so QSettings parses the file afresh instead of
    // serving what it cached in this process.
    std::unique_ptr<Settings> Reopen(SecretStore &secrets);
    // Leaves loading to the caller: until LoadSettings is called the object has not been asked to
    // read its values. Follows m_ini, so after a Reopen it opens the copy.
    std::unique_ptr<Settings> Open(SecretStore &secrets) { return std::make_unique<Settings>(secrets, m_ini); }
    // A value as a later start reads it from the INI file, through a copy for the same reason.
    QVariant ValueOnDisk(const QString &key);

    // Lives as long as the test object, because the environment variable set in initTestCase
    // points into it for the whole run.
    QTemporaryDir m_config;
    // Made anew by init and dropped by cleanup, which deletes the INI file and all its copies with
    // it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The INI file in use now. Reopen moves it to the copy it made, and cleanup looks there for
    // the keyring labels to remove.
    QString m_ini;
    // Numbers the files of both Reopen and ValueOnDisk and is not reset, since QFile::copy refuses
    // to overwrite an existing file.
    int m_copies = 0;
    // m_secrets is built on this object, so it is declared first and destroyed last; cleanup
    // resets the two in the same order.
    std::unique_ptr<KeychainKeyring> m_keyring;
    std::unique_ptr<SecretStore> m_secrets;
};

// Proves once that the real keyring can be written and read before any test depends on it. A
// failure here makes Qt Test skip the test functions, so one clear message replaces many confusing
// ones.
void TestSettings::initTestCase() {
    // Turns QStandardPaths to its test locations, away from the folders of the user who runs the
    // tests.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path())); // where the log-on start entry goes
    KeychainKeyring probeKeyring(u"sentrel-test-probe"_s);
    SecretStore probe(probeKeyring);
    // Read gives an optional, so a missing entry (nullopt) differs from a stored text. Both
    // directions are tried, as a service may accept a write and still not give the value back.
    if (!probe.Write(u"probe"_s, u"probe"_s) || probe.Read(u"probe"_s) != std::optional<QString>(u"probe"_s))
        QFAIL(qPrintable(u"The secret service cannot be reached; run the tests through "
                         u"scripts/with-test-services.sh. "_s +
                         probe.UnavailableReason()));
    // Writing an empty value removes the entry, so the probe leaves nothing in the keyring.
    QVERIFY(probe.Write(u"probe"_s, QString()));
}

// Builds the state of one test or one data row. The random service name keeps rows, and test runs
// at the same time, from seeing each other's entries.
void TestSettings::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Only the path is set; no file exists there until a test writes one, which is what a first
    // start looks like.
    m_ini = m_dir->filePath(u"sentrel.ini"_s);
    // Each test has keyring entries of its own.
    m_keyring =
        std::make_unique<KeychainKeyring>(u"sentrel-test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces));
    m_secrets = std::make_unique<SecretStore>(*m_keyring);
}

// Runs after a failed test too, so it removes by key and label instead of trusting the test to
// have tidied up. With the keyring out of reach there is nothing it could remove, and the checks
// would only add a second failure.
void TestSettings::cleanup() {
    if (m_secrets->IsAvailable()) {
        // Removes the entry stored without a label. Many tests store none, so removing what is not
        // there has to count as success as well.
        QVERIFY(m_secrets->Write(u"FTP"_s, QString()));
        QVERIFY(m_secrets->Write(u"Proxy"_s, QString()));
        // Items under a label of their own are not the test's alone: the next test must not find them.
        const QSettings stored(m_ini, QSettings::IniFormat);
        // The label under which a password was stored is recorded beside it in the INI file. It
        // has to be read before m_dir is reset, because that deletes the file.
        for (const QString &key : {u"FTP"_s, u"Proxy"_s}) {
            const QString label = stored.value(key + u"/KeyringLabel"_s).toString();
            if (!label.isEmpty())
                QVERIFY(m_secrets->Write(key, label, QString()));
        }
    }
    // The store goes before the keyring it was built on, and the folder goes last.
    m_secrets.reset();
    m_keyring.reset();
    m_dir.reset();
}

// Plays the next start of the program. From here on m_ini is the copy: later saves and raw reads
// go there and the earlier file stays as it was. Without a file to copy the result is null, so
// callers check it before use. The tests end the scope of the object that wrote the file first.
std::unique_ptr<Settings> TestSettings::Reopen(SecretStore &secrets) {
    const QString copy = m_dir->filePath(u"copy%1.ini"_s.arg(++m_copies));
    if (!QFile::copy(m_ini, copy))
        return nullptr;
    m_ini = copy;
    auto settings = Open(secrets);
    settings->LoadSettings();
    return settings;
}

// Unlike Reopen this leaves m_ini where it is, so it can be called between two steps of a test. A
// failed copy and a missing key both give an invalid QVariant.
QVariant TestSettings::ValueOnDisk(const QString &key) {
    const QString copy = m_dir->filePath(u"peek%1.ini"_s.arg(++m_copies));
    if (!QFile::copy(m_ini, copy))
        return QVariant();
    return QSettings(copy, QSettings::IniFormat).value(key);
}

// Loads from a path where no file exists, so every value checked here is a default. Other tests
// lean on these defaults when they expect a fallback.
void TestSettings::firstStartHasTheDefaults() {
    auto settings = Open(*m_secrets);
    settings->LoadSettings();

    const OptionSettings &options = settings->Options();
    QVERIFY(!options.autoStart);
    QVERIFY(!options.autoLoad);
    QVERIFY(!options.autoRefresh);
    QVERIFY(!options.autoSave);
    QVERIFY(options.showHint);
    QVERIFY(options.sound);
    // The path ends in a slash; a default without it would fail here.
    QCOMPARE(options.autoSavePath, QCoreApplication::applicationDirPath() + u'/');

    const FtpSettings &ftp = settings->Ftp();
    QVERIFY(!ftp.active && !ftp.javaScript && !ftp.php && !ftp.xml && !ftp.passive);
    QCOMPARE(ftp.port, 21);
    QVERIFY(ftp.server.isEmpty() && ftp.username.isEmpty() && ftp.password.isEmpty() && ftp.path.isEmpty());

    const ProxySettings &proxy = settings->Proxy();
    QVERIFY(!proxy.basicAuthentication);
    QCOMPARE(proxy.port, 0);
    QVERIFY(proxy.server.isEmpty() && proxy.username.isEmpty() && proxy.password.isEmpty());

    QCOMPARE(settings->Nicknames().Count(), 0);
    QCOMPARE(settings->PIDs().Count(), 0);
    QCOMPARE(settings->Squad().Count(), 0);
    // -1 stands for no selection, the only index that fits an empty list.
    QCOMPARE(settings->Nicknames().Selected(), -1);
    QCOMPARE(settings->PIDs().Selected(), -1);
    // With nothing stored, loading must not leave the store marked as unavailable.
    QVERIFY(m_secrets->IsAvailable());
}

// Saves one full set of values, checks the raw layout, then loads a copy and compares field by
// field. Ports 2121 and 3128 and the sound switched off all differ from the defaults 21, 0 and on,
// so a value that was never written shows up as a failure.
void TestSettings::everyValueSurvivesSaveAndLoad() {
    const OptionSettings options{true, true, true, true, u"/srv/stats/"_s, false, false};
    const FtpSettings ftp{
        true, true, true, true, u"ftp.example.org"_s, 2121, u"uploader"_s, u"ftp-Pw-4711"_s, u"/www/stats"_s, true};
    const ProxySettings proxy{true, u"proxy.example.org"_s, 3128, u"walker"_s, u"proxy-Pw-0815"_s};
    {
        auto settings = Open(*m_secrets);
        settings->LoadSettings();
        settings->SetOptions(options);
        settings->SetFtp(ftp);
        settings->SetProxy(proxy);
        // Zulu goes in before Alpha and 43500002 before 43500001. QSettings hands out the keys of
        // a group sorted, so a load that relied on that order would turn the lists round.
        settings->Nicknames().Append({u"43500002"_s, u"Zulu"_s});
        settings->Nicknames().Append({u"43500001"_s, u"Alpha"_s});
        // The two lists get different selections, 1 here and 0 for PIDs, so that mixing up their
        // stored indexes is noticed.
        settings->Nicknames().Select(1);
        settings->PIDs().Append({u"43500002"_s, u"Zulu"_s});
        settings->PIDs().Append({u"43500001"_s, u"Alpha"_s});
        settings->PIDs().Select(0);
        settings->Squad().Append({u"900"_s, u"Yankee"_s});
        settings->Squad().Append({u"100"_s, u"Bravo"_s});
        // Two saves are needed: one covers the options, the other the lists and the FTP and proxy
        // accounts.
        QVERIFY(settings->SaveOptions());
        QVERIFY(settings->SaveProfilesAndAccounts());
    }

    // The layout: one value per profile named after it, booleans as 1 and 0, no password.
    {
        QSettings raw(m_ini, QSettings::IniFormat);
        QCOMPARE(raw.value(u"AutoLoad"_s).toString(), u"1"_s);
        QCOMPARE(raw.value(u"Sound"_s).toString(), u"0"_s);
        // Nickname without a group holds the selected index, while the group Nicknames holds the
        // entries.
        QCOMPARE(raw.value(u"Nickname"_s).toString(), u"1"_s);
        // The lists are keyed differently: Nicknames by name with the number as value, PIDs and
        // Squad by number with the name as value. The key decides what counts as a duplicate.
        QCOMPARE(raw.value(u"Nicknames/Zulu"_s).toString(), u"43500002"_s);
        QCOMPARE(raw.value(u"PIDs/43500001"_s).toString(), u"Alpha"_s);
        QCOMPARE(raw.value(u"Squad/900"_s).toString(), u"Yankee"_s);
        QCOMPARE(raw.value(u"FTP/Port"_s).toString(), u"2121"_s);
        QCOMPARE(raw.value(u"Proxy/Basic Authentication"_s).toString(), u"1"_s);
        // The passwords set above are absent here and must still come back after the Reopen below,
        // so they can only have travelled through the keyring.
        QVERIFY(!raw.contains(u"FTP/Password"_s));
        QVERIFY(!raw.contains(u"Proxy/Password"_s));
    }
    // AutoStart wrote a log-on entry; this test is about the values, the entry has tests of its own.
    QVERIFY(RemoveAutoStartEntry());

    auto settings = Reopen(*m_secrets);
    QVERIFY(settings);
    QCOMPARE(settings->Options().autoStart, options.autoStart);
    QCOMPARE(settings->Options().autoLoad, options.autoLoad);
    QCOMPARE(settings->Options().autoRefresh, options.autoRefresh);
    QCOMPARE(settings->Options().autoSave, options.autoSave);
    QCOMPARE(settings->Options().autoSavePath, options.autoSavePath);
    QCOMPARE(settings->Options().showHint, options.showHint);
    QCOMPARE(settings->Options().sound, options.sound);

    const FtpSettings &loadedFtp = settings->Ftp();
    QVERIFY(loadedFtp.active && loadedFtp.javaScript && loadedFtp.php && loadedFtp.xml && loadedFtp.passive);
    QCOMPARE(loadedFtp.server, ftp.server);
    QCOMPARE(loadedFtp.port, ftp.port);
    QCOMPARE(loadedFtp.username, ftp.username);
    QVERIFY(loadedFtp.password == ftp.password); // QCOMPARE would print the secret on failure
    QCOMPARE(loadedFtp.path, ftp.path);

    const ProxySettings &loadedProxy = settings->Proxy();
    QVERIFY(loadedProxy.basicAuthentication);
    QCOMPARE(loadedProxy.server, proxy.server);
    QCOMPARE(loadedProxy.port, proxy.port);
    QCOMPARE(loadedProxy.username, proxy.username);
    QVERIFY(loadedProxy.password == proxy.password);

    QCOMPARE(Texts(settings->Nicknames()), (QStringList{u"Zulu"_s, u"Alpha"_s}));
    QCOMPARE(settings->Nicknames().Item(1), (TPIDNick{u"43500001"_s, u"Alpha"_s}));
    QCOMPARE(settings->Nicknames().Selected(), 1);
    QCOMPARE(Texts(settings->PIDs()), (QStringList{u"43500002"_s, u"43500001"_s}));
    QCOMPARE(settings->PIDs().Item(0), (TPIDNick{u"43500002"_s, u"Zulu"_s}));
    QCOMPARE(settings->PIDs().Selected(), 0);
    // Squad has no selection to check; its order of entry, 900 before 100, has to survive like
    // that of the other lists.
    QCOMPARE(settings->Squad().Members(), (QList<TPIDNick>{{u"900"_s, u"Yankee"_s}, {u"100"_s, u"Bravo"_s}}));
}

void TestSettings::valueNamesRoundTrip_data() {
    QTest::addColumn<QString>("name");
    // Row labels are percent-encoded because some names hold control characters or a NUL, which
    // would cut a C string short. The brackets make empty names and outer spaces visible: "a/b"
    // becomes "[a%2Fb]" and the empty name "[]".
    for (const QString &name : kHostileNames)
        QTest::addRow("%s", QStringLiteral("[%1]").arg(name).toUtf8().toPercentEncoding(" []").constData()) << name;
}

// Checks the encoding on its own, without a file: what EncodeValueName makes, DecodeValueName must
// undo exactly. The name "%41" has to come back as those three characters and not as the letter A,
// so the percent sign needs encoding as well.
void TestSettings::valueNamesRoundTrip() {
    QFETCH(QString, name);
    const QString stored = EncodeValueName(name);
    // Holds for the empty name too, which still needs a key to be stored under.
    QVERIFY(!stored.isEmpty());
    // QSettings takes a slash as a group separator and does not keep a backslash in a key, so
    // either would move the value into a subgroup.
    QVERIFY(!stored.contains(u'/') && !stored.contains(u'\\') && !stored.contains(QChar(u'\0')));
    QCOMPARE(DecodeValueName(stored), name);
}

// Puts the same names through a whole save and load, in all three lists at once, where the
// encoding, the stored order and the INI syntax have to work together.
void TestSettings::hostileNamesSurviveInOrder() {
    // Reversed, so the saved order is not the sorted one.
    QStringList names = kHostileNames;
    std::reverse(names.begin(), names.end());
    {
        auto settings = Open(*m_secrets);
        settings->LoadSettings();
        // Names are unique, so indexOf finds the position of the entry itself. The partner is the
        // next name, and the last one wraps round: with 28 names, index 27 takes (27 + 1) % 28 =
        // 0.
        for (const QString &name : std::as_const(names)) {
            // The data are hostile too: each entry holds another entry's name.
            const QString other = names.at((names.indexOf(name) + 1) % names.size());
            // The pair is turned round for Nicknames, which are keyed by the second field. That
            // way every list has the hostile name as its key and another hostile name as its
            // value.
            settings->Nicknames().Append({other, name});
            settings->PIDs().Append({name, other});
            settings->Squad().Append({name, other});
        }
        settings->Nicknames().Select(3);
        // The last index is the one most easily lost if a single entry goes missing on the way.
        settings->PIDs().Select(int(names.size()) - 1);
        QVERIFY(settings->SaveProfilesAndAccounts());
    }
    {
        // Every name is one value of its group: nothing was split into subgroups.
        QSettings raw(m_ini, QSettings::IniFormat);
        for (const QString &group : {u"Nicknames"_s, u"PIDs"_s, u"Squad"_s}) {
            raw.beginGroup(group);
            QCOMPARE(raw.childGroups(), QStringList());
            // A count smaller than the number of names would mean that two of them were encoded to
            // the same key and one overwrote the other.
            QCOMPARE(raw.childKeys().size(), names.size());
            raw.endGroup();
        }
    }

    auto settings = Reopen(*m_secrets);
    QVERIFY(settings);
    QCOMPARE(Texts(settings->Nicknames()), names);
    QCOMPARE(Texts(settings->PIDs()), names);
    QCOMPARE(settings->Nicknames().Selected(), 3);
    QCOMPARE(settings->PIDs().Selected(), names.size() - 1);
    // Texts above compared only the key side; this loop also checks the value stored under each
    // key, with the same wrap-round as when the entries were made.
    for (int i = 0; i < names.size(); ++i) {
        const QString other = names.at((i + 1) % names.size());
        QCOMPARE(settings->Nicknames().Item(i), (TPIDNick{other, names.at(i)}));
        QCOMPARE(settings->PIDs().Item(i), (TPIDNick{names.at(i), other}));
        QCOMPARE(settings->Squad().Member(i), (TPIDNick{names.at(i), other}));
    }
}

// A key can exist only once in a group, so entries that share one are merged on saving. The merged
// entry keeps the place of the first and takes the data of the last.
void TestSettings::duplicatesCollapseAndTheLaterWins() {
    {
        auto settings = Open(*m_secrets);
        settings->LoadSettings();
        settings->Nicknames().Append({u"1"_s, u"Alpha"_s});
        settings->Nicknames().Append({u"2"_s, u"Bravo"_s});
        settings->Nicknames().Append({u"3"_s, u"Alpha"_s});
        settings->Nicknames().Append({u"4"_s, u"Charlie"_s});
        // Index 3 is Charlie. The two Alphas at 0 and 2 become one at 0, Bravo stays at 1, and
        // Charlie moves up to 2, which is the index expected after loading.
        settings->Nicknames().Select(3);
        settings->Squad().Append({u"7"_s, u"Old"_s});
        settings->Squad().Append({u"8"_s, u"Other"_s});
        // Squad is keyed by number, so 7 is the duplicate here although the names Old and New
        // differ.
        settings->Squad().Append({u"7"_s, u"New"_s});
        QVERIFY(settings->SaveProfilesAndAccounts());
    }
    auto settings = Reopen(*m_secrets);
    QVERIFY(settings);
    QCOMPARE(settings->Nicknames().Items(),
             (QList<TPIDNick>{{u"3"_s, u"Alpha"_s}, {u"2"_s, u"Bravo"_s}, {u"4"_s, u"Charlie"_s}}));
    // The selection follows its entry to the place it has after the collapse.
    QCOMPARE(settings->Nicknames().Selected(), 2);
    QCOMPARE(settings->Squad().Members(), (QList<TPIDNick>{{u"7"_s, u"New"_s}, {u"8"_s, u"Other"_s}}));
}

// Entries removed from a list must also lose their keys in the file, or the next start would bring
// them back. The PIDs list stays filled to show that clearing one list leaves the other alone.
void TestSettings::clearedListLeavesAnEmptyGroup() {
    {
        auto settings = Open(*m_secrets);
        settings->LoadSettings();
        // Remember adds the entry and selects it as well, which is why index 0 is expected after
        // the Reopen without a call to Select.
        settings->Nicknames().Remember({u"1"_s, u"Alpha"_s});
        settings->PIDs().Remember({u"1"_s, u"Alpha"_s});
        QVERIFY(settings->SaveProfilesAndAccounts());
    }
    {
        auto settings = Reopen(*m_secrets);
        QVERIFY(settings);
        QCOMPARE(settings->Nicknames().Selected(), 0);
        settings->Nicknames().Clear();
        QVERIFY(settings->SaveProfilesAndAccounts());
    }
    {
        QSettings raw(m_ini, QSettings::IniFormat);
        raw.beginGroup(u"Nicknames"_s);
        QCOMPARE(raw.childKeys(), QStringList());
        raw.endGroup();
        // The empty selection is written out as -1, so the old index 0 does not stay behind.
        QCOMPARE(raw.value(u"Nickname"_s).toString(), u"-1"_s);
        QCOMPARE(raw.value(u"PID"_s).toString(), u"0"_s);
    }
    auto settings = Reopen(*m_secrets);
    QVERIFY(settings);
    QCOMPARE(settings->Nicknames().Count(), 0);
    QCOMPARE(settings->Nicknames().Selected(), -1);
    QCOMPARE(settings->PIDs().Count(), 1);
    QCOMPARE(settings->PIDs().Selected(), 0);
}

// The lists in storedIndex have two entries each, so only 0 and 1 are usable; any other text has
// to end as -1, no selection.
void TestSettings::storedIndex_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("selected");
    QTest::newRow("first") << QByteArray("0") << 0;
    QTest::newRow("last") << QByteArray("1") << 1;
    // One past the last entry: the nearest wrong index, which a check with "greater than" instead
    // of "at least" the count would let through.
    QTest::newRow("count") << QByteArray("2") << -1;
    QTest::newRow("far beyond") << QByteArray("99999") << -1;
    QTest::newRow("negative") << QByteArray("-5") << -1;
    // 4294967296 is 2 to the power of 32. Cut down to 32 bits it would become 0 and select the
    // first entry, so the range has to be checked before narrowing.
    QTest::newRow("wider than 32 bits") << QByteArray("4294967296") << -1;
    QTest::newRow("not a number") << QByteArray("one") << -1;
    QTest::newRow("empty") << QByteArray("") << -1;
}

// Writes the same index text for both lists and expects the same outcome. The file has no Order
// group, and the entries must load without one.
void TestSettings::storedIndex() {
    QFETCH(QByteArray, stored);
    QFETCH(int, selected);
    QVERIFY(WriteFile(m_ini, "[General]\nNickname=" + stored + "\nPID=" + stored +
                                 "\n[Nicknames]\nAlpha=1\nBravo=2\n[PIDs]\n1=Alpha\n2=Bravo\n"));
    auto settings = Open(*m_secrets);
    settings->LoadSettings();
    // A bad index costs only the selection; the entries themselves are still there.
    QCOMPARE(settings->Nicknames().Count(), 2);
    QCOMPARE(settings->Nicknames().Selected(), selected);
    QCOMPARE(settings->PIDs().Selected(), selected);
}

void TestSettings::unreadableValuesTakeTheDefaults() {
    // Hand-edited or damaged values: not numbers, lists where text belongs, unknown groups.
    QVERIFY(WriteFile(m_ini, "[General]\nAutoStart=2\nAutoLoad=yes\nShowHint=0\nSound=\nAutoSavePath=a, b\n"
                             "[FTP]\nPort=twenty-one\nActive=-1\nServer=host\n"
                             "[Proxy]\nPort=8080 \nServer=@Invalid()\n"
                             "[Nicknames]\nAlpha=1, 2\nBravo=2\n"
                             "[Order]\nNicknames=Charlie/Bravo/Bravo/Alpha\n"));
    auto settings = Open(*m_secrets);
    settings->LoadSettings();
    QVERIFY(settings->Options().autoStart); // any integer but 0 is true
    // "yes" is neither a number nor true or false, so the default, off, applies.
    QVERIFY(!settings->Options().autoLoad);
    QVERIFY(!settings->Options().showHint);
    // An empty value is no answer either and leaves the sound at its default, on.
    QVERIFY(settings->Options().sound);
    // QSettings reads "a, b" without quotes as a list of two texts. A list is no path, so the
    // default is used instead of the first part.
    QCOMPARE(settings->Options().autoSavePath, Settings::DefaultAutoSavePath());
    QCOMPARE(settings->Ftp().port, 21);
    QVERIFY(settings->Ftp().active);
    QCOMPARE(settings->Ftp().server, u"host"_s);
    // The value in the file has a space after the number, which does not spoil it.
    QCOMPARE(settings->Proxy().port, 8080);
    // QSettings turns @Invalid() into an invalid value, which reads as an empty server.
    QCOMPARE(settings->Proxy().server, QString());
    // Alpha drops out because its value is a list. The stored order names Charlie, who has no
    // entry, and Bravo twice; the first is ignored and the second counts once, so Bravo alone is
    // left. Slashes can separate the names there because an encoded name never holds one.
    QCOMPARE(settings->Nicknames().Items(), QList<TPIDNick>{(TPIDNick{u"2"_s, u"Bravo"_s})});
}

// Upper and lower case must not matter. The rows with 1 and 0 show that the form the program
// writes itself reads the same way.
void TestSettings::trueAndFalseReadAsOneAndZero_data() {
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<bool>("read");
    QTest::addRow("true") << "true"_ba << true;
    QTest::addRow("false") << "false"_ba << false;
    QTest::addRow("True") << "True"_ba << true;
    QTest::addRow("FALSE") << "FALSE"_ba << false;
    QTest::addRow("1") << "1"_ba << true;
    QTest::addRow("0") << "0"_ba << false;
}

// Settings edited by hand say true or false as often as 1 or 0.
void TestSettings::trueAndFalseReadAsOneAndZero() {
    QFETCH(QByteArray, written);
    QFETCH(bool, read);
    // One text goes into five switches of three groups. As their defaults differ, a value that was
    // ignored is caught for true by AutoLoad and for false by Sound. The %20 is how an INI file of
    // QSettings writes a space in a key.
    QVERIFY(WriteFile(m_ini, "[General]\nAutoLoad=" + written + "\nSound=" + written + "\n[FTP]\nActive=" + written +
                                 "\nPassive=" + written + "\n[Proxy]\nBasic%20Authentication=" + written + "\n"));
    auto settings = Open(*m_secrets);
    settings->LoadSettings();
    QCOMPARE(settings->Options().autoLoad, read); // default off
    QCOMPARE(settings->Options().sound, read);    // default on
    QCOMPARE(settings->Ftp().active, read);
    QCOMPARE(settings->Ftp().passive, read);
    QCOMPARE(settings->Proxy().basicAuthentication, read);
}

// A settings folder that cannot be written (a file stands where it should be, which holds even for root): each save
// says which file and why, and what was set stays in memory for the run.
void TestSettings::unwritableSettingsSayWhy() {
    QVERIFY(WriteFile(m_dir->filePath(u"blocker"_s), "keep"));
    const QString ini = m_dir->filePath(u"blocker/sentrel.ini"_s);
    Settings settings(*m_secrets, ini);
    // Loading from a path that cannot exist must still work and give the defaults; only saving
    // reports the trouble.
    settings.LoadSettings();
    settings.Nicknames().Append({u"45183207"_s, u"Vargr_Tallon"_s});
    QVERIFY(!settings.SaveProfilesAndAccounts());
    const QString error = settings.WriteError();
    // The message shows the path in the platform's own form, so the expected path is converted
    // before the search.
    QVERIFY2(error.contains(QDir::toNativeSeparators(ini)), qPrintable(error));
    QVERIFY2(error.contains(u"cannot be created"_s), qPrintable(error));
    QCOMPARE(settings.Nicknames().Count(), 1);

    // The options have a save of their own, so it is tried separately and has to report the same
    // file.
    OptionSettings options = settings.Options();
    options.autoLoad = true;
    settings.SetOptions(options);
    QVERIFY(!settings.SaveOptions());
    QVERIFY2(settings.WriteError().contains(QDir::toNativeSeparators(ini)), qPrintable(settings.WriteError()));
    QVERIFY(settings.Options().autoLoad);

    // A file that can be written clears the error.
    Settings writable(*m_secrets, m_ini);
    writable.LoadSettings();
    QVERIFY(writable.SaveProfilesAndAccounts());
    QVERIFY(writable.WriteError().isEmpty());
}

// A settings file of the run's own (--settings): its plain-text password stays in it for the next run of that
// file, a password typed in the run lives for the run, and neither the keyring nor its mark is touched.
void TestSettings::separateProfileKeepsItsPasswords() {
    QVERIFY(WriteFile(m_ini, "[FTP]\nServer=ftp.example\nPassword=plain-ftp-1\n[Proxy]\nPassword=plain-proxy-2\n"));
    FakeKeyring keyring;
    SecretStore secrets(keyring);
    {
        Settings settings(secrets, m_ini);
        // Set before loading, here and in the later run, so that both the load and the saves
        // already follow the rules for a file of the run's own.
        settings.SetSeparateProfile(true);
        settings.LoadSettings();
        QCOMPARE(settings.Ftp().password, u"plain-ftp-1"_s);
        FtpSettings ftp = settings.Ftp();
        // Changing the port forces the FTP group to be written while its password is left as
        // loaded. The later run then shows that 2121 arrived and the password beside it was not
        // lost.
        ftp.port = 2121;
        settings.SetFtp(ftp);
        ProxySettings proxy = settings.Proxy();
        proxy.password = u"typed-proxy-3"_s;
        settings.SetProxy(proxy);
        QVERIFY(settings.SaveOptions());
        QVERIFY(settings.SaveProfilesAndAccounts());
        QCOMPARE(settings.Proxy().password, u"typed-proxy-3"_s);
    }
    // Neither the load nor the two saves may start a keyring job, not even one that finds nothing.
    QCOMPARE(keyring.startedJobs, 0);
    QVERIFY(keyring.secrets.isEmpty());
    Settings later(secrets, m_ini);
    later.SetSeparateProfile(true);
    later.LoadSettings();
    QCOMPARE(later.Ftp().port, 2121);
    QCOMPARE(later.Ftp().password, u"plain-ftp-1"_s);
    // The typed password was never written, so the one in the file is back.
    QCOMPARE(later.Proxy().password, u"plain-proxy-2"_s);
    const QByteArray file = FileBytes(m_ini);
    QVERIFY(!file.contains("InKeyring"));
    QVERIFY(!file.contains("typed"));
}

// A keyring manager tells the items apart: each is labelled with its account, and follows the account when it
// changes, without a word and without leaving the old item behind.
void TestSettings::keyringItemsNameTheirAccount() {
    FakeKeyring keyring;
    SecretStore secrets(keyring);
    {
        auto settings = Open(secrets);
        settings->LoadSettings();
        // This copy is kept and changed again further down; SetFtp has to be called each time for
        // a change to reach the settings.
        FtpSettings ftp = settings->Ftp();
        ftp.server = u"ftp.example"_s;
        ftp.username = u"me"_s;
        ftp.password = u"ftp-K1"_s;
        settings->SetFtp(ftp);
        ProxySettings proxy = settings->Proxy();
        proxy.server = u"proxy.example"_s;
        proxy.password = u"proxy-L2"_s;
        settings->SetProxy(proxy);
        QVERIFY(settings->SaveProfilesAndAccounts());
        // The label names the user and the server when both are set. The proxy has no user name,
        // so its label ends with the server alone.
        QCOMPARE(keyring.labels.value(u"FTP"_s), u"Sentrel FTP password for me@ftp.example"_s);
        QCOMPARE(keyring.labels.value(u"Proxy"_s), u"Sentrel proxy password for proxy.example"_s);

        ftp.server = u"other.example"_s;
        settings->SetFtp(ftp);
        // Taken after the first save, so the comparisons below count only the jobs caused by the
        // new server name.
        const int jobs = keyring.startedJobs;
        QVERIFY(settings->SaveProfilesAndAccounts());
        QCOMPARE(keyring.startedJobs, jobs + 2); // written under the new name, removed under the old
        QCOMPARE(keyring.labels.value(u"FTP"_s), u"Sentrel FTP password for me@other.example"_s);
        // The second save with the same account finds the label up to date and starts no job, so
        // the count stays at two more than before.
        QVERIFY(settings->SaveProfilesAndAccounts());
        QCOMPARE(keyring.startedJobs, jobs + 2);
    }
    // The passwords were stored under labels that a new start cannot guess; finding them shows
    // that the label in use is kept with the settings.
    auto later = Reopen(secrets);
    QVERIFY(later);
    QCOMPARE(later->Ftp().password, u"ftp-K1"_s);
    QCOMPARE(later->Proxy().password, u"proxy-L2"_s);
}

void TestSettings::passwordsGoToTheKeyringOnly() {
    // Holds characters with a meaning in INI files, a quote, a backslash, an equals sign and a
    // percent sequence, and letters outside ASCII. All of them must come back from the keyring
    // unchanged.
    const QString ftpPassword = u"ftp=Pässwörd \"/\\%41"_s;
    const QString proxyPassword = u"proxy-Pw-Zq81"_s;
    {
        auto settings = Open(*m_secrets);
        settings->LoadSettings();
        FtpSettings ftp = settings->Ftp();
        ftp.password = ftpPassword;
        settings->SetFtp(ftp);
        ProxySettings proxy = settings->Proxy();
        proxy.password = proxyPassword;
        settings->SetProxy(proxy);
        QVERIFY(settings->SaveProfilesAndAccounts());
    }
    const QByteArray bytes = FileBytes(m_ini);
    // Guards the checks that follow, which would all pass on a file that could not be read.
    QVERIFY(!bytes.isEmpty());
    QVERIFY(!bytes.contains(u"Pässwörd"_s.toUtf8()));
    QVERIFY(!bytes.contains("Pw-Zq81"));
    QVERIFY(!bytes.contains("Password"));
    // Each under a label of its own.
    const QString ftpLabel = u"Sentrel FTP password"_s;
    // No server or user is set, so the label has no account in it. QVERIFY keeps the password out
    // of the output if the comparison fails.
    QVERIFY(m_secrets->Read(u"FTP"_s, ftpLabel) == std::optional<QString>(ftpPassword));
    QVERIFY(m_secrets->Read(u"Proxy"_s, u"Sentrel proxy password"_s) == std::optional<QString>(proxyPassword));

    auto settings = Reopen(*m_secrets);
    QVERIFY(settings);
    QVERIFY(settings->Ftp().password == ftpPassword);
    QVERIFY(settings->Proxy().password == proxyPassword);

    // An emptied password leaves nothing behind in the keyring.
    FtpSettings ftp = settings->Ftp();
    // Empties the password of one account only; saving must remove its keyring item.
    ftp.password.clear();
    settings->SetFtp(ftp);
    QVERIFY(settings->SaveProfilesAndAccounts());
    // nullopt means the item is gone, where an item holding an empty text would compare unequal.
    QCOMPARE(m_secrets->Read(u"FTP"_s, ftpLabel), std::nullopt);
    // Asking for a missing item is an ordinary answer and not a failure, so the store stays
    // available.
    QVERIFY(m_secrets->IsAvailable());
}

void TestSettings::plainTextPasswordMovesToTheKeyring() {
    // The second password is in quotes because of its comma; without them QSettings would read a
    // list and not one text.
    QVERIFY(WriteFile(m_ini, "[FTP]\nServer=ftp.example.org\nPassword=old-ftp-Qx7\n"
                             "[Proxy]\nServer=proxy\nPassword=\"old proxy, Qx8\"\n"));
    {
        auto settings = Open(*m_secrets);
        settings->LoadSettings();
        QVERIFY(settings->Ftp().password == u"old-ftp-Qx7"_s);
        QVERIFY(settings->Proxy().password == u"old proxy, Qx8"_s);
        QVERIFY(FileBytes(m_ini).contains("old-ftp-Qx7")); // loading alone changes nothing
        // This save does the move: the password is written to the keyring and its key disappears
        // from the file.
        QVERIFY(settings->SaveProfilesAndAccounts());
    }
    const QByteArray bytes = FileBytes(m_ini);
    QVERIFY(!bytes.contains("Qx7"));
    QVERIFY(!bytes.contains("Qx8"));
    QVERIFY(!bytes.contains("Password"));
    // Only the password goes; the rest of the group stays.
    QVERIFY(bytes.contains("ftp.example.org"));
    QVERIFY(m_secrets->Read(u"FTP"_s, u"Sentrel FTP password for ftp.example.org"_s) ==
            std::optional<QString>(u"old-ftp-Qx7"_s));

    auto settings = Reopen(*m_secrets);
    QVERIFY(settings);
    QVERIFY(settings->Ftp().password == u"old-ftp-Qx7"_s);
    QVERIFY(settings->Proxy().password == u"old proxy, Qx8"_s);
}

// Each row gives the INI file before the run, the passwords to type and the one line the child has
// to print. All rows expect saved=1, as a keyring out of reach must not stop the settings from
// being saved.
void TestSettings::unreachableKeyring_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("ftpPassword");
    QTest::addColumn<QString>("proxyPassword");
    QTest::addColumn<QByteArray>("report");
    // No job at all: the keyring would have failed it.
    QTest::newRow("nothing stored") << QByteArray() << QString() << QString()
                                    << QByteArray("saved=1 available=1 told=0 kept=1");
    // Two passwords fail to reach the keyring, yet told stays at 1 for the run.
    QTest::newRow("passwords typed") << QByteArray() << u"child-ftp-Kp3"_s << u"child-proxy-Kp4"_s
                                     << QByteArray("saved=1 available=0 told=1 kept=1");
    QTest::newRow("stored password") << QByteArray("[FTP]\nInKeyring=1\n") << QString() << QString()
                                     << QByteArray("saved=1 available=0 told=1 kept=1");
}

void TestSettings::unreachableKeyring() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, ftpPassword);
    QFETCH(QString, proxyPassword);
    QFETCH(QByteArray, report);
    // Written even when the row gives no content, so the child always starts from an existing
    // file.
    QVERIFY(WriteFile(m_ini, ini));
    // The real keyring without a session bus, in a process of its own: QtKeychain keeps its bus connection.
    const QString service = u"sentrel-test-child-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points at a socket that does not exist in this test's folder, so the connection fails
    // whatever bus the machine has.
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + m_dir->filePath(u"no-bus"_s));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QString::fromUtf8(KEYRING_CHILD), {m_ini, service, ftpPassword, proxyPassword});
    QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
    // Checked before the exit code, which has a meaning only if the child ended normally and did
    // not crash.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    // The line is compared whole, so its wording and the order of its fields are an agreement
    // between the child program and this table.
    QCOMPARE(child.readAllStandardOutput().trimmed(), report);

    const QByteArray bytes = FileBytes(m_ini);
    QVERIFY(!bytes.isEmpty());
    QVERIFY(!bytes.contains("Kp3"));
    QVERIFY(!bytes.contains("Kp4"));
    // What the keyring holds is still marked there, though it could not be read in that run.
    QCOMPARE(bytes.contains("InKeyring=1"), ini.contains("InKeyring=1"));
    // Looks from this process, whose bus works, under the service name the child was given.
    // nullopt while the store stays available means there is no such item, as opposed to one that
    // could not be read.
    KeychainKeyring keyring(service);
    SecretStore secrets(keyring);
    QCOMPARE(secrets.Read(u"FTP"_s), std::nullopt);
    QVERIFY(secrets.IsAvailable());
}

// Has both kinds of password at once: one in plain text from the file and one typed in the run.
// The first stays in the file, the second only in memory.
void TestSettings::failingKeyringKeepsPasswordsForTheRun() {
    QVERIFY(WriteFile(m_ini, "[Proxy]\nPassword=old-proxy-Qx9\n"));
    FakeKeyring keyring;
    keyring.mode = FakeKeyring::Mode::Failing;
    SecretStore secrets(keyring);
    // Connected before loading, so a signal sent during the load would be counted too.
    QSignalSpy told(&secrets, &SecretStore::Unavailable);

    auto settings = Open(secrets);
    settings->LoadSettings();
    QVERIFY(settings->Proxy().password == u"old-proxy-Qx9"_s);
    FtpSettings ftp = settings->Ftp();
    ftp.password = u"new-ftp-Qx10"_s;
    settings->SetFtp(ftp);
    QVERIFY(settings->SaveProfilesAndAccounts());
    // The second save must not report again; the single signal expected below covers both.
    QVERIFY(settings->SaveProfilesAndAccounts());

    QCOMPARE(told.count(), 1);
    QVERIFY(settings->Ftp().password == u"new-ftp-Qx10"_s);
    QVERIFY(keyring.secrets.isEmpty());
    const QByteArray bytes = FileBytes(m_ini);
    QVERIFY(!bytes.contains("Qx10"));
    // The plain-text password of an earlier version stays until it can be moved.
    QVERIFY(bytes.contains("old-proxy-Qx9"));
}

// jobsAtLoad and jobsAtSave are the numbers of keyring jobs started. A job may make the desktop
// ask the user to unlock the keyring, so a row fails on one job too many as well as on one too
// few.
void TestSettings::keyringAskedOnlyForStoredOrChangedPasswords_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("keyringFtp");   // empty: none stored
    QTest::addColumn<QString>("keyringProxy"); // empty: none stored
    QTest::addColumn<QString>("loadedFtp");
    QTest::addColumn<QString>("loadedProxy");
    QTest::addColumn<int>("jobsAtLoad");
    QTest::addColumn<QVariant>("ftp");   // set before the save; invalid: left as loaded
    QTest::addColumn<QVariant>("proxy"); // set before the save; invalid: left as loaded
    QTest::addColumn<int>("jobsAtSave");

    const QByteArray ftpMarked = "[FTP]\nInKeyring=1\n";
    const QByteArray bothMarked = "[FTP]\nInKeyring=1\n[Proxy]\nInKeyring=1\n";
    // An invalid QVariant means the password is not touched, while QVariant(QString()) is valid
    // and means it was emptied. An empty string alone could not tell the two apart.
    const QVariant unchanged;
    QTest::newRow("nothing stored") << QByteArray() << QString() << QString() << QString() << QString() << 0
                                    << unchanged << unchanged << 0;
    QTest::newRow("unmarked keyring entry is not asked for")
        << QByteArray("[FTP]\nInKeyring=0\n") << QString() << QString() << QString() << QString() << 0 << unchanged
        << unchanged << 0;
    // One job reads the password at the load. The item has no label of its own here, and saving an
    // unchanged password does not move it to one.
    QTest::newRow("stored, unchanged") << ftpMarked << u"ftp-A1"_s << QString() << u"ftp-A1"_s << QString() << 1
                                       << unchanged << unchanged << 0;
    QTest::newRow("both stored, unchanged") << bothMarked << u"ftp-A1"_s << u"proxy-B2"_s << u"ftp-A1"_s
                                            << u"proxy-B2"_s << 2 << unchanged << unchanged << 0;
    QTest::newRow("stored, set to the same") << ftpMarked << u"ftp-A1"_s << QString() << u"ftp-A1"_s << QString() << 1
                                             << QVariant(u"ftp-A1"_s) << unchanged << 0;
    // Written under a label of its own; the item an earlier version stored without one goes.
    QTest::newRow("stored, changed") << ftpMarked << u"ftp-A1"_s << QString() << u"ftp-A1"_s << QString() << 1
                                     << QVariant(u"ftp-C3"_s) << unchanged << 2;
    // Two reads at the load, then one removal. Emptying takes one job where a change takes two,
    // since nothing is written under a new label.
    QTest::newRow("stored, emptied") << bothMarked << u"ftp-A1"_s << u"proxy-B2"_s << u"ftp-A1"_s << u"proxy-B2"_s << 2
                                     << unchanged << QVariant(QString()) << 1;
    // A single write: no mark says that an older item exists, so there is none to remove.
    QTest::newRow("new password") << QByteArray() << QString() << QString() << QString() << QString() << 0 << unchanged
                                  << QVariant(u"proxy-D4"_s) << 1;
    QTest::newRow("emptied, none stored") << QByteArray() << QString() << QString() << QString() << QString() << 0
                                          << QVariant(QString()) << QVariant(QString()) << 0;
    // Removed from the keyring by hand: the mark goes without another job.
    QTest::newRow("marked, but gone from the keyring") << QByteArray("[Proxy]\nInKeyring=1\n") << QString() << QString()
                                                       << QString() << QString() << 1 << unchanged << unchanged << 0;
    QTest::newRow("plain text moves") << QByteArray("[FTP]\nPassword=plain-E5\n") << QString() << QString()
                                      << u"plain-E5"_s << QString() << 0 << unchanged << unchanged << 1;
    // The typed password is written in place of the one from the file, so it still takes one job
    // and not one for each.
    QTest::newRow("plain text changed") << QByteArray("[FTP]\nPassword=plain-E5\n") << QString() << QString()
                                        << u"plain-E5"_s << QString() << 0 << QVariant(u"ftp-C3"_s) << unchanged << 1;
    // The keyring never held this password, so removing its key from the file is enough.
    QTest::newRow("plain text emptied") << QByteArray("[FTP]\nPassword=plain-E5\n") << QString() << QString()
                                        << u"plain-E5"_s << QString() << 0 << QVariant(QString()) << unchanged << 0;
    QTest::newRow("empty plain text") << QByteArray("[Proxy]\nPassword=\n") << QString() << QString() << QString()
                                      << QString() << 0 << unchanged << unchanged << 0;
}

void TestSettings::keyringAskedOnlyForStoredOrChangedPasswords() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, keyringFtp);
    QFETCH(QString, keyringProxy);
    QFETCH(int, jobsAtLoad);
    QFETCH(QVariant, ftp);
    QFETCH(QVariant, proxy);
    QFETCH(int, jobsAtSave);
    QVERIFY(WriteFile(m_ini, ini));
    FakeKeyring keyring;
    // Filled directly and not through the store, so preparing the fake does not count as a job. An
    // empty column leaves the item out.
    if (!keyringFtp.isEmpty())
        keyring.secrets.insert(u"FTP"_s, keyringFtp);
    if (!keyringProxy.isEmpty())
        keyring.secrets.insert(u"Proxy"_s, keyringProxy);
    SecretStore secrets(keyring);
    QSignalSpy told(&secrets, &SecretStore::Unavailable);

    QString savedFtp;
    QString savedProxy;
    {
        auto settings = Open(secrets);
        settings->LoadSettings();
        QCOMPARE(keyring.startedJobs, jobsAtLoad);
        // QTEST compares with the column of that name in the current row, so loadedFtp and
        // loadedProxy are not fetched above.
        QTEST(settings->Ftp().password, "loadedFtp");
        QTEST(settings->Proxy().password, "loadedProxy");
        if (ftp.isValid()) {
            FtpSettings changed = settings->Ftp();
            changed.password = ftp.toString();
            settings->SetFtp(changed);
        }
        if (proxy.isValid()) {
            ProxySettings changed = settings->Proxy();
            changed.password = proxy.toString();
            settings->SetProxy(changed);
        }
        // What the settings hold just before saving is the expected result for all that follows,
        // whether it was loaded, typed or emptied.
        savedFtp = settings->Ftp().password;
        savedProxy = settings->Proxy().password;

        QVERIFY(settings->SaveProfilesAndAccounts());
        QCOMPARE(keyring.startedJobs, jobsAtLoad + jobsAtSave);
        // Stored now: a second save has nothing to do.
        QVERIFY(settings->SaveProfilesAndAccounts());
        QCOMPARE(keyring.startedJobs, jobsAtLoad + jobsAtSave);
    }
    QCOMPARE(told.count(), 0);

    // The keyring holds the passwords as they were saved, each group marks exactly the ones stored, and no
    // password is left in the settings.
    QVERIFY(keyring.secrets.value(u"FTP"_s) == savedFtp);
    QVERIFY(keyring.secrets.value(u"Proxy"_s) == savedProxy);
    // value gives an empty text for a missing item as well, so contains is needed to show that an
    // emptied password was removed and not stored as empty.
    QCOMPARE(keyring.secrets.contains(u"FTP"_s), !savedFtp.isEmpty());
    QCOMPARE(keyring.secrets.contains(u"Proxy"_s), !savedProxy.isEmpty());
    {
        QSettings raw(m_ini, QSettings::IniFormat);
        // Without a stored password the mark is absent and not 0; the row that starts with
        // InKeyring=0 loses that value on saving.
        QCOMPARE(raw.value(u"FTP/InKeyring"_s).toString(), savedFtp.isEmpty() ? QString() : u"1"_s);
        QCOMPARE(raw.value(u"Proxy/InKeyring"_s).toString(), savedProxy.isEmpty() ? QString() : u"1"_s);
        QVERIFY(!raw.contains(u"FTP/Password"_s));
        QVERIFY(!raw.contains(u"Proxy/Password"_s));
    }

    // The next start reads what is stored, and only that.
    const int before = keyring.startedJobs;
    auto settings = Reopen(secrets);
    QVERIFY(settings);
    // One read for each stored password: with FTP kept and the proxy password emptied that is 1 +
    // 0 = 1, and with none stored the keyring is not asked at all.
    QCOMPARE(keyring.startedJobs - before, int(!savedFtp.isEmpty()) + int(!savedProxy.isEmpty()));
    QVERIFY(settings->Ftp().password == savedFtp);
    QVERIFY(settings->Proxy().password == savedProxy);
}

// jobs and told count the load and two saves together. As each count is at most 1, a failed job is
// not tried again in the same run.
void TestSettings::failingKeyringSpeaksOnlyForTheUser_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QVariant>("ftp"); // typed before the save; invalid: left as loaded
    QTest::addColumn<int>("jobs");
    QTest::addColumn<int>("told");
    QTest::addColumn<bool>("stillMarked");
    QTest::addColumn<QVariant>("plainAfter"); // FTP/Password after the saves; invalid: absent

    const QByteArray marked = "[FTP]\nInKeyring=1\n";
    const QByteArray plain = "[FTP]\nPassword=plain-G7\n";
    // Serves two columns: in ftp it means nothing is typed, in plainAfter that the key is absent
    // from the file.
    const QVariant none;
    QTest::newRow("nothing stored") << QByteArray() << none << 0 << 0 << false << none;
    QTest::newRow("password typed") << QByteArray() << QVariant(u"typed-F6"_s) << 1 << 1 << false << none;
    // The keyring still holds it: the mark stays for a later run that can read it.
    QTest::newRow("stored password unreadable") << marked << none << 1 << 1 << true << none;
    // The one job is the failed read at the load. After it the typed password is not offered to
    // the keyring any more, and the mark of the item still stored there stays.
    QTest::newRow("stored password unreadable, then typed")
        << marked << QVariant(u"typed-F6"_s) << 1 << 1 << true << none;
    // The attempt to move fails without a signal, because the password is still in the file and
    // the next run has it again.
    QTest::newRow("plain text cannot move") << plain << none << 1 << 0 << false << QVariant(u"plain-G7"_s);
    QTest::newRow("plain text changed") << plain << QVariant(u"typed-F6"_s) << 1 << 1 << false
                                        << QVariant(u"plain-G7"_s);
    // Nothing has to be stored, so no job starts, and the key leaves the file although the keyring
    // does not work.
    QTest::newRow("plain text emptied") << plain << QVariant(QString()) << 0 << 0 << false << none;
}

void TestSettings::failingKeyringSpeaksOnlyForTheUser() {
    QFETCH(QByteArray, ini);
    QFETCH(QVariant, ftp);
    QFETCH(int, jobs);
    QFETCH(int, told);
    QFETCH(bool, stillMarked);
    QFETCH(QVariant, plainAfter);
    QVERIFY(WriteFile(m_ini, ini));
    FakeKeyring keyring;
    keyring.mode = FakeKeyring::Mode::Failing;
    SecretStore secrets(keyring);
    QSignalSpy unavailable(&secrets, &SecretStore::Unavailable);
    {
        auto settings = Open(secrets);
        settings->LoadSettings();
        if (ftp.isValid()) {
            FtpSettings changed = settings->Ftp();
            changed.password = ftp.toString();
            settings->SetFtp(changed);
        }
        // Read before the saves and compared after them, as a failed save must not empty or
        // replace the password in memory.
        const QString password = settings->Ftp().password;
        QVERIFY(settings->SaveProfilesAndAccounts());
        QVERIFY(settings->SaveProfilesAndAccounts());
        // Kept for the run, whatever the keyring did.
        QVERIFY(settings->Ftp().password == password);
    }
    QCOMPARE(keyring.startedJobs, jobs);
    QCOMPARE(unavailable.count(), told);
    QVERIFY(keyring.secrets.isEmpty());
    // Whatever the keyring does, a typed password must not fall back to plain text in the file.
    QVERIFY(!FileBytes(m_ini).contains("typed-F6"));
    QSettings raw(m_ini, QSettings::IniFormat);
    QCOMPARE(raw.value(u"FTP/InKeyring"_s).toString(), stillMarked ? u"1"_s : QString());
    // A missing key gives an invalid QVariant, which is what the rows with nothing left expect.
    QCOMPARE(raw.value(u"FTP/Password"_s), plainAfter);
}

// Values under the Password key that are not readable as a password. The settings can neither use
// nor move them, so they must not delete them either.
void TestSettings::unreadablePasswordValueIsLeftAlone_data() {
    QTest::addColumn<QVariant>("stored");
    // The protected form an older Windows install wrote, as the settings give it back in different ways.
    const QByteArray blob = QByteArray::fromHex("01000000d08c9ddf0115d1118c7a00c04fc297eb0100000045e1a2");
    QTest::newRow("bytes") << QVariant(blob);
    // Two bytes make one character, so the 27 bytes give 13 and the odd last byte is left out.
    QTest::newRow("bytes as UTF-16 text")
        << QVariant(QString(reinterpret_cast<const QChar *>(blob.constData()), blob.size() / 2));
    // Differs from an empty text, which a save removes: empty bytes are of another type and stay.
    QTest::newRow("empty bytes") << QVariant(QByteArray());
    QTest::newRow("list") << QVariant(QStringList{u"a"_s, u"b"_s});
    QTest::newRow("other type") << QVariant(QPoint(1, 2));
}

void TestSettings::unreadablePasswordValueIsLeftAlone() {
    QFETCH(QVariant, stored);
    {
        // The scope ends before the file is copied, so the values are written out by then.
        QSettings raw(m_ini, QSettings::IniFormat);
        raw.setValue(u"FTP/Password"_s, stored);
        // Only FTP is marked, so the keyring must be asked for that password and not for the
        // proxy's.
        raw.setValue(u"FTP/InKeyring"_s, 1);
        raw.setValue(u"Proxy/Password"_s, stored);
    }
    // As the file gives it back (it has no place for a lone surrogate), not as this process cached it.
    const QVariant onDisk = ValueOnDisk(u"FTP/Password"_s);
    QVERIFY(onDisk.isValid());
    // Both groups got the same value, so one expected value serves for both. The lambda captures
    // this and not a path, because m_ini changes with each Reopen.
    const auto storedValuesAreUntouched = [this, &onDisk] {
        return ValueOnDisk(u"FTP/Password"_s) == onDisk && ValueOnDisk(u"Proxy/Password"_s) == onDisk;
    };
    FakeKeyring keyring;
    keyring.secrets.insert(u"FTP"_s, u"ftp-H8"_s);
    SecretStore secrets(keyring);

    // Loaded and saved unchanged.
    {
        auto settings = Reopen(secrets);
        QVERIFY(settings);
        QVERIFY(settings->Ftp().password == u"ftp-H8"_s);
        QVERIFY(settings->Proxy().password.isEmpty());
        QVERIFY(settings->SaveProfilesAndAccounts());
    }
    // One read for the marked FTP password; saving unchanged values adds nothing.
    QCOMPARE(keyring.startedJobs, 1);
    QVERIFY(storedValuesAreUntouched());

    // Changed: the keyring takes the new passwords, the old values stay as they are.
    {
        auto settings = Reopen(secrets);
        QVERIFY(settings);
        FtpSettings ftp = settings->Ftp();
        ftp.password.clear();
        settings->SetFtp(ftp);
        ProxySettings proxy = settings->Proxy();
        proxy.password = u"proxy-J9"_s;
        settings->SetProxy(proxy);
        QVERIFY(settings->SaveProfilesAndAccounts());
    }
    // One job from before, one read of the FTP password at this load, one removal of it and one
    // write for the proxy make 4.
    QCOMPARE(keyring.startedJobs, 4);
    QVERIFY(!keyring.secrets.contains(u"FTP"_s));
    QVERIFY(keyring.secrets.value(u"Proxy"_s) == u"proxy-J9"_s);
    QVERIFY(storedValuesAreUntouched());

    // The FTP mark went with the removed item, so this start finds no password there and does not
    // fall back on the unreadable value.
    auto settings = Reopen(secrets);
    QVERIFY(settings);
    QVERIFY(settings->Ftp().password.isEmpty());
    QVERIFY(settings->Proxy().password == u"proxy-J9"_s);
}

// The scores are read and written directly, without LoadSettings or a call to save. On a file that
// does not exist yet each place reads as 0 points, 0 rounds and the name Nobody.
void TestSettings::highScores() {
    {
        auto settings = Open(*m_secrets);
        const HighScores scores = settings->ReadHighScores();
        for (const HighScore &score : scores) {
            QCOMPARE(score.score, 0.0);
            QCOMPARE(score.rounds, 0.0);
            QCOMPARE(score.name, u"Nobody"_s);
        }
        HighScores written;
        // Only the first two places are filled. A fraction, a negative score and a letter outside
        // ASCII have to survive the way through the file.
        written[0] = {1234.5, 61, u"Gold ü"_s};
        written[1] = {-0.25, 3, u"Silver"_s};
        QVERIFY(settings->WriteHighScores(written));
    }
    {
        QSettings raw(m_ini, QSettings::IniFormat);
        // The keys count from 1, so this is the entry at index 2. The name alone is set, and below
        // that place still reads as Nobody with 0.
        raw.setValue(u"ee/n3"_s, u"Bronze"_s);
        raw.remove(u"ee/p3"_s); // a name without its score does not count
    }
    auto settings = Reopen(*m_secrets);
    QVERIFY(settings);
    const HighScores scores = settings->ReadHighScores();
    QCOMPARE(scores[0].score, 1234.5);
    QCOMPARE(scores[0].rounds, 61.0);
    QCOMPARE(scores[0].name, u"Gold ü"_s);
    QCOMPARE(scores[1].score, -0.25);
    QCOMPARE(scores[2].score, 0.0);
    QCOMPARE(scores[2].name, u"Nobody"_s);
}

// Gives the tests a QCoreApplication without a GUI; the default save path needs one for
// applicationDirPath. The moc output is included below because the class with Q_OBJECT is declared
// in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
