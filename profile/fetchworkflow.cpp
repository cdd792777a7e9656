#include "profile/fetchworkflow.h"

#include "base/replywait.h"
#include "base/services.h"
#include "base/settings.h"
#include "profile/publisher.h"
#include "profile/statsarchive.h"
#include "stats/statsclient.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QScopeGuard>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
const QString kInputMissing = u"Please, enter a nickname or a PID"_s;
const QString kNotFound = u"Can't get datas for this user"_s;
const QString kBadFile = u"Bad XML file :"_s;
} // namespace

FetchWorkflow::FetchWorkflow(Services &services, FetchView &view, QTimer &autoRefresh, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_view(view)
    , m_autoRefresh(autoRefresh)
    , m_fallbackFolder(DefaultSaveFolder()) {
    connect(&m_services.stats, &TBF2::RequestDone, this, &FetchWorkflow::RequestDone);
}

void FetchWorkflow::RequestDone(TPlayersInfosKind kind) {
    if (m_running)
        Advance(kind == piInfos ? kInfosGaugeStep : kOtherGaugeStep);
}

void FetchWorkflow::Advance(int steps) {
    m_view.AdvanceLoading(steps);
    // Input too: a click or key held back now would arrive after the fetch, when it could start another one.
    QCoreApplication::processEvents();
}

void FetchWorkflow::SetBusy(bool busy) {
    m_running = busy;
    emit BusyChanged(busy);
}

void FetchWorkflow::FetchProfile() {
    // The window takes input while a fetch waits, and a timer (auto-refresh) may ask for a fetch inside this one.
    if (m_running || IsWaitingForReply())
        return;
    SetBusy(true);
    bool found = false;
    const auto finish = qScopeGuard([this, &found] {
        if (m_services.settings.Options().autoRefresh) {
            m_autoRefresh.stop();
            m_autoRefresh.start();
        }
        m_view.HideLoading();
        m_services.sounds.StopAllSounds();
        SetBusy(false);
        emit FetchFinished(found);
    });

    m_view.ShowLoading(kGaugeMaximum);
    const IdentityChoice choice = m_view.ChooseIdentity();
    if (choice.action == IdentityAction::InputMissing) {
        m_view.Warn(kInputMissing);
        m_view.FocusActiveProfileBox();
        return;
    }
    m_view.ShowSoundError(m_services.sounds.PlayEvent(SoundEvent::FetchProgress));
    if (!Fetch(choice)) {
        // A window closing meanwhile cut the fetch short: nobody is there to be told.
        if (NetworkWaitsCancelled())
            return;
        // A service that failed is not a player who is not there.
        const ServiceFailure failure = m_services.stats.LastFailure();
        m_view.Warn(failure.IsFailure() ? ServiceFailedMessage(failure) : kNotFound);
        m_view.FocusActiveProfileBox();
        return;
    }
    found = true;
    Remember();

    Advance(1);
    m_services.current = m_services.stats.Document();
    m_view.SetXmlText(m_services.current.Text());
    m_view.ShowStats();
    AutoSave();
    Publish();
}

bool FetchWorkflow::Fetch(const IdentityChoice &choice) {
    TBF2 &stats = m_services.stats;
    // Disabled while the identity is written, so that writing it does not fetch: enabling fetches once. (Writing
    // it to an enabled client would fetch, and the toggle would fetch the same player again.)
    stats.SetEnabled(false);
    if (choice.action == IdentityAction::FetchByNickname)
        stats.SetNickname(choice.value);
    else
        stats.SetPID(choice.value);
    stats.SetEnabled(true);
    return !stats.PID().isEmpty();
}

void FetchWorkflow::Remember() {
    const TPIDNick profile{m_services.stats.PID(), m_services.stats.Nickname()};
    m_services.settings.Nicknames().Remember(profile);
    m_services.settings.PIDs().Remember(profile);
    m_view.ShowProfileLists();
}

void FetchWorkflow::AutoSave() {
    OptionSettings options = m_services.settings.Options();
    if (!options.autoSave)
        return;
    const QString folder = AutoSaveFolder(options.autoSavePath, m_fallbackFolder);
    if (folder != options.autoSavePath) {
        options.autoSavePath = folder;
        m_services.settings.SetOptions(options);
    }
    const QString path = QDir(folder).filePath(ArchiveFileName(m_view.NicknameText(), QDateTime::currentDateTime()));
    const ArchiveResult saved = WriteArchiveFile(path, m_services.current.Text());
    if (!saved.ok)
        m_view.ShowFileError(path, saved.error);
}

void FetchWorkflow::Publish() {
    const FtpSettings &ftp = m_services.settings.Ftp();
    // A window closing meanwhile would cancel the first upload: nothing is written either.
    if (!ftp.active || NetworkWaitsCancelled())
        return;
    const QString nick = m_view.NicknameText();
    m_view.ShowPublishing(nick);
    const auto restore = qScopeGuard([this] { m_view.EndPublishing(); });
    Publisher publisher(m_services.publishing, ftp);
    const PublishResult published = publisher.Publish(nick, m_services.current.Text());
    switch (published.status) {
    case PublishResult::Status::FileError:
        m_view.ShowFileError(published.path, published.error);
        break;
    case PublishResult::Status::UploadFailed:
        m_view.WarnUploadFailed();
        break;
    case PublishResult::Status::Done:
    case PublishResult::Status::Skipped:
    case PublishResult::Status::Cancelled: // the window closes: nobody is there to be told
        break;
    }
}

void FetchWorkflow::LoadStatsFile(const QString &path) {
    if (m_running || IsWaitingForReply())
        return;
    SetBusy(true);
    const auto finish = qScopeGuard([this] { SetBusy(false); });
    m_autoRefresh.stop();
    const ArchiveResult read = ReadArchiveFile(path);
    if (!read.ok) {
        m_view.ShowFileError(path, read.error);
        return;
    }
    ShowLoadedText(read.text);
}

void FetchWorkflow::LoadStatsText(const QString &text) {
    if (m_running || IsWaitingForReply())
        return;
    SetBusy(true);
    const auto finish = qScopeGuard([this] { SetBusy(false); });
    m_autoRefresh.stop();
    ShowLoadedText(text);
}

void FetchWorkflow::ShowLoadedText(const QString &text) {
    m_view.SetXmlText(text);
    // The shown document is replaced only by one that loads, so the window and its document stay together.
    StatsDocument loaded;
    if (!loaded.Load(text)) {
        m_view.Warn(kBadFile);
        m_view.HideLoading();
        return;
    }
    m_services.current = std::move(loaded);
    m_view.SetProfileFields(GetStatValue(m_services.current, piInfos, u"pid"_s),
                            GetStatValue(m_services.current, piInfos, u"nick"_s));
    m_view.ShowStats();
}
