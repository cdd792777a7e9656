// Runs on a private X server with a real notification area (tests/run-on-desktop.sh).

#include "base/services.h"
#include "shell/mainwindow.h"
#include "shell/trayicon.h"
#include "shell/versioninfo.h"
#include "shell/webpages.h"
#include "shell/windowtray.h"
#include "tests/support/urlrecorder.h"
#include "tests/support/windowfixture.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The visible top-level widget of a Qt class of its own (the icon in the notification area, the balloon).
QWidget *TopLevelOfClass(const char *className) {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qstrcmp(widget->metaObject()->className(), className) == 0 && widget->isVisible())
            return widget;
    }
    return nullptr;
}

QWidget *TrayWidget() {
    return TopLevelOfClass("QSystemTrayIconSys");
}

bool IsShown(const QWidget &window) {
    return window.isVisible() && !window.isMinimized();
}

} // namespace

class TestTrayDesktop final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), "no notification area on the display",
                                  10000);
    }

    void iconAppears() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QTRY_VERIFY(TrayWidget());
        QVERIFY(f.Window().Tray().Tray().IsPresent());
        auto *icon = f.Window().findChild<QSystemTrayIcon *>();
        QVERIFY(icon);
        QTRY_VERIFY(!icon->geometry().isEmpty());
        QCOMPARE(icon->toolTip(), QString::fromUtf8(SENTREL_INTERNAL_NAME));
        QVERIFY(!icon->icon().isNull());
    }

    void minimisedToTheIconAndBack() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&f.Window()));
        QTRY_VERIFY(TrayWidget());
        f.Window().showMinimized();
        QTRY_VERIFY(!f.Window().isVisible());
        QTest::mouseClick(TrayWidget(), Qt::LeftButton);
        // Only once the double-click time has passed.
        QVERIFY(!f.Window().isVisible());
        QTRY_VERIFY(IsShown(f.Window()));
    }

    void clickWhileInFrontHides() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        // No window manager hands out the focus here, and a slow start may miss the one the window asks for.
        QVERIFY(QTest::qWaitForWindowExposed(&f.Window()));
        f.Window().activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(f.Window().isActiveWindow(), 20000);
        QTRY_VERIFY(TrayWidget());
        QTest::mouseClick(TrayWidget(), Qt::LeftButton);
        QTRY_VERIFY(!f.Window().isVisible());
        QTest::mouseClick(TrayWidget(), Qt::LeftButton);
        QTRY_VERIFY(IsShown(f.Window()));
    }

    void doubleClickShowsTheBalloonOnly() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&f.Window()));
        QTRY_VERIFY(TrayWidget());
        UrlRecorder browser;
        QTest::mouseDClick(TrayWidget(), Qt::LeftButton);
        QTRY_VERIFY(TopLevelOfClass("QBalloonTip"));
        QWidget *balloon = TopLevelOfClass("QBalloonTip");
        QStringList texts;
        for (const QLabel *label : balloon->findChildren<QLabel *>())
            texts.append(label->text());
        QVERIFY2(texts.join(u'|').contains(QString::fromUtf8(SENTREL_ORIGINAL_FILENAME)), qPrintable(texts.join(u'|')));
        QVERIFY(texts.join(u'|').contains(QString::fromUtf8(SENTREL_PRODUCT_VERSION)));
        // No single click is waiting: the window stays as it was.
        QVERIFY(!f.Window().findChild<QTimer *>(u"tmrSystrayClick"_s)->isActive());
        QVERIFY(IsShown(f.Window()));
        // A click on the balloon leads to the product page.
        QTest::mouseClick(balloon, Qt::LeftButton);
        QTRY_COMPARE(browser.Opened(), QList<QUrl>{WebPageUrl(WebPage::Product)});
    }

    void menuEntriesAct() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&f.Window()));
        QTRY_VERIFY(TrayWidget());
        QMenu &menu = f.Window().Tray().TrayMenu();
        QTest::mouseClick(TrayWidget(), Qt::RightButton);
        QTRY_VERIFY(menu.isVisible());
        menu.findChild<QAction *>(u"aShow1"_s)->trigger();
        menu.close();
        QTRY_VERIFY(!f.Window().isVisible());
        QTest::mouseClick(TrayWidget(), Qt::RightButton);
        QTRY_VERIFY(menu.isVisible());
        menu.findChild<QAction *>(u"aShow1"_s)->trigger();
        menu.close();
        QTRY_VERIFY(IsShown(f.Window()));

        f.Type(f.PidField(), QString::fromLatin1(WindowFixture::kFullPid));
        f.ClickGet();
        menu.findChild<QAction *>(u"mClose"_s)->trigger();
        QVERIFY(!f.Window().isVisible());
        QCOMPARE(f.Ini()->value(u"PIDs/"_s + QString::fromLatin1(WindowFixture::kFullPid)).toString(),
                 QString::fromLatin1(WindowFixture::kFullNick));
    }
};

QTEST_MAIN(TestTrayDesktop)
#include "tst_traydesktop.moc"
