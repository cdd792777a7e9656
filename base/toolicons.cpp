/*
 * Paints small line icons with QPainter and packs them into a QIcon. ToolIcon wraps a glyph and a
 * colour in a callback, and GlyphIcon runs that callback once per pixel size on a fresh
 * transparent image. The painter is scaled beforehand, so the drawing code works in grid units and
 * never sees the pixel size.
 */
#include "base/toolicons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Glyphs are drawn on a 24-unit grid and rendered at a few sizes so they stay crisp at any scale.
void DrawGlyph(QPainter &p, ToolGlyph glyph, const QColor &colour) {
    // The width is in grid units and scales with the painter: 1.8 gives 1.2 pixels at size 16 and
    // 3.6 at size 48.
    QPen pen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case ToolGlyph::Save: {
        QPainterPath body;
        body.moveTo(4, 4);
        body.lineTo(17, 4);
        body.lineTo(20, 7);
        body.lineTo(20, 20);
        body.lineTo(4, 20);
        body.closeSubpath();
        p.drawPath(body);
        p.drawRect(QRectF(8, 4, 7, 5));
        // Set only now, so the two shapes above stay outlines and just this lower rectangle is
        // solid.
        p.setBrush(colour);
        p.drawRect(QRectF(7.5, 13, 9, 5));
        break;
    }
    case ToolGlyph::Open: {
        QPainterPath back;
        back.moveTo(3, 19);
        back.lineTo(3, 5);
        back.lineTo(9, 5);
        back.lineTo(11, 7);
        back.lineTo(19, 7);
        back.lineTo(19, 10);
        p.drawPath(back);
        QPainterPath front;
        front.moveTo(3, 19);
        front.lineTo(6.5, 10);
        front.lineTo(21.5, 10);
        front.lineTo(18, 19);
        front.closeSubpath();
        QColor fill = colour;
        // Alpha 90 of 255 is about 35% opacity, so the back outline still shows through the front
        // flap.
        fill.setAlpha(90);
        p.setBrush(fill);
        p.drawPath(front);
        break;
    }
    case ToolGlyph::Copy: {
        p.drawRect(QRectF(4, 3, 11, 14));
        QColor fill = colour;
        fill.setAlpha(90);
        p.setBrush(fill);
        p.drawRect(QRectF(9, 7, 11, 14));
        p.drawLine(QPointF(12, 11.5), QPointF(17, 11.5));
        p.drawLine(QPointF(12, 15), QPointF(17, 15));
        break;
    }
    case ToolGlyph::Fetch: {
        // A download arrow into a tray: fetch the player's stats.
        p.drawLine(QPointF(12, 3), QPointF(12, 15));
        QPainterPath head;
        head.moveTo(7, 10.5);
        head.lineTo(12, 15.5);
        head.lineTo(17, 10.5);
        p.drawPath(head);
        QPainterPath tray;
        tray.moveTo(4, 15);
        tray.lineTo(4, 20);
        tray.lineTo(20, 20);
        tray.lineTo(20, 15);
        p.drawPath(tray);
        break;
    }
    case ToolGlyph::Search:
        // The painter holds its own copy of the pen, so a new width takes effect only through
        // another setPen.
        pen.setWidthF(2.2);
        p.setPen(pen);
        p.drawEllipse(QPointF(10, 10), 6, 6);
        p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
        break;
    case ToolGlyph::Clear:
        pen.setWidthF(2.2);
        p.setPen(pen);
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case ToolGlyph::Up:
    case ToolGlyph::Down: {
        // y grows downwards. Up puts the tip at 12 - 7 = 5 and the barbs at 11; Down mirrors them
        // to 19 and 13.
        const qreal sign = glyph == ToolGlyph::Up ? 1 : -1;
        p.drawLine(QPointF(12, 12 - 7 * sign), QPointF(12, 12 + 7 * sign));
        QPainterPath head;
        head.moveTo(6, 12 - 1 * sign);
        head.lineTo(12, 12 - 7 * sign);
        head.lineTo(18, 12 - 1 * sign);
        p.drawPath(head);
        break;
    }
    case ToolGlyph::Add:
    case ToolGlyph::Remove:
        pen.setWidthF(2.2);
        p.setPen(pen);
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        if (glyph == ToolGlyph::Add)
            p.drawLine(QPointF(12, 5), QPointF(12, 19));
        break;
    }
}

} // namespace

// `draw` runs four times, each with a new painter, so it must give the same picture on every call
// and can't rely on state left from the last one.
QIcon GlyphIcon(const std::function<void(QPainter &)> &draw) {
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialised pixels; without this the background would be garbage.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The divisor is a double because 16 / 24 in integers would be 0.
        painter.scale(size / 24.0, size / 24.0);
        draw(painter);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QIcon ToolIcon(ToolGlyph glyph, const QColor &colour) {
    // Capturing by reference works because GlyphIcon finishes all its drawing before it returns
    // and doesn't keep the callback.
    return GlyphIcon([&](QPainter &painter) { DrawGlyph(painter, glyph, colour); });
}
