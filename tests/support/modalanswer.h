#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

/// Answers the next modal dialog as soon as it is open (the dialog runs its own event loop meanwhile): runs the
/// answer on it, then rejects it if the answer left it open, so a failed check inside the answer never leaves a
/// test waiting. Stops looking when destroyed.
class ModalAnswer final {
public:
    using Answer = std::function<void(QWidget *dialog)>;

    explicit ModalAnswer(Answer answer);
    ~ModalAnswer();
    ModalAnswer(const ModalAnswer &) = delete;
    ModalAnswer &operator=(const ModalAnswer &) = delete;

    bool Answered() const { return m_answered; }

    /// Presses a button of a message box; records its text and icon.
    static Answer Press(QMessageBox::StandardButton button, QString *text = nullptr, QMessageBox::Icon *icon = nullptr);

private:
    QTimer m_timer;
    Answer m_answer;
    bool m_answered = false;
};

/// Presses `button` on every message box that opens while it lives, recording their texts in order; for boxes
/// that may come one after another (start-up warnings).
class MessageBoxAnswers final {
public:
    explicit MessageBoxAnswers(QMessageBox::StandardButton button = QMessageBox::Ok);
    ~MessageBoxAnswers();
    MessageBoxAnswers(const MessageBoxAnswers &) = delete;
    MessageBoxAnswers &operator=(const MessageBoxAnswers &) = delete;

    const QStringList &Texts() const { return m_texts; }
    /// What the sound player was playing when each box opened (see `SetProbe`).
    const QStringList &Probes() const { return m_probes; }
    /// Called as each box opens; its result is kept in Probes.
    void SetProbe(std::function<QString()> probe) { m_probe = std::move(probe); }

private:
    QTimer m_timer;
    QMessageBox::StandardButton m_button;
    QStringList m_texts;
    QStringList m_probes;
    std::function<QString()> m_probe;
};
