/*
 * Serves prepared answers to HTTP clients under test. Each request enters through one missing
 * handler, which filters it, records it, picks its reply and then answers at once, after a delay,
 * or on release. Immediate answers go through the responder, while delayed and held ones are
 * written to the socket as raw HTTP text. Everything runs in callbacks of the event loop, so a
 * test has to let that loop run. A second, simpler server works on plain TCP and sends fixed bytes
 * or stays silent.
 */
#include "cannedhttpserver.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QByteArray ReasonPhrase(int status) {
    return status < 400 ? "OK" : "Error";
}

// A delayed answer is written to the socket itself: the responder may not outlive the request handler.
QByteArray RawAnswer(const CannedReply &reply) {
    QByteArray raw = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + ReasonPhrase(reply.status) + "\r\n";
    // The socket stays open after a raw answer, so Content-Length is what tells the client where
    // the body ends.
    raw += "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        raw += name + ": " + value + "\r\n";
    return raw + "\r\n" + reply.body;
}

// Status line, headers and body must go out in this order. The fixed headers match those of
// RawAnswer, so a client sees the same ones whether or not an answer was delayed.
void Answer(QHttpServerResponder &responder, const CannedReply &reply) {
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    responder.writeHeader("Content-Type", "text/plain");
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    for (const auto &[name, value] : reply.headers)
        responder.writeHeader(name, value);
    responder.writeBody(reply.body);
}

} // namespace

CannedHttpServer::CannedHttpServer(QObject *parent)
    : QObject(parent) {
    // No routes are registered, so every request counts as missing and lands here.
    m_server.setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        const RecordedRequest recorded = RecordedRequest::From(request);
        // An empty header name means no filter. A request turned away leaves no trace: it is
        // neither recorded nor signalled.
        if (!m_only.first.isEmpty() && recorded.Header(m_only.first) != m_only.second) {
            Answer(responder, CannedReply{QByteArray(), 404});
            return;
        }
        m_requests.append(recorded);

        // The reply is chosen on arrival; a SetReply made later doesn't change an answer already
        // held or waiting for its timer.
        const CannedReply reply = ReplyFor(recorded);
        if (m_hold) {
            m_held.append({responder.socket(), reply, recorded.target});
            m_mostHeld = std::max(m_mostHeld, int(m_held.size()));
            // Emitted after the request joins the queue, so a directly connected slot may already
            // release it. A held reply's delayMs plays no part.
            emit RequestReceived();
            return;
        }
        emit RequestReceived();
        if (reply.delayMs <= 0) {
            Answer(responder, reply);
            return;
        }
        // The client may hang up during the delay; the guarded pointer then turns null and nothing
        // is written. With this object as context, the timer also does nothing once the server is
        // gone.
        const QPointer<QTcpSocket> socket = responder.socket();
        QTimer::singleShot(reply.delayMs, this, [socket, reply] {
            if (socket)
                socket->write(RawAnswer(reply));
        });
    });
}

bool CannedHttpServer::Start() {
    m_port = m_server.listen(QHostAddress::LocalHost, 0);
    return m_port != 0;
}

QString CannedHttpServer::BaseUrl() const {
    return u"http://127.0.0.1:%1/"_s.arg(m_port);
}

void CannedHttpServer::SetReply(const QString &target, const CannedReply &reply) {
    m_replies.insert(target, reply);
}

void CannedHttpServer::Reset() {
    m_replies.clear();
    m_handler = nullptr;
    m_requests.clear();
    // Held answers are sent, not dropped, so waiting clients get their reply. Answers already on a
    // timer still go out after a reset.
    ReleaseAll();
    m_hold = false;
    m_mostHeld = 0;
    m_only = {};
}

QStringList CannedHttpServer::RequestedPaths() const {
    QStringList paths;
    for (const RecordedRequest &request : m_requests)
        paths.append(request.Path());
    return paths;
}

QStringList CannedHttpServer::SortedPaths() const {
    QStringList paths = RequestedPaths();
    paths.sort();
    return paths;
}

// An answer whose client has gone still uses up one call: with the first of two clients closed,
// this sends nothing and the second waits for the next call.
void CannedHttpServer::ReleaseOne() {
    if (m_held.isEmpty())
        return;
    const Held held = m_held.takeFirst();
    if (held.socket)
        held.socket->write(RawAnswer(held.reply));
}

void CannedHttpServer::Release(const std::function<bool(const QString &target)> &which) {
    // Taking an entry moves the next one into position i, so i advances only past entries that
    // stay. If A and B of A, B, C are accepted, i stays 0 for both and then steps over C.
    for (qsizetype i = 0; i < m_held.size();) {
        if (!which(m_held.at(i).target)) {
            ++i;
            continue;
        }
        const Held held = m_held.takeAt(i);
        if (held.socket)
            held.socket->write(RawAnswer(held.reply));
    }
}

void CannedHttpServer::ReleaseAll() {
    while (!m_held.isEmpty())
        ReleaseOne();
}

// Tried from most to least specific: /a?x=1 looks for that whole target, then for /a, then asks
// the handler, and ends in a 404.
CannedReply CannedHttpServer::ReplyFor(const RecordedRequest &request) const {
    if (const auto exact = m_replies.constFind(request.target); exact != m_replies.constEnd())
        return *exact;
    if (const auto byPath = m_replies.constFind(request.Path()); byPath != m_replies.constEnd())
        return *byPath;
    if (m_handler)
        return m_handler(request);
    return CannedReply{QByteArray(), 404};
}

RawTcpServer::RawTcpServer(QObject *parent)
    : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++m_connections;
            if (m_raw.isEmpty())
                continue; // kept open and unanswered until the server goes
            // The bytes are copied at connection time; SetRawReply affects only connections
            // accepted later.
            connect(socket, &QTcpSocket::readyRead, socket, [socket, raw = m_raw] {
                socket->readAll();
                // The first bytes to arrive trigger the answer, without waiting for a whole
                // request. disconnectFromHost closes only after the pending bytes are written.
                socket->write(raw);
                socket->disconnectFromHost();
            });
        }
    });
}

bool RawTcpServer::Start() {
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString RawTcpServer::BaseUrl() const {
    return u"http://127.0.0.1:%1/"_s.arg(m_server.serverPort());
}
