/*
 * Plays the ribbon game through its real window with mouse clicks and key presses, then checks
 * both what the widgets show and what the game object holds. Each test gets a fresh temporary
 * folder, and a GameFixture opens the window over the INI file in it, so a score passes from one
 * fixture to the next only through that file. Widgets are found by object name, which makes those
 * names part of what the tests rely on. Results that arrive through timers or the event loop are
 * awaited with QTRY macros instead of being read once.
 */
#include "tests/support/fakekeyring.h"

#include "base/secretstore.h"
#include "base/settings.h"
#include "game/ribbongamewindow.h"
#include "widgets/picturewidget.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The game window over settings in an INI file, shown as the award panel shows it, but without its own event
// loop so the test can play.
class GameFixture {
public:
    // The default random is an empty function, for tests that accept whatever the game draws; a
    // test that needs a known round passes its own.
    explicit GameFixture(const QString &ini, RibbonGame::RandomSource random = {})
        : m_secrets(m_keyring)
        , m_settings(m_secrets, ini)
        , window(m_settings, nullptr, std::move(random)) {
        window.show();
        // A widget can hold the key focus only in the active window, and the check that edGold has
        // focus after a game depends on that.
        QApplication::setActiveWindow(&window);
    }

    const RibbonGame &Game() const { return window.Game(); }

    template <class Widget = QWidget> Widget *Find(const QString &name) const {
        // Name and type must both match or findChild gives null. Callers use the result at once,
        // so they may ask only for widgets the window really has.
        return window.findChild<Widget *>(name);
    }

    // isVisible is true only while the window itself is shown, so the count means something after
    // the constructor's show() and is 0 on a hidden window.
    int VisibleRibbons() const {
        int shown = 0;
        for (int i = 1; i <= RibbonGame::kPictureCount; ++i)
            shown += Find(u"img%1"_s.arg(i))->isVisible() ? 1 : 0;
        return shown;
    }

    void Click(const QString &name) const { QTest::mouseClick(Find(name), Qt::LeftButton); }

    // Counts the ribbons on show and presses that number.
    void AnswerRightly() const { Click(u"sb%1"_s.arg(VisibleRibbons())); }

private:
    // Declaration order matters: each member is built from the one before it, and destruction runs
    // backwards. The window must stay last so that it goes first, while the settings under it
    // still exist; that is why it has a public section of its own down here.
    FakeKeyring m_keyring;
    SecretStore m_secrets;
    Settings m_settings;

public:
    RibbonGameWindow window;
};

} // namespace

class TestRibbonGameWindow final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Replacing m_dir deletes the previous test's folder, so no scores leak from one test into
    // another.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void opensIdle();
    void playThroughAndKeepTheHighScore();
    void wrongNumberIsOffForTheRound();
    void pauseStopsTheTime();
    void closingWithoutPlayingKeepsTheScores();

private:
    // The path is the same throughout one test, so a second fixture, or a plain QSettings, reads
    // what the first window wrote.
    QString Ini() const { return m_dir->filePath(u"sentrel.conf"_s); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRibbonGameWindow::opensIdle() {
    GameFixture g(Ini());
    QCOMPARE(g.window.windowTitle(), u"Tamsel Ribbons Game"_s);
    QCOMPARE(g.window.size(), QSize(642, 285));
    QCOMPARE(g.Find<QLineEdit>(u"edScore"_s)->text(), u"Score : 0 | Round : 0"_s);
    QVERIFY(g.Find(u"pnlHighscores"_s)->isVisible());
    QCOMPARE(g.Find<QLabel>(u"lblTitleHighscores"_s)->text(), u"Highscores"_s);
    for (const QString &place : {u"Gold"_s, u"Silver"_s, u"Bronze"_s}) {
        QCOMPARE(g.Find<QLineEdit>(u"ed"_s + place)->text(), u"Nobody"_s);
        QVERIFY(g.Find<QLineEdit>(u"ed"_s + place)->isReadOnly());
        QCOMPARE(g.Find<QLabel>(u"lbl"_s + place)->text(), u"0"_s);
        QVERIFY(!g.Find<PictureWidget>(u"img"_s + place)->Picture().isNull());
    }
    for (int n = 1; n <= 9; ++n)
        QVERIFY(!g.Find(u"sb%1"_s.arg(n))->isEnabled());
    QCOMPARE(g.VisibleRibbons(), 0);
    // The pictures are already loaded although no ribbon is on show yet.
    for (int i = 1; i <= RibbonGame::kPictureCount; ++i)
        QVERIFY(!g.Find<PictureWidget>(u"img%1"_s.arg(i))->Picture().isNull());
    QVERIFY(g.Find<QPushButton>(u"bbtnStart"_s)->isDefault());
    // P outside a game does nothing.
    QTest::keyClick(&g.window, Qt::Key_P);
    QVERIFY(!g.Find(u"pnlPause"_s)->isVisible());
}

void TestRibbonGameWindow::playThroughAndKeepTheHighScore() {
    // Lives outside the block because it is compared again after the first window is gone.
    double score = 0;
    {
        GameFixture g(Ini());
        g.Click(u"bbtnStart"_s);
        QVERIFY(!g.Find(u"pnlHighscores"_s)->isVisible());
        QVERIFY(g.Game().IsPlaying());
        for (int round = 1; round <= 3; ++round) {
            QVERIFY(g.VisibleRibbons() >= 1 && g.VisibleRibbons() <= 9);
            for (int n = 1; n <= 9; ++n)
                QVERIFY(g.Find(u"sb%1"_s.arg(n))->isEnabled());
            g.AnswerRightly();
            // Rounds count from 1, so after right answers in rounds 1, 2 and 3 the game stands at
            // round 4.
            QCOMPARE(g.Game().Round(), double(round + 1));
        }
        score = g.Game().Score();
        // With a fresh file each place holds 0, so a score above 0 is enough to beat bronze now
        // and to take gold at the end.
        QVERIFY(score > 0);
        // The line shows the rounds already played, and turns red once the bronze score is beaten.
        QCOMPARE(g.Find<QLineEdit>(u"edScore"_s)->text(),
                 u"Score : %1 | Round : 3"_s.arg(RibbonGame::WholeText(score)));
        QVERIFY(g.window.styleSheet().contains(u"QLineEdit#edScore { background-color: #ff0000;"_s));

        // Round 4 runs out: about three seconds of 12 ms ticks.
        QTRY_VERIFY_WITH_TIMEOUT(g.Find(u"pnlHighscores"_s)->isVisible(), 15000);
        QVERIFY(!g.Game().IsPlaying());
        for (int n = 1; n <= 9; ++n)
            QVERIFY(!g.Find(u"sb%1"_s.arg(n))->isEnabled());
        QCOMPARE(g.Find<QLabel>(u"lblGold"_s)->text(), RibbonGame::WholeText(score));
        // The round that ran out counts here, so the place says 4 where the score line above said
        // 3. The trailing space is part of the label's text.
        QCOMPARE(g.Find<QLabel>(u"lblRoundGold"_s)->text(), u"4 "_s);
        auto *name = g.Find<QLineEdit>(u"edGold"_s);
        QVERIFY(!name->isReadOnly());
        // Focus may arrive only once the event loop has run, hence the waiting check.
        QTRY_VERIFY(name->hasFocus());
        QCOMPARE(g.Find<QLineEdit>(u"edSilver"_s)->text(), u"Nobody"_s);
        // No new game before the name is given; an empty name is refused.
        QVERIFY(!g.Find(u"bbtnStart"_s)->isEnabled());
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(!name->isReadOnly());

        QTest::keyClicks(name, u"Hrafn"_s);
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(name->isReadOnly());
        QCOMPARE(name->text(), u"Hrafn"_s);
        QVERIFY(g.Find(u"bbtnStart"_s)->isEnabled());
        QVERIFY(!g.Game().IsPlaying()); // the Return that gave the name starts no game

        // Quitting and leaving the block finish the first window before the second one reads the
        // same file.
        g.Click(u"bbtnQuit"_s);
        QVERIFY(!g.window.isVisible());
    }
    // Opened again, the game shows the score it kept.
    GameFixture again(Ini());
    QCOMPARE(again.Find<QLabel>(u"lblGold"_s)->text(), RibbonGame::WholeText(score));
    QCOMPARE(again.Find<QLabel>(u"lblRoundGold"_s)->text(), u"4 "_s);
    QCOMPARE(again.Find<QLineEdit>(u"edGold"_s)->text(), u"Hrafn"_s);
    QCOMPARE(again.Find<QLineEdit>(u"edSilver"_s)->text(), u"Nobody"_s);
}

void TestRibbonGameWindow::wrongNumberIsOffForTheRound() {
    // Every draw 0: round 1 shows the bonus ribbon alone.
    GameFixture g(Ini(), [](int) { return 0; });
    g.Click(u"bbtnStart"_s);
    QCOMPARE(g.VisibleRibbons(), 1);
    QVERIFY(g.Find(u"img19"_s)->isVisible());
    // One ribbon is on show, so 1 is the right answer and 2 a wrong one. It takes points from a
    // score of 0, hence the negative score, and the round stays at 1.
    g.Click(u"sb2"_s);
    QVERIFY(!g.Find(u"sb2"_s)->isEnabled());
    QVERIFY(g.Game().Score() < 0);
    QCOMPARE(g.Game().Round(), 1.0);
    // The bonus ribbon makes the buttons bold while the next answer counts double.
    g.Click(u"img19"_s);
    QCOMPARE(g.Game().Multiplier(), 2);
    QTRY_VERIFY(g.Find(u"sb1"_s)->font().bold());
    // Pressing the bonus ribbon did not change the answer: 1 still ends the round. That answer
    // uses up the doubling, and the new round enables sb2 again.
    g.Click(u"sb1"_s);
    QCOMPARE(g.Game().Round(), 2.0);
    QCOMPARE(g.Game().Multiplier(), 1);
    QTRY_VERIFY(!g.Find(u"sb1"_s)->font().bold());
    QVERIFY(g.Find(u"sb2"_s)->isEnabled());
}

void TestRibbonGameWindow::pauseStopsTheTime() {
    GameFixture g(Ini());
    g.Click(u"bbtnStart"_s);
    // Waits until the gauge has moved, so that the pause below stops a clock known to be running.
    QTRY_VERIFY(g.Game().GaugePosition() < 250);
    QTest::keyClick(&g.window, Qt::Key_P);
    QVERIFY(g.Find(u"pnlPause"_s)->isVisible());
    QCOMPARE(g.Find<QLabel>(u"pnlPause"_s)->text(), u"PAUSE"_s);
    // The panel covers the whole window while the game is paused.
    QCOMPARE(g.Find(u"pnlPause"_s)->geometry(), g.window.rect());
    const int position = g.Game().GaugePosition();
    // At 12 ms a tick, 100 ms would be about eight ticks, enough for a clock still running to
    // show.
    QTest::qWait(100);
    QCOMPARE(g.Game().GaugePosition(), position);
    QCOMPARE(g.Find<QProgressBar>(u"gTimer"_s)->value(), position);

    g.Click(u"pnlPause"_s);
    QVERIFY(!g.Find(u"pnlPause"_s)->isVisible());
    QTRY_VERIFY(g.Game().GaugePosition() < position);

    // A click on the score line pauses too.
    g.Click(u"edScore"_s);
    QVERIFY(g.Find(u"pnlPause"_s)->isVisible());
}

void TestRibbonGameWindow::closingWithoutPlayingKeepsTheScores() {
    {
        // The block destroys this QSettings, which writes its changes to the file before the
        // window opens it.
        QSettings raw(Ini(), QSettings::IniFormat);
        raw.setValue(u"ee/n2"_s, u"Silfra"_s);
        // A number is kept as the eight bytes of a double, lowest byte first: read backwards these
        // are 4072c00000000000, which is 300. The round below is stored the same way.
        raw.setValue(u"ee/p2"_s, QByteArray::fromHex("0000000000c07240")); // 300
        raw.setValue(u"ee/r2"_s, QByteArray::fromHex("0000000000002e40")); // 15
    }
    {
        GameFixture g(Ini());
        QCOMPARE(g.Find<QLineEdit>(u"edSilver"_s)->text(), u"Silfra"_s);
        QCOMPARE(g.Find<QLabel>(u"lblSilver"_s)->text(), u"300"_s);
        QCOMPARE(g.Find<QLabel>(u"lblRoundSilver"_s)->text(), u"15 "_s);
        g.window.close();
    }
    // Written back on close, the places never played included.
    QSettings raw(Ini(), QSettings::IniFormat);
    // The score comes back in the same place and byte for byte. Place 1 was never set, yet it is
    // now written with its default name and an eight-byte number; Silfra's 300 was not moved up
    // into it.
    QCOMPARE(raw.value(u"ee/n2"_s).toString(), u"Silfra"_s);
    QCOMPARE(raw.value(u"ee/p2"_s).toByteArray().toHex(), QByteArray("0000000000c07240"));
    QCOMPARE(raw.value(u"ee/n1"_s).toString(), u"Nobody"_s);
    QCOMPARE(raw.value(u"ee/p1"_s).toByteArray().size(), 8);
}

QTEST_MAIN(TestRibbonGameWindow)
#include "tst_ribbongamewindow.moc"
