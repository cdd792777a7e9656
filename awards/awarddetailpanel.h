#pragma once

#include <QGroupBox>
#include <QList>

class PictureWidget;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class WebPictureLoader;
struct AwardDetail;
struct NextStepRow;
struct UnlockDetail;

// The selected award (gbBFHQ_4_selectedaward): the picture, name, last and first dates, description and next steps
// of the award or unlock picked last.
class AwardDetailPanel final : public QGroupBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AwardDetailPanel)

public:
    explicit AwardDetailPanel(WebPictureLoader &pictures, QWidget *parent = nullptr);

    /// Shows an award with its next steps; a badge decides whether the ribbon game is armed, a medal or a ribbon
    /// leaves that as it was.
    void ShowAward(const AwardDetail &detail);
    /// Shows an unlock: its unlocked picture, its name and description, no dates and no next steps.
    void ShowUnlock(const UnlockDetail &detail);
    /// Nothing selected: empty texts, the blank picture, the description across the panel, the game disarmed.
    void Clear();

    /// Ctrl+left click on the selected picture no longer opens the ribbon game.
    void DisarmRibbonGame() { m_ribbonGameArmed = false; }

signals:
    /// Ctrl+left click on the selected picture while the game is armed.
    void RibbonGameRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowNextSteps(const QList<NextStepRow> &rows);
    /// The description under the picture beside the next steps, or across the panel when there are none.
    void SetDescriptionWide(bool wide);

    WebPictureLoader &m_pictures;
    QGridLayout *m_layout = nullptr;
    PictureWidget *m_picture = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_lastAwarded = nullptr;
    QLineEdit *m_firstAwarded = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QTreeWidget *m_nextSteps = nullptr;
    bool m_ribbonGameArmed = false;
};
