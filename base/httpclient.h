#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QObject>
#include <QUrl>

#include <chrono>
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
    QByteArray body;    ///< the whole body on success, empty otherwise
};

/// The proxy the settings describe: none for an empty server, the port clamped to 0..65535, user name and
/// password only with basic authentication.
QNetworkProxy ProxyFromSettings(const ProxySettings &settings);

/// Sends requests and waits for them through WaitForReply, one network access manager per client. A client must
/// outlive the requests it is waiting for.
class HttpClient final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HttpClient)

public:
    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    /// Applies to the requests sent afterwards.
    void SetProxy(const QNetworkProxy &proxy);
    QNetworkProxy Proxy() const;

    /// Sends `request` and returns when it is complete, failed, timed out, too large or aborted. The body is read
    /// as it arrives, so no more than about the size cap is ever held.
    HttpResult Get(const HttpRequest &request);

    /// Ends every request of this client still waiting; each returns HttpError::Aborted.
    void AbortAll();

private:
    struct Transfer;

    QNetworkAccessManager *m_network = nullptr;
    QList<Transfer *> m_transfers;
};
