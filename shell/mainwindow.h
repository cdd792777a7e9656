#pragma once

#include "gamedata/gamecursors.h"
#include "profile/fetchworkflow.h"
#include "profile/profileidentity.h"
#include "shell/dialognotices.h"
#include "widgets/messagedialog.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class AwardsTab;
class WebPictureLoader;
class ChartTab;
class HistoryTab;
class LoadingPanel;
class LoadingPresenter;
class LogoPanel;
class GameTextsLabel;
class OverviewTab;
class ProfileBoxWidget;
class QTabWidget;
class QTimer;
class ShellCommands;
class SplashWindow;
class SquadTab;
class StatsTab;
class ToolPanel;
class WindowTray;
class ThumbnailPanel;
class XmlTab;
struct PresentationServices;
struct Services;

// The main window (frmMain): assembles the pages of pcMain, the profile box, the loading panel and the status
// bar, runs the start-up sequence over the shared services, and shows each new document. The fetch and the squad
// report to the profile box, the loading panel's presenter and the notices directly.
class MainWindow final : public QMainWindow, private FetchView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    /// Pages of pcMain in their order.
    enum Page { kInfosPage, kStatisticsPage, kAwardsPage, kXmlPage, kChartPage, kSquadPage, kHistoryPage };
    static constexpr int kSplashMilliseconds = 2000;
    static constexpr int kAutoRefreshMilliseconds = 3600000;

    /// Builds the window and runs the start-up sequence; `services` must outlive the window.
    explicit MainWindow(Services &services, QWidget *parent = nullptr);
    ~MainWindow() override;

    QTabWidget *Pages() const { return m_pages; }
    ProfileBoxWidget *ProfileBox() const { return m_profileBox; }
    LoadingPanel *Loading() const { return m_loading; }
    StatsTab *Statistics() const { return m_statistics; }
    ChartTab *Chart() const { return m_chart; }
    SquadTab *Squad() const { return m_squad; }
    FetchWorkflow &Fetcher() const { return *m_fetch; }
    ShellCommands &Commands() const { return *m_commands; }
    WindowTray &Tray() const { return *m_tray; }
    const GameCursors &Cursors() const { return m_cursors; }

    /// Refills the whole window from the current stats document; nothing when it is not loaded.
    void ShowStats() override;
    /// Frees the splash window; run once by tmrSplash.
    void CloseSplash();
    /// Set once the window was asked to close; lists stop being rebuilt from then on.
    bool IsClosing() const { return m_closing; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildWindow();
    QWidget *BuildHeader();
    void Connect();
    void FormCreate();
    void LoadPictures();
    void LoadCatalogue();
    void pcMainChange(int index);
    void ShowProfileBoxForPage(int index);
    void bbtnSearchNicknameClick();
    void ClearProfileList(ProfileField field);
    /// Whatever could start another fetch is off while a fetch, a squad generation or the update check runs.
    void ShowBusy(bool busy);
    void tmrAutoRefreshTimer();
    void OptionsApplied(bool autoRefreshSwitchedOn);
    PresentationServices Presentation();
    void FetchOtherPlayer(const QString &nick, const QString &pid);
    void ShowRowHint(const QString &caption, const QString &thumbnail, const QPoint &globalPosition,
                     const QRect &globalRow);

    // FetchView
    void SetXmlText(const QString &text) override;

    Services &m_services;
    MessageDialogs m_messages;
    DialogNotices m_notices;
    GameCursors m_cursors;
    FetchWorkflow *m_fetch = nullptr;
    WebPictureLoader *m_pictures = nullptr;
    QTimer *m_autoRefresh = nullptr;
    bool m_closing = false;
    // The window was asked to close while a fetch ran: it closes once the fetch has unwound.
    bool m_closeWhenIdle = false;

    QPointer<SplashWindow> m_splash;
    QTimer *m_splashTimer = nullptr;
    QTabWidget *m_pages = nullptr;
    ProfileBoxWidget *m_profileBox = nullptr;
    LoadingPanel *m_loading = nullptr;
    std::unique_ptr<LoadingPresenter> m_progress;
    LogoPanel *m_logos = nullptr;
    ThumbnailPanel *m_thumbnail = nullptr;
    OverviewTab *m_overview = nullptr;
    StatsTab *m_statistics = nullptr;
    AwardsTab *m_awards = nullptr;
    XmlTab *m_xml = nullptr;
    ChartTab *m_chart = nullptr;
    SquadTab *m_squad = nullptr;
    HistoryTab *m_history = nullptr;
    ToolPanel *m_tools = nullptr;
    ShellCommands *m_commands = nullptr;
    WindowTray *m_tray = nullptr;
    GameTextsLabel *m_texts = nullptr;
};
