#pragma once

#include <QList>
#include <QWidget>

#include <array>

class PictureWidget;
class QGroupBox;
class WebPictureLoader;
struct UnlockBoard;

// The two unlock boards, the game's (gbUNLOCK_unlocks) and the expansion's (gbSFUNLOCK_unlocks), each its seven
// weapons in one row, unlocked or locked, with a counted caption. A click names the unlock by its picture's name.
class UnlockBoardWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UnlockBoardWidget)

public:
    explicit UnlockBoardWidget(QWidget *parent = nullptr);

    void Fill(const UnlockBoard &board, WebPictureLoader &pictures);

signals:
    /// imgUnlock followed by the unlock id.
    void UnlockClicked(const QString &controlName);
    /// The pointer is over an unlock: the thumbnail of its kit ("k" and the kit index) is to show beside it.
    void ThumbnailRequested(const QString &thumbnail, const QPoint &globalPosition);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::array<QGroupBox *, 2> m_boxes{};
    QList<PictureWidget *> m_pictures; // in `UnlockIds` order
};
