// The cursor filter works on widgets, so this test links Qt Widgets; the filter itself lives in the core library.

#include "gamedata/gamecursors.h"
#include "tests/support/fakegameinstall.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

class TestGameCursors : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void WidgetsShowTheGameCursors();
    void CursorForShape();

private:
    GameCursors m_cursors;
};

// Each cursor gets its seed as the hotspot's x, so a hotspot tells which picture a widget shows: 0
// arrow, 1 busy, 2 wait, 3 text. The set is installed on the application once, before the tests,
// and stays active for all of them.
void TestGameCursors::initTestCase() {
    for (int seed = 0; seed < 4; ++seed) {
        const QByteArray bytes = FakeGameInstall::AniCursorBytes(FakeGameInstall::CursorImageFor(seed), QPoint(seed, 1),
                                                                 FakeGameInstall::CursorPayload::Bmp32);
        auto image = ReadAniCursor(bytes);
        QVERIFY(image.has_value());
        (seed == 0   ? m_cursors.arrow
         : seed == 1 ? m_cursors.busy
         : seed == 2 ? m_cursors.wait
                     : m_cursors.text) = image;
    }
    InstallGameCursors(m_cursors, *QCoreApplication::instance());
}

void TestGameCursors::WidgetsShowTheGameCursors() {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit(&window);
    auto *button = new QPushButton(u"OK"_s, &window);
    auto *cross = new QPushButton(u"Cross"_s, &window);
    // The game has no picture for this shape, so it must come through unchanged.
    cross->setCursor(Qt::CrossCursor);
    layout->addWidget(edit);
    layout->addWidget(button);
    layout->addWidget(cross);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const auto hotspotOf = [](const QWidget *widget) {
        return widget->cursor().hotSpot();
    };
    // Qt reports BitmapCursor for a cursor made from a picture, so this shape alone shows the
    // replacement; the hotspot then says which picture it was.
    QCOMPARE(window.cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(hotspotOf(&window), QPoint(0, 1));
    QCOMPARE(button->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(hotspotOf(edit), QPoint(3, 1));
    QCOMPARE(cross->cursor().shape(), Qt::CrossCursor);

    // Cursors set later are replaced as well: a busy widget, a line edit turned read-only.
    button->setCursor(Qt::WaitCursor);
    // The names cross over here: Qt's WaitCursor shows the busy picture, x 1, and Qt's BusyCursor
    // the wait picture, x 2.
    QCOMPARE(hotspotOf(button), QPoint(1, 1));
    button->setCursor(Qt::BusyCursor);
    QCOMPARE(hotspotOf(button), QPoint(2, 1));
    // Without a cursor of its own the button must fall back to the game's arrow, not to the
    // system's.
    button->unsetCursor();
    QCOMPARE(button->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(hotspotOf(button), QPoint(0, 1));
}

// Asks for cursors directly, without a widget. A shape without a picture, or an empty set, gives
// the system cursor of the same shape.
void TestGameCursors::CursorForShape() {
    QCOMPARE(m_cursors.Cursor(Qt::IBeamCursor).hotSpot(), QPoint(3, 1));
    QCOMPARE(m_cursors.Cursor(Qt::SizeAllCursor).shape(), Qt::SizeAllCursor);
    QCOMPARE(GameCursors().Cursor(Qt::WaitCursor).shape(), Qt::WaitCursor);
}

QTEST_MAIN(TestGameCursors)
#include "tst_gamecursors.moc"
