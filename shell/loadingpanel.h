#pragma once

#include <QFrame>

#include <optional>

class QLabel;
class QProgressBar;

// The loading panel pnlLoading: shown centred over its parent while a fetch or a fill runs, with the gauge gLoad,
// the caption lblLoad, the player's nickname and the background picture imgLoad.
class LoadingPanel final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoadingPanel)

public:
    static constexpr int kGaugeMaximum = 250;

    explicit LoadingPanel(QWidget *parent);

    QProgressBar *Gauge() const { return m_gauge; }
    QLabel *Caption() const { return m_caption; }

    /// Gauge back to 0 with the given maximum; the panel comes to the front, visible and painted.
    void Start(int maximum = kGaugeMaximum);
    /// The panel to the front, visible and painted, with the gauge's maximum set and its progress kept.
    void Resume(int maximum = kGaugeMaximum);
    /// Moves the gauge on, never past its maximum, and repaints it.
    void Advance(int steps = 1);
    void SetNickname(const QString &nick);
    void SetBackground(const QPixmap &picture);
    /// While the stats are published: the caption "FTP" and the nickname without the gauge, the panel to the
    /// front, visible and painted.
    void BeginPublishing(const QString &nick);
    /// The caption of before and the gauge back, the nickname emptied, the panel hidden.
    void EndPublishing();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Recentre();

    QLabel *m_background = nullptr;
    QLabel *m_caption = nullptr;
    QLabel *m_nick = nullptr;
    QProgressBar *m_gauge = nullptr;
    // The caption BeginPublishing replaced, while it is replaced.
    std::optional<QString> m_captionBeforePublishing;
};
