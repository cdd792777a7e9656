/*
 * Holds the fixed names behind numeric ids, mostly as lists in which the position is the id, so
 * inserting or moving an entry renames those after it. Each table is built at its first use and
 * handed out by reference for the rest of the run. Tables about the same thing run in parallel:
 * weapon categories with their kits, vehicle categories with their vehicles, expansion items with
 * their kits. Map ids have gaps, so maps use a hash for the names and a separate list for the
 * display order, and both must hold the same ids.
 */
#include "presentation/nametables.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Both spellings are stored because one cannot be derived from the other: map 103 is "Fushe_pass"
// in the first and "glowingpass" in the second.
struct MapNaming {
    QString name;
    QString shortName;
};

const QHash<int, MapNaming> &MapNamings() {
    static const QHash<int, MapNaming> namings{
        {0, {u"kubra_dam"_s, u"kubradam"_s}},
        {1, {u"Mashtuur_City"_s, u"mashtuurcity"_s}},
        {2, {u"Operation_Clean_Sweep"_s, u"operationcleansweep"_s}},
        {3, {u"Zatar_Wetlands"_s, u"zatarwetlands"_s}},
        {4, {u"Strike_at_Karkand"_s, u"strikeatkarkand"_s}},
        {5, {u"Sharqi_Peninsula"_s, u"sharqipeninsula"_s}},
        {6, {u"Gulf_of_Oman"_s, u"gulfofoman"_s}},
        {10, {u"OperationSmokeScreen"_s, u"OperationSmokeScreen"_s}},
        {11, {u"Taraba_Quarry"_s, u"TarabaQuarry"_s}},
        {12, {u"Road_To_Jalalabad"_s, u"road_to_jalalabad"_s}},
        {100, {u"Daqing_oilfields"_s, u"daqingoilfields"_s}},
        {101, {u"Dalian_plant"_s, u"dalianplant"_s}},
        {102, {u"Dragon_Valley"_s, u"dragonvalley"_s}},
        {103, {u"Fushe_pass"_s, u"glowingpass"_s}},
        {105, {u"Songhua_Stalemate"_s, u"songhuastalemate"_s}},
        {110, {u"GreatWall"_s, u"GreatWall"_s}},
        {300, {u"devils_perch"_s, u"DevilsPerch"_s}},
        {301, {u"iron_gator"_s, u"irongator"_s}},
        {302, {u"night_flight"_s, u"NightFlight"_s}},
        {303, {u"warlord"_s, u"Warlord"_s}},
        {304, {u"leviathan"_s, u"Leviathan"_s}},
        {305, {u"mass_destruction"_s, u"Mass_Destruction"_s}},
        {306, {u"surge"_s, u"Surge"_s}},
        {307, {u"ghost_town"_s, u"GhostTown"_s}},
        {601, {u"Wake_Island_2007"_s, u"wakeisland2007"_s}},
    };
    return namings;
}

} // namespace

// The position is also the kit digit in soldier codes and in the kit strings further down, so 3
// means the medic there too.
const QStringList &KitNames() {
    static const QStringList names{u"antitank"_s, u"assault"_s, u"engineer"_s, u"medic"_s,
                                   u"specops"_s,  u"support"_s, u"sniper"_s};
    return names;
}

// As long as VehicleNames, whose rows belong to the same categories.
const QStringList &VehicleCategoryNames() {
    static const QStringList names{u"armor"_s,     u"aviator"_s,   u"airdefence"_s,   u"helicopter"_s,
                                   u"transport"_s, u"artillery"_s, u"grounddefense"_s};
    return names;
}

// WeaponDetail checks a category against the size of this list and then reads WeaponCategoryKits
// at the same position, so the two must stay equally long.
const QStringList &WeaponCategoryNames() {
    static const QStringList names{u"assaultrifles"_s, u"grenadelauncher"_s, u"carbines"_s,      u"lightmachineguns"_s,
                                   u"sniperrifles"_s,  u"pistols"_s,         u"ataa"_s,          u"submachineguns"_s,
                                   u"shotguns"_s,      u"knife"_s,           u"defibrillator"_s, u"explosives"_s,
                                   u"handgrenade"_s};
    return names;
}

// MostPlayedArmy gives the entries 0 to 2 another key prefix than the rest, so the place of the
// first three matters beyond their index.
const QStringList &ArmyNames() {
    static const QStringList names{u"usmc"_s,  u"mec"_s,   u"pla"_s,         u"Seal"_s,        u"Sas"_s,
                                   u"Spetz"_s, u"Mecsf"_s, u"Chinsurgent"_s, u"Meinsurgent"_s, u"EU"_s};
    return names;
}

// Written out in full because the prefix is not uniform: 0 to 2 and 9 take ARMY_, 3 to 8 take
// HUD_TEAMNAME_.
const QStringList &ArmyLabelKeys() {
    static const QStringList keys{u"ARMY_usmc"_s,
                                  u"ARMY_mec"_s,
                                  u"ARMY_pla"_s,
                                  u"HUD_TEAMNAME_Seal"_s,
                                  u"HUD_TEAMNAME_Sas"_s,
                                  u"HUD_TEAMNAME_Spetz"_s,
                                  u"HUD_TEAMNAME_Mecsf"_s,
                                  u"HUD_TEAMNAME_Chinsurgent"_s,
                                  u"HUD_TEAMNAME_Meinsurgent"_s,
                                  u"ARMY_EU"_s};
    return keys;
}

// The order is the one shown, not an ascending one: 12, 10, 11 and 110 follow 601. An id added
// here needs its names in MapNamings, or both stay empty.
const QList<int> &MapIds() {
    static const QList<int> ids{0,   1,   2,   3,   4,   5,   6,   100, 101, 102, 103, 105, 300,
                                301, 302, 303, 304, 305, 306, 307, 601, 12,  10,  11,  110};
    return ids;
}

// Works on a copy of the known ids. The keys mtm-603, mwn-603, mtm-200 and mtm-4 leave 603 and 200
// in `others`, since 4 is known and the second 603 a duplicate; sorted, 200 and 603 then follow
// the known maps.
QList<int> MapEntities(const QStringList &statKeys) {
    QList<int> maps = MapIds();
    QList<int> others;
    for (const QString &key : statKeys) {
        if (!key.startsWith(u"mtm-") && !key.startsWith(u"mwn-") && !key.startsWith(u"mls-") &&
            !key.startsWith(u"mbr-"))
            continue;
        bool ok = false;
        // The four prefixes are each four characters long, so the id starts at 4. A key with no
        // number there leaves `ok` false and is dropped, as is a negative id.
        const int id = QStringView(key).mid(4).toInt(&ok);
        if (ok && id >= 0 && !maps.contains(id) && !others.contains(id))
            others.append(id);
    }
    std::sort(others.begin(), others.end());
    return maps + others;
}

QString MapNames(int mapId) {
    // For an unknown id value() returns an empty MapNaming and adds nothing to the hash.
    return MapNamings().value(mapId).name;
}

QString MapShortNames(int mapId) {
    return MapNamings().value(mapId).shortName;
}

// The order within a row matters: VehicleDetail uses the position of a vehicle as its sound entry
// too. The empty rows keep 5 and 6 valid as indexes.
const QList<QStringList> &VehicleNames() {
    static const QList<QStringList> names{
        {u"0_0_lav25"_s, u"0_0_m1a2"_s, u"1_0_btr90"_s, u"1_0_t90"_s, u"2_0_type98"_s, u"2_0_wz551"_s},
        {u"0_1_f15"_s, u"0_1_f35"_s, u"1_1_mig29"_s, u"1_1_su34"_s, u"2_1_j10"_s},
        {u"0_2_m6linebacker"_s, u"1_2_tunguska"_s},
        {u"0_3_blackhawk"_s, u"0_3_cobra"_s, u"1_3_havok"_s, u"2_3_mi17"_s, u"2_3_z10"_s, u"2_3_z8"_s},
        {u"0_4_faav"_s, u"0_4_hmmwv"_s, u"0_4_rib"_s, u"1_4_paratroopervehicle"_s, u"1_4_vodnik"_s,
         u"2_4_nanjing2046"_s},
        {},
        {},
    };
    return names;
}

// Each character is one kit digit, and "246" stands for engineer, specops and sniper. No string
// may be empty, because WeaponDetail reads at least its first character.
const QStringList &WeaponCategoryKits() {
    static const QStringList kits{u"1"_s, u"1"_s, u"4"_s,       u"5"_s, u"6"_s,   u"0123456"_s, u"0"_s,
                                  u"0"_s, u"2"_s, u"0123456"_s, u"3"_s, u"246"_s, u"123456"_s};
    return kits;
}

const QStringList &SFItemNames() {
    static const QStringList names{u"nshgr_flashbang"_s, u"nsrif_grapplinghook"_s, u"nsrif_crossbow"_s};
    return names;
}

// In the order of SFItemNames; item 1 with "01" belongs to antitank and assault.
const QStringList &SFItemKits() {
    static const QStringList kits{u"1"_s, u"01"_s, u"46"_s};
    return kits;
}

QString NameAt(const QStringList &table, int index) {
    return index >= 0 && index < table.size() ? table.at(index) : QString();
}
