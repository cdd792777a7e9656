/*
 * Builds the catalogue of sample pictures: each entry holds a key, a file format and a closure
 * that draws the image. SamplePictures goes through ranks, awards, kits, vehicles, weapons, maps,
 * flags and soldiers without drawing anything; the work is done when a caller invokes an entry's
 * draw. That can be long after SamplePictures has returned, so the closures capture their ids and
 * numbers by value. The helpers before it pick an award's size and paint an unlock's open or
 * padlocked tile.
 */
#include "samplepictures.h"

#include "awards/awardcatalogue.h"
#include "picturegen/picturepainter.h"
#include "picturegen/silhouettes.h"
#include "presentation/nametables.h"
#include "stats/awardids.h"

#include <QPainter>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// One weapon unlock: the id that ends its picture keys, the text printed on the tile and the
// category that picks the silhouette. The id is text because one of them, "99n", holds a letter.
struct Unlock {
    const char16_t *pictureId;
    const char16_t *name;
    int category;
};

// The count must match the rows: a larger one would leave entries with null strings, and the loop
// in SamplePictures would still make keys for them.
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
    // The padlock is painted after the dimming so that it keeps its full colour. Its rectangle
    // spans x 92 to 120 and y 8 to 38, the top right corner of the 128 by 128 tile.
    QImage locked = Dimmed(tile);
    QPainter painter(&locked);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 200), 1.5));
    painter.setBrush(QColor(0xc9, 0xa5, 0x4a));
    painter.drawPath(FitPath(PadlockPath(), QRectF(92, 8, 28, 30)));
    return locked;
}

// The first character of an award id gives the shape: tall for '2', wide for '3', square for the
// rest. Large doubles both sides, so a ribbon grows from 96 by 28 to 192 by 56.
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
    // The flag set by these two helpers matters twice in the image store: it selects the encoder
    // and goes into the file name derived from the key. A picture added through the wrong one
    // would be stored under a different name.
    const auto png = [&pictures](QString key, std::function<QImage()> draw) {
        pictures.push_back({std::move(key), true, std::move(draw)});
    };
    const auto jpeg = [&pictures](QString key, std::function<QImage()> draw) {
        pictures.push_back({std::move(key), false, std::move(draw)});
    };

    for (int rank = 0; rank < kRankCount; ++rank)
        png(u"ranks/rank_%1"_s.arg(rank), [rank] { return RankPicture(QSize(64, 64), rank); });

    QList<QStringView> badges(BadgeIds.begin(), BadgeIds.end());
    badges.append(QList<QStringView>(SFBadgeIds.begin(), SFBadgeIds.end()));
    // Each badge gets seven keys: levels 1 to 3 in two sizes, and one level 0 picture under
    // notyet, whose key ends in an underscore with no level after it.
    for (const QStringView badge : badges) {
        const QString id = badge.toString();
        for (int level = 1; level <= 3; ++level) {
            png(u"awards/%1_%2"_s.arg(id).arg(level), [id, level] { return BadgePicture(QSize(64, 64), id, level); });
            png(u"awards/ns/%1_%2"_s.arg(id).arg(level),
                [id, level] { return BadgePicture(QSize(128, 128), id, level); });
        }
        png(u"awards/notyet/%1_"_s.arg(id), [id] { return BadgePicture(QSize(64, 64), id, 0); });
    }
    // Anything whose id does not start with '2' is drawn as a ribbon, so only medal and ribbon ids
    // belong in the list below. The id must not be empty, since its first character is read.
    const auto medalOrRibbon = [](const QString &id, bool earned, bool large) {
        const QSize size = AwardSize(id.at(0), large);
        return id.startsWith(u'2') ? MedalPicture(size, id, earned) : RibbonPicture(size, id, earned);
    };
    QList<QStringView> medalsAndRibbons;
    for (const QStringView id : MedalIds)
        medalsAndRibbons.append(id);
    for (const QStringView id : SFMedalIds)
        medalsAndRibbons.append(id);
    // The booster pack's, which the stats service's id lists leave out.
    for (const QStringView id : BoosterMedalIds)
        medalsAndRibbons.append(id);
    for (const QStringView id : RibbonIds)
        medalsAndRibbons.append(id);
    for (const QStringView id : SFRibbonIds)
        medalsAndRibbons.append(id);
    for (const QStringView id : BoosterRibbonIds)
        medalsAndRibbons.append(id);
    for (const QStringView award : medalsAndRibbons) {
        const QString id = award.toString();
        // The helper is copied into each closure, because the local one is gone by the time the
        // picture is drawn.
        png(u"awards/"_s + id, [id, medalOrRibbon] { return medalOrRibbon(id, true, false); });
        png(u"awards/ns/"_s + id, [id, medalOrRibbon] { return medalOrRibbon(id, true, true); });
        png(u"awards/notyet/"_s + id, [id, medalOrRibbon] { return medalOrRibbon(id, false, false); });
    }

    for (int kit = 0; kit < 7; ++kit)
        jpeg(u"kits/kit_%1"_s.arg(kit),
             [kit] { return SymbolTile(kTileSize, OlivePalette(), KitSymbol(kit), KitLabel(kit)); });
    for (int category = 0; category < 7; ++category)
        jpeg(u"vehicles/vehicles_%1"_s.arg(category), [category] {
            return SymbolTile(kTileSize, SteelPalette(), VehicleSilhouette(category), VehicleLabel(category));
        });
    for (const QStringList &category : VehicleNames()) {
        for (const QString &code : category) {
            jpeg(u"vehicles/vehicle_"_s + code, [code] {
                // The code is read by position: the first character is the army, the third the
                // vehicle category, and the text from the fifth on is the label. For example,
                // 0_1_abc gives army 0, category 1 and the label ABC.
                const int army = code.left(1).toInt();
                return SymbolTile(kDetailSize, ArmyPalette(army), VehicleSilhouette(code.mid(2, 1).toInt()),
                                  code.mid(4).toUpper(), ArmyLabel(army));
            });
        }
    }
    for (int category = 0; category < 13; ++category)
        jpeg(u"weapons/weapon_%1"_s.arg(category), [category] {
            return SymbolTile(kTileSize, OlivePalette(), WeaponSilhouette(category), WeaponLabel(category));
        });
    for (const Unlock &unlock : kUnlocks) {
        const QString id = QString::fromUtf16(unlock.pictureId);
        // The closure copies the Unlock, whose pointers lead to string literals and so stay valid
        // for the whole run.
        jpeg(u"weapons/unlocked/"_s + id, [unlock] { return UnlockPicture(unlock, true); });
        jpeg(u"weapons/locked/"_s + id, [unlock] { return UnlockPicture(unlock, false); });
    }
    for (const int map : KnownMapIds()) {
        // Two pictures per map: the small tile size under map_ and the larger detail size under
        // 64_.
        jpeg(u"maps/map_%1"_s.arg(map), [map] { return MapTile(kTileSize, map, true); });
        jpeg(u"maps/64_%1"_s.arg(map), [map] { return MapTile(kDetailSize, map, false); });
    }
    for (int army = 0; army < 10; ++army) {
        jpeg(u"army/bigflag_%1"_s.arg(army), [army] { return ArmyFlag(QSize(24, 16), army, false); });
        jpeg(u"army/hugeflag_%1"_s.arg(army), [army] { return ArmyFlag(QSize(128, 80), army, true); });
        // The largest group: 10 armies, 7 kits and 11 variants make 770 keys. Army 3, kit 2 and
        // variant "m" give soldiers/3_2_m.
        for (int kit = 0; kit < 7; ++kit)
            for (const char16_t *variant : kSoldierVariants) {
                const QString v = QString::fromUtf16(variant);
                jpeg(u"soldiers/%1_%2_%3"_s.arg(army).arg(kit).arg(v),
                     [army, kit, v] { return SoldierPicture(kDetailSize, army, kit, v); });
            }
    }
    return pictures;
}
