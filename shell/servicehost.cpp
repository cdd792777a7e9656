/*
 * Builds the services of a run and ties them together in one Services object. The helpers turn
 * ServiceOptions into concrete parts, using what the caller supplies and creating the usual one
 * otherwise. The constructor then creates the members in the order the header declares them,
 * because later ones take references to earlier ones: the keyring feeds the secret store, which
 * feeds the settings, which feed the game search and the clients. m_services comes last, as it
 * refers to the rest.
 */
#include "shell/servicehost.h"

#include "base/httpclient.h"
#include "base/keychainkeyring.h"
#include "base/memorykeyring.h"
#include "base/secretstore.h"
#include "base/settings.h"
#include "gamedata/picturestore.h"
#include "gamedata/qtsoundplayer.h"
#include "gamedata/soundcues.h"
#include "history/historyrecorder.h"
#include "history/historysnapshot.h"
#include "profile/curlftpuploader.h"
#include "stats/statsclient.h"
#include "stats/statsservices.h"
#include "stats/valueconversions.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// Null means that the caller supplied a keyring. The constructor makes the same test before it
// dereferences m_ownKeyring, so the two conditions must stay alike.
std::unique_ptr<Keyring> OwnKeyring(const ServiceOptions &options) {
    if (options.keyring)
        return nullptr;
    if (!options.settingsFile.isEmpty())
        return std::make_unique<MemoryKeyring>();
    return std::make_unique<KeychainKeyring>(QString(SettingsKeys::kKeyringService));
}

std::unique_ptr<Settings> MakeSettings(SecretStore &secrets, const ServiceOptions &options) {
    auto settings = options.settingsFile.isEmpty() ? std::make_unique<Settings>(secrets)
                                                   : std::make_unique<Settings>(secrets, options.settingsFile);
    settings->SetSeparateProfile(options.separateProfile);
    const QString &server = options.serverUrl;
    // The base address gets a closing slash if it lacks one. An empty one stays empty, because
    // RunStatsServiceConfig reads that as no override.
    settings->SetServerOverride(server.isEmpty() || server.endsWith(u'/') ? server : server + u'/');
    return settings;
}

// A requested folder is created and returned as an absolute path with a closing slash: "cache"
// under /tmp becomes "/tmp/cache/". The result is empty if the folder cannot be created.
QString CacheFolderFor(const QString &wanted) {
    if (wanted.isEmpty())
        return ImageCacheFolder();
    if (!QDir().mkpath(wanted))
        return QString();
    const QString folder = QDir(wanted).absolutePath();
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QUrl ImageStoreFor(const Settings &settings, const QString &imageStoreUrl) {
    // fromUserInput also accepts an address typed without its scheme.
    return imageStoreUrl.isEmpty() ? ImageStoreUrl(settings.Store()) : QUrl::fromUserInput(imageStoreUrl);
}

ValueFormats BoundValueFormats() {
    ValueFormats formats;
    formats.unixTimeToText = &UnixTimeToText;
    formats.dateTextToUnixTime = &DateTextToUnixTime;
    formats.secondsToTimeText = &SecondsToTimeText;
    formats.timeTextToSeconds = [](const QString &text) {
        return int(TimeTextToSeconds(text));
    };
    return formats;
}

} // namespace

// Members are initialized in declaration order, whatever the order written here, so moving one in
// the header can hand out a reference to something not yet built. The picture store's callback
// captures `this` to reach m_catalogue, which works because a host can be neither copied nor
// moved. Objects passed in through the options are held by reference and must outlive the host.
ServiceHost::ServiceHost(const ServiceOptions &options)
    : m_ownKeyring(OwnKeyring(options))
    , m_secrets(
          std::make_unique<SecretStore>(options.keyring ? *options.keyring : *m_ownKeyring, options.keyringTimeLimit))
    , m_settings(MakeSettings(*m_secrets, options))
    , m_game(GameInstallLocator(GameInstallEnvironment::FromSystem(m_settings->Store())).Locate())
    , m_cacheFolder(CacheFolderFor(options.cacheFolder))
    , m_ownSoundPlayer(options.soundPlayer ? nullptr : std::make_unique<QtSoundPlayer>())
    , m_sounds(std::make_unique<SoundCues>(m_game.installDir, m_cacheFolder,
                                           options.soundPlayer ? *options.soundPlayer : *m_ownSoundPlayer,
                                           m_settings->Options().sound))
    , m_pictures(std::make_unique<PictureStore>(
          m_cacheFolder, ImageStoreFor(*m_settings, options.imageStoreUrl),
          [this](const QString &key) { return m_catalogue.LocalizedTextCapitalized(key); }))
    , m_stats(std::make_unique<TBF2>(RunStatsServiceConfig(*m_settings)))
    , m_formats(BoundValueFormats())
    , m_ownUploader(options.ftpUploader ? nullptr : std::make_unique<CurlFtpUploader>())
    , m_publishing{options.ftpUploader ? *options.ftpUploader : *m_ownUploader, m_cacheFolder}
    , m_history(
          std::make_unique<HistoryRecorder>(options.historyFile.isEmpty() ? DefaultHistoryFile() : options.historyFile))
    , m_services{*m_settings, *m_secrets, m_game,    m_catalogue,  *m_sounds, *m_pictures,
                 *m_stats,    m_current,  m_formats, m_publishing, m_busy,    *m_history} {}

// Defined here, where the types that the header only forward-declares are complete; unique_ptr
// needs that to delete them.
ServiceHost::~ServiceHost() = default;

// The host's constructor does not call this, so it has to run once the settings are loaded and
// again after each change of the proxy.
void ApplyProxySettings(Services &services) {
    const QNetworkProxy proxy = ProxyFromSettings(services.settings.Proxy());
    services.stats.SetProxy(proxy);
    services.pictures.SetProxy(proxy);
}

StatsServiceConfig RunStatsServiceConfig(const Settings &settings) {
    StatsServiceConfig config = ReadStatsServiceConfig(settings.Store());
    if (!settings.ServerOverride().isEmpty()) {
        config.baseUrl = settings.ServerOverride();
        // The headers belong to the stored service and would otherwise go to the run's own
        // address. The other fields, such as the time limit, stay as stored.
        config.headers.clear();
    }
    return config;
}
