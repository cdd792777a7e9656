#pragma once

#include "gamedata/soundtable.h"

#include <QString>

#include <functional>

class TextLookup;

// The detail views of the info box on the first page (a soldier, a map, a weapon, a vehicle, an expansion gadget):
// what opens them, and what each one shows and plays. The overview page shows them.

/// Whole number in [0, bound), for the views that pick one of several pictures.
using DetailRandom = std::function<int(int bound)>;

/// What a detail view plays.
struct DetailSound {
    enum class Kind {
        None,
        RandomOfGroup, ///< a random entry of `group`
        GroupEntry,    ///< entry `entry` of `group`
        Event,         ///< the sound of `event`
    };
    Kind kind = Kind::None;
    int group = -1;
    int entry = -1;
    SoundEvent event = SoundEvent::MapDetail;

    friend bool operator==(const DetailSound &a, const DetailSound &b) {
        return a.kind == b.kind && a.group == b.group && a.entry == b.entry &&
               (a.kind != Kind::Event || a.event == b.event);
    }
};

/// What the info box shows. A blank view empties the picture, the name and the description, plays nothing and
/// leaves the page where it is.
struct DetailView {
    bool blank = true;
    QString pictureKey; ///< web picture (JPEG)
    QString name;
    QString description;
    DetailSound sound;
};

/// Soldier of a code "army_kit_variant": the kit's name and description and a kit sound (the defibrillator for a
/// medic with variant 1, a medikit for variant m). A code holding "-1" is no soldier.
DetailView SoldierDetail(const QString &code, const TextLookup &text, const DetailRandom &random);
/// A map by id with its loading-screen description; -1 is no map.
DetailView MapDetail(int mapId, const TextLookup &text);
/// A soldier of the army carrying the weapon category (0 to 12), in a kit chosen at random among those that carry
/// it, with a shot of that weapon.
DetailView WeaponDetail(int category, int armyTag, const TextLookup &text, const DetailRandom &random);
/// One of the category's vehicles (0 to 4), chosen at random, with that same vehicle's engine.
DetailView VehicleDetail(int category, const TextLookup &text, const DetailRandom &random);
/// A soldier of the army with the expansion gadget (0 to 2), in a kit chosen at random among those that carry it.
DetailView GadgetDetail(int gadget, int armyTag, const TextLookup &text, const DetailRandom &random);

/// Soldier variant shown when a kit row is clicked, kit 0 to 6; empty outside.
QString KitSoldierVariant(int kit);

/// The most-played tags the views combine with a clicked row.
struct MostPlayedTags {
    int army = -1;
    int kit = -1;
    int weapon = -1;
    int vehicle = -1;
    int map = -1;
};

/// Where a click or a hover comes from.
enum class DetailSource {
    ArmyRow,
    MapRow,
    WeaponRow,
    KitRow,
    VehicleRow,
    GadgetRow,
    TeamworkRow,
    MostPlayedSoldier, ///< the kit, weapon or army picture of the most-played box
    MostPlayedVehicle,
    MostPlayedMap,
};

/// A click that opens a detail: its source and the clicked row's `Text` (its entity index, or a teamwork row's
/// kit and variant); the most-played pictures need no text.
struct DetailRequest {
    DetailSource source = DetailSource::MostPlayedSoldier;
    QString rowText;
};

/// Which view a request opens, with what.
struct DetailTarget {
    enum class View { Soldier, Map, Weapon, Vehicle, Gadget };
    View view = View::Soldier;
    QString soldierCode; ///< Soldier
    int index = -1;      ///< Map, Weapon, Vehicle, Gadget; -1 when the row's text is not a number
};

DetailTarget ResolveDetail(const DetailRequest &request, const MostPlayedTags &tags);

/// What hovering a row does: the hand cursor for a row that opens something, and the thumbnail resource it shows
/// (empty for none). Summary rows ("=>…") open nothing; a teamwork row opens a soldier only at positions 5 to 8;
/// a vehicle category without vehicles opens nothing but still shows its thumbnail.
struct RowHover {
    bool hand = false;
    QString thumbnail;
};

RowHover HoverOverRow(DetailSource source, int position, const QString &caption, const QString &rowText);
