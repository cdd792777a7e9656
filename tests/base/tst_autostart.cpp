#include "base/autostart.h"
#include "base/settings.h"
#include "tests/support/fakekeyring.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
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

private:
    QString EntryText() const;

    QTemporaryDir m_config;
};

void TestAutoStart::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    QCOMPARE(AutoStartEntryLocation(), m_config.path() + u"/autostart/sentrel.desktop"_s);
}

void TestAutoStart::cleanup() {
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
    QTest::newRow("quote dollar backquote") << uR"(/x/"$HOME`id`/s)"_s << uR"(Exec="/x/\\"\\$HOME\\`id\\`/s")"_s;
    QTest::newRow("backslash") << uR"(/x/a\b/s)"_s << uR"(Exec="/x/a\\\\b/s")"_s;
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

QTEST_GUILESS_MAIN(TestAutoStart)
#include "tst_autostart.moc"
