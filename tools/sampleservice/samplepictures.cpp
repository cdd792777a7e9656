#include "samplepictures.h"

#include "picturegen/picturepainter.h"
#include "picturegen/silhouettes.h"

#include <QPainter>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The award ids of the stats service, by board.
constexpr std::array<const char16_t *, 30> kBadgeIds = {
    u"1031105", u"1031109", u"1031113", u"1031115", u"1031119", u"1031120", u"1031121", u"1031406",
    u"1031619", u"1031923", u"1032415", u"1190304", u"1190507", u"1190601", u"1191819", u"1220104",
    u"1220118", u"1220122", u"1220803", u"1222016", u"1261119", u"1261120", u"1261109", u"1261115",
    u"1261121", u"1261105", u"1261113", u"1260602", u"1260708", u"1262612"};
constexpr std::array<const char16_t *, 25> kMedalIds = {
    u"2020419", u"2020719", u"2020903", u"2020913", u"2020919", u"2021322", u"2021403", u"2021613", u"2051902",
    u"2051907", u"2051919", u"2190303", u"2190308", u"2190309", u"2190318", u"2190703", u"2191319", u"2191608",
    u"2261913", u"2261919", u"2261613", u"2261303", u"2261802", u"2260914", u"2270521"};
constexpr std::array<const char16_t *, 29> kRibbonIds = {
    u"3040109", u"3040718", u"3150914", u"3151920", u"3190105", u"3190118", u"3190318", u"3190409",
    u"3190605", u"3190803", u"3191305", u"3211305", u"3212201", u"3240102", u"3240301", u"3240703",
    u"3241213", u"3242303", u"3261919", u"3261901", u"3261819", u"3261319", u"3261805", u"3260914",
    u"3260318", u"3260118", u"3260105", u"3260803", u"3271401"};

// Vehicles by code (army, category, name) as the vehicle detail asks for them.
constexpr std::array<const char16_t *, 25> kVehicleCodes = {u"0_0_lav25",
                                                            u"0_0_m1a2",
                                                            u"1_0_btr90",
                                                            u"1_0_t90",
                                                            u"2_0_type98",
                                                            u"2_0_wz551",
                                                            u"0_1_f15",
                                                            u"0_1_f35",
                                                            u"1_1_mig29",
                                                            u"1_1_su34",
                                                            u"2_1_j10",
                                                            u"0_2_m6linebacker",
                                                            u"1_2_tunguska",
                                                            u"0_3_blackhawk",
                                                            u"0_3_cobra",
                                                            u"1_3_havok",
                                                            u"2_3_mi17",
                                                            u"2_3_z10",
                                                            u"2_3_z8",
                                                            u"0_4_faav",
                                                            u"0_4_hmmwv",
                                                            u"0_4_rib",
                                                            u"1_4_paratroopervehicle",
                                                            u"1_4_vodnik",
                                                            u"2_4_nanjing2046"};

struct Unlock {
    const char16_t *pictureId;
    const char16_t *name;
    int category;
};

constexpr std::array<Unlock, 14> kUnlocks = {{{u"11", u"DAO-12", 8},
                                              {u"22", u"G3", 0},
                                              {u"33", u"JACKHAMMER", 8},
                                              {u"44", u"L85", 0},
                                              {u"55", u"G36C", 2},
                                              {u"66", u"PKM", 3},
                                              {u"77", u"M95", 4},
                                              {u"88", u"F2000", 0},
                                              {u"99n", u"MP7", 7},
                                              {u"111", u"G36E", 0},
                                              {u"222", u"SCAR-L", 2},
                                              {u"333", u"MG36", 3},
                                              {u"444", u"P90", 7},
                                              {u"555", u"L96A1", 4}}};

// The weapon variants a soldier picture can name: weapon categories, tools of the teamwork rows, gadgets.
constexpr std::array<const char16_t *, 11> kSoldierVariants = {u"0", u"1", u"5",   u"9",   u"12", u"m",
                                                               u"a", u"w", u"120", u"121", u"13"};

constexpr QSize kTileSize(128, 96);
constexpr QSize kDetailSize(200, 150);

QImage UnlockPicture(const Unlock &unlock, bool unlocked) {
    const QImage tile = SymbolTile(QSize(128, 128), OlivePalette(), WeaponSilhouette(unlock.category),
                                   QString::fromUtf16(unlock.name), u"UNLOCK"_s);
    if (unlocked)
        return tile;
    QImage locked = Dimmed(tile);
    QPainter painter(&locked);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 200), 1.5));
    painter.setBrush(QColor(0xc9, 0xa5, 0x4a));
    painter.drawPath(FitPath(PadlockPath(), QRectF(92, 8, 28, 30)));
    return locked;
}

QSize AwardSize(QChar kind, bool large) {
    const int scale = large ? 2 : 1;
    if (kind == u'2')
        return QSize(48, 96) * scale;
    if (kind == u'3')
        return QSize(96, 28) * scale;
    return QSize(64, 64) * scale;
}

} // namespace

std::vector<SamplePicture> SamplePictures() {
    std::vector<SamplePicture> pictures;
    const auto png = [&pictures](QString key, std::function<QImage()> draw) {
        pictures.push_back({std::move(key), true, std::move(draw)});
    };
    const auto jpeg = [&pictures](QString key, std::function<QImage()> draw) {
        pictures.push_back({std::move(key), false, std::move(draw)});
    };

    for (int rank = 0; rank < kRankCount; ++rank)
        png(u"ranks/rank_%1"_s.arg(rank), [rank] { return RankPicture(QSize(64, 64), rank); });

    for (const char16_t *badge : kBadgeIds) {
        const QString id = QString::fromUtf16(badge);
        for (int level = 1; level <= 3; ++level) {
            png(u"awards/%1_%2"_s.arg(id).arg(level), [id, level] { return BadgePicture(QSize(64, 64), id, level); });
            png(u"awards/ns/%1_%2"_s.arg(id).arg(level),
                [id, level] { return BadgePicture(QSize(128, 128), id, level); });
        }
        png(u"awards/notyet/%1_"_s.arg(id), [id] { return BadgePicture(QSize(64, 64), id, 0); });
    }
    const auto medalOrRibbon = [](const QString &id, bool earned, bool large) {
        const QSize size = AwardSize(id.at(0), large);
        return id.startsWith(u'2') ? MedalPicture(size, id, earned) : RibbonPicture(size, id, earned);
    };
    for (const auto &ids : {std::vector<const char16_t *>(kMedalIds.begin(), kMedalIds.end()),
                            std::vector<const char16_t *>(kRibbonIds.begin(), kRibbonIds.end())}) {
        for (const char16_t *award : ids) {
            const QString id = QString::fromUtf16(award);
            png(u"awards/"_s + id, [id, medalOrRibbon] { return medalOrRibbon(id, true, false); });
            png(u"awards/ns/"_s + id, [id, medalOrRibbon] { return medalOrRibbon(id, true, true); });
            png(u"awards/notyet/"_s + id, [id, medalOrRibbon] { return medalOrRibbon(id, false, false); });
        }
    }

    for (int kit = 0; kit < 7; ++kit)
        jpeg(u"kits/kit_%1"_s.arg(kit),
             [kit] { return SymbolTile(kTileSize, OlivePalette(), KitSymbol(kit), KitLabel(kit)); });
    for (int category = 0; category < 7; ++category)
        jpeg(u"vehicles/vehicles_%1"_s.arg(category), [category] {
            return SymbolTile(kTileSize, SteelPalette(), VehicleSilhouette(category), VehicleLabel(category));
        });
    for (const char16_t *vehicle : kVehicleCodes) {
        const QString code = QString::fromUtf16(vehicle);
        jpeg(u"vehicles/vehicle_"_s + code, [code] {
            const int army = code.left(1).toInt();
            return SymbolTile(kDetailSize, ArmyPalette(army), VehicleSilhouette(code.mid(2, 1).toInt()),
                              code.mid(4).toUpper(), ArmyLabel(army));
        });
    }
    for (int category = 0; category < 13; ++category)
        jpeg(u"weapons/weapon_%1"_s.arg(category), [category] {
            return SymbolTile(kTileSize, OlivePalette(), WeaponSilhouette(category), WeaponLabel(category));
        });
    for (const Unlock &unlock : kUnlocks) {
        const QString id = QString::fromUtf16(unlock.pictureId);
        jpeg(u"weapons/unlocked/"_s + id, [unlock] { return UnlockPicture(unlock, true); });
        jpeg(u"weapons/locked/"_s + id, [unlock] { return UnlockPicture(unlock, false); });
    }
    for (const int map : KnownMapIds()) {
        jpeg(u"maps/map_%1"_s.arg(map), [map] { return MapTile(kTileSize, map, true); });
        jpeg(u"maps/64_%1"_s.arg(map), [map] { return MapTile(kDetailSize, map, false); });
    }
    for (int army = 0; army < 10; ++army) {
        jpeg(u"army/bigflag_%1"_s.arg(army), [army] { return ArmyFlag(QSize(24, 16), army, false); });
        jpeg(u"army/hugeflag_%1"_s.arg(army), [army] { return ArmyFlag(QSize(128, 80), army, true); });
        for (int kit = 0; kit < 7; ++kit)
            for (const char16_t *variant : kSoldierVariants) {
                const QString v = QString::fromUtf16(variant);
                jpeg(u"soldiers/%1_%2_%3"_s.arg(army).arg(kit).arg(v),
                     [army, kit, v] { return SoldierPicture(kDetailSize, army, kit, v); });
            }
    }
    return pictures;
}
