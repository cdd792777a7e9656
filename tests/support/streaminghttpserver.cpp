/*
 * Waits for the blank line that ends a request head, then lets `Answer` send the response head and
 * feed the body piece by piece. A piece is queued only while the socket has little left to write,
 * and each `bytesWritten` signal asks for more, so the client's reading speed drives the sending.
 * The counters are shared by all connections.
 */
#include "tests/support/streaminghttpserver.h"

#include <QTcpSocket>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kChunkSize = 64 * 1024;
// Refill the socket only when little is left to write: the body then goes out at the client's pace.
constexpr qint64 kLowWater = 2 * kChunkSize;

} // namespace

StreamingHttpServer::StreamingHttpServer(Framing framing, qint64 bodySize, QObject *parent)
    : QObject(parent)
    , m_framing(framing)
    , m_bodySize(bodySize)
    , m_chunk(kChunkSize, 'x') {
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++m_connections;
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto head = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, head] {
                const QByteArray data = socket->readAll();
                // The head ends with the blank line only once it has been answered, so it doubles
                // as the "done" mark; later bytes are read and dropped.
                if (head->endsWith("\r\n\r\n"))
                    return; // answered already
                head->append(data);
                const qsizetype end = head->indexOf("\r\n\r\n");
                if (end >= 0) {
                    // Cuts off body bytes that came along, or the test above would not recognise
                    // an answered request.
                    head->truncate(end + 4);
                    Answer(socket);
                }
            });
        }
    });
}

bool StreamingHttpServer::Start() {
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString StreamingHttpServer::BaseUrl() const {
    return u"http://127.0.0.1:%1/"_s.arg(m_server.serverPort());
}

void StreamingHttpServer::Answer(QTcpSocket *socket) {
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
    switch (m_framing) {
    case Framing::ContentLength:
        head += "Content-Length: " + QByteArray::number(m_bodySize) + "\r\n";
        break;
    case Framing::Chunked:
        head += "Transfer-Encoding: chunked\r\n";
        break;
    case Framing::ConnectionClose:
        head += "Connection: close\r\n";
        break;
    }
    socket->write(head + "\r\n");

    // Shared by the pump and the disconnect handler, which must see the same count.
    auto left = std::make_shared<qint64>(m_bodySize);
    const auto pump = [this, socket, left] {
        // Stops with 128 KiB or more waiting; the next `bytesWritten` resumes here.
        while (*left > 0 && socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < kLowWater) {
            // A body of 100 KiB goes out as 65536 and 36864 bytes, with the chunk sizes "10000"
            // and "9000" in hexadecimal.
            const qint64 size = std::min(*left, kChunkSize);
            const QByteArray data = m_chunk.left(size);
            if (m_framing == Framing::Chunked)
                socket->write(QByteArray::number(size, 16) + "\r\n" + data + "\r\n");
            else
                socket->write(data);
            *left -= size;
            // Counts body bytes only, without the chunk framing.
            m_bodyBytesSent += size;
            if (*left == 0) {
                if (m_framing == Framing::Chunked)
                    socket->write("0\r\n\r\n");
                // Closes after the queued bytes are written, so the end of the body is not lost.
                socket->disconnectFromHost();
            }
        }
    };
    connect(socket, &QTcpSocket::bytesWritten, this, pump);
    connect(socket, &QTcpSocket::disconnected, this, [this, left] {
        if (*left > 0)
            ++m_hangUps;
    });
    pump();
}
