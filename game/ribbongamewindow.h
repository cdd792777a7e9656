#pragma once

#include "game/ribbongame.h"

#include <QDialog>
#include <QList>

#include <array>

class PictureWidget;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class Settings;

// The ribbon game's window (frmRibbonGame): the nineteen ribbons, the number buttons, the time gauge, the score
// line, the high scores and the pause panel over the rules of RibbonGame. The high scores are read from the
// settings when it opens and written back whenever it closes.
class RibbonGameWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RibbonGameWindow)

public:
    explicit RibbonGameWindow(Settings &settings, QWidget *parent = nullptr, RibbonGame::RandomSource random = {});

    const RibbonGame &Game() const { return m_game; }

    /// FormCloseQuery: the high scores go back to the settings, and the window closes whatever happened.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Place {
        PictureWidget *medal = nullptr;
        QLabel *score = nullptr;
        QLabel *rounds = nullptr;
        QLineEdit *name = nullptr;
    };

    void BuildPlayfield();
    void BuildHighScores();
    void BuildPause();

    void bbtnStartClick();
    void sbNumberClick(int number);
    void img19Click();
    void tmrDelayTimer();
    void PauseGame();
    void pnlPauseClick();
    void edNameExit(QLineEdit *field);

    void ShowHighScores();
    /// Ribbons, buttons, gauge and score line as the game stands now.
    void ShowGame();
    void ApplyLook();
    void SetNameEntry(std::optional<int> place);

    Settings &m_settings;
    RibbonGame m_game;
    QTimer *m_timer = nullptr;
    std::array<PictureWidget *, RibbonGame::kPictureCount> m_ribbons{};
    std::array<QToolButton *, RibbonGame::kButtonCount> m_buttons{};
    QProgressBar *m_gauge = nullptr;
    QLineEdit *m_score = nullptr;
    QPushButton *m_quit = nullptr;
    QWidget *m_highScorePanel = nullptr;
    std::array<Place, 3> m_places{};
    QPushButton *m_start = nullptr;
    QWidget *m_pausePanel = nullptr;
    std::optional<int> m_nameEntry;
    QString m_appliedStyle;
};
