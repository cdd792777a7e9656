#include "shell/loadingpresenter.h"

#include "shell/loadingpanel.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <utility>

LoadingPresenter::LoadingPresenter(LoadingPanel &panel, std::function<QCursor()> waitCursor)
    : m_panel(panel)
    , m_waitCursor(std::move(waitCursor)) {}

LoadingPresenter::~LoadingPresenter() {
    RestoreCursor();
}

void LoadingPresenter::Start(int maximum) {
    m_pendingSteps = 0;
    if (!m_cursorShown) {
        QGuiApplication::setOverrideCursor(m_waitCursor ? m_waitCursor() : QCursor(Qt::WaitCursor));
        m_cursorShown = true;
    }
    m_panel.Start(maximum);
}

void LoadingPresenter::Step(int steps) {
    steps += std::exchange(m_pendingSteps, 0);
    if (m_panel.isVisibleTo(m_panel.window()) && steps > 0)
        m_panel.Advance(steps);
}

void LoadingPresenter::ShowNickname(const QString &nick) {
    m_panel.SetNickname(nick);
    m_panel.repaint();
}

void LoadingPresenter::BeginPublishing(const QString &nick) {
    m_panel.BeginPublishing(nick);
}

void LoadingPresenter::EndPublishing() {
    m_panel.EndPublishing();
}

void LoadingPresenter::Finish() {
    m_panel.SetNickname(QString());
    RestoreCursor();
    m_panel.hide();
}

void LoadingPresenter::Resume() {
    m_panel.Resume(LoadingPanel::kGaugeMaximum);
}

// Every picture shown and every list row inserted is one step of a fill that lets the window repaint. A fill's steps
// come far faster than a screen refreshes: each is counted, but the gauge is drawn and pending events run at most
// once a frame, so the window keeps up with the user without the fill spending its time on repaints.
void LoadingPresenter::FillStep() {
    if (m_panel.isVisibleTo(m_panel.window()))
        ++m_pendingSteps;
    if (m_stepClock.isValid() && m_stepClock.elapsed() < kStepRepaintMilliseconds)
        return;
    Step(0);
    // Input too, so a click during the fill reaches the window now, while what it could start is still off.
    QCoreApplication::processEvents();
    m_stepClock.start();
}

void LoadingPresenter::Hide() {
    m_panel.hide();
}

void LoadingPresenter::RestoreCursor() {
    if (m_cursorShown) {
        QGuiApplication::restoreOverrideCursor();
        m_cursorShown = false;
    }
}
