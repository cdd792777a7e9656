#include "base/autostart.h"
#include "base/keychainkeyring.h"
#include "base/settings.h"
#include "tests/support/fakekeyring.h"

#include <QCoreApplication>
#include <QFile>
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

QByteArray FileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList Texts(const ProfileList &list) {
    QStringList texts;
    for (int i = 0; i < list.Count(); ++i)
        texts.append(list.Text(i));
    return texts;
}

} // namespace

class TestSettings final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstStartHasTheDefaults();
    void everyValueSurvivesSaveAndLoad();
    void valueNamesRoundTrip_data();
    void valueNamesRoundTrip();
    void hostileNamesSurviveInOrder();
    void duplicatesCollapseAndTheLaterWins();
    void clearedListLeavesAnEmptyGroup();
    void storedIndex_data();
    void storedIndex();
    void unreadableValuesTakeTheDefaults();
    void passwordsGoToTheKeyringOnly();
    void plainTextPasswordMovesToTheKeyring();
    void unreachableKeyringKeepsPasswordsForTheRun();
    void failingKeyringKeepsPasswordsForTheRun();
    void highScores();

private:
    // A settings object over a copy of the INI file: a new path, so QSettings parses the file afresh instead of
    // serving what it cached in this process.
    std::unique_ptr<Settings> Reopen(SecretStore &secrets);
    std::unique_ptr<Settings> Open(SecretStore &secrets) { return std::make_unique<Settings>(secrets, m_ini); }

    QTemporaryDir m_config;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_ini;
    int m_copies = 0;
    std::unique_ptr<KeychainKeyring> m_keyring;
    std::unique_ptr<SecretStore> m_secrets;
};

void TestSettings::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path())); // where the log-on start entry goes
    KeychainKeyring probeKeyring(u"sentrel-test-probe"_s);
    SecretStore probe(probeKeyring);
    if (!probe.Write(u"probe"_s, u"probe"_s) || probe.Read(u"probe"_s) != std::optional<QString>(u"probe"_s))
        QFAIL(qPrintable(u"The secret service cannot be reached; run the tests through "
                         u"scripts/with-test-services.sh. "_s +
                         probe.UnavailableReason()));
    QVERIFY(probe.Write(u"probe"_s, QString()));
}

void TestSettings::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_ini = m_dir->filePath(u"sentrel.ini"_s);
    // Each test has keyring entries of its own.
    m_keyring =
        std::make_unique<KeychainKeyring>(u"sentrel-test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces));
    m_secrets = std::make_unique<SecretStore>(*m_keyring);
}

void TestSettings::cleanup() {
    if (m_secrets->IsAvailable()) {
        QVERIFY(m_secrets->Write(u"FTP"_s, QString()));
        QVERIFY(m_secrets->Write(u"Proxy"_s, QString()));
    }
    m_secrets.reset();
    m_keyring.reset();
    m_dir.reset();
}

std::unique_ptr<Settings> TestSettings::Reopen(SecretStore &secrets) {
    const QString copy = m_dir->filePath(u"copy%1.ini"_s.arg(++m_copies));
    if (!QFile::copy(m_ini, copy))
        return nullptr;
    m_ini = copy;
    auto settings = Open(secrets);
    settings->LoadSettings();
    return settings;
}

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
    QCOMPARE(settings->Nicknames().Selected(), -1);
    QCOMPARE(settings->PIDs().Selected(), -1);
    QVERIFY(m_secrets->IsAvailable());
}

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
        settings->Nicknames().Append({u"43500002"_s, u"Zulu"_s});
        settings->Nicknames().Append({u"43500001"_s, u"Alpha"_s});
        settings->Nicknames().Select(1);
        settings->PIDs().Append({u"43500002"_s, u"Zulu"_s});
        settings->PIDs().Append({u"43500001"_s, u"Alpha"_s});
        settings->PIDs().Select(0);
        settings->Squad().Append({u"900"_s, u"Yankee"_s});
        settings->Squad().Append({u"100"_s, u"Bravo"_s});
        QVERIFY(settings->SaveOptions());
        QVERIFY(settings->SaveProfilesAndAccounts());
    }

    // The layout: one value per profile named after it, booleans as 1 and 0, no password.
    {
        QSettings raw(m_ini, QSettings::IniFormat);
        QCOMPARE(raw.value(u"AutoLoad"_s).toString(), u"1"_s);
        QCOMPARE(raw.value(u"Sound"_s).toString(), u"0"_s);
        QCOMPARE(raw.value(u"Nickname"_s).toString(), u"1"_s);
        QCOMPARE(raw.value(u"Nicknames/Zulu"_s).toString(), u"43500002"_s);
        QCOMPARE(raw.value(u"PIDs/43500001"_s).toString(), u"Alpha"_s);
        QCOMPARE(raw.value(u"Squad/900"_s).toString(), u"Yankee"_s);
        QCOMPARE(raw.value(u"FTP/Port"_s).toString(), u"2121"_s);
        QCOMPARE(raw.value(u"Proxy/Basic Authentication"_s).toString(), u"1"_s);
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
    QCOMPARE(settings->Squad().Members(), (QList<TPIDNick>{{u"900"_s, u"Yankee"_s}, {u"100"_s, u"Bravo"_s}}));
}

void TestSettings::valueNamesRoundTrip_data() {
    QTest::addColumn<QString>("name");
    for (const QString &name : kHostileNames)
        QTest::addRow("%s", QStringLiteral("[%1]").arg(name).toUtf8().toPercentEncoding(" []").constData()) << name;
}

void TestSettings::valueNamesRoundTrip() {
    QFETCH(QString, name);
    const QString stored = EncodeValueName(name);
    QVERIFY(!stored.isEmpty());
    QVERIFY(!stored.contains(u'/') && !stored.contains(u'\\') && !stored.contains(QChar(u'\0')));
    QCOMPARE(DecodeValueName(stored), name);
}

void TestSettings::hostileNamesSurviveInOrder() {
    // Reversed, so the saved order is not the sorted one.
    QStringList names = kHostileNames;
    std::reverse(names.begin(), names.end());
    {
        auto settings = Open(*m_secrets);
        settings->LoadSettings();
        for (const QString &name : std::as_const(names)) {
            // The data are hostile too: each entry holds another entry's name.
            const QString other = names.at((names.indexOf(name) + 1) % names.size());
            settings->Nicknames().Append({other, name});
            settings->PIDs().Append({name, other});
            settings->Squad().Append({name, other});
        }
        settings->Nicknames().Select(3);
        settings->PIDs().Select(int(names.size()) - 1);
        QVERIFY(settings->SaveProfilesAndAccounts());
    }
    {
        // Every name is one value of its group: nothing was split into subgroups.
        QSettings raw(m_ini, QSettings::IniFormat);
        for (const QString &group : {u"Nicknames"_s, u"PIDs"_s, u"Squad"_s}) {
            raw.beginGroup(group);
            QCOMPARE(raw.childGroups(), QStringList());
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
    for (int i = 0; i < names.size(); ++i) {
        const QString other = names.at((i + 1) % names.size());
        QCOMPARE(settings->Nicknames().Item(i), (TPIDNick{other, names.at(i)}));
        QCOMPARE(settings->PIDs().Item(i), (TPIDNick{names.at(i), other}));
        QCOMPARE(settings->Squad().Member(i), (TPIDNick{names.at(i), other}));
    }
}

void TestSettings::duplicatesCollapseAndTheLaterWins() {
    {
        auto settings = Open(*m_secrets);
        settings->LoadSettings();
        settings->Nicknames().Append({u"1"_s, u"Alpha"_s});
        settings->Nicknames().Append({u"2"_s, u"Bravo"_s});
        settings->Nicknames().Append({u"3"_s, u"Alpha"_s});
        settings->Nicknames().Append({u"4"_s, u"Charlie"_s});
        settings->Nicknames().Select(3);
        settings->Squad().Append({u"7"_s, u"Old"_s});
        settings->Squad().Append({u"8"_s, u"Other"_s});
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

void TestSettings::clearedListLeavesAnEmptyGroup() {
    {
        auto settings = Open(*m_secrets);
        settings->LoadSettings();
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

void TestSettings::storedIndex_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("selected");
    QTest::newRow("first") << QByteArray("0") << 0;
    QTest::newRow("last") << QByteArray("1") << 1;
    QTest::newRow("count") << QByteArray("2") << -1;
    QTest::newRow("far beyond") << QByteArray("99999") << -1;
    QTest::newRow("negative") << QByteArray("-5") << -1;
    QTest::newRow("wider than 32 bits") << QByteArray("4294967296") << -1;
    QTest::newRow("not a number") << QByteArray("one") << -1;
    QTest::newRow("empty") << QByteArray("") << -1;
}

void TestSettings::storedIndex() {
    QFETCH(QByteArray, stored);
    QFETCH(int, selected);
    QVERIFY(WriteFile(m_ini, "[General]\nNickname=" + stored + "\nPID=" + stored +
                                 "\n[Nicknames]\nAlpha=1\nBravo=2\n[PIDs]\n1=Alpha\n2=Bravo\n"));
    auto settings = Open(*m_secrets);
    settings->LoadSettings();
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
    QVERIFY(!settings->Options().autoLoad);
    QVERIFY(!settings->Options().showHint);
    QVERIFY(settings->Options().sound);
    QCOMPARE(settings->Options().autoSavePath, Settings::DefaultAutoSavePath());
    QCOMPARE(settings->Ftp().port, 21);
    QVERIFY(settings->Ftp().active);
    QCOMPARE(settings->Ftp().server, u"host"_s);
    QCOMPARE(settings->Proxy().port, 8080);
    QCOMPARE(settings->Proxy().server, QString());
    QCOMPARE(settings->Nicknames().Items(), QList<TPIDNick>{(TPIDNick{u"2"_s, u"Bravo"_s})});
}

void TestSettings::passwordsGoToTheKeyringOnly() {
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
    QVERIFY(!bytes.isEmpty());
    QVERIFY(!bytes.contains(u"Pässwörd"_s.toUtf8()));
    QVERIFY(!bytes.contains("Pw-Zq81"));
    QVERIFY(!bytes.contains("Password"));
    QVERIFY(m_secrets->Read(u"FTP"_s) == std::optional<QString>(ftpPassword));
    QVERIFY(m_secrets->Read(u"Proxy"_s) == std::optional<QString>(proxyPassword));

    auto settings = Reopen(*m_secrets);
    QVERIFY(settings);
    QVERIFY(settings->Ftp().password == ftpPassword);
    QVERIFY(settings->Proxy().password == proxyPassword);

    // An emptied password leaves nothing behind in the keyring.
    FtpSettings ftp = settings->Ftp();
    ftp.password.clear();
    settings->SetFtp(ftp);
    QVERIFY(settings->SaveProfilesAndAccounts());
    QCOMPARE(m_secrets->Read(u"FTP"_s), std::nullopt);
    QVERIFY(m_secrets->IsAvailable());
}

void TestSettings::plainTextPasswordMovesToTheKeyring() {
    QVERIFY(WriteFile(m_ini, "[FTP]\nServer=ftp.example.org\nPassword=old-ftp-Qx7\n"
                             "[Proxy]\nServer=proxy\nPassword=\"old proxy, Qx8\"\n"));
    {
        auto settings = Open(*m_secrets);
        settings->LoadSettings();
        QVERIFY(settings->Ftp().password == u"old-ftp-Qx7"_s);
        QVERIFY(settings->Proxy().password == u"old proxy, Qx8"_s);
        QVERIFY(FileBytes(m_ini).contains("old-ftp-Qx7")); // loading alone changes nothing
        QVERIFY(settings->SaveProfilesAndAccounts());
    }
    const QByteArray bytes = FileBytes(m_ini);
    QVERIFY(!bytes.contains("Qx7"));
    QVERIFY(!bytes.contains("Qx8"));
    QVERIFY(!bytes.contains("Password"));
    QVERIFY(bytes.contains("ftp.example.org"));
    QVERIFY(m_secrets->Read(u"FTP"_s) == std::optional<QString>(u"old-ftp-Qx7"_s));

    auto settings = Reopen(*m_secrets);
    QVERIFY(settings);
    QVERIFY(settings->Ftp().password == u"old-ftp-Qx7"_s);
    QVERIFY(settings->Proxy().password == u"old proxy, Qx8"_s);
}

void TestSettings::unreachableKeyringKeepsPasswordsForTheRun() {
    // The real keyring without a session bus, in a process of its own: QtKeychain keeps its bus connection.
    const QString service = u"sentrel-test-child-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + m_dir->filePath(u"no-bus"_s));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QString::fromUtf8(KEYRING_CHILD), {m_ini, service, u"child-ftp-Kp3"_s, u"child-proxy-Kp4"_s});
    QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("saved=1 available=0 told=1 kept=1"));

    const QByteArray bytes = FileBytes(m_ini);
    QVERIFY(!bytes.isEmpty());
    QVERIFY(!bytes.contains("Kp3"));
    QVERIFY(!bytes.contains("Kp4"));
    KeychainKeyring keyring(service);
    SecretStore secrets(keyring);
    QCOMPARE(secrets.Read(u"FTP"_s), std::nullopt);
    QVERIFY(secrets.IsAvailable());
}

void TestSettings::failingKeyringKeepsPasswordsForTheRun() {
    QVERIFY(WriteFile(m_ini, "[Proxy]\nPassword=old-proxy-Qx9\n"));
    FakeKeyring keyring;
    keyring.mode = FakeKeyring::Mode::Failing;
    SecretStore secrets(keyring);
    QSignalSpy told(&secrets, &SecretStore::Unavailable);

    auto settings = Open(secrets);
    settings->LoadSettings();
    QVERIFY(settings->Proxy().password == u"old-proxy-Qx9"_s);
    FtpSettings ftp = settings->Ftp();
    ftp.password = u"new-ftp-Qx10"_s;
    settings->SetFtp(ftp);
    QVERIFY(settings->SaveProfilesAndAccounts());
    QVERIFY(settings->SaveProfilesAndAccounts());

    QCOMPARE(told.count(), 1);
    QVERIFY(settings->Ftp().password == u"new-ftp-Qx10"_s);
    QVERIFY(keyring.secrets.isEmpty());
    const QByteArray bytes = FileBytes(m_ini);
    QVERIFY(!bytes.contains("Qx10"));
    // The plain-text password of an earlier version stays until it can be moved.
    QVERIFY(bytes.contains("old-proxy-Qx9"));
}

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
        written[0] = {1234.5, 61, u"Gold ü"_s};
        written[1] = {-0.25, 3, u"Silver"_s};
        QVERIFY(settings->WriteHighScores(written));
    }
    {
        QSettings raw(m_ini, QSettings::IniFormat);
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

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
