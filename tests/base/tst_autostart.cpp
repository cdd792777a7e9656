/*
 * Checks the desktop entry that starts the program at log-on: how it is written, quoted and
 * removed, and how Settings keeps it in step with the autoStart option when options are saved. The
 * tests share one temporary config folder, which initTestCase puts into XDG_CONFIG_HOME before an
 * entry is written. After each test cleanup removes the entry, so the next one starts without it.
 * Tests of Settings keep their ini file in a temporary folder of their own.
 */
#include "base/autostart.h"
#include "base/settings.h"
#include "tests/support/fakekeyring.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestAutoStart final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void execQuotesThePath_data();
    void execQuotesThePath();
    void removeTwiceDoesNothingTheSecondTime();
    void saveOptionsFollowsAutoStart();
    void unwritableFolderIsToldAndLeavesTheOptionOff();
    void separateProfileLeavesTheEntryAlone();

private:
    QString EntryText() const;

    QTemporaryDir m_config;
};

void TestAutoStart::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    // A failed check here makes Qt Test skip the test functions, so they write and remove nothing
    // if the entry's location is not inside the temporary folder.
    QCOMPARE(AutoStartEntryLocation(), m_config.path() + u"/autostart/sentrel.desktop"_s);
}

void TestAutoStart::cleanup() {
    // Runs after each test function and each data row, even when one ended early on a failed
    // check. Removing an entry that is not there has to count as success, as some tests have
    // already removed theirs.
    QVERIFY(RemoveAutoStartEntry());
}

QString TestAutoStart::EntryText() const {
    QFile file(AutoStartEntryLocation());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void TestAutoStart::execQuotesThePath_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << u"/opt/sentrel/sentrel"_s << uR"(Exec="/opt/sentrel/sentrel")"_s;
    QTest::newRow("blanks") << u"/home/a b/sentrel"_s << uR"(Exec="/home/a b/sentrel")"_s;
    // Two layers of escaping add up: inside the quotes a " becomes \", and the file format then
    // doubles the backslash, giving \\". The same happens to $ and the backquote.
    QTest::newRow("quote dollar backquote") << uR"(/x/"$HOME`id`/s)"_s << uR"(Exec="/x/\\"\\$HOME\\`id\\`/s")"_s;
    // One backslash turns into four: the quoting doubles it, then the file format doubles both.
    QTest::newRow("backslash") << uR"(/x/a\b/s)"_s << uR"(Exec="/x/a\\\\b/s")"_s;
    // A single % starts a field code in an Exec line, so %u would be replaced at launch; %% stands
    // for a plain percent sign.
    QTest::newRow("percent") << u"/x/100%u/s"_s << uR"(Exec="/x/100%%u/s")"_s;
    QTest::newRow("non-ASCII") << u"/x/Ünïcødé/s"_s << u"Exec=\"/x/Ünïcødé/s\""_s;
    QTest::newRow("line break") << u"/x/a\nb/s"_s << uR"(Exec="/x/a\nb/s")"_s;
}

void TestAutoStart::execQuotesThePath() {
    QFETCH(QString, executable);
    QFETCH(QString, exec);
    QVERIFY(WriteAutoStartEntry(executable));
    QVERIFY(HasAutoStartEntry());
    const QStringList lines = EntryText().split(u'\n');
    QCOMPARE(lines.value(0), u"[Desktop Entry]"_s);
    QVERIFY(lines.contains(u"Type=Application"_s));
    // Comparing the filtered list with a list of one also checks that there is exactly one Exec
    // line.
    QCOMPARE(lines.filter(QRegularExpression(u"^Exec="_s)), QStringList{exec});
}

void TestAutoStart::removeTwiceDoesNothingTheSecondTime() {
    QVERIFY(WriteAutoStartEntry(u"/opt/sentrel/sentrel"_s));
    QVERIFY(RemoveAutoStartEntry());
    QVERIFY(!HasAutoStartEntry());
    QVERIFY(RemoveAutoStartEntry());
    QVERIFY(!HasAutoStartEntry());
    QCOMPARE(QDir(m_config.path() + u"/autostart"_s).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestAutoStart::saveOptionsFollowsAutoStart() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FakeKeyring keyring;
    SecretStore secrets(keyring);
    Settings settings(secrets, dir.filePath(u"sentrel.ini"_s));
    settings.LoadSettings();
    QVERIFY(!HasAutoStartEntry());

    OptionSettings options = settings.Options();
    options.autoStart = true;
    settings.SetOptions(options);
    QVERIFY(settings.SaveOptions());
    QVERIFY(HasAutoStartEntry());
    QVERIFY(EntryText().contains(u"Exec=\""_s + QCoreApplication::applicationFilePath() + u"\"\n"_s));

    options.autoStart = false;
    settings.SetOptions(options);
    QVERIFY(settings.SaveOptions());
    QVERIFY(!HasAutoStartEntry());
    QVERIFY(settings.SaveOptions());
    QVERIFY(!HasAutoStartEntry());
}

// A folder that cannot be made (a file stands in its place, which holds even for root): the option says what the
// session will do, and the error names the entry and why.
void TestAutoStart::unwritableFolderIsToldAndLeavesTheOptionOff() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString blocker = m_config.path() + u"/autostart"_s;
    // Earlier tests may have made the folder, and no file can be created under its name while it
    // exists. removeRecursively also returns true when there is no such folder.
    QVERIFY(QDir(blocker).removeRecursively());
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    FakeKeyring keyring;
    SecretStore secrets(keyring);
    const QString ini = dir.filePath(u"sentrel.ini"_s);
    Settings settings(secrets, ini);
    settings.LoadSettings();
    OptionSettings options = settings.Options();
    options.autoStart = true;
    options.autoLoad = true;
    settings.SetOptions(options);

    const bool saved = settings.SaveOptions();
    // The blocking file goes before the outcome is checked, because a failed QVERIFY leaves the
    // function at once and would keep the file in the way of later tests.
    QVERIFY(QFile::remove(blocker));
    QVERIFY(!saved);
    QVERIFY2(settings.WriteError().contains(QDir::toNativeSeparators(AutoStartEntryLocation())),
             qPrintable(settings.WriteError()));
    QVERIFY2(settings.WriteError().contains(u"cannot be created"_s), qPrintable(settings.WriteError()));
    QVERIFY(!settings.Options().autoStart);
    QVERIFY(settings.Options().autoLoad);
    // The other options were stored all the same, and the file does not claim the entry.
    const QSettings stored(ini, QSettings::IniFormat);
    QCOMPARE(stored.value(u"AutoStart"_s).toInt(), 0);
    QCOMPARE(stored.value(u"AutoLoad"_s).toInt(), 1);
}

// A run with a settings file of its own would start the program at log-on without that file.
void TestAutoStart::separateProfileLeavesTheEntryAlone() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // This path differs from that of the running test, so a rewritten entry would be noticed as
    // well as a removed one.
    QVERIFY(WriteAutoStartEntry(u"/opt/mine/sentrel"_s));
    const QString before = EntryText();
    FakeKeyring keyring;
    SecretStore secrets(keyring);
    Settings settings(secrets, dir.filePath(u"sentrel.ini"_s));
    settings.SetSeparateProfile(true);
    settings.LoadSettings();
    for (const bool on : {true, false}) {
        OptionSettings options = settings.Options();
        options.autoStart = on;
        settings.SetOptions(options);
        QVERIFY(settings.SaveOptions());
        QCOMPARE(EntryText(), before);
    }
}

QTEST_GUILESS_MAIN(TestAutoStart)
#include "tst_autostart.moc"
