/*
 * Draws the tool glyphs in code and collects the application icon from PNG resources. ShellIcon
 * wraps DrawGlyph in a function that GlyphIcon runs with a painter, so each glyph is a list of
 * strokes rather than an image file. DrawGlyph starts from one common pen and an empty brush, and
 * each case changes only what its shape needs. AppIcon is separate from all this and only gathers
 * files.
 */
#include "shell/shellicons.h"

#include "base/toolicons.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace {

const QColor kInk(0xd8, 0xcf, 0xa8);

// Takes the colour by value, so the shared constant keeps its full opacity. Alpha runs from 0,
// invisible, to 255, solid.
QColor Faded(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

// The tip lies 11 units right of `left`. Drawn at 3 and 11, the two triangles cover 3 to 14 and 11
// to 22, so they overlap a little and the half-clear fill looks denser there. The outline uses
// whatever pen the caller has set.
void DrawPlay(QPainter &p, qreal left) {
    QPainterPath triangle;
    triangle.moveTo(left, 5);
    triangle.lineTo(left + 11, 12);
    triangle.lineTo(left, 19);
    triangle.closeSubpath();
    p.setBrush(Faded(kInk, 90));
    p.drawPath(triangle);
}

// Glyphs are drawn on a 24-unit grid, like the tool glyphs of the tabs.
void DrawGlyph(QPainter &p, ShellGlyph glyph) {
    // The painter keeps its own copy of the pen, so a case that changes `pen` must call setPen
    // again before the change shows.
    QPen pen(kInk, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case ShellGlyph::About:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawLine(QPointF(12, 11), QPointF(12, 17));
        // Filled only now: set before the ring, the brush would have filled that as well.
        p.setBrush(kInk);
        p.drawEllipse(QPointF(12, 7.5), 0.8, 0.8);
        break;
    case ShellGlyph::Options:
        // Three sliders.
        for (int row = 0; row < 3; ++row) {
            // The rows lie at y 6, 12 and 18, with their knobs at x 8, 15 and 11.
            const qreal y = 6 + row * 6;
            const qreal knob = row == 1 ? 15 : (row == 0 ? 8 : 11);
            p.drawLine(QPointF(4, y), QPointF(20, y));
            p.setBrush(Faded(kInk, 200));
            p.drawEllipse(QPointF(knob, y), 2.2, 2.2);
        }
        break;
    case ShellGlyph::Play:
        DrawPlay(p, 7);
        break;
    case ShellGlyph::PlayExpansion:
        DrawPlay(p, 3);
        DrawPlay(p, 11);
        break;
    case ShellGlyph::ScreenShot: {
        QPainterPath body;
        body.addRoundedRect(QRectF(3, 7, 18, 12), 2, 2);
        p.drawPath(body);
        p.drawLine(QPointF(8, 7), QPointF(9.5, 4.5));
        p.drawLine(QPointF(9.5, 4.5), QPointF(14.5, 4.5));
        p.drawLine(QPointF(14.5, 4.5), QPointF(16, 7));
        p.drawEllipse(QPointF(12, 13), 3.5, 3.5);
        break;
    }
    case ShellGlyph::TransparencyOn:
    case ShellGlyph::TransparencyOff:
        // Both squares are faint (60) when transparency is on; when off they are 200 and 120, so
        // the one behind still shows through.
        p.setBrush(Faded(kInk, glyph == ShellGlyph::TransparencyOn ? 60 : 200));
        p.drawRect(QRectF(4, 4, 11, 11));
        p.setBrush(Faded(kInk, glyph == ShellGlyph::TransparencyOn ? 60 : 120));
        p.drawRect(QRectF(9, 9, 11, 11));
        break;
    case ShellGlyph::Web:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawEllipse(QPointF(12, 12), 3.8, 8.5);
        p.drawLine(QPointF(3.5, 12), QPointF(20.5, 12));
        p.drawLine(QPointF(5, 7.5), QPointF(19, 7.5));
        p.drawLine(QPointF(5, 16.5), QPointF(19, 16.5));
        break;
    case ShellGlyph::Help: {
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        QPainterPath hook;
        hook.moveTo(9, 9.5);
        hook.cubicTo(9, 6, 15, 6, 15, 9.5);
        hook.cubicTo(15, 11.5, 12, 11.8, 12, 14);
        p.drawPath(hook);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(12, 17), 0.8, 0.8);
        break;
    }
    case ShellGlyph::Magnify:
        pen.setWidthF(2.2);
        p.setPen(pen);
        p.drawEllipse(QPointF(10, 10), 6, 6);
        p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
        // The plus sign gets a thinner line than the lens and handle around it.
        pen.setWidthF(1.6);
        p.setPen(pen);
        p.drawLine(QPointF(7.5, 10), QPointF(12.5, 10));
        p.drawLine(QPointF(10, 7.5), QPointF(10, 12.5));
        break;
    case ShellGlyph::SelectAll:
        pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.drawRect(QRectF(4, 4, 16, 16));
        pen.setStyle(Qt::SolidLine);
        p.setPen(pen);
        p.drawLine(QPointF(8, 9), QPointF(16, 9));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        p.drawLine(QPointF(8, 15), QPointF(13, 15));
        break;
    }
}

} // namespace

QIcon ShellIcon(ShellGlyph glyph) {
    // The glyph is captured by value, so the function stays valid after this call has returned.
    return GlyphIcon([glyph](QPainter &painter) { DrawGlyph(painter, glyph); });
}

QIcon AppIcon() {
    QIcon icon;
    // Size 16 looks for 16.png, and so on. Sizes without a file are skipped; when none exists the
    // icon stays null.
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString file = u":/shell/icons/%1.png"_s.arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}
