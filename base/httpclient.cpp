#include "base/httpclient.h"

#include "base/replywait.h"
#include "base/settings.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>

#include <algorithm>
#include <memory>

namespace {

// What the network layer may hold for a reply beyond what we have read; it stops receiving when this is full, so
// a huge reply is never buffered behind our back.
constexpr qint64 kReadBufferSize = 64 * 1024;

struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

bool IsHttpUrl(const QUrl &url) {
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"http" || url.scheme() == u"https");
}

} // namespace

struct HttpClient::Transfer {
    QNetworkReply *reply = nullptr;
    qint64 maxReplySize = 0;
    QByteArray body;
    bool tooLarge = false;
    bool aborted = false;

    void StopTooLarge() {
        tooLarge = true;
        body = QByteArray();
        reply->abort();
    }

    void CheckAnnouncedLength() {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!tooLarge && length.isValid() && length.toLongLong() > maxReplySize)
            StopTooLarge();
    }

    // Reads no more than one byte past the cap: that byte is enough to know the body is too large.
    void Drain() {
        while (!tooLarge && !aborted && reply->bytesAvailable() > 0) {
            const qint64 room = maxReplySize - body.size() + 1;
            body += reply->read(std::min(reply->bytesAvailable(), room));
            if (body.size() > maxReplySize)
                StopTooLarge();
        }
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

HttpClient::~HttpClient() = default;

void HttpClient::SetProxy(const QNetworkProxy &proxy) {
    m_network->setProxy(proxy);
}

QNetworkProxy HttpClient::Proxy() const {
    return m_network->proxy();
}

HttpResult HttpClient::Get(const HttpRequest &request) {
    HttpResult result;
    if (!IsHttpUrl(request.url)) {
        result.error = HttpError::Network;
        return result;
    }
    // A request sent now could not be waited for; better not to send it at all.
    if (IsWaitingForReply()) {
        result.error = HttpError::WaitRefused;
        return result;
    }
    // The window is closing: a fetch ends here instead of sending what is left.
    if (NetworkWaitsCancelled()) {
        result.error = HttpError::Aborted;
        return result;
    }

    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);

    const std::unique_ptr<QNetworkReply, DeleteLater> reply(m_network->get(networkRequest));
    reply->setReadBufferSize(kReadBufferSize);
    Transfer transfer;
    transfer.reply = reply.get();
    transfer.maxReplySize = std::max<qint64>(request.maxReplySize, 0);
    m_transfers.append(&transfer);
    const auto forget = qScopeGuard([this, &transfer] { m_transfers.removeOne(&transfer); });
    {
        // The connections end with this block, before the transfer they point to.
        QObject context;
        connect(reply.get(), &QNetworkReply::metaDataChanged, &context,
                [&transfer] { transfer.CheckAnnouncedLength(); });
        connect(reply.get(), &QIODevice::readyRead, &context, [&transfer] { transfer.Drain(); });

        const ReplyWait wait = WaitForReply(reply.get(), request.timeout);
        switch (wait) {
        case ReplyWait::Finished:
            break;
        case ReplyWait::TimedOut:
            result.error = transfer.aborted ? HttpError::Aborted : HttpError::Timeout;
            return result;
        case ReplyWait::Refused:
            reply->abort();
            result.error = HttpError::WaitRefused;
            return result;
        case ReplyWait::Cancelled:
            result.error = HttpError::Aborted;
            return result;
        }
        transfer.CheckAnnouncedLength();
        transfer.Drain();
    }

    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool statusOk = result.httpStatus >= 200 && result.httpStatus < 300;
    if (transfer.aborted)
        result.error = HttpError::Aborted;
    else if (transfer.tooLarge)
        result.error = HttpError::TooLarge;
    else if (result.httpStatus != 0 && !statusOk)
        result.error = HttpError::HttpStatus;
    else if (reply->error() != QNetworkReply::NoError || !statusOk)
        result.error = HttpError::Network;
    else
        result.body = std::move(transfer.body);
    return result;
}

void HttpClient::AbortAll() {
    // abort() finishes the reply at once, which ends its wait and may unlist it: work on a copy.
    const QList<Transfer *> transfers = m_transfers;
    for (Transfer *transfer : transfers) {
        transfer->aborted = true;
        transfer->reply->abort();
    }
}
