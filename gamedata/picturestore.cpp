#include "gamedata/picturestore.h"

#include "base/httpclient.h"
#include "base/settings.h"
#include "base/textcodec.h"
#include "gamedata/imagestoresettings.h"
#include "gamedata/resourcepictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

const QString kUndecodableKey = u"IDS__DialogId_12053_ControlId_301_3"_s;

// The store's pictures are a few kilobytes; anything near this is not a picture the window could show.
constexpr qint64 kMaxPictureSize = 16 * 1024 * 1024;

} // namespace

void InvertStreamBytes(QByteArray &bytes) {
    char *data = bytes.data();
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i)
        data[i] = static_cast<char>(~static_cast<unsigned char>(data[i]));
}

void RestorePictureSignature(QByteArray &bytes, PictureFormat format) {
    if (format == PictureFormat::Png) {
        if (bytes.size() >= 4)
            bytes.replace(1, 3, "PNG");
    } else if (bytes.size() >= 10) {
        bytes.replace(6, 4, "JFIF");
    }
}

QString StorePath(const QString &key, PictureFormat format) {
    return u"/bf2/sentrel/datas/"_s + CacheFileName(key) + (format == PictureFormat::Png ? u".w1"_s : u".w2"_s);
}

QUrl ImageStoreUrl(const QSettings &settings) {
    const QString host = settings.value(kImageStoreHostKey).toString().trimmed();
    return QUrl::fromUserInput(host.isEmpty() ? QString::fromUtf16(kDefaultImageStoreUrl) : host);
}

PictureStore::PictureStore(QString cacheFolder, QUrl storeUrl, CapitalizedText capitalized, QObject *parent)
    : QObject(parent)
    , m_cacheFolder(std::move(cacheFolder))
    , m_storeUrl(std::move(storeUrl))
    , m_capitalized(std::move(capitalized))
    , m_http(new HttpClient(this)) {
    m_defaultPicture = LoadImageList(ImageList::DefaultImages).value(0);
}

PictureStore::~PictureStore() = default;

void PictureStore::SetStoreUrl(const QUrl &url) {
    m_storeUrl = url;
    m_restUntil = QDeadlineTimer();
    m_missing.clear();
}

void PictureStore::SetProxy(bool basicAuthentication, const QString &server, int port, const QString &userName,
                            const QString &password) {
    SetProxy(ProxyFromSettings(ProxySettings{basicAuthentication, server, port, userName, password}));
}

void PictureStore::SetProxy(const QNetworkProxy &proxy) {
    m_http->SetProxy(proxy);
    m_restUntil = QDeadlineTimer();
}

QString PictureStore::CacheFilePath(const QString &key) const {
    return QDir(m_cacheFolder).filePath(CacheFileName(key));
}

WebPicture PictureStore::LoadWebPng(const QString &key) {
    WebPicture picture = Load(key, PictureFormat::Png);
    if (picture.loaded)
        emit PictureLoaded();
    return picture;
}

WebPicture PictureStore::LoadWebJpeg(const QString &key) {
    WebPicture picture = Load(key, PictureFormat::Jpeg);
    if (picture.loaded)
        emit PictureLoaded();
    return picture;
}

WebListEntry PictureStore::AddWebJpegToList(const QString &key, QList<QImage> &list) {
    WebPicture picture = Load(key, PictureFormat::Jpeg);
    if (!picture.loaded)
        return {};
    list.append(picture.image);
    WebListEntry entry{static_cast<int>(list.size() - 1), std::move(picture.message)};
    emit PictureLoaded();
    return entry;
}

void PictureStore::AbortDownloads() {
    m_http->AbortAll();
}

WebPicture PictureStore::Load(const QString &key, PictureFormat format) {
    const QString digest = CacheFileName(key);
    // Without a cache folder a bare file name would be looked for in the working folder.
    const QString path = m_cacheFolder.isEmpty() ? QString() : QDir(m_cacheFolder).filePath(digest);
    QByteArray data;
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            data = file.readAll();
    } else {
        QUrl url = m_storeUrl;
        QString basePath = url.path();
        while (basePath.endsWith(u'/'))
            basePath.chop(1);
        url.setPath(basePath + StorePath(key, format));
        bool refused = false;
        std::optional<QByteArray> body = Download(url, refused);
        if (!body)
            return {false, refused, m_defaultPicture, std::nullopt};
        data = std::move(*body);
        WriteCache(path, data);
    }
    InvertStreamBytes(data);
    RestorePictureSignature(data, format);
    WebPicture picture;
    picture.loaded = true;
    picture.image = QImage::fromData(data, format == PictureFormat::Png ? "PNG" : "JPG");
    if (picture.image.isNull()) {
        const QString label = m_capitalized ? m_capitalized(kUndecodableKey) : kUndecodableKey;
        picture.message = PictureMessage{format == PictureFormat::Png ? PictureMessage::Kind::WarningDialog
                                                                      : PictureMessage::Kind::StatusBar,
                                         label + u" : "_s + digest};
    }
    return picture;
}

// The store's body as it came; nothing when the store cannot be reached, answers with an error status, takes longer
// than the time limit or rests after one that did, sends more than a picture can be, or when another download is
// already waiting (a nested request would re-enter the wait).
std::optional<QByteArray> PictureStore::Download(const QUrl &url, bool &refused) {
    if (!m_restUntil.hasExpired() || m_missing.contains(url.toString()))
        return std::nullopt;
    HttpRequest request;
    request.url = url;
    request.headers = {{"Connection", "close"},
                       {"Content-Type", "text/html"},
                       {"Accept", "text/html, */*"},
                       {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}};
    request.timeout = m_timeout;
    request.maxReplySize = kMaxPictureSize;
    HttpResult result = m_http->Get(request);
    if (result.error == HttpError::Timeout)
        m_restUntil = QDeadlineTimer(kRestAfterTimeout);
    // The store answered that it has no such picture: it will not have it a minute later either.
    if (result.error == HttpError::HttpStatus && (result.httpStatus == 404 || result.httpStatus == 410))
        m_missing.insert(url.toString());
    refused = result.error == HttpError::WaitRefused;
    if (result.error != HttpError::None)
        return std::nullopt;
    return std::move(result.body);
}

// A cache that cannot be written costs a download next time, nothing more: the picture is shown all the same.
void PictureStore::WriteCache(const QString &path, const QByteArray &body) const {
    if (path.isEmpty() || !QDir().mkpath(m_cacheFolder))
        return;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(body) == body.size())
        file.commit();
}
