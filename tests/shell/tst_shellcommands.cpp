/*
 * Drives the main window's command buttons, text field menu, magnifier and edge snapping as a user
 * would, and compares what comes out: opened addresses, clipboard content, pixels, opacity and
 * positions. The tests that need a window build their own fixture, start it, act through real
 * mouse, key or context menu events or direct calls, then read the result. The arithmetic behind
 * the magnifier and the snapping is tested apart from any window, with tables of rectangles.
 * Preparation that affects a result, such as recording addresses, clearing the clipboard or adding
 * translations, comes before the action it serves.
 */
#include "base/services.h"
#include "gamedata/localizationcatalogue.h"
#include "profile/xmltab.h"
#include "shell/magnifierwindow.h"
#include "shell/mainwindow.h"
#include "shell/shellcommands.h"
#include "shell/textfieldmenu.h"
#include "shell/webpages.h"
#include "shell/windowsnap.h"
#include "stats/statsclient.h"
#include "tests/support/modalanswer.h"
#include "tests/support/urlrecorder.h"
#include "tests/support/windowfixture.h"
#include "widgets/picturewidget.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// A right click on a text field, as the window system sends it.
void RightClick(QWidget *field) {
    // The event must go to the part that would receive it from the mouse: the line edit of an
    // editable combo box, or the viewport of a scroll area, not the outer widget. sendEvent
    // delivers it before returning.
    QWidget *target = field;
    if (auto *combo = qobject_cast<QComboBox *>(field))
        target = combo->lineEdit();
    else if (auto *area = qobject_cast<QAbstractScrollArea *>(field))
        target = area->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &event);
}

// Looks an entry up by object name rather than by its text, since the text changes with the game's
// language.
QAction *Entry(TextFieldMenu *menu, const QString &name) {
    return menu->findChild<QAction *>(name);
}

} // namespace

// Lets WebPage values be stored in the test table's columns and fetched again.
Q_DECLARE_METATYPE(WebPage)

class TestShellCommands final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The two help rows differ only in the modifier, so together they show that Ctrl changes the
    // page opened by the same button. Two different controls lead to the product page.
    void webButtonsAndLogos_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<WebPage>("page");
        QTest::addRow("web") << u"bbtnWeb"_s << Qt::KeyboardModifiers() << WebPage::Product;
        QTest::addRow("help") << u"bbtnHelp"_s << Qt::KeyboardModifiers() << WebPage::Help;
        QTest::addRow("help with Ctrl") << u"bbtnHelp"_s << Qt::KeyboardModifiers(Qt::ControlModifier)
                                        << WebPage::StatsSite;
        QTest::addRow("game's logo") << u"imgLogoBF2"_s << Qt::KeyboardModifiers() << WebPage::GameSite;
        QTest::addRow("stats service's logo") << u"imgLogoGameSpy"_s << Qt::KeyboardModifiers() << WebPage::GameSpySite;
        QTest::addRow("maker's logo") << u"imgLogoTamsel"_s << Qt::KeyboardModifiers() << WebPage::Product;
    }

    void webButtonsAndLogos() {
        QFETCH(QString, control);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(WebPage, page);
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        // In place before the click, so the address is recorded here.
        UrlRecorder browser;
        auto *widget = f.Window().findChild<QWidget *>(control);
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, modifiers);
        // Comparing whole lists also fails if nothing was opened or if one click opened two pages.
        QCOMPARE(browser.Opened(), QList<QUrl>{WebPageUrl(page)});
    }

    void screenshotGoesToTheClipboard() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&f.Window()));
        // Nothing else on the screen over the window.
        f.Window().CloseSplash();
        // Emptied first, so an image found afterwards can only come from this click.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(f.Button(u"bbtnScreenShot"_s), Qt::LeftButton);
        const QImage shot = QGuiApplication::clipboard()->image();
        // The picture includes the window's frame, so it is as large as frameGeometry(), not as
        // the window's inside.
        QCOMPARE(shot.size(), f.Window().frameGeometry().size());
        QVERIFY(!shot.hasAlphaChannel());
        // What the screen shows of the window.
        const QImage window = f.Window().grab().toImage().convertToFormat(QImage::Format_RGB32);
        // grab() leaves the frame out, so points are shifted by the frame's left and top before
        // comparing. With a frame 4 wide and 30 high there, (40, 20) in the window is (44, 50) in
        // the shot. Both images are without alpha, which keeps the pixel values comparable.
        const QPoint inside = f.Window().geometry().topLeft() - f.Window().frameGeometry().topLeft();
        for (const QPoint &at : {QPoint(40, 20), QPoint(300, 400)})
            QCOMPARE(shot.pixel(at + inside), window.pixel(at));
    }

    void transparencyToggles() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QToolButton *button = f.Button(u"bbtnTransparency"_s);
        QCOMPARE(f.Window().windowOpacity(), 1.0);
        QTest::mouseClick(button, Qt::LeftButton);
        // 196 / 255 is about 0.769. The tolerance allows for a platform that stores opacity in
        // coarser steps.
        QVERIFY(qAbs(f.Window().windowOpacity() - 196 / 255.0) < 0.01);
        QVERIFY(button->isChecked());
        // The second click has to restore full opacity as well as the button's state, so the two
        // cannot drift apart.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(f.Window().windowOpacity(), 1.0);
        QVERIFY(!button->isChecked());
    }

    void magnifierOpensOnce() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QCOMPARE(f.Button(u"bbtnMaginfy"_s)->toolTip(), u"Magnify / loupe"_s);
        QTest::mouseClick(f.Button(u"bbtnMaginfy"_s), Qt::LeftButton);
        MagnifierWindow *magnifier = f.Window().Commands().Magnifier();
        QVERIFY(magnifier && magnifier->isVisible());
        QVERIFY(magnifier->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // A second click while the magnifier is open must not create another one; the count of
        // child windows shows this even if Magnifier() still returned the first.
        QTest::mouseClick(f.Button(u"bbtnMaginfy"_s), Qt::LeftButton);
        QCOMPARE(f.Window().findChildren<MagnifierWindow *>().size(), 1);
        QTest::keyClick(magnifier, Qt::Key_Escape);
        // Closing may finish only when later events run, so the check is repeated for a while.
        // Magnifier() has to become null, which lets callers tell that there is no magnifier any
        // more.
        QTRY_VERIFY(!f.Window().Commands().Magnifier());
    }

    void magnifiedArea_data() {
        QTest::addColumn<QPoint>("centre");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QRect>("expected");
        // A 240 x 160 view on a 1280 x 1024 screen.
        QTest::addRow("middle") << QPoint(640, 512) << 4 << QRect(610, 492, 60, 40);
        // Centring would start at (-27, -18); the area is pushed back onto the screen and keeps
        // its full size.
        QTest::addRow("top left corner") << QPoint(3, 2) << 4 << QRect(0, 0, 60, 40);
        // At zoom 2 the area is 120 x 80, and its start is held at 1280 - 120 = 1160 and 1024 - 80
        // = 944.
        QTest::addRow("bottom right corner") << QPoint(1279, 1023) << 2 << QRect(1160, 944, 120, 80);
        // A zoom of 0 counts as 1, so there is no division by zero and the area is as large as the
        // view.
        QTest::addRow("zoom below the least") << QPoint(640, 512) << 0 << QRect(520, 432, 240, 160);
    }

    void magnifiedArea() {
        QFETCH(QPoint, centre);
        QFETCH(int, zoom);
        QTEST(MagnifierWindow::SourceRect(centre, QSize(240, 160), zoom, QRect(0, 0, 1280, 1024)), "expected");
    }

    void magnifierShowsBlocksOfPixels() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&f.Window()));
        // The splash must be gone, because the magnifier shows the screen while the expected
        // pixels come from the window alone.
        f.Window().CloseSplash();
        f.Window().Commands().Magnify();
        MagnifierWindow *magnifier = f.Window().Commands().Magnifier();
        // A zoom past the limit is brought down to it, not refused: the next line expects the
        // maximum.
        magnifier->SetZoom(MagnifierWindow::kMaxZoom + 5);
        QCOMPARE(magnifier->Zoom(), MagnifierWindow::kMaxZoom);
        magnifier->SetZoom(4);
        const QPoint centre = f.Window().geometry().center();
        // The centre is passed in, so the result does not depend on where the mouse pointer is.
        magnifier->Refresh(centre);
        const QRect source = MagnifierWindow::SourceRect(centre, magnifier->size(), 4, f.Window().screen()->geometry());
        const QImage window = f.Window().grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage shown = magnifier->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The source rectangle is in screen coordinates; this is its corner within the grabbed
        // window.
        const QPoint first = source.topLeft() - f.Window().geometry().topLeft();
        // At zoom 4 a source pixel becomes a 4 x 4 block. Offset (7, 3) starts at (28, 12), and
        // both that corner and the opposite one, (31, 15), must have exactly the source colour.
        // Smooth scaling would blend neighbours and fail.
        for (const QPoint &offset : {QPoint(0, 0), QPoint(7, 3)}) {
            const QRgb pixel = window.pixel(first + offset);
            for (const QPoint &within : {QPoint(0, 0), QPoint(3, 3)})
                QCOMPARE(shown.pixel(offset * 4 + within), pixel);
        }
    }

    void textFieldsCopyAndSelectAll_data() {
        QTest::addColumn<QString>("field");
        QTest::addRow("nickname field") << u"cbProfilNick"_s;
        QTest::addRow("XML view") << u"mXML"_s;
    }

    void textFieldsCopyAndSelectAll() {
        QFETCH(QString, field);
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        // The fetch gives both fields their text; without it there would be nothing to select or
        // copy.
        f.Type(f.PidField(), QString::fromLatin1(WindowFixture::kFullPid));
        f.ClickGet();
        QWidget *widget = f.Window().findChild<QWidget *>(field);
        QVERIFY(widget);
        const auto text = [widget] {
            if (auto *combo = qobject_cast<QComboBox *>(widget))
                return combo->currentText();
            return qobject_cast<QPlainTextEdit *>(widget)->toPlainText();
        };
        const auto selected = [widget] {
            if (auto *combo = qobject_cast<QComboBox *>(widget))
                return combo->lineEdit()->selectedText();
            // QTextCursor separates paragraphs with U+2029 where toPlainText() uses a newline, so
            // the two texts would otherwise differ on any XML of several lines.
            return qobject_cast<QPlainTextEdit *>(widget)->textCursor().selectedText().replace(QChar(0x2029), u'\n');
        };
        QVERIFY(!text().isEmpty());

        auto *menu = f.Window().findChild<TextFieldMenu *>(u"pmXML"_s);
        QVERIFY(menu);
        RightClick(widget);
        QTRY_VERIFY(menu->isVisible());
        // One menu serves several fields, so it has to know which one was clicked; its entries act
        // on that field.
        QCOMPARE(menu->Field(), widget);
        QCOMPARE(Entry(menu, u"mCopy"_s)->text(), u"Copy"_s);
        QCOMPARE(Entry(menu, u"mSelectAll"_s)->shortcut(), QKeySequence(QKeySequence::SelectAll));
        Entry(menu, u"mSelectAll"_s)->trigger();
        menu->close();
        QCOMPARE(selected(), text());
        // The selection made above must survive the second right click, as Copy depends on it. The
        // clipboard is cleared so that old content cannot pass for the copied text.
        QGuiApplication::clipboard()->clear();
        RightClick(widget);
        Entry(menu, u"mCopy"_s)->trigger();
        menu->close();
        QCOMPARE(QGuiApplication::clipboard()->text(), text());
    }

    void textFieldMenuSpeaksTheGamesLanguage() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        // Only the copy entry is translated, and it is added before Start. The menu must then mix
        // the game's word with a built-in one, which shows that the fallback works for single
        // entries.
        f.Localization().AddEntry(FakeLocalizationFile::Base, u"MENU_copy"_s, u"KOPIEREN"_s);
        f.Start();
        auto *menu = f.Window().findChild<TextFieldMenu *>(u"pmXML"_s);
        RightClick(f.PidField());
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(Entry(menu, u"mCopy"_s)->text(), u"KOPIEREN"_s);
        // No such entry in the game's files: the built-in English text.
        QCOMPARE(Entry(menu, u"mSelectAll"_s)->text(), u"Select all"_s);
        menu->close();
    }

    // Dialogs opened inside a fetch would hold it up: their buttons are off meanwhile.
    void dialogButtonsRestWhileFetching() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        const QStringList names = {u"bbtnAbout"_s, u"bbtnProxyConfigure"_s, u"bbtnPlayBF2"_s};
        QList<bool> enabledDuringFetch;
        // The buttons are sampled when a request is reported done, at a moment when the fetch as a
        // whole is still running. Each report adds three values, one per button.
        connect(&f.GetServices().stats, &TBF2::RequestDone, &f.Window(), [&] {
            for (const QString &name : names)
                enabledDuringFetch.append(f.Button(name)->isEnabled());
        });
        f.Type(f.PidField(), QString::fromLatin1(WindowFixture::kFullPid));
        f.ClickGet();
        // Without this, a signal that never came would leave the list empty and let the next check
        // pass.
        QVERIFY(!enabledDuringFetch.isEmpty());
        QVERIFY(!enabledDuringFetch.contains(true));
        for (const QString &name : names)
            QVERIFY(f.Button(name)->isEnabled());
    }

    void snappedPosition_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("expected");
        // The screen's free area is 1280 x 1000 from (0, 24).
        QTest::addRow("far from every edge") << QRect(100, 200, 400, 300) << QPoint(100, 200);
        // The distance counts inclusively: 20 pixels from an edge still snaps, and the next row,
        // at 21, stays where it is.
        QTest::addRow("20 from the left") << QRect(20, 200, 400, 300) << QPoint(0, 200);
        QTest::addRow("21 from the left") << QRect(21, 200, 400, 300) << QPoint(21, 200);
        // Being past an edge counts like being short of it, so a window slightly off the screen is
        // pulled back.
        QTest::addRow("past the left") << QRect(-15, 200, 400, 300) << QPoint(0, 200);
        // The right side is at 870 + 400 = 1270, 10 short of 1280, so the window moves to 1280 -
        // 400 = 880.
        QTest::addRow("near the right") << QRect(870, 200, 400, 300) << QPoint(880, 200);
        QTest::addRow("near the top") << QRect(100, 40, 400, 300) << QPoint(100, 24);
        // Both axes snap at once: the right side, 1285, is 5 too far and the bottom, 1015, is 9
        // short of 1024, giving (880, 724).
        QTest::addRow("near the bottom corner") << QRect(885, 715, 400, 300) << QPoint(880, 724);
        // The right side, 1295, is also near its edge and would ask for x = -10; the left edge
        // takes precedence, so the window's start stays visible.
        QTest::addRow("wider than the area: the left wins") << QRect(5, 200, 1290, 300) << QPoint(0, 200);
    }

    void snappedPosition() {
        QFETCH(QRect, frame);
        QTEST(SnappedPosition(frame, QRect(0, 24, 1280, 1000), EdgeSnapper::kSnapDistance), "expected");
    }

    void windowSnapsOnceMoved() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        const QRect area = f.Window().screen()->availableGeometry();
        // 12 pixels from the left is within reach of the edge, while 150 from the top is not, so
        // only one coordinate may change. move() places the frame, hence the comparison with
        // frameGeometry().
        f.Window().move(area.left() + 12, area.top() + 150);
        // Snapping may come a little after the move, so this waits for it; the top is compared
        // only once that is done.
        QTRY_COMPARE(f.Window().frameGeometry().left(), area.left());
        QCOMPARE(f.Window().frameGeometry().top(), area.top() + 150);
    }
};

QTEST_MAIN(TestShellCommands)
#include "tst_shellcommands.moc"
