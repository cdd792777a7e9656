/*
 * Builds filled outline pictures from simple shapes, drawn in small hand-set coordinates with y
 * pointing down. A builder typically starts an empty Shape, adds parts, cuts slots and holes, and
 * returns the collected path. The order counts, since a cut removes just what was added before it.
 * The functions that take a number pick or assemble a picture and give an empty path for a number
 * they do not know. Coordinates are not normalised and some run below zero, so FitPath measures
 * the real bounds to place a picture in a box. No state is kept between calls.
 */
#include "silhouettes.h"

#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTransform>

#include <cmath>
#include <initializer_list>

namespace {

constexpr qreal kPi = 3.14159265358979323846;

// Collects parts and unites them, so the orientation of each part never matters.
class Shape {
public:
    Shape &Poly(std::initializer_list<QPointF> points) {
        QPainterPath part;
        part.addPolygon(QPolygonF(QList<QPointF>(points)));
        part.closeSubpath();
        return Add(part);
    }
    Shape &Rect(qreal x, qreal y, qreal w, qreal h) {
        QPainterPath part;
        part.addRect(x, y, w, h);
        return Add(part);
    }
    Shape &Round(qreal x, qreal y, qreal w, qreal h, qreal radius) {
        QPainterPath part;
        part.addRoundedRect(x, y, w, h, radius, radius);
        return Add(part);
    }
    Shape &Ellipse(qreal cx, qreal cy, qreal rx, qreal ry) {
        QPainterPath part;
        part.addEllipse(QPointF(cx, cy), rx, ry);
        return Add(part);
    }
    // A stroked centre line, for legs, wires and ropes.
    Shape &Line(const QPainterPath &centre, qreal width, Qt::PenCapStyle cap = Qt::RoundCap) {
        // The stroker turns the line into an outline that can be united like the other parts. Half
        // the width lies on each side, and a round cap adds another half width past each end; a
        // flat cap stops exactly at the end point.
        QPainterPathStroker stroker;
        stroker.setWidth(width);
        stroker.setCapStyle(cap);
        stroker.setJoinStyle(Qt::RoundJoin);
        return Add(stroker.createStroke(centre));
    }
    Shape &Line(std::initializer_list<QPointF> points, qreal width, Qt::PenCapStyle cap = Qt::RoundCap) {
        QPainterPath centre;
        // The first point has to open the subpath with moveTo; without it Qt would draw a line
        // from its default start at (0, 0).
        bool first = true;
        for (const QPointF &p : points) {
            if (first)
                centre.moveTo(p);
            else
                centre.lineTo(p);
            first = false;
        }
        return Line(centre, width, cap);
    }
    // The first part is stored as it stands; later parts are merged by a boolean union, so
    // overlaps leave no inner edges. Returning the shape itself lets calls be chained, and the
    // chain runs in drawing order.
    Shape &Add(const QPainterPath &part) {
        m_path = m_path.isEmpty() ? part : m_path.united(part);
        return *this;
    }
    // Subtracts from what has been collected so far. A part added afterwards can fill the hole
    // again, so slots and holes that must stay open come after the parts they pass through.
    Shape &Cut(const QPainterPath &hole) {
        m_path = m_path.subtracted(hole);
        return *this;
    }
    Shape &CutEllipse(qreal cx, qreal cy, qreal rx, qreal ry) {
        QPainterPath hole;
        hole.addEllipse(QPointF(cx, cy), rx, ry);
        return Cut(hole);
    }
    Shape &CutRect(qreal x, qreal y, qreal w, qreal h) {
        QPainterPath hole;
        hole.addRect(x, y, w, h);
        return Cut(hole);
    }
    QPainterPath Path() const { return m_path; }

private:
    QPainterPath m_path;
};

// Turns the path about the centre of its own bounding box, not about a fixed point. QTransform
// applies the calls in reverse: the centre goes to the origin, the turn happens, and the centre
// goes back. With y pointing down a positive angle is clockwise, so -45 lifts the tip of a shape
// that points right.
QPainterPath Rotated(const QPainterPath &path, qreal degrees) {
    const QPointF c = path.boundingRect().center();
    QTransform t;
    t.translate(c.x(), c.y());
    t.rotate(degrees);
    t.translate(-c.x(), -c.y());
    return t.map(path);
}

// Flips left and right inside the same bounding box: x becomes left + right - x. For the knife,
// which spans x 6 to 99, the tip at 99 lands on 6. Because the box stays put, a shape and its
// mirror image share a centre and can be rotated into a crossed pair.
QPainterPath Mirrored(const QPainterPath &path) {
    const QRectF r = path.boundingRect();
    QTransform t;
    t.translate(r.left() + r.right(), 0);
    t.scale(-1, 1);
    return t.map(path);
}

enum class Stock { Full, Skeletal, Short };
enum class Magazine { None, Curved, Straight, Box, LongStraight };

// Settings for LongGunPath, with defaults so that a category sets just what differs. bodyEnd is
// the x where the receiver stops, barrelEnd the x of the muzzle. Keep barrelEnd above bodyEnd +
// 14, the end of the handguard, or the barrel gets a negative width.
struct LongGun {
    Stock stock = Stock::Full;
    Magazine magazine = Magazine::Curved;
    qreal bodyEnd = 50;
    qreal barrelEnd = 92;
    bool scope = false;
    bool bipod = false;
    bool underTube = false;
    bool pump = false;
    bool handle = false;
};

// Assembles the gun along x, with stock, grip and magazine at fixed places and the front parts
// hung on bodyEnd and barrelEnd. With the defaults the receiver covers x 20 to 50, the handguard
// 50 to 64 and the barrel 64 to 92.
QPainterPath LongGunPath(const LongGun &gun) {
    Shape s;
    // The stocks end at x = 21, one unit inside the receiver that starts at 20, so the union
    // leaves no seam.
    switch (gun.stock) {
    case Stock::Full:
        s.Poly({{0, 13}, {21, 15}, {21, 23}, {0, 30}});
        break;
    case Stock::Skeletal:
        s.Rect(3, 15, 18, 3).Rect(3, 15, 3, 13).Poly({{3, 25}, {21, 21}, {21, 24}, {3, 28}});
        break;
    case Stock::Short:
        s.Rect(12, 16, 9, 3).Rect(12, 16, 3, 9);
        break;
    }
    s.Rect(20, 13, gun.bodyEnd - 20, 10);                  // receiver
    s.Poly({{29, 23}, {35, 23}, {33, 33}, {27, 33}});      // pistol grip
    // An open stroke whose ends meet the receiver's lower edge at y = 23, so the finger space
    // stays a hole.
    s.Line({{36, 23}, {37, 27}, {41, 27}, {42, 23}}, 1.4); // trigger guard
    const qreal fore = gun.bodyEnd + 14;
    s.Rect(gun.bodyEnd, 14, 14, 8);            // handguard
    s.Rect(fore, 16, gun.barrelEnd - fore, 3); // barrel
    s.Rect(gun.barrelEnd - 5, 12, 2, 4);       // front sight
    // The magazines start at y = 23, the bottom of the receiver, at an x that does not follow
    // bodyEnd. Check a new bodyEnd against them.
    switch (gun.magazine) {
    case Magazine::None:
        break;
    case Magazine::Curved:
        s.Poly({{43, 23}, {49, 23}, {52, 34}, {46, 36}});
        break;
    case Magazine::Straight:
        s.Rect(43, 23, 5, 11);
        break;
    case Magazine::LongStraight:
        s.Rect(42, 23, 5, 16);
        break;
    case Magazine::Box:
        s.Round(40, 23, 13, 10, 1.5);
        break;
    }
    // The scope floats above the receiver at y 5 to 11; its two mounts run from y 10 to 14 and tie
    // it to the top edge at 13.
    if (gun.scope)
        s.Round(24, 5, 28, 6, 3).Rect(29, 10, 3, 4).Rect(44, 10, 3, 4);
    else
        s.Rect(22, 11, gun.bodyEnd - 24, 2); // sight rail
    if (gun.handle)
        s.Line({{27, 13}, {29, 7}, {44, 7}, {46, 13}}, 2);
    if (gun.bipod) {
        // The legs hang 14 units behind the muzzle: with barrelEnd 100 they start at x = 86 inside
        // the barrel and end at 81 and 90.
        const qreal x = gun.barrelEnd - 14;
        s.Line({{x, 18}, {x - 5, 36}}, 1.6).Line({{x, 18}, {x + 4, 36}}, 1.6);
    }
    if (gun.underTube)
        s.Rect(gun.bodyEnd - 2, 22, 26, 6).Rect(gun.bodyEnd + 2, 28, 4, 4);
    // The tube under the barrel stops 4 units short of the muzzle. With bodyEnd 44 and barrelEnd
    // 96 it covers x 58 to 92, and the grip on it 60 to 78.
    if (gun.pump)
        s.Rect(fore, 19, gun.barrelEnd - fore - 4, 3).Round(fore + 2, 18, 18, 7, 2);
    return s.Path();
}

QPainterPath PistolPath() {
    Shape s;
    s.Rect(20, 12, 46, 8);                                 // slide
    s.Rect(24, 19, 36, 5);                                 // frame
    s.Poly({{24, 19}, {37, 19}, {34, 38}, {20, 38}});      // grip
    s.Line({{38, 24}, {39, 30}, {46, 30}, {47, 24}}, 1.6); // trigger guard
    // The grooves span y 14 to 18 within the slide's 12 to 20, so they become closed holes rather
    // than notches in its edge.
    s.CutRect(26, 14, 2, 4).CutRect(30, 14, 2, 4).CutRect(34, 14, 2, 4);
    return s.Path();
}

QPainterPath LauncherPath() {
    Shape s;
    s.Rect(4, 14, 90, 10);
    s.Poly({{88, 12}, {98, 10}, {98, 28}, {88, 26}});
    s.Poly({{0, 12}, {8, 14}, {8, 24}, {0, 26}});
    s.Poly({{40, 24}, {47, 24}, {46, 34}, {39, 34}});
    s.Poly({{60, 24}, {66, 24}, {66, 31}, {60, 31}});
    s.Round(34, 6, 14, 8, 2);
    return s.Path();
}

QPainterPath KnifePath() {
    Shape s;
    s.Poly({{40, 15}, {84, 15}, {99, 20}, {84, 25}, {40, 25}});
    s.Rect(35, 9, 5, 22);
    s.Round(6, 15, 30, 10, 4);
    s.CutRect(12, 18, 18, 1.2).CutRect(12, 21, 18, 1.2);
    s.CutRect(46, 19, 36, 1.2);
    return s.Path();
}

QPainterPath DefibrillatorPath() {
    Shape s;
    s.Round(8, 8, 26, 14, 4).Rect(17, 22, 8, 10).Round(14, 30, 14, 5, 2);
    s.Round(62, 8, 26, 14, 4).Rect(71, 22, 8, 10).Round(68, 30, 14, 5, 2);
    QPainterPath cable;
    cable.moveTo(21, 35);
    // The cable sags between the paddles: ends at y 35 and control points at 44 put its lowest
    // point at 35 / 4 + 44 * 3 / 4 = 41.75.
    cable.cubicTo(24, 44, 72, 44, 75, 35);
    s.Line(cable, 1.8);
    s.CutRect(12, 12, 18, 2).CutRect(66, 12, 18, 2);
    return s.Path();
}

QPainterPath ExplosivePath() {
    Shape s;
    s.Round(10, 14, 62, 22, 3);
    s.Round(66, 4, 18, 12, 2);
    QPainterPath wire1;
    wire1.moveTo(70, 16);
    wire1.cubicTo(66, 24, 60, 18, 56, 22);
    QPainterPath wire2;
    wire2.moveTo(78, 16);
    wire2.cubicTo(80, 26, 70, 26, 64, 28);
    s.Line(wire1, 1.5).Line(wire2, 1.5);
    // This line rises to y = -6. Negative coordinates do no harm as long as the picture is placed
    // by its bounding box, as FitPath does.
    s.Line({{82, 4}, {90, -6}}, 1.5);
    s.CutRect(14, 19, 40, 1.6).CutRect(14, 24, 40, 1.6).CutRect(14, 29, 40, 1.6);
    return s.Path();
}

QPainterPath HandGrenadePath() {
    Shape s;
    s.Ellipse(50, 26, 15, 13);
    s.Rect(44, 6, 12, 9);
    s.Poly({{55, 8}, {66, 10}, {66, 26}, {62, 26}, {62, 13}, {55, 12}});
    QPainterPath ring;
    ring.addEllipse(QPointF(38, 9), 5, 5);
    // Stroking a closed circle gives a band with an open middle: radius 5 and width 1.6 leave a
    // hole of radius 4.2.
    s.Line(ring, 1.6);
    s.CutRect(37, 20, 26, 1.4).CutRect(36, 27, 28, 1.4).CutRect(37, 34, 26, 1.4);
    return s.Path();
}

QPainterPath ReticlePath() {
    Shape s;
    QPainterPath ring;
    ring.addEllipse(QPointF(30, 30), 22, 22);
    s.Line(ring, 4);
    // The four arms cross the ring and stop 8 units from the centre (30, 30), so the dot stands
    // free in the gap.
    s.Rect(28.5, 2, 3, 20).Rect(28.5, 38, 3, 20).Rect(2, 28.5, 20, 3).Rect(38, 28.5, 20, 3);
    s.Ellipse(30, 30, 2.5, 2.5);
    return s.Path();
}

QPainterPath WrenchPath() {
    Shape s;
    s.Ellipse(14, 14, 12, 12);
    s.Poly({{9, 22}, {20, 11}, {55, 46}, {46, 55}});
    s.Ellipse(50, 50, 7, 7);
    QPainterPath notch;
    notch.addPolygon(QPolygonF(QList<QPointF>{{0, 6}, {6, 0}, {18, 12}, {12, 18}}));
    notch.closeSubpath();
    // The notch reaches past the upper left edge of the head, so the cut opens a jaw there instead
    // of a closed hole. It has to follow the head, which would fill it again.
    s.Cut(notch.translated(-2, -2));
    s.CutEllipse(50, 50, 3, 3);
    return s.Path();
}

QPainterPath CrossPath() {
    Shape s;
    s.Rect(21, 6, 18, 48).Rect(6, 21, 48, 18);
    return s.Path();
}

QPainterPath AmmoBoxPath() {
    Shape s;
    s.Round(6, 26, 48, 28, 2).Rect(4, 22, 52, 6);
    // Three rounds at x 16, 27 and 38, with 4 units between them. They end at y 20, two units
    // above the lid, and so stay separate pieces.
    for (int i = 0; i < 3; ++i) {
        const qreal x = 16 + i * 11;
        s.Rect(x, 8, 7, 12);
        s.Poly({{x, 8}, {x + 3.5, 1}, {x + 7, 8}});
    }
    s.CutRect(10, 36, 40, 2);
    s.CutRect(26, 40, 8, 8);
    return s.Path();
}

QPainterPath RocketPath() {
    Shape s;
    s.Rect(10, 24, 34, 12);
    s.Poly({{44, 22}, {56, 30}, {44, 38}});
    s.Poly({{10, 24}, {2, 16}, {14, 24}});
    s.Poly({{10, 36}, {2, 44}, {14, 36}});
    s.Poly({{4, 27}, {12, 27}, {12, 33}, {4, 33}});
    // Drawn lying flat and then tilted, which keeps the coordinates simple: the nose at (56, 30)
    // swings about the centre (29, 30) to roughly (49.7, 12.6).
    return Rotated(s.Path(), -40);
}

QPainterPath GearPath() {
    Shape s;
    s.Ellipse(30, 30, 18, 18);
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        // The tooth is drawn upright around the origin, turned, and then moved to the hub at (30,
        // 30). Its foot lies 17 units out, inside the disc of radius 18, so no gap shows at the
        // joint.
        tooth.addRect(-4.5, -27, 9, 10);
        QTransform t;
        t.translate(30, 30);
        t.rotate(i * 45.0);
        s.Add(t.map(tooth));
    }
    s.CutEllipse(30, 30, 8, 8);
    return s.Path();
}

QPainterPath HeartPath() {
    QPainterPath heart;
    heart.moveTo(30, 54);
    heart.cubicTo(8, 38, 2, 26, 4, 16);
    heart.cubicTo(6, 4, 24, 2, 30, 14);
    heart.cubicTo(36, 2, 54, 4, 56, 16);
    heart.cubicTo(58, 26, 52, 38, 30, 54);
    heart.closeSubpath();
    Shape s;
    s.Add(heart);
    // Shape::Line would add the pulse, but here its stroke serves as a hole, so it is made
    // separately, with mitred joins for sharp peaks. The line runs from x 0 to 60, past both sides
    // of the heart, and splits it into an upper and a lower piece.
    QPainterPathStroker stroker;
    stroker.setWidth(3);
    stroker.setJoinStyle(Qt::MiterJoin);
    QPainterPath pulse;
    pulse.moveTo(0, 28);
    pulse.lineTo(18, 28);
    pulse.lineTo(23, 18);
    pulse.lineTo(30, 40);
    pulse.lineTo(36, 22);
    pulse.lineTo(40, 28);
    pulse.lineTo(60, 28);
    s.Cut(stroker.createStroke(pulse));
    return s.Path();
}

QPainterPath MedkitPath() {
    Shape s;
    s.Round(4, 16, 52, 38, 5);
    QPainterPath handle;
    handle.moveTo(20, 17);
    handle.lineTo(20, 9);
    handle.lineTo(40, 9);
    handle.lineTo(40, 17);
    // The flat ends reach y = 17, one unit into the case that starts at 16.
    s.Line(handle, 4, Qt::FlatCap);
    QPainterPath cross;
    cross.addRect(25, 24, 10, 24);
    cross.addRect(18, 31, 24, 10);
    s.Cut(cross.simplified());
    return s.Path();
}

QPainterPath SupplyDropPath() {
    Shape s;
    QPainterPath canopy;
    canopy.moveTo(4, 22);
    canopy.cubicTo(4, 0, 56, 0, 56, 22);
    canopy.cubicTo(47, 17, 39, 17, 30, 22);
    canopy.cubicTo(21, 17, 13, 17, 4, 22);
    canopy.closeSubpath();
    s.Add(canopy);
    s.Line({{6, 22}, {22, 40}}, 1.2).Line({{30, 22}, {30, 40}}, 1.2).Line({{54, 22}, {38, 40}}, 1.2);
    s.Round(18, 38, 24, 18, 1.5);
    s.CutRect(20, 46, 20, 1.5);
    return s.Path();
}

QPainterPath FlashbangPath() {
    Shape s;
    QPainterPath burst;
    const int rays = 12;
    for (int i = 0; i < rays * 2; ++i) {
        // Even points are tips at radius 28, odd ones dips at 14, spaced 15 degrees apart. Point 0
        // is (98, 30) and point 12 the left tip at (42, 30).
        const qreal r = (i % 2) ? 14 : 28;
        const qreal a = i * kPi / rays;
        const QPointF p(70 + r * std::cos(a), 30 + r * std::sin(a));
        if (i == 0)
            burst.moveTo(p);
        else
            burst.lineTo(p);
    }
    burst.closeSubpath();
    s.Add(burst);
    // A box 2 units larger than the can's body on each side is cleared from the burst before the
    // can goes in. Without that gap the union would melt the two together.
    QPainterPath can;
    can.addRoundedRect(8, 18, 44, 24, 4, 4);
    s.Cut(can.translated(0, 0));
    Shape c;
    c.Round(10, 20, 40, 20, 4).Rect(4, 24, 6, 12).Poly({{10, 19}, {36, 14}, {38, 18}, {14, 22}});
    c.CutRect(18, 20, 2, 20).CutRect(40, 20, 2, 20);
    s.Add(c.Path());
    return s.Path();
}

QPainterPath HookPath() {
    Shape s;
    s.Rect(27, 10, 6, 38);
    s.Ellipse(30, 8, 5, 5);
    s.CutEllipse(30, 8, 2.2, 2.2);
    QPainterPath left;
    left.moveTo(30, 46);
    left.cubicTo(20, 50, 8, 46, 6, 34);
    QPainterPath right;
    right.moveTo(30, 46);
    right.cubicTo(40, 50, 52, 46, 54, 34);
    QPainterPath middle;
    middle.moveTo(30, 44);
    middle.lineTo(30, 58);
    s.Line(left, 5).Line(right, 5).Line(middle, 5);
    s.Poly({{2, 36}, {6, 28}, {10, 36}}).Poly({{50, 36}, {54, 28}, {58, 36}});
    QPainterPath rope;
    rope.moveTo(30, 4);
    rope.cubicTo(36, -6, 44, 4, 52, -4);
    s.Line(rope, 2);
    return s.Path();
}

QPainterPath CrossbowPath() {
    Shape s;
    s.Poly({{2, 26}, {60, 24}, {60, 32}, {2, 34}});
    s.Poly({{16, 32}, {24, 32}, {20, 42}, {12, 42}});
    QPainterPath bow;
    bow.moveTo(70, 4);
    bow.cubicTo(58, 14, 58, 42, 70, 52);
    s.Line(bow, 4);
    s.Line({{70, 4}, {44, 28}, {70, 52}}, 1);
    s.Rect(44, 27, 50, 2);
    s.Poly({{94, 24}, {100, 28}, {94, 32}});
    return s.Path();
}

} // namespace

// Scales by the smaller of the two ratios, so the path touches the box in one direction and is
// centred in the other: bounds of 100 by 50 in a box of 60 by 24 give min(0.6, 0.48) = 0.48, a
// result of 48 by 24. Bounds or a box without width or height return an empty path, which also
// avoids dividing by zero; a perfectly straight horizontal line therefore vanishes.
QPainterPath FitPath(const QPainterPath &path, const QRectF &box) {
    const QRectF bounds = path.boundingRect();
    if (bounds.isEmpty() || box.isEmpty())
        return {};
    const qreal scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(scale, scale);
    t.translate(-bounds.center().x(), -bounds.center().y());
    return t.map(path);
}

// Walks round the centre, alternating outer tips and inner corners, from the tip straight above it
// (-90 degrees, as y points down). Five points give ten corners 36 degrees apart. With points at
// zero the loop does not run and the path stays empty.
QPainterPath StarPath(QPointF centre, qreal outerRadius, int points, qreal innerRatio) {
    QPainterPath star;
    for (int i = 0; i < points * 2; ++i) {
        const qreal r = (i % 2) ? outerRadius * innerRatio : outerRadius;
        const qreal a = -kPi / 2 + i * kPi / points;
        const QPointF p(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        if (i == 0)
            star.moveTo(p);
        else
            star.lineTo(p);
    }
    star.closeSubpath();
    return star;
}

QPainterPath PadlockPath() {
    Shape s;
    QPainterPath shackle;
    shackle.moveTo(14, 26);
    shackle.lineTo(14, 16);
    shackle.cubicTo(14, 2, 38, 2, 38, 16);
    shackle.lineTo(38, 26);
    s.Line(shackle, 6, Qt::FlatCap);
    s.Round(6, 24, 40, 30, 4);
    // The slot starts at y 38, inside the circle that reaches down to 40, so both cuts join into
    // one keyhole.
    s.CutEllipse(26, 36, 4, 4).CutRect(24.5, 38, 3, 9);
    return s.Path();
}

// The long guns share one LongGun and override its defaults; the others have builders of their
// own. KitSymbol and ArmyDevice reuse category 0, so a change to it shows there too.
QPainterPath WeaponSilhouette(int category) {
    LongGun gun;
    switch (category) {
    case 0:
        gun.handle = true;
        return LongGunPath(gun);
    case 1:
        gun.underTube = true;
        return LongGunPath(gun);
    case 2:
        gun.stock = Stock::Skeletal;
        gun.bodyEnd = 48;
        gun.barrelEnd = 80;
        return LongGunPath(gun);
    case 3:
        gun.magazine = Magazine::Box;
        gun.bodyEnd = 56;
        gun.barrelEnd = 98;
        gun.bipod = true;
        gun.handle = true;
        return LongGunPath(gun);
    case 4:
        gun.magazine = Magazine::Straight;
        gun.bodyEnd = 48;
        gun.barrelEnd = 100;
        gun.scope = true;
        gun.bipod = true;
        return LongGunPath(gun);
    case 5:
        return PistolPath();
    case 6:
        return LauncherPath();
    case 7:
        gun.stock = Stock::Short;
        gun.magazine = Magazine::LongStraight;
        gun.bodyEnd = 54;
        gun.barrelEnd = 74;
        return LongGunPath(gun);
    case 8:
        gun.magazine = Magazine::None;
        gun.bodyEnd = 44;
        gun.barrelEnd = 96;
        gun.pump = true;
        return LongGunPath(gun);
    case 9:
        return KnifePath();
    case 10:
        return DefibrillatorPath();
    case 11:
        return ExplosivePath();
    case 12:
        return HandGrenadePath();
    default:
        return {};
    }
}

QPainterPath VehicleSilhouette(int category) {
    Shape s;
    switch (category) {
    case 0:
        s.Round(5, 34, 82, 13, 6.5);
        s.Poly({{2, 34}, {10, 25}, {82, 25}, {90, 34}});
        s.Poly({{28, 25}, {34, 15}, {62, 15}, {68, 25}});
        s.Rect(62, 18, 36, 3).Rect(40, 11, 9, 5);
        // Six wheels at x 14 to 79 in steps of 13, centred on the track's middle line at y 40.5.
        // They are cut after the hull parts so that nothing covers them.
        for (int i = 0; i < 6; ++i)
            s.CutEllipse(14 + i * 13, 40.5, 4, 4);
        return s.Path();
    case 1:
        s.Poly({{4, 23}, {70, 22}, {96, 25}, {70, 28}, {4, 27}});
        s.Poly({{38, 23}, {60, 23}, {30, 3}, {22, 3}});
        s.Poly({{38, 27}, {60, 27}, {30, 47}, {22, 47}});
        s.Poly({{4, 24}, {16, 24}, {7, 13}, {2, 13}});
        s.Poly({{4, 26}, {16, 26}, {7, 37}, {2, 37}});
        s.CutEllipse(76, 25, 5, 1.2);
        return s.Path();
    case 2: {
        s.Round(6, 36, 70, 11, 5.5);
        s.Poly({{4, 36}, {10, 28}, {74, 28}, {80, 36}});
        s.Round(26, 18, 30, 11, 2);
        QPainterPath barrels;
        barrels.addRect(50, 17, 40, 2.5);
        barrels.addRect(50, 22, 40, 2.5);
        // Draws the barrels level and swings them up by 35 degrees about (50, 20), a point inside
        // the mount, so their rear ends stay attached. The point (90, 20) ends near (82.8, -2.9).
        QTransform t;
        t.translate(50, 20);
        t.rotate(-35);
        t.translate(-50, -20);
        s.Add(t.map(barrels).simplified());
        s.Rect(30, 8, 2.5, 11);
        // The dish is tilted about its own centre before it is added, so the mast under it stays
        // upright.
        s.Add(Rotated(QPainterPath([] {
                          QPainterPath dish;
                          dish.addEllipse(QPointF(31, 6), 9, 3);
                          return dish;
                      }()),
                      -10));
        for (int i = 0; i < 5; ++i)
            s.CutEllipse(14 + i * 13, 41.5, 3.5, 3.5);
        return s.Path();
    }
    case 3:
        s.Poly({{38, 22}, {70, 18}, {86, 24}, {90, 32}, {80, 38}, {44, 38}, {36, 30}});
        s.Poly({{6, 26}, {40, 24}, {40, 31}, {6, 29}});
        s.Poly({{2, 16}, {9, 16}, {13, 29}, {6, 29}});
        s.Rect(14, 11, 76, 2.2).Rect(50, 12, 4, 7);
        s.Rect(40, 45, 46, 2.2).Rect(48, 38, 2, 8).Rect(74, 38, 2, 8);
        s.CutRect(66, 22, 14, 7);
        return s.Path();
    case 4:
        s.Poly({{6, 26}, {22, 26}, {32, 16}, {58, 16}, {62, 26}, {94, 28}, {94, 38}, {6, 38}});
        s.Ellipse(24, 39, 9, 9).Ellipse(76, 39, 9, 9);
        s.CutEllipse(24, 39, 3.5, 3.5).CutEllipse(76, 39, 3.5, 3.5);
        s.Cut([] {
            QPainterPath window;
            window.addPolygon(QPolygonF(QList<QPointF>{{34, 19}, {44, 19}, {44, 25}, {28, 25}}));
            window.closeSubpath();
            window.addRect(47, 19, 10, 6);
            return window;
        }());
        return s.Path();
    case 5: {
        QPainterPath barrel;
        barrel.addRect(40, 20, 58, 4);
        QTransform t;
        t.translate(40, 22);
        t.rotate(-22);
        t.translate(-40, -22);
        s.Add(t.map(barrel));
        s.Poly({{26, 22}, {50, 18}, {54, 30}, {30, 34}});
        s.Ellipse(40, 38, 10, 10);
        s.Poly({{36, 32}, {2, 46}, {6, 48}, {40, 36}});
        // The hub is cut after the trail, which passes over part of it and would otherwise fill
        // it.
        s.CutEllipse(40, 38, 4, 4);
        return s.Path();
    }
    case 6: {
        // Stacks 5, 4 and 3 bags. Each row moves right by 8, half the spacing of 16, and up by 7.
        // A bag is 17 wide and 8.4 high, so neighbours and rows overlap and merge into one wall.
        for (int row = 0; row < 3; ++row) {
            const int count = 5 - row;
            for (int i = 0; i < count; ++i)
                s.Ellipse(14 + row * 8 + i * 16, 46 - row * 7, 8.5, 4.2);
        }
        s.Line({{48, 26}, {40, 32}}, 2).Line({{52, 26}, {60, 32}}, 2).Line({{50, 26}, {50, 32}}, 2);
        s.Round(36, 16, 24, 10, 2).Rect(60, 18, 34, 3).Rect(30, 8, 4, 20);
        return s.Path();
    }
    default:
        return {};
    }
}

QPainterPath KitSymbol(int kit) {
    switch (kit) {
    case 0:
        return RocketPath();
    case 1:
        return Rotated(WeaponSilhouette(0), -35);
    case 2:
        return WrenchPath();
    case 3:
        return CrossPath();
    case 4: {
        const QPainterPath knife = KnifePath();
        // Mirrored keeps the bounding box, so both knives turn about (52.5, 20) and cross at their
        // middles.
        return Rotated(knife, -45).united(Rotated(Mirrored(knife), 45));
    }
    case 5:
        return AmmoBoxPath();
    case 6:
        return ReticlePath();
    default:
        return {};
    }
}

QPainterPath GadgetSilhouette(int gadget) {
    switch (gadget) {
    case 0:
        return FlashbangPath();
    case 1:
        return HookPath();
    case 2:
        return CrossbowPath();
    default:
        return {};
    }
}

QPainterPath TeamworkSymbol(int row) {
    switch (row) {
    case 5:
        return MedkitPath();
    case 6:
        return HeartPath();
    case 7:
        return SupplyDropPath();
    case 8:
        return GearPath().united(Rotated(WrenchPath(), 90).translated(0, 0));
    default:
        return {};
    }
}

QPainterPath SoldierSilhouette() {
    Shape s;
    s.Ellipse(30, 13, 7, 7.5);
    s.Poly({{21, 12}, {24, 4}, {36, 4}, {40, 12}, {42, 14}, {19, 14}});
    s.Rect(27, 19, 6, 5);
    s.Poly({{19, 23}, {40, 23}, {43, 56}, {17, 56}});
    s.Round(10, 25, 10, 22, 2);
    s.Poly({{36, 24}, {42, 24}, {56, 38}, {52, 42}, {38, 32}});
    s.Poly({{22, 26}, {28, 26}, {44, 44}, {40, 47}});
    s.Poly({{18, 55}, {30, 55}, {29, 94}, {20, 94}});
    s.Poly({{29, 55}, {42, 55}, {45, 94}, {36, 94}});
    s.Round(17, 92, 14, 6, 1.5).Round(35, 92, 15, 6, 1.5);
    // Cut after the arms, so the slit runs across the one in front of the body too. On the left
    // the backpack still joins the upper and lower halves; on the right the slit passes the
    // torso's edge, about 41.5 at this height.
    s.CutRect(19, 40, 24, 1.6);
    return s.Path();
}

QPainterPath ArmyDevice(int army) {
    Shape s;
    switch (army) {
    case 0:
        s.Add(StarPath({30, 26}, 16));
        s.Poly({{2, 30}, {20, 36}, {22, 42}, {8, 38}}).Poly({{58, 30}, {40, 36}, {38, 42}, {52, 38}});
        return s.Path();
    case 1:
        s.Add(StarPath({30, 30}, 28, 12, 0.7));
        // The order makes the ring: a hole of radius 13 is cut first and a disc of radius 9 then
        // put back, leaving a gap 4 wide.
        s.CutEllipse(30, 30, 13, 13);
        s.Ellipse(30, 30, 9, 9);
        return s.Path();
    case 2: {
        QPainterPath ring;
        ring.addEllipse(QPointF(30, 30), 26, 26);
        s.Line(ring, 5);
        // A five-pointed star reaches 19 up from its centre but only about 15.4 down, so a centre
        // one unit below the ring's brings it nearer the visual middle.
        s.Add(StarPath({30, 31}, 19));
        return s.Path();
    }
    case 3:
        s.Rect(28, 16, 4, 42).Rect(14, 26, 32, 4);
        s.Rect(14, 10, 4, 18).Rect(42, 10, 4, 18);
        s.Poly({{12, 12}, {16, 2}, {20, 12}}).Poly({{40, 12}, {44, 2}, {48, 12}}).Poly({{26, 18}, {30, 4}, {34, 18}});
        return s.Path();
    case 4:
        s.Poly({{27, 44}, {27, 12}, {30, 2}, {33, 12}, {33, 44}});
        s.Rect(18, 42, 24, 4).Round(27.5, 46, 5, 10, 1).Ellipse(30, 57, 3.5, 3.5);
        return s.Path();
    case 5:
        s.Add(StarPath({30, 30}, 28, 4, 0.3));
        // Rotated turns about the box centre, which for a four-pointed star is its own centre, so
        // both stars stay concentric. With five points the two would differ.
        s.Add(Rotated(StarPath({30, 30}, 16, 4, 0.35), 45));
        s.CutEllipse(30, 30, 4, 4);
        return s.Path();
    case 6: {
        QPainterPath blade;
        blade.addPolygon(QPolygonF(QList<QPointF>{{28, 56}, {28, 14}, {30, 4}, {32, 14}, {32, 56}}));
        blade.closeSubpath();
        blade.addRect(22, 44, 16, 3);
        blade = blade.simplified();
        // The blade's box is centred on (30, 30), so both copies cross there.
        s.Add(Rotated(blade, -35)).Add(Rotated(blade, 35));
        return s.Path();
    }
    case 7: {
        QPainterPath flame;
        flame.moveTo(30, 2);
        flame.cubicTo(44, 18, 52, 30, 46, 44);
        flame.cubicTo(42, 54, 18, 54, 14, 44);
        flame.cubicTo(10, 32, 20, 26, 22, 16);
        flame.cubicTo(26, 22, 28, 26, 30, 28);
        flame.cubicTo(32, 20, 32, 12, 30, 2);
        flame.closeSubpath();
        s.Add(flame);
        s.Rect(24, 52, 12, 6);
        return s.Path();
    }
    case 8: {
        // FitPath centres the rifle on (30, 12); the shift by 18 brings that to (30, 30), where
        // both copies cross. Width is the limit here: bounds of 92 by 30 scale by 60 / 92 to 60 by
        // about 19.6.
        const QPainterPath rifle = FitPath(WeaponSilhouette(0), QRectF(0, 0, 60, 24));
        s.Add(Rotated(rifle.translated(0, 18), -35)).Add(Rotated(Mirrored(rifle).translated(0, 18), 35));
        return s.Path();
    }
    case 9:
        s.Poly({{6, 4}, {54, 4}, {54, 30}, {30, 58}, {6, 30}});
        s.Cut([] {
            QPainterPath chevron;
            chevron.addPolygon(QPolygonF(QList<QPointF>{{14, 20}, {30, 34}, {46, 20}, {46, 28}, {30, 42}, {14, 28}}));
            chevron.closeSubpath();
            return chevron;
        }());
        return s.Path();
    default:
        return {};
    }
}
