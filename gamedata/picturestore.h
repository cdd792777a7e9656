#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class HttpClient;
class QNetworkProxy;
class QSettings;

// Web pictures: downloaded once from the image store, kept as downloaded in the image cache, and unscrambled each
// time they are shown.

enum class PictureFormat { Png, Jpeg };

/// What the window tells the user when a cached picture does not decode.
struct PictureMessage {
    enum class Kind {
        WarningDialog, ///< PNG pictures: the cough, then a warning box
        StatusBar,     ///< JPEG pictures: the status bar text only
    };
    Kind kind = Kind::StatusBar;
    QString text;
};

struct WebPicture {
    /// False when the store could not be reached or sent more than a picture can be; `image` is then the default
    /// picture and nothing was cached.
    bool loaded = false;
    /// Not loaded because another wait ran (a fetch waiting for its replies): nothing was asked, and asking again
    /// once that wait is over may bring the picture.
    bool refused = false;
    /// The decoded picture; null when the data did not decode (see `message`).
    QImage image;
    std::optional<PictureMessage> message;
};

struct WebListEntry {
    /// Index of the picture appended to the list, or -1 when the store could not be reached.
    int index = -1;
    std::optional<PictureMessage> message;
};

/// Complements every byte in place: the store keeps its pictures scrambled that way.
void InvertStreamBytes(QByteArray &bytes);

/// Writes a valid signature over the first bytes ("PNG" at offsets 1 to 3, "JFIF" at offsets 6 to 9), since the
/// store does not keep them valid. Data too short to hold the signature is left alone.
void RestorePictureSignature(QByteArray &bytes, PictureFormat format);

/// Path of a picture on the store: "/bf2/sentrel/datas/" + digest of the key + ".w1" (PNG) or ".w2" (JPEG).
QString StorePath(const QString &key, PictureFormat format);

/// The image store address from the settings, or the build's default when none is set.
QUrl ImageStoreUrl(const QSettings &settings);

class PictureStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureStore)

public:
    /// Text of a catalogue key with its first letter capitalised (the undecodable-picture message needs one).
    using CapitalizedText = std::function<QString(const QString &key)>;

    PictureStore(QString cacheFolder, QUrl storeUrl, CapitalizedText capitalized, QObject *parent = nullptr);
    ~PictureStore() override;

    void SetStoreUrl(const QUrl &url);
    QUrl StoreUrl() const { return m_storeUrl; }
    /// An empty server means no proxy; credentials are sent only with basic authentication on.
    void SetProxy(bool basicAuthentication, const QString &server, int port, const QString &userName,
                  const QString &password);
    /// The proxy as ProxyFromSettings gives it.
    void SetProxy(const QNetworkProxy &proxy);
    /// A download that takes longer counts as failed, and the store is then left alone for kRestAfterTimeout.
    void SetTimeout(std::chrono::milliseconds limit) { m_timeout = limit; }
    /// A store silent to one picture would make each of the hundred others wait as long.
    static constexpr std::chrono::minutes kRestAfterTimeout{1};
    void SetDefaultPicture(const QImage &picture) { m_defaultPicture = picture; }
    QImage DefaultPicture() const { return m_defaultPicture; }
    /// The cached file of a key (it may not exist yet).
    QString CacheFilePath(const QString &key) const;
    /// Empty when no folder could be created or written: then every picture is downloaded each time.
    const QString &CacheFolder() const { return m_cacheFolder; }

    WebPicture LoadWebPng(const QString &key);
    WebPicture LoadWebJpeg(const QString &key);
    WebListEntry AddWebJpegToList(const QString &key, QList<QImage> &list);
    /// Ends the download being waited for, which then counts as failed.
    void AbortDownloads();

signals:
    /// After each picture that was read (downloaded or cached), whether or not it decoded: one loading-gauge step.
    void PictureLoaded();

private:
    WebPicture Load(const QString &key, PictureFormat format);
    /// The store's body; nothing when it cannot be had, and then `refused` tells whether another wait was the cause.
    std::optional<QByteArray> Download(const QUrl &url, bool &refused);
    void WriteCache(const QString &path, const QByteArray &body) const;

    QString m_cacheFolder;
    QUrl m_storeUrl;
    CapitalizedText m_capitalized;
    HttpClient *m_http = nullptr;
    std::chrono::milliseconds m_timeout{20000};
    // After a download timed out, until when the store is not asked again.
    QDeadlineTimer m_restUntil;
    // Pictures the store said it does not have: asked once a run, not at every fill.
    QSet<QString> m_missing;
    QImage m_defaultPicture;
};
