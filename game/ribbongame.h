#pragma once

#include "base/settings.h"

#include <QColor>
#include <QList>
#include <QRandomGenerator>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// The ribbon counting game without its window: each round shows one to nine of nineteen ribbons, each in a column
// and a row of its own, and the player answers with the number shown before the round's time runs out. Fast answers
// score more, wrong ones cost three times as much, rounds get shorter and the window darker, and once the game is
// hard the number buttons change places every round. The three best scores are kept with their rounds and names.

/// A ribbon shown in a round: which of the nineteen (0 for img1) and where.
struct RibbonPlacement {
    int picture = 0;
    int left = 0;
    int top = 0;
};

/// What the last refresh of the score line set: its text and the colours of the window, the gauge and the line.
struct RibbonGameLook {
    QString scoreText;
    QColor window;          ///< a grey as light as the round is long; red in the round that makes the game hard
    QColor gaugeForeground; ///< white minus the window colour; the gauge's background is the window colour
    QColor scoreBackground; ///< red while the score beats the bronze score, else the window colour
    QColor scoreForeground; ///< white minus the score's background
};

class RibbonGame final {
public:
    static constexpr int kPictureCount = 19;
    static constexpr int kBonusPicture = 18; ///< img19: doubles the next answer of the round
    static constexpr int kButtonCount = 9;
    static constexpr int kStartSpeed = 255; ///< ticks of the first round
    static constexpr int kFastestSpeed = 10;
    static constexpr int kHardSpeed = 205; ///< below this the game turns hard
    static constexpr int kTickMilliseconds = 12;
    static constexpr int kWrongFactor = 3;

    /// Left of column k (0 to 8), top of row k, left of button place k.
    static constexpr int ColumnLeft(int k) { return 71 * k + 4; }
    static constexpr int RowTop(int k) { return 28 * k + 3; }
    static constexpr int ButtonLeft(int k) { return 29 * k + 194; }

    /// A whole number in [0, bound).
    using RandomSource = std::function<int(int bound)>;

    /// Starts idle with these high scores (gold first). Without a source, each game seeds its own generator from
    /// the clock.
    explicit RibbonGame(const HighScores &highScores, RandomSource random = {});

    /// A new game (the start button): score 0, the slowest speed, and its first round.
    void Start();

    enum class AnswerResult {
        Ignored, ///< no game running, paused, or a button already used in this round
        Right,   ///< scored; the next round has started
        Wrong,   ///< costs three times the points; that button is off for the rest of the round
    };
    /// The number button `number` (1 to 9) was pressed: the gauge's position, times the multiplier, is won or
    /// thrice lost. The next answer is single again either way.
    AnswerResult Answer(int number);

    /// The bonus ribbon was clicked: the next answer of this round counts double, right or wrong.
    void Bonus();

    /// One tick of the round's time. True when it ran out and ended the game: the score then joins the high scores
    /// when it beats one, and that place waits for its name.
    bool Tick();

    /// P or a click on the score line: only while playing; the time stands still until `Resume`.
    bool Pause();
    void Resume();

    /// The name typed for the place waiting for one (0 gold, 1 silver, 2 bronze); false, and still waiting, while
    /// it is empty or when that place waits for nothing.
    bool SetHighScoreName(int place, const QString &name);

    bool IsPlaying() const { return m_playing; }
    bool IsPaused() const { return m_paused; }
    /// Whether the round's time runs: playing and not paused.
    bool TimeRuns() const { return m_playing && !m_paused; }
    bool IsHard() const { return m_hard; }
    double Score() const { return m_score; }
    /// Rounds started in this game.
    double Round() const { return m_round; }
    /// Ticks of the next round.
    int Speed() const { return m_speed; }
    /// How many ribbons the current round shows.
    int AnswerCount() const { return m_answer; }
    int Multiplier() const { return m_multiplier; }
    int GaugeMaximum() const { return m_gaugeMaximum; }
    int GaugePosition() const { return m_gaugePosition; }
    /// The ribbons of the current round; they stay until the next round, also after the game ended.
    const QList<RibbonPlacement> &Shown() const { return m_shown; }
    /// Left of the buttons 1 to 9.
    const std::array<int, kButtonCount> &ButtonLefts() const { return m_buttonLefts; }
    bool ButtonEnabled(int number) const;
    /// The buttons announce a doubled answer.
    bool ButtonsBold() const { return m_multiplier > 1; }
    const RibbonGameLook &Look() const { return m_look; }
    const HighScores &BestScores() const { return m_highScores; }
    /// The place whose name is still to be typed after the last game.
    std::optional<int> NameEntry() const { return m_nameEntry; }

    /// "0": rounded, no decimals.
    static QString WholeText(double value);

private:
    void StartRound();
    void RefreshScoreLine();
    void EndGame();
    int Random(int bound);
    template <typename T, std::size_t N> void Shuffle(std::array<T, N> &items);

    RandomSource m_random;
    QRandomGenerator m_generator;
    HighScores m_highScores;
    std::optional<int> m_nameEntry;

    std::array<int, kPictureCount> m_pictures{};
    std::array<int, kButtonCount> m_columns{};
    std::array<int, kButtonCount> m_rows{};
    std::array<int, kButtonCount> m_buttonLefts{};
    std::array<bool, kButtonCount> m_buttonEnabled{};
    QList<RibbonPlacement> m_shown;

    int m_multiplier = 1;
    double m_score = 0;
    int m_speed = kStartSpeed;
    int m_answer = 0;
    double m_round = 0;
    bool m_hard = false;
    bool m_playing = false;
    bool m_paused = false;
    int m_gaugeMaximum = kStartSpeed;
    int m_gaugePosition = 0;
    RibbonGameLook m_look;
};
