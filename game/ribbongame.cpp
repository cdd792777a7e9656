/*
 * Runs the rules and the state of a ribbon counting game, with no widgets or timer of its own.
 * Start resets everything and opens the first round; a right Answer scores and opens the next,
 * while Tick counts the gauge down and ends the game at zero. The colours and score text are
 * recomputed only when a round starts or the game ends, so a caller reads them again after each of
 * these. Calls that come while time is not running are ignored, which lets input arrive late
 * without harm to the score.
 */
#include "game/ribbongame.h"

#include <QDateTime>

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

QColor Inverse(const QColor &colour) {
    return QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
}

} // namespace

// The high scores are copied, so the caller has to fetch them back through BestScores. The refresh
// gives Look valid colours before any game has started.
RibbonGame::RibbonGame(const HighScores &highScores, RandomSource random)
    : m_random(std::move(random))
    , m_highScores(highScores) {
    for (int k = 0; k < kPictureCount; ++k)
        m_pictures[static_cast<std::size_t>(k)] = k;
    for (int k = 0; k < kButtonCount; ++k)
        m_buttonLefts[static_cast<std::size_t>(k)] = ButtonLeft(k);
    RefreshScoreLine();
}

// Halves round away from zero: 2.5 gives "3" and -2.5 gives "-3".
QString RibbonGame::WholeText(double value) {
    return QString::number(std::llround(value));
}

// A result outside [0, bound) from the supplied source becomes 0, so callers may index with it
// unchecked. A bound of 1 draws nothing.
int RibbonGame::Random(int bound) {
    if (bound <= 1)
        return 0;
    const int drawn = m_random ? m_random(bound) : static_cast<int>(m_generator.bounded(bound));
    return drawn < 0 || drawn >= bound ? 0 : drawn;
}

// Element k (counted from 1) swaps with one drawn from 1 to k: every order is as likely as any other.
template <typename T, std::size_t N> void RibbonGame::Shuffle(std::array<T, N> &items) {
    for (std::size_t k = 1; k <= N; ++k) {
        const auto r = static_cast<std::size_t>(Random(static_cast<int>(k))) + 1;
        std::swap(items[k - 1], items[r - 1]);
    }
}

// The orders are put back first because Shuffle works on whatever the last game left; this way a
// game depends only on its draws.
void RibbonGame::Start() {
    for (int k = 0; k < kPictureCount; ++k)
        m_pictures[static_cast<std::size_t>(k)] = k;
    for (int k = 0; k < kButtonCount; ++k)
        m_buttonLefts[static_cast<std::size_t>(k)] = ButtonLeft(k);
    if (!m_random)
        m_generator.seed(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    m_nameEntry.reset();
    m_score = 0;
    m_speed = kStartSpeed;
    m_multiplier = 1;
    m_round = 0;
    m_hard = false;
    m_paused = false;
    m_playing = true;
    StartRound();
}

void RibbonGame::StartRound() {
    // Has to run before the round and speed change below: the first round shows "Round : 0" and
    // speed 255, a white window.
    RefreshScoreLine();
    m_buttonEnabled.fill(true);
    m_gaugeMaximum = m_speed;
    m_gaugePosition = m_speed;

    for (int k = 0; k < kButtonCount; ++k) {
        m_columns[static_cast<std::size_t>(k)] = ColumnLeft(k);
        m_rows[static_cast<std::size_t>(k)] = RowTop(k);
    }
    Shuffle(m_pictures);
    Shuffle(m_columns);
    Shuffle(m_rows);
    if (m_hard)
        Shuffle(m_buttonLefts);

    // The first `m_answer` elements of three shuffled lists are taken, so no two ribbons share a
    // picture, column or row, and none overlap. The bonus ribbon appears only when it falls within
    // that stretch.
    m_answer = Random(kButtonCount) + 1;
    m_shown.clear();
    for (int k = 0; k < m_answer; ++k) {
        const auto at = static_cast<std::size_t>(k);
        m_shown.append({m_pictures[at], m_columns[at], m_rows[at]});
    }

    m_round += 1;
    // Round n lasts 256 - n ticks, down to 10 from round 246 on. Round 51 still has 205 ticks but
    // lowers the speed to 204, which turns the game hard.
    m_speed = std::max(kFastestSpeed, m_speed - 1);
    if (m_speed < kHardSpeed && !m_hard) {
        // Red for the rest of this round: from the next one on, the buttons change places.
        m_look.window = QColor(255, 0, 0);
        m_look.gaugeForeground = Inverse(m_look.window);
        m_hard = true;
    }
}

void RibbonGame::RefreshScoreLine() {
    m_look.scoreText = u"Score : "_s + WholeText(m_score) + u" | Round : "_s + WholeText(m_round);
    const int shade = m_speed & 0xFF;
    m_look.window = QColor(shade, shade, shade);
    m_look.gaugeForeground = Inverse(m_look.window);
    m_look.scoreBackground = m_score > m_highScores[2].score ? QColor(255, 0, 0) : m_look.window;
    m_look.scoreForeground = Inverse(m_look.scoreBackground);
}

bool RibbonGame::ButtonEnabled(int number) const {
    return number >= 1 && number <= kButtonCount && m_buttonEnabled[static_cast<std::size_t>(number - 1)];
}

RibbonGame::AnswerResult RibbonGame::Answer(int number) {
    if (!TimeRuns() || !ButtonEnabled(number))
        return AnswerResult::Ignored;
    // Read before StartRound refills the gauge. At position 200 with the bonus, a right answer
    // wins 400 and a wrong one loses 1200, so the score can go below zero.
    const double points = static_cast<double>(m_gaugePosition) * m_multiplier;
    m_multiplier = 1;
    if (number == m_answer) {
        m_score += points;
        StartRound();
        return AnswerResult::Right;
    }
    m_score -= points * kWrongFactor;
    m_buttonEnabled[static_cast<std::size_t>(number - 1)] = false;
    return AnswerResult::Wrong;
}

void RibbonGame::Bonus() {
    // The ribbons stay on show after a game; clicking them then is worth nothing.
    if (TimeRuns())
        m_multiplier = 2;
}

bool RibbonGame::Tick() {
    if (!TimeRuns())
        return false;
    m_gaugePosition = std::max(0, m_gaugePosition - 1);
    if (m_gaugePosition > 0)
        return false;
    // EndGame clears `m_playing`, so this returns true once per game and later ticks do nothing.
    EndGame();
    return true;
}

void RibbonGame::EndGame() {
    m_playing = false;
    m_paused = false;
    m_multiplier = 1;
    m_buttonEnabled.fill(false);

    // Strictly better only: equalling a high score does not take its place.
    HighScores &best = m_highScores;
    const HighScore entry{m_score, m_round, QString()};
    // Relies on the table being sorted, best first, and moves the entry up one place at a time.
    // With 500, 300, 100 and a score of 400, bronze becomes 400, then 300 moves down and 400 takes
    // silver, leaving 500, 400, 300 and place 1 to be named.
    if (m_score > best[2].score) {
        best[2] = entry;
        m_nameEntry = 2;
        if (m_score > best[1].score) {
            best[2] = best[1];
            best[1] = entry;
            m_nameEntry = 1;
            if (m_score > best[0].score) {
                best[1] = best[0];
                best[0] = entry;
                m_nameEntry = 0;
            }
        }
    }
    RefreshScoreLine();
}

bool RibbonGame::Pause() {
    if (!m_playing)
        return false;
    m_paused = true;
    return true;
}

void RibbonGame::Resume() {
    m_paused = false;
}

bool RibbonGame::SetHighScoreName(int place, const QString &name) {
    // Matching the waiting place also keeps the index below within the table, since EndGame sets
    // only 0, 1 or 2.
    if (!m_nameEntry || *m_nameEntry != place || name.isEmpty())
        return false;
    m_highScores[static_cast<std::size_t>(place)].name = name;
    m_nameEntry.reset();
    return true;
}
