#include "builtinpictures.h"

#include "picturepainter.h"
#include "silhouettes.h"

#include <QPainterPathStroker>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize kThumbnailSize(128, 96);
constexpr QSize kLogoSize(160, 48);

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

    Add(pictures, u"JPG/background"_s, "JPG", LoadingBackground(QSize(480, 270)));
    for (int army = 0; army < 10; ++army)
        Add(pictures, u"JPG/A%1"_s.arg(army), "JPG", ArmyFlag(kThumbnailSize, army, true));
    for (int kit = 0; kit < 7; ++kit)
        Add(pictures, u"JPG/K%1"_s.arg(kit), "JPG", SymbolTile(kThumbnailSize, olive, KitSymbol(kit), KitLabel(kit)));
    for (const int map : KnownMapIds())
        Add(pictures, u"JPG/M%1"_s.arg(map), "JPG", MapTile(kThumbnailSize, map, true));
    for (int gadget = 0; gadget < 3; ++gadget)
        Add(pictures, u"JPG/SF%1"_s.arg(gadget), "JPG",
            SymbolTile(kThumbnailSize, steel, GadgetSilhouette(gadget), GadgetLabel(gadget), u"SF"_s));
    for (int row = 5; row <= 8; ++row)
        Add(pictures, u"JPG/T%1"_s.arg(row), "JPG",
            SymbolTile(kThumbnailSize, olive, TeamworkSymbol(row), TeamworkLabel(row)));
    for (const int category : {0, 1, 2, 3, 4, 6})
        Add(pictures, u"JPG/V%1"_s.arg(category), "JPG",
            SymbolTile(kThumbnailSize, steel, VehicleSilhouette(category), VehicleLabel(category)));
    for (int category = 0; category < 13; ++category)
        Add(pictures, u"JPG/W%1"_s.arg(category), "JPG",
            SymbolTile(kThumbnailSize, olive, WeaponSilhouette(category), WeaponLabel(category)));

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
    return pictures;
}
