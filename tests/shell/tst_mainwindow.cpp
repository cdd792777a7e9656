#include "base/services.h"
#include "gamedata/resourcepictures.h"
#include "gamedata/soundcues.h"
#include "gamedata/soundtable.h"
#include "profile/fetchworkflow.h"
#include "profile/profileboxwidget.h"
#include "shell/loadingpanel.h"
#include "shell/logopanel.h"
#include "shell/mainwindow.h"
#include "shell/versioninfo.h"
#include "stats/statsdocument.h"
#include "tests/support/windowfixture.h"
#include "widgets/picturewidget.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

enum class PageSwitch { TabClick, CtrlTab, ArrowKey };

} // namespace

Q_DECLARE_METATYPE(PageSwitch)

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void pagesInTheirOrder_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addRow("overview, translated") << 0 << u"tsInfos"_s << u"FIELD MANUAL"_s;
        QTest::addRow("statistics") << 1 << u"tsStatistics"_s << u"BFHQ_2"_s;
        QTest::addRow("awards") << 2 << u"tsAwards"_s << u"BFHQ_4"_s;
        QTest::addRow("xml") << 3 << u"tsXML"_s << u"XML"_s;
        QTest::addRow("chart") << 4 << u"tsChart"_s << u"Charts"_s;
        QTest::addRow("squad") << 5 << u"tsSquad"_s << u"HUD_TEXT_MENU_SPAWN_SQUAD_SQUAD"_s;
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
        QCOMPARE(pages->count(), 6);
        QCOMPARE(pages->widget(index)->objectName(), name);
        QCOMPARE(pages->tabText(index), caption);
    }

    void xmlViewIsOnPageThree() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        MainWindow &window = f.Window();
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
        const int headerHeight = box->parentWidget()->height();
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
        f.sounds.Clear();
        switch (how) {
        case PageSwitch::TabClick:
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(MainWindow::kStatisticsPage).center());
            break;
        case PageSwitch::CtrlTab:
            QTest::keyClick(pages, Qt::Key_Tab, Qt::ControlModifier);
            break;
        case PageSwitch::ArrowKey:
            bar->setFocus(Qt::TabFocusReason);
            QTest::keyClick(bar, Qt::Key_Right);
            break;
        }
        QCOMPARE(pages->currentIndex(), int(MainWindow::kStatisticsPage));
        QCOMPARE(f.sounds.PlayedFiles(), QStringList{f.SoundFile(u"Sound\\Menu\\rosePress.wav"_s)});
    }

    void programsPageChangeKeepsTheKitSound() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        f.Type(f.PidField(), QString::fromLatin1(WindowFixture::kFullPid));
        f.ClickGet();
        const QString path = f.Path(u"full.xml"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(f.XmlView()->toPlainText().toUtf8());
        file.close();
        f.Window().Pages()->setCurrentIndex(MainWindow::kXmlPage);
        f.sounds.Clear();

        f.Window().Fetcher().LoadStatsFile(path);

        // The soldier view brought the overview to the front and played the most played kit (assault), alone.
        QCOMPARE(f.Window().Pages()->currentIndex(), int(MainWindow::kInfosPage));
        QStringList kitSounds;
        for (const TSound &sound : f.GetServices().sounds.Table().at(kKitSoundGroup + 1))
            kitSounds << f.SoundFile(sound.Entry);
        QCOMPARE(f.sounds.PlayedFiles().size(), 1);
        QVERIFY2(kitSounds.contains(f.sounds.PlayedFiles().constFirst()),
                 qPrintable(f.sounds.PlayedFiles().join(u' ')));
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
        QCOMPARE(logo->Picture(), expected);
        QVERIFY(logo->width() > 0 && logo->height() > 0);
        QVERIFY(f.Window().statusBar()->currentMessage() != u"Unknown ressource..."_s);
    }

    void missingLogo() {
        // One picture the program lacks: that logo stays as it was, the others show, and the caller is told.
        LogoPanel panel;
        QImage shown(4, 4, QImage::Format_RGB32);
        shown.fill(Qt::red);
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
            f.GetServices().current.Clear();
        }
        MainWindow &window = f.Window();
        window.Pages()->setCurrentIndex(MainWindow::kXmlPage);
        auto *info = window.findChild<QTreeWidget *>(u"lvBFHQ_1_personalinfo"_s);
        auto *rank = window.findChild<QLineEdit *>(u"edCurrentRank"_s);
        auto *gauge = window.findChild<QProgressBar *>(u"gLoad"_s);
        QVERIFY(info && rank && gauge);
        const int rows = info->topLevelItemCount();
        const QString rankName = rank->text();
        const int gaugeValue = gauge->value();
        const bool boxVisible = window.ProfileBox()->isVisible();
        f.sounds.Clear();

        window.ShowStats();

        QVERIFY(!f.GetServices().current.IsActive());
        QCOMPARE(info->topLevelItemCount(), rows);
        QCOMPARE(rows, fetchedBefore ? 8 : 0);
        QCOMPARE(rank->text(), rankName);
        QCOMPARE(gauge->value(), gaugeValue);
        QVERIFY(!window.Loading()->isVisible());
        QCOMPARE(window.ProfileBox()->isVisible(), boxVisible);
        QCOMPARE(window.Pages()->currentIndex(), int(MainWindow::kXmlPage));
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
        QCOMPARE(window.windowTitle(), u"" SENTREL_PRODUCT_NAME " " SENTREL_PRODUCT_VERSION ""_s);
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

        panel->Start();
        QVERIFY(panel->isVisible());
        QCOMPARE(gauge->maximum(), 250);
        QCOMPARE(gauge->value(), 0);
        panel->Advance(60);
        panel->Advance(200);
        QCOMPARE(gauge->value(), 250);
        const QWidget *host = panel->parentWidget();
        QCOMPARE(panel->geometry().center(), host->rect().center());
        window.resize(900, 700);
        QTRY_COMPARE(panel->geometry().center(), host->rect().center());
    }

    void splashShowsVersionAndClosesAfterTwoSeconds() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        MainWindow &window = f.Window();
        auto *splash = window.findChild<QWidget *>(u"frmSplashScreen"_s);
        QVERIFY(splash);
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
        QTRY_VERIFY_WITH_TIMEOUT(!window.findChild<QWidget *>(u"frmSplashScreen"_s), 5000);
        QVERIFY(!timer->isActive());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
