#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Fixed names of the entities behind indexed stat keys and most-played values: the number after the dash in
// "ktm-3", or the value of fkit, fveh, fwea, fmap.

/// Kits 0 to 6.
const QStringList &KitNames();
/// Vehicle categories 0 to 6.
const QStringList &VehicleCategoryNames();
/// Weapon categories 0 to 12.
const QStringList &WeaponCategoryNames();
/// Armies 0 to 9.
const QStringList &ArmyNames();
/// Localization keys of the armies' names, 0 to 9.
const QStringList &ArmyLabelKeys();
/// The 25 known map ids, in display order.
const QList<int> &MapIds();
/// Every map of the player's values: the known ones in display order, then, ascending, each other map id that a
/// key of the map families (mtm-, mwn-, mls-, mbr-) names: services send maps of the booster packs and of later
/// patches too.
QList<int> MapEntities(const QStringList &statKeys);
/// Level name of a map id (used after "HUD_LEVELNAME_"); empty for an id that is not in `MapIds`.
QString MapNames(int mapId);
/// Short name of a map id (used after "LOADINGSCREEN_MAPDESCRIPTION_"); empty for an id that is not in `MapIds`.
QString MapShortNames(int mapId);
/// Vehicle category 0 to 6 → vehicle codes "army_category_name"; categories 5 and 6 have none.
const QList<QStringList> &VehicleNames();
/// Weapon category 0 to 12 → the kit digits whose soldiers carry it.
const QStringList &WeaponCategoryKits();
/// Expansion items 0 to 2 (stat keys de-6, de-7, de-8).
const QStringList &SFItemNames();
/// Expansion item 0 to 2 → the kit digits whose soldiers carry it.
const QStringList &SFItemKits();

/// Entry of a name table, empty text for an index outside it.
QString NameAt(const QStringList &table, int index);
