/*
 * Sets text from stroke descriptions instead of a system font. A character is looked up as a
 * string of polylines, stroked once into an outline and kept in a cache for its thread; the text
 * path then places scaled copies side by side. Drawing first finds the largest height that fits
 * both ways, relying on the width growing in proportion to the height, then fills the path twice,
 * shadow before ink.
 */
#include "stencilfont.h"

#include <QColor>
#include <QHash>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>

namespace {

// Glyph strokes: polylines separated by ';', points "x,y" on a grid 4 wide and 6 high, y downwards.
const char *GlyphStrokes(char16_t c) {
    // Only capitals, digits and some punctuation have strokes, so callers must convert to upper
    // case first. Anything else, a space included, gives nullptr.
    switch (c) {
    case u'A':
        return "0,6 0,2 2,0 4,2 4,6;0,4 4,4";
    case u'B':
        return "0,0 3,0 4,1 4,2 3,3 0,3;3,3 4,4 4,5 3,6 0,6 0,0";
    case u'C':
        return "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5";
    case u'D':
        return "0,0 3,0 4,1 4,5 3,6 0,6 0,0";
    case u'E':
        return "4,0 0,0 0,6 4,6;0,3 3,3";
    case u'F':
        return "4,0 0,0 0,6;0,3 3,3";
    case u'G':
        return "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3 2,3";
    case u'H':
        return "0,0 0,6;4,0 4,6;0,3 4,3";
    case u'I':
        return "1,0 3,0;2,0 2,6;1,6 3,6";
    case u'J':
        return "4,0 4,5 3,6 1,6 0,5";
    case u'K':
        return "0,0 0,6;4,0 0,4;1.5,2.5 4,6";
    case u'L':
        return "0,0 0,6 4,6";
    case u'M':
        return "0,6 0,0 2,3 4,0 4,6";
    case u'N':
        return "0,6 0,0 4,6 4,0";
    case u'O':
        return "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0";
    case u'P':
        return "0,6 0,0 3,0 4,1 4,2 3,3 0,3";
    case u'Q':
        return "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0;2.5,4.5 4,6";
    case u'R':
        return "0,6 0,0 3,0 4,1 4,2 3,3 0,3;2,3 4,6";
    case u'S':
        return "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5";
    case u'T':
        return "0,0 4,0;2,0 2,6";
    case u'U':
        return "0,0 0,5 1,6 3,6 4,5 4,0";
    case u'V':
        return "0,0 2,6 4,0";
    case u'W':
        return "0,0 1,6 2,3 3,6 4,0";
    case u'X':
        return "0,0 4,6;4,0 0,6";
    case u'Y':
        return "0,0 2,3 4,0;2,3 2,6";
    case u'Z':
        return "0,0 4,0 0,6 4,6";
    case u'0':
        return "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0;3.5,1 0.5,5";
    case u'1':
        return "1,1 2,0 2,6;1,6 3,6";
    case u'2':
        return "0,1 1,0 3,0 4,1 4,2 0,6 4,6";
    case u'3':
        return "0,1 1,0 3,0 4,1 4,2 3,3 4,4 4,5 3,6 1,6 0,5;1,3 3,3";
    case u'4':
        return "3,6 3,0 0,4 4,4";
    case u'5':
        return "4,0 0,0 0,3 3,3 4,4 4,5 3,6 0,6";
    case u'6':
        return "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,4 3,3 0,3";
    case u'7':
        return "0,0 4,0 1,6";
    case u'8':
        return "1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3 1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3";
    case u'9':
        return "0,5 1,6 3,6 4,5 4,1 3,0 1,0 0,1 0,2 1,3 4,3";
    case u'-':
        return "1,3 3,3";
    case u'.':
        return "2,5.6 2,6";
    case u',':
        return "2,5.4 1.5,6.5";
    case u'/':
        return "0,6 4,0";
    case u':':
        return "2,1.4 2,1.8;2,4.2 2,4.6";
    case u'+':
        return "2,1.5 2,4.5;0.5,3 3.5,3";
    case u'?':
        return "0,1 1,0 3,0 4,1 4,2 2,3.5 2,4.2;2,5.6 2,6";
    case u'!':
        return "2,0 2,4;2,5.6 2,6";
    case u'\'':
        return "2,0 2,1.5";
    case u'(':
        return "3,0 2,1 2,5 3,6";
    case u')':
        return "1,0 2,1 2,5 1,6";
    case u'#':
        return "1.3,0.5 1.3,5.5;2.7,0.5 2.7,5.5;0,2 4,2;0,4 4,4";
    case u'>':
        return "0.5,1 3.5,3 0.5,5";
    case u'<':
        return "3.5,1 0.5,3 3.5,5";
    case u'&':
        return "4,6 0.8,2.2 0.8,0.8 1.6,0 2.4,0 3.2,0.8 3.2,1.6 0,4 0,5.2 0.8,6 2.4,6 4,4";
    default:
        return nullptr;
    }
}

// Between two full-width glyphs the visible gap is 5.8 - 4 - 1.05 = 0.75 units, since half a
// stroke sticks out on each side.
constexpr qreal kGlyphAdvance = 5.8; // grid units: 4 for the glyph, the rest for the gap
constexpr qreal kStrokeWidth = 1.05;

// Centre-line strokes of one glyph in grid units, cached since every picture sets the same few letters.
const QPainterPath &GlyphOutline(char16_t c) {
    // One cache per thread, so no lock is needed. The returned reference points into the hash: use
    // it before the next call, which may insert another entry.
    thread_local QHash<char16_t, QPainterPath> outlines;
    const auto found = outlines.constFind(c);
    if (found != outlines.constEnd())
        return *found;
    QPainterPath lines;
    // A character without strokes leaves the path empty, and that empty outline is cached as well.
    if (const char *strokes = GlyphStrokes(c)) {
        bool newLine = true;
        const QByteArrayList polylines = QByteArray(strokes).split(';');
        for (const QByteArray &polyline : polylines) {
            newLine = true;
            for (const QByteArray &point : polyline.split(' ')) {
                const QByteArrayList xy = point.split(',');
                const QPointF p(xy.value(0).toDouble(), xy.value(1).toDouble());
                if (newLine)
                    lines.moveTo(p);
                else
                    lines.lineTo(p);
                newLine = false;
            }
        }
    }
    QPainterPathStroker stroker;
    stroker.setWidth(kStrokeWidth);
    // Square caps lengthen each end by half a stroke, which gives very short lines their size: the
    // dot from y 5.6 to 6 comes out 1.05 wide and 1.45 high.
    stroker.setCapStyle(Qt::SquareCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    return *outlines.insert(c, stroker.createStroke(lines).simplified());
}

} // namespace

QPainterPath StencilTextPath(QStringView text, QPointF origin, qreal height) {
    // The height measures centre lines, six units from top to bottom; the ink of a capital is
    // taller, 7.05 / 6 of it.
    const qreal scale = height / 6.0;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    qreal x = 0;
    for (const QChar c : text) {
        const QPainterPath &glyph = GlyphOutline(c.toUpper().unicode());
        if (!glyph.isEmpty()) {
            QTransform place;
            // Half a stroke is added so that the ink, not the centre line, starts at the origin.
            // At height 60 the second glyph's grid starts (5.8 + 0.525) * 10 = 63.25 to the right.
            place.translate(origin.x() + (x + kStrokeWidth / 2) * scale, origin.y() + kStrokeWidth / 2 * scale);
            place.scale(scale, scale);
            path.addPath(place.map(glyph));
        }
        // Advances for blanks too. The loop sees UTF-16 units, so a character stored as a
        // surrogate pair leaves two blanks.
        x += kGlyphAdvance;
    }
    return path;
}

qreal StencilTextWidth(QStringView text, qreal height) {
    if (text.isEmpty())
        return 0;
    // The last glyph has no gap after it: three characters at height 60 measure (2 * 5.8 + 4 +
    // 1.05) * 10 = 166.5. Empty text returns early because this formula would turn negative.
    return ((text.size() - 1) * kGlyphAdvance + 4 + kStrokeWidth) * height / 6.0;
}

void DrawStencilText(QPainter &painter, const QRectF &box, QStringView text, const QColor &ink, Qt::Alignment alignment,
                     qreal maxHeight) {
    if (text.isEmpty() || box.isEmpty())
        return;
    const qreal fullHeight = 6 + kStrokeWidth;
    // Three characters in a box of 200 by 47 with maxHeight 60: the box allows 47 * 6 / 7.05 = 40
    // by height and 200 / 2.775, about 72, by width, so 40 wins and the ink takes 111 by 47.
    qreal height = std::min(maxHeight, box.height() * 6 / fullHeight);
    const qreal widthAtOne = StencilTextWidth(text, 1);
    height = std::min(height, box.width() / widthAtOne);
    const QSizeF size(widthAtOne * height, height * fullHeight / 6);
    QPointF origin = box.topLeft();
    // Without a matching flag the text stays at the left and top.
    if (alignment & Qt::AlignHCenter)
        origin.rx() += (box.width() - size.width()) / 2;
    else if (alignment & Qt::AlignRight)
        origin.rx() += box.width() - size.width();
    if (alignment & Qt::AlignVCenter)
        origin.ry() += (box.height() - size.height()) / 2;
    else if (alignment & Qt::AlignBottom)
        origin.ry() += box.height() - size.height();
    const QPainterPath path = StencilTextPath(text, origin, height);
    // The shadow is not part of the fit, so it can reach past the box: at height 40 it lies 2.5 to
    // the right and 5 down.
    const qreal shadow = std::max(1.0, height / 8);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 150));
    painter.drawPath(path.translated(shadow / 2, shadow));
    painter.setBrush(ink);
    painter.drawPath(path);
    painter.restore();
}
