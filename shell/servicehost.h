#pragma once

#include "base/busygate.h"
#include "base/services.h"
#include "gamedata/gameinstall.h"
#include "gamedata/localizationcatalogue.h"
#include "presentation/valueformats.h"
#include "profile/publisher.h"
#include "stats/statsdocument.h"

#include <QString>

#include <chrono>
#include <memory>

class FtpUploader;
class HistoryRecorder;
class Keyring;
class SoundPlayer;
struct StatsServiceConfig;

/// Where the services of a run take their settings, servers and files from. Empty values mean "as the user's
/// settings say".
struct ServiceOptions {
    /// An INI file holding the settings instead of the user's; its passwords are then kept for the run only.
    QString settingsFile;
    /// The settings file is a profile beside the user's (--settings): see Settings::SetSeparateProfile.
    bool separateProfile = false;
    /// Base URL of the stats service for this run, over the settings.
    QString serverUrl;
    /// Address of the image store for this run, over the settings.
    QString imageStoreUrl;
    /// Image cache folder for this run (created if missing), instead of ImageCacheFolder().
    QString cacheFolder;
    /// The keyring to use instead of the desktop's (or of the run-only one of a settings file); not owned.
    Keyring *keyring = nullptr;
    /// The sound output to use instead of Qt Multimedia; not owned.
    SoundPlayer *soundPlayer = nullptr;
    /// The FTP uploader to use instead of libcurl's; not owned.
    FtpUploader *ftpUploader = nullptr;
    std::chrono::milliseconds keyringTimeLimit = std::chrono::milliseconds(5000);
    /// The history database file instead of DefaultHistoryFile().
    QString historyFile{};
};

/// Owns the shared services of one run. Creating it finds the game, creates the image cache folder and the
/// clients; loading the settings and the catalogue is left to the start-up sequence.
class ServiceHost final {
    Q_DISABLE_COPY_MOVE(ServiceHost)

public:
    explicit ServiceHost(const ServiceOptions &options = {});
    ~ServiceHost();

    Services &Get() { return m_services; }
    const QString &CacheFolder() const { return m_cacheFolder; }

private:
    std::unique_ptr<Keyring> m_ownKeyring;
    std::unique_ptr<SecretStore> m_secrets;
    std::unique_ptr<Settings> m_settings;
    GameInstall m_game;
    QString m_cacheFolder;
    LocalizationCatalogue m_catalogue;
    std::unique_ptr<SoundPlayer> m_ownSoundPlayer;
    std::unique_ptr<SoundCues> m_sounds;
    std::unique_ptr<PictureStore> m_pictures;
    std::unique_ptr<TBF2> m_stats;
    StatsDocument m_current;
    ValueFormats m_formats;
    std::unique_ptr<FtpUploader> m_ownUploader;
    PublishingServices m_publishing;
    BusyGate m_busy;
    std::unique_ptr<HistoryRecorder> m_history;
    Services m_services;
};

/// Hands the proxy of the settings to the stats client and to the image client.
void ApplyProxySettings(Services &services);

/// The stats service of the run: the stored choice, or the run's own address (Settings::ServerOverride).
StatsServiceConfig RunStatsServiceConfig(const Settings &settings);
