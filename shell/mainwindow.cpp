/*
 * Builds the main window, wires its pages to the shared services, runs the start-up sequence and
 * refills the pages from the current stats document. The constructor works in three stages:
 * widgets, then connections, then the start-up that creates the fetch workflow, the history page
 * and the tray. Buttons and tabs send signals here, the fetch workflow does the fetching and comes
 * back through ShowStats and SetXmlText. The busy gate ties these together: while it is held the
 * inputs are told to go busy, and a close is put off until it is released.
 */
#include "shell/mainwindow.h"

#include "awards/awardstab.h"
#include "awards/overviewawardswidget.h"
#include "base/busygate.h"
#include "base/replywait.h"
#include "base/secretstore.h"
#include "base/services.h"
#include "base/settings.h"
#include "charts/charttab.h"
#include "game/ribbongamewindow.h"
#include "gamedata/gameinstall.h"
#include "gamedata/localizationcatalogue.h"
#include "gamedata/localizeform.h"
#include "gamedata/picturestore.h"
#include "gamedata/resourcepictures.h"
#include "history/historytab.h"
#include "presentation/overviewtab.h"
#include "presentation/presentationservices.h"
#include "presentation/statstab.h"
#include "presentation/valueformats.h"
#include "profile/profileboxwidget.h"
#include "profile/publisher.h"
#include "profile/xmltab.h"
#include "shell/gametextslabel.h"
#include "shell/headerpanel.h"
#include "shell/loadingpanel.h"
#include "shell/loadingpresenter.h"
#include "shell/logopanel.h"
#include "shell/servicehost.h"
#include "shell/shellcommands.h"
#include "shell/splashwindow.h"
#include "shell/textfieldmenu.h"
#include "shell/toolpanel.h"
#include "shell/trayicon.h"
#include "shell/versioninfo.h"
#include "shell/windowsnap.h"
#include "shell/windowtray.h"
#include "squad/squadtab.h"
#include "stats/playersearchdialog.h"
#include "stats/statsclient.h"
#include "stats/valueconversions.h"
#include "widgets/namedwidget.h"
#include "widgets/pagecontrolwidget.h"
#include "widgets/picturewidget.h"
#include "widgets/screenfit.h"
#include "widgets/thumbnailpanel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize kWindowSize(1092, 872);
constexpr QSize kMinimumSize(800, 600);
const QString kUnknownResource = u"Unknown ressource..."_s;
// FormCreate puts the path of the kept file in place of %1, with native separators.
const QString kUnreadableSettings =
    u"The settings file could not be read: it was kept as %1, and the default settings are used."_s;
const QString kNoCacheFolder = u"The image cache folder can't be created or written: pictures will be downloaded "
                               u"each time, and the game's sounds can't be played."_s;
} // namespace

// The order is fixed: Connect dereferences widgets that BuildWindow creates, and FormCreate uses
// m_commands, which Connect creates. Several handlers made on the way read members that stay null
// until FormCreate, so they rely on no such signal coming earlier.
MainWindow::MainWindow(Services &services, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_messages(services.sounds)
    , m_notices(m_messages, *this) {
    BuildWindow();
    Connect();
    FormCreate();
}

// Defined here because the header only declares LoadingPresenter, and the unique_ptr needs the
// complete type to delete it. The presenter goes before the child widgets, so its reference to the
// loading panel holds to its end.
MainWindow::~MainWindow() = default;

void MainWindow::BuildWindow() {
    setObjectName(u"frmMain"_s);

    auto *central = NamedWidget<QWidget>(this, u"pnlMain"_s);
    // Left out of the layout below, so it can float over the pages. It is created before the tabs
    // and the header and therefore starts beneath them; FormCreate raises it.
    m_loading = new LoadingPanel(central);
    // The cursor is looked up when an operation starts, not now: m_cursors is filled only in
    // FormCreate, and the lambda then gives the loaded one.
    m_progress = std::make_unique<LoadingPresenter>(*m_loading, [this] { return m_cursors.Cursor(Qt::WaitCursor); });
    m_pages = NamedWidget<QTabWidget>(central, u"pcMain"_s);
    m_pages->setDocumentMode(true);
    // Must exist before the awards page and before any call of Presentation(), since both
    // dereference it.
    m_pictures = new WebPictureLoader(m_services.pictures, this);
    m_overview = new OverviewTab(m_pages);
    m_statistics = new StatsTab(m_pages);
    m_awards = new AwardsTab(
        {m_services.catalogue, m_services.formats, *m_pictures, m_services.sounds, m_services.current}, m_pages);
    // One widget is given to both pages, so the overview and the awards page refer to the same
    // slots.
    auto *awardSlots = new OverviewAwardsWidget;
    m_overview->SetLatestAwardsSlots(awardSlots);
    m_awards->SetOverviewSlots(awardSlots);
    // m_profileBox is still null here and is created by BuildHeader further down. The lambda reads
    // the member when it is called, which must not happen before that.
    m_xml = new XmlTab([this] { return m_profileBox->NickText(); }, m_pages);
    m_xml->setObjectName(u"tsXML"_s);
    // The folder and the closing state are passed as functions, so the page sees their value at
    // the time it asks, after options were changed or a close began.
    m_chart = new ChartTab(ChartServices{m_services.catalogue, &m_services.sounds,
                                         [this] { return m_services.settings.Options().autoSavePath; },
                                         [this] {
                                             return m_closing;
                                         }},
                           m_pages);
    m_squad = new SquadTab({m_services, *m_progress, m_notices,
                            [this] {
                                return m_cursors.Cursor(Qt::ArrowCursor);
                            }},
                           m_pages);
    // The order must match the Page enum, because indexes are compared with its values. The
    // history page follows in FormCreate, once the fetch workflow it needs exists, and takes index
    // 6, kHistoryPage.
    m_pages->addTab(m_overview, u"BFHQ_1"_s);
    m_pages->addTab(m_statistics, u"BFHQ_2"_s);
    m_pages->addTab(m_awards, u"BFHQ_4"_s);
    m_pages->addTab(m_xml, u"XML"_s);
    m_pages->addTab(m_chart, u"Charts"_s);
    m_pages->addTab(m_squad, u"HUD_TEXT_MENU_SPAWN_SQUAD_SQUAD"_s);

    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildHeader());
    layout->addWidget(m_pages, 1);
    setCentralWidget(central);

    m_thumbnail = new ThumbnailPanel(this);

    auto *status = NamedWidget<QStatusBar>(this, u"sbMain"_s);
    setStatusBar(status);
    m_texts = new GameTextsLabel(status);
    status->addPermanentWidget(m_texts);
    m_tools = new ToolPanel(status);
    status->addPermanentWidget(m_tools);

    // currentChanged is not connected yet, so this plays no page sound, and the profile box has to
    // be set by hand on the next line.
    m_pages->setCurrentIndex(kInfosPage);
    ShowProfileBoxForPage(kInfosPage);

    FitWindowToScreen(this, kWindowSize, kMinimumSize);

    m_autoRefresh = new QTimer(this);
    m_autoRefresh->setObjectName(u"tmrAutoRefresh"_s);
    // 3600000 ms is one hour. The timer is not started here: OptionsApplied starts it when the
    // option is switched on, and the fetch workflow is handed it as well.
    m_autoRefresh->setInterval(kAutoRefreshMilliseconds);

    m_splashTimer = new QTimer(this);
    m_splashTimer->setObjectName(u"tmrSplash"_s);
    m_splashTimer->setSingleShot(true);
    m_splashTimer->setInterval(kSplashMilliseconds);

    new EdgeSnapper(*this);
    (new TextFieldMenu(m_services.catalogue, this))->AttachToFields(this);
}

// Called while BuildWindow fills its layout. Besides returning the header it sets m_profileBox and
// m_logos, which the rest of the start-up relies on.
QWidget *MainWindow::BuildHeader() {
    auto *header = new HeaderPanel(this);
    m_profileBox = new ProfileBoxWidget(header);
    // Hidden on the later pages without the header changing height.
    QSizePolicy policy = m_profileBox->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_profileBox->setSizePolicy(policy);
    m_logos = new LogoPanel(header);
    header->Arrange(m_logos, m_profileBox);
    return header;
}

void MainWindow::Connect() {
    connect(m_pages, &QTabWidget::currentChanged, this, &MainWindow::pcMainChange);
    connect(m_splashTimer, &QTimer::timeout, this, &MainWindow::CloseSplash);
    connect(m_autoRefresh, &QTimer::timeout, this, &MainWindow::tmrAutoRefreshTimer);
    connect(&m_services.secrets, &SecretStore::Unavailable, this,
            [this] { m_messages.Warn(this, m_services.secrets.UnavailableMessage()); });

    // Made here rather than in BuildWindow because Attach needs the finished tool panel and logos.
    m_commands = new ShellCommands(m_services, m_messages, m_cursors, *this);
    m_commands->Attach(*m_tools, *m_logos);
    connect(m_commands, &ShellCommands::OptionsApplied, this, &MainWindow::OptionsApplied);

    // A lambda rather than a direct connection: m_fetch is null until FormCreate, and is read only
    // when the button is pressed.
    connect(m_profileBox, &ProfileBoxWidget::FetchRequested, this, [this] { m_fetch->FetchProfile(); });
    connect(m_profileBox, &ProfileBoxWidget::SearchRequested, this, &MainWindow::bbtnSearchNicknameClick);
    connect(m_profileBox, &ProfileBoxWidget::ClearRequested, this, &MainWindow::ClearProfileList);
    connect(m_profileBox, &ProfileBoxWidget::ProfileChosen, this,
            [this](const TPIDNick &profile) { statusBar()->showMessage(profile.PID + u" : "_s + profile.Nick); });
    connect(m_xml, &XmlTab::LoadFileRequested, this, [this](const QString &path) { m_fetch->LoadStatsFile(path); });

    ConnectToolButtonPresses(
        *this, [this] { m_messages.ShowSoundError(this, m_services.sounds.PlayEvent(SoundEvent::ToolButton)); });

    // Each picture shown counts as a step while the loading panel is visible. Pictures that arrive
    // later add nothing to the gauge, but may still let pending events run.
    connect(m_pictures, &WebPictureLoader::PictureShown, this, [this] { m_progress->FillStep(); });
    connect(m_pictures, &WebPictureLoader::StatusText, statusBar(),
            [this](const QString &text) { statusBar()->showMessage(text); });
    connect(m_pictures, &WebPictureLoader::Warning, this, [this](const QString &text) { m_messages.Warn(this, text); });
    connect(m_overview, &OverviewTab::SoundFailed, this,
            [this](const QString &text) { m_messages.ShowError(this, text); });
    connect(m_chart, &ChartTab::StatusText, this, [this](const QString &text) { statusBar()->showMessage(text); });
    connect(m_chart, &ChartTab::LoadFileRequested, this, [this](const QString &path) { m_fetch->LoadStatsFile(path); });
    connect(m_chart, &ChartTab::SoundFailed, this, [this](const QString &text) { m_messages.ShowError(this, text); });
    connect(m_awards, &AwardsTab::SoundFailed, this, [this](const QString &text) { m_messages.ShowError(this, text); });
    // The page reports a global position; the thumbnail panel is a child of this window and needs
    // window coordinates.
    connect(m_awards, &AwardsTab::ThumbnailRequested, this, [this](const QString &thumbnail, const QPoint &at) {
        m_thumbnail->ShowResourceThumbnail(thumbnail, mapFromGlobal(at), m_services.settings.Options().showHint);
    });
    // Queued: the game runs modally once the click that asked for it is over.
    connect(
        m_awards, &AwardsTab::RibbonGameRequested, this,
        [this] {
            RibbonGameWindow game(m_services.settings, this);
            game.exec();
        },
        Qt::QueuedConnection);

    m_overview->Bind(Presentation());
    m_statistics->Bind(Presentation());
    connect(m_statistics, &StatsTab::DetailRequested, m_overview, &OverviewTab::OpenDetail);
    connect(m_statistics, &StatsTab::OtherPlayerRequested, this, &MainWindow::FetchOtherPlayer);
    connect(m_statistics, &StatsTab::RowHovered, this, &MainWindow::ShowRowHint);
    connect(m_statistics, &StatsTab::ThumbnailDismissed, m_thumbnail, &ThumbnailPanel::HidePanel);
    connect(m_statistics, &StatsTab::SoundFailed, this,
            [this](const QString &text) { m_messages.ShowError(this, text); });
    connect(m_statistics, &StatsTab::StatusText, statusBar(),
            [this](const QString &text) { statusBar()->showMessage(text); });
    connect(m_thumbnail, &ThumbnailPanel::StatusText, statusBar(),
            [this](const QString &text) { statusBar()->showMessage(text); });
}

// The steps depend on each other: settings come before what reads the options, cursors and
// catalogue before the localizing, and all of it before the auto-load, whose fetch can come back
// into ShowStats while the constructor is still running.
void MainWindow::FormCreate() {
    // The random generator seeds itself from the system; the image cache folder was created with the services.
    setWindowTitle(QString::fromUtf8(SENTREL_PRODUCT_NAME) + u' ' + QString::fromUtf8(SENTREL_PRODUCT_VERSION));
    m_splash = new SplashWindow(QString::fromUtf8(SENTREL_FILE_VERSION), this);
    m_splash->show();

    m_fetch = new FetchWorkflow(m_services, {*this, *m_profileBox, *m_progress, m_notices}, *m_autoRefresh, this);
    // The fetch workflow decides when this runs. The pending flag is set further down, before the
    // auto-load can start the first fetch.
    m_fetch->SetUpdateCheck([this] {
        if (m_commands->IsVersionCheckPending())
            m_commands->CheckForUpdate();
    });
    connect(&m_services.busy, &BusyGate::BusyChanged, this, &MainWindow::ShowBusy);
    // The history keeps every fetch from here on, and has the page after the squad's.
    m_history = new HistoryTab({m_services, m_messages, *m_fetch, *m_squad, *m_overview}, m_pages);
    m_pages->addTab(m_history, u"History"_s);
    connect(m_history, &HistoryTab::NotificationRequested, this, [this](const QString &title, const QString &text) {
        m_tray->Tray().ShowBalloon(title, text, TrayIcon::BalloonIcon::bitInfo);
    });
    m_services.formats.epochZeroText = EpochZeroText();

    // raise() orders siblings only: this lifts the profile box within the header, and the next
    // line lifts the loading panel above the header and the pages.
    m_profileBox->raise();
    m_loading->raise();
    m_commands->SetVersionCheckPending(true);
    m_closing = false;

    m_tray = new WindowTray(*this, *m_commands, m_services.catalogue);

    LoadPictures();

    Settings &settings = m_services.settings;
    settings.LoadSettings();
    m_services.sounds.SetSoundEnabled(settings.Options().sound);
    m_profileBox->BindLists(settings.PIDs(), settings.Nicknames());
    m_squad->ShowRoster();
    // Before the auto-load, so that its requests already use the proxy from the settings.
    ApplyProxySettings(m_services);

    m_cursors = GameCursors::Load(m_services.game.installDir);
    InstallGameCursors(m_cursors, *QCoreApplication::instance());
    m_services.sounds.SetExtractionCursor(m_cursors.Cursor(Qt::BusyCursor));

    LoadCatalogue();
    m_tools->SetExpansionShown(IsExpansionInstalled(m_services.game.installDir));

    // Runs once every page, the history included, is in the window, and after LoadCatalogue has
    // filled the catalogue it translates from.
    LocalizeForm(this, m_services.catalogue, m_cursors.Cursor(Qt::ArrowCursor));
    // Set ahead of the two warnings below, so their buttons already carry the catalogue's
    // captions.
    m_messages.SetCaptions(MessageBoxButtonCaptions(m_services.catalogue));
    if (m_services.pictures.CacheFolder().isEmpty())
        m_messages.Warn(this, kNoCacheFolder);
    // An empty path means that no unreadable file was set aside, so there is nothing to tell.
    if (const QString &kept = settings.UnreadableFileKeptAs(); !kept.isEmpty())
        m_messages.Warn(this, kUnreadableSettings.arg(QDir::toNativeSeparators(kept)));
    m_chart->RefreshChartValueLists();

    m_awards->BuildCriteria();

    // Without a PID there is nobody to fetch, but the squad below is still generated when the
    // option is on.
    if (settings.Options().autoLoad && !m_profileBox->PidText().isEmpty()) {
        m_profileBox->SetActiveProfileBox(ProfileField::Pid);
        m_fetch->FetchProfile();
    }

    m_xml->SetDialogFolder(settings.Options().autoSavePath);
    if (settings.Options().autoLoad)
        m_squad->GenerateSquad();

    // Started last, so the splash stays through the loading and for 2000 ms more.
    m_splashTimer->start();
}

// A missing picture is not fatal: the status bar tells of it and the start-up goes on.
void MainWindow::LoadPictures() {
    if (!m_logos->LoadLogos(LoadResourcePng))
        statusBar()->showMessage(kUnknownResource);
    QImage background;
    if (LoadResourceJpeg(u"background", background))
        m_loading->SetBackground(QPixmap::fromImage(background));
    else
        statusBar()->showMessage(kUnknownResource);
}

void MainWindow::LoadCatalogue() {
    LocalizationLoadResult loaded = LoadLocalizationCatalogue(m_services.game.installDir, m_services.game.language);
    // Assigned into the shared object, so references to it stay valid. After the move,
    // loaded.catalogue no longer holds the texts; only the other fields of `loaded` may be relied
    // on below.
    m_services.catalogue = std::move(loaded.catalogue);
    m_texts->Show(loaded, m_services.game);
    // The text is dereferenced without a further check, which relies on the function returning
    // true only when it was told that there is a warning.
    if (GameTextsWarningDue(m_services.settings.Store(), m_services.game, loaded.warning.has_value()))
        m_messages.Warn(this, loaded.warning->text);
}

void MainWindow::pcMainChange(int index) {
    ShowProfileBoxForPage(index);
    // A page the program brings to the front would cut off the sound that came with it.
    if (!IsProgramPageChange(m_pages))
        m_messages.ShowSoundError(this, m_services.sounds.PlayEvent(SoundEvent::PageChange));
}

// Shown on indexes 0 to 2 and hidden from 3, the XML page, on. The box keeps its space in the
// header either way.
void MainWindow::ShowProfileBoxForPage(int index) {
    m_profileBox->setVisible(index >= kInfosPage && index <= kAwardsPage);
}

void MainWindow::ShowStats() {
    const StatsDocument &document = m_services.current;
    // Returns before the loading panel is touched, so the window keeps what it showed.
    if (!document.IsActive())
        return;
    m_progress->Resume();
    // Drawn at once, together with any steps still pending: with 3 pending, the gauge moves on by
    // 4.
    m_progress->Step(1);
    QCoreApplication::processEvents();

    const PresentationServices presentation = Presentation();
    m_overview->FillRankBox(document, presentation);
    m_overview->FillPersonalInfo(document, presentation);
    m_awards->FillLatestAwards();
    m_statistics->FillLists(document, presentation);
    m_overview->FillMostPlayed(document, presentation);
    // The army table decides which army is most played; the overview shows the one it found.
    const int army = m_statistics->FillArmyTable(document, presentation);
    m_overview->FillMostPlayedArmy(army, document, presentation);
    m_overview->ShowMostPlayedSoldier(presentation);
    m_statistics->FillTables(document, presentation);
    // Awards, last of the fill: the unlock board, then the badge, medal and ribbon boards.
    m_awards->FillUnlockBoard();
    m_awards->FillBadgeBoard();
    m_awards->FillMedalBoard();
    m_awards->FillRibbonBoard();
    // FillStep draws at most once in 16 ms, so the last steps may still be waiting. This must come
    // before Hide, as Step moves the gauge only while the panel is visible.
    m_progress->Step(0); // the steps not drawn yet

    ShowProfileBoxForPage(m_pages->currentIndex());
    m_tray->Tray().SetHint(QString::fromUtf8(SENTREL_INTERNAL_NAME) + u" - "_s + m_profileBox->NickText());
    // Hides the panel only. The wait cursor stays until the presenter's Finish, since the
    // operation around this fill may still be running.
    m_progress->Hide();
}

// The values are matched to the struct by position. The callback lets each inserted row count as a
// step of the fill, as a shown picture does.
PresentationServices MainWindow::Presentation() {
    return {m_services.catalogue,
            m_services.formats,
            *m_pictures,
            &m_services.sounds,
            [this] { m_progress->FillStep(); },
            {}};
}

// A click on the top opponent or victim: that player is fetched, unless a fetch runs (then nothing changes).
void MainWindow::FetchOtherPlayer(const QString &nick, const QString &pid) {
    if (!m_services.busy.CanEnter())
        return;
    // FetchProfile is given only the trigger, so the player has to be in the profile box first.
    m_profileBox->SetFields(pid, nick);
    m_fetch->FetchProfile(FetchTrigger::OtherPlayer);
}

// The pointer over a statistics row: its caption in the status bar, whatever the ShowHint option says, and its
// thumbnail when the option allows.
void MainWindow::ShowRowHint(const QString &caption, const QString &thumbnail, const QPoint &globalPosition,
                             const QRect &globalRow) {
    statusBar()->showMessage(caption);
    if (!thumbnail.isEmpty()) {
        // Only the row's vertical extent matters. QRect's bottom is inclusive: in a window whose
        // top is at global y 300, a row 20 high at y 500 becomes the band 200 to 219.
        const ThumbnailPlacement::RowBand row{mapFromGlobal(globalRow.topLeft()).y(),
                                              mapFromGlobal(globalRow.bottomLeft()).y()};
        m_thumbnail->ShowResourceThumbnail(thumbnail, mapFromGlobal(globalPosition),
                                           m_services.settings.Options().showHint, row);
    }
}

void MainWindow::bbtnSearchNicknameClick() {
    TfrmSearchNicknames dialog(m_services.stats.Config(), this);
    LocalizeForm(&dialog, m_services.catalogue, m_cursors.Cursor(Qt::ArrowCursor));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // An accepted dialog may still have no chosen player; the profile box then stays as it is.
    if (const std::optional<PlayerSearchChoice> chosen = dialog.ChosenPlayer())
        m_profileBox->ApplySearchResult(chosen->pid, chosen->nick);
}

void MainWindow::ClearProfileList(ProfileField field) {
    if (m_messages.AskYesNo(this, m_services.catalogue.LocalizedTextCapitalized(u"BUTTON_delete"_s)))
        m_profileBox->ClearList(field);
}

// Also works when called before the timer fires, which it then stops. Once the splash is deleted
// the QPointer is null, and a further call does nothing.
void MainWindow::CloseSplash() {
    m_splashTimer->stop();
    if (m_splash) {
        m_splash->close();
        m_splash->deleteLater();
    }
}

// tmrAutoRefreshTimer: the current profile and the squad again, without the update check.
void MainWindow::tmrAutoRefreshTimer() {
    if (!m_services.settings.Options().autoRefresh)
        return;
    m_history->SetHourlyRefresh(true);
    // The guard clears the mark on every way out, an exception included, so a later fetch by the
    // user is not taken for an hourly one.
    const auto over = qScopeGuard([this] { m_history->SetHourlyRefresh(false); });
    if (!m_profileBox->PidText().isEmpty()) {
        m_profileBox->SetActiveProfileBox(ProfileField::Pid);
        m_fetch->FetchProfile(FetchTrigger::AutoRefresh);
    }
    m_squad->GenerateSquad();
}

void MainWindow::OptionsApplied(bool autoRefreshSwitchedOn) {
    const OptionSettings &options = m_services.settings.Options();
    // Three cases: switched on starts a full hour, off stops the timer, and on as before leaves it
    // running. Options applied 40 minutes into the hour thus still leave 20 minutes to the next
    // refresh.
    if (autoRefreshSwitchedOn)
        m_autoRefresh->start();
    else if (!options.autoRefresh)
        m_autoRefresh->stop();
    m_xml->SetDialogFolder(options.autoSavePath);
}

void MainWindow::ShowBusy(bool busy) {
    m_profileBox->SetBusy(busy);
    m_xml->SetLoadEnabled(!busy);
    m_tools->SetBusy(busy);
    m_tray->SetBusy(busy);
    if (!busy && m_closeWhenIdle) {
        // Out of the fetch's call stack first: the window must not go while the fetch still uses it.
        QTimer::singleShot(0, this, [this] {
            // Undoes the cancelling done in closeEvent before closing again. If something is busy
            // once more by then, closeEvent puts the close off again.
            ResumeNetworkWaits();
            close();
        });
    }
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // A running fetch ends at its next request, without waiting out its time limits; the close comes after it.
    if (m_services.busy.IsBusy()) {
        // Set before the waits are cancelled, so that ShowBusy finds it when the fetch lets go of
        // the gate.
        m_closeWhenIdle = true;
        CancelNetworkWaits();
        event->ignore();
        return;
    }
    // FormCloseQuery: the lists, the squad and the accounts are kept, and the window always closes.
    m_closing = true;
    // A failed save is told but does not stop the close.
    if (!m_services.settings.SaveProfilesAndAccounts())
        m_commands->TellNotSaved({m_services.settings.WriteError()});
    event->accept();
    // Qt quits on the last window closed only when it was shown: a window hidden in the tray ends the program too.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void MainWindow::SetXmlText(const QString &text) {
    m_xml->SetXmlText(text);
}
