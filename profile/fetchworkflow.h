#pragma once

#include "base/busygate.h"
#include "stats/playersinfos.h"
#include "stats/statsclient.h"

#include <QObject>
#include <QString>

#include <functional>
#include <utility>

class Notices;
class ProfileFields;
class Progress;
class QTimer;
struct IdentityChoice;
struct Services;

/// What asked for a fetch. Reading a player's promotion notice clears it on some services before the game could
/// show it: only a fetch of the profile's own player reads it, and only while the RankNotice option allows.
enum class FetchTrigger {
    User,        ///< the profile's player, by the get button, Enter or the auto-load: the update check runs first
    AutoRefresh, ///< the profile's player, by the hourly refresh, which never asks for the update check
    OtherPlayer, ///< the top opponent or victim that was clicked: the update check runs first
};

/// What only the window can do for a fetch: show a new document.
class FetchView {
public:
    FetchView() = default;
    virtual ~FetchView() = default;
    Q_DISABLE_COPY_MOVE(FetchView)

    /// The text of the XML view.
    virtual void SetXmlText(const QString &text) = 0;
    /// Refills the window from the current stats document.
    virtual void ShowStats() = 0;
};

/// Who a fetch reports to besides the window.
struct FetchReporting {
    FetchView &view;
    ProfileFields &fields;
    Progress &progress;
    Notices &notices;
};

/// FetchProfile and LoadStatsFile: fetches a player through the main stats client, or loads a saved stats file,
/// into the current stats document and the window. A fetch that finds nobody warns "Can't get datas for this user",
/// or, when the service failed, says so and why; one that found the player but not all of its sections shows
/// what arrived and says which sections failed and why. Only one runs at a time; a request while one runs is
/// refused, never queued: the run holds the busy gate of the services. The window takes input meanwhile.
class FetchWorkflow final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FetchWorkflow)

public:
    static constexpr int kGaugeMaximum = 250;
    /// Gauge steps as each request ends: 30 for each of the two of the player information, 10 for each other kind.
    static constexpr int kInfosGaugeStep = 30;
    static constexpr int kOtherGaugeStep = 10;

    /// Follows the main stats client's progress from now on. `autoRefresh` is tmrAutoRefresh.
    FetchWorkflow(Services &services, FetchReporting reporting, QTimer &autoRefresh, QObject *parent = nullptr);

    /// Fetches the player the profile fields name; see the class comment.
    void FetchProfile(FetchTrigger trigger = FetchTrigger::User);
    /// Shows a saved stats file. Stops the auto-refresh, so the snapshot stays until the next fetch.
    void LoadStatsFile(const QString &path);
    /// Shows a stats document's text as LoadStatsFile shows a file's (a snapshot kept elsewhere).
    void LoadStatsText(const QString &text);

    /// What runs before every fetch that does not skip it, inside the fetch's busy time: the update check while
    /// it is due.
    void SetUpdateCheck(std::function<void()> check) { m_updateCheck = std::move(check); }

    /// True while a fetch or a file load runs.
    bool IsRunning() const { return m_busy.has_value(); }

    /// The sections of the shown player whose requests failed in the last fetch, in section order: empty when the
    /// current document is a whole snapshot (or a loaded file). A partial one is shown with a warning that names
    /// them, and is neither saved automatically nor published; whatever keeps snapshots must skip it too.
    const QList<SectionFailure> &FailedSections() const { return m_failedSections; }
    bool IsSnapshotWhole() const { return m_failedSections.isEmpty(); }

    /// Where an automatic save goes when AutoSavePath is gone: the program's folder (or the documents folder).
    void SetFallbackSaveFolder(const QString &folder) { m_fallbackFolder = folder; }
    const QString &FallbackSaveFolder() const { return m_fallbackFolder; }

signals:
    /// A fetch ended; `found` tells whether a player was shown.
    void FetchFinished(bool found);

private:
    void RequestEnded(int index, TPlayersInfosKind kind);
    void RequestDone();
    void Advance(int steps);
    bool EnterBusy();
    bool Fetch(const IdentityChoice &choice, FetchTrigger trigger);
    void Remember();
    void AutoSave();
    void Publish();
    void ShowLoadedText(const QString &text);

    Services &m_services;
    FetchReporting m_report;
    QTimer &m_autoRefresh;
    QString m_fallbackFolder;
    std::function<void()> m_updateCheck;
    QList<SectionFailure> m_failedSections;
    // Held while a fetch or a file load runs.
    std::optional<BusyGate::Scope> m_busy;
};
