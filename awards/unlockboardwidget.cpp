/*
 * Builds two group boxes of unlock pictures from the Unlocks() table and later fills them from a
 * computed board. The pictures are created once and kept in table order in m_pictures; Fill pairs
 * them with the board's entries purely by position. Clicks send the picture's object name, while
 * mouse movement requests a kit thumbnail.
 */
#include "awards/unlockboardwidget.h"

#include "awards/unlocks.h"
#include "widgets/namedwidget.h"
#include "widgets/picturewidget.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize kMinimumPicture(40, 40);
// The hover thumbnail of an unlock shows its kit, which the picture's tag holds.
const char *const kTagProperty = "tag";

} // namespace

UnlockBoardWidget::UnlockBoardWidget(QWidget *parent)
    : QWidget(parent) {
    setObjectName(u"pnlUnlocks"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QHBoxLayout *row = nullptr;
    for (const Unlock &unlock : Unlocks()) {
        // A reference to the pointer, so creating the box below also stores it in m_boxes. The row
        // belongs to the box created last, so the table must list the unlocks of one box together.
        QGroupBox *&box = m_boxes[unlock.boxName == u"gbUNLOCK_unlocks" ? 0 : 1];
        if (!box) {
            box = NamedGroupBox(this, unlock.boxName, u"UNLOCK_unlocks"_s);
            row = new QHBoxLayout(box);
            row->setContentsMargins(6, 6, 6, 6);
            row->setSpacing(4);
            layout->addWidget(box);
        }
        auto *picture = NamedWidget<PictureWidget>(box, unlock.controlName);
        picture->setMinimumSize(kMinimumPicture);
        picture->SetAspectRatio(QSize(1, 1));
        picture->setCursor(Qt::PointingHandCursor);
        picture->setProperty(kTagProperty, unlock.kitIndex);
        connect(picture, &PictureWidget::Clicked, this, [this, picture] { emit UnlockClicked(picture->objectName()); });
        // Without tracking, Qt sends move events only while a button is held, and hovering would
        // request no thumbnail.
        picture->setMouseTracking(true);
        picture->installEventFilter(this);
        row->addWidget(picture, 1);
        m_pictures.append(picture);
    }
}

// The index runs on across groups: if group 0 has 7 pictures, group 1 starts at m_pictures index
// 7. The board must therefore keep the order of Unlocks().
void UnlockBoardWidget::Fill(const UnlockBoard &board, WebPictureLoader &pictures) {
    qsizetype index = 0;
    for (std::size_t g = 0; g < board.groups.size(); ++g) {
        const UnlockGroup &group = board.groups[g];
        for (const UnlockPicture &shown : group.pictures) {
            if (index >= m_pictures.size())
                return;
            PictureWidget *picture = m_pictures.at(index++);
            pictures.LoadWebJpeg(shown.pictureKey, picture);
            picture->setToolTip(shown.hint);
            picture->setAccessibleName(shown.hint);
        }
        m_boxes[g]->setTitle(group.caption);
    }
}

bool UnlockBoardWidget::eventFilter(QObject *watched, QEvent *event) {
    auto *picture = qobject_cast<PictureWidget *>(watched);
    if (picture && event->type() == QEvent::MouseMove) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A picture tagged 3 requests "k3", again on each move, with the pointer's position in
        // screen coordinates.
        emit ThumbnailRequested(u"k"_s + QString::number(picture->property(kTagProperty).toInt()),
                                picture->mapToGlobal(mouse->position().toPoint()));
    }
    return QWidget::eventFilter(watched, event);
}
