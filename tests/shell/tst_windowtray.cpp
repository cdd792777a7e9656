/*
 * Checks how the program behaves in the notification area and in its two menus, the tray menu and
 * the taskbar menu. The click rule is tested by itself with made-up times, and the tray icon by
 * emitting the system icon's signals by hand. The remaining tests start a whole window and work
 * its menu entries. Captions and pictures are refreshed when a menu opens, so tests that read them
 * open and close the menu first.
 */
#include "base/services.h"
#include "gamedata/resourcepictures.h"
#include "shell/mainwindow.h"
#include "shell/taskbarmenu.h"
#include "shell/trayclickrule.h"
#include "shell/trayicon.h"
#include "shell/webpages.h"
#include "shell/windowtray.h"
#include "stats/statsclient.h"
#include "tests/support/modalanswer.h"
#include "tests/support/urlrecorder.h"
#include "tests/support/windowfixture.h"

#include <QMenu>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A fixed moment, so that the ages handed to the click rule are exact and do not depend on how
// fast the test runs.
const QDateTime kNow(QDate(2024, 5, 1), QTime(12, 0, 0));

// Looks entries up by object name, because their captions change with the game's language and one
// has no caption.
QAction *Entry(QMenu &menu, const QString &name) {
    return menu.findChild<QAction *>(name);
}

// Opens and closes a menu, so that it sets its captions and pictures as it does each time it opens.
void OpenAndClose(QMenu &menu) {
    // popup returns at once, unlike exec, so the menu can be closed on the next line.
    menu.popup(QPoint(10, 10));
    menu.close();
}

// Comparing two QImages takes in size and format as well as pixels, so both sides are brought to
// 16 by 16 and ARGB32.
QImage Picture(const QIcon &icon) {
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Takes the list picture through an icon and a pixmap, as Picture does, so that scaling and
// conversion cannot make equal pictures differ.
QImage MenuPicture(int index) {
    return QIcon(QPixmap::fromImage(LoadImageList(ImageList::Menu).at(index)))
        .pixmap(16, 16)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace

Q_DECLARE_METATYPE(TrayClickRule::Action)

class TestWindowTray final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A click while the window is in front hides it; any other click brings it in front.
    void clickRule_data() {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("deactivatedMsAgo"); // -1: never
        QTest::addColumn<TrayClickRule::Action>("action");
        QTest::addRow("hidden") << false << false << -1 << TrayClickRule::Action::Show;
        // Being hidden decides: a recent loss of focus does not turn the click into a Hide.
        QTest::addRow("hidden, just deactivated") << false << false << 100 << TrayClickRule::Action::Show;
        QTest::addRow("in front and active") << true << true << -1 << TrayClickRule::Action::Hide;
        // Clicking the tray takes the focus from the window before the rule is asked. A window
        // that lost it 300 ms ago therefore still counts as in front, while one that lost it 5000
        // ms ago does not.
        QTest::addRow("focus taken by the click itself") << true << false << 300 << TrayClickRule::Action::Hide;
        QTest::addRow("behind other windows") << true << false << 5000 << TrayClickRule::Action::Show;
        QTest::addRow("behind, never active") << true << false << -1 << TrayClickRule::Action::Show;
    }

    void clickRule() {
        QFETCH(bool, shown);
        QFETCH(bool, active);
        QFETCH(int, deactivatedMsAgo);
        TrayClickRule rule;
        // With -1 the rule is never told of a deactivation, which is a state of its own and not an
        // age.
        if (deactivatedMsAgo >= 0)
            rule.Deactivated(kNow.addMSecs(-deactivatedMsAgo));
        QTEST(rule.Click(shown, active, kNow), "action");
    }

    void minimisedToTheTrayComesBackFront() {
        TrayClickRule rule;
        rule.Minimized(kNow);
        // The window went to the tray 200 ms ago, yet the click must show it, since it is no
        // longer on screen.
        QCOMPARE(rule.Click(false, false, kNow.addMSecs(200)), TrayClickRule::Action::Show);
        // Right after coming back, the next click (focus taken by it) hides it again.
        rule.Deactivated(kNow.addMSecs(400));
        // Deactivated at 400 ms and clicked at 600 ms: 200 ms apart, so the click counts as the
        // one that took the focus.
        QCOMPARE(rule.Click(true, false, kNow.addMSecs(600)), TrayClickRule::Action::Hide);
    }

    // A single click waits for the double-click time; a double click is never also a single one.
    void singleAndDoubleClicks() {
        TrayIcon tray;
        // The system icon and the timer are reached as children of the tray icon, so clicks can be
        // played in without a real notification area.
        auto *icon = tray.findChild<QSystemTrayIcon *>();
        auto *timer = tray.findChild<QTimer *>(u"tmrSystrayClick"_s);
        QVERIFY(icon && timer);
        QSignalSpy left(&tray, &TrayIcon::LeftClick);
        QSignalSpy twice(&tray, &TrayIcon::DoubleClick);

        emit icon->activated(QSystemTrayIcon::Trigger);
        QCOMPARE(left.count(), 0);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), QGuiApplication::styleHints()->mouseDoubleClickInterval());
        // Runs the event loop until the timer has fired; a plain comparison would look too early.
        QTRY_COMPARE(left.count(), 1);

        // A double click is played as a first Trigger followed by DoubleClick, so the single click
        // is already pending when the second signal comes.
        emit icon->activated(QSystemTrayIcon::Trigger);
        emit icon->activated(QSystemTrayIcon::DoubleClick);
        QCOMPARE(twice.count(), 1);
        QVERIFY(!timer->isActive()); // the pending single click is dropped
        // Still the one from the first half of the test.
        QCOMPARE(left.count(), 1);
    }

    // No notification area: no icon, not a word, and a minimised window stays within reach.
    void withoutANotificationArea() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        MessageBoxAnswers answers;
        f.Start();
        // A condition of the test itself: on a platform that has a notification area it stops
        // here.
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        QVERIFY(!f.Window().Tray().Tray().IsPresent());
        f.Window().showMinimized();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // Minimised but not hidden, because without an icon nothing would be left to bring a
        // hidden window back.
        QVERIFY(f.Window().isVisible());
        // The menu's show entry minimises and brings back, and never hides.
        f.Window().Tray().aShowExecute();
        QVERIFY(f.Window().isVisible() && !f.Window().isMinimized());
        f.Window().Tray().aShowExecute();
        QCoreApplication::processEvents();
        QVERIFY(f.Window().isVisible() && f.Window().isMinimized());
        QCOMPARE(answers.Texts(), QStringList());
    }

    void menuCaptionsFollowTheGamesLanguage_data() {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QStringList>("captions"); // help, about, close
        // Help and about are shown in lower case after the first letter ("ASSISTANCE" becomes
        // "Assistance"), while the close text is taken as it stands.
        QTest::addRow("game's texts") << false << QStringList{u"Assistance"_s, u"Field manual"_s, u"EXIT GAME"_s};
        // A text the catalogue lacks is replaced by its key, which goes through the same change of
        // case: the help key is recased, the quit key is not.
        QTest::addRow("empty catalogue") << true
                                         << QStringList{u"Hud_text_commander_help"_s, u"Bfhq_1"_s,
                                                        u"HUD_INGAME_QUIT"_s};
    }

    void menuCaptionsFollowTheGamesLanguage() {
        QFETCH(bool, empty);
        QFETCH(QStringList, captions);
        WindowFixture f;
        QVERIFY(f.IsReady());
        if (empty) {
            f.Localization() = FakeLocalization::Empty(f.Localization().Language());
        } else {
            // Only the help and quit texts are added here; "Field manual" has to come with the
            // fixture's own catalogue.
            f.Localization().AddEntry(FakeLocalizationFile::Base, u"HUD_TEXT_COMMANDER_HELP"_s, u"ASSISTANCE"_s);
            f.Localization().AddEntry(FakeLocalizationFile::Base, u"HUD_INGAME_QUIT"_s, u"EXIT GAME"_s);
        }
        f.Start();
        QMenu &tray = f.Window().Tray().TrayMenu();
        TaskBarMenu *taskBar = f.Window().Tray().TaskBar();
        QVERIFY(taskBar);
        OpenAndClose(tray);
        OpenAndClose(*taskBar);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QStringList{Entry(tray, u"mHelp"_s)->text(), Entry(tray, u"mAbout"_s)->text(),
                              Entry(tray, u"mClose"_s)->text()}),
                 captions);
        QCOMPARE((QStringList{Entry(*taskBar, u"mHelp2"_s)->text(), Entry(*taskBar, u"mInfos"_s)->text(),
                              Entry(*taskBar, u"mClose2"_s)->text()}),
                 captions);
        // The show entry carries a picture and no caption.
        QVERIFY(Entry(tray, u"aShow1"_s)->text().isEmpty());
    }

    void showEntryPictureFollowsTheWindow() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QMenu &menu = f.Window().Tray().TrayMenu();
        OpenAndClose(menu);
        // Picture 3 stands for a window on screen and picture 2, below, for a hidden one.
        QCOMPARE(Picture(Entry(menu, u"aShow1"_s)->icon()), MenuPicture(3));
        QCOMPARE(Picture(Entry(menu, u"mClose"_s)->icon()), MenuPicture(1));
        f.Window().hide();
        // Opened again because hiding the window alone does not refresh the entry; opening does.
        OpenAndClose(menu);
        QCOMPARE(Picture(Entry(menu, u"aShow1"_s)->icon()), MenuPicture(2));
    }

    void menuEntriesAct() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QMenu &menu = f.Window().Tray().TrayMenu();
        UrlRecorder browser;
        Entry(menu, u"mHelp"_s)->trigger();
        QCOMPARE(browser.Opened(), QList<QUrl>{WebPageUrl(WebPage::Help)});
        QString about;
        {
            // Set up before the trigger, since the about box is modal and holds trigger up until
            // it is closed.
            const ModalAnswer answer([&about](QWidget *dialog) { about = dialog->objectName(); });
            Entry(menu, u"mAbout"_s)->trigger();
            QVERIFY(answer.Answered());
        }
        QCOMPARE(about, u"frmAboutSentrel"_s);

        // Closing from the menu saves the lists as closing the window does.
        f.Type(f.PidField(), QString::fromLatin1(WindowFixture::kFullPid));
        // Fetching a player puts an entry in the list, so that closing has something to save.
        f.ClickGet();
        Entry(menu, u"mClose"_s)->trigger();
        QVERIFY(!f.Window().isVisible());
        QCOMPARE(f.Ini()->value(u"PIDs/"_s + QString::fromLatin1(WindowFixture::kFullPid)).toString(),
                 QString::fromLatin1(WindowFixture::kFullNick));
    }

    void aboutRestsWhileFetching() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QList<bool> enabled;
        // The entries are looked at while a request is being reported, because by the time
        // ClickGet returns they are enabled again.
        connect(&f.GetServices().stats, &TBF2::RequestDone, &f.Window(), [&] {
            enabled.append(Entry(f.Window().Tray().TrayMenu(), u"mAbout"_s)->isEnabled());
            enabled.append(Entry(*f.Window().Tray().TaskBar(), u"mInfos"_s)->isEnabled());
        });
        f.Type(f.PidField(), QString::fromLatin1(WindowFixture::kFullPid));
        f.ClickGet();
        // The first half matters: an empty list would contain no true either, and the test would
        // pass without a single look.
        QVERIFY(!enabled.isEmpty() && !enabled.contains(true));
        QVERIFY(Entry(f.Window().Tray().TrayMenu(), u"mAbout"_s)->isEnabled());
    }

    void oneTaskBarMenuPerProcess() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        TaskBarMenu *menu = f.Window().Tray().TaskBar();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), u"TaskBarMenu1"_s);
        // Nothing here asks a program for its taskbar menu.
        QVERIFY(!menu->IsAttached());
        QString error;
        // The limit holds for the whole process, so a second menu is refused even for the same
        // window. The caller gets null and the reason in the error text.
        QCOMPARE(TaskBarMenu::Create(&f.Window(), &error), nullptr);
        QCOMPARE(error, u"Only one instance of this component can be used per application!"_s);
        // Closing the fixture takes the first menu with it, which frees the place for the one
        // below.
        f.Close();
        // Once the first is gone, another may come.
        QWidget owner;
        QVERIFY(TaskBarMenu::Create(&owner));
    }
};

// Widgets and menus need the full application object that this macro creates. The moc include
// after it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestWindowTray)
#include "tst_windowtray.moc"
