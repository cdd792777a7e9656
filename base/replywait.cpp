/*
 * Blocks a caller in a nested event loop until a signal, a time limit or a cancellation ends it.
 * WaitForReply adds the handling of a network reply to RunWait, and both consult one per-thread
 * state that holds the running loop and the cancel flag.
 */
#include "base/replywait.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace {

// Differs from 0, the code quit() gives, so a cancellation can be told from a signal or the timer.
constexpr int kCancelledExit = 2;

struct WaitState {
    QEventLoop *loop = nullptr;
    WaitKind kind = WaitKind::Network;
    bool networkCancelled = false;
};

thread_local WaitState g_wait;

class RunningWait {
public:
    RunningWait(QEventLoop &loop, WaitKind kind) {
        g_wait.loop = &loop;
        g_wait.kind = kind;
    }
    ~RunningWait() { g_wait.loop = nullptr; }
    Q_DISABLE_COPY_MOVE(RunningWait)
};

} // namespace

ReplyWait RunWait(const std::function<void(QEventLoop &loop)> &connectQuit, std::chrono::milliseconds limit,
                  WaitKind kind) {
    if (g_wait.loop)
        return ReplyWait::Refused;
    if (kind == WaitKind::Network && g_wait.networkCancelled)
        return ReplyWait::Cancelled;
    QEventLoop loop;
    // Declared after the loop, so it is destroyed first and g_wait never points to a dead loop.
    const RunningWait running(loop, kind);
    QTimer timer;
    timer.setSingleShot(true);
    connectQuit(loop);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(limit);
    const int exit = loop.exec(kind == WaitKind::Network ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    if (exit == kCancelledExit)
        return ReplyWait::Cancelled;
    // A single-shot timer is inactive once it has fired; if it still runs, a connected signal
    // ended the loop.
    return timer.isActive() ? ReplyWait::Finished : ReplyWait::TimedOut;
}

ReplyWait WaitForReply(QNetworkReply *reply, std::chrono::milliseconds limit) {
    if (g_wait.loop)
        return ReplyWait::Refused;
    // A finished reply will not emit finished again, and waiting for it would last the whole
    // limit.
    if (!reply || reply->isFinished())
        return ReplyWait::Finished;

    // The reply may be deleted while the loop runs; the guard then becomes null.
    QPointer<QNetworkReply> guarded(reply);
    const ReplyWait waited = RunWait(
        [reply](QEventLoop &loop) {
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            QObject::connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
        },
        limit);
    // Also reached when RunWait returned Cancelled without running the loop.
    if (guarded && !guarded->isFinished()) {
        guarded->abort();
        return waited == ReplyWait::Cancelled ? ReplyWait::Cancelled : ReplyWait::TimedOut;
    }
    return waited == ReplyWait::Cancelled ? ReplyWait::Cancelled : ReplyWait::Finished;
}

bool IsWaitingForReply() {
    return g_wait.loop != nullptr;
}

void CancelNetworkWaits() {
    g_wait.networkCancelled = true;
    // A Job wait runs on; the flag stops only network waits.
    if (g_wait.loop && g_wait.kind == WaitKind::Network)
        g_wait.loop->exit(kCancelledExit);
}

void ResumeNetworkWaits() {
    g_wait.networkCancelled = false;
}

bool NetworkWaitsCancelled() {
    return g_wait.networkCancelled;
}
