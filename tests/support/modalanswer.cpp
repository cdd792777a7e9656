/*
 * Answers modal dialogs from a polling timer, which keeps firing inside the nested event loop that
 * a blocking exec runs. ModalAnswer handles the first visible modal widget and then stops;
 * MessageBoxAnswers goes on answering message boxes for as long as it lives.
 */
#include "tests/support/modalanswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>

namespace {
constexpr int kPollMilliseconds = 10;

// Rejects a dialog just when it is still visible, so the result of a button already pressed
// stands.
void CloseIfOpen(QWidget *dialog) {
    if (auto *open = qobject_cast<QDialog *>(dialog); open && open->isVisible())
        open->reject();
}
} // namespace

ModalAnswer::ModalAnswer(Answer answer)
    : m_answer(std::move(answer)) {
    m_timer.setInterval(kPollMilliseconds);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before the answer runs, as the answer may open an event loop in which another
        // tick would answer again.
        m_timer.stop();
        m_answered = true;
        // The answer may delete the dialog; the guard then turns null.
        const QPointer<QWidget> guard(dialog);
        m_answer(dialog);
        if (guard)
            CloseIfOpen(guard);
    });
    m_timer.start();
}

ModalAnswer::~ModalAnswer() = default;

ModalAnswer::Answer ModalAnswer::Press(QMessageBox::StandardButton button, QString *text, QMessageBox::Icon *icon) {
    return [button, text, icon](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box)
            return;
        if (text)
            *text = box->text();
        if (icon)
            *icon = box->icon();
        if (QAbstractButton *pressed = box->button(button))
            pressed->click();
    };
}

MessageBoxAnswers::MessageBoxAnswers(QMessageBox::StandardButton button)
    : m_button(button) {
    m_timer.setInterval(kPollMilliseconds);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        // Marked before the probe and the click, so a tick during either skips this box.
        box->setProperty("answered", true);
        m_texts.append(box->text());
        if (m_probe)
            m_probes.append(m_probe());
        if (QAbstractButton *pressed = box->button(m_button))
            pressed->click();
        CloseIfOpen(box);
    });
    m_timer.start();
}

MessageBoxAnswers::~MessageBoxAnswers() = default;
