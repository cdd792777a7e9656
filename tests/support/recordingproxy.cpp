/*
 * Accepts a client, gathers its bytes until the blank line that ends the request head, then hands
 * head and leftover bytes to `Forward`. That notes the request line, checks the credentials and
 * either answers 407 itself or opens a second socket to the upstream port. From then on the two
 * sockets are tied together by signals: what one receives is written to the other, and the end of
 * the upstream connection ends the client's.
 */
#include "tests/support/recordingproxy.h"

#include <QTcpSocket>
#include <QUrl>

#include <memory>

namespace {

// The header lines after the request line, without those meant for the proxy alone.
QByteArray HeadersForUpstream(const QList<QByteArray> &lines, QByteArray *authorization) {
    QByteArray headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const QByteArray name = line.left(line.indexOf(':')).trimmed().toLower();
        if (name == "proxy-authorization") {
            *authorization = line.mid(line.indexOf(':') + 1).trimmed();
            continue;
        }
        if (name == "proxy-connection" || line.isEmpty())
            continue;
        headers += line + "\r\n";
    }
    return headers;
}

} // namespace

RecordingProxy::RecordingProxy(quint16 upstreamPort, QObject *parent)
    : QObject(parent)
    , m_upstreamPort(upstreamPort) {
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *client = m_server.nextPendingConnection()) {
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            // The head may arrive in several pieces, so the buffer is shared with the handler and
            // outlives each call of it.
            auto received = std::make_shared<QByteArray>();
            connect(client, &QTcpSocket::readyRead, client, [this, client, received] {
                received->append(client->readAll());
                const qsizetype end = received->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                // `Forward` connects its own relay to this signal; with this handler still
                // attached, both would read from the socket and body bytes would end up in
                // `received`.
                disconnect(client, &QTcpSocket::readyRead, client, nullptr);
                Forward(client, received->left(end), received->mid(end + 4));
            });
        }
    });
}

bool RecordingProxy::Start() {
    // Port 0 lets the system choose a free port, so `Port` is meaningful only after this succeeds.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

void RecordingProxy::Forward(QTcpSocket *client, const QByteArray &head, const QByteArray &rest) {
    const QList<QByteArray> lines = head.split('\n');
    QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    // Noted before the credentials are checked, so a request refused with 407 is in the list too.
    m_requestLines.append(lines.value(0).trimmed());
    QByteArray authorization;
    const QByteArray headers = HeadersForUpstream(lines, &authorization);
    if (!m_authorization.isEmpty() && authorization != m_authorization) {
        ++m_challenges;
        client->write("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"proxy\"\r\n"
                      "Content-Length: 0\r\nConnection: close\r\n\r\n");
        client->disconnectFromHost();
        return;
    }
    if (requestLine.size() == 3) {
        // The upstream server wants the path, not the absolute URL.
        const QUrl url = QUrl::fromEncoded(requestLine.at(1));
        if (url.isValid() && !url.scheme().isEmpty()) {
            QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
            if (url.hasQuery())
                target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
            requestLine[1] = target.isEmpty() ? QByteArray("/") : target;
        }
    }

    // The client owns the upstream socket, so both go when the client disconnects and is deleted.
    auto *upstream = new QTcpSocket(client);
    // `rest` holds body bytes that came along with the head; they must follow it in the same
    // write.
    connect(
        upstream, &QTcpSocket::connected, upstream,
        [upstream, request = requestLine.join(' ') + "\r\n" + headers + "\r\n" + rest] { upstream->write(request); });
    connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
    connect(upstream, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
    connect(upstream, &QTcpSocket::errorOccurred, client, [client] { client->disconnectFromHost(); });
    connect(client, &QTcpSocket::readyRead, upstream, [client, upstream] { upstream->write(client->readAll()); });
    upstream->connectToHost(QHostAddress::LocalHost, m_upstreamPort);
}
