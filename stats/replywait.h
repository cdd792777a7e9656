#pragma once

#include <chrono>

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

/// True while WaitForReply runs.
bool IsWaitingForReply();
