/*
 * Fills a table from file name to drawing recipe in the constructor, then answers GET requests by
 * looking names up in it. A picture is drawn, encoded and inverted on its first request, and the
 * result goes into a cache shared by the stores of the process. Nothing here locks that cache, so
 * the stores have to be used from one thread.
 */
#include "sampleservice/sampleimagestore.h"

#include "gamedata/picturestore.h"
#include "sampleservice/samplepictures.h"

#include <QBuffer>
#include <QHttpServer>
#include <QImage>
#include <QImageWriter>

using namespace Qt::StringLiterals;

namespace {

// Every store of the process draws the same pictures: each is drawn once, however many stores serve it (a test
// starts one per window).
QHash<QString, QByteArray> &DrawnFiles() {
    static QHash<QString, QByteArray> drawn;
    return drawn;
}

} // namespace

SampleImageStore::SampleImageStore() {
    for (SamplePicture &picture : SamplePictures()) {
        const PictureFormat format = picture.png ? PictureFormat::Png : PictureFormat::Jpeg;
        // Only the part after the last slash is kept, because the route hands StoredFile a bare
        // file name.
        const QString fileName = StorePath(picture.key, format).section(u'/', -1);
        m_entries.insert(fileName, {picture.key, picture.png ? "PNG" : "JPG", std::move(picture.draw)});
    }
}

SampleImageStore::~SampleImageStore() = default;

void SampleImageStore::AddRoutes(QHttpServer &server) {
    server.route(u"/bf2/sentrel/datas/<arg>"_s, QHttpServerRequest::Method::Get, [this](const QString &fileName) {
        const QByteArray body = StoredFile(fileName);
        // Empty bytes mean an unknown name or a failed encoding; both become a 404.
        if (body.isEmpty())
            return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
        return QHttpServerResponse(QByteArrayLiteral("application/octet-stream"), body);
    });
}

QByteArray SampleImageStore::StoredFile(const QString &fileName) {
    QHash<QString, QByteArray> &drawnFiles = DrawnFiles();
    const auto drawn = drawnFiles.constFind(fileName);
    if (drawn != drawnFiles.constEnd())
        return *drawn;
    const auto entry = m_entries.constFind(fileName);
    if (entry == m_entries.constEnd())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, entry->format);
    if (entry->format == "JPG")
        writer.setQuality(88);
    // Returning before the insert keeps a failure out of the cache, so the next request tries
    // again.
    if (!writer.write(entry->draw()))
        return {};
    InvertStreamBytes(bytes);
    drawnFiles.insert(fileName, bytes);
    return bytes;
}

QStringList SampleImageStore::Keys() const {
    QStringList keys;
    keys.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        keys.append(entry.key);
    keys.sort();
    return keys;
}
