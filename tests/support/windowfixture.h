#pragma once

#include "tests/support/fakegameinstall.h"
#include "tests/support/fakekeyring.h"
#include "tests/support/fakelocalization.h"
#include "tests/support/recordingftpuploader.h"
#include "tests/support/recordingsoundplayer.h"
#include "tools/sampleservice/sampleimagestore.h"
#include "tools/sampleservice/samplestatsservice.h"

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class MainWindow;
class QComboBox;
class QPlainTextEdit;
class QToolButton;
class ServiceHost;
struct ServiceOptions;
struct Services;

/// The real main window over services pointed at temporary folders: settings in an INI file, a fake keyring, a
/// recording sound player, a made-up game install (localization files and sound archives) and the sample stats
/// service with the sample image store, in-process on 127.0.0.1.
class WindowFixture {
public:
    static constexpr const char *kFullPid = "45183207";
    static constexpr const char *kFullNick = "Vargr_Tallon";
    static constexpr const char *kEmptyPid = "45902114";
    static constexpr const char *kEmptyNick = "Vargling";
    static constexpr const char *kHostilePid = "45377051";

    /// Writes the game and the settings' paths; the service listens. IsReady tells whether all went well.
    WindowFixture();
    ~WindowFixture();
    WindowFixture(const WindowFixture &) = delete;
    WindowFixture &operator=(const WindowFixture &) = delete;

    bool IsReady() const { return m_ready; }
    static QString HostileNick();

    /// The settings file; write into it before Start, read it after the window closed.
    QString SettingsFile() const;
    /// A QSettings on the settings file (a fresh one each call, synced on destruction by the caller).
    std::unique_ptr<QSettings> Ini() const;
    void SetIni(const QString &key, const QVariant &value) const;
    QString Path(const QString &relative) const;
    QString CacheFolder() const;

    /// The localization files (written by Start); add entries or omit files before it.
    FakeLocalization &Localization() { return m_localization; }
    /// The made-up game install (localization files and sound archives are written already).
    FakeGameInstall &Game() { return *m_game; }

    /// The uploader the window publishes through instead of `ftp`; set before Start. Not owned.
    void UseUploader(FtpUploader &uploader) { m_uploader = &uploader; }

    /// Creates the services and the window; its start-up sequence runs here.
    void Start();
    /// Start as the program does for `sentrel --settings SettingsFile() arguments...`: the run's own keyring (no
    /// fake), the command line's servers. False when the arguments do not parse.
    bool StartFromCommandLine(const QStringList &arguments);
    /// Closes the window (saving as a close does) and frees it and the services.
    void Close();

    MainWindow &Window() const { return *m_window; }
    Services &GetServices() const;
    QComboBox *PidField() const;
    QComboBox *NickField() const;
    QToolButton *Button(const QString &name) const;
    QPlainTextEdit *XmlView() const;

    /// Types into a profile field (focusing it first) without leaving it.
    void Type(QComboBox *field, const QString &text) const;
    void ClickGet() const;
    /// Enter in a profile field, through the window as a key press arrives.
    void PressEnter(QComboBox *field) const;
    /// Whether the field holds the window's focus (whether or not the window is the active one).
    bool HasFocus(QComboBox *field) const;

    /// Cached sound file of an entry of the game's archives, as the player is given it.
    QString SoundFile(const QString &entry) const;
    bool IsCough(const QString &file) const;
    /// What the player plays now, or empty.
    QString Playing() const;

    FakeKeyring keyring;
    RecordingSoundPlayer sounds;
    SampleStatsService service;
    /// What the window publishes goes here unless UseUploader says otherwise.
    RecordingFtpUploader ftp;

private:
    void Launch(ServiceOptions options);

    QTemporaryDir m_dir;
    SampleImageStore m_pictures;
    FakeLocalization m_localization;
    std::unique_ptr<FakeGameInstall> m_game;
    FtpUploader *m_uploader = &ftp;
    std::unique_ptr<ServiceHost> m_host;
    std::unique_ptr<MainWindow> m_window;
    bool m_ready = false;
};
