/*
 * Runs PictureStore against HTTP servers on the local machine and checks the image returned, the
 * request count, the PictureLoaded signal and the cache folder. Before each test, init builds a
 * new temporary folder, a FakeStore and a PictureStore pointing at both; most tests then put
 * scrambled picture bytes into a store and load them by key. FakeStore lives in the test's own
 * thread, so a load has to process events while it waits, or the server could not answer. Other
 * code can therefore run inside a load, and one test depends on that.
 */
#include "base/textcodec.h"
#include "gamedata/picturestore.h"
#include "sampleservice/sampleimagestore.h"
#include "tests/support/streaminghttpserver.h"

#include <QBuffer>
#include <QDir>
#include <QHttpServer>
#include <QImageWriter>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Passed to PictureStore as its text lookup. It puts a visible prefix before the text id, so a
// test can see in the final message that the id went through the lookup.
QString Capitalized(const QString &key) {
    return u"Capitalized "_s + key;
}

// Makes a real picture file in memory by writing through a QBuffer into the returned byte array.
// The image is 8 by 6 and of one colour: the uneven sides would show swapped dimensions, and the
// colour can be checked after decoding.
QByteArray Encoded(PictureFormat format, QColor colour = Qt::red) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format == PictureFormat::Png ? "PNG" : "JPG");
    writer.write(image);
    return bytes;
}

// Takes its argument by value because InvertStreamBytes changes the bytes in place, so the
// caller's copy stays readable. The inversion undoes itself, so the same call turns a plain
// picture into what the store delivers and back.
QByteArray Scrambled(QByteArray bytes) {
    InvertStreamBytes(bytes);
    return bytes;
}

// The image store as the tests need it: files by store path, every request counted and its headers kept.
class FakeStore {
public:
    // The prefix lets the store sit below a path of its own. The route captures this, so the
    // object has to stay where it was built; the tests keep it on the heap or in a local variable
    // and do not move it.
    explicit FakeStore(const QString &prefix = {}) {
        m_server.route(
            prefix + u"/bf2/sentrel/datas/<arg>"_s, [this](const QString &fileName, const QHttpServerRequest &request) {
                // The path is rebuilt without the prefix, so that it equals what StorePath returns
                // and Put and Requests find the same entry whatever prefix the server uses.
                const QString path = u"/bf2/sentrel/datas/"_s + fileName;
                // Counted before the file is looked up, so a request that ends in 404 counts too.
                // missingPictureIsAskedOnce needs that.
                ++m_requests[path];
                m_lastHeaders.clear();
                // HTTP header names do not depend on letter case, so they are kept in lower case
                // and Header() lowers its argument as well. The hash is cleared first and thus
                // describes the latest request only.
                for (const auto &[name, value] : request.headers())
                    m_lastHeaders.insert(name.toLower(), value);
                if (!m_files.contains(path))
                    return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
                return QHttpServerResponse(QByteArrayLiteral("application/octet-stream"), m_files.value(path));
            });
        // No port is given, so the system picks a free one and test programs can run side by side.
        // A port of 0 means that listening failed, which Listening() reports.
        m_port = m_server.listen(QHostAddress::LocalHost);
    }
    bool Listening() const { return m_port != 0; }
    QUrl Url() const { return QUrl(u"http://127.0.0.1:%1/"_s.arg(m_port)); }
    // The bytes are served exactly as given, so the caller has to scramble them first. Putting the
    // same key and format again replaces the earlier file.
    void Put(const QString &key, PictureFormat format, const QByteArray &stored) {
        m_files.insert(StorePath(key, format), stored);
    }
    // A path that was never asked for gives 0, the default of an int in the hash.
    int Requests(const QString &key, PictureFormat format) const { return m_requests.value(StorePath(key, format)); }
    QByteArray Header(const QByteArray &name) const { return m_lastHeaders.value(name.toLower()); }

private:
    QHttpServer m_server;
    quint16 m_port = 0;
    QHash<QString, QByteArray> m_files;
    QHash<QString, int> m_requests;
    QHash<QByteArray, QByteArray> m_lastHeaders;
};

} // namespace

class TestPictureStore final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeStore> m_store;
    std::unique_ptr<PictureStore> m_pictures;

    // Only the path is made here, the folder itself is not created. Listing a folder that does not
    // exist gives an empty list, so CachedFiles() is also empty when nothing has created the
    // folder yet.
    QString CacheFolder() const { return m_dir->filePath(u"sentrel_cache"_s); }
    QStringList CachedFiles() const { return QDir(CacheFolder()).entryList(QDir::Files); }

private slots:
    // Sends Qt's standard locations to separate test folders, so a run does not touch the user's
    // own settings or cached files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Qt Test calls this before every test function and once more for each data row, so no cache
    // file, request count or store address carries over. If a check fails here, the test function
    // itself is not run.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_store = std::make_unique<FakeStore>();
        if (!m_store->Listening())
            QFAIL("cannot start the local image store");
        m_pictures = std::make_unique<PictureStore>(CacheFolder(), m_store->Url(), Capitalized);
        // Five seconds is ample for a local server and still ends a load that hangs. Tests that
        // wait for the timeout on purpose set a much shorter one.
        m_pictures->SetTimeout(std::chrono::milliseconds(5000));
    }

    // Torn down in the reverse order of init: the picture store goes first, while the server and
    // the folder it was given still exist.
    void cleanup() {
        m_pictures.reset();
        m_store.reset();
        m_dir.reset();
    }

    void invertIsItsOwnInverse() {
        // The length is passed explicitly because the data begins with a zero byte; read as an
        // ordinary C string it would be empty. The ten bytes are six binary ones, a space and
        // three letters.
        const QByteArray original("\x00\x01\x7f\x80\xfe\xff PNG", 10);
        QByteArray bytes = original;
        InvertStreamBytes(bytes);
        // Every bit is expected to flip: 0x00 at index 0 becomes 0xff, and 0x80 at index 3 becomes
        // 0x7f. The values around 0x80 would show a mistake with signed char.
        QCOMPARE(bytes.at(0), '\xff');
        QCOMPARE(bytes.at(3), '\x7f');
        InvertStreamBytes(bytes);
        QCOMPARE(bytes, original);
    }

    void twoRequestsMakeOneDownload_data() {
        QTest::addColumn<PictureFormat>("format");
        QTest::newRow("png") << PictureFormat::Png;
        QTest::newRow("jpeg") << PictureFormat::Jpeg;
    }
    void twoRequestsMakeOneDownload() {
        QFETCH(PictureFormat, format);
        const QString key = u"ranks/rank_7"_s;
        const QByteArray stored = Scrambled(Encoded(format));
        m_store->Put(key, format, stored);
        QSignalSpy steps(m_pictures.get(), &PictureStore::PictureLoaded);

        // Both formats go through the same steps, so the format column only picks the method. The
        // lambda is called twice with the same key, and the second call has to be served from the
        // cache file.
        const auto load = [&] {
            return format == PictureFormat::Png ? m_pictures->LoadWebPng(key) : m_pictures->LoadWebJpeg(key);
        };
        const WebPicture first = load();
        QVERIFY(first.loaded);
        QCOMPARE(first.image.size(), QSize(8, 6));
        QVERIFY(!first.message);
        const WebPicture second = load();
        QVERIFY(second.loaded);
        QCOMPARE(second.image, first.image);

        // One request but two signals: a picture taken from the cache is announced just like a
        // downloaded one, so a caller counting steps gets one for each picture.
        QCOMPARE(m_store->Requests(key, format), 1);
        QCOMPARE(steps.count(), 2);
        // The cache name comes from the key alone. The format appears only in the extension of the
        // store path, not in the name of the cached file.
        QCOMPARE(CachedFiles(), QStringList{CacheFileName(key)});
        QFile cached(m_pictures->CacheFilePath(key));
        QVERIFY(cached.open(QIODevice::ReadOnly));
        QCOMPARE(cached.readAll(), stored); // kept as downloaded
    }

    void requestHeadersAndPath_data() {
        QTest::addColumn<PictureFormat>("format");
        QTest::addColumn<QString>("extension");
        QTest::newRow("png") << PictureFormat::Png << u".w1"_s;
        QTest::newRow("jpeg") << PictureFormat::Jpeg << u".w2"_s;
    }
    void requestHeadersAndPath() {
        QFETCH(PictureFormat, format);
        QFETCH(QString, extension);
        const QString key = u"awards/notyet/1031105_"_s;
        // A store path is the fixed folder, then the cache file name, then an extension that tells
        // the format: .w1 for PNG and .w2 for JPEG.
        QCOMPARE(StorePath(key, format), u"/bf2/sentrel/datas/"_s + CacheFileName(key) + extension);
        m_store->Put(key, format, Scrambled(Encoded(format)));
        QVERIFY(format == PictureFormat::Png ? m_pictures->LoadWebPng(key).loaded
                                             : m_pictures->LoadWebJpeg(key).loaded);
        // Exactly one request has arrived, so the headers read below belong to this load. The
        // Connection value is lowered before comparing because its case has no meaning in HTTP;
        // the other values must match to the letter.
        QCOMPARE(m_store->Requests(key, format), 1);
        QCOMPARE(m_store->Header("User-Agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
        QCOMPARE(m_store->Header("Connection").toLower(), QByteArray("close"));
        QCOMPARE(m_store->Header("Content-Type"), QByteArray("text/html"));
        QCOMPARE(m_store->Header("Accept"), QByteArray("text/html, */*"));
    }

    void storeBelowAPath() {
        // A store address with a path of its own keeps it in front of the store paths.
        FakeStore mirror(u"/mirror"_s);
        if (!mirror.Listening())
            QFAIL("cannot start the local image store");
        const QString key = u"ranks/rank_1"_s;
        mirror.Put(key, PictureFormat::Png, Scrambled(Encoded(PictureFormat::Png)));
        // The address already ends in a slash, so this adds one path segment. StorePath begins
        // with a slash, and ordinary URL resolution would let it replace that segment; the request
        // would then miss the mirror's only route and end in 404.
        m_pictures->SetStoreUrl(QUrl(mirror.Url().toString() + u"mirror/"_s));
        QVERIFY(m_pictures->LoadWebPng(key).loaded);
        QCOMPARE(mirror.Requests(key, PictureFormat::Png), 1);
    }

    void unreachableStoreGivesTheDefaultPicture_data() {
        QTest::addColumn<QString>("failure");
        // This row matches neither branch below. The store from init is running but holds no
        // files, so it answers 404 by itself.
        QTest::newRow("not found") << u"404"_s;
        QTest::newRow("connection refused") << u"refused"_s;
        QTest::newRow("no answer") << u"silent"_s;
    }
    void unreachableStoreGivesTheDefaultPicture() {
        QFETCH(QString, failure);
        // Declared outside the branch so that it keeps listening while the loads below run. If it
        // were destroyed at the end of the branch, the row would test a refused connection
        // instead.
        QTcpServer silent;
        if (failure == u"refused") {
            // Listening for a moment yields a port that was free, and closing it leaves nobody
            // there, so connecting is refused at once.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            const quint16 port = closed.serverPort();
            closed.close();
            m_pictures->SetStoreUrl(QUrl(u"http://127.0.0.1:%1/"_s.arg(port)));
        } else if (failure == u"silent") {
            if (!silent.listen(QHostAddress::LocalHost))
                QFAIL("cannot start the silent server");
            m_pictures->SetStoreUrl(QUrl(u"http://127.0.0.1:%1/"_s.arg(silent.serverPort())));
            // The silent server takes connections but sends nothing, so only the timeout ends a
            // load. At 300 ms the row stays quick although several pictures are asked for.
            m_pictures->SetTimeout(std::chrono::milliseconds(300));
        }
        QSignalSpy steps(m_pictures.get(), &PictureStore::PictureLoaded);
        const QString key = u"ranks/rank_3"_s;

        const WebPicture png = m_pictures->LoadWebPng(key);
        QVERIFY(!png.loaded);
        // A failed download carries no message. The caller gets the default picture with loaded
        // false, and only data that arrived but cannot be decoded is reported.
        QVERIFY(!png.message);
        QVERIFY(!png.image.isNull());
        QCOMPARE(png.image, m_pictures->DefaultPicture());
        QVERIFY(!m_pictures->LoadWebJpeg(u"kits/kit_1"_s).loaded);
        QList<QImage> list;
        const WebListEntry entry = m_pictures->AddWebJpegToList(u"army/bigflag_1"_s, list);
        // An index of -1 says that nothing was added. The default picture does not go into the
        // list, which stays empty here.
        QCOMPARE(entry.index, -1);
        QVERIFY(!entry.message);
        QVERIFY(list.isEmpty());
        QCOMPARE(steps.count(), 0);
        QVERIFY(CachedFiles().isEmpty());

        // The next request tries again.
        m_pictures->SetStoreUrl(m_store->Url());
        // In the 404 row the address set above is the one already in use. Setting it again still
        // matters, because a key answered with 404 is otherwise not asked for a second time.
        m_store->Put(key, PictureFormat::Png, Scrambled(Encoded(PictureFormat::Png)));
        QVERIFY(m_pictures->LoadWebPng(key).loaded);
        QCOMPARE(CachedFiles(), QStringList{CacheFileName(key)});
    }

    // A store that sends far more than any picture: the download is given up early and counts as not loaded.
    void hugePictureIsNotLoaded_data() {
        QTest::addColumn<StreamingHttpServer::Framing>("framing");
        QTest::newRow("Content-Length announced") << StreamingHttpServer::Framing::ContentLength;
        QTest::newRow("chunked") << StreamingHttpServer::Framing::Chunked;
        QTest::newRow("until the connection closes") << StreamingHttpServer::Framing::ConnectionClose;
    }
    // The three framings differ in what the client knows beforehand: an announced length can be
    // judged from the header, while chunked data and data that ends with the connection can only
    // be counted as it arrives.
    void hugePictureIsNotLoaded() {
        QFETCH(StreamingHttpServer::Framing, framing);
        constexpr qint64 kMiB = 1024 * 1024;
        StreamingHttpServer huge(framing, 300 * kMiB);
        if (!huge.Start())
            QFAIL("cannot start the streaming server");
        m_pictures->SetStoreUrl(QUrl(huge.BaseUrl()));
        // Sixty seconds keep the timeout out of play, so that it is the size that ends the
        // download.
        m_pictures->SetTimeout(std::chrono::seconds(60));
        QSignalSpy steps(m_pictures.get(), &PictureStore::PictureLoaded);

        const WebPicture picture = m_pictures->LoadWebPng(u"ranks/rank_4"_s);
        QVERIFY(!picture.loaded);
        QVERIFY(!picture.message);
        QCOMPARE(picture.image, m_pictures->DefaultPicture());
        QList<QImage> list;
        QCOMPARE(m_pictures->AddWebJpegToList(u"army/bigflag_2"_s, list).index, -1);
        QVERIFY(list.isEmpty());
        QCOMPARE(steps.count(), 0);
        QVERIFY(CachedFiles().isEmpty());
        // Given up well before the end: about the cap went out, not the 300 MB.
        QTRY_COMPARE(huge.ClientHangUps(), 2);
        // The limit allows 64 MiB for each of the two loads, 128 MiB together, where two complete
        // downloads would send 600 MiB. The wait above is needed because the server may notice a
        // hang-up only after the load has returned.
        QVERIFY2(huge.BodyBytesSent() < 2 * 64 * kMiB, QByteArray::number(huge.BodyBytesSent()).constData());
    }

    void undecodablePictureIsCachedAndReported_data() {
        QTest::addColumn<PictureFormat>("format");
        QTest::addColumn<PictureMessage::Kind>("kind");
        QTest::newRow("png: warning box") << PictureFormat::Png << PictureMessage::Kind::WarningDialog;
        QTest::newRow("jpeg: status bar") << PictureFormat::Jpeg << PictureMessage::Kind::StatusBar;
    }
    // Shows that loaded means the bytes arrived, not that they are a picture. The image is null
    // and the message tells why; the format decides whether it belongs in a warning box or in the
    // status bar.
    void undecodablePictureIsCachedAndReported() {
        QFETCH(PictureFormat, format);
        QFETCH(PictureMessage::Kind, kind);
        const QString key = u"awards/2051907"_s;
        m_store->Put(key, format, Scrambled("this is no picture at all, only words"));
        QSignalSpy steps(m_pictures.get(), &PictureStore::PictureLoaded);
        // The text is the translated id, a separator and the cache file name, so a user can find
        // the damaged file in the cache folder.
        const QString expectedText = u"Capitalized IDS__DialogId_12053_ControlId_301_3 : "_s + CacheFileName(key);

        // The second round reads the bad file from the cache, as the single request below proves,
        // and has to report it again with the same text.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const WebPicture picture =
                format == PictureFormat::Png ? m_pictures->LoadWebPng(key) : m_pictures->LoadWebJpeg(key);
            QVERIFY(picture.loaded);
            QVERIFY(picture.image.isNull());
            QVERIFY(picture.message);
            QCOMPARE(picture.message->kind, kind);
            QCOMPARE(picture.message->text, expectedText);
        }
        QCOMPARE(m_store->Requests(key, format), 1);
        QCOMPARE(steps.count(), 2);
        QCOMPARE(CachedFiles(), QStringList{CacheFileName(key)});
    }

    void undecodableListPictureIsStillAdded() {
        const QString key = u"army/bigflag_4"_s;
        // Four bytes are fewer than a signature repair has to reach: the JPEG identifier occupies
        // offsets 6 to 9. Data this short must still pass through without trouble.
        m_store->Put(key, PictureFormat::Jpeg, QByteArray(4, 'x'));
        QList<QImage> list{QImage(1, 1, QImage::Format_RGB32)};
        const WebListEntry entry = m_pictures->AddWebJpegToList(key, list);
        // The list already held one image, so the null image lands at index 1. Adding it even
        // though it cannot be shown gives the caller a valid index together with the message.
        QCOMPARE(entry.index, 1);
        QCOMPARE(list.size(), 2);
        QVERIFY(list.at(1).isNull());
        QVERIFY(entry.message);
        QCOMPARE(entry.message->kind, PictureMessage::Kind::StatusBar);
    }

    void brokenSignatureIsRewritten_data() {
        QTest::addColumn<PictureFormat>("format");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("brokenDecodes"); // the JPEG decoder does not read the APP0 identifier
        // The damaged ranges are the letters that identify each format: offsets 1 to 3 of a PNG
        // hold "PNG", and offsets 6 to 9 of a JFIF file hold "JFIF".
        QTest::newRow("png") << PictureFormat::Png << 1 << 3 << false;
        QTest::newRow("jpeg") << PictureFormat::Jpeg << 6 << 4 << true;
    }
    void brokenSignatureIsRewritten() {
        QFETCH(PictureFormat, format);
        QFETCH(int, from);
        QFETCH(int, length);
        QFETCH(bool, brokenDecodes);
        QByteArray broken = Encoded(format, Qt::blue);
        broken.replace(from, length, QByteArray(length, 'Z'));
        // Checks first how Qt's decoder takes the damaged bytes. The broken PNG is rejected here,
        // so when it loads below, the signature must have been put right on the way.
        QCOMPARE(!QImage::fromData(broken, format == PictureFormat::Png ? "PNG" : "JPG").isNull(), brokenDecodes);
        const QString key = u"maps/map_601"_s;
        m_store->Put(key, format, Scrambled(broken));
        const WebPicture picture =
            format == PictureFormat::Png ? m_pictures->LoadWebPng(key) : m_pictures->LoadWebJpeg(key);
        QVERIFY(!picture.message);
        QCOMPARE(picture.image.size(), QSize(8, 6));
        // JPEG is lossy, so the blue value is only required to be high, not exactly 255. The pixel
        // at 4, 3 lies near the middle of the 8 by 6 image.
        QVERIFY(qBlue(picture.image.pixel(4, 3)) > 200);
    }

    void listIndexesFollowTheList() {
        m_store->Put(u"army/bigflag_0"_s, PictureFormat::Jpeg, Scrambled(Encoded(PictureFormat::Jpeg)));
        m_store->Put(u"army/bigflag_1"_s, PictureFormat::Jpeg, Scrambled(Encoded(PictureFormat::Jpeg)));
        QList<QImage> list;
        QCOMPARE(m_pictures->AddWebJpegToList(u"army/bigflag_0"_s, list).index, 0);
        // This key was never put into the store. The failure leaves the list alone, so the next
        // picture gets index 1 and not 2.
        QCOMPARE(m_pictures->AddWebJpegToList(u"army/bigflag_2"_s, list).index, -1);
        QCOMPARE(m_pictures->AddWebJpegToList(u"army/bigflag_1"_s, list).index, 1);
        QCOMPARE(list.size(), 2);
    }

    void nestedRequestWhileWaitingIsRefused() {
        QTcpServer silent;
        if (!silent.listen(QHostAddress::LocalHost))
            QFAIL("cannot start the silent server");
        m_pictures->SetStoreUrl(QUrl(u"http://127.0.0.1:%1/"_s.arg(silent.serverPort())));
        m_pictures->SetTimeout(std::chrono::milliseconds(400));
        std::optional<WebPicture> nested;
        // The timer fires after 50 ms, inside the 400 ms that the outer load waits, because that
        // wait processes events. The optional stays empty if it does not fire, which is checked
        // before the nested result is read.
        QTimer::singleShot(50, this, [&] { nested = m_pictures->LoadWebPng(u"ranks/rank_2"_s); });
        const WebPicture outer = m_pictures->LoadWebPng(u"ranks/rank_1"_s);
        // The outer load ended by timeout and was a real attempt, so it is not marked refused.
        // That flag separates a load turned away because another was running from one that failed.
        QVERIFY(!outer.loaded);
        QVERIFY(!outer.refused);
        QVERIFY(nested);
        QVERIFY(!nested->loaded);
        // Worth asking again once the wait is over.
        QVERIFY(nested->refused);
    }

    // A picture the store does not have costs one request a run, not one at every fill; another store is asked.
    void missingPictureIsAskedOnce() {
        const QString key = u"awards/notyet/2191608"_s;
        // Each round must give the default picture without being refused: the remembered 404
        // counts as an ordinary failure, and a caller has no reason to ask again soon.
        for (int fill = 0; fill < 3; ++fill) {
            const WebPicture picture = m_pictures->LoadWebPng(key);
            QVERIFY(!picture.loaded);
            QVERIFY(!picture.refused);
            QCOMPARE(picture.image, m_pictures->DefaultPicture());
        }
        QCOMPARE(m_store->Requests(key, PictureFormat::Png), 1);
        QVERIFY(CachedFiles().isEmpty());

        // The file is on the store from here on, but the earlier 404 is still remembered. Setting
        // the address, even to the same value, clears that memory, and the count then rises from 1
        // to 2.
        m_store->Put(key, PictureFormat::Png, Scrambled(Encoded(PictureFormat::Png)));
        m_pictures->SetStoreUrl(m_store->Url());
        QVERIFY(m_pictures->LoadWebPng(key).loaded);
        QCOMPARE(m_store->Requests(key, PictureFormat::Png), 2);
    }

    void throughProxyWithBasicAuthentication() {
        const QString key = u"ranks/rank_12"_s;
        // Basic authentication sends the user name, a colon and the password in Base64. The
        // password contains characters that are special in a URL, so the comparison fails if they
        // are escaped on the way.
        const QByteArray expected = "Basic " + QByteArray("scout:p@ss word").toBase64();
        int challenged = 0;
        QHttpServer proxy;
        proxy.route(u"/bf2/sentrel/datas/<arg>"_s, [&](const QString &, const QHttpServerRequest &request) {
            // A request without the right credentials gets 407 with a Basic challenge, which is
            // what makes the client repeat it with the user name and password.
            if (request.value("Proxy-Authorization") != expected) {
                ++challenged;
                QHttpServerResponse response(QHttpServerResponse::StatusCode::ProxyAuthenticationRequired);
                response.setHeader("Proxy-Authenticate", "Basic realm=\"proxy\"");
                return response;
            }
            return QHttpServerResponse(QByteArrayLiteral("application/octet-stream"),
                                       Scrambled(Encoded(PictureFormat::Png)));
        });
        const quint16 port = proxy.listen(QHostAddress::LocalHost);
        if (port == 0)
            QFAIL("cannot start the local proxy");
        // The store's host never resolves: only the proxy can answer.
        m_pictures->SetStoreUrl(QUrl(u"http://images.sentrel.invalid/"_s));
        m_pictures->SetProxy(true, u"127.0.0.1"_s, port, u"scout"_s, u"p@ss word"_s);
        const WebPicture picture = m_pictures->LoadWebPng(key);
        QVERIFY(picture.loaded);
        QVERIFY(!picture.image.isNull());
        // The first request goes out without credentials and is challenged, and its repeat is
        // accepted. A higher count would mean that the credentials were sent wrongly or not at
        // all.
        QCOMPARE(challenged, 1);

        // Without basic authentication the proxy refuses: the default picture, nothing cached.
        m_pictures->SetProxy(false, u"127.0.0.1"_s, port, u"scout"_s, u"p@ss word"_s);
        // Another key is needed here, since rank_12 is in the cache by now and would load without
        // asking the proxy.
        QVERIFY(!m_pictures->LoadWebPng(u"ranks/rank_13"_s).loaded);
        QVERIFY(!QFile::exists(m_pictures->CacheFilePath(u"ranks/rank_13"_s)));
    }

    void sampleStoreServesWhatTheWindowAsksFor_data() {
        QTest::addColumn<QString>("key");
        // Ranks and awards are stored as PNG, and the other kinds of picture in this table as
        // JPEG. The column chooses the load method and, in the last check, the opposite format.
        QTest::addColumn<bool>("png");
        QTest::newRow("rank 0") << u"ranks/rank_0"_s << true;
        QTest::newRow("rank 21") << u"ranks/rank_21"_s << true;
        QTest::newRow("badge earned") << u"awards/1031105_3"_s << true;
        QTest::newRow("badge not yet") << u"awards/notyet/1262612_"_s << true;
        QTest::newRow("badge selected") << u"awards/ns/1220104_2"_s << true;
        QTest::newRow("medal selected") << u"awards/ns/2270521"_s << true;
        QTest::newRow("ribbon not yet") << u"awards/notyet/3271401"_s << true;
        QTest::newRow("ribbon earned") << u"awards/3040109"_s << true;
        QTest::newRow("kit") << u"kits/kit_6"_s << false;
        QTest::newRow("vehicle category") << u"vehicles/vehicles_5"_s << false;
        QTest::newRow("vehicle") << u"vehicles/vehicle_2_4_nanjing2046"_s << false;
        QTest::newRow("weapon category") << u"weapons/weapon_12"_s << false;
        QTest::newRow("unlocked 99n") << u"weapons/unlocked/99n"_s << false;
        QTest::newRow("locked 555") << u"weapons/locked/555"_s << false;
        QTest::newRow("map") << u"maps/map_601"_s << false;
        QTest::newRow("map detail") << u"maps/64_110"_s << false;
        QTest::newRow("army flag") << u"army/bigflag_9"_s << false;
        QTest::newRow("army huge flag") << u"army/hugeflag_0"_s << false;
        QTest::newRow("soldier medic") << u"soldiers/2_3_1"_s << false;
        QTest::newRow("soldier medic bag") << u"soldiers/0_3_m"_s << false;
        QTest::newRow("soldier crossbow") << u"soldiers/9_6_13"_s << false;
        QTest::newRow("soldier flashbang") << u"soldiers/4_1_120"_s << false;
    }
    void sampleStoreServesWhatTheWindowAsksFor() {
        QFETCH(QString, key);
        QFETCH(bool, png);
        // Declared before the server and therefore destroyed after it, so the sample store exists
        // for as long as the routes that were added from it.
        SampleImageStore sample;
        QHttpServer server;
        sample.AddRoutes(server);
        const quint16 port = server.listen(QHostAddress::LocalHost);
        if (port == 0)
            QFAIL("cannot start the sample image store");
        m_pictures->SetStoreUrl(QUrl(u"http://127.0.0.1:%1/"_s.arg(port)));
        const WebPicture picture = png ? m_pictures->LoadWebPng(key) : m_pictures->LoadWebJpeg(key);
        QVERIFY(picture.loaded);
        QVERIFY(!picture.message);
        QVERIFY(!picture.image.isNull());
        // Asked in the other format, the same key is not on the store.
        const QString other = StorePath(key, png ? PictureFormat::Jpeg : PictureFormat::Png).section(u'/', -1);
        // StoredFile takes a bare file name, so only the part after the last slash of the store
        // path is passed. The two formats differ there only in the extension.
        QVERIFY(sample.StoredFile(other).isEmpty());
    }

    void sampleStoreKnowsNothingElse() {
        SampleImageStore sample;
        QVERIFY(sample.StoredFile(u"00000000000000000000000000000000.w1"_s).isEmpty());
        QVERIFY(sample.StoredFile(u"../../etc/passwd"_s).isEmpty());
        // A known picture is looked up as well. Without it, a StoredFile that found nothing at all
        // would pass the checks above, including the one with a path leading out of the folder.
        QVERIFY(!sample.StoredFile(StorePath(u"ranks/rank_5"_s, PictureFormat::Png).section(u'/', -1)).isEmpty());
    }
};

// The guiless main creates only a QCoreApplication, which is enough for QImage and the network
// classes. The moc file has to be included below because the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(TestPictureStore)
#include "tst_picturestore.moc"
