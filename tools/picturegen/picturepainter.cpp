/*
 * Draws the tiles, flags, medals, badges, ribbons and icons as QImages from vector paths,
 * gradients and hashed numbers, without loading any picture. A public painter typically starts
 * from an opaque or transparent image, lays down a background, fits a symbol into a box and adds
 * text and borders, so the order of painting decides what stays visible. Awards take their look
 * from a hash of their id and maps from a noise field seeded by the map id, so the same input
 * gives the same design again. Label and palette lookups share index numbers with the symbols, and
 * their tables must keep the same order.
 */
#include "picturepainter.h"

#include "silhouettes.h"
#include "stencilfont.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr qreal kPi = 3.14159265358979323846;

// `seaLevel` is a terrain height between 0 and 1: MapTile paints anything below it as water, so a
// larger value floods more of the map.
struct MapEntry {
    int id;
    const char16_t *name;
    qreal seaLevel;
};

// The size in the type has to follow the number of rows. If it were larger, the spare entries
// would be zero, and KnownMapIds would list id 0 again.
constexpr std::array<MapEntry, 25> kMaps = {{
    {0, u"KUBRA DAM", 0.34},
    {1, u"MASHTUUR CITY", 0.30},
    {2, u"OPERATION CLEAN SWEEP", 0.48},
    {3, u"ZATAR WETLANDS", 0.50},
    {4, u"STRIKE AT KARKAND", 0.28},
    {5, u"SHARQI PENINSULA", 0.46},
    {6, u"GULF OF OMAN", 0.52},
    {10, u"OPERATION SMOKE SCREEN", 0.30},
    {11, u"TARABA QUARRY", 0.32},
    {12, u"ROAD TO JALALABAD", 0.26},
    {100, u"DAQING OILFIELDS", 0.34},
    {101, u"DALIAN PLANT", 0.46},
    {102, u"DRAGON VALLEY", 0.40},
    {103, u"FUSHE PASS", 0.30},
    {105, u"SONGHUA STALEMATE", 0.44},
    {110, u"GREAT WALL", 0.28},
    {300, u"DEVIL'S PERCH", 0.32},
    {301, u"IRON GATOR", 0.54},
    {302, u"NIGHT FLIGHT", 0.42},
    {303, u"WARLORD", 0.30},
    {304, u"LEVIATHAN", 0.56},
    {305, u"MASS DESTRUCTION", 0.34},
    {306, u"SURGE", 0.30},
    {307, u"GHOST TOWN", 0.36},
    {601, u"WAKE ISLAND 2007", 0.60},
}};

// Returns the first entry with this id, or null for an unknown one. Callers handle null: MapLabel
// gives an empty string, while MapTile falls back to a middling sea level and a numbered name.
const MapEntry *FindMap(int id) {
    for (const MapEntry &entry : kMaps)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

// Scrambles the bits so that neighbouring inputs give unrelated outputs. Each step can be
// reversed, so two different inputs never collide. Zero maps to zero, and the arithmetic wraps by
// design of the unsigned type.
quint32 Mix(quint32 x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Gives a grid point a fixed pseudo-random value from 0 up to but not including 1, made of the low
// 24 bits of the hash. Mixing y before combining it with x keeps the points (1, 2) and (2, 1)
// apart. Adjacent cells ask for the same corners and get the same values, which is what makes the
// noise join up.
qreal Lattice(quint32 seed, int x, int y) {
    const quint32 h =
        Mix(seed ^ Mix(static_cast<quint32>(x) * 0x9E3779B1U ^ Mix(static_cast<quint32>(y) + 0x68E31DA4U)));
    return (h & 0xFFFFFF) / qreal(0x1000000);
}

// Blends the four surrounding lattice values. The weight f * f * (3 - 2 * f) is flat at both ends,
// so no creases show along cell borders: 0.25 becomes about 0.156 and 0.5 stays 0.5. Using floor
// instead of a plain cast keeps the fractions between 0 and 1 for negative coordinates too.
qreal SmoothNoise(quint32 seed, qreal x, qreal y) {
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const qreal fx = x - ix;
    const qreal fy = y - iy;
    const qreal sx = fx * fx * (3 - 2 * fx);
    const qreal sy = fy * fy * (3 - 2 * fy);
    const qreal top = Lattice(seed, ix, iy) * (1 - sx) + Lattice(seed, ix + 1, iy) * sx;
    const qreal bottom = Lattice(seed, ix, iy + 1) * (1 - sx) + Lattice(seed, ix + 1, iy + 1) * sx;
    return top * (1 - sy) + bottom * sy;
}

// Adds four layers of noise, each with twice the detail and half the strength of the one before.
// The strengths 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, and dividing by that sum brings the
// result back to the 0 to 1 range that the sea levels and colour limits assume. Changing the
// number of layers means changing the divisor.
qreal Terrain(quint32 seed, qreal x, qreal y) {
    qreal value = 0;
    qreal amplitude = 0.5;
    qreal frequency = 3;
    for (int octave = 0; octave < 4; ++octave) {
        value += amplitude * SmoothNoise(seed + octave * 101U, x * frequency, y * frequency);
        amplitude /= 2;
        frequency *= 2;
    }
    return value / 0.9375;
}

// Mixes all four channels, alpha included. The clamp means that a `t` outside 0 to 1 gives one of
// the end colours, never an invalid one.
QColor Blend(const QColor &a, const QColor &b, qreal t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// The fill is needed because a new QImage has undefined contents.
QImage Transparent(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A format without alpha, 32 bits to the pixel. MapTile depends on that width when it writes QRgb
// values straight into the scan lines.
QImage Opaque(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

void Prepare(QPainter &painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Fills a silhouette in a light gradient over a soft shadow, with a thin dark edge.
void PaintSilhouette(QPainter &painter, const QPainterPath &path, const QColor &ink, qreal scale) {
    // An empty path has nothing to draw, and SoldierPicture can arrive here with no item chosen.
    // The save and restore further down leave the caller's pen and brush as they were.
    if (path.isEmpty())
        return;
    const QRectF bounds = path.boundingRect();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 130));
    // The shadow goes down first, shifted right and further down. A 128 pixel wide SymbolTile
    // passes a scale of 2, which moves it by 1.6 and 2.8 pixels.
    painter.drawPath(path.translated(scale * 0.8, scale * 1.4));
    QLinearGradient fill(bounds.topLeft(), bounds.bottomLeft());
    fill.setColorAt(0, ink.lighter(112));
    fill.setColorAt(1, ink.darker(125));
    painter.setBrush(fill);
    painter.setPen(QPen(QColor(10, 12, 8, 170), std::max(0.6, scale * 0.5)));
    painter.drawPath(path);
    painter.restore();
}

// Icons: a dark edge all round keeps them readable on light and dark rows alike.
QImage IconOf(const QPainterPath &symbol, const QColor &colour, qreal margin = 1) {
    QImage image = Transparent(QSize(16, 16));
    QPainter painter(&image);
    Prepare(painter);
    // The outline is stroked first and the fill covers its inner half, leaving 0.8 of the 1.6
    // pixels visible outside the shape. The default margin of 1 leaves room for that edge within
    // the 16 pixel square.
    const QPainterPath path = FitPath(symbol, QRectF(margin, margin, 16 - 2 * margin, 16 - 2 * margin));
    painter.setPen(QPen(QColor(0, 0, 0, 210), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    QLinearGradient fill(0, 0, 0, 16);
    fill.setColorAt(0, colour.lighter(125));
    fill.setColorAt(1, colour.darker(115));
    painter.setBrush(fill);
    painter.drawPath(path);
    return image;
}

// Closes the outline explicitly, so that a pen later draws the last edge and joins it to the
// first.
QPainterPath Polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// Turns a centre line into an outline that can be filled, united or subtracted like the other
// shapes. Flat caps end exactly at the end points of the line.
QPainterPath Stroked(const QPainterPath &centre, qreal width, Qt::PenCapStyle cap = Qt::FlatCap) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::MiterJoin);
    return stroker.createStroke(centre);
}

// Drawn in units about 100 wide, with arms 11 units thick measured vertically. RankShape stacks
// chevrons 15 units apart, which leaves gaps of 4 between them.
QPainterPath Chevron(qreal top) {
    return Polygon({{6, top + 20}, {50, top}, {94, top + 20}, {94, top + 31}, {50, top + 11}, {6, top + 31}});
}

// The curve sags to top + 11 in the middle, half way to its control point. With a stroke of 10 and
// RankShape's step of 14, rockers remain separate.
QPainterPath Rocker(qreal top) {
    QPainterPath arc;
    arc.moveTo(8, top);
    arc.quadTo(50, top + 22, 92, top);
    return Stroked(arc, 10);
}

QPainterPath Leaf() {
    QPainterPath leaf;
    leaf.moveTo(50, 4);
    leaf.cubicTo(82, 22, 84, 62, 50, 86);
    leaf.cubicTo(16, 62, 18, 22, 50, 4);
    leaf.closeSubpath();
    // Cuts three pairs of notches, at heights 28, 44 and 60. The stem added afterwards starts at
    // 84, above the tip of the leaf at 86, so both become one shape.
    for (int i = 0; i < 3; ++i) {
        const qreal y = 28 + i * 16;
        leaf = leaf.subtracted(Polygon({{18, y - 6}, {30, y}, {18, y + 4}}));
        leaf = leaf.subtracted(Polygon({{82, y - 6}, {70, y}, {82, y + 4}}));
    }
    return leaf.united(Polygon({{47, 84}, {53, 84}, {53, 98}, {47, 98}}));
}

QPainterPath Eagle() {
    QPainterPath eagle = Polygon({{50, 30},
                                  {96, 8},
                                  {86, 30},
                                  {96, 30},
                                  {82, 46},
                                  {60, 52},
                                  {56, 80},
                                  {50, 92},
                                  {44, 80},
                                  {40, 52},
                                  {18, 46},
                                  {4, 30},
                                  {14, 30},
                                  {4, 8}});
    // The head reaches from 15 to 33 and so overlaps the notch between the wings at 30; without
    // that overlap the union would leave it detached.
    QPainterPath head;
    head.addEllipse(QPointF(50, 24), 8, 9);
    return eagle.united(head);
}

// Builds the insignia in free units, because RankPicture scales the result to its box. Ranks
// outside 0 to 21 give an empty path. Some ranks share a shape and differ in RankColour alone.
QPainterPath RankShape(int rank) {
    QPainterPath path;
    // Enlisted ranks: chevrons, then the centre device if any, then rockers.
    const auto enlisted = [&path](int chevrons, int rockers, const QPainterPath &device = {}) {
        for (int i = 0; i < chevrons; ++i)
            path = path.united(Chevron(i * 15));
        // The first free height below the chevrons. With three chevrons it is 3 * 15 + 22 = 67. A
        // device 28 units high then sits at 71 and moves the rockers to 67 + 28 + 8 = 103, 117 and
        // 131; without one, they begin at 67.
        qreal next = chevrons * 15 + 22.0;
        if (!device.isEmpty()) {
            const QRectF r = device.boundingRect();
            path = path.united(device.translated(50 - r.center().x(), next + 4 - r.top()));
            next += r.height() + 8;
        }
        for (int i = 0; i < rockers; ++i)
            path = path.united(Rocker(next + i * 14));
    };
    QPainterPath bomb;
    bomb.addEllipse(QPointF(50, 14), 10, 10);
    switch (rank) {
    // Stroking the closed chevron instead of filling it leaves a hollow one, which sets this rank
    // apart from rank 1.
    case 0:
        return Stroked(Chevron(0), 6, Qt::SquareCap);
    case 1:
        enlisted(1, 0);
        break;
    case 2:
        enlisted(1, 1);
        break;
    case 3:
        enlisted(2, 0);
        break;
    case 4:
        enlisted(3, 0);
        break;
    case 5:
        enlisted(3, 1);
        break;
    case 6:
        enlisted(3, 2);
        break;
    case 7:
        enlisted(3, 3);
        break;
    case 8:
        enlisted(3, 3, Polygon({{50, 0}, {64, 14}, {50, 28}, {36, 14}}));
        break;
    case 9:
        enlisted(3, 3, bomb.united(Polygon({{46, 0}, {54, 0}, {56, 6}, {44, 6}})));
        break;
    case 10:
        enlisted(3, 3, StarPath({50, 14}, 15));
        break;
    case 11:
        enlisted(3, 3, StarPath({34, 14}, 14).united(StarPath({66, 14}, 14)));
        break;
    // Both ranks use the same bar; the first is gold coloured and the second silver. The same
    // holds for the leaf of 15 and 16.
    case 12:
    case 13: {
        QPainterPath bar;
        bar.addRoundedRect(36, 0, 28, 90, 4, 4);
        return bar;
    }
    case 14: {
        QPainterPath bars;
        bars.addRoundedRect(14, 0, 24, 90, 4, 4);
        bars.addRoundedRect(62, 0, 24, 90, 4, 4);
        bars.addRect(38, 12, 24, 6);
        bars.addRect(38, 72, 24, 6);
        return bars.simplified();
    }
    case 15:
    case 16:
        return Leaf();
    case 17:
        return Eagle();
    case 18:
    case 19:
    case 20:
    case 21: {
        // One star, two side by side, three in a triangle, four in a square: they stay large in a square icon.
        static const std::array<std::array<QPointF, 4>, 4> places = {{
            {{{50, 50}}},
            {{{25, 50}, {75, 50}}},
            {{{50, 26}, {25, 72}, {75, 72}}},
            {{{25, 26}, {75, 26}, {25, 74}, {75, 74}}},
        }};
        // Rank 18 has one star and rank 21 has four. The row is the count minus one, and the loop
        // stops before the unused points of the shorter rows.
        const int stars = rank - 17;
        for (int i = 0; i < stars; ++i)
            path.addPath(StarPath(places[stars - 1][i], stars == 1 ? 40 : 24));
        return path.simplified();
    }
    default:
        break;
    }
    return path;
}

QColor RankColour(int rank) {
    if (rank <= 11)
        return QColor(0xd9, 0xb8, 0x4a);
    if (rank == 12 || rank == 15)
        return QColor(0xd0, 0x9c, 0x32);
    return QColor(0xc8, 0xcd, 0xd2);
}

// Level 1 is bronze coloured and level 2 silver; every other value, including those above 3, gets
// gold.
QColor Metal(int level) {
    switch (level) {
    case 1:
        return QColor(0xb8, 0x76, 0x3a);
    case 2:
        return QColor(0xc4, 0xca, 0xd0);
    default:
        return QColor(0xe2, 0xb4, 0x41);
    }
}

const std::array<QColor, 10> &StripeColours() {
    static const std::array<QColor, 10> colours = {
        QColor(0x8a, 0x22, 0x22), QColor(0x22, 0x3c, 0x80), QColor(0xe0, 0xc0, 0x50), QColor(0xee, 0xec, 0xe2),
        QColor(0x2f, 0x5e, 0x2a), QColor(0x4a, 0x32, 0x1e), QColor(0x14, 0x14, 0x14), QColor(0xc0, 0x62, 0x20),
        QColor(0x5e, 0x2c, 0x70), QColor(0x4a, 0x8c, 0xb4)};
    return colours;
}

// A symmetric stripe pattern chosen by the id.
void PaintStripes(QPainter &painter, const QRectF &box, quint32 hash) {
    const auto &colours = StripeColours();
    // Picks 3 to 5 bands, then a colour and a width of 1 to 4 for each from different, partly
    // overlapping bits of the hash. The bands are mirrored around the last one, so that one counts
    // once in the total and the others twice.
    const int count = 3 + static_cast<int>(hash % 3);
    std::array<QColor, 5> picked;
    std::array<qreal, 5> widths{};
    qreal total = 0;
    for (int i = 0; i < count; ++i) {
        picked[i] = colours[(hash >> (3 + i * 4)) % colours.size()];
        widths[i] = 1 + ((hash >> (i * 3 + 1)) % 4);
        total += widths[i] * (i == count - 1 ? 1 : 2);
    }
    qreal x = box.left();
    // Scales the relative widths to the box. Widths 2, 1 and 3 total 2 * 2 + 2 * 1 + 3 = 9, so a
    // box of 63 pixels has a unit of 7 and bands of 14, 7, 21, 7 and 14.
    const qreal unit = box.width() / total;
    const auto band = [&](int i) {
        // The extra half pixel overlaps the next band, so the background does not shine through at
        // antialiased seams. `x` advances by the exact width, so the overlap does not add up.
        painter.fillRect(QRectF(x, box.top(), widths[i] * unit + 0.5, box.height()), picked[i]);
        x += widths[i] * unit;
    };
    for (int i = 0; i < count; ++i)
        band(i);
    // Starts at count - 2 because the middle band has already been painted.
    for (int i = count - 2; i >= 0; --i)
        band(i);
}

// Reduces the hash to twelve choices: 0 to 6 are the kit symbols, 7 to 10 vehicles and a weapon,
// and 11 a star. Changing the number of choices would give existing badge ids other symbols.
QPainterPath AwardDevice(quint32 hash) {
    switch (hash % 12) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        return KitSymbol(static_cast<int>(hash % 12));
    case 7:
        return VehicleSilhouette(0);
    case 8:
        return VehicleSilhouette(1);
    case 9:
        return VehicleSilhouette(3);
    case 10:
        return WeaponSilhouette(4);
    default:
        return StarPath({30, 30}, 28);
    }
}

QPainterPath BinocularsPath() {
    QPainterPath path;
    path.addEllipse(QPointF(14, 34), 12, 12);
    path.addEllipse(QPointF(46, 34), 12, 12);
    path.addRect(6, 10, 16, 24);
    path.addRect(38, 10, 16, 24);
    path.addRect(22, 18, 16, 8);
    path = path.simplified();
    // The lenses are cut out of the merged body, so whatever lies behind the icon shows through
    // them.
    QPainterPath lenses;
    lenses.addEllipse(QPointF(14, 36), 6, 6);
    lenses.addEllipse(QPointF(46, 36), 6, 6);
    return path.subtracted(lenses);
}

QPainterPath SkullPath() {
    QPainterPath skull;
    skull.addEllipse(QPointF(30, 26), 24, 22);
    skull.addRoundedRect(16, 36, 28, 20, 4, 4);
    skull = skull.simplified();
    // Eyes, nose and teeth gaps are collected and simplified first, then removed in one step. They
    // are real holes, not dark paint.
    QPainterPath holes;
    holes.addEllipse(QPointF(20, 28), 7, 7);
    holes.addEllipse(QPointF(40, 28), 7, 7);
    holes.addPolygon(QPolygonF(QList<QPointF>{{30, 36}, {34, 43}, {26, 43}}));
    holes.addRect(23, 49, 3, 7);
    holes.addRect(34, 49, 3, 7);
    return skull.subtracted(holes.simplified());
}

QPainterPath FlagPath() {
    QPainterPath path;
    path.addRect(8, 2, 5, 56);
    QPainterPath cloth;
    cloth.moveTo(13, 4);
    cloth.cubicTo(28, -2, 38, 12, 54, 6);
    cloth.lineTo(54, 30);
    cloth.cubicTo(38, 36, 28, 22, 13, 28);
    cloth.closeSubpath();
    return path.united(cloth);
}

QPainterPath CupPath() {
    QPainterPath cup;
    cup.moveTo(14, 4);
    cup.lineTo(46, 4);
    cup.cubicTo(46, 30, 38, 38, 30, 38);
    cup.cubicTo(22, 38, 14, 30, 14, 4);
    cup.closeSubpath();
    QPainterPath handles;
    handles.addEllipse(QPointF(12, 14), 8, 8);
    handles.addEllipse(QPointF(48, 14), 8, 8);
    // The bowl overlaps the handle loops, so their centres are cut out again after the union to
    // keep them open.
    QPainterPath inner;
    inner.addEllipse(QPointF(12, 14), 4, 4);
    inner.addEllipse(QPointF(48, 14), 4, 4);
    cup = cup.united(Stroked(handles, 4)).subtracted(inner);
    cup.addRect(27, 36, 6, 12);
    cup.addRect(18, 48, 24, 7);
    return cup.simplified();
}

QPainterPath DownArrowPath() {
    return Polygon({{20, 2}, {40, 2}, {40, 30}, {54, 30}, {30, 58}, {6, 30}, {20, 30}});
}

QPainterPath SquadChevronsPath() {
    QPainterPath path = Chevron(0).united(Chevron(16));
    return path;
}

// Cuts the content area out of the frame and places a mark inside the opening: an upward arrow for
// `restore`, otherwise a flat bar. Both marks stay clear of the frame's edges.
QPainterPath WindowPath(bool restore) {
    QPainterPath frame;
    frame.addRect(4, 8, 52, 44);
    QPainterPath inside;
    inside.addRect(9, 20, 42, 27);
    frame = frame.subtracted(inside);
    if (restore)
        frame.addPath(Polygon({{30, 24}, {42, 36}, {34, 36}, {34, 45}, {26, 45}, {26, 36}, {18, 36}}));
    else
        frame.addRect(16, 38, 28, 6);
    return frame.simplified();
}

QPainterPath CircleWithLetter(const QString &letter) {
    QPainterPath disc;
    disc.addEllipse(QPointF(30, 30), 28, 28);
    // The letter's size of 60 is provisional, as FitPath brings it to the 24 by 40 box.
    // Subtracting it makes the letter a hole in the disc.
    const QPainterPath glyph = FitPath(StencilTextPath(letter, {0, 0}, 60), QRectF(18, 10, 24, 40));
    return disc.subtracted(glyph);
}

QPainterPath ClosePath() {
    QPainterPath bar;
    // The bar is centred on the origin so that it turns about its own middle. QTransform applies
    // the rotation first and the translation second, although the calls stand the other way round.
    bar.addRect(-6, -30, 12, 60);
    QTransform a;
    a.translate(30, 30);
    a.rotate(45);
    QTransform b;
    b.translate(30, 30);
    b.rotate(-45);
    return a.map(bar).united(b.map(bar));
}

} // namespace

TilePalette OlivePalette() {
    return {QColor(0x3a, 0x42, 0x30), QColor(0x1c, 0x21, 0x16), QColor(0xde, 0xe2, 0xcb), QColor(0xc9, 0xa5, 0x4a)};
}

TilePalette SteelPalette() {
    return {QColor(0x3a, 0x42, 0x4b), QColor(0x19, 0x1d, 0x22), QColor(0xdc, 0xe2, 0xe7), QColor(0x8f, 0xb3, 0xc9)};
}

// An army outside 0 to 9 gets the nearest palette, so 12 is coloured like 9. ArmyLabel is stricter
// and returns an empty string. The rows must stay in the same order as its labels.
TilePalette ArmyPalette(int army) {
    static const std::array<TilePalette, 10> palettes = {{
        {QColor(0x4a, 0x50, 0x2a), QColor(0x22, 0x25, 0x18), QColor(0xe8, 0xe2, 0xc0), QColor(0xc8, 0xa0, 0x40)},
        {QColor(0x6a, 0x5a, 0x3a), QColor(0x2c, 0x25, 0x18), QColor(0xec, 0xe2, 0xc6), QColor(0x7f, 0xaa, 0x52)},
        {QColor(0x6a, 0x2c, 0x24), QColor(0x2c, 0x14, 0x12), QColor(0xf0, 0xe0, 0xc8), QColor(0xd8, 0xb0, 0x48)},
        {QColor(0x24, 0x36, 0x4c), QColor(0x10, 0x18, 0x24), QColor(0xe2, 0xe6, 0xec), QColor(0xc8, 0xa8, 0x50)},
        {QColor(0x5a, 0x32, 0x32), QColor(0x26, 0x16, 0x16), QColor(0xec, 0xe0, 0xd0), QColor(0xcd, 0xb8, 0x8a)},
        {QColor(0x3e, 0x4c, 0x5a), QColor(0x18, 0x1e, 0x26), QColor(0xe2, 0xe8, 0xee), QColor(0x9f, 0xc3, 0xdf)},
        {QColor(0x3a, 0x4c, 0x32), QColor(0x18, 0x22, 0x16), QColor(0xe6, 0xe6, 0xd0), QColor(0xd0, 0xb0, 0x70)},
        {QColor(0x5c, 0x42, 0x30), QColor(0x28, 0x1c, 0x14), QColor(0xee, 0xe0, 0xcc), QColor(0xc8, 0x62, 0x3e)},
        {QColor(0x6a, 0x62, 0x4a), QColor(0x2a, 0x26, 0x1c), QColor(0xee, 0xe8, 0xd2), QColor(0xb8, 0x52, 0x34)},
        {QColor(0x2e, 0x3e, 0x6a), QColor(0x12, 0x1a, 0x32), QColor(0xe4, 0xe8, 0xf2), QColor(0xd8, 0xc0, 0x60)},
    }};
    return palettes[static_cast<std::size_t>(std::clamp(army, 0, 9))];
}

// Returns an empty string for an unknown kit. SymbolTile takes an empty label as a request for no
// label band, and the other label lookups follow the same rule.
QString KitLabel(int kit) {
    static const std::array<const char16_t *, 7> labels = {u"ANTI-TANK", u"ASSAULT", u"ENGINEER", u"MEDIC",
                                                           u"SPECOPS",   u"SUPPORT", u"SNIPER"};
    return kit >= 0 && kit < 7 ? QString::fromUtf16(labels[kit]) : QString();
}

// The position in this list is the weapon category that KitWeaponCategory returns, so reordering
// it means changing both of that function's tables as well.
QString WeaponLabel(int category) {
    static const std::array<const char16_t *, 13> labels = {
        u"ASSAULT RIFLE", u"GRENADE LAUNCHER", u"CARBINE",        u"LIGHT MG", u"SNIPER RIFLE",
        u"PISTOL",        u"AT / AA",          u"SUBMACHINE GUN", u"SHOTGUN",  u"KNIFE",
        u"DEFIBRILLATOR", u"EXPLOSIVES",       u"HAND GRENADE"};
    return category >= 0 && category < 13 ? QString::fromUtf16(labels[category]) : QString();
}

QString VehicleLabel(int category) {
    static const std::array<const char16_t *, 7> labels = {u"ARMOR",     u"AIRCRAFT",  u"AIR DEFENSE",   u"HELICOPTER",
                                                           u"TRANSPORT", u"ARTILLERY", u"GROUND DEFENSE"};
    return category >= 0 && category < 7 ? QString::fromUtf16(labels[category]) : QString();
}

QString ArmyLabel(int army) {
    static const std::array<const char16_t *, 10> labels = {
        u"USMC", u"MEC", u"PLA", u"NAVY SEALS", u"SAS", u"SPETSNAZ", u"MEC SF", u"REBELS", u"INSURGENTS", u"EU FORCE"};
    return army >= 0 && army < 10 ? QString::fromUtf16(labels[army]) : QString();
}

QString GadgetLabel(int gadget) {
    static const std::array<const char16_t *, 3> labels = {u"FLASHBANG", u"GRAPPLING HOOK", u"ZIP LINE"};
    return gadget >= 0 && gadget < 3 ? QString::fromUtf16(labels[gadget]) : QString();
}

// The rows start at 5, so 5 is subtracted for the index: row 8 reads entry 3, "REPAIR".
QString TeamworkLabel(int row) {
    static const std::array<const char16_t *, 4> labels = {u"HEAL", u"REVIVE", u"RESUPPLY", u"REPAIR"};
    return row >= 5 && row <= 8 ? QString::fromUtf16(labels[row - 5]) : QString();
}

QString MapLabel(int mapId) {
    const MapEntry *entry = FindMap(mapId);
    return entry ? QString::fromUtf16(entry->name) : QString();
}

QList<int> KnownMapIds() {
    QList<int> ids;
    for (const MapEntry &entry : kMaps)
        ids.append(entry.id);
    // Keeps the ids ascending even if a later entry is added to the table out of order.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Hashes the UTF-16 units one by one, so case matters. The final Mix spreads the result over all
// bits, since callers take small remainders from different positions. Changing anything here
// redraws every badge, medal and ribbon with other patterns.
quint32 TextHash(const QString &text) {
    quint32 hash = 2166136261U;
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 16777619U;
    }
    return Mix(hash);
}

// Paints from back to front: gradient, faint diagonals, darkened corners, dark border, accent line
// and corner marks. The painter's state is saved and restored, so callers keep their own pen,
// brush and render hints.
void PaintTileBackground(QPainter &painter, const QRectF &box, const TilePalette &palette) {
    painter.save();
    QLinearGradient base(box.topLeft(), box.bottomLeft());
    base.setColorAt(0, palette.top);
    base.setColorAt(1, palette.bottom);
    painter.fillRect(box, base);
    painter.setClipRect(box);
    painter.setPen(QPen(QColor(255, 255, 255, 10), 1));
    // Starts one box height to the left, because each line leans right by that much and the lower
    // left corner would otherwise stay bare. The clip cuts off what lies outside. A 128 by 96 box
    // takes 38 lines, from -96 to 126.
    for (qreal x = box.left() - box.height(); x < box.right(); x += 6)
        painter.drawLine(QPointF(x, box.bottom()), QPointF(x + box.height(), box.top()));
    // Clear up to half the radius, then darker towards the corners. In a 128 by 96 box the radius
    // is 96 and a corner lies 80 from the centre, which gives an alpha of about 80.
    QRadialGradient vignette(box.center(), std::max(box.width(), box.height()) * 0.75);
    vignette.setColorAt(0.5, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 120));
    painter.fillRect(box, vignette);
    painter.setClipping(false);
    // Without antialiasing the one pixel borders fall on whole pixels. A drawn rectangle covers
    // one pixel more than its width and height, hence the extra -1 on the right and bottom.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QColor(8, 10, 6));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    QColor edge = palette.accent;
    edge.setAlpha(90);
    painter.setPen(edge);
    painter.drawRect(box.adjusted(1, 1, -2, -2));
    // Smaller boxes have no room for corner marks. Each arm is an eighth of the shorter side, 12
    // pixels for 128 by 96.
    if (box.width() >= 48 && box.height() >= 32) {
        const qreal arm = std::min(box.width(), box.height()) / 8;
        painter.setPen(QPen(palette.accent, 2));
        const QRectF in = box.adjusted(4, 4, -5, -5);
        for (const QPointF corner : {in.topLeft(), in.topRight(), in.bottomLeft(), in.bottomRight()}) {
            // Points the arms inwards. Comparing floating point values for equality works here
            // because the corners come from the same rectangle.
            const qreal dx = corner.x() == in.left() ? arm : -arm;
            const qreal dy = corner.y() == in.top() ? arm : -arm;
            painter.drawLine(corner, corner + QPointF(dx, 0));
            painter.drawLine(corner, corner + QPointF(0, dy));
        }
    }
    painter.restore();
}

QImage SymbolTile(QSize size, const TilePalette &palette, const QPainterPath &symbol, const QString &label,
                  const QString &corner) {
    QImage image = Opaque(size);
    QPainter painter(&image);
    Prepare(painter);
    const QRectF box(QPointF(0, 0), size);
    PaintTileBackground(painter, box, palette);
    // Without a label the band is 0 and the symbol gets the space. For 128 by 96 with a label the
    // band is 19.2 high and the margin 12.8, so the symbol box ends at 67.84, above the band's
    // start at 75.8.
    const qreal band = label.isEmpty() ? 0 : std::max(11.0, size.height() * 0.2);
    const qreal margin = std::max(6.0, size.width() * 0.1);
    const QRectF symbolBox(margin, margin * 0.9, size.width() - 2 * margin, size.height() - band - margin * 1.6);
    PaintSilhouette(painter, FitPath(symbol, symbolBox), palette.ink, size.width() / 64.0);
    if (!label.isEmpty()) {
        const QRectF bandBox(1, size.height() - band - 1, size.width() - 2, band);
        painter.fillRect(bandBox, QColor(0, 0, 0, 110));
        painter.fillRect(QRectF(bandBox.left(), bandBox.top(), bandBox.width(), 1), palette.accent);
        // The insets of 22 and 18 percent leave 60 percent of the band, the same as the text
        // height passed along.
        DrawStencilText(painter, bandBox.adjusted(5, band * 0.22, -5, -band * 0.18), label, palette.ink,
                        Qt::AlignCenter, band * 0.6);
    }
    if (!corner.isEmpty())
        DrawStencilText(painter, QRectF(11, 10, size.width() / 2.5, size.height() / 10.0), corner, palette.accent,
                        Qt::AlignLeft | Qt::AlignTop, size.height() / 10.0);
    return image;
}

QImage MapTile(QSize size, int mapId, bool label) {
    const MapEntry *entry = FindMap(mapId);
    const qreal sea = entry ? entry->seaLevel : 0.4;
    // The seed depends on the id alone, so a map keeps its terrain and markers. The offset keeps
    // map 0 from seeding with zero, which Mix would leave unchanged.
    const quint32 seed = Mix(static_cast<quint32>(mapId) + 17U);
    const int w = size.width();
    const int h = size.height();
    const QColor deep(0x16, 0x2a, 0x36), shallow(0x2e, 0x52, 0x60), shore(0x8c, 0x84, 0x5e), low(0x56, 0x62, 0x3c),
        high(0x8e, 0x86, 0x62), peak(0xbc, 0xb2, 0x8e);
    // Heights are worked out for the whole picture first, because contours look at the pixels to
    // the right and below and the markers look anywhere. Both coordinates are divided by the
    // width, so the terrain is not stretched on a tile that is not square.
    std::vector<qreal> heights(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            heights[static_cast<std::size_t>(y) * w + x] = Terrain(seed, qreal(x) / w, qreal(y) / w);
    QImage image = Opaque(size);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const qreal v = heights[static_cast<std::size_t>(y) * w + x];
            QColor c;
            // The tests run from low to high, each relying on the ones before. With a sea level of
            // 0.34, a height of 0.17 is half way between deep and shallow, 0.36 is shore, and 0.52
            // is half way from low to high. A sea level must stay below 0.7, or the division for
            // the land colours breaks down; the table's highest is 0.60.
            if (v < sea)
                c = Blend(deep, shallow, v / sea);
            else if (v < sea + 0.03)
                c = shore;
            else if (v < 0.7)
                c = Blend(low, high, (v - sea) / (0.7 - sea));
            else
                c = Blend(high, peak, (v - 0.7) / 0.3);
            // Splits the heights into 14 steps. A pixel lies on a contour when its right or lower
            // neighbour is in another step: 0.49 falls in step 6 and 0.51 in step 7. The bounds
            // tests keep the last column and row from reading past the data.
            const int band = static_cast<int>(v * 14);
            const bool contour =
                (x + 1 < w && static_cast<int>(heights[static_cast<std::size_t>(y) * w + x + 1] * 14) != band) ||
                (y + 1 < h && static_cast<int>(heights[static_cast<std::size_t>(y + 1) * w + x] * 14) != band);
            // Water keeps its smooth shading, so contours darken land pixels alone.
            if (contour && v >= sea)
                c = c.darker(135);
            line[x] = c.rgb();
        }
    }
    QPainter painter(&image);
    Prepare(painter);
    const qreal grid = w / 8.0;
    painter.setPen(QPen(QColor(255, 255, 255, 28), 1));
    for (qreal x = grid; x < w; x += grid)
        painter.drawLine(QPointF(x, 0), QPointF(x, h));
    // Uses the step derived from the width here as well, which makes the grid cells square: 16
    // pixels on a 128 pixel wide tile.
    for (qreal y = grid; y < h; y += grid)
        painter.drawLine(QPointF(0, y), QPointF(w, y));
    // Control points at land spots chosen from the seed.
    const qreal marker = std::max(3.0, w / 40.0);
    int placed = 0;
    // The limit of 64 attempts ends the search on maps that are mostly water, so a tile may carry
    // fewer than five markers.
    for (quint32 attempt = 0; attempt < 64 && placed < 5; ++attempt) {
        const quint32 r = Mix(seed + attempt * 7919U);
        // Keeps markers 8 pixels away from the edges and, with a label, above its band: on a 128
        // by 96 tile y runs from 8 to 68. The max() calls prevent a remainder by zero on small
        // tiles.
        const int x = static_cast<int>(8 + (r % static_cast<quint32>(std::max(1, w - 16))));
        const int y =
            static_cast<int>(8 + ((r >> 12) % static_cast<quint32>(std::max(1, h - 16 - (label ? h / 5 : 0)))));
        // A marker needs ground at least 0.04 above the sea, which is beyond the shore strip of
        // 0.03.
        if (heights[static_cast<std::size_t>(y) * w + x] < sea + 0.04)
            continue;
        painter.setPen(QPen(QColor(10, 10, 8, 200), 1.2));
        painter.setBrush(placed % 2 ? QColor(0xc9, 0xa5, 0x4a) : QColor(0x8f, 0xb3, 0xc9));
        painter.drawRect(QRectF(x - marker / 2, y - marker / 2, marker, marker));
        ++placed;
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QColor(8, 10, 6));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawRect(QRectF(0, 0, w - 1, h - 1));
    painter.setRenderHint(QPainter::Antialiasing);
    const TilePalette olive = OlivePalette();
    if (label) {
        const qreal band = std::max(11.0, h * 0.2);
        const QRectF bandBox(1, h - band - 1, w - 2, band);
        painter.fillRect(bandBox, QColor(0, 0, 0, 150));
        painter.fillRect(QRectF(bandBox.left(), bandBox.top(), bandBox.width(), 1), olive.accent);
        // An id missing from the table still gets a readable name, for example "MAP 42".
        const QString name = entry ? QString::fromUtf16(entry->name) : u"MAP %1"_s.arg(mapId);
        DrawStencilText(painter, bandBox.adjusted(5, band * 0.22, -5, -band * 0.18), name, olive.ink, Qt::AlignCenter,
                        band * 0.6);
    }
    return image;
}

QImage ArmyFlag(QSize size, int army, bool label) {
    const TilePalette palette = ArmyPalette(army);
    QImage image = Opaque(size);
    QPainter painter(&image);
    Prepare(painter);
    const qreal w = size.width();
    const qreal h = size.height();
    painter.fillRect(QRectF(0, 0, w, h), palette.bottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.top.lighter(115));
    painter.drawPolygon(QPolygonF(QList<QPointF>{{0, 0}, {w * 0.62, 0}, {w * 0.38, h}, {0, h}}));
    painter.setBrush(palette.accent);
    // The stripe shares the slanted edge of the field to its left and is 6 percent of the width
    // across, so no gap opens between them.
    painter.drawPolygon(QPolygonF(QList<QPointF>{{w * 0.62, 0}, {w * 0.68, 0}, {w * 0.44, h}, {w * 0.38, h}}));
    const qreal band = label ? std::max(11.0, h * 0.22) : 0;
    // The device is centred in the area above the label band. At 128 by 96 the band takes 21.12,
    // which leaves a device square of about 55.4 pixels.
    const qreal deviceSize = label ? (h - band) * 0.74 : h * 0.78;
    const QRectF deviceBox((w - deviceSize) / 2, (h - band - deviceSize) / 2, deviceSize, deviceSize);
    painter.setBrush(QColor(0, 0, 0, 70));
    painter.drawEllipse(
        deviceBox.adjusted(-deviceSize * 0.08, -deviceSize * 0.08, deviceSize * 0.08, deviceSize * 0.08));
    PaintSilhouette(painter, FitPath(ArmyDevice(army), deviceBox), palette.ink, h / 64.0);
    if (label) {
        const QRectF bandBox(1, h - band - 1, w - 2, band);
        painter.fillRect(bandBox, QColor(0, 0, 0, 120));
        painter.fillRect(QRectF(bandBox.left(), bandBox.top(), bandBox.width(), 1), palette.accent);
        DrawStencilText(painter, bandBox.adjusted(5, band * 0.22, -5, -band * 0.18), ArmyLabel(army), palette.ink,
                        Qt::AlignCenter, band * 0.6);
    }
    // The border comes last, so the flag's colours and the label band cannot cover it.
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(8, 10, 6));
    painter.drawRect(QRectF(0, 0, w - 1, h - 1));
    return image;
}

// Gives the weapon category for a kit's main or second weapon, as an index into the WeaponLabel
// list. Kit 3, the medic, has 0, "ASSAULT RIFLE", as its main weapon and 10, "DEFIBRILLATOR", as
// its second. A kit outside 0 to 6 is treated as the nearest valid one.
int KitWeaponCategory(int kit, bool second) {
    // Anti-tank, assault, engineer, medic, special forces, support, sniper.
    static const std::array<int, 7> main = {7, 0, 8, 0, 2, 3, 4};
    static const std::array<int, 7> other = {6, 1, 11, 10, 11, 5, 11};
    const auto index = static_cast<std::size_t>(std::clamp(kit, 0, 6));
    return second ? other[index] : main[index];
}

QImage SoldierPicture(QSize size, int army, int kit, const QString &variant) {
    const TilePalette palette = ArmyPalette(army);
    QImage image = Opaque(size);
    QPainter painter(&image);
    Prepare(painter);
    const qreal w = size.width();
    const qreal h = size.height();
    PaintTileBackground(painter, QRectF(0, 0, w, h), palette);
    const qreal band = h * 0.17;
    PaintSilhouette(painter, FitPath(SoldierSilhouette(), QRectF(w * 0.06, h * 0.07, w * 0.38, h - band - h * 0.1)),
                    palette.ink, w / 96.0);
    // `variant` is either one of three letters or a number, and `digits` tells which. The special
    // numbers have to be tested before the general weapon case: 121 is gadget 1, "GRAPPLING HOOK",
    // and 13 is gadget 2, while 5 is simply weapon category 5, "PISTOL".
    bool digits = false;
    const int number = variant.toInt(&digits);
    QPainterPath item;
    QString itemLabel;
    if (variant == u"m") {
        item = TeamworkSymbol(5);
        itemLabel = u"MEDIC BAG"_s;
    } else if (variant == u"a") {
        item = KitSymbol(5);
        itemLabel = u"AMMO BAG"_s;
    } else if (variant == u"w") {
        item = KitSymbol(2);
        itemLabel = u"WRENCH"_s;
    } else if (digits && number >= 120) {
        item = GadgetSilhouette(number - 120);
        itemLabel = GadgetLabel(number - 120);
    } else if (digits && number == 13) {
        item = GadgetSilhouette(2);
        itemLabel = GadgetLabel(2);
    } else if (digits && (number == 0 || number == 1)) {
        // 0 and 1 are the kit's own main and second weapon, not the categories of those numbers.
        const int category = KitWeaponCategory(kit, number == 1);
        item = WeaponSilhouette(category);
        itemLabel = WeaponLabel(category);
    } else if (digits) {
        item = WeaponSilhouette(number);
        itemLabel = WeaponLabel(number);
    }
    // The dark panel is painted whatever the variant. One that matches nothing leaves the panel
    // without an item or a caption.
    const QRectF itemBox(w * 0.5, h * 0.18, w * 0.44, h * 0.42);
    painter.fillRect(itemBox.adjusted(-4, -4, 4, 4), QColor(0, 0, 0, 70));
    PaintSilhouette(painter, FitPath(item, itemBox.adjusted(4, 4, -4, -4)), palette.ink, w / 120.0);
    DrawStencilText(painter, QRectF(w * 0.5, h * 0.64, w * 0.44, h * 0.1), itemLabel, palette.accent, Qt::AlignCenter,
                    h * 0.08);
    DrawStencilText(painter, QRectF(w * 0.5, h * 0.06, w * 0.44, h * 0.08), ArmyLabel(army), palette.accent,
                    Qt::AlignRight | Qt::AlignTop, h * 0.08);
    const QRectF bandBox(1, h - band - 1, w - 2, band);
    painter.fillRect(bandBox, QColor(0, 0, 0, 120));
    painter.fillRect(QRectF(bandBox.left(), bandBox.top(), bandBox.width(), 1), palette.accent);
    DrawStencilText(painter, bandBox.adjusted(6, band * 0.22, -6, -band * 0.18), KitLabel(kit), palette.ink,
                    Qt::AlignCenter, band * 0.6);
    return image;
}

QImage LoadingBackground(QSize size) {
    QImage image = Opaque(size);
    QPainter painter(&image);
    Prepare(painter);
    const TilePalette palette = SteelPalette();
    const qreal w = size.width();
    const qreal h = size.height();
    PaintTileBackground(painter, QRectF(0, 0, w, h), palette);
    painter.setPen(QPen(QColor(255, 255, 255, 18), 1));
    for (qreal x = 0; x < w; x += 24)
        painter.drawLine(QPointF(x, 0), QPointF(x, h));
    for (qreal y = 0; y < h; y += 24)
        painter.drawLine(QPointF(0, y), QPointF(w, y));
    const QPointF centre(w * 0.74, h * 0.5);
    const qreal radius = h * 0.4;
    // The gradient runs anticlockwise from 40 degrees and has faded out after 18 percent of the
    // turn, which leaves a glowing wedge of about 65 degrees. The rest of the disc is transparent.
    QConicalGradient sweep(centre, 40);
    sweep.setColorAt(0, QColor(0x8f, 0xcf, 0x6a, 150));
    sweep.setColorAt(0.18, QColor(0x8f, 0xcf, 0x6a, 0));
    sweep.setColorAt(1, QColor(0x8f, 0xcf, 0x6a, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sweep);
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x8f, 0xcf, 0x6a, 120), 1.2));
    for (int ring = 1; ring <= 4; ++ring)
        painter.drawEllipse(centre, radius * ring / 4, radius * ring / 4);
    painter.drawLine(centre - QPointF(radius, 0), centre + QPointF(radius, 0));
    painter.drawLine(centre - QPointF(0, radius), centre + QPointF(0, radius));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd8, 0xe8, 0x9a));
    // Offsets are fractions of the radius, with negative y pointing up. Each lies less than one
    // radius from the centre, so the dots stay on the disc.
    for (const QPointF blip : {QPointF(0.42, -0.3), QPointF(-0.5, 0.22), QPointF(0.16, 0.58)})
        painter.drawEllipse(centre + blip * radius, 2.5, 2.5);
    DrawStencilText(painter, QRectF(w * 0.06, h * 0.3, w * 0.5, h * 0.2), u"SENTREL"_s, palette.ink,
                    Qt::AlignLeft | Qt::AlignVCenter, h * 0.16);
    DrawStencilText(painter, QRectF(w * 0.06, h * 0.53, w * 0.46, h * 0.08), u"FIELD STATISTICS"_s, palette.accent,
                    Qt::AlignLeft | Qt::AlignVCenter, h * 0.06);
    DrawStencilText(painter, QRectF(w * 0.06, h * 0.84, w * 0.4, h * 0.05), u"GRID 38S 4417 / LOADING"_s,
                    QColor(0x8f, 0xcf, 0x6a), Qt::AlignLeft | Qt::AlignVCenter, h * 0.04);
    return image;
}

QImage LogoTile(QSize size, const QPainterPath &emblem, const QString &title, const QString &subtitle,
                const TilePalette &palette) {
    QImage image = Transparent(size);
    QPainter painter(&image);
    Prepare(painter);
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath plate;
    plate.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), h * 0.14, h * 0.14);
    painter.setClipPath(plate);
    PaintTileBackground(painter, QRectF(0, 0, w, h), palette);
    painter.setClipping(false);
    // The emblem is sized by the tile's height, not its width. A 160 by 48 tile has an emblem
    // square of 34.56 pixels, and its text starts at 48 with about 103 pixels left for it.
    const QRectF emblemBox(h * 0.14, h * 0.14, h * 0.72, h * 0.72);
    painter.setPen(QPen(palette.accent, 1.5));
    painter.setBrush(QColor(0, 0, 0, 80));
    painter.drawEllipse(emblemBox.adjusted(-2, -2, 2, 2));
    PaintSilhouette(painter, FitPath(emblem, emblemBox.adjusted(h * 0.1, h * 0.1, -h * 0.1, -h * 0.1)), palette.ink,
                    h / 64.0);
    const qreal textLeft = h * 1.0;
    DrawStencilText(painter, QRectF(textLeft, h * 0.18, w - textLeft - h * 0.18, h * 0.36), title, palette.ink,
                    Qt::AlignLeft | Qt::AlignVCenter, h * 0.3);
    DrawStencilText(painter, QRectF(textLeft, h * 0.6, w - textLeft - h * 0.18, h * 0.2), subtitle, palette.accent,
                    Qt::AlignLeft | Qt::AlignVCenter, h * 0.16);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(8, 10, 6), 1));
    painter.drawPath(plate);
    return image;
}

QImage RankPicture(QSize size, int rank) {
    QImage image = Transparent(size);
    QPainter painter(&image);
    Prepare(painter);
    const qreal margin = std::max(1.0, size.width() / 12.0);
    const QRectF box(margin, margin, size.width() - 2 * margin, size.height() - 2 * margin);
    const QPainterPath path = FitPath(RankShape(rank), box);
    const QColor colour = RankColour(rank);
    const qreal scale = size.width() / 64.0;
    // As in IconOf, the dark stroke is covered on its inner side by the fill that follows. The
    // minimum of 1.2 pixels matters for the 16 pixel icons, where the scaled width would be just
    // 0.4.
    painter.setPen(QPen(QColor(0, 0, 0, 200), std::max(1.2, scale * 1.6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, colour.lighter(130));
    fill.setColorAt(0.5, colour);
    fill.setColorAt(1, colour.darker(130));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);
    return image;
}

QImage BadgePicture(QSize size, const QString &id, int level) {
    // A badge not yet earned shows the level 1 design in grey. The inner call passes level 1, so
    // it does not recurse again.
    if (level < 1)
        return Dimmed(BadgePicture(size, id, 1));
    QImage image = Transparent(size);
    QPainter painter(&image);
    Prepare(painter);
    const qreal w = size.width();
    const qreal h = size.height();
    const QColor metal = Metal(level);
    const QPainterPath shield = FitPath(Polygon({{8, 4}, {50, 12}, {92, 4}, {92, 52}, {50, 98}, {8, 52}}),
                                        QRectF(w * 0.06, h * 0.04, w * 0.88, h * 0.9));
    painter.setPen(QPen(QColor(0, 0, 0, 200), std::max(1.0, w / 48)));
    QLinearGradient shine(0, 0, w, h);
    shine.setColorAt(0, metal.lighter(140));
    shine.setColorAt(0.5, metal);
    shine.setColorAt(1, metal.darker(150));
    painter.setBrush(shine);
    painter.drawPath(shield);
    // Shrinks the shield about its own centre. The transform works from the last call to the
    // first: move the centre to the origin, scale, move back. Scaling alone would pull the field
    // towards the top left corner.
    QTransform inset;
    const QPointF c = shield.boundingRect().center();
    inset.translate(c.x(), c.y());
    inset.scale(0.78, 0.78);
    inset.translate(-c.x(), -c.y());
    const QPainterPath field = inset.map(shield);
    QLinearGradient dark(0, 0, 0, h);
    dark.setColorAt(0, QColor(0x33, 0x3a, 0x2a));
    dark.setColorAt(1, QColor(0x16, 0x1a, 0x12));
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark);
    painter.drawPath(field);
    const QRectF inner = field.boundingRect();
    const QRectF deviceBox(inner.left() + inner.width() * 0.2, inner.top() + inner.height() * 0.12, inner.width() * 0.6,
                           inner.height() * 0.45);
    // The device depends on the id and not on the level, so a badge keeps its symbol as its metal
    // changes.
    PaintSilhouette(painter, FitPath(AwardDevice(TextHash(id)), deviceBox), metal.lighter(115), w / 64.0);
    const qreal pip = std::max(2.0, w / 14);
    for (int i = 0; i < level; ++i) {
        // Centres the row of stars under the device. Level 3 uses the offsets -1, 0 and 1, and
        // level 2 uses -0.5 and 0.5, each multiplied by 2.2 star radii.
        const qreal x = c.x() + (i - (level - 1) / 2.0) * pip * 2.2;
        painter.setBrush(metal.lighter(130));
        painter.setPen(QPen(QColor(0, 0, 0, 180), 0.8));
        painter.drawPath(StarPath({x, inner.top() + inner.height() * 0.7}, pip));
    }
    return image;
}

QImage MedalPicture(QSize size, const QString &id, bool earned) {
    if (!earned)
        return Dimmed(MedalPicture(size, id, true));
    // Further properties come from higher parts of this hash: the metal from bit 7 up and the
    // body's form from bit 11 up. The stripes use it too.
    const quint32 hash = TextHash(id);
    QImage image = Transparent(size);
    QPainter painter(&image);
    Prepare(painter);
    const qreal w = size.width();
    const qreal h = size.height();
    // Ribbon drape: a pentagon of stripes.
    QPainterPath drape =
        Polygon({{w * 0.12, 0}, {w * 0.88, 0}, {w * 0.88, h * 0.36}, {w * 0.5, h * 0.46}, {w * 0.12, h * 0.36}});
    // The stripes fill a rectangle and the clip trims them to the drape. Restoring the state
    // removes the clip, which would otherwise cut off everything painted below.
    painter.save();
    painter.setClipPath(drape);
    PaintStripes(painter, QRectF(w * 0.12, 0, w * 0.76, h * 0.46), hash);
    painter.restore();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 170), 1));
    painter.drawPath(drape);
    const QColor metal = Metal(1 + static_cast<int>((hash >> 7) % 3));
    const QPointF centre(w * 0.5, h * 0.7);
    const qreal r = std::min(w * 0.4, h * 0.26);
    QPainterPath body;
    switch ((hash >> 11) % 4) {
    case 0:
        body.addEllipse(centre, r, r);
        break;
    case 1:
        body = StarPath(centre, r * 1.15, 5, 0.5);
        break;
    case 2: {
        // One arm of a cross, narrow at the centre and wider outside. It is drawn around the
        // origin, so that four quarter turns followed by the move to the centre complete the
        // cross.
        QPainterPath arm = Polygon({{-r * 0.3, 0}, {r * 0.3, 0}, {r * 0.55, -r}, {-r * 0.55, -r}});
        for (int i = 0; i < 4; ++i) {
            QTransform t;
            t.translate(centre.x(), centre.y());
            t.rotate(i * 90.0);
            body = body.united(t.map(arm));
        }
        break;
    }
    default:
        body = StarPath(centre, r * 1.1, 8, 0.7);
        break;
    }
    painter.setPen(QPen(QColor(0, 0, 0, 200), 1));
    painter.setBrush(metal.darker(110));
    // The link sits at the tip of the drape and is drawn before the body, which overlaps it so
    // that the medal seems to hang from it.
    painter.drawEllipse(QPointF(w * 0.5, h * 0.46), r * 0.18, r * 0.18);
    QLinearGradient shine(centre - QPointF(r, r), centre + QPointF(r, r));
    shine.setColorAt(0, metal.lighter(145));
    shine.setColorAt(1, metal.darker(140));
    painter.setBrush(shine);
    painter.drawPath(body);
    painter.setPen(Qt::NoPen);
    painter.setBrush(metal.darker(150));
    painter.drawPath(StarPath(centre, r * 0.42));
    return image;
}

QImage RibbonPicture(QSize size, const QString &id, bool earned) {
    if (!earned)
        return Dimmed(RibbonPicture(size, id, true));
    // Stripes and star depend on nothing but the id. Renaming an id, or the "ribbongame-" prefix
    // used for the game's ribbons, therefore changes the picture.
    const quint32 hash = TextHash(id);
    QImage image = Transparent(size);
    QPainter painter(&image);
    Prepare(painter);
    const QRectF box(0.5, 0.5, size.width() - 1, size.height() - 1);
    PaintStripes(painter, box, hash);
    QLinearGradient shade(box.topLeft(), box.bottomLeft());
    shade.setColorAt(0, QColor(255, 255, 255, 50));
    shade.setColorAt(0.5, QColor(255, 255, 255, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 70));
    painter.fillRect(box, shade);
    // One bit of the hash decides whether the ribbon carries a star, so roughly half of all ids
    // get one.
    if (hash & 0x100000) {
        painter.setPen(QPen(QColor(0, 0, 0, 160), 0.8));
        painter.setBrush(QColor(0xe8, 0xc4, 0x50));
        painter.drawPath(StarPath(box.center(), box.height() * 0.3));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 200), 1));
    painter.drawRect(box);
    return image;
}

QImage Dimmed(const QImage &image) {
    // Works on plain, not premultiplied, colours. Otherwise the brightness of a half transparent
    // pixel would already be reduced by its alpha, and the added 18 could exceed that alpha.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // Squeezes brightness into a dark range: black becomes 18 and white 114 + 18 = 132.
            // The 4 added to blue gives a cool tint and cannot overflow. Alpha is kept, so the
            // outline does not change.
            const int grey = qGray(line[x]) * 45 / 100 + 18;
            line[x] = qRgba(grey, grey, grey + 4, qAlpha(line[x]));
        }
    }
    return result.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

QImage StatIcon(int index) {
    const QColor khaki(0xd8, 0xd0, 0xa8);
    const QColor steel(0xa8, 0xc4, 0xd8);
    // Three runs of indexes map straight to symbols by subtracting their start: 22 is kit symbol
    // 3, 35 vehicle 2 and 47 gadget 1. The remaining icons are listed singly below.
    if (index >= 19 && index <= 25)
        return IconOf(KitSymbol(index - 19), khaki);
    if (index >= 33 && index <= 39)
        return IconOf(VehicleSilhouette(index - 33), khaki, 0.5);
    if (index >= 46 && index <= 48)
        return IconOf(GadgetSilhouette(index - 46), steel);
    switch (index) {
    // Painted directly because IconOf handles one colour, while this icon needs a tall green bar
    // and a short red one.
    case 13: {
        QImage image = Transparent(QSize(16, 16));
        QPainter painter(&image);
        painter.setPen(QColor(0, 0, 0, 210));
        painter.setBrush(QColor(0x5f, 0xcf, 0x4f));
        painter.drawRect(2, 2, 5, 12);
        painter.setBrush(QColor(0xe0, 0x4a, 0x3a));
        painter.drawRect(9, 8, 5, 6);
        return image;
    }
    case 14:
        return IconOf(KitSymbol(6), QColor(0x6f, 0xd0, 0x50));
    case 15:
        return IconOf(SkullPath(), QColor(0xe4, 0xe0, 0xd4));
    case 16:
        return IconOf(StarPath({30, 30}, 30), QColor(0xe8, 0xc0, 0x40), 0.5);
    case 17:
        return IconOf(FlagPath(), QColor(0x5a, 0xa4, 0xe4));
    case 18:
        return IconOf(BinocularsPath(), QColor(0xd8, 0xb0, 0x48));
    case 26:
        return IconOf(CupPath(), QColor(0xe8, 0xc0, 0x40));
    case 27:
        return IconOf(DownArrowPath(), QColor(0xe0, 0x4a, 0x3a));
    case 28:
        return IconOf(SquadChevronsPath(), QColor(0x8f, 0xcf, 0x5f));
    case 29: {
        QImage image = IconOf(
            [] {
                QPainterPath disc;
                disc.addEllipse(QPointF(30, 30), 30, 30);
                return disc;
            }(),
            QColor(0xf0, 0xf0, 0xe8), 0.5);
        // Adds a second colour on top of the finished disc. The 9 pixel box starts at 3.5, which
        // centres the symbol in the 16 pixels.
        QPainter painter(&image);
        Prepare(painter);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xd8, 0x30, 0x30));
        painter.drawPath(FitPath(KitSymbol(3), QRectF(3.5, 3.5, 9, 9)));
        return image;
    }
    case 30:
        return IconOf(TeamworkSymbol(6), QColor(0xe0, 0x40, 0x40));
    case 31:
        return IconOf(KitSymbol(5), QColor(0xd8, 0xb0, 0x48));
    case 32:
        return IconOf(KitSymbol(2), steel);
    default:
        // A null image means that the index has no icon; BuiltInPictures checks for it and leaves
        // the name out.
        return {};
    }
}

QImage RankIcon(int rank) {
    return RankPicture(QSize(16, 16), rank);
}

// Indexes 4 and 5, like any other not listed, give a null image that the caller has to skip.
QImage MenuIcon(int index) {
    switch (index) {
    case 0:
        return IconOf(CircleWithLetter(u"i"_s), QColor(0x6a, 0xa8, 0xe0));
    case 1:
        return IconOf(ClosePath(), QColor(0xe0, 0x4a, 0x3a), 2);
    case 2:
        return IconOf(WindowPath(true), QColor(0xd8, 0xd0, 0xa8));
    case 3:
        return IconOf(WindowPath(false), QColor(0xd8, 0xd0, 0xa8));
    case 6:
        return IconOf(CircleWithLetter(u"?"_s), QColor(0x8f, 0xcf, 0x5f));
    default:
        return {};
    }
}

QImage DefaultPicture(QSize size) {
    QImage image = Opaque(size);
    QPainter painter(&image);
    Prepare(painter);
    const TilePalette palette = SteelPalette();
    const qreal w = size.width();
    const qreal h = size.height();
    PaintTileBackground(painter, QRectF(0, 0, w, h), palette);
    const QRectF frame(w * 0.22, h * 0.18, w * 0.56, h * 0.44);
    QColor ink = palette.ink;
    ink.setAlpha(150);
    painter.setPen(QPen(ink, std::max(1.0, w / 40)));
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawRect(frame);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    // The two pixel inset keeps the silhouette's lower corners off the frame line. The inner
    // points are fractions of the frame, so the scene scales with the picture.
    painter.drawPolygon(
        QPolygonF(QList<QPointF>{frame.bottomLeft() + QPointF(2, -2),
                                 {frame.left() + frame.width() * 0.4, frame.top() + frame.height() * 0.35},
                                 {frame.left() + frame.width() * 0.6, frame.top() + frame.height() * 0.65},
                                 {frame.left() + frame.width() * 0.75, frame.top() + frame.height() * 0.5},
                                 frame.bottomRight() + QPointF(-2, -2)}));
    painter.drawEllipse(QPointF(frame.left() + frame.width() * 0.78, frame.top() + frame.height() * 0.28),
                        frame.height() * 0.12, frame.height() * 0.12);
    DrawStencilText(painter, QRectF(w * 0.1, h * 0.7, w * 0.8, h * 0.14), u"NO PICTURE"_s, palette.accent,
                    Qt::AlignCenter, h * 0.12);
    return image;
}
