#pragma once

#include "gamedata/soundcues.h"
#include "profile/profileidentity.h"
#include "stats/playersinfos.h"

#include <QObject>
#include <QString>

class QTimer;
struct Services;

/// What the fetch needs of the window around it.
class FetchView {
public:
    FetchView() = default;
    virtual ~FetchView() = default;
    Q_DISABLE_COPY_MOVE(FetchView)

    /// What the fetch goes by, from the profile fields; the ActiveProfileBox is left as the rules choose.
    virtual IdentityChoice ChooseIdentity() = 0;
    virtual void FocusActiveProfileBox() = 0;
    /// The wait cursor, and the loading panel shown and painted with its gauge at 0 of `maximum`.
    virtual void ShowLoading(int maximum) = 0;
    /// Moves the gauge on and paints it.
    virtual void AdvanceLoading(int steps) = 0;
    /// The normal cursor back, the loading panel hidden.
    virtual void HideLoading() = 0;
    /// The cough, then a warning box with one OK button.
    virtual void Warn(const QString &text) = 0;
    virtual void ShowSoundError(const SoundError &error) = 0;
    /// A file could not be read or written; `error` is the file system's message.
    virtual void ShowFileError(const QString &path, const QString &error) = 0;
    /// The fields show the profile lists' entries and selections again.
    virtual void ShowProfileLists() = 0;
    virtual void SetProfileFields(const QString &pid, const QString &nick) = 0;
    virtual QString NicknameText() const = 0;
    /// The text of the XML view.
    virtual void SetXmlText(const QString &text) = 0;
    /// Refills the window from the current stats document.
    virtual void ShowStats() = 0;
    /// The loading panel, shown and painted, says "FTP" and the nickname, without its gauge, while the stats are
    /// published.
    virtual void ShowPublishing(const QString &nick) = 0;
    /// The loading panel hidden, with its caption and gauge as before ShowPublishing.
    virtual void EndPublishing() = 0;
    /// The warning of a failed upload (kUploadFailedText, captioned kUploadFailedCaption).
    virtual void WarnUploadFailed() = 0;
};

/// FetchProfile and LoadStatsFile: fetches a player through the main stats client, or loads a saved stats file,
/// into the current stats document and the window. A fetch that finds nobody warns "Can't get datas for this user",
/// or, when the service failed, says so and why. Only one runs at a time; a request while one runs is refused,
/// never queued. The window takes input meanwhile: BusyChanged lets it disable what would ask for another.
class FetchWorkflow final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FetchWorkflow)

public:
    static constexpr int kGaugeMaximum = 250;
    static constexpr int kInfosGaugeStep = 60;
    static constexpr int kOtherGaugeStep = 10;

    /// Follows the main stats client's progress from now on. `autoRefresh` is tmrAutoRefresh.
    FetchWorkflow(Services &services, FetchView &view, QTimer &autoRefresh, QObject *parent = nullptr);

    /// Fetches the player the profile fields name; see the class comment.
    void FetchProfile();
    /// Shows a saved stats file. Stops the auto-refresh, so the snapshot stays until the next fetch.
    void LoadStatsFile(const QString &path);
    /// Shows a stats document's text as LoadStatsFile shows a file's (a snapshot kept elsewhere).
    void LoadStatsText(const QString &text);

    /// True while a fetch or a file load runs.
    bool IsRunning() const { return m_running; }

    /// Where an automatic save goes when AutoSavePath is gone: the program's folder (or the documents folder).
    void SetFallbackSaveFolder(const QString &folder) { m_fallbackFolder = folder; }
    const QString &FallbackSaveFolder() const { return m_fallbackFolder; }

signals:
    /// A fetch or a file load starts (true) or ends (false).
    void BusyChanged(bool busy);
    /// A fetch ended; `found` tells whether a player was shown.
    void FetchFinished(bool found);

private:
    void RequestDone(TPlayersInfosKind kind);
    void Advance(int steps);
    void SetBusy(bool busy);
    bool Fetch(const IdentityChoice &choice);
    void Remember();
    void AutoSave();
    void Publish();
    void ShowLoadedText(const QString &text);

    Services &m_services;
    FetchView &m_view;
    QTimer &m_autoRefresh;
    QString m_fallbackFolder;
    bool m_running = false;
};
