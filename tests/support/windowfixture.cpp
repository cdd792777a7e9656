#include "tests/support/windowfixture.h"

#include "base/settingskeys.h"
#include "base/textcodec.h"
#include "gamedata/gamesettingskeys.h"
#include "gamedata/imagestoresettings.h"
#include "profile/profileboxwidget.h"
#include "shell/mainwindow.h"
#include "shell/servicehost.h"
#include "shell/startoptions.h"
#include "stats/statsservices.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

WindowFixture::WindowFixture() {
    // Sends Qt's standard folders to test locations, away from the user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
    m_pictures.AddRoutes(service.Server());
    // After a failure `m_ready` stays false and there is no `m_game`, which `Launch` needs.
    if (!m_dir.isValid() || !service.Listen())
        return;
    m_game = std::make_unique<FakeGameInstall>(m_dir.path());
    m_game->UseInstallDir(Path(u"game"_s));
    m_game->WriteSoundArchives(false);
    // The texts the window's tests look for.
    m_localization.AddEntry(FakeLocalizationFile::Base, u"BFHQ_1"_s, u"FIELD MANUAL"_s);
    m_localization.AddEntry(FakeLocalizationFile::Base, u"BUTTON_delete"_s, u"DELETE"_s);
    m_localization.AddEntry(FakeLocalizationFile::Base, u"BUTTON_yes"_s, u"AFFIRMATIVE"_s);
    m_localization.AddEntry(FakeLocalizationFile::Base, u"BUTTON_no"_s, u"NEGATIVE"_s);
    m_localization.AddEntry(FakeLocalizationFile::Base, u"BUTTON_ok"_s, u"Roger"_s);
    m_localization.AddEntry(FakeLocalizationFile::Base, u"MODAL_search"_s, u"Search"_s);

    SetIni(kGameFolderKey.toString(), m_game->InstallDir());
    SetIni(kGameLanguageKey.toString(), m_localization.Language());
    // One local server plays both the stats host and the image store.
    SetIni(kServerHostKey.toString(), service.BaseUrl().toString());
    SetIni(kImageStoreHostKey.toString(), service.BaseUrl().toString());
    SetIni(u"AutoSavePath"_s, Path(u"saves"_s));
    // Tests talk to 127.0.0.1 only: the update check is off unless a test points it at a local server.
    SetIni(QString(SettingsKeys::kUpdateCheckUrl), QString());
    m_ready = QDir().mkpath(Path(u"saves"_s));
}

WindowFixture::~WindowFixture() {
    // Services before the window would leave it holding dangling references.
    m_window.reset();
    m_host.reset();
}

QString WindowFixture::HostileNick() {
    return u"Måns<&>Ñandú"_s;
}

QString WindowFixture::SettingsFile() const {
    return Path(u"sentrel.conf"_s);
}

std::unique_ptr<QSettings> WindowFixture::Ini() const {
    return std::make_unique<QSettings>(SettingsFile(), QSettings::IniFormat);
}

// The temporary QSettings is destroyed at the end of the statement and writes the file then, so
// the next reader sees the value.
void WindowFixture::SetIni(const QString &key, const QVariant &value) const {
    Ini()->setValue(key, value);
}

QString WindowFixture::Path(const QString &relative) const {
    return m_dir.filePath(relative);
}

// Keeps the trailing slash, because `SoundFile` appends the file name directly.
QString WindowFixture::CacheFolder() const {
    return Path(u"cache/"_s);
}

void WindowFixture::Start() {
    ServiceOptions options;
    options.settingsFile = SettingsFile();
    options.keyring = &keyring;
    Launch(options);
}

// The fixture's settings file comes first, then the test's arguments. Returns false without
// launching when they do not parse. Unlike `Start`, it does not pass on the fixture's keyring.
bool WindowFixture::StartFromCommandLine(const QStringList &arguments) {
    const std::optional<StartOptions> parsed =
        ParseStartOptions(QStringList{u"sentrel"_s, u"--settings"_s, SettingsFile()} + arguments, nullptr);
    if (!parsed)
        return false;
    Launch(parsed->services);
    return true;
}

// A cache folder already chosen, such as by the command line, is kept; the sound player, uploader,
// time limit and history file are replaced in any case.
void WindowFixture::Launch(ServiceOptions options) {
    // Written only now, so the file has every entry added up to the launch.
    m_localization.Write(m_game->InstallDir());
    if (options.cacheFolder.isEmpty())
        options.cacheFolder = CacheFolder();
    options.soundPlayer = &sounds;
    options.ftpUploader = m_uploader;
    options.keyringTimeLimit = std::chrono::milliseconds(1000);
    options.historyFile = Path(u"history.sqlite"_s);
    // The window refers to these services, so the host is created first. Call `Close` before
    // launching again: this assignment would destroy the old host under a window still using it.
    m_host = std::make_unique<ServiceHost>(options);
    m_window = std::make_unique<MainWindow>(m_host->Get());
    m_window->Fetcher().SetFallbackSaveFolder(Path(u"program"_s));
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
}

// Closes the window the way a user does before destroying it, then drops the services. Does no
// harm when nothing was launched, and the fixture can be launched again afterwards.
void WindowFixture::Close() {
    if (m_window)
        m_window->close();
    m_window.reset();
    m_host.reset();
}

// The reference is valid from a launch until `Close`.
Services &WindowFixture::GetServices() const {
    return m_host->Get();
}

QComboBox *WindowFixture::PidField() const {
    return m_window->findChild<QComboBox *>(u"cbProfilPID"_s);
}

QComboBox *WindowFixture::NickField() const {
    return m_window->findChild<QComboBox *>(u"cbProfilNick"_s);
}

QToolButton *WindowFixture::Button(const QString &name) const {
    return m_window->findChild<QToolButton *>(name);
}

QPlainTextEdit *WindowFixture::XmlView() const {
    return m_window->findChild<QPlainTextEdit *>(u"mXML"_s);
}

// Replaces the whole text. The field must be editable, since only then does it have a line edit.
void WindowFixture::Type(QComboBox *field, const QString &text) const {
    field->setFocus(Qt::MouseFocusReason);
    field->lineEdit()->selectAll();
    field->lineEdit()->del();
    // keyClicks cannot type beyond ASCII.
    field->lineEdit()->insert(text);
}

void WindowFixture::ClickGet() const {
    QTest::mouseClick(Button(u"bbtnProfilGet"_s), Qt::LeftButton);
}

void WindowFixture::PressEnter(QComboBox *field) const {
    field->setFocus(Qt::OtherFocusReason);
    // Through the window system, as a real key press comes: a key event sent straight to the widget would run
    // the fetch outside any event loop.
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Return);
}

// In an editable combo box the focus may sit on the box or on its line edit; either counts.
bool WindowFixture::HasFocus(QComboBox *field) const {
    const QWidget *focus = m_window->focusWidget();
    return focus && (focus == field || focus == field->lineEdit());
}

QString WindowFixture::SoundFile(const QString &entry) const {
    return CacheFolder() + CacheFileName(entry);
}

// Tries the three recordings by their cached names, "cough_01.wav" to "cough_03.wav", so a test
// passes whichever of them was played.
bool WindowFixture::IsCough(const QString &file) const {
    for (int n = 1; n <= 3; ++n) {
        if (file == SoundFile(u"soldiers\\Common\\Sound\\Cough\\cough_0%1.wav"_s.arg(n)))
            return true;
    }
    return false;
}

// Empty when nothing would be heard.
QString WindowFixture::Playing() const {
    const auto playing = sounds.Playing();
    return playing ? playing->filePath : QString();
}
