#pragma once

#include <QEventLoop>
#include <QObject>

#include <chrono>
#include <functional>

class QNetworkReply;

enum class ReplyWait {
    Finished,  ///< the reply is complete (successfully or not)
    TimedOut,  ///< the time limit passed; the reply was aborted
    Refused,   ///< another wait is running; nothing was waited for
    Cancelled, ///< network waits were cancelled (the window closes); the reply was aborted
};

/// What a wait lets through while it runs.
enum class WaitKind {
    /// A network reply: the window repaints and takes input, and CancelNetworkWaits ends it.
    Network,
    /// A short job at start-up or close (keyring): no user input, not cancelled.
    Job,
};

/// Waits until `reply` finishes, running a local event loop in which the window repaints and takes input, so the
/// user can switch pages, scroll or move the window while a slow service answers; whatever could start a second
/// fetch must be disabled by its owner meanwhile. The program's only nested event loop: a call made while another
/// wait runs returns Refused at once.
ReplyWait WaitForReply(QNetworkReply *reply, std::chrono::milliseconds limit);

/// True while a wait (WaitForReply, WaitForSignal) runs.
bool IsWaitingForReply();

/// Ends the running network wait and makes every later one return Cancelled at once, until ResumeNetworkWaits.
/// A closing window calls it, so a fetch ends at its next request instead of waiting out its time limits.
void CancelNetworkWaits();
void ResumeNetworkWaits();
bool NetworkWaitsCancelled();

/// The wait itself: runs the nested loop until a signal that `connectQuit` connects to the loop's quit fires, or
/// `limit` passes (TimedOut); Refused while another wait runs; Cancelled for a network wait that was cancelled.
ReplyWait RunWait(const std::function<void(QEventLoop &loop)> &connectQuit, std::chrono::milliseconds limit,
                  WaitKind kind = WaitKind::Network);

/// Waits for `signal` of `sender`, for work that is not a network reply (keyring jobs).
template <typename Sender, typename Signal>
ReplyWait WaitForSignal(const Sender *sender, Signal signal, std::chrono::milliseconds limit) {
    return RunWait([&](QEventLoop &loop) { QObject::connect(sender, signal, &loop, &QEventLoop::quit); }, limit,
                   WaitKind::Job);
}
