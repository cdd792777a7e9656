#pragma once

#include "base/profilelists.h"
#include "base/settingskeys.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QSettings;
class SecretStore;

struct OptionSettings {
    bool autoStart = SettingsKeys::kDefaultAutoStart;
    bool autoLoad = SettingsKeys::kDefaultAutoLoad;
    bool autoRefresh = SettingsKeys::kDefaultAutoRefresh;
    bool autoSave = SettingsKeys::kDefaultAutoSave;
    QString autoSavePath;
    bool showHint = SettingsKeys::kDefaultShowHint;
    bool sound = SettingsKeys::kDefaultSound;
    bool rankNotice{SettingsKeys::kDefaultRankNotice}; ///< the profile's fetch reads the promotion notice
    // History/Record and History/Notify (initializers keep older aggregate lists whole)
    bool historyRecord{SettingsKeys::kDefaultHistoryRecord};
    bool historyNotify{SettingsKeys::kDefaultHistoryNotify};
};

/// Explicit FTPS (AUTH TLS) on the control and data connections.
enum class FtpTls { Off = 0, WhenOffered = 1, Required = 2 };

struct FtpSettings {
    bool active = false;
    bool javaScript = false;
    bool php = false;
    bool xml = false;
    QString server;
    int port = SettingsKeys::kDefaultFTPPort;
    QString username;
    QString password;
    QString path;
    bool passive = false;
    FtpTls tls = FtpTls::Off;
    QString caFile{}; // empty: the system's authorities only (an initializer keeps older aggregate lists whole)
};

struct ProxySettings {
    bool basicAuthentication = false;
    QString server; // empty: no proxy
    int port = SettingsKeys::kDefaultProxyPort;
    QString username;
    QString password;
};

struct HighScore {
    double score = 0;
    double rounds = 0;
    QString name = SettingsKeys::kDefaultHighScoreName;
};
using HighScores = std::array<HighScore, SettingsKeys::kHighScoreCount>;

/// The stored value name of a nickname or PID. QSettings reads '/' and '\' in a name as group separators and
/// cannot store an empty name, so '%', '/', '\' and NUL are written as %25, %2F, %5C and %00, and the empty
/// name as "%". Every other character is stored as it is.
QString EncodeValueName(const QString &name);
/// The nickname or PID of a stored value name; sequences that EncodeValueName does not write stay as they are.
QString DecodeValueName(const QString &stored);

/// Everything the program keeps from one run to the next, held in memory during the run: the options, the
/// profile lists, the squad roster, the FTP account and the proxy. Passwords go to the keyring only; it is read
/// only for a password the settings say it holds, and written only for a password that changed since it was read
/// or last stored.
///
/// Booleans are stored as the integers 1 and 0 and read as true when not 0 (a file edited by hand may say true
/// or false); a value that is absent or cannot be read takes its default. The order of the profile lists and of the
/// squad is kept in the "Order" group; entries with the same nickname (or PID) collapse into one, the data of the later
/// one wins.
class Settings final {
    Q_DISABLE_COPY_MOVE(Settings)

public:
    /// The current user's settings: QSettings("Tamsel", "sentrel").
    explicit Settings(SecretStore &secrets);
    /// Settings kept in an INI file.
    Settings(SecretStore &secrets, const QString &iniFile);
    ~Settings();

    /// Reads the profile lists, the squad, the selected indexes, the options, the FTP account and the proxy,
    /// replacing what is held in memory.
    void LoadSettings();
    /// Writes the profile lists with their selected indexes, the squad, the proxy and the FTP account.
    /// False when the settings could not be written; WriteError then says why.
    bool SaveProfilesAndAccounts();
    /// Writes the options and writes or removes the log-on start entry. False when either could not be written;
    /// WriteError then says why. A log-on start entry that could not be written leaves "AutoStart" off.
    bool SaveOptions();
    /// What the last save could not write, naming each file and the cause, one per line; empty after a save
    /// that wrote everything.
    const QString &WriteError() const { return m_writeError; }

    /// A settings file of the run's own, beside the user's (the command line's --settings): its passwords live
    /// for the run only while the file keeps what it held, and the user's log-on start entry is never touched.
    void SetSeparateProfile(bool separate) { m_separateProfile = separate; }
    bool IsSeparateProfile() const { return m_separateProfile; }
    /// The stats service base URL this run uses over the stored choice (the command line's --server), or empty.
    void SetServerOverride(const QString &url) { m_serverOverride = url; }
    const QString &ServerOverride() const { return m_serverOverride; }

    const OptionSettings &Options() const { return m_options; }
    void SetOptions(const OptionSettings &options) { m_options = options; }
    const FtpSettings &Ftp() const { return m_ftp; }
    void SetFtp(const FtpSettings &ftp) { m_ftp = ftp; }
    const ProxySettings &Proxy() const { return m_proxy; }
    void SetProxy(const ProxySettings &proxy) { m_proxy = proxy; }

    ProfileList &Nicknames() { return m_nicknames; }
    const ProfileList &Nicknames() const { return m_nicknames; }
    ProfileList &PIDs() { return m_pids; }
    const ProfileList &PIDs() const { return m_pids; }
    SquadRoster &Squad() { return m_squad; }
    const SquadRoster &Squad() const { return m_squad; }

    /// Where a settings file that could not be read was moved to before the defaults took its place; empty when
    /// the file was read.
    const QString &UnreadableFileKeptAs() const { return m_unreadableFileKeptAs; }

    /// The underlying store, for the subsystems that keep their own keys (stats service, image store, game).
    const QSettings &Store() const { return *m_settings; }
    QSettings &Store() { return *m_settings; }

    /// The ribbon game's high scores; a place without both score and name is 0 for "Nobody".
    HighScores ReadHighScores() const;
    bool WriteHighScores(const HighScores &scores);

    /// The program file the log-on start entry starts; the running executable unless set otherwise.
    const QString &ExecutablePath() const { return m_executablePath; }
    void SetExecutablePath(const QString &path) { m_executablePath = path; }

    /// The executable's folder with a trailing "/" when it is writable (a portable install), else the user's
    /// documents folder.
    static QString DefaultAutoSavePath();

private:
    // Where one password is kept: its group's values and its keyring key.
    struct PasswordPlace;
    static const PasswordPlace kFtpPasswordPlace;
    static const PasswordPlace kProxyPasswordPlace;
    // What this run knows of a password's stored copy, so that saving an unchanged one costs no keyring job.
    struct StoredPassword {
        bool inKeyring = false; // the settings say the keyring holds it
        bool plainText = false; // an earlier version's plain text is still in the settings, to be moved
        QString kept;           // the password as last read or stored
        QString label;          // the keyring item's label; empty for an earlier version's item
    };

    void OpenStore(const std::function<std::unique_ptr<QSettings>()> &open);
    QString LoadPassword(const PasswordPlace &place, StoredPassword &stored);
    /// `label`: what a keyring manager shows for the item, naming the account.
    void SavePassword(const PasswordPlace &place, const QString &password, const QString &label,
                      StoredPassword &stored);

    bool SyncStore();

    SecretStore &m_secrets;
    std::unique_ptr<QSettings> m_settings;
    QString m_unreadableFileKeptAs;
    QString m_executablePath;
    QString m_writeError;
    bool m_separateProfile = false;
    QString m_serverOverride;

    OptionSettings m_options;
    FtpSettings m_ftp;
    ProxySettings m_proxy;
    StoredPassword m_ftpStored;
    StoredPassword m_proxyStored;
    ProfileList m_nicknames{ProfileList::Key::Nick};
    ProfileList m_pids{ProfileList::Key::PID};
    SquadRoster m_squad;
};
