/*
 * Paints the whole splash picture once, into a pixmap, and shows it in a fixed-size frameless
 * window. SplashPicture builds the image in layers from back to front, so the order of its drawing
 * steps decides what covers what. The constructor runs it before anything else of its own, and
 * paintEvent then only copies the result. The version text is not part of the picture but a child
 * label lying over it. As pixmaps and screens are used, the Qt application object must exist
 * first.
 */
#include "shell/splashwindow.h"

#include "shell/versioninfo.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize kSplashSize(520, 300);
const QColor kInk(0x0d, 0x0f, 0x0b);
const QColor kOlive(0x2a, 0x2f, 0x22);
const QColor kKhaki(0xa8, 0x9f, 0x78);
const QColor kAmber(0xf0, 0xa0, 0x30);

// A rank chevron stack, the program's emblem.
void DrawEmblem(QPainter &p, const QPointF &centre, double scale) {
    // Saved and restored, so that the shift, the scale and the missing pen don't reach what the
    // caller draws next.
    p.save();
    p.translate(centre);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        QPainterPath chevron;
        // The tops lie at -18, -4 and 10, and each band is 8 units thick with its point 16 lower.
        // At scale 1.3 the 60-unit width becomes 78 pixels, so around x 78 the emblem covers 39 to
        // 117 and stays clear of the title at 130.
        const double y = -18 + i * 14;
        chevron.moveTo(-30, y);
        chevron.lineTo(0, y + 16);
        chevron.lineTo(30, y);
        chevron.lineTo(30, y + 8);
        chevron.lineTo(0, y + 24);
        chevron.lineTo(-30, y + 8);
        chevron.closeSubpath();
        // darker(100) would change nothing; the second and third chevrons use 130 and 160.
        p.setBrush(i == 0 ? kAmber : kAmber.darker(100 + i * 30));
        p.drawPath(chevron);
    }
    p.restore();
}

QPixmap SplashPicture() {
    // A new pixmap has undefined content, so the background fill below must cover all of it before
    // anything else is drawn.
    QPixmap picture(kSplashSize);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(kSplashSize));

    QLinearGradient background(area.topLeft(), area.bottomRight());
    background.setColorAt(0, kOlive);
    background.setColorAt(1, kInk);
    p.fillRect(area, background);

    // A faint map grid and a radar sweep behind the title.
    p.setPen(QPen(QColor(0xa8, 0x9f, 0x78, 22), 1));
    for (int x = 0; x < kSplashSize.width(); x += 26)
        p.drawLine(x, 0, x, kSplashSize.height());
    for (int y = 0; y < kSplashSize.height(); y += 26)
        p.drawLine(0, y, kSplashSize.width(), y);
    // The glow's radius of 170 reaches x 570, past the 520 pixels of the picture; the painter
    // clips the rest.
    const QPointF radar(400, 150);
    QRadialGradient glow(radar, 170);
    glow.setColorAt(0, QColor(0xf0, 0xa0, 0x30, 40));
    glow.setColorAt(1, Qt::transparent);
    p.setBrush(glow);
    p.setPen(Qt::NoPen);
    p.drawEllipse(radar, 170, 170);
    // Without this each ring would be filled with the glow again, and the layers would add up.
    p.setBrush(Qt::NoBrush);
    for (int r = 40; r <= 160; r += 40) {
        p.setPen(QPen(QColor(0xa8, 0x9f, 0x78, 60), 1));
        p.drawEllipse(radar, r, r);
    }
    p.setPen(QPen(QColor(0xf0, 0xa0, 0x30, 120), 1.5));
    // In radians. As y grows downwards, a negative angle points up: the beam ends near (532, 60),
    // just beyond the right edge.
    const double angle = -0.6;
    p.drawLine(radar, radar + QPointF(160 * std::cos(angle), 160 * std::sin(angle)));

    DrawEmblem(p, QPointF(78, 132), 1.3);

    QFont title(u"DejaVu Sans"_s);
    // Sized in pixels, not points, so that the text keeps fitting its fixed rectangle whatever the
    // screen's resolution.
    title.setPixelSize(46);
    title.setWeight(QFont::Black);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    p.setFont(title);
    p.setPen(QColor(0xe8, 0xe2, 0xc8));
    p.drawText(QRectF(130, 92, 380, 56), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8(SENTREL_PRODUCT_NAME).toUpper());

    QFont subtitle(u"DejaVu Sans"_s);
    subtitle.setPixelSize(13);
    subtitle.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(subtitle);
    p.setPen(kKhaki);
    p.drawText(QRectF(134, 148, 380, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8(SENTREL_FILE_DESCRIPTION).toUpper());

    p.setPen(QPen(kAmber, 2));
    p.drawLine(QPointF(134, 178), QPointF(300, 178));

    p.setPen(QPen(kKhaki.darker(140), 1));
    p.setBrush(Qt::NoBrush);
    // The half pixel puts the one-pixel line in the middle of a pixel row, so that antialiasing
    // doesn't smear it over two.
    p.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    p.drawRect(area.adjusted(5.5, 5.5, -5.5, -5.5));
    return picture;
}

} // namespace

SplashWindow::SplashWindow(const QString &fileVersion, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_picture(SplashPicture()) {
    setObjectName(u"frmSplashScreen"_s);
    setAttribute(Qt::WA_StyledBackground, false);
    setFixedSize(kSplashSize);
    setCursor(Qt::BusyCursor);

    auto *version = new QLabel(fileVersion, this);
    version->setObjectName(u"slblfxVersion"_s);
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Places the label at (300, 264), 20 pixels from the right edge and 16 from the bottom.
    version->setGeometry(kSplashSize.width() - 220, kSplashSize.height() - 36, 200, 20);

    // Needs the fixed size set above, as rect() supplies half the window to subtract. Without a
    // primary screen the position is left to the window system.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashWindow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}
