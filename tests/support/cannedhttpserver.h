#pragma once

#include "tools/sampleservice/recordedrequest.h"

#include <QByteArray>
#include <QHash>
#include <QHttpServer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <utility>

/// What the canned server answers.
struct CannedReply {
    QByteArray body;
    int status = 200;
    int delayMs = 0;                                       ///< answer this long after the request arrived
    QList<std::pair<QByteArray, QByteArray>> headers = {}; ///< besides Content-Type and Content-Length
};

/// A QHttpServer on 127.0.0.1 with an ephemeral port: serves canned bodies per path (any query) or per path and
/// query, or asks a handler; records every request in order. Unmatched requests get 404.
class CannedHttpServer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CannedHttpServer)

public:
    using Handler = std::function<CannedReply(const RecordedRequest &)>;

    explicit CannedHttpServer(QObject *parent = nullptr);

    /// Listens on 127.0.0.1; false when no port could be had.
    bool Start();
    quint16 Port() const { return m_port; }
    /// "http://127.0.0.1:PORT/".
    QString BaseUrl() const;

    /// `target` is a path ("/ASP/getawardsinfo.aspx"), which serves every query, or a path and query as sent
    /// ("/ASP/getunlocksinfo.aspx?nick=bob"), which wins over its path alone.
    void SetReply(const QString &target, const CannedReply &reply);
    void SetReply(const QString &target, const QByteArray &body) { SetReply(target, CannedReply{body}); }
    /// Asked for requests that no canned reply matches.
    void SetHandler(Handler handler) { m_handler = std::move(handler); }
    /// Forgets every canned reply, the handler and the recorded requests.
    void Reset();

    const QList<RecordedRequest> &Requests() const { return m_requests; }
    /// Paths of the recorded requests, in order.
    QStringList RequestedPaths() const;
    /// The same, sorted: the order in which requests sent together arrive is the network's.
    QStringList SortedPaths() const;
    void ClearRequests() {
        m_requests.clear();
        m_mostHeld = int(m_held.size());
    }

    /// From now on only requests that carry this header with this value are recorded, held and answered; others
    /// get 404 as if they never came. Tells a test's requests from those a test before it cancelled, which may
    /// still arrive. Reset forgets it.
    void RecordOnly(const QByteArray &header, const QByteArray &value) { m_only = {header, value}; }

    /// While on, every answer is held back until released, oldest first; shows which requests are open at once.
    void HoldReplies(bool hold) { m_hold = hold; }
    int HeldCount() const { return int(m_held.size()); }
    /// The most requests held at one time since the last ClearRequests or Reset.
    int MostHeld() const { return m_mostHeld; }
    void ReleaseOne();
    void ReleaseAll();
    /// Releases the held answers whose request target ("/path?query") `which` accepts, oldest first.
    void Release(const std::function<bool(const QString &target)> &which);

signals:
    /// A request arrived (and was recorded, and held when holding).
    void RequestReceived();

private:
    struct Held {
        QPointer<QTcpSocket> socket;
        CannedReply reply;
        QString target;
    };

    CannedReply ReplyFor(const RecordedRequest &request) const;

    QHttpServer m_server;
    quint16 m_port = 0;
    QHash<QString, CannedReply> m_replies;
    Handler m_handler;
    QList<RecordedRequest> m_requests;
    std::pair<QByteArray, QByteArray> m_only;
    bool m_hold = false;
    QList<Held> m_held;
    int m_mostHeld = 0;
};

/// A bare TCP server on 127.0.0.1: accepts connections and never answers, or answers every request with fixed
/// raw bytes and closes (for replies no HTTP server would send, such as a body cut short).
class RawTcpServer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RawTcpServer)

public:
    explicit RawTcpServer(QObject *parent = nullptr);

    bool Start();
    quint16 Port() const { return m_server.serverPort(); }
    QString BaseUrl() const;
    /// Empty (the default): never answer.
    void SetRawReply(const QByteArray &raw) { m_raw = raw; }
    int ConnectionCount() const { return m_connections; }

private:
    QTcpServer m_server;
    QByteArray m_raw;
    int m_connections = 0;
};
