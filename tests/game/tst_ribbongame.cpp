#include "game/ribbongame.h"

#include <QSet>
#include <QTest>

#include <deque>

using namespace Qt::StringLiterals;

namespace {

// Draws that are always 0: the shuffle then moves the last element to the front each time.
int Zero(int) {
    return 0;
}

// The same draws every run, spread over the whole range.
RibbonGame::RandomSource Steady(quint32 seed = 7) {
    auto generator = std::make_shared<QRandomGenerator>(seed);
    return [generator](int bound) {
        return static_cast<int>(generator->bounded(bound));
    };
}

HighScores Scores(double gold, double silver, double bronze) {
    HighScores scores;
    scores[0] = {gold, 40, u"Gold"_s};
    scores[1] = {silver, 30, u"Silver"_s};
    scores[2] = {bronze, 20, u"Bronze"_s};
    return scores;
}

// Runs the round's time out.
void RunOut(RibbonGame &game) {
    for (int guard = 0; guard < 1000 && game.IsPlaying(); ++guard)
        game.Tick();
}

// Answers rightly `rounds` times, each after `wait` ticks.
void AnswerRounds(RibbonGame &game, int rounds, int wait = 0) {
    for (int r = 0; r < rounds; ++r) {
        for (int t = 0; t < wait; ++t)
            game.Tick();
        QCOMPARE(game.Answer(game.AnswerCount()), RibbonGame::AnswerResult::Right);
    }
}

} // namespace

class TestRibbonGame final : public QObject {
    Q_OBJECT

private slots:
    void idleUntilStarted();
    void firstRound();
    void shuffledPlacesAreTheDocumentedOnes();
    void roundLengths();
    void rightAnswerScoresTheTimeLeft();
    void wrongAnswerCostsThreeTimes();
    void bonusDoublesTheNextAnswerOnly();
    void scoreLineAndColours();
    void buttonsMoveOnlyOnceHard();
    void highScores_data();
    void highScores();
    void nameEntry();
    void pause();
};

void TestRibbonGame::idleUntilStarted() {
    RibbonGame game(Scores(0, 0, 0), Steady());
    QVERIFY(!game.IsPlaying());
    QCOMPARE(game.Look().scoreText, u"Score : 0 | Round : 0"_s);
    QCOMPARE(game.Look().window, QColor(255, 255, 255));
    for (int n = 1; n <= 9; ++n)
        QVERIFY(!game.ButtonEnabled(n));
    // Nothing a player does counts before the start.
    QCOMPARE(game.Answer(1), RibbonGame::AnswerResult::Ignored);
    game.Bonus();
    QCOMPARE(game.Multiplier(), 1);
    QVERIFY(!game.Tick());
    QVERIFY(!game.Pause());
    QVERIFY(game.Shown().isEmpty());
}

void TestRibbonGame::firstRound() {
    for (const quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        RibbonGame game(Scores(0, 0, 0), Steady(seed));
        game.Start();
        QVERIFY(game.IsPlaying());
        QCOMPARE(game.Round(), 1.0);
        QCOMPARE(game.GaugeMaximum(), 255);
        QCOMPARE(game.GaugePosition(), 255);
        QVERIFY(game.AnswerCount() >= 1 && game.AnswerCount() <= 9);
        QCOMPARE(game.Shown().size(), game.AnswerCount());
        // Each ribbon in a column and a row of its own, all different ribbons.
        QSet<int> columns, rows, pictures;
        for (const RibbonPlacement &placed : game.Shown()) {
            columns.insert(placed.left);
            rows.insert(placed.top);
            pictures.insert(placed.picture);
            QVERIFY(placed.picture >= 0 && placed.picture < RibbonGame::kPictureCount);
            QCOMPARE((placed.left - 4) % 71, 0);
            QCOMPARE((placed.top - 3) % 28, 0);
            QVERIFY(placed.left <= RibbonGame::ColumnLeft(8) && placed.top <= RibbonGame::RowTop(8));
        }
        QCOMPARE(columns.size(), game.AnswerCount());
        QCOMPARE(rows.size(), game.AnswerCount());
        QCOMPARE(pictures.size(), game.AnswerCount());
        for (int n = 1; n <= 9; ++n)
            QVERIFY(game.ButtonEnabled(n));
    }
}

void TestRibbonGame::shuffledPlacesAreTheDocumentedOnes() {
    // With every draw 0, element k swaps with the first, which carries the last one to the front: the ribbons
    // come out as img19, img1, img2..., the columns and rows as the last, then the first ones; the answer is 1.
    RibbonGame game(Scores(0, 0, 0), Zero);
    game.Start();
    QCOMPARE(game.AnswerCount(), 1);
    QCOMPARE(game.Shown().size(), 1);
    QCOMPARE(game.Shown().at(0).picture, RibbonGame::kBonusPicture);
    QCOMPARE(game.Shown().at(0).left, 572);
    QCOMPARE(game.Shown().at(0).top, 227);
    // The order of the ribbons carries over: the second round starts from the first round's order.
    QCOMPARE(game.Answer(1), RibbonGame::AnswerResult::Right);
    QCOMPARE(game.Shown().at(0).picture, 17);
}

void TestRibbonGame::roundLengths() {
    RibbonGame game(Scores(0, 0, 0), Steady());
    game.Start();
    // Round 1 lasts 255 ticks.
    for (int t = 0; t < 254; ++t)
        QVERIFY(!game.Tick());
    QCOMPARE(game.GaugePosition(), 1);
    QVERIFY(game.Tick());
    QVERIFY(!game.IsPlaying());
    QCOMPARE(game.GaugePosition(), 0);

    // Round k lasts 256 - k ticks, and never fewer than 10.
    game.Start();
    AnswerRounds(game, 49);
    QCOMPARE(game.Round(), 50.0);
    QCOMPARE(game.GaugeMaximum(), 206);
    AnswerRounds(game, 200);
    QCOMPARE(game.Round(), 250.0);
    QCOMPARE(game.GaugeMaximum(), 10);
    QCOMPARE(game.Speed(), 10);
}

void TestRibbonGame::rightAnswerScoresTheTimeLeft() {
    RibbonGame game(Scores(0, 0, 0), Steady());
    game.Start();
    QCOMPARE(game.Answer(game.AnswerCount()), RibbonGame::AnswerResult::Right);
    QCOMPARE(game.Score(), 255.0); // at once: the whole first round
    for (int t = 0; t < 54; ++t)
        game.Tick();
    QCOMPARE(game.GaugePosition(), 200);
    QCOMPARE(game.Answer(game.AnswerCount()), RibbonGame::AnswerResult::Right);
    QCOMPARE(game.Score(), 455.0);
    QCOMPARE(game.Round(), 3.0);
}

void TestRibbonGame::wrongAnswerCostsThreeTimes() {
    RibbonGame game(Scores(0, 0, 0), Steady());
    game.Start();
    for (int t = 0; t < 155; ++t)
        game.Tick();
    const int wrong = game.AnswerCount() % 9 + 1;
    QCOMPARE(game.Answer(wrong), RibbonGame::AnswerResult::Wrong);
    QCOMPARE(game.Score(), -300.0);
    // The round goes on without that button, and its score may stay below 0.
    QVERIFY(!game.ButtonEnabled(wrong));
    QCOMPARE(game.Answer(wrong), RibbonGame::AnswerResult::Ignored);
    QCOMPARE(game.Round(), 1.0);
    QCOMPARE(game.GaugePosition(), 100);
    QCOMPARE(game.Answer(game.AnswerCount()), RibbonGame::AnswerResult::Right);
    QCOMPARE(game.Score(), -200.0);
}

void TestRibbonGame::bonusDoublesTheNextAnswerOnly() {
    RibbonGame game(Scores(0, 0, 0), Steady());
    game.Start();
    for (int t = 0; t < 155; ++t)
        game.Tick();
    game.Bonus();
    QVERIFY(game.ButtonsBold());
    const int wrong = game.AnswerCount() % 9 + 1;
    QCOMPARE(game.Answer(wrong), RibbonGame::AnswerResult::Wrong);
    QCOMPARE(game.Score(), -600.0); // 100 ticks left, doubled, three times
    // Single again, and the buttons say so.
    QCOMPARE(game.Multiplier(), 1);
    QVERIFY(!game.ButtonsBold());
    QCOMPARE(game.Answer(game.AnswerCount()), RibbonGame::AnswerResult::Right);
    QCOMPARE(game.Score(), -500.0);

    game.Bonus();
    QCOMPARE(game.Answer(game.AnswerCount()), RibbonGame::AnswerResult::Right);
    QCOMPARE(game.Score(), -500.0 + 2 * 254);
}

void TestRibbonGame::scoreLineAndColours() {
    RibbonGame game(Scores(0, 0, 100), Steady());
    game.Start();
    // Refreshed as the round starts, before it is counted: the rounds already played.
    QCOMPARE(game.Look().scoreText, u"Score : 0 | Round : 0"_s);
    QCOMPARE(game.Look().window, QColor(255, 255, 255));
    QCOMPARE(game.Look().gaugeForeground, QColor(0, 0, 0));
    QCOMPARE(game.Look().scoreBackground, QColor(255, 255, 255));
    QCOMPARE(game.Answer(game.AnswerCount()), RibbonGame::AnswerResult::Right);
    // Beyond the bronze score the line turns red; the window darkens with the speed.
    QCOMPARE(game.Look().scoreText, u"Score : 255 | Round : 1"_s);
    QCOMPARE(game.Look().window, QColor(254, 254, 254));
    QCOMPARE(game.Look().scoreBackground, QColor(255, 0, 0));
    QCOMPARE(game.Look().scoreForeground, QColor(0, 255, 255));

    // Round 51 makes the game hard: the window is red for that round only.
    AnswerRounds(game, 49);
    QCOMPARE(game.Round(), 51.0);
    QVERIFY(game.IsHard());
    QCOMPARE(game.Look().window, QColor(255, 0, 0));
    QCOMPARE(game.Look().gaugeForeground, QColor(0, 255, 255));
    AnswerRounds(game, 1);
    QCOMPARE(game.Look().window, QColor(204, 204, 204));
}

void TestRibbonGame::buttonsMoveOnlyOnceHard() {
    RibbonGame game(Scores(0, 0, 0), Steady(11));
    game.Start();
    std::array<int, 9> inOrder{};
    for (int k = 0; k < 9; ++k)
        inOrder[static_cast<std::size_t>(k)] = RibbonGame::ButtonLeft(k);
    // Rounds 1 to 51: buttons 1 to 9 from left to right.
    for (int round = 1; round <= 51; ++round) {
        QCOMPARE(game.Round(), double(round));
        QCOMPARE(game.ButtonLefts(), inOrder);
        AnswerRounds(game, 1);
    }
    // From round 52 on, a new order every round, always the same nine places.
    int moved = 0;
    std::array<int, 9> previous = game.ButtonLefts();
    for (int round = 52; round <= 62; ++round) {
        QCOMPARE(game.Round(), double(round));
        std::array<int, 9> sorted = game.ButtonLefts();
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, inOrder);
        moved += game.ButtonLefts() != previous ? 1 : 0;
        previous = game.ButtonLefts();
        AnswerRounds(game, 1);
    }
    QVERIFY(moved >= 9);
    // A new game puts them back in order.
    RunOut(game);
    game.Start();
    QCOMPARE(game.ButtonLefts(), inOrder);
}

void TestRibbonGame::highScores_data() {
    QTest::addColumn<int>("rightAnswers"); // each at once: 255, 254, ... points
    QTest::addColumn<double>("bronze");
    QTest::addColumn<QStringList>("expected"); // "score rounds name", gold first
    QTest::addColumn<int>("namePlace");        // -1 for none
    // Two rounds at once score 255 + 254 = 509; the run ends in round 3.
    QTest::addRow("equal to bronze is no high score")
        << 2 << 509.0 << QStringList{u"3000 40 Gold"_s, u"2000 30 Silver"_s, u"509 20 Bronze"_s} << -1;
    QTest::addRow("one point more pushes bronze out")
        << 2 << 508.0 << QStringList{u"3000 40 Gold"_s, u"2000 30 Silver"_s, u"509 3 "_s} << 2;
    QTest::addRow("silver moves down") << 10 << 100.0
                                       << QStringList{u"3000 40 Gold"_s, u"2505 11 "_s, u"2000 30 Silver"_s} << 1;
    QTest::addRow("new gold moves gold and silver down")
        << 20 << 100.0 << QStringList{u"4910 21 "_s, u"3000 40 Gold"_s, u"2000 30 Silver"_s} << 0;
}

void TestRibbonGame::highScores() {
    QFETCH(int, rightAnswers);
    QFETCH(double, bronze);
    QFETCH(QStringList, expected);
    QFETCH(int, namePlace);
    RibbonGame game(Scores(3000, 2000, bronze), Steady());
    game.Start();
    AnswerRounds(game, rightAnswers);
    RunOut(game);
    QVERIFY(!game.IsPlaying());
    QStringList shown;
    for (const HighScore &score : game.BestScores())
        shown << u"%1 %2 %3"_s.arg(RibbonGame::WholeText(score.score), RibbonGame::WholeText(score.rounds), score.name);
    QCOMPARE(shown, expected);
    QCOMPARE(game.NameEntry(), namePlace < 0 ? std::nullopt : std::optional<int>(namePlace));
    for (int n = 1; n <= 9; ++n)
        QVERIFY(!game.ButtonEnabled(n));
}

void TestRibbonGame::nameEntry() {
    RibbonGame game(Scores(0, 0, 0), Steady());
    game.Start();
    AnswerRounds(game, 1);
    RunOut(game);
    QCOMPARE(game.NameEntry(), std::optional<int>(0));
    QVERIFY(!game.SetHighScoreName(0, QString())); // a name must be typed
    QVERIFY(!game.SetHighScoreName(1, u"Wrong place"_s));
    QCOMPARE(game.NameEntry(), std::optional<int>(0));
    QVERIFY(game.SetHighScoreName(0, u"Hrafn"_s));
    QCOMPARE(game.BestScores()[0].name, u"Hrafn"_s);
    QCOMPARE(game.NameEntry(), std::nullopt);
    QVERIFY(!game.SetHighScoreName(0, u"Again"_s));
}

void TestRibbonGame::pause() {
    RibbonGame game(Scores(0, 0, 0), Steady());
    game.Start();
    game.Tick();
    QVERIFY(game.Pause());
    QVERIFY(!game.TimeRuns());
    // Time stands still and answers wait.
    QVERIFY(!game.Tick());
    QCOMPARE(game.GaugePosition(), 254);
    QCOMPARE(game.Answer(game.AnswerCount()), RibbonGame::AnswerResult::Ignored);
    game.Resume();
    QVERIFY(game.TimeRuns());
    game.Tick();
    QCOMPARE(game.GaugePosition(), 253);
    RunOut(game);
    QVERIFY(!game.Pause()); // outside a game P does nothing
}

QTEST_GUILESS_MAIN(TestRibbonGame)
#include "tst_ribbongame.moc"
