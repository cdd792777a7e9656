#include "base/httpclient.h"

#include "base/replywait.h"
#include "base/settings.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What the network layer may hold for a reply beyond what we have read; it stops receiving when this is full, so
// a huge reply is never buffered behind our back.
constexpr qint64 kReadBufferSize = 64 * 1024;

HttpResult Failed(HttpError error) {
    HttpResult result;
    result.error = error;
    return result;
}

bool IsHttpUrl(const QUrl &url) {
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"http" || url.scheme() == u"https");
}

} // namespace

// A request from Start to Wait: in line, running, or finished with its result.
struct HttpClient::Transfer {
    enum class State { Queued, Running, Done };

    HttpTicket ticket = 0;
    HttpRequest request;
    QString host;
    State state = State::Queued;
    QNetworkReply *reply = nullptr;
    std::unique_ptr<QTimer> timer;
    QByteArray body;
    bool tooLarge = false;
    bool timedOut = false;
    bool aborted = false;
    HttpResult result;
    qint64 heldBytes = 0; // of the body in `result`, counted in m_heldBytes until the request is forgotten

    qint64 MaxReplySize() const { return std::max<qint64>(request.maxReplySize, 0); }

    void StopTooLarge() {
        tooLarge = true;
        body = QByteArray();
        reply->abort();
    }
};

QNetworkProxy ProxyFromSettings(const ProxySettings &settings) {
    const QString server = settings.server.trimmed();
    if (server.isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, server, static_cast<quint16>(std::clamp(settings.port, 0, 65535)));
    if (settings.basicAuthentication) {
        proxy.setUser(settings.username);
        proxy.setPassword(settings.password);
    }
    return proxy;
}

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this)) {
    // Never the system's proxy: only the one the user set in the program.
    m_network->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

HttpClient::~HttpClient() {
    // The replies outlive this object for a moment (the manager is a child): nothing of them may reach it.
    for (const auto &[ticket, transfer] : m_transfers) {
        if (transfer->reply) {
            disconnect(transfer->reply, nullptr, this, nullptr);
            transfer->reply->abort();
        }
    }
}

void HttpClient::SetProxy(const QNetworkProxy &proxy) {
    m_network->setProxy(proxy);
}

QNetworkProxy HttpClient::Proxy() const {
    return m_network->proxy();
}

void HttpClient::SetConnectionsPerHost(int count) {
    m_connectionsPerHost = std::clamp(count, 1, kMaxConnectionsPerHost);
    Dispatch();
}

HttpTicket HttpClient::Start(const HttpRequest &request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->ticket = m_nextTicket++;
    transfer->request = request;
    const QUrl &url = request.url;
    transfer->host = url.scheme() + u"://"_s + url.host() + u':' + QString::number(url.port(-1));
    Transfer &added = *transfer;
    m_transfers.emplace(added.ticket, std::move(transfer));
    if (!IsHttpUrl(url)) {
        EndWithoutSending(added, HttpError::Network);
    } else if (IsWaitingForReply()) {
        // A request started now could not be waited for; better not to send it at all.
        EndWithoutSending(added, HttpError::WaitRefused);
    } else if (NetworkWaitsCancelled()) {
        // The window is closing: a fetch ends here instead of sending what is left.
        EndWithoutSending(added, HttpError::Aborted);
    } else {
        m_queue.append(added.ticket);
        Dispatch();
    }
    return added.ticket;
}

HttpResult HttpClient::Wait(HttpTicket ticket) {
    Transfer *transfer = Find(ticket);
    if (!transfer)
        return Failed(HttpError::Aborted);
    if (transfer->state != Transfer::State::Done && IsWaitingForReply()) {
        Cancel(ticket);
        return Failed(HttpError::WaitRefused);
    }
    const QScopedValueRollback waiting(m_waitingFor, ticket);
    Dispatch();
    // Found again each time: what runs during the wait may have cancelled it.
    while ((transfer = Find(ticket)) && transfer->state != Transfer::State::Done) {
        // The request's own timer ends it once it is sent; until then this waits as long as its limit, again and
        // again, while the requests ahead of it finish.
        const ReplyWait waited = RunWait(
            [this, ticket](QEventLoop &loop) {
                connect(this, &HttpClient::RequestFinished, &loop, [&loop, ticket](HttpTicket finished) {
                    if (finished == ticket)
                        loop.quit();
                });
            },
            std::max(transfer->request.timeout, std::chrono::milliseconds(1)));
        if (waited == ReplyWait::Cancelled) {
            AbortAll();
        } else if (waited == ReplyWait::Refused) {
            Cancel(ticket);
            return Failed(HttpError::WaitRefused);
        }
    }
    if (!transfer)
        return Failed(HttpError::Aborted);
    HttpResult result = std::move(transfer->result);
    Forget(ticket);
    return result;
}

void HttpClient::Cancel(HttpTicket ticket) {
    Abort(ticket);
    Forget(ticket);
}

HttpResult HttpClient::Get(const HttpRequest &request) {
    return Wait(Start(request));
}

void HttpClient::AbortAll() {
    // Those in line first, so that no finished request sends one of them meanwhile.
    const QList<HttpTicket> queued = std::exchange(m_queue, {});
    for (const HttpTicket ticket : queued) {
        if (Transfer *transfer = Find(ticket))
            EndWithoutSending(*transfer, HttpError::Aborted);
    }
    // abort() finishes a reply at once: work on a list of tickets, not on the map it changes.
    QList<HttpTicket> running;
    for (const auto &[ticket, transfer] : m_transfers) {
        if (transfer->state == Transfer::State::Running)
            running.append(ticket);
    }
    for (const HttpTicket ticket : std::as_const(running))
        Abort(ticket);
}

// Ends a request at once, whether it runs or waits in line.
void HttpClient::Abort(HttpTicket ticket) {
    Transfer *transfer = Find(ticket);
    if (!transfer || transfer->state == Transfer::State::Done)
        return;
    transfer->aborted = true;
    if (transfer->state == Transfer::State::Queued) {
        EndWithoutSending(*transfer, HttpError::Aborted);
        return;
    }
    transfer->reply->abort();
    // The reply says it finished as it is aborted; should it ever not, the request ends here all the same.
    Finish(ticket);
}

HttpClient::Transfer *HttpClient::Find(HttpTicket ticket) const {
    const auto found = m_transfers.find(ticket);
    return found == m_transfers.end() ? nullptr : found->second.get();
}

// Sends what is in line, in order, while its host has a connection free and the held replies leave room; the
// request being waited for goes as soon as its host allows, so a wait never stalls behind the held replies.
void HttpClient::Dispatch() {
    for (qsizetype i = 0; i < m_queue.size();) {
        Transfer *transfer = Find(m_queue.at(i));
        if (!transfer) {
            m_queue.removeAt(i);
            continue;
        }
        const bool room = m_heldBytes < kMaxHeldBytes || transfer->ticket == m_waitingFor;
        if (room && m_runningTo.value(transfer->host) < m_connectionsPerHost) {
            m_queue.removeAt(i);
            Send(*transfer);
            continue;
        }
        ++i;
    }
}

void HttpClient::Send(Transfer &transfer) {
    QNetworkRequest networkRequest(transfer.request.url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    for (const auto &[name, value] : transfer.request.headers)
        networkRequest.setRawHeader(name, value);

    const HttpTicket ticket = transfer.ticket;
    transfer.state = Transfer::State::Running;
    ++m_runningTo[transfer.host];
    transfer.reply = m_network->get(networkRequest);
    transfer.reply->setReadBufferSize(kReadBufferSize);
    connect(transfer.reply, &QNetworkReply::metaDataChanged, this, [this, ticket] { CheckAnnouncedLength(ticket); });
    connect(transfer.reply, &QIODevice::readyRead, this, [this, ticket] { Drain(ticket); });
    connect(transfer.reply, &QNetworkReply::finished, this, [this, ticket] { Finish(ticket); });
    transfer.timer = std::make_unique<QTimer>();
    transfer.timer->setSingleShot(true);
    connect(transfer.timer.get(), &QTimer::timeout, this, [this, ticket] { TimeOut(ticket); });
    transfer.timer->start(transfer.request.timeout);
}

void HttpClient::CheckAnnouncedLength(HttpTicket ticket) {
    Transfer *transfer = Find(ticket);
    if (!transfer || !transfer->reply || transfer->tooLarge)
        return;
    const QVariant length = transfer->reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > transfer->MaxReplySize())
        transfer->StopTooLarge();
}

// Reads no more than one byte past the cap: that byte is enough to know the body is too large.
void HttpClient::Drain(HttpTicket ticket) {
    Transfer *transfer = Find(ticket);
    if (!transfer || !transfer->reply)
        return;
    QNetworkReply *reply = transfer->reply;
    while (!transfer->tooLarge && !transfer->aborted && reply->bytesAvailable() > 0) {
        const qint64 room = transfer->MaxReplySize() - transfer->body.size() + 1;
        transfer->body += reply->read(std::min(reply->bytesAvailable(), room));
        if (transfer->body.size() > transfer->MaxReplySize())
            transfer->StopTooLarge();
    }
}

void HttpClient::TimeOut(HttpTicket ticket) {
    Transfer *transfer = Find(ticket);
    if (!transfer || !transfer->reply)
        return;
    transfer->timedOut = true;
    if (m_endAllOnTimeout) {
        // The others first, so that finishing this one sends nothing from the line.
        const QList<HttpTicket> others = [this, ticket] {
            QList<HttpTicket> tickets;
            for (const auto &[other, entry] : m_transfers) {
                if (other != ticket)
                    tickets.append(other);
            }
            return tickets;
        }();
        for (const HttpTicket other : others) {
            if (Transfer *entry = Find(other); entry && entry->state == Transfer::State::Queued)
                Abort(other);
        }
        for (const HttpTicket other : others)
            Abort(other);
    }
    transfer->reply->abort();
    Finish(ticket);
}

void HttpClient::Finish(HttpTicket ticket) {
    Transfer *transfer = Find(ticket);
    if (!transfer || transfer->state != Transfer::State::Running)
        return;
    QNetworkReply *reply = transfer->reply;
    // What is left is read here; aborting for its size must not come back into this.
    disconnect(reply, nullptr, this, nullptr);
    if (!transfer->aborted && !transfer->timedOut) {
        CheckAnnouncedLength(ticket);
        Drain(ticket);
    }
    transfer->timer.reset();

    HttpResult &result = transfer->result;
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool statusOk = result.httpStatus >= 200 && result.httpStatus < 300;
    if (transfer->aborted) {
        result.error = HttpError::Aborted;
    } else if (transfer->timedOut) {
        result.error = HttpError::Timeout;
    } else if (transfer->tooLarge) {
        result.error = HttpError::TooLarge;
    } else if (result.httpStatus != 0 && !statusOk) {
        result.error = HttpError::HttpStatus;
    } else if (reply->error() != QNetworkReply::NoError || !statusOk) {
        result.error = HttpError::Network;
        result.networkError = reply->error();
    } else {
        result.body = std::move(transfer->body);
        transfer->heldBytes = result.body.size();
        m_heldBytes += transfer->heldBytes;
    }
    transfer->body = QByteArray();
    transfer->reply = nullptr;
    reply->deleteLater();
    transfer->state = Transfer::State::Done;
    --m_runningTo[transfer->host];
    emit RequestFinished(ticket);
    Dispatch();
}

void HttpClient::EndWithoutSending(Transfer &transfer, HttpError error) {
    transfer.result = Failed(error);
    transfer.state = Transfer::State::Done;
    m_queue.removeOne(transfer.ticket);
    emit RequestFinished(transfer.ticket);
}

void HttpClient::Forget(HttpTicket ticket) {
    Abort(ticket);
    const auto found = m_transfers.find(ticket);
    if (found == m_transfers.end())
        return;
    m_heldBytes -= found->second->heldBytes;
    m_queue.removeOne(ticket);
    m_transfers.erase(found);
    Dispatch();
}
