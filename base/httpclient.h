#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <map>
#include <memory>
#include <utility>

class QNetworkAccessManager;
struct ProxySettings;

// The one way the program makes an HTTP request: every fetch (stats service, image store, version check) goes
// through HttpClient, so timeouts, size caps, redirects and the proxy behave the same everywhere.

/// Raw request headers, sent as given and in this order.
using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

inline constexpr qint64 kDefaultMaxReplySize = 8 * 1024 * 1024;

/// One GET. Redirects are never followed (a 3xx is an HTTP status like any other) and only HTTP/1.1 is spoken,
/// since the servers and proxies the program talks to know nothing newer.
struct HttpRequest {
    QUrl url; ///< http or https only
    HttpHeaders headers;
    std::chrono::milliseconds timeout{20000};
    /// Largest body accepted; a larger one ends the transfer as soon as it is announced or received.
    qint64 maxReplySize = kDefaultMaxReplySize;
};

enum class HttpError {
    None,
    Network,     ///< not sent (bad URL), refused, reset, cut short, or the proxy failed
    HttpStatus,  ///< the server answered with a status other than 2xx (redirects included)
    Timeout,     ///< no complete answer within the time limit
    TooLarge,    ///< the body exceeded the request's size cap
    WaitRefused, ///< another wait was running, so nothing was sent
    Aborted,     ///< AbortAll ended it
};

struct HttpResult {
    HttpError error = HttpError::None;
    int httpStatus = 0; ///< 0 when no status line arrived
    /// What the network layer said, for HttpError::Network: refused, closed before the end, not HTTP...
    QNetworkReply::NetworkError networkError = QNetworkReply::NoError;
    QByteArray body; ///< the whole body on success, empty otherwise
};

/// Names a request started with HttpClient::Start; 0 names none.
using HttpTicket = quint64;

/// The proxy the settings describe: none for an empty server, the port clamped to 0..65535, user name and
/// password only with basic authentication.
QNetworkProxy ProxyFromSettings(const ProxySettings &settings);

/// Sends requests and waits for them through the one nested wait (RunWait), one network access manager per
/// client. Several requests may run at once: Start sends them (up to ConnectionsPerHost to one host at a time, the
/// others in line behind them, in the order started), and Wait takes each one's result, in any order, while the
/// others go on. A request's time limit runs from the moment it is sent, not while it waits in line. Replies that
/// came in before they were asked for are held, up to kMaxHeldBytes altogether; past that, nothing more is sent
/// until some are taken (the one being waited for excepted).
///
/// A client must outlive the requests it is waiting for.
class HttpClient final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HttpClient)

public:
    /// What the network layer allows to one host anyway; also the default.
    static constexpr int kMaxConnectionsPerHost = 6;
    static constexpr qint64 kMaxHeldBytes = 32 * 1024 * 1024;

    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    /// Applies to the requests sent afterwards.
    void SetProxy(const QNetworkProxy &proxy);
    QNetworkProxy Proxy() const;

    /// Requests to one host (scheme, host and port) that run at once, 1 to kMaxConnectionsPerHost.
    void SetConnectionsPerHost(int count);
    int ConnectionsPerHost() const { return m_connectionsPerHost; }
    /// When on, a request that times out ends every other request of the client at once, as Aborted, before
    /// anything in line is sent: a service that is silent to one would keep the others waiting as long.
    void SetEndAllOnTimeout(bool on) { m_endAllOnTimeout = on; }

    /// Starts `request`, or puts it in line. Nothing is sent for a URL that is not http(s) (HttpError::Network),
    /// while another wait runs (WaitRefused: it could not be waited for), or once network waits are cancelled
    /// (Aborted); the ticket then holds that result at once. Every ticket must be given to Wait or Cancel.
    HttpTicket Start(const HttpRequest &request);
    /// Returns when the request is complete, failed, timed out, too large or aborted, and forgets it. The body is
    /// read as it arrives, so no more than about the size cap is ever held for it. While another wait runs, the
    /// request is cancelled and WaitRefused returned. When network waits are cancelled (the window closes), every
    /// request of this client ends as Aborted.
    HttpResult Wait(HttpTicket ticket);
    /// Ends the request without waiting for it and forgets it.
    void Cancel(HttpTicket ticket);
    /// Start, then Wait.
    HttpResult Get(const HttpRequest &request);

    /// Ends every request of this client, sent or in line; each returns HttpError::Aborted.
    void AbortAll();

signals:
    /// The request has its result (Wait returns it at once).
    void RequestFinished(HttpTicket ticket);

private:
    struct Transfer;

    Transfer *Find(HttpTicket ticket) const;
    void Dispatch();
    void Send(Transfer &transfer);
    void Finish(HttpTicket ticket);
    void TimeOut(HttpTicket ticket);
    void Abort(HttpTicket ticket);
    void Drain(HttpTicket ticket);
    void CheckAnnouncedLength(HttpTicket ticket);
    void EndWithoutSending(Transfer &transfer, HttpError error);
    void Forget(HttpTicket ticket);

    QNetworkAccessManager *m_network = nullptr;
    std::map<HttpTicket, std::unique_ptr<Transfer>> m_transfers;
    QList<HttpTicket> m_queue;       // started, not yet sent, in order
    QHash<QString, int> m_runningTo; // requests sent and not finished, by host
    int m_connectionsPerHost = kMaxConnectionsPerHost;
    bool m_endAllOnTimeout = false;
    qint64 m_heldBytes = 0; // bodies finished and not yet taken
    HttpTicket m_nextTicket = 1;
    HttpTicket m_waitingFor = 0;
};
