/*
 * Serves sample stats over HTTP on the local machine. The constructor installs a single handler
 * that records each request, announces it, has Respond build the reply, and sends it at once or
 * after the set delay. Respond tries the added routes first and falls back to AnswerStatsRequest.
 * Listen must succeed before Port and BaseUrl are of use.
 */
#include "tools/sampleservice/samplestatsservice.h"

#include "tools/sampleservice/samplestatsreply.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Neither member can be copied, so the pair is held through a shared pointer that the timer's
// lambda can copy.
struct PendingReply {
    QHttpServerResponse response;
    QHttpServerResponder responder;
};

} // namespace

SampleStatsService::SampleStatsService(QObject *parent)
    : SampleStatsService(BuiltInSamplePlayers(), parent) {}

SampleStatsService::SampleStatsService(QList<SamplePlayer> players, QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<QHttpServer>())
    , m_players(std::move(players)) {
    // One handler for every request, so each is recorded and delayed in one place.
    m_server->setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        // Recorded before the signal, so a directly connected slot finds the request at the given
        // index. The reply is made afterwards, so the slot can still change the routes or the
        // delay for this very request.
        m_requests.append(RecordedRequest::From(request));
        emit RequestReceived(static_cast<int>(m_requests.size() - 1));
        QHttpServerResponse response = Respond(request);
        if (m_delay <= 0) {
            response.write(std::move(responder));
            return;
        }
        // The client may give up meanwhile; its socket is then gone and nothing is written.
        const QPointer<QTcpSocket> socket = responder.socket();
        auto pending = std::make_shared<PendingReply>(PendingReply{std::move(response), std::move(responder)});
        // With this object as context, the callback is dropped if the service is destroyed before
        // the delay ends.
        QTimer::singleShot(m_delay, this, [pending, socket] {
            if (socket && socket->state() == QAbstractSocket::ConnectedState)
                pending->response.write(std::move(pending->responder));
        });
    });
}

// Defined here because the header only forward-declares QHttpServer, and the unique_ptr needs the
// full type to delete it.
SampleStatsService::~SampleStatsService() = default;

bool SampleStatsService::Listen(quint16 port) {
    // A result of 0 means failure; m_port then keeps its earlier value.
    const quint16 chosen = m_server->listen(QHostAddress::LocalHost, port);
    if (chosen == 0)
        return false;
    m_port = chosen;
    return true;
}

quint16 SampleStatsService::Port() const {
    return m_port;
}

QUrl SampleStatsService::BaseUrl() const {
    return QUrl(u"http://127.0.0.1:%1/"_s.arg(m_port));
}

void SampleStatsService::SetDelay(int milliseconds) {
    // A negative delay counts as 0. Replies already waiting keep the delay they started with.
    m_delay = std::max(0, milliseconds);
}

int SampleStatsService::Delay() const {
    return m_delay;
}

const QList<SamplePlayer> &SampleStatsService::Players() const {
    return m_players;
}

const QList<RecordedRequest> &SampleStatsService::Requests() const {
    return m_requests;
}

void SampleStatsService::ClearRequests() {
    // Indexes sent with RequestReceived start again from 0 after this.
    m_requests.clear();
}

void SampleStatsService::AddRoute(const QString &pathPrefix, RequestHandler handler) {
    // Routes are tried in the order added and the first match wins, so a longer prefix must be
    // added before a shorter one that covers it.
    m_routes.append({pathPrefix, std::move(handler)});
}

QHttpServer &SampleStatsService::Server() {
    return *m_server;
}

QHttpServerResponse SampleStatsService::Respond(const QHttpServerRequest &request) const {
    // Comes before the routes, so they too see nothing but GET requests.
    if (request.method() != QHttpServerRequest::Method::Get)
        return QHttpServerResponse(QHttpServerResponse::StatusCode::MethodNotAllowed);
    const QString path = request.url().path();
    for (const auto &[prefix, handler] : m_routes) {
        if (path.startsWith(prefix))
            return handler(request);
    }
    const SampleStatsReply reply = AnswerStatsRequest(m_players, request.url());
    return QHttpServerResponse(QByteArrayLiteral("text/plain; charset=utf-8"), reply.body,
                               static_cast<QHttpServerResponse::StatusCode>(reply.status));
}
