#include "profile/fetchworkflow.h"

#include "base/progress.h"
#include "base/replywait.h"
#include "base/services.h"
#include "base/settings.h"
#include "profile/notices.h"
#include "profile/profilefields.h"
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
const QString kPartialSnapshot = u"Shown is what arrived. This snapshot is incomplete, so it is neither saved nor "
                                 u"published."_s;
} // namespace

FetchWorkflow::FetchWorkflow(Services &services, FetchReporting reporting, QTimer &autoRefresh, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_report(reporting)
    , m_autoRefresh(autoRefresh)
    , m_fallbackFolder(DefaultSaveFolder()) {
    connect(&m_services.stats, &TBF2::RequestEnded, this, &FetchWorkflow::RequestEnded);
    connect(&m_services.stats, &TBF2::RequestDone, this, &FetchWorkflow::RequestDone);
}

// The gauge follows the replies as they come, whatever the order they are read in.
void FetchWorkflow::RequestEnded(int index, TPlayersInfosKind kind) {
    if (m_busy && index < 0)
        m_report.progress.Step(kind == piInfos ? kInfosGaugeStep : kOtherGaugeStep);
}

void FetchWorkflow::RequestDone() {
    if (m_busy)
        Advance(0);
}

void FetchWorkflow::Advance(int steps) {
    m_report.progress.Step(steps);
    // Input too: a click or key held back now would arrive after the fetch, when it could start another one.
    QCoreApplication::processEvents();
}

bool FetchWorkflow::EnterBusy() {
    // A refused request inside a running fetch must leave that fetch's hold alone.
    std::optional<BusyGate::Scope> busy = m_services.busy.TryEnter();
    if (!busy)
        return false;
    m_busy = std::move(busy);
    return true;
}

void FetchWorkflow::FetchProfile(FetchTrigger trigger) {
    // The window takes input while a fetch waits, and a timer (auto-refresh) may ask for a fetch inside this one.
    if (!EnterBusy())
        return;
    if (trigger != FetchTrigger::AutoRefresh && m_updateCheck) {
        m_updateCheck();
        // The window closed while the check waited: nobody is there to fetch for.
        if (NetworkWaitsCancelled()) {
            m_busy.reset();
            return;
        }
    }
    bool found = false;
    const auto finish = qScopeGuard([this, &found] {
        if (m_services.settings.Options().autoRefresh) {
            m_autoRefresh.stop();
            m_autoRefresh.start();
        }
        m_report.progress.Finish();
        m_services.sounds.StopAllSounds();
        m_busy.reset();
        emit FetchFinished(found);
    });

    m_report.progress.Start(kGaugeMaximum);
    const IdentityChoice choice = m_report.fields.ChooseIdentity();
    if (choice.action == IdentityAction::InputMissing) {
        m_report.notices.Warn(kInputMissing);
        m_report.fields.FocusActiveProfileBox();
        return;
    }
    m_report.notices.ShowSoundError(m_services.sounds.PlayEvent(SoundEvent::FetchProgress));
    if (!Fetch(choice, trigger)) {
        // A window closing meanwhile cut the fetch short: nobody is there to be told.
        if (NetworkWaitsCancelled())
            return;
        // A service that failed is not a player who is not there.
        const ServiceFailure failure = m_services.stats.LastFailure();
        m_report.notices.Warn(failure.IsFailure() ? ServiceFailedMessage(failure) : kNotFound);
        m_report.fields.FocusActiveProfileBox();
        return;
    }
    found = true;
    Remember();

    Advance(1);
    m_services.current = m_services.stats.Document();
    m_report.view.SetXmlText(m_services.current.Text());
    m_report.view.ShowStats();
    // A section whose request failed would read as a player without its awards or unlocks: the player is told, and
    // the snapshot is kept nowhere as if it were whole.
    m_failedSections = m_services.stats.FailedSections();
    if (!m_failedSections.isEmpty()) {
        m_report.notices.Warn(SectionsFailedMessage(m_failedSections) + u"\n"_s + kPartialSnapshot);
        return;
    }
    AutoSave();
    Publish();
}

bool FetchWorkflow::Fetch(const IdentityChoice &choice, FetchTrigger trigger) {
    TBF2 &stats = m_services.stats;
    // Disabled while the identity is written, so that writing it does not fetch: enabling fetches once. (Writing
    // it to an enabled client would fetch, and the toggle would fetch the same player again.)
    stats.SetEnabled(false);
    const bool readNotice = trigger != FetchTrigger::OtherPlayer && m_services.settings.Options().rankNotice;
    stats.SetLeftOut(readNotice ? TPlayersInfos() : TPlayersInfos{piRank});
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
    m_report.fields.ShowLists();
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
    const QString path =
        QDir(folder).filePath(ArchiveFileName(m_report.fields.NickText(), QDateTime::currentDateTime()));
    const ArchiveResult saved = WriteArchiveFile(path, m_services.current.Text());
    if (!saved.ok)
        m_report.notices.ShowFileError(path, saved.error);
}

void FetchWorkflow::Publish() {
    const FtpSettings &ftp = m_services.settings.Ftp();
    // A window closing meanwhile would cancel the first upload: nothing is written either.
    if (!ftp.active || NetworkWaitsCancelled())
        return;
    const QString nick = m_report.fields.NickText();
    m_report.progress.BeginPublishing(nick);
    const auto restore = qScopeGuard([this] { m_report.progress.EndPublishing(); });
    Publisher publisher(m_services.publishing, ftp);
    ReportPublishResult(publisher.Publish(nick, m_services.current.Text()), m_report.notices);
}

void FetchWorkflow::LoadStatsFile(const QString &path) {
    if (!EnterBusy())
        return;
    const auto finish = qScopeGuard([this] { m_busy.reset(); });
    m_autoRefresh.stop();
    const ArchiveResult read = ReadArchiveFile(path);
    if (!read.ok) {
        m_report.notices.ShowFileError(path, read.error);
        return;
    }
    ShowLoadedText(read.text);
}

void FetchWorkflow::LoadStatsText(const QString &text) {
    if (!EnterBusy())
        return;
    const auto finish = qScopeGuard([this] { m_busy.reset(); });
    m_autoRefresh.stop();
    ShowLoadedText(text);
}

void FetchWorkflow::ShowLoadedText(const QString &text) {
    m_report.view.SetXmlText(text);
    // The shown document is replaced only by one that loads, so the window and its document stay together.
    StatsDocument loaded;
    if (!loaded.Load(text)) {
        m_report.notices.Warn(kBadFile);
        m_report.progress.Finish();
        return;
    }
    m_services.current = std::move(loaded);
    m_failedSections.clear();
    m_report.fields.SetFields(GetStatValue(m_services.current, piInfos, u"pid"_s),
                              GetStatValue(m_services.current, piInfos, u"nick"_s));
    m_report.view.ShowStats();
}
