#pragma once

#include "base/progress.h"

#include <QCursor>
#include <QElapsedTimer>

#include <functional>

class LoadingPanel;

// Shows a long operation's progress on the loading panel, with the wait cursor while it runs.
class LoadingPresenter final : public Progress {
public:
    /// `waitCursor` gives the cursor shown while an operation runs (the game's, once it is loaded).
    LoadingPresenter(LoadingPanel &panel, std::function<QCursor()> waitCursor);
    ~LoadingPresenter() override;

    void Start(int maximum) override;
    void Step(int steps) override;
    void ShowNickname(const QString &nick) override;
    void BeginPublishing(const QString &nick) override;
    void EndPublishing() override;
    void Finish() override;

    /// A fill of the window: the panel in front again, its gauge where the fetch left it.
    void Resume();
    /// One step of a fill (a picture shown, a row inserted); see the definition.
    void FillStep();
    /// The panel hidden at the end of a fill; the cursor stays until the operation finishes.
    void Hide();

private:
    void RestoreCursor();

    LoadingPanel &m_panel;
    std::function<QCursor()> m_waitCursor;
    bool m_cursorShown = false;
    // Fill steps counted but not drawn yet, and when the gauge was last drawn.
    static constexpr int kStepRepaintMilliseconds = 16;
    int m_pendingSteps = 0;
    QElapsedTimer m_stepClock;
};
