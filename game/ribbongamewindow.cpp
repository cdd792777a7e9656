/*
 * Puts the ribbon game on screen and feeds it clicks, keys and timer ticks. Each handler passes
 * its input to the RibbonGame object and then copies the new state back into the widgets, so the
 * rules and the score live there and not here. The timer runs only while the game's time does: a
 * right answer restarts it, and pausing or the end of a game stops it. After a new high score the
 * window waits for a name, and `m_nameEntry` blocks the next start until one is given. Closing by
 * any route through done writes the high scores to the settings.
 */
#include "game/ribbongamewindow.h"

#include "widgets/namedwidget.h"
#include "widgets/picturewidget.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The playfield is fitted to RibbonGame's grid: the last column starts at 572 and ends at 636,
// inside the width of 642, and the last row starts at 227 and ends at 249, above the bottom line
// at 256.
constexpr QSize kClientSize(642, 285);
constexpr QSize kRibbonSize(64, 22);
constexpr int kBottomTop = 256;
constexpr int kButtonSide = 25;
constexpr QRect kScoreLine(4, kBottomTop, 184, kButtonSide);
constexpr QRect kGauge(462, kBottomTop + 3, 100, 19);
constexpr QRect kQuit(570, kBottomTop - 1, 68, kButtonSide + 2);
constexpr QRect kHighScorePanel(171, 18, 300, 216);
const char *const kTagProperty = "tag";

// In the order of the high score table. The names also form the widgets' object names and, in
// lower case, the medal pictures' names, and ApplyLook builds a style selector from them, so a
// change here has to be matched there.
const std::array<QString, 3> kPlaceNames{u"Gold"_s, u"Silver"_s, u"Bronze"_s};

QString Rgb(const QColor &colour) {
    return colour.name(QColor::HexRgb);
}

QImage GamePicture(const QString &name) {
    return QImage(u":/ribbongame/"_s + name);
}

} // namespace

// The game copies the high scores out of the settings here. `m_settings` is a reference used again
// in done, so the settings have to outlive the window.
RibbonGameWindow::RibbonGameWindow(Settings &settings, QWidget *parent, RibbonGame::RandomSource random)
    : QDialog(parent, Qt::Tool)
    , m_settings(settings)
    , m_game(settings.ReadHighScores(), std::move(random)) {
    setObjectName(u"frmRibbonGame"_s);
    setWindowTitle(u"Tamsel Ribbons Game"_s);
    setFixedSize(kClientSize);
    setModal(true);

    m_timer = new QTimer(this);
    m_timer->setObjectName(u"tmrDelay"_s);
    m_timer->setInterval(RibbonGame::kTickMilliseconds);
    // Each tick takes one point off the round's worth, so the 12 ms have to be kept closely; the
    // first round's 255 ticks then last about three seconds.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &RibbonGameWindow::tmrDelayTimer);

    // The three Build calls come first because ShowHighScores and ShowGame use the widget pointers
    // they set.
    BuildPlayfield();
    BuildHighScores();
    BuildPause();
    ShowHighScores();
    ShowGame();
    m_start->setFocus();
}

void RibbonGameWindow::BuildPlayfield() {
    for (int i = 0; i < RibbonGame::kPictureCount; ++i) {
        auto *ribbon = NamedWidget<PictureWidget>(this, u"img%1"_s.arg(i + 1));
        ribbon->SetPicture(GamePicture(u"ribbon%1"_s.arg(i + 1)));
        ribbon->resize(kRibbonSize);
        ribbon->hide();
        m_ribbons[static_cast<std::size_t>(i)] = ribbon;
    }
    // Object names count from 1 and the array from 0, so index 18 is img19. It is the only ribbon
    // that reacts to a click.
    PictureWidget *bonus = m_ribbons[RibbonGame::kBonusPicture];
    bonus->setCursor(Qt::PointingHandCursor);
    connect(bonus, &PictureWidget::Clicked, this, &RibbonGameWindow::img19Click);

    for (int i = 0; i < RibbonGame::kButtonCount; ++i) {
        auto *button = NamedWidget<QToolButton>(this, u"sb%1"_s.arg(i + 1));
        button->setText(QString::number(i + 1));
        // Clicking a number leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setEnabled(false);
        button->setGeometry(RibbonGame::ButtonLeft(i), kBottomTop, kButtonSide, kButtonSide);
        // `i` is captured by value, so each button keeps its own number after the loop has moved
        // on.
        connect(button, &QToolButton::clicked, this, [this, i] { sbNumberClick(i + 1); });
        m_buttons[static_cast<std::size_t>(i)] = button;
    }

    m_gauge = NamedWidget<QProgressBar>(this, u"gTimer"_s);
    m_gauge->setGeometry(kGauge);
    m_gauge->setTextVisible(false);

    m_score = NamedWidget<QLineEdit>(this, u"edScore"_s);
    m_score->setGeometry(kScoreLine);
    m_score->setReadOnly(true);
    m_score->setFocusPolicy(Qt::NoFocus);
    m_score->setCursor(Qt::PointingHandCursor);
    // A line edit has no clicked signal, so the event filter watches for the mouse release that
    // pauses the game.
    m_score->installEventFilter(this);

    m_quit = NamedWidget<QPushButton>(this, u"bbtnQuit"_s);
    m_quit->setText(u"Quit"_s);
    // Push buttons in a dialog otherwise become the default when focused, and Return would then
    // close the window.
    m_quit->setAutoDefault(false);
    m_quit->setGeometry(kQuit);
    // reject ends in done, which saves the high scores before the window closes.
    connect(m_quit, &QPushButton::clicked, this, &QDialog::reject);
}

void RibbonGameWindow::BuildHighScores() {
    auto *panel = NamedWidget<QFrame>(this, u"pnlHighscores"_s);
    panel->setGeometry(kHighScorePanel);
    m_highScorePanel = panel;

    auto *title = NamedWidget<QLabel>(panel, u"lblTitleHighscores"_s);
    title->setText(u"Highscores"_s);
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(0, 6, kHighScorePanel.width(), 24);

    for (std::size_t i = 0; i < m_places.size(); ++i) {
        Place &place = m_places[i];
        // Rows are 40 pixels apart, at 38, 78 and 118; the last medal ends at 150, above the start
        // button at 172.
        const int top = 38 + static_cast<int>(i) * 40;
        const QString &suffix = kPlaceNames[i];
        place.medal = NamedWidget<PictureWidget>(panel, u"img"_s + suffix);
        place.medal->SetPicture(GamePicture(suffix.toLower()));
        place.medal->setGeometry(14, top, 32, 32);
        place.score = NamedWidget<QLabel>(panel, u"lbl"_s + suffix);
        place.score->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place.score->setGeometry(50, top + 4, 84, 24);
        place.rounds = NamedWidget<QLabel>(panel, u"lblRound"_s + suffix);
        place.rounds->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place.rounds->setGeometry(138, top + 4, 48, 24);
        place.name = NamedWidget<QLineEdit>(panel, u"ed"_s + suffix);
        place.name->setGeometry(192, top + 4, 98, 24);
        place.name->setReadOnly(true);
        place.name->setFocusPolicy(Qt::NoFocus);
        place.name->setProperty(kTagProperty, static_cast<int>(i) + 1);
        // The filter is how a name is taken, either on Return or when the field loses the focus.
        place.name->installEventFilter(this);
    }

    m_start = NamedWidget<QPushButton>(panel, u"bbtnStart"_s);
    m_start->setText(u"Start"_s);
    m_start->setDefault(true);
    m_start->setGeometry(100, 172, 100, 30);
    connect(m_start, &QPushButton::clicked, this, &RibbonGameWindow::bbtnStartClick);
}

void RibbonGameWindow::BuildPause() {
    auto *pause = NamedWidget<QLabel>(this, u"pnlPause"_s);
    pause->setText(u"PAUSE"_s);
    pause->setAlignment(Qt::AlignCenter);
    // Covers the whole client area, so the ribbons cannot be counted during a pause and any click
    // lands on the panel.
    pause->setGeometry(QRect(QPoint(0, 0), kClientSize));
    pause->setCursor(Qt::PointingHandCursor);
    pause->installEventFilter(this);
    pause->hide();
    m_pausePanel = pause;
}

void RibbonGameWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void RibbonGameWindow::bbtnStartClick() {
    // Start would drop the waiting place in the game and leave that score without a name.
    if (m_nameEntry)
        return; // the new high score's name comes first
    m_game.Start();
    m_highScorePanel->hide();
    ShowGame();
    // Starting a running timer restarts its interval, so the first tick comes a full 12 ms later.
    m_timer->start();
}

void RibbonGameWindow::sbNumberClick(int number) {
    const RibbonGame::AnswerResult result = m_game.Answer(number);
    if (result == RibbonGame::AnswerResult::Ignored)
        return;
    ShowGame();
    // Each round's time starts afresh; a wrong answer lets the round's time run on.
    if (result == RibbonGame::AnswerResult::Right)
        m_timer->start();
}

void RibbonGameWindow::img19Click() {
    // Only the weight of the button text can change here, so a full ShowGame is not needed.
    m_game.Bonus();
    ApplyLook();
}

void RibbonGameWindow::tmrDelayTimer() {
    // On an ordinary tick only the gauge moves, and the ribbons and style are left alone.
    const bool over = m_game.Tick();
    m_gauge->setValue(m_game.GaugePosition());
    if (!over)
        return;
    // Has to come before SetNameEntry: no place is waiting yet, so all three names are refreshed,
    // including those that moved down. ShowGame then stops the timer, because the game's time no
    // longer runs.
    ShowHighScores();
    ShowGame();
    m_highScorePanel->show();
    m_highScorePanel->raise();
    SetNameEntry(m_game.NameEntry());
}

void RibbonGameWindow::keyPressEvent(QKeyEvent *event) {
    // Shift is not in the mask, so a capital P pauses too, while shortcuts such as Ctrl+P go on to
    // the dialog.
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event->key() == Qt::Key_P && !(event->modifiers() & commands)) {
        PauseGame();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RibbonGameWindow::PauseGame() {
    if (!m_game.Pause())
        return;
    QApplication::beep();
    m_timer->stop();
    m_pausePanel->show();
    m_pausePanel->raise();
}

void RibbonGameWindow::pnlPauseClick() {
    m_pausePanel->hide();
    m_game.Resume();
    // Resume does not check for a running game, so this asks before starting the clock. The tick
    // cut short by the pause begins again in full.
    if (m_game.TimeRuns())
        m_timer->start();
}

void RibbonGameWindow::edNameExit(QLineEdit *field) {
    // Focus also leaves fields that wait for nothing, and a name just accepted brings a second
    // call when the focus moves on. Both end here.
    if (!m_nameEntry || field != m_places[static_cast<std::size_t>(*m_nameEntry)].name)
        return;
    // A name has to be typed: an empty field keeps the focus.
    if (!m_game.SetHighScoreName(*m_nameEntry, field->text().trimmed())) {
        // The focus change is still under way at this point, so taking it back waits for the event
        // loop. With `field` as context the call is dropped if the field is destroyed first.
        QTimer::singleShot(0, field, [field] { field->setFocus(); });
        return;
    }
    SetNameEntry(std::nullopt);
    // With no place waiting any more, this also replaces the typed text with the trimmed name the
    // game stored.
    ShowHighScores();
}

// Mouse releases and focus changes are acted on and still passed on; only Return in the field
// being named is swallowed. The score line is a line edit too, hence the comparisons with
// `m_score`.
bool RibbonGameWindow::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_score)
            PauseGame();
        else if (watched == m_pausePanel)
            pnlPauseClick();
    } else if (event->type() == QEvent::FocusOut) {
        if (auto *field = qobject_cast<QLineEdit *>(watched); field && field != m_score)
            edNameExit(field);
    } else if (event->type() == QEvent::KeyPress) {
        // Return gives the name; taken here, it does not go on to press the start button.
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *field = qobject_cast<QLineEdit *>(watched);
        if (field && field != m_score && !field->isReadOnly() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            edNameExit(field);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RibbonGameWindow::ShowHighScores() {
    const HighScores &best = m_game.BestScores();
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        m_places[i].score->setText(RibbonGame::WholeText(best[i].score));
        m_places[i].rounds->setText(RibbonGame::WholeText(best[i].rounds) + u' ');
        // The field being named is skipped, so that a refresh does not wipe what the player is
        // typing.
        if (!m_nameEntry || static_cast<std::size_t>(*m_nameEntry) != i)
            m_places[i].name->setText(best[i].name);
    }
}

void RibbonGameWindow::ShowGame() {
    // All are hidden first because Shown lists only the current round's ribbons and says nothing
    // of those from the last one.
    for (PictureWidget *ribbon : m_ribbons)
        ribbon->hide();
    for (const RibbonPlacement &placed : m_game.Shown()) {
        PictureWidget *ribbon = m_ribbons[static_cast<std::size_t>(placed.picture)];
        ribbon->move(placed.left, placed.top);
        ribbon->show();
    }
    for (int i = 0; i < RibbonGame::kButtonCount; ++i) {
        QToolButton *button = m_buttons[static_cast<std::size_t>(i)];
        button->move(m_game.ButtonLefts()[static_cast<std::size_t>(i)], kBottomTop);
        button->setEnabled(m_game.ButtonEnabled(i + 1));
    }
    // A progress bar whose range is 0 to 0 shows a busy animation, so the maximum is kept at 1 or
    // more.
    m_gauge->setRange(0, std::max(1, m_game.GaugeMaximum()));
    m_gauge->setValue(m_game.GaugePosition());
    m_score->setText(m_game.Look().scoreText);
    ApplyLook();
    // This is where the timer stops once a game has ended, so ShowGame has to follow the tick that
    // ends it.
    if (!m_game.TimeRuns())
        m_timer->stop();
}

void RibbonGameWindow::SetNameEntry(std::optional<int> place) {
    if (m_nameEntry) {
        QLineEdit *field = m_places[static_cast<std::size_t>(*m_nameEntry)].name;
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
    }
    // Set before any focus moves below: losing the focus calls edNameExit, which must already find
    // the old place closed.
    m_nameEntry = place;
    m_start->setEnabled(!m_nameEntry);
    if (m_nameEntry) {
        QLineEdit *field = m_places[static_cast<std::size_t>(*m_nameEntry)].name;
        field->clear();
        field->setReadOnly(false);
        field->setFocusPolicy(Qt::StrongFocus);
        field->setFocus();
    } else {
        m_start->setFocus();
    }
    ApplyLook();
}

void RibbonGameWindow::ApplyLook() {
    const RibbonGameLook &look = m_game.Look();
    // Placeholders: %1 window colour, %2 weight of the number buttons, %3 gauge colour, %4 and %5
    // score line. All are replaced in one pass, and %1 and %3 are used twice.
    QString style = uR"(
QDialog#frmRibbonGame { background-color: %1; }
#frmRibbonGame QLabel { background: transparent; color: black; }
#frmRibbonGame QToolButton {
    background-color: #e6e6e6; color: black; border: 1px solid #7a7a7a; font-weight: %2;
}
#frmRibbonGame QToolButton:disabled { background-color: #cfcfcf; color: #8a8a8a; }
#frmRibbonGame QPushButton {
    background-color: #e6e6e6; color: black; border: 1px solid #7a7a7a; padding: 3px 10px;
}
#frmRibbonGame QPushButton:default { border: 2px solid #2a2a2a; }
#frmRibbonGame QPushButton:disabled { color: #8a8a8a; }
QProgressBar#gTimer { background-color: %1; border: 1px solid %3; }
QProgressBar#gTimer::chunk { background-color: %3; }
QLineEdit#edScore { background-color: %4; color: %5; border: 1px solid #7a7a7a; padding: 1px 4px; }
QFrame#pnlHighscores { background-color: white; border: 1px solid #7a7a7a; }
QLabel#lblTitleHighscores { font-size: 12pt; font-weight: bold; }
#pnlHighscores QLineEdit { background: transparent; color: black; border: none; padding: 1px 2px; }
QLabel#pnlPause { background-color: white; color: black; font-size: 32pt; font-weight: bold; }
)"_s.arg(Rgb(look.window), m_game.ButtonsBold() ? u"bold"_s : u"normal"_s, Rgb(look.gaugeForeground),
         Rgb(look.scoreBackground), Rgb(look.scoreForeground));
    if (m_nameEntry) {
        // The place to name stands out as a sunken field.
        style += u"#pnlHighscores QLineEdit#ed%1 { background: white; border: 2px inset #8a8a8a; }\n"_s.arg(
            kPlaceNames[static_cast<std::size_t>(*m_nameEntry)]);
    }
    // Setting a style sheet makes Qt restyle every child widget, so an unchanged one is not
    // applied again.
    if (style != m_appliedStyle) {
        m_appliedStyle = style;
        setStyleSheet(style);
    }
}

// A game still running is dropped, since a score joins the table only when its time runs out.
void RibbonGameWindow::done(int result) {
    m_timer->stop();
    if (m_nameEntry) {
        // A name typed but not yet confirmed is kept all the same.
        m_game.SetHighScoreName(*m_nameEntry, m_places[static_cast<std::size_t>(*m_nameEntry)].name->text().trimmed());
        // Cleared before the window hides, so that the focus lost in hiding does not ask for the
        // name again. An empty name is refused by the game, and the score is then saved without
        // one.
        m_nameEntry.reset();
    }
    m_settings.WriteHighScores(m_game.BestScores());
    QDialog::done(result);
}
