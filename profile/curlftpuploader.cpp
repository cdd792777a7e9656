#include "profile/curlftpuploader.h"

#include "base/replywait.h"
#include "base/settings.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Room for the transfer thread to notice its own limits before the wait gives up on it.
constexpr std::chrono::milliseconds kWaitSlack{5000};
constexpr int kPollMilliseconds = 1000;

// Everything the transfer thread needs, copied so that it shares nothing with the caller.
struct Request {
    QByteArray url;
    QByteArray username;
    QByteArray password;
    bool passive = false;
    FtpTls tls = FtpTls::Off;
    QByteArray caFile;
    QByteArray body;
    FtpLimits limits;
};

// Shared by the transfer thread and the waiting caller.
class Transfer {
public:
    void Abort() {
        m_abort = true;
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_multi)
            curl_multi_wakeup(m_multi);
    }
    bool Aborted() const { return m_abort; }
    void SetMulti(CURLM *multi) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_multi = multi;
    }

    // Written by the thread before it finishes, read after it finished.
    bool ok = false;
    QString error;

private:
    std::atomic<bool> m_abort{false};
    std::mutex m_mutex;
    CURLM *m_multi = nullptr;
};

struct Body {
    const QByteArray &data;
    qsizetype offset = 0;
};

size_t ReadBody(char *buffer, size_t size, size_t count, void *userData) {
    auto *body = static_cast<Body *>(userData);
    const size_t left = size_t(body->data.size() - body->offset);
    const size_t chunk = std::min(size * count, left);
    std::memcpy(buffer, body->data.constData() + body->offset, chunk);
    body->offset += qsizetype(chunk);
    return chunk;
}

long Seconds(std::chrono::milliseconds limit) {
    return long(std::max<std::chrono::milliseconds::rep>(1, (limit.count() + 999) / 1000));
}

long Milliseconds(std::chrono::milliseconds limit) {
    return long(std::max<std::chrono::milliseconds::rep>(1, limit.count()));
}

long SslUse(FtpTls tls) {
    switch (tls) {
    case FtpTls::WhenOffered:
        return CURLUSESSL_TRY;
    case FtpTls::Required:
        return CURLUSESSL_ALL;
    case FtpTls::Off:
        break;
    }
    return CURLUSESSL_NONE;
}

void SetOptions(CURL *easy, const Request &request, Body &body, char *errorBuffer) {
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    // No signals from a thread that is not the main one; the resolver times out through its own thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(easy, CURLOPT_URL, request.url.constData());
    // Empty: no proxy, not even one from the environment.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    if (!request.username.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_USERNAME, request.username.constData());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, request.password.constData());
    }
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, &ReadBody);
    curl_easy_setopt(easy, CURLOPT_READDATA, &body);
    curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, 1L);
    // The whole path goes with STOR, as the account's Path names it: relative to the login folder, or absolute.
    curl_easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    // Passive is libcurl's default; "-" makes the server connect back to the control connection's address.
    curl_easy_setopt(easy, CURLOPT_FTPPORT, request.passive ? nullptr : "-");

    curl_easy_setopt(easy, CURLOPT_USE_SSL, SslUse(request.tls));
    // "AUTH TLS" as RFC 4217 has it, not the older "AUTH SSL" first.
    curl_easy_setopt(easy, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Replaces the system's bundle file only; the system's authority folder stays in use.
    if (!request.caFile.isEmpty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, request.caFile.constData());

    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(request.limits.connect));
    curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, Seconds(request.limits.response));
    curl_easy_setopt(easy, CURLOPT_ACCEPTTIMEOUT_MS, Milliseconds(request.limits.response));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, Seconds(request.limits.stall));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(request.limits.total));
}

// Runs on the transfer thread: the multi interface, so that Abort can wake the wait for the network at once.
void RunTransfer(Transfer &transfer, const Request &request) {
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), &curl_easy_cleanup);
    const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), &curl_multi_cleanup);
    if (!easy || !multi) {
        transfer.error = QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT));
        return;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Body body{request.body};
    SetOptions(easy.get(), request, body, errorBuffer);
    curl_multi_add_handle(multi.get(), easy.get());
    transfer.SetMulti(multi.get());

    int running = 1;
    CURLMcode status = CURLM_OK;
    while (running > 0 && !transfer.Aborted()) {
        status = curl_multi_perform(multi.get(), &running);
        if (status != CURLM_OK || running == 0)
            break;
        status = curl_multi_poll(multi.get(), nullptr, 0, kPollMilliseconds, nullptr);
        if (status != CURLM_OK)
            break;
    }
    transfer.SetMulti(nullptr);

    std::optional<CURLcode> result;
    int queued = 0;
    while (const CURLMsg *message = curl_multi_info_read(multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE)
            result = message->data.result;
    }
    curl_multi_remove_handle(multi.get(), easy.get());

    if (result == CURLE_OK) {
        transfer.ok = true;
    } else if (transfer.Aborted()) {
        transfer.error = u"The upload was aborted."_s;
    } else if (status != CURLM_OK) {
        transfer.error = QString::fromUtf8(curl_multi_strerror(status));
    } else {
        transfer.error = QString::fromUtf8(curl_easy_strerror(result.value_or(CURLE_FAILED_INIT)));
        if (errorBuffer[0] != '\0')
            transfer.error += u": "_s + QString::fromUtf8(errorBuffer).trimmed();
    }
}

std::optional<QByteArray> UploadUrl(const FtpSettings &settings, const QString &fileName) {
    const QString host = settings.server.trimmed();
    if (host.isEmpty() || settings.port <= 0 || settings.port > 65535)
        return std::nullopt;
    QUrl server;
    server.setScheme(u"ftp"_s);
    server.setHost(host, QUrl::StrictMode);
    server.setPort(settings.port);
    if (!server.isValid() || server.host().isEmpty())
        return std::nullopt;
    const QString remote = RemoteFilePath(settings.path, fileName);
    // libcurl sends the decoded path after STOR; a leading "%2F" keeps the first '/' (an absolute path).
    QByteArray path = QUrl::toPercentEncoding(remote, "/");
    if (path.startsWith('/'))
        path = "%2F" + path.mid(1);
    return server.toEncoded() + '/' + path;
}

void InitialiseCurlOnce() {
    // Not thread-safe in this libcurl: done once, before any transfer thread exists.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

CurlFtpUploader::CurlFtpUploader(FtpLimits limits)
    : m_limits(limits) {
    InitialiseCurlOnce();
}

FtpUploadResult CurlFtpUploader::Upload(const FtpSettings &settings, const QString &localPath) {
    using Status = FtpUploadResult::Status;
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return {Status::Failed, file.errorString()};
    auto request = std::make_shared<Request>();
    request->body = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {Status::Failed, file.errorString()};
    const std::optional<QByteArray> url = UploadUrl(settings, QFileInfo(localPath).fileName());
    if (!url)
        return {Status::Failed, u"No valid FTP server and port are set."_s};
    request->url = *url;
    request->username = settings.username.toUtf8();
    request->password = settings.password.toUtf8();
    request->passive = settings.passive;
    request->tls = settings.tls;
    request->caFile = QFile::encodeName(settings.caFile);
    request->limits = m_limits;

    auto transfer = std::make_shared<Transfer>();
    const std::unique_ptr<QThread> thread(QThread::create([transfer, request] { RunTransfer(*transfer, *request); }));
    bool started = false;
    const ReplyWait waited = RunWait(
        [&thread, &started](QEventLoop &loop) {
            QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
            thread->start();
            started = true;
        },
        m_limits.total + kWaitSlack, WaitKind::Network);
    if (!started) {
        if (waited == ReplyWait::Cancelled)
            return {Status::Cancelled, u"The upload was cancelled."_s};
        return {Status::Failed, u"Another network wait is running."_s};
    }
    if (!thread->isFinished()) {
        transfer->Abort();
        thread->wait();
    }
    if (transfer->ok)
        return {Status::Done, {}};
    if (waited == ReplyWait::Cancelled)
        return {Status::Cancelled, u"The upload was cancelled."_s};
    if (waited == ReplyWait::TimedOut)
        return {Status::Failed, u"The upload took too long."_s};
    return {Status::Failed, transfer->error};
}
