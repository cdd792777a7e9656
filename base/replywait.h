#pragma once

#include <QEventLoop>
#include <QObject>

#include <chrono>
#include <functional>

class QNetworkReply;

enum class ReplyWait {
    Finished, ///< the reply is complete (successfully or not)
    TimedOut, ///< the time limit passed; the reply was aborted
    Refused,  ///< another wait is running; nothing was waited for
};

/// Waits until `reply` finishes, running a local event loop that lets the window repaint and sockets work but
/// leaves user input queued, so nothing can start a second fetch meanwhile. The program's only nested event loop:
/// a call made while another wait runs returns Refused at once.
ReplyWait WaitForReply(QNetworkReply *reply, std::chrono::milliseconds limit);

/// True while a wait (WaitForReply, WaitForSignal) runs.
bool IsWaitingForReply();

/// The wait itself: runs the nested loop (no user input) until a signal that `connectQuit` connects to the loop's
/// quit fires, or `limit` passes (TimedOut); Refused while another wait runs.
ReplyWait RunWait(const std::function<void(QEventLoop &loop)> &connectQuit, std::chrono::milliseconds limit);

/// Waits in the same way for `signal` of `sender`, for work that is not a network reply (keyring jobs).
template <typename Sender, typename Signal>
ReplyWait WaitForSignal(const Sender *sender, Signal signal, std::chrono::milliseconds limit) {
    return RunWait([&](QEventLoop &loop) { QObject::connect(sender, signal, &loop, &QEventLoop::quit); }, limit);
}
