/*
 * Ties the main window to its tray icon and to two menus with the same entries, one on the icon
 * and one on the taskbar button. Clicks on the icon go through a TrayClickRule, which answers
 * whether to show the window or hide it; it is fed with the moments the program loses the focus.
 * Minimising passes through the event filter and ends in the same HideToTray as a click. Both
 * menus get their pictures and translated texts anew whenever they open.
 */
#include "shell/windowtray.h"

#include "gamedata/localizationcatalogue.h"
#include "gamedata/resourcepictures.h"
#include "shell/shellcommands.h"
#include "shell/shellicons.h"
#include "shell/taskbarmenu.h"
#include "shell/trayicon.h"
#include "shell/versioninfo.h"
#include "shell/webpages.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QMenu>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// Pictures of imglSystray.
enum MenuPicture { kAboutPicture = 0, kClosePicture = 1, kShowPicture = 2, kMinimizePicture = 3, kHelpPicture = 6 };

// A list that is too short or a picture that is missing gives an empty icon, so the entry still
// works without one.
QIcon MenuIcon(const QList<QImage> &pictures, int index) {
    return index < pictures.size() && !pictures.at(index).isNull() ? QIcon(QPixmap::fromImage(pictures.at(index)))
                                                                   : QIcon();
}

} // namespace

WindowTray::WindowTray(QWidget &window, ShellCommands &commands, const LocalizationCatalogue &catalogue)
    : QObject(&window)
    , m_window(window)
    , m_commands(commands)
    , m_catalogue(catalogue) {
    setObjectName(u"WindowTray"_s);
    m_show = new QAction(this);
    m_show->setObjectName(u"aShow"_s);
    m_close = new QAction(u"&Close"_s, this);
    m_close->setObjectName(u"aClose"_s);
    m_close->setToolTip(u"Close the application"_s);
    connect(m_show, &QAction::triggered, this, &WindowTray::aShowExecute);
    connect(m_close, &QAction::triggered, this, &WindowTray::aCloseExecute);

    m_trayMenu = new QMenu(&window);
    m_trayMenu->setObjectName(u"pmSystray"_s);
    FillMenu(*m_trayMenu, {u"aShow1"_s, u"mHelp"_s, u"mAbout"_s, u"mClose"_s});
    QString error;
    m_taskBar = TaskBarMenu::Create(&window, &error);
    if (m_taskBar)
        FillMenu(*m_taskBar, {u"mShow"_s, u"mHelp2"_s, u"mInfos"_s, u"mClose2"_s});

    m_tray = new TrayIcon(this);
    m_tray->SetHint(QString::fromUtf8(SENTREL_INTERNAL_NAME));
    m_tray->SetIcon(AppIcon());
    m_tray->SetPopupMenu(m_trayMenu);
    connect(m_tray, &TrayIcon::LeftClick, this, &WindowTray::TrayLeftClick);
    connect(m_tray, &TrayIcon::DoubleClick, this, &WindowTray::TrayDoubleClick);
    connect(m_tray, &TrayIcon::BalloonClick, this, [] { OpenWebPage(WebPage::Product); });
    m_tray->SetEnabled(true);

    // On some platforms the click itself takes the focus, so TrayLeftClick finds the window
    // inactive. This stamp lets the rule see that it was in front a moment earlier.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            m_clickRule.Deactivated(QDateTime::currentDateTime());
    });
    m_window.installEventFilter(this);
}

WindowTray::~WindowTray() = default;

// Adds show, help, about, a separator and close, with `names` giving the four object names in that
// order. MenuPopup and SetBusy find the entries by position, where the separator counts too: about
// is 2, close is 4. Show and close pass on to the shared actions, so both menus behave alike.
void WindowTray::FillMenu(QMenu &menu, const QStringList &names) {
    auto *show = menu.addAction(QString());
    show->setObjectName(names.at(0));
    connect(show, &QAction::triggered, m_show, &QAction::trigger);
    auto *help = menu.addAction(names.at(1));
    help->setObjectName(names.at(1));
    connect(help, &QAction::triggered, &m_commands, &ShellCommands::OpenHelpPage);
    auto *about = menu.addAction(names.at(2));
    about->setObjectName(names.at(2));
    connect(about, &QAction::triggered, &m_commands, &ShellCommands::About);
    menu.addSeparator();
    auto *close = menu.addAction(m_close->text());
    close->setObjectName(names.at(3));
    close->setToolTip(m_close->toolTip());
    connect(close, &QAction::triggered, m_close, &QAction::trigger);
    connect(&menu, &QMenu::aboutToShow, this, [this, menu = &menu] { MenuPopup(menu); });
}

void WindowTray::MenuPopup(QMenu *menu) {
    const QList<QImage> pictures = LoadImageList(ImageList::Menu);
    const QList<QAction *> actions = menu->actions();
    // Entries in their order: show, help, about, separator, close.
    const bool shown = m_window.isVisible() && !m_window.isMinimized();
    // The same test as in aShowExecute, so the picture announces what the entry is about to do.
    actions.at(0)->setIcon(MenuIcon(pictures, shown ? kMinimizePicture : kShowPicture));
    actions.at(1)->setIcon(MenuIcon(pictures, kHelpPicture));
    actions.at(1)->setText(m_catalogue.LocalizedTextCapitalized(u"HUD_TEXT_COMMANDER_HELP"_s));
    actions.at(2)->setIcon(MenuIcon(pictures, kAboutPicture));
    actions.at(2)->setText(m_catalogue.LocalizedTextCapitalized(u"BFHQ_1"_s));
    m_close->setText(m_catalogue.LocalizedText(u"HUD_INGAME_QUIT"_s));
    actions.at(4)->setIcon(MenuIcon(pictures, kClosePicture));
    actions.at(4)->setText(m_close->text());
}

void WindowTray::SetBusy(bool busy) {
    // The taskbar menu may be null and is skipped then. The cast gives the list one element type.
    for (QMenu *menu : {m_trayMenu, static_cast<QMenu *>(m_taskBar)}) {
        if (menu)
            menu->actions().at(2)->setEnabled(!busy);
    }
}

void WindowTray::aShowExecute() {
    // Minimising here also sets off the event filter, which moves the window on to the tray when
    // there is an icon.
    if (m_window.isVisible() && !m_window.isMinimized())
        m_window.showMinimized();
    else
        ShowWindow();
}

void WindowTray::aCloseExecute() {
    m_window.close();
}

void WindowTray::TrayLeftClick() {
    const bool shown = m_window.isVisible() && !m_window.isMinimized();
    const TrayClickRule::Action action =
        m_clickRule.Click(shown, m_window.isActiveWindow(), QDateTime::currentDateTime());
    if (action == TrayClickRule::Action::Hide)
        HideToTray();
    else
        ShowWindow();
}

void WindowTray::TrayDoubleClick() {
    m_tray->ShowBalloon(QString::fromUtf8(SENTREL_ORIGINAL_FILENAME),
                        QString::fromUtf8(SENTREL_PRODUCT_NAME) + u' ' + QString::fromUtf8(SENTREL_PRODUCT_VERSION) +
                            u"\n\n"_s + QString::fromUtf8(SENTREL_LEGAL_COPYRIGHT),
                        TrayIcon::BalloonIcon::bitInfo);
}

void WindowTray::ShowWindow() {
    // Clears the minimised flag alone, so a maximised window comes back maximised.
    m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
    m_window.show();
    m_window.raise();
    m_window.activateWindow();
}

void WindowTray::HideToTray() {
    // Only where the icon can bring the window back.
    if (!m_tray->IsPresent())
        return;
    // A focus loss noted before now is no longer fresh for the next click.
    m_clickRule.Minimized(QDateTime::currentDateTime());
    m_window.hide();
}

bool WindowTray::eventFilter(QObject *watched, QEvent *event) {
    if (watched == &m_window && event->type() == QEvent::WindowStateChange && m_window.isMinimized() &&
        m_tray->IsPresent()) {
        // Not while the window system is still minimising it.
        QTimer::singleShot(0, this, [this] {
            // Asked again, as the window may have been restored before this queued call runs.
            if (m_window.isMinimized())
                HideToTray();
        });
    }
    // The event goes on to the window either way, as the filter only watches.
    return QObject::eventFilter(watched, event);
}
