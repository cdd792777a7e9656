/*
 * Turns a click on the first page into what its info box shows and plays, and tells how a row
 * reacts to the pointer. Control runs in two steps: ResolveDetail maps the source, the row text
 * and the most-played tags to a kind of view with a soldier code or an index, and the matching
 * detail function then fills a DetailView from that. Row text that is no number travels as -1, and
 * a soldier code with a gap carries "-1", so both end as a blank view. Names and kits come from
 * the name tables, texts from the TextLookup and random choices from Pick.
 */
#include "presentation/detailviews.h"

#include "gamedata/textlookup.h"
#include "presentation/nametables.h"
#include "presentation/overview.h"
#include "presentation/statformat.h"
#include "presentation/statslists.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace {

constexpr int kMedikitSounds = 3; // the first entries of the medic kit's group

// Asks the caller's generator, or Qt's global one when none was given. A bound of 0 or 1 leaves
// nothing to choose and returns 0 at once, which is no valid position in an empty list, so callers
// must pass the size of a list that has entries.
int Pick(const DetailRandom &random, int bound) {
    if (bound <= 1)
        return 0;
    const int picked = random ? random(bound) : QRandomGenerator::global()->bounded(bound);
    // The caller's generator is not relied on to keep its range: with a bound of 3, an answer of 3
    // or -2 becomes 0, so the result can index the list directly.
    return picked >= 0 && picked < bound ? picked : 0;
}

QString SoldierPicture(int army, QChar kit, const QString &variant) {
    return u"soldiers/"_s + QString::number(army) + u'_' + kit + u'_' + variant;
}

int IndexOf(const QString &text) {
    return WholeNumber(text).value_or(-1);
}

} // namespace

// Reads the code by position, which works because the army is a single digit. For "1_3_m" the
// character at 2 is '3', so the picture is soldiers/1_3_m, the name key BFHQ_medic, and the sound
// one of the first three medikit entries.
DetailView SoldierDetail(const QString &code, const TextLookup &text, const DetailRandom &random) {
    DetailView view;
    if (code.contains(u"-1"))
        return view;
    view.blank = false;
    view.pictureKey = u"soldiers/"_s + code;
    // A code of fewer than three characters counts as kit 0, because at(2) must not read past the
    // end.
    const QChar kitDigit = code.size() > 2 ? code.at(2) : QChar(u'0');
    const int kit = kitDigit >= u'0' && kitDigit <= u'9' ? kitDigit.unicode() - u'0' : 0;
    // The digits 7 to 9 get this far but have no entry in KitNames; their name stays empty instead
    // of reading past the table.
    const bool knownKit = kit < KitNames().size();
    view.name = knownKit ? text.LocalizedText(u"BFHQ_"_s + KitNames().at(kit)) : QString();
    view.description = text.LocalizedText(u"1_1_KITDESC_"_s + kitDigit);

    const QString kitAndVariant = code.mid(2, 3);
    // The two medic cases must come before the general one: kit 3 is a known kit too and would
    // otherwise get the plain kit group.
    if (kitAndVariant == u"3_1")
        view.sound = {DetailSound::Kind::RandomOfGroup, kDefibrillatorSoundGroup, -1};
    else if (kitAndVariant == u"3_m")
        view.sound = {DetailSound::Kind::GroupEntry, kMedikitSoundGroup, Pick(random, kMedikitSounds)};
    else if (knownKit) // digits past the last kit would reach into the weapons' groups
        view.sound = {DetailSound::Kind::RandomOfGroup, kKitSoundGroup + kit, -1};
    return view;
}

DetailView MapDetail(int mapId, const TextLookup &text) {
    DetailView view;
    if (mapId == -1)
        return view;
    view.blank = false;
    view.pictureKey = u"maps/64_"_s + QString::number(mapId);
    // A map id the tables do not know has no name: better empty than the bare catalogue key.
    if (!MapNames(mapId).isEmpty()) {
        view.name = text.LocalizedText(u"HUD_LEVELNAME_"_s + MapNames(mapId));
        view.description = text.LocalizedText(u"LOADINGSCREEN_MAPDESCRIPTION_"_s + MapShortNames(mapId));
    }
    // Set outside the name check, so a map without a name still has its sound. An Event sound
    // needs neither group nor entry, hence the two -1.
    view.sound = {DetailSound::Kind::Event, -1, -1, SoundEvent::MapDetail};
    return view;
}

// The category indexes the names, the kits and the sound groups alike. Category 11 has the kits
// "246": a pick of 1 gives '4', SoldierWeaponVariant(11) gives 1, and army 2 therefore shows
// soldiers/2_4_1. The description stays empty.
DetailView WeaponDetail(int category, int armyTag, const TextLookup &text, const DetailRandom &random) {
    DetailView view;
    if (category < 0 || category >= WeaponCategoryNames().size())
        return view;
    view.blank = false;
    const QString kits = WeaponCategoryKits().at(category);
    const QChar kit = kits.at(Pick(random, static_cast<int>(kits.size())));
    view.pictureKey = SoldierPicture(armyTag, kit, QString::number(SoldierWeaponVariant(category)));
    view.name = text.LocalizedText(u"BFHQ_"_s + WeaponCategoryNames().at(category));
    view.sound = {DetailSound::Kind::RandomOfGroup, kWeaponSoundGroup + category, -1};
    return view;
}

DetailView VehicleDetail(int category, const TextLookup &text, const DetailRandom &random) {
    DetailView view;
    // A category out of range and one without vehicles both become an empty list here, so the
    // single check below covers them and Pick gets a list with entries.
    const QStringList vehicles =
        category >= 0 && category < VehicleNames().size() ? VehicleNames().at(category) : QStringList();
    if (vehicles.isEmpty())
        return view;
    view.blank = false;
    const int position = Pick(random, static_cast<int>(vehicles.size()));
    // The picture takes the whole code, the name only what follows the four characters of army and
    // category: 0_0_m1a2 gives the key KILLMESSAGE_VEHICLE_m1a2.
    const QString &code = vehicles.at(position);
    view.pictureKey = u"vehicles/vehicle_"_s + code;
    view.name = text.LocalizedText(u"KILLMESSAGE_VEHICLE_"_s + code.mid(4));
    // The engine of the vehicle shown: the group holds one sound per vehicle, in the same order.
    view.sound = {DetailSound::Kind::GroupEntry, kVehicleSoundGroup + category, position};
    return view;
}

DetailView GadgetDetail(int gadget, int armyTag, const TextLookup &text, const DetailRandom &random) {
    // One soldier variant per gadget, in the order of SFItemNames. The range check uses the size
    // of that table, so a gadget added there needs an entry here too.
    static const QStringList variants{u"120"_s, u"121"_s, u"13"_s};
    DetailView view;
    if (gadget < 0 || gadget >= SFItemNames().size())
        return view;
    view.blank = false;
    const QString kits = SFItemKits().at(gadget);
    const QChar kit = kits.at(Pick(random, static_cast<int>(kits.size())));
    view.pictureKey = SoldierPicture(armyTag, kit, variants.at(gadget));
    view.name = text.LocalizedText(u"WEAPON_NAME_"_s + SFItemNames().at(gadget));
    view.description = text.LocalizedText(u"WEAPON_DESCRIPTION_"_s + SFItemNames().at(gadget));
    view.sound = {DetailSound::Kind::RandomOfGroup, kExpansionItemSoundGroup + gadget, -1};
    return view;
}

QString KitSoldierVariant(int kit) {
    static const QStringList variants{u"1"_s, u"0"_s, u"w"_s, u"m"_s, u"1"_s, u"a"_s, u"0"_s};
    return NameAt(variants, kit);
}

// With army 1, a kit row "3" gives "1_3_m" and a teamwork row "6_0" gives "1_6_0". The teamwork
// and most-played sources do not use the parsed index.
DetailTarget ResolveDetail(const DetailRequest &request, const MostPlayedTags &tags) {
    using View = DetailTarget::View;
    const QString army = QString::number(tags.army);
    const int index = IndexOf(request.rowText);
    switch (request.source) {
    case DetailSource::ArmyRow:
        // The clicked row replaces only the army; kit and weapon stay the most-played ones, and a
        // -1 in any of the three makes the view blank.
        return {View::Soldier, SoldierCode(index, tags.kit, tags.weapon)};
    case DetailSource::KitRow: {
        // A kit without a soldier variant names no soldier.
        const QString variant = KitSoldierVariant(index);
        // The "-1" standing in for an absent variant is the mark that SoldierDetail looks for.
        return {View::Soldier, army + u'_' + QString::number(index) + u'_' + (variant.isEmpty() ? u"-1"_s : variant)};
    }
    case DetailSource::TeamworkRow:
        return {View::Soldier, army + u'_' + request.rowText};
    case DetailSource::MostPlayedSoldier:
        return {View::Soldier, SoldierCode(tags.army, tags.kit, tags.weapon)};
    case DetailSource::MapRow:
        return {View::Map, {}, index};
    case DetailSource::MostPlayedMap:
        return {View::Map, {}, tags.map};
    case DetailSource::WeaponRow:
        return {View::Weapon, {}, index};
    case DetailSource::VehicleRow:
        return {View::Vehicle, {}, index};
    case DetailSource::MostPlayedVehicle:
        return {View::Vehicle, {}, tags.vehicle};
    case DetailSource::GadgetRow:
        return {View::Gadget, {}, index};
    }
    return {};
}

RowHover HoverOverRow(DetailSource source, int position, const QString &caption, const QString &rowText) {
    RowHover hover;
    if (caption.startsWith(u"=>"))
        return hover;
    switch (source) {
    case DetailSource::ArmyRow:
        return {true, u"a"_s + rowText};
    case DetailSource::MapRow:
        return {true, u"m"_s + rowText};
    case DetailSource::WeaponRow:
        return {true, u"w"_s + rowText};
    case DetailSource::KitRow:
        return {true, u"k"_s + rowText};
    case DetailSource::GadgetRow:
        return {true, u"sf"_s + rowText};
    case DetailSource::VehicleRow: {
        // Categories without vehicles have a picture to hover but no vehicle to open.
        const int category = IndexOf(rowText);
        const bool vehicles =
            category >= 0 && category < VehicleNames().size() && !VehicleNames().at(category).isEmpty();
        // Category 5 gives no hand but the thumbnail "v5".
        return {vehicles, u"v"_s + rowText};
    }
    case DetailSource::TeamworkRow:
        // Both ends of the range count, and the thumbnail is named by the position, not by the
        // row's text.
        if (position >= kFirstTeamworkSoldierRow && position <= kLastTeamworkSoldierRow)
            return {true, u"t"_s + QString::number(position)};
        return hover;
    // Listed by name instead of under a default, so that a compiler can warn when a new source is
    // not handled here.
    case DetailSource::MostPlayedSoldier:
    case DetailSource::MostPlayedVehicle:
    case DetailSource::MostPlayedMap:
        break;
    }
    return hover;
}
