#pragma once

#include "tools/sampleservice/recordedrequest.h"

#include "tools/sampleservice/sampleplayer.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponse;

/// A request as the sample service received it.

/// A local stats service on 127.0.0.1 that answers the stats protocol from sample players. It records every
/// request it receives and can hold each reply back for a set time.
class SampleStatsService final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SampleStatsService)

public:
    using RequestHandler = std::function<QHttpServerResponse(const QHttpServerRequest &request)>;

    /// Serves the built-in sample players.
    explicit SampleStatsService(QObject *parent = nullptr);
    explicit SampleStatsService(QList<SamplePlayer> players, QObject *parent = nullptr);
    ~SampleStatsService() override;

    /// Listens on 127.0.0.1, on the given port or, for 0, on a free one; false when the port cannot be had.
    bool Listen(quint16 port = 0);
    /// The port listened on, 0 before a successful Listen.
    quint16 Port() const;
    /// "http://127.0.0.1:<port>/", the base URL that the stats paths are appended to.
    QUrl BaseUrl() const;

    /// Milliseconds each reply is held back; 0 answers at once.
    void SetDelay(int milliseconds);
    int Delay() const;

    const QList<SamplePlayer> &Players() const;

    /// Every request received since the start or the last ClearRequests, in arrival order.
    const QList<RecordedRequest> &Requests() const;
    void ClearRequests();

    /// Serves every GET whose path starts with the prefix ("/bf2/sentrel/datas/") through the handler, ahead of
    /// the stats paths; such requests are recorded and delayed like the others.
    void AddRoute(const QString &pathPrefix, RequestHandler handler);

    /// The underlying server. Routes added to it directly bypass the recording and the delay.
    QHttpServer &Server();

signals:
    void RequestReceived(int index);

private:
    QHttpServerResponse Respond(const QHttpServerRequest &request) const;

    std::unique_ptr<QHttpServer> m_server;
    QList<SamplePlayer> m_players;
    QList<RecordedRequest> m_requests;
    QList<std::pair<QString, RequestHandler>> m_routes;
    quint16 m_port = 0;
    int m_delay = 0;
};
