/*
 * Carries out the commands of the main window: dialogs, web pages, starting the game, screen
 * shots, transparency and the magnifier. Attach connects the tool panel's buttons and the logos to
 * the methods here, and TransparencyChanged reports back to the panel. Options is the longest
 * path: it copies the settings into a dialog, then stores the accepted values and hands them to
 * the running services. Failures to save are gathered and go through TellNotSaved, which remembers
 * in m_toldWriteErrors what the user has already been told.
 */
#include "shell/shellcommands.h"

#include "base/httpclient.h"
#include "base/services.h"
#include "base/settings.h"
#include "gamedata/gamecursors.h"
#include "gamedata/localizeform.h"
#include "gamedata/soundcues.h"
#include "shell/aboutdialog.h"
#include "shell/logopanel.h"
#include "shell/magnifierwindow.h"
#include "shell/optionsdialog.h"
#include "shell/servicehost.h"
#include "shell/toolpanel.h"
#include "shell/versioninfo.h"
#include "shell/webpages.h"
#include "stats/statsclient.h"
#include "stats/statsservices.h"
#include "widgets/messagedialog.h"
#include "widgets/picturewidget.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>

using namespace Qt::StringLiterals;

// The window is the QObject parent and deletes this object. The services, message dialogs and
// cursors are kept as references, so they must live at least as long.
ShellCommands::ShellCommands(Services &services, MessageDialogs &messages, const GameCursors &cursors, QWidget &window)
    : QObject(&window)
    , m_services(services)
    , m_messages(messages)
    , m_cursors(cursors)
    , m_window(window) {
    setObjectName(u"ShellCommands"_s);
}

void ShellCommands::Attach(ToolPanel &tools, LogoPanel &logos) {
    connect(&tools, &ToolPanel::AboutClicked, this, &ShellCommands::About);
    connect(&tools, &ToolPanel::OptionsClicked, this, &ShellCommands::Options);
    connect(&tools, &ToolPanel::PlayClicked, this, [this] { PlayGame(GameMod::Battlefield2); });
    connect(&tools, &ToolPanel::PlayExpansionClicked, this, [this] { PlayGame(GameMod::SpecialForces); });
    connect(&tools, &ToolPanel::ScreenShotClicked, this, &ShellCommands::ScreenShot);
    connect(&tools, &ToolPanel::TransparencyClicked, this, &ShellCommands::ToggleTransparency);
    connect(&tools, &ToolPanel::WebClicked, this, &ShellCommands::OpenProductPage);
    connect(&tools, &ToolPanel::HelpClicked, this, &ShellCommands::Help);
    connect(&tools, &ToolPanel::MagnifyClicked, this, &ShellCommands::Magnify);
    connect(this, &ShellCommands::TransparencyChanged, &tools, &ToolPanel::SetTransparent);

    const QList<std::pair<QString, WebPage>> logoPages = {
        {u"imgLogoBF2"_s, WebPage::GameSite},
        {u"imgLogoGameSpy"_s, WebPage::GameSpySite},
        {u"imgLogoTamsel"_s, WebPage::Product},
    };
    for (const auto &[name, page] : logoPages) {
        // A logo that the panel does not have is skipped.
        if (auto *logo = logos.findChild<PictureWidget *>(name)) {
            logo->setCursor(Qt::PointingHandCursor);
            // The page is copied into the lambda, because logoPages is gone by the time a logo is
            // clicked.
            connect(logo, &PictureWidget::Clicked, this, [page = page] { OpenWebPage(page); });
        }
    }
}

QCursor ShellCommands::Arrow() const {
    return m_cursors.Cursor(Qt::ArrowCursor);
}

// True means that another version was reported, whatever the user answered. Without an address, or
// with any other outcome of the check, it returns false and shows nothing.
bool ShellCommands::CheckForUpdate() {
    UpdateCheckRequest request;
    request.address = UpdateCheckAddress(m_services.settings.Store());
    if (request.address.isEmpty())
        return false;
    request.fileVersion = QString::fromUtf8(SENTREL_FILE_VERSION);
    request.productVersion = QString::fromUtf8(SENTREL_PRODUCT_VERSION);
    request.proxy = ProxyFromSettings(m_services.settings.Proxy());
    request.timeLimit = m_updateCheckTimeLimit;
    if (CheckVersion(request) != UpdateCheckOutcome::OtherVersion)
        return false;
    const QString question = m_services.catalogue.LocalizedTextCapitalized(u"AUTORUN_upgrade"_s) + u" ?"_s;
    if (m_messages.AskYesNo(&m_window, question)) {
        OpenProductPage();
        // Cleared only on a yes; after a no the check stays pending.
        m_versionCheckPending = false;
    }
    return true;
}

void ShellCommands::About() {
    AboutDialog dialog(m_services.catalogue, &m_window);
    LocalizeForm(&dialog, m_services.catalogue, Arrow());
    dialog.SetLogoTarget(WebPageUrl(WebPage::Product));
    dialog.exec();
}

void ShellCommands::Options() {
    Settings &settings = m_services.settings;
    // This copy is kept for the comparisons after the dialog, when the settings already hold the
    // new values.
    OptionsValues before{settings.Options(),        settings.Ftp(),
                         settings.Proxy(),          ReadStatsServiceChoice(settings.Store()),
                         settings.ServerOverride(), settings.IsSeparateProfile()};
    OptionsDialog dialog(&m_window);
    LocalizeForm(&dialog, m_services.catalogue, Arrow());
    dialog.Load(before);
    if (dialog.exec() != QDialog::Accepted)
        return;
    OptionsValues after = dialog.Values();

    settings.SetProxy(after.proxy);
    // Reads the proxy from the settings, so it must follow SetProxy.
    ApplyProxySettings(m_services);

    // A folder that is gone would only fail at the next automatic save.
    if (after.options.autoSavePath.isEmpty() || !QFileInfo(after.options.autoSavePath).isDir())
        after.options.autoSavePath = Settings::DefaultAutoSavePath();
    settings.SetOptions(after.options);
    m_services.sounds.SetSoundEnabled(after.options.sound);
    settings.SetFtp(after.ftp);
    // Both saves below add their errors here, so the user gets one message rather than two.
    QStringList notSaved;
    if (!settings.SaveOptions())
        notSaved.append(settings.WriteError());
    if (after.service != before.service) {
        // Written before SetConfig, because RunStatsServiceConfig reads the choice back from the
        // store.
        WriteStatsServiceChoice(settings.Store(), after.service);
        // The run's own address (--server) stays; the time limit and the rest apply at once.
        m_services.stats.SetConfig(RunStatsServiceConfig(settings));
    }
    // The accounts are stored now rather than at the close, so that a password typed here is in the keyring even
    // if the program never closes normally; only what changed is written.
    if (!settings.SaveProfilesAndAccounts())
        notSaved.append(settings.WriteError());
    TellNotSaved(notSaved);
    // True only when automatic refresh went from off to on; if it was on already, the signal
    // carries false.
    emit OptionsApplied(!before.options.autoRefresh && after.options.autoRefresh);
}

// Errors are compared line by line, within this call and with earlier ones. If "A" was told
// before, the errors "A\nB" and "B" give one warning that lists B once.
void ShellCommands::TellNotSaved(const QStringList &errors) {
    // Once for each cause: a settings file that stays read-only is not news at every later save.
    QStringList untold;
    for (const QString &error : errors) {
        for (const QString &line : error.split(u'\n', Qt::SkipEmptyParts)) {
            if (!m_toldWriteErrors.contains(line) && !untold.contains(line))
                untold.append(line);
        }
    }
    if (untold.isEmpty())
        return;
    // Marked as told before the warning opens, so anything that runs during Warn finds these lines
    // already recorded.
    for (const QString &line : std::as_const(untold))
        m_toldWriteErrors.insert(line);
    m_messages.Warn(&m_window, u"Your changes could not be kept:\n\n"_s + untold.join(u'\n'));
}

void ShellCommands::OpenProductPage() {
    OpenWebPage(WebPage::Product);
}

void ShellCommands::OpenHelpPage() {
    OpenWebPage(WebPage::Help);
}

// Help opens the help page, or the stats site while Ctrl is held.
void ShellCommands::Help(Qt::KeyboardModifiers modifiers) {
    OpenWebPage(modifiers.testFlag(Qt::ControlModifier) ? WebPage::StatsSite : WebPage::Help);
}

// Without a game program nothing happens, not even a message. A missing runner is reported before
// the question, so the user is not asked about a start that cannot work.
void ShellCommands::PlayGame(GameMod mod) {
    if (GameProgramPath(m_services.game).isEmpty())
        return;
    if (const QString missing = MissingGameRunnerText(); !missing.isEmpty()) {
        m_messages.Warn(&m_window, missing);
        return;
    }
    const QString question = m_services.catalogue.LocalizedTextCapitalized(u"ID_STRING30"_s) + u" ?"_s;
    if (m_messages.AskYesNo(&m_window, question))
        StartGame(m_services.game, mod);
}

void ShellCommands::ScreenShot() {
    m_window.raise();
    m_window.activateWindow();
    // The active window may be a dialog, which is then the one captured. It is null while no
    // window of the program is active, and the main window stands in.
    QWidget *front = QApplication::activeWindow();
    if (!front)
        front = &m_window;
    const QRect frame = front->frameGeometry();
    QPixmap shot;
    if (QScreen *screen = front->screen()) {
        const QRect area = screen->geometry();
        // Window positions span the whole desktop but grabWindow counts from the screen's corner:
        // a frame at x = 2000 on a screen that begins at 1920 is grabbed from 80.
        shot = screen->grabWindow(0, frame.x() - area.x(), frame.y() - area.y(), frame.width(), frame.height());
    }
    // Where the screen cannot be read (Wayland), the window draws itself.
    if (shot.isNull())
        shot = front->grab();
    // RGB32 has no alpha channel, so the pasted picture is opaque.
    QGuiApplication::clipboard()->setImage(shot.toImage().convertToFormat(QImage::Format_RGB32));
}

void ShellCommands::ToggleTransparency() {
    m_transparent = !m_transparent;
    // Opacity runs from 0.0 to 1.0; dividing by 255.0 rather than 255 avoids an integer division
    // that would give 0 for values below 255.
    m_window.setWindowOpacity(m_transparent ? kAlphaBlendValue / 255.0 : 1.0);
    emit TransparencyChanged(m_transparent);
}

// Null until Magnify has created the window.
MagnifierWindow *ShellCommands::Magnifier() const {
    return m_magnifier;
}

void ShellCommands::Magnify() {
    // Created and localized at the first use, then shown again at later ones.
    if (!m_magnifier) {
        m_magnifier = new MagnifierWindow(&m_window);
        LocalizeForm(m_magnifier, m_services.catalogue, Arrow());
    }
    m_magnifier->show();
    // Brings a magnifier that is already open but covered to the front, which show() alone would
    // not do.
    m_magnifier->raise();
}
