/*
 * Draws pictures scaled to their control and loads them by key from a PictureStore. PictureWidget
 * keeps the original image and a scaled copy, which is made while painting and emptied when the
 * picture or the scaling changes. WebPictureLoader fetches a picture, shows it or a substitute,
 * and then reports by signals. Pictures the store refuses are queued in m_deferred, and a timer
 * loads them again once no reply is being waited for.
 */
#include "widgets/picturewidget.h"

#include "base/replywait.h"
#include "gamedata/picturestore.h"
#include "gamedata/resourcepictures.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

constexpr QSize kEmptyHint(16, 16);

// How often a deferred picture looks whether the wait that refused it is over.
constexpr int kDeferredRetryMilliseconds = 50;

// Tells whether a picture control still shows what it showed before.
qint64 ShownPictureKey(const QLabel *image) {
    // A PictureWidget does not set the label's own pixmap, so its image has to be asked instead.
    if (const auto *widget = qobject_cast<const PictureWidget *>(image))
        return widget->Picture().cacheKey();
    return image->pixmap().cacheKey();
}

// The application-starting cursor for as long as a picture is fetched, restored on every way out.
class StartingCursor {
public:
    // Qt stacks override cursors, so nested use takes back only its own.
    StartingCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor)); }
    ~StartingCursor() { QGuiApplication::restoreOverrideCursor(); }
    Q_DISABLE_COPY_MOVE(StartingCursor)
};

QImage FirstOf(const QList<QImage> &list) {
    return list.isEmpty() ? QImage() : list.constFirst();
}

} // namespace

PictureWidget::PictureWidget(QWidget *parent)
    : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    // Keeps the size of the picture from pushing the layout about.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void PictureWidget::SetPicture(const QImage &picture) {
    m_picture = picture;
    // paintEvent compares only sizes, so without this a new picture drawn at the same size would
    // show the old one.
    m_scaled = QPixmap();
    updateGeometry();
    update();
}

void PictureWidget::SetScaling(Scaling scaling) {
    m_scaling = scaling;
    m_scaled = QPixmap();
    update();
}

// An empty ratio switches height-for-width off again but leaves a vertical policy already set to
// Preferred.
void PictureWidget::SetAspectRatio(QSize ratio) {
    m_aspect = ratio;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(!ratio.isEmpty());
    if (!ratio.isEmpty())
        policy.setVerticalPolicy(QSizePolicy::Preferred);
    setSizePolicy(policy);
    updateGeometry();
}

bool PictureWidget::hasHeightForWidth() const {
    return !m_aspect.isEmpty();
}

int PictureWidget::heightForWidth(int width) const {
    // Multiplies before dividing to lose less in whole numbers: for 4:3 a width of 202 gives 606 /
    // 4 = 151. The -1 tells Qt there is no such height.
    return m_aspect.isEmpty() ? -1 : width * m_aspect.height() / m_aspect.width();
}

QSize PictureWidget::sizeHint() const {
    // A one-pixel picture asks for no more room than an empty control.
    return m_picture.isNull() || m_picture.size() == QSize(1, 1) ? kEmptyHint : m_picture.size();
}

QSize PictureWidget::minimumSizeHint() const {
    return kEmptyHint;
}

void PictureWidget::paintEvent(QPaintEvent *event) {
    QLabel::paintEvent(event); // frame and style sheet background
    if (m_picture.isNull())
        return;
    const QRect bounds = contentsRect();
    QSize size = m_picture.size();
    // Fit scales up as well as down; otherwise a picture is only shrunk when it does not fit. A
    // 400×200 picture in 100×100 becomes 100×50 and is drawn 25 below the top.
    if (m_scaling == Scaling::Fit || size.width() > bounds.width() || size.height() > bounds.height())
        size.scale(bounds.size(), Qt::KeepAspectRatio);
    if (size.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    // Scaling smoothly is costly, so the copy is reused until the drawn size changes.
    if (m_scaled.isNull() || m_scaled.deviceIndependentSize().toSize() != size) {
        // Scaled to device pixels: 100×50 at a ratio of 2 needs 200×100. A picture that already
        // has that size is used as it is.
        m_scaled =
            QPixmap::fromImage(m_picture.size() == size * ratio
                                   ? m_picture
                                   : m_picture.scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_scaled.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    const QPoint topLeft(bounds.left() + (bounds.width() - size.width()) / 2,
                         bounds.top() + (bounds.height() - size.height()) / 2);
    painter.drawPixmap(topLeft, m_scaled);
}

void PictureWidget::mousePressEvent(QMouseEvent *event) {
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void PictureWidget::mouseReleaseEvent(QMouseEvent *event) {
    // A click needs the left button both pressed and released inside the control; dragging out
    // before the release cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    // Comes last, so nothing of this widget is touched after the slots have run.
    if (click)
        emit Clicked();
}

WebPictureLoader::WebPictureLoader(PictureStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_blank(FirstOf(LoadImageList(ImageList::Pixel)))
    , m_fallback(FirstOf(LoadImageList(ImageList::DefaultImages)))
    , m_retry(new QTimer(this)) {
    m_retry->setInterval(kDeferredRetryMilliseconds);
    connect(m_retry, &QTimer::timeout, this, &WebPictureLoader::RetryDeferred);
}

bool WebPictureLoader::LoadWebPng(const QString &key, QLabel *image) {
    return Load(key, true, image);
}

bool WebPictureLoader::LoadWebJpeg(const QString &key, QLabel *image) {
    return Load(key, false, image);
}

void WebPictureLoader::ShowBlank(QLabel *image) const {
    ShowPicture(image, m_blank);
}

void WebPictureLoader::ShowPicture(QLabel *image, const QImage &picture) {
    if (!image)
        return;
    if (auto *widget = qobject_cast<PictureWidget *>(image))
        widget->SetPicture(picture);
    else
        image->setPixmap(QPixmap::fromImage(picture));
}

// Fetches and shows one picture, returning whether the store loaded it. A picture that was not
// loaded still changes the control, to the image the store supplied or else to m_fallback.
bool WebPictureLoader::Load(const QString &key, bool png, QLabel *image) {
    // The control's latest picture wins over one still waiting for it.
    m_deferred.erase(std::remove_if(m_deferred.begin(), m_deferred.end(),
                                    [image](const Deferred &deferred) { return deferred.image == image; }),
                     m_deferred.end());
    WebPicture picture;
    {
        // The inner scope restores the cursor before the signals below, whose slots may open a
        // dialog.
        StartingCursor cursor;
        picture = png ? m_store.LoadWebPng(key) : m_store.LoadWebJpeg(key);
        if (!picture.loaded && picture.image.isNull())
            picture.image = m_fallback;
        ShowPicture(image, picture.image);
    }
    if (picture.message) {
        if (picture.message->kind == PictureMessage::Kind::WarningDialog)
            emit Warning(picture.message->text);
        else
            emit StatusText(picture.message->text);
    }
    if (picture.refused && image) {
        // Notes what the control shows now, so that RetryDeferred can tell whether something else
        // has replaced it.
        m_deferred.append({image, key, png, ShownPictureKey(image)});
        m_retry->start();
    }
    if (picture.loaded)
        emit PictureShown();
    return picture.loaded;
}

void WebPictureLoader::RetryDeferred() {
    // The timer is left running, so the next look comes one interval later.
    if (IsWaitingForReply())
        return;
    m_retry->stop();
    // The queue is emptied first because Load changes m_deferred, and a picture refused again is
    // appended and restarts the timer.
    const QList<Deferred> deferred = std::exchange(m_deferred, {});
    for (const Deferred &picture : deferred) {
        // Skips a control that is gone or has been given another picture without going through
        // Load.
        if (picture.image && ShownPictureKey(picture.image) == picture.shown)
            Load(picture.key, picture.png, picture.image);
    }
}
