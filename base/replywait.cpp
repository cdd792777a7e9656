#include "base/replywait.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace {

thread_local bool g_waiting = false;

class WaitingFlag {
public:
    WaitingFlag() { g_waiting = true; }
    ~WaitingFlag() { g_waiting = false; }
    Q_DISABLE_COPY_MOVE(WaitingFlag)
};

} // namespace

ReplyWait RunWait(const std::function<void(QEventLoop &loop)> &connectQuit, std::chrono::milliseconds limit) {
    if (g_waiting)
        return ReplyWait::Refused;
    const WaitingFlag flag;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connectQuit(loop);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(limit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return timer.isActive() ? ReplyWait::Finished : ReplyWait::TimedOut;
}

ReplyWait WaitForReply(QNetworkReply *reply, std::chrono::milliseconds limit) {
    if (g_waiting)
        return ReplyWait::Refused;
    if (!reply || reply->isFinished())
        return ReplyWait::Finished;

    QPointer<QNetworkReply> guarded(reply);
    RunWait(
        [reply](QEventLoop &loop) {
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            QObject::connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
        },
        limit);
    if (guarded && !guarded->isFinished()) {
        guarded->abort();
        return ReplyWait::TimedOut;
    }
    return ReplyWait::Finished;
}

bool IsWaitingForReply() {
    return g_waiting;
}
