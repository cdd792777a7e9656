/*
 * Shows a resource picture beside the pointer and hides it again. Each hover resolves the key to a
 * resource name, takes the decoded pixmap from a cache, resizes the panel to it and then asks the
 * placement object where to go and whether to show. Hiding by timer and hiding by HidePanel are
 * reported to that object separately.
 */
#include "widgets/thumbnailpanel.h"

#include "gamedata/resourcepictures.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ThumbnailPanel::ThumbnailPanel(QWidget *window)
    : QFrame(window) {
    setObjectName(u"pnlHint"_s);
    setFrameShape(QFrame::NoFrame);
    m_image = new QLabel(this);
    m_image->setObjectName(u"imgThumbnail"_s);
    m_image->setScaledContents(false);
    // The pointer reaching the picture hides the panel: it must not take the events meant for the panel.
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_image);

    m_autoHide = new QTimer(this);
    m_autoHide->setObjectName(u"tmrHintAutoHide"_s);
    m_autoHide->setSingleShot(true);
    m_autoHide->setInterval(ThumbnailPlacement::kAutoHideDelay);
    connect(m_autoHide, &QTimer::timeout, this, &ThumbnailPanel::AutoHide);
    // An explicit hide keeps the panel from appearing together with its parent window.
    hide();
}

void ThumbnailPanel::ShowResourceThumbnail(const QString &key, const QPoint &mouse, bool showHint,
                                           std::optional<ThumbnailPlacement::RowBand> row) {
    const std::optional<QString> name = ThumbnailPlacement::ResourceName(key, showHint);
    // No name leaves a panel already on screen, and its running timer, as they are.
    if (!name)
        return;
    m_autoHide->stop();
    const QString cacheKey = name->toLower();
    auto decoded = m_decoded.constFind(cacheKey);
    if (decoded == m_decoded.constEnd()) {
        QImage picture;
        // A failed load is cached as a null pixmap, so a missing resource is looked up once but
        // still reported on every hover.
        decoded =
            m_decoded.insert(cacheKey, LoadResourceJpeg(*name, picture) ? QPixmap::fromImage(picture) : QPixmap());
    }
    if (decoded->isNull()) {
        emit StatusText(u"Unknown ressource..."_s);
    } else if (decoded->cacheKey() != m_picture.cacheKey()) {
        m_picture = *decoded;
        m_image->setPixmap(m_picture);
        setFixedSize(m_picture.size());
    }
    // Null only until a first picture has loaded; after that an unknown key goes on with the
    // previous picture.
    if (m_picture.isNull())
        return;
    // The panel must already have the new picture's size here, since the position is worked out
    // from size().
    const ThumbnailPlacement::Move move = m_placement.Hover(mouse, size(), parentWidget()->size(), row);
    // The local variable hides QWidget::move(), hence the explicit this.
    this->move(move.position);
    if (move.show) {
        show();
        raise();
        // Each hover that shows the panel restarts the full delay.
        m_autoHide->start();
    }
}

void ThumbnailPanel::HidePanel() {
    m_autoHide->stop();
    hide();
    m_placement.Hidden();
}

void ThumbnailPanel::enterEvent(QEnterEvent *event) {
    QFrame::enterEvent(event);
    HidePanel();
}

// Reports AutoHidden() rather than Hidden(), so the placement can tell a timeout from a dismissal.
void ThumbnailPanel::AutoHide() {
    hide();
    m_autoHide->stop();
    m_placement.AutoHidden();
}
