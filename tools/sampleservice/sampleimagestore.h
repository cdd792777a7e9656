#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QHttpServer;
class QImage;

/// A stand-in for the maker's image store: serves every picture the program asks for, drawn on first request in the
/// process, complemented byte by byte, under "/bf2/sentrel/datas/" + digest + ".w1" (PNG) or ".w2" (JPEG).
class SampleImageStore {
public:
    SampleImageStore();
    ~SampleImageStore();
    SampleImageStore(const SampleImageStore &) = delete;
    SampleImageStore &operator=(const SampleImageStore &) = delete;

    /// Adds the store's route to `server`; the store must outlive the server.
    void AddRoutes(QHttpServer &server);

    /// The stored (complemented) bytes of a file name such as "<digest>.w1"; empty when the store has no such file.
    QByteArray StoredFile(const QString &fileName);

    /// Every picture key served.
    QStringList Keys() const;

private:
    struct Entry {
        QString key;
        QByteArray format;
        std::function<QImage()> draw;
    };
    QHash<QString, Entry> m_entries; // by file name
};
