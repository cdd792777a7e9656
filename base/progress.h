#pragma once

#include <QtGlobal>

class QString;

/// What a long operation (a fetch, a squad generation, an import) tells while it runs. The window shows it on its
/// loading panel with the wait cursor; an operation started where nobody watches reports to nothing.
class Progress {
public:
    Progress() = default;
    virtual ~Progress() = default;
    Q_DISABLE_COPY_MOVE(Progress)

    /// The wait cursor, and the gauge shown and painted at 0 of `maximum`.
    virtual void Start(int maximum) = 0;
    /// Moves the gauge on and paints it; input and painting go on meanwhile.
    virtual void Step(int steps) = 0;
    /// The player being worked on, under the caption; empty clears it.
    virtual void ShowNickname(const QString &nick) = 0;
    /// "FTP" and the nickname, without the gauge, while a player's stats are published.
    virtual void BeginPublishing(const QString &nick) = 0;
    /// The caption and gauge as before BeginPublishing, the panel hidden.
    virtual void EndPublishing() = 0;
    /// The normal cursor back, the nickname cleared, the panel hidden.
    virtual void Finish() = 0;
};
