/*
 * Builds the full list of embedded pictures by calling the painters and pairing each image with
 * its resource name and encoding. The number in a name is the same index or id that was handed to
 * the painter, so a name and its drawing stay in step. Painters that answer with a null image
 * leave a gap in the numbering instead of shifting later names. Every image is held in memory
 * until the caller has finished with the list.
 */
#include "builtinpictures.h"

#include "picturepainter.h"
#include "silhouettes.h"
#include "stencilfont.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize kThumbnailSize(128, 96);
constexpr QSize kLogoSize(160, 48);

// Lays out the lines in a 60 by 60 square and turns them into outlines 4 units wide, because
// LogoTile fills its emblem and bare lines have no area to fill. Simplifying merges the crossings
// into one shape, so no edges are drawn inside it.
QPainterPath GlobePath() {
    QPainterPath lines;
    lines.addEllipse(QPointF(30, 30), 27, 27);
    lines.addEllipse(QPointF(30, 30), 12, 27);
    lines.moveTo(3, 30);
    lines.lineTo(57, 30);
    lines.moveTo(8, 16);
    lines.lineTo(52, 16);
    lines.moveTo(8, 44);
    lines.lineTo(52, 44);
    lines.moveTo(30, 3);
    lines.lineTo(30, 57);
    QPainterPathStroker stroker;
    stroker.setWidth(4);
    return stroker.createStroke(lines).simplified();
}

// A medal of the ribbon game's high scores: a striped drape over a disc of gold, silver or bronze with its place.
QImage PlaceMedal(QSize size, int place) {
    // Indexed by the zero-based place, which must be 0 to 2: at() throws for anything else. The
    // number painted on the disc is place + 1.
    static const std::array<QColor, 3> kMetals{QColor(0xd9, 0xb0, 0x3c), QColor(0xbf, 0xc3, 0xc7),
                                               QColor(0xb8, 0x73, 0x33)};
    const QColor metal = kMetals.at(static_cast<std::size_t>(place));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath drape;
    drape.moveTo(w * 0.2, 0);
    drape.lineTo(w * 0.8, 0);
    drape.lineTo(w * 0.62, h * 0.45);
    drape.lineTo(w * 0.38, h * 0.45);
    drape.closeSubpath();
    painter.setPen(QPen(QColor(0, 0, 0, 170), 1));
    painter.setBrush(QColor(0x2f, 0x4a, 0x7a));
    painter.drawPath(drape);
    painter.fillRect(QRectF(w * 0.46, 0, w * 0.08, h * 0.45), QColor(0xc8, 0x32, 0x2c));
    const QPointF centre(w * 0.5, h * 0.66);
    // At 32 by 32 the radius is 10.24 and the centre lies at 21.12, so the disc ends at 31.36,
    // just inside the image.
    const qreal r = std::min(w, h) * 0.32;
    QLinearGradient shine(centre - QPointF(r, r), centre + QPointF(r, r));
    shine.setColorAt(0, metal.lighter(150));
    shine.setColorAt(1, metal.darker(140));
    painter.setPen(QPen(QColor(0, 0, 0, 200), 1));
    painter.setBrush(shine);
    painter.drawEllipse(centre, r, r);
    DrawStencilText(painter, QRectF(centre.x() - r * 0.6, centre.y() - r * 0.6, r * 1.2, r * 1.2),
                    QString::number(place + 1), metal.darker(230), Qt::AlignCenter, r);
    return image;
}

// Takes the image by value and moves it into the list, so temporaries and moved icons are handed
// over without copying their pixels.
void Add(std::vector<BuiltInPicture> &pictures, const QString &name, const char *format, QImage image) {
    pictures.push_back({name, QByteArray(format), std::move(image)});
}

} // namespace

std::vector<BuiltInPicture> BuiltInPictures() {
    std::vector<BuiltInPicture> pictures;
    const TilePalette olive = OlivePalette();
    const TilePalette steel = SteelPalette();

    Add(pictures, u"PNG/battlefield2"_s, "PNG",
        LogoTile(kLogoSize, ArmyDevice(8), u"THE GAME"_s, u"NEWS AND PATCHES"_s, olive));
    Add(pictures, u"PNG/gamespy"_s, "PNG",
        LogoTile(kLogoSize, GlobePath(), u"STATS SERVICE"_s, u"ONLINE RANKINGS"_s, steel));
    Add(pictures, u"PNG/tamsel"_s, "PNG", LogoTile(kLogoSize, ArmyDevice(9), u"TAMSEL"_s, u"SENTREL HOME"_s, olive));
    Add(pictures, u"PNG/alphacontrol"_s, "PNG",
        LogoTile(kLogoSize, TeamworkSymbol(8), u"SKIN ENGINE"_s, u"WINDOW STYLES"_s, steel));

    // The JPG entries come from painters that start with an opaque image, since JPEG cannot store
    // transparency.
    Add(pictures, u"JPG/background"_s, "JPG", LoadingBackground(QSize(480, 270)));
    for (int army = 0; army < 10; ++army)
        Add(pictures, u"JPG/A%1"_s.arg(army), "JPG", ArmyFlag(kThumbnailSize, army, true));
    for (int kit = 0; kit < 7; ++kit)
        Add(pictures, u"JPG/K%1"_s.arg(kit), "JPG", SymbolTile(kThumbnailSize, olive, KitSymbol(kit), KitLabel(kit)));
    // Map ids are sparse, so the loop asks for the list instead of counting.
    for (const int map : KnownMapIds())
        Add(pictures, u"JPG/M%1"_s.arg(map), "JPG", MapTile(kThumbnailSize, map, true));
    for (int gadget = 0; gadget < 3; ++gadget)
        Add(pictures, u"JPG/SF%1"_s.arg(gadget), "JPG",
            SymbolTile(kThumbnailSize, steel, GadgetSilhouette(gadget), GadgetLabel(gadget), u"SF"_s));
    // Rows 5 to 8 are the range TeamworkLabel knows; the names keep the row number, from T5 to T8.
    for (int row = 5; row <= 8; ++row)
        Add(pictures, u"JPG/T%1"_s.arg(row), "JPG",
            SymbolTile(kThumbnailSize, olive, TeamworkSymbol(row), TeamworkLabel(row)));
    // Category 5 is left out, so no JPG/V5 is produced.
    for (const int category : {0, 1, 2, 3, 4, 6})
        Add(pictures, u"JPG/V%1"_s.arg(category), "JPG",
            SymbolTile(kThumbnailSize, steel, VehicleSilhouette(category), VehicleLabel(category)));
    for (int category = 0; category < 13; ++category)
        Add(pictures, u"JPG/W%1"_s.arg(category), "JPG",
            SymbolTile(kThumbnailSize, olive, WeaponSilhouette(category), WeaponLabel(category)));

    // An index without a drawing, such as 0, gives a null image and is skipped. The others keep
    // their own index in the name.
    for (int index = 0; index < kStatIconCount; ++index) {
        QImage icon = StatIcon(index);
        if (!icon.isNull())
            Add(pictures, u"imagelists/icons/%1"_s.arg(index), "PNG", std::move(icon));
    }
    for (int rank = 0; rank < kRankCount; ++rank)
        Add(pictures, u"imagelists/ranks/%1"_s.arg(rank), "PNG", RankIcon(rank));
    for (int index = 0; index < kMenuIconCount; ++index) {
        QImage icon = MenuIcon(index);
        if (!icon.isNull())
            Add(pictures, u"imagelists/menu/%1"_s.arg(index), "PNG", std::move(icon));
    }
    Add(pictures, u"imagelists/defaultimages/0"_s, "PNG", DefaultPicture(QSize(64, 64)));

    // The ribbon game: nineteen ribbons of its own and the medals of its three high scores.
    for (int ribbon = 1; ribbon <= 19; ++ribbon)
        Add(pictures, u"ribbongame/ribbon%1"_s.arg(ribbon), "PNG",
            RibbonPicture(QSize(64, 22), u"ribbongame-%1"_s.arg(ribbon), true));
    // The order must follow PlaceMedal's place index: gold is 0, silver 1 and bronze 2.
    const std::array<QString, 3> places{u"gold"_s, u"silver"_s, u"bronze"_s};
    for (int place = 0; place < 3; ++place)
        Add(pictures, u"ribbongame/"_s + places.at(static_cast<std::size_t>(place)), "PNG",
            PlaceMedal(QSize(32, 32), place));
    return pictures;
}
