/*
 * Runs the real main window through WindowFixture and checks what a user would see and hear:
 * pages, captions, logos, splash, loading gauge, detail views, hover thumbnails and fetches by
 * click. A typical test builds a fixture, sets options or files, calls Start, often fetches the
 * full sample player, clears the recorded sounds and then acts. Clearing right before the action
 * matters, since the sound checks compare all that was played since. Each test has its own window,
 * so no state passes from one to the next, except program-wide state such as registered resources,
 * which has to be put back.
 */
#include "base/services.h"
#include "gamedata/picturestore.h"
#include "gamedata/resourcepictures.h"
#include "gamedata/soundcues.h"
#include "gamedata/soundtable.h"
#include "presentation/overviewtab.h"
#include "presentation/statstab.h"
#include "presentation/statstabledelegate.h"
#include "profile/fetchworkflow.h"
#include "profile/profileboxwidget.h"
#include "shell/loadingpanel.h"
#include "shell/logopanel.h"
#include "shell/mainwindow.h"
#include "shell/trayicon.h"
#include "shell/versioninfo.h"
#include "shell/windowtray.h"
#include "stats/statsdocument.h"
#include "tests/support/windowfixture.h"
#include "widgets/pagecontrolwidget.h"
#include "widgets/picturewidget.h"
#include "widgets/thumbnailpanel.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The ways a user can change the page; usersPageChangeClicks expects the same result from each.
enum class PageSwitch { TabClick, CtrlTab, ArrowKey };

// Fetches the full sample player through the profile box.
bool FetchFullPlayer(WindowFixture &f) {
    f.Type(f.PidField(), QString::fromLatin1(WindowFixture::kFullPid));
    f.ClickGet();
    // Read straight after ClickGet, so this counts on the fetch being over when that call returns.
    // Tests wrap the call in QVERIFY, or they would go on with empty lists.
    return f.GetServices().current.IsActive();
}

// Mouse input through the window, as the platform delivers it.
QPoint InWindow(QWidget *widget, QPoint at) {
    return widget->mapTo(widget->window(), at);
}

// The event goes to the native window and Qt finds the widget under the point itself. A widget
// that is covered or on a hidden page does not get the click, unlike with a click sent to the
// widget directly.
void ClickAt(QWidget *widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(widget->window()->windowHandle(), button, {}, InWindow(widget, at));
}

// The row of a statistics list brought into view, its page to the front; its centre in the list's viewport.
QPoint ShowRow(QTreeWidget *list, int row) {
    // The order counts: an item has a usable rectangle once its page is laid out, and scrolling
    // moves that rectangle, so it is read last.
    BringPageToFront(list);
    list->scrollToItem(list->topLevelItem(row));
    return list->visualItemRect(list->topLevelItem(row)).center();
}

// Paths of the sounds in one group, in table order. A negative count takes the whole group; a
// count larger than the group stops at its end. With count 3, entries 0, 1 and 2 are returned.
QStringList SoundFiles(WindowFixture &f, int group, int count = -1) {
    QStringList files;
    const QList<TSound> &entries = f.GetServices().sounds.Table().at(static_cast<size_t>(group));
    for (qsizetype i = 0; i < entries.size() && (count < 0 || i < count); ++i)
        files << f.SoundFile(entries.at(i).Entry);
    return files;
}

} // namespace

// Lets the data table of usersPageChangeClicks carry the enum as a column type.
Q_DECLARE_METATYPE(PageSwitch)

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Sends the standard locations to Qt's test folders, so the runs leave the user's own settings
    // alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void pagesInTheirOrder_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        // This row expects a translated caption. Others, such as BFHQ_2 below, expect the text key
        // itself as the caption.
        QTest::addRow("overview, translated") << 0 << u"tsInfos"_s << u"FIELD MANUAL"_s;
        QTest::addRow("statistics") << 1 << u"tsStatistics"_s << u"BFHQ_2"_s;
        QTest::addRow("awards") << 2 << u"tsAwards"_s << u"BFHQ_4"_s;
        QTest::addRow("xml") << 3 << u"tsXML"_s << u"XML"_s;
        QTest::addRow("chart") << 4 << u"tsChart"_s << u"Charts"_s;
        QTest::addRow("squad") << 5 << u"tsSquad"_s << u"HUD_TEXT_MENU_SPAWN_SQUAD_SQUAD"_s;
        QTest::addRow("history") << 6 << u"tsHistory"_s << u"History"_s;
    }

    void pagesInTheirOrder() {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        MainWindow &window = f.Window();
        auto *pages = window.findChild<QTabWidget *>(u"pcMain"_s);
        QVERIFY(pages);
        // Checked in every row, so a page added at the end fails here even though no row names it.
        QCOMPARE(pages->count(), 7);
        QCOMPARE(pages->widget(index)->objectName(), name);
        QCOMPARE(pages->tabText(index), caption);
    }

    void xmlViewIsOnPageThree() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        MainWindow &window = f.Window();
        // Pins the number as well as the widget: the page constant and the order of the tabs have
        // to change together.
        QCOMPARE(int(MainWindow::kXmlPage), 3);
        QWidget *page = window.Pages()->widget(MainWindow::kXmlPage);
        QVERIFY(page->findChild<QPlainTextEdit *>(u"mXML"_s));
    }

    void profileBoxOnlyOnTheFirstThreePages() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        MainWindow &window = f.Window();
        auto *box = window.findChild<ProfileBoxWidget *>(u"gbProfil"_s);
        QVERIFY(box);
        // Taken while the box is showing on the first page, as the measure for all later pages.
        const int headerHeight = box->parentWidget()->height();
        // Pages without and with the box take turns, so each step has to flip its visibility: 3
        // hides it, 0 shows it, 4 hides it again. A change that is missed once fails at once.
        for (const int index : {3, 0, 4, 1, 5, 2}) {
            window.Pages()->setCurrentIndex(index);
            QCOMPARE(box->isVisible(), index <= 2);
            QCOMPARE(box->parentWidget()->height(), headerHeight); // the pages do not jump
        }
    }

    void usersPageChangeClicks_data() {
        QTest::addColumn<PageSwitch>("how");
        QTest::addRow("tab clicked") << PageSwitch::TabClick;
        QTest::addRow("Ctrl+Tab") << PageSwitch::CtrlTab;
        QTest::addRow("arrow key on the tab bar") << PageSwitch::ArrowKey;
    }

    void usersPageChangeClicks() {
        QFETCH(PageSwitch, how);
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QTabWidget *pages = f.Window().Pages();
        QTabBar *bar = pages->tabBar();
        // Drops whatever the start played, so that the list below holds the sounds of the page
        // change alone.
        f.sounds.Clear();
        switch (how) {
        case PageSwitch::TabClick:
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(MainWindow::kStatisticsPage).center());
            break;
        case PageSwitch::CtrlTab:
            QTest::keyClick(pages, Qt::Key_Tab, Qt::ControlModifier);
            break;
        case PageSwitch::ArrowKey:
            // The window opens on page 0, so one step to the right reaches the statistics page,
            // the same target as the other two ways.
            bar->setFocus(Qt::TabFocusReason);
            QTest::keyClick(bar, Qt::Key_Right);
            break;
        }
        QCOMPARE(pages->currentIndex(), int(MainWindow::kStatisticsPage));
        // The whole list is compared, so a click sound played twice fails as well as a missing
        // one.
        QCOMPARE(f.sounds.PlayedFiles(), QStringList{f.SoundFile(u"Sound\\Menu\\rosePress.wav"_s)});
    }

    void programsPageChangeKeepsTheKitSound() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        f.Type(f.PidField(), QString::fromLatin1(WindowFixture::kFullPid));
        f.ClickGet();
        // The document just fetched is saved from the XML view and serves as the file to load,
        // which gives a complete player without a second sample.
        const QString path = f.Path(u"full.xml"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(f.XmlView()->toPlainText().toUtf8());
        file.close();
        // Loading has to bring the overview to the front, which could not be seen if that page
        // were in front already.
        f.Window().Pages()->setCurrentIndex(MainWindow::kXmlPage);
        f.sounds.Clear();

        f.Window().Fetcher().LoadStatsFile(path);

        // The soldier view brought the overview to the front and played the most played kit (assault), alone.
        QCOMPARE(f.Window().Pages()->currentIndex(), int(MainWindow::kInfosPage));
        QStringList kitSounds;
        // The kit's number is added to the first group's index: assault is 1 here, as sniper is 6
        // in the rows of detailViewsFromClicks_data.
        for (const TSound &sound : f.GetServices().sounds.Table().at(kKitSoundGroup + 1))
            kitSounds << f.SoundFile(sound.Entry);
        // Exactly one sound: a page click played as well would make it two. Which sound of the
        // group is played is left open, so the next check accepts each of them.
        QCOMPARE(f.sounds.PlayedFiles().size(), 1);
        QVERIFY2(kitSounds.contains(f.sounds.PlayedFiles().constFirst()),
                 qPrintable(f.sounds.PlayedFiles().join(u' ')));
        // The kit sound must also be the one still playing, not merely one that was started and
        // then replaced.
        QCOMPARE(f.Playing(), f.sounds.PlayedFiles().constFirst());
    }

    void headerLogos_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("resource");
        QTest::addRow("battlefield 2") << u"imgLogoBF2"_s << u"battlefield2"_s;
        QTest::addRow("stats service") << u"imgLogoGameSpy"_s << u"gamespy"_s;
        QTest::addRow("maker") << u"imgLogoTamsel"_s << u"tamsel"_s;
    }

    void headerLogos() {
        QFETCH(QString, name);
        QFETCH(QString, resource);
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        auto *header = f.Window().findChild<QWidget *>(u"pnlHeader"_s);
        QVERIFY(header);
        auto *logo = header->findChild<PictureWidget *>(name);
        QVERIFY(logo);
        QVERIFY(logo->isVisible());
        QImage expected;
        QVERIFY(LoadResourcePng(resource, expected));
        // Expected and shown picture both come from the same named resource, so this checks that
        // each widget got its own logo and not a neighbour's.
        QCOMPARE(logo->Picture(), expected);
        QVERIFY(logo->width() > 0 && logo->height() > 0);
        // The message that missingLogo expects when a picture cannot be loaded must be absent
        // here.
        QVERIFY(f.Window().statusBar()->currentMessage() != u"Unknown ressource..."_s);
    }

    void missingLogo() {
        // One picture the program lacks: that logo stays as it was, the others show, and the caller is told.
        LogoPanel panel;
        QImage shown(4, 4, QImage::Format_RGB32);
        shown.fill(Qt::red);
        // LoadLogos gets its pictures through this callback, so a failure can be staged for a
        // single name. Returning false leaves the image untouched.
        const bool all = panel.LoadLogos([&shown](QStringView name, QImage &image) {
            if (name == u"gamespy")
                return false;
            image = shown;
            return true;
        });
        QVERIFY(!all);
        QVERIFY(panel.findChild<PictureWidget *>(u"imgLogoGameSpy"_s)->Picture().isNull());
        QCOMPARE(panel.findChild<PictureWidget *>(u"imgLogoBF2"_s)->Picture(), shown);
        QCOMPARE(panel.findChild<PictureWidget *>(u"imgLogoTamsel"_s)->Picture(), shown);

        // The window says so in its status bar, and starts all the same.
        QImage before;
        QVERIFY(LoadResourcePng(u"tamsel", before)); // the picture index is read before the pictures go
        Q_CLEANUP_RESOURCE(sentrel_pictures);
        // The guard runs even when a failed check leaves the test early; without it later tests
        // would find no pictures. It is declared before the fixture and so destroyed after it: the
        // window is gone before the resources come back.
        const auto restore = qScopeGuard([] { Q_INIT_RESOURCE(sentrel_pictures); });
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QCOMPARE(f.Window().statusBar()->currentMessage(), u"Unknown ressource..."_s);
        for (const QString &name : {u"imgLogoBF2"_s, u"imgLogoGameSpy"_s, u"imgLogoTamsel"_s})
            QVERIFY(f.Window().findChild<PictureWidget *>(name)->Picture().isNull());
    }

    void showStatsWithoutADocument_data() {
        QTest::addColumn<bool>("fetchedBefore");
        QTest::addRow("never loaded") << false;
        QTest::addRow("emptied after a fetch") << true;
    }

    void showStatsWithoutADocument() {
        QFETCH(bool, fetchedBefore);
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        if (fetchedBefore) {
            f.Type(f.PidField(), QString::fromLatin1(WindowFixture::kFullPid));
            f.ClickGet();
            // Empties the document behind the window's back: the lists still show the player while
            // there is no longer anything to show.
            f.GetServices().current.Clear();
        }
        MainWindow &window = f.Window();
        // With a document, showing the player would bring the overview forward. Starting from
        // another page makes an unwanted page change visible.
        window.Pages()->setCurrentIndex(MainWindow::kXmlPage);
        auto *info = window.findChild<QTreeWidget *>(u"lvBFHQ_1_personalinfo"_s);
        auto *rank = window.findChild<QLineEdit *>(u"edCurrentRank"_s);
        auto *gauge = window.findChild<QProgressBar *>(u"gLoad"_s);
        QVERIFY(info && rank && gauge);
        // The state before the call is kept, because the two data rows start from different
        // contents and ShowStats must leave either one as it was.
        const int rows = info->topLevelItemCount();
        const QString rankName = rank->text();
        const int gaugeValue = gauge->value();
        const bool boxVisible = window.ProfileBox()->isVisible();
        f.sounds.Clear();

        window.ShowStats();

        QVERIFY(!f.GetServices().current.IsActive());
        QCOMPARE(info->topLevelItemCount(), rows);
        // Confirms that the rows really differ: 8 lines are left from the fetch in one case, and
        // none were ever filled in the other. Without this, both could be testing an empty window.
        QCOMPARE(rows, fetchedBefore ? 8 : 0);
        QCOMPARE(rank->text(), rankName);
        QCOMPARE(gauge->value(), gaugeValue);
        QVERIFY(!window.Loading()->isVisible());
        QCOMPARE(window.ProfileBox()->isVisible(), boxVisible);
        QCOMPARE(window.Pages()->currentIndex(), int(MainWindow::kXmlPage));
        // Calls has to be empty too, so ShowStats may not touch the sound player at all.
        QVERIFY(f.sounds.Calls().isEmpty());
    }

    void geometryAndCaption() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        MainWindow &window = f.Window();
        QCOMPARE(window.objectName(), u"frmMain"_s);
        QCOMPARE(window.minimumSize(), QSize(800, 600));
        QCOMPARE(window.size(), QSize(1092, 872));
        QCOMPARE(window.Pages()->currentIndex(), 0);
        // Adjacent literals are joined before the suffix applies, and the leading u"" makes the
        // whole a UTF-16 string, so the plain macros can be used inside it.
        QCOMPARE(window.windowTitle(), u"" SENTREL_PRODUCT_NAME " " SENTREL_PRODUCT_VERSION ""_s);
        // Checks the name against a fixed text, since the line above would follow any change of
        // the product macro.
        QVERIFY(window.windowTitle().startsWith(u"Sentrel "_s));
        QCOMPARE(window.statusBar()->objectName(), u"sbMain"_s);
    }

    void documentedGroupBoxes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("page");
        QTest::addRow("rank") << u"gbGrade"_s << u"BFHQ_1_rank"_s << u"tsInfos"_s;
        QTest::addRow("personal") << u"gbBFHQ_1_personalinfo"_s << u"BFHQ_1_personalinfo"_s << u"tsInfos"_s;
        QTest::addRow("most played") << u"gbBFHQ_2_mostplayed"_s << u"BFHQ_2_mostplayed"_s << u"tsInfos"_s;
        // This box has no title, so an empty caption is the expected value and not a gap in the
        // table.
        QTest::addRow("info") << u"gbInfos"_s << QString() << u"tsInfos"_s;
        QTest::addRow("player stats") << u"gbBFHQ_2_playerstats"_s << u"BFHQ_2_playerstats"_s << u"tsStatistics"_s;
        QTest::addRow("badges") << u"gbBFHQ_4_badges"_s << u"BFHQ_4_badges"_s << u"tsAwards"_s;
        QTest::addRow("SF medals") << u"gbSFBFHQ_4_medals"_s << u"BFHQ_4_medals"_s << u"tsAwards"_s;
        QTest::addRow("EU ribbons") << u"gbEUBFHQ_4_ribbons"_s << u"BFHQ_4_ribbons"_s << u"tsAwards"_s;
        QTest::addRow("latest") << u"gbBFHQ_4_latestawards"_s << u"BFHQ_4_latestawards"_s << u"tsAwards"_s;
        QTest::addRow("unlocks") << u"gbUNLOCK_unlocks"_s << u"UNLOCK_unlocks"_s << u"tsAwards"_s;
        QTest::addRow("SF unlocks") << u"gbSFUNLOCK_unlocks"_s << u"UNLOCK_unlocks"_s << u"tsAwards"_s;
        QTest::addRow("chart files") << u"gbXMLFiles"_s << u"XML"_s << u"tsChart"_s;
        QTest::addRow("squad") << u"gbSquadMembers"_s << u"HEADER_players"_s << u"tsSquad"_s;
        QTest::addRow("scoreboard") << u"gbSquadMembersScores"_s << u"HEADER_scoreboard"_s << u"tsSquad"_s;
    }

    void documentedGroupBoxes() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, page);
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        MainWindow &window = f.Window();
        // The box is searched for inside its page, so one that exists but sits on the wrong page
        // is reported. Names tell the boxes apart, as captions repeat: two of them are titled
        // UNLOCK_unlocks.
        auto *pageWidget = window.Pages()->findChild<QWidget *>(page);
        QVERIFY(pageWidget);
        auto *box = pageWidget->findChild<QGroupBox *>(name);
        QVERIFY(box);
        QCOMPARE(box->title(), caption);
    }

    void awardSheets() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        MainWindow &window = f.Window();
        auto *sheets = window.findChild<QTabWidget *>(u"pcBFvsSF"_s);
        QVERIFY(sheets);
        QCOMPARE(sheets->count(), 3);
        // Both lists follow the order of the sheets; the loop compares them by index, so they have
        // to be changed together.
        const QStringList captions = {u"SHORTCUT_BATTLEFIELD2"_s, u"MODDESC_XP_TITLE"_s, u"Mappack1_name"_s};
        const QStringList names = {u"tsBF"_s, u"tsSF"_s, u"tsEU"_s};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(sheets->widget(i)->objectName(), names.at(i));
            QCOMPARE(sheets->tabText(i), captions.at(i));
        }
        QVERIFY(window.findChild<QWidget *>(u"tsBFHQ_2_armystats"_s));
    }

    void loadingPanelCentredOverTheWindow() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        MainWindow &window = f.Window();
        auto *panel = window.findChild<LoadingPanel *>(u"pnlLoading"_s);
        QVERIFY(panel);
        QVERIFY(!panel->isVisible());
        auto *gauge = panel->findChild<QProgressBar *>(u"gLoad"_s);
        QVERIFY(gauge);
        QCOMPARE(gauge->format(), u"%p%"_s);
        QCOMPARE(panel->findChild<QLabel *>(u"lblLoad"_s)->text(), u"MODAL_loadingstats"_s);
        QVERIFY(panel->findChild<QLabel *>(u"lblLoadingProfileNick"_s));
        QVERIFY(panel->findChild<QLabel *>(u"imgLoad"_s));

        // Called without an argument, Start shows the panel and sets the gauge to 0 of 250.
        panel->Start();
        QVERIFY(panel->isVisible());
        QCOMPARE(gauge->maximum(), 250);
        QCOMPARE(gauge->value(), 0);
        panel->Advance(60);
        // 60 + 200 is 260, past the maximum of 250. QProgressBar ignores a value outside its
        // range, which would leave it at 60, so the panel has to limit the sum itself.
        panel->Advance(200);
        QCOMPARE(gauge->value(), 250);
        const QWidget *host = panel->parentWidget();
        QCOMPARE(panel->geometry().center(), host->rect().center());
        window.resize(900, 700);
        // The panel has to follow a resize of the window while it is open. The layout may settle a
        // little later, so the centres are compared until they match.
        QTRY_COMPARE(panel->geometry().center(), host->rect().center());
    }

    void splashShowsVersionAndClosesAfterTwoSeconds() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        MainWindow &window = f.Window();
        auto *splash = window.findChild<QWidget *>(u"frmSplashScreen"_s);
        QVERIFY(splash);
        // The splash is found as a child of the main window and yet is a window of its own, which
        // isWindow tells.
        QVERIFY(splash->isWindow());
        QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        auto *version = splash->findChild<QLabel *>(u"slblfxVersion"_s);
        QVERIFY(version);
        QCOMPARE(version->text(), u"" SENTREL_FILE_VERSION ""_s);
        QVERIFY(version->alignment().testFlag(Qt::AlignRight));

        auto *timer = window.findChild<QTimer *>(u"tmrSplash"_s);
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 2000);
        QVERIFY(timer->isSingleShot());
        // The timer runs for 2 seconds and the wait allows 5, which leaves room on a slow machine.
        // The search has to come back empty, so hiding the splash is not enough: it has to be gone
        // from the window's children.
        QTRY_VERIFY_WITH_TIMEOUT(!window.findChild<QWidget *>(u"frmSplashScreen"_s), 5000);
        QVERIFY(!timer->isActive());
    }

    // Rows of the statistics page and pictures of the most-played box open their detail on the first page, which
    // comes to the front without a page click: the detail's own sound is the one heard.
    void detailViewsFromClicks_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("row"); // -1: a picture of the overview
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("nameKey");
        QTest::addColumn<int>("soundGroup"); // -1: the map sound
        QTest::addColumn<int>("soundCount"); // the group's first entries it may be; -1: all
        QTest::addRow("map row: Wake Island")
            << u"lvBFHQ_2_mapstats"_s << 20 << u"maps/64_601"_s << u"HUD_LEVELNAME_Wake_Island_2007"_s << -1 << -1;
        // USMC and MEC are tied on time: the lower army, USMC, is the most played one.
        QTest::addRow("teamwork heals: a medic of the most played army")
            << u"lvBFHQ_2_teamwork"_s << 5 << u"soldiers/0_3_m"_s << u"BFHQ_medic"_s << int(kMedikitSoundGroup) << 3;
        // The row and the offset of the sound group are both 6, and the picture name carries the
        // same number: soldiers/0_6_0.
        QTest::addRow("kit row: sniper") << u"lvBFHQ_2_kits"_s << 6 << u"soldiers/0_6_0"_s << u"BFHQ_sniper"_s
                                         << int(kKitSoundGroup) + 6 << -1;
        // The same map as in the first row, reached from the overview: picture, name and sound
        // have to be the same whichever way was taken.
        QTest::addRow("most played map picture")
            << u"imgMostPlayedMap"_s << -1 << u"maps/64_601"_s << u"HUD_LEVELNAME_Wake_Island_2007"_s << -1 << -1;
        QTest::addRow("most played kit picture")
            << u"imgMostPlayedKit"_s << -1 << u"soldiers/0_1_0"_s << u"BFHQ_assault"_s << int(kKitSoundGroup) + 1 << -1;
    }

    void detailViewsFromClicks() {
        QFETCH(QString, control);
        QFETCH(int, row);
        QFETCH(QString, picture);
        QFETCH(QString, nameKey);
        QFETCH(int, soundGroup);
        QFETCH(int, soundCount);
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QVERIFY(FetchFullPlayer(f));
        MainWindow &window = f.Window();
        QWidget *target = nullptr;
        QPoint at;
        // A row number leads to a list on the statistics page, -1 to a picture on the overview.
        // Both branches end with a target widget and a point in that widget's own coordinates.
        if (row >= 0) {
            window.Pages()->setCurrentIndex(MainWindow::kStatisticsPage);
            auto *list = window.findChild<QTreeWidget *>(control);
            QVERIFY(list);
            at = ShowRow(list, row);
            // ShowRow gives its point in the viewport's coordinates, so the viewport is the
            // target. The list itself would shift the point by its header and frame.
            target = list->viewport();
        } else {
            // A picture is clicked on the first page itself, so here the click has to leave the
            // page as it is, while a row has to bring the page forward.
            window.Pages()->setCurrentIndex(MainWindow::kXmlPage);
            window.Pages()->setCurrentIndex(MainWindow::kInfosPage);
            target = window.findChild<PictureWidget *>(control);
            QVERIFY(target);
            at = target->rect().center();
        }
        // Something else in the info box, so the click has to replace it.
        window.findChild<OverviewTab *>(u"tsInfos"_s)
            ->ShowMapDetail(-1, {f.GetServices().catalogue,
                                 f.GetServices().formats,
                                 *window.findChild<WebPictureLoader *>(),
                                 nullptr,
                                 {},
                                 {}});
        // Cleared after the fetch, the page changes and the filler detail, so none of their sounds
        // can be taken for that of the click.
        f.sounds.Clear();

        ClickAt(target, at);

        QCOMPARE(window.Pages()->currentIndex(), int(MainWindow::kInfosPage));
        const QImage expected = f.GetServices().pictures.LoadWebJpeg(picture).image;
        // Two null images are equal, so a picture that could not be loaded would let the next
        // check pass without proving a thing.
        QVERIFY(!expected.isNull());
        QCOMPARE(window.findChild<PictureWidget *>(u"imgInfos"_s)->Picture(), expected);
        QCOMPARE(window.findChild<QPlainTextEdit *>(u"mInfosLabel"_s)->toPlainText(),
                 f.GetServices().catalogue.LocalizedText(nameKey));
        // A negative group stands for the single map sound. Otherwise the played file may be one
        // of the group's first soundCount entries; for the teamwork row that means one of three.
        const QStringList sounds = soundGroup < 0 ? QStringList{f.SoundFile(u"Sound\\Menu\\mapAction.wav"_s)}
                                                  : SoundFiles(f, soundGroup, soundCount);
        // One sound and no more: a page click heard together with the detail's sound fails here.
        QCOMPARE(f.sounds.PlayedFiles().size(), 1);
        QVERIFY2(sounds.contains(f.sounds.PlayedFiles().constFirst()), qPrintable(f.sounds.PlayedFiles().join(u' ')));
    }

    // The pointer over a map row: its caption in the status bar whatever the ShowHint option says, its thumbnail
    // beside the pointer only when the option is on; a mouse button takes the thumbnail away.
    void hoverShowsThumbnailAndCaption_data() {
        QTest::addColumn<bool>("showHint");
        QTest::addRow("ShowHint on") << true;
        QTest::addRow("ShowHint off") << false;
    }

    void hoverShowsThumbnailAndCaption() {
        QFETCH(bool, showHint);
        WindowFixture f;
        QVERIFY(f.IsReady());
        // Written before Start, so that the window finds the option when it comes up.
        f.SetIni(u"ShowHint"_s, showHint ? 1 : 0);
        f.Start();
        QVERIFY(FetchFullPlayer(f));
        MainWindow &window = f.Window();
        window.Pages()->setCurrentIndex(MainWindow::kStatisticsPage);
        auto *maps = window.findChild<QTreeWidget *>(u"lvBFHQ_2_mapstats"_s);
        auto *panel = window.findChild<ThumbnailPanel *>(u"pnlHint"_s);
        // The panel exists from the start and is merely hidden, so the pointer to it stays usable
        // through the whole test.
        QVERIFY(maps && panel && !panel->isVisible());
        const QPoint at = ShowRow(maps, 20);

        // From elsewhere first: a move to where the pointer already is tells the window nothing.
        QTest::mouseMove(window.windowHandle(), QPoint(1, 1));
        QTest::mouseMove(window.windowHandle(), InWindow(maps->viewport(), at));
        QTRY_COMPARE(window.statusBar()->currentMessage(),
                     f.GetServices().catalogue.LocalizedText(u"HUD_LEVELNAME_Wake_Island_2007"_s));
        // Compared as soon as the caption is there, without another wait, so caption and thumbnail
        // have to come from the same hover.
        QCOMPARE(panel->isVisible(), showHint);
        QCOMPARE(maps->viewport()->cursor().shape(), Qt::PointingHandCursor);
        // With the option off there is no thumbnail, and the rest of the test is about nothing
        // else.
        if (!showHint)
            return;
        QImage thumbnail;
        QVERIFY(LoadResourceJpeg(u"M601", thumbnail));
        // A pixmap may keep its pixels in another format than the decoded file, so both sides are
        // brought to the same one before they are compared.
        QCOMPARE(panel->Picture().toImage().convertToFormat(QImage::Format_RGB32),
                 thumbnail.convertToFormat(QImage::Format_RGB32));
        QCOMPARE(panel->findChild<QLabel *>(u"imgThumbnail"_s)->pixmap().size(), thumbnail.size());
        // Beside the pointer, inside the window.
        const QPoint pointer = InWindow(maps->viewport(), at);
        QVERIFY(window.rect().contains(panel->geometry()));
        // The gap to the pointer is 10 pixels on either side. With the pointer at x 400, the panel
        // starts at 410, or ends at 390. QRect::right() is the last column inside, 389 in that
        // case, hence the + 1.
        QCOMPARE(qAbs(panel->x() - pointer.x()) == 10 || qAbs(panel->geometry().right() + 1 - pointer.x()) == 10, true);
        // The row under the pointer stays readable.
        const QRect row = maps->visualItemRect(maps->topLevelItem(20));
        // The row's rectangle is moved from viewport to window coordinates first, as the panel is
        // placed in the window.
        QVERIFY(!panel->geometry().intersects(QRect(InWindow(maps->viewport(), row.topLeft()), row.size())));

        // A left click on this row would open the map on the first page; the right button takes
        // the thumbnail away and leaves the list in front for the next step.
        ClickAt(maps->viewport(), at, Qt::RightButton);
        QVERIFY(!panel->isVisible());

        // Scrolling takes it away: the row it stood beside has moved.
        QTest::mouseMove(window.windowHandle(), QPoint(1, 1));
        // The pointer leaves the list and comes back one pixel lower than before, which is a new
        // position and so brings the thumbnail back.
        QTest::mouseMove(window.windowHandle(), InWindow(maps->viewport(), at + QPoint(0, 1)));
        QTRY_VERIFY(panel->isVisible());
        QScrollBar *bar = maps->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // Moves by one step in a direction that is free: from 5 to 4, or from 0 to 1. Setting the
        // value the bar already has would not scroll and would prove nothing. The check above
        // makes sure there is room to scroll.
        bar->setValue(bar->value() > 0 ? bar->value() - 1 : 1);
        QVERIFY(!panel->isVisible());
    }

    // A click on the top opponent fetches that player, by the PID the service named; while a fetch runs the click
    // changes nothing.
    void opponentClickFetchesThePlayer() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QVERIFY(FetchFullPlayer(f));
        MainWindow &window = f.Window();
        window.Pages()->setCurrentIndex(MainWindow::kStatisticsPage);
        auto *opponent = window.findChild<QTreeWidget *>(u"lvBFHQ_2_opponent"_s);
        QVERIFY(opponent && opponent->topLevelItemCount() == 1);
        const QPoint at = ShowRow(opponent, 0);
        const QString accented = u"pid=%1"_s.arg(QString::fromLatin1(WindowFixture::kHostilePid));
        // Counts the requests so far that carry the opponent's PID. The service's record grows
        // through the test, so 0 after the first click means the opponent was not asked for at all
        // up to then.
        const auto asked = [&f, &accented] {
            int count = 0;
            for (const RecordedRequest &request : f.service.Requests())
                count += request.target.contains(accented);
            return count;
        };

        // A fetch of the same player again, slowed down; the click comes while it waits.
        f.service.SetDelay(300);
        bool clicked = false;
        // The answers are held back for 300 ms and this fires after 100 ms, so the click falls
        // into the running fetch. The timer is set before ClickGet, which does not return until
        // the fetch is over but lets timers run meanwhile.
        QTimer::singleShot(100, &window, [&] {
            ClickAt(opponent->viewport(), at);
            clicked = true;
        });
        f.ClickGet();
        // Without this, the two checks below would also pass if the click had never been made.
        QVERIFY(clicked);
        QCOMPARE(asked(), 0);
        // The PID field still names the first player, so the click was dropped and not kept for
        // later.
        QCOMPARE(f.PidField()->currentText(), QString::fromLatin1(WindowFixture::kFullPid));

        f.service.SetDelay(0);
        // The statistics page is brought back, and the row's place worked out anew, since the
        // finished fetch has filled the window again.
        window.Pages()->setCurrentIndex(MainWindow::kStatisticsPage);
        ClickAt(opponent->viewport(), ShowRow(opponent, 0));
        // One fetch may send several requests with the PID, so their exact number is left open.
        QVERIFY(asked() > 0);
        QCOMPARE(f.PidField()->currentText(), QString::fromLatin1(WindowFixture::kHostilePid));
        QCOMPARE(f.NickField()->currentText(), WindowFixture::HostileNick());
        // The fields could have been filled without a fetch; the PID inside the loaded document
        // proves that the other player's data arrived.
        QCOMPARE(GetStatValue(f.GetServices().current, piInfos, u"pid"_s),
                 QString::fromLatin1(WindowFixture::kHostilePid));
        // The other player's promotion notice is left unread: reading it could clear it before the game shows it.
        int rankAsked = 0;
        // The conditional covers the whole &&: a request counts when it asks for the rank notice
        // and names the opponent. The first player's own notice may be read and is not counted.
        for (const RecordedRequest &request : f.service.Requests())
            rankAsked += request.target.contains(u"getrankinfo"_s) && request.target.contains(accented) ? 1 : 0;
        QCOMPARE(rankAsked, 0);
        // What was not asked for is not in the document either, so the rank section has to be
        // null.
        QVERIFY(f.GetServices().current.Section(piRank).isNull());
    }

    // ShowStats steps the loading gauge once at its start, once for every row of the twelve statistics lists and
    // once for every picture: rank, four most-played items, the most played army, the soldier and ten army flags.
    void showStatsStepsTheGaugePerRowAndPicture() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QVERIFY(FetchFullPlayer(f));
        MainWindow &window = f.Window();
        // Puts the gauge back to 0 after the fetch, so that the steps counted below come from this
        // one call of ShowStats.
        window.Loading()->Start(LoadingPanel::kGaugeMaximum);
        window.ShowStats();

        int rows = 0;
        const QStringList lists{u"lvBFHQ_1_personalinfo"_s, u"lvBFHQ_2_playerstats"_s, u"lvBFHQ_2_opponent"_s,
                                u"lvBFHQ_2_victim"_s,       u"lvBFHQ_2_teamwork"_s,    u"lvBFHQ_2_combat"_s,
                                u"lvBFHQ_2_armystats"_s,    u"lvBFHQ_2_mapstats"_s,    u"lvBFHQ_2_handweapons"_s,
                                u"lvBFHQ_2_kits"_s,         u"lvBFHQ_2_vcat"_s,        u"lvMODDESC_XP_TITLE"_s};
        for (const QString &name : lists) {
            auto *list = window.findChild<QTreeWidget *>(name);
            // An empty list would add 0 to the sum and hide that it was not filled, so each must
            // have at least one row.
            QVERIFY2(list && list->topLevelItemCount() > 0, qPrintable(name));
            // Counts every top-level row, summary rows included, since those step the gauge as
            // well.
            rows += list->topLevelItemCount();
        }
        // The award boards step it too, past its end for the full player: the gauge stops at its maximum.
        QCOMPARE(window.Loading()->Gauge()->value(), std::min(LoadingPanel::kGaugeMaximum, 1 + rows + 17 + 125));
        // The 17 pictures are 1 rank, 4 most-played items, 1 army, 1 soldier and 10 flags.
        // Together with the first step and the rows they stay below the maximum, so it takes the
        // 125 steps of the award boards to fill the gauge.
        QVERIFY(1 + rows + 17 < LoadingPanel::kGaugeMaximum);
        QVERIFY(!window.Loading()->isVisible());
    }

    // The full sample player's edge cases as the window shows them.
    void fullPlayerOnTheStatisticsPage() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QVERIFY(FetchFullPlayer(f));
        MainWindow &window = f.Window();
        // USMC and MEC tied on time: USMC is best and most played, on both pages.
        QCOMPARE(window.Statistics()->MostPlayedArmy(), 0);
        // The overview keeps its own army tag, so it is compared as well: the two pages must break
        // the tie in the same way.
        QCOMPARE(window.findChild<OverviewTab *>(u"tsInfos"_s)->ArmyTag(), 0);
        QTreeWidget *armies = window.Statistics()->Table(StatsTableId::Armies);
        QCOMPARE(armies->topLevelItem(0)->data(1, StatsTableDelegate::kMarkerRole).toInt(), int(CellMarker::Best));
        // The second army has the same time and still no mark, so a tie gives the first one the
        // mark and not both.
        QCOMPARE(armies->topLevelItem(1)->data(1, StatsTableDelegate::kMarkerRole).toInt(), int(CellMarker::Ordinary));
        // The rebels' wins are not told: an empty cell, left out of the total.
        QCOMPARE(armies->topLevelItem(7)->text(2), QString());
        // Rows 0 to 9 are the ten armies, and row 10 is their total. The unknown wins in row 7
        // stay an empty text there and not a 0.
        QCOMPARE(armies->topLevelItem(10)->text(2), u"1830"_s);
        // Ground defence was never killed in: its ratio is its 171 kills.
        QTreeWidget *vehicles = window.Statistics()->Table(StatsTableId::Vehicles);
        // With no deaths there is nothing to divide by, so 171 kills give 171 with two decimals.
        // QLocale writes the expected text, so the decimal mark follows the locale of the machine.
        QCOMPARE(vehicles->topLevelItem(5)->text(5), QLocale().toString(171.0, 'f', 2));
        // The tray icon names the player shown.
        QCOMPARE(window.Tray().Tray().Hint(),
                 u"" SENTREL_INTERNAL_NAME " - "_s + QString::fromLatin1(WindowFixture::kFullNick));
        // Every map has its row filled.
        QTreeWidget *maps = window.Statistics()->Table(StatsTableId::Maps);
        // Rows 0 to 24 are the maps. Column 1 holds the time, which sorting and the best mark rely
        // on, and an empty cell there would mean that a map was left out.
        for (int row = 0; row < 25; ++row)
            QVERIFY2(!maps->topLevelItem(row)->text(1).isEmpty(), qPrintable(maps->topLevelItem(row)->text(0)));
    }
};

// QTEST_MAIN creates the application object these widgets need before any test function runs.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
