/*
 * Holds the fixed list of game sounds by group and turns it into the SoundTable that SoundCues
 * plays from. BuildSoundTable walks the raw rows in order, turns archive codes into names through
 * ArchiveName and swaps in a menu sound where an expansion archive is absent, so a table reflects
 * the install at the time it was built. Sounds of window events and coughs are not in the table:
 * EventSound and CoughSound make them on demand, and IsLoopingEvent tells which event repeats.
 * Nothing here opens an archive; extraction and playing are left to SoundCues.
 */
#include "gamedata/soundtable.h"

#include "gamedata/gameinstall.h"

#include <QFileInfo>

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

// Archive codes for the rows of kGroups; ArchiveName gives the name behind each. C and O stand for
// the common and objects archives, XC and XO for their expansion counterparts. BuildSoundTable
// tests for XC and XO alone, so a code for another optional archive needs a presence flag there as
// well as a case in ArchiveName.
enum class A { C, O, XC, XO };

// One row of the raw table: a code and a pointer to a literal, so no QString exists until
// BuildSoundTable makes one.
struct RawSound {
    A archive;
    // Must end in a zero character, as a string literal does, because QString::fromUtf16 is called
    // without a length and reads up to it. The doubled backslashes are C++ escapes: the text holds
    // single ones, which PlayGameSound turns into forward slashes for the archive lookup.
    const char16_t *entry;
};

// Stands in for a row whose expansion archive is absent. It is the same entry that
// SoundEvent::PageChange plays, and it is taken from the common archive, so it does not depend on
// the expansion.
constexpr QStringView kFallbackEntry = u"Sound\\Menu\\rosePress.wav";

// clang-format off
const std::initializer_list<RawSound> kGroups[kSoundGroupCount] = {
    // 0: kit index 0
    {
        {A::O, u"Weapons\\Handheld\\CHAT_ERYX\\Sounds\\Eryx_fire_1p.wav"},
        {A::O, u"Weapons\\Handheld\\CHAT_ERYX\\Sounds\\Eryx_fire_3p.wav"},
    },
    // 1: kit index 1
    {
        {A::O, u"Weapons\\Handheld\\USRGL_M203\\Sounds\\M203_fire_1p.wav"},
        {A::O, u"Weapons\\Handheld\\USRGL_M203\\Sounds\\M203_fire_3p.wav"},
        {A::O, u"Weapons\\Handheld\\USRGL_M203\\Sounds\\M203_reload.wav"},
        {A::O, u"Weapons\\Handheld\\USRIF_M203\\Sounds\\M16_fire_1p_outdoor.wav"},
        {A::O, u"Weapons\\Handheld\\USRIF_M203\\Sounds\\M16_fire_3p.wav"},
        {A::O, u"Weapons\\Handheld\\RURIF_AK47\\Sounds\\AK47_fire_1p_outdoor.wav"},
        {A::O, u"Weapons\\Handheld\\RURIF_AK47\\Sounds\\AK47_fire_3p.wav"},
        {A::O, u"Weapons\\Handheld\\RURIF_AK47\\Sounds\\AK47_Reload_1p.wav"},
        {A::O, u"Weapons\\Handheld\\RURIF_AK47\\Sounds\\AK47_Reload_3p.wav"},
    },
    // 2: kit index 2
    {
        {A::C, u"Sound\\Repair_loop.wav"},
        {A::O, u"Weapons\\Handheld\\at_mine\\Sounds\\ATmine_deploy_1p.wav"},
        {A::O, u"Weapons\\Handheld\\at_mine\\Sounds\\ATmine_deploy_3p.wav"},
        {A::O, u"Weapons\\Handheld\\Wrench\\Sounds\\Wrench_deploy_1p.wav"},
    },
    // 3: kit index 3
    {
        {A::C, u"Material\\Collision\\Bag\\Medikit_01.wav"},
        {A::C, u"Material\\Collision\\Bag\\Medikit_02.wav"},
        {A::C, u"Material\\Collision\\Bag\\Medikit_03.wav"},
        {A::C, u"Sound\\Heal_loop.wav"},
        {A::O, u"Weapons\\Handheld\\defibrillator\\Sounds\\Defibrillator_fire_3p.wav"},
        {A::O, u"Weapons\\Handheld\\defibrillator\\Sounds\\Reload_1p.wav"},
        {A::O, u"Weapons\\Handheld\\defibrillator\\Sounds\\Reload_3p.wav"},
        {A::O, u"Weapons\\Handheld\\defibrillator\\Sounds\\Defibrillator_fire_1p.wav"},
    },
    // 4: kit index 4
    {
        {A::C, u"Material\\Impact\\C4\\C4_explosion_01.wav"},
        {A::C, u"Material\\Impact\\C4\\C4_explosion_02.wav"},
        {A::C, u"Material\\Impact\\C4\\C4_explosion_03.wav"},
    },
    // 5: kit index 5
    {
        {A::C, u"Material\\Collision\\Bag\\Ammo_bag_01.wav"},
        {A::C, u"Material\\Collision\\Bag\\Ammo_bag_02.wav"},
        {A::C, u"Sound\\Resupply_loop.wav"},
    },
    // 6: kit index 6
    {
        {A::O, u"Weapons\\Handheld\\usrif_m24\\Sounds\\M24_1p_Outdoor.wav"},
        {A::O, u"Weapons\\Handheld\\usrif_m24\\Sounds\\M24_3p.wav"},
        {A::O, u"Weapons\\Handheld\\chsni_type88\\Sounds\\Type88_fire_1p_outdoor.wav"},
        {A::O, u"Weapons\\Handheld\\USSNI_M95_Barret\\Sounds\\Barrett_1p_fire.wav"},
        {A::O, u"Weapons\\Handheld\\USSNI_M95_Barret\\Sounds\\Barrett_3p_fire.wav"},
    },
    // 7: weapon index 0
    {
        {A::O, u"Weapons\\Armament\\Firingport_M16\\Sounds\\M16_firingport_1p.wav"},
        {A::O, u"Weapons\\Armament\\Firingport_M16\\Sounds\\M16_firingport_3p.wav"},
        {A::O, u"Weapons\\Armament\\Firingport_AK\\Sounds\\AK_firingport_1p.wav"},
        {A::O, u"Weapons\\Armament\\Firingport_AK\\Sounds\\AK_firingport_3p.wav"},
        {A::O, u"Weapons\\Handheld\\RURIF_AK47\\Sounds\\AK47_fire_1p_outdoor.wav"},
        {A::O, u"Weapons\\Handheld\\RURIF_AK47\\Sounds\\AK47_fire_3p.wav"},
        {A::O, u"Weapons\\Handheld\\rurrif_ak74u\\Sounds\\AK74u_fire_1p_Outdoor.wav"},
        {A::O, u"Weapons\\Handheld\\rurrif_ak74u\\Sounds\\AK74u_fire_3p.wav"},
        {A::O, u"Weapons\\Handheld\\USRIF_G3A3\\Sounds\\G3A2_fire_1p.wav"},
        {A::O, u"Weapons\\Handheld\\USRIF_G3A3\\Sounds\\G3A2_fire_3p.wav"},
        {A::O, u"Weapons\\Handheld\\USRIF_M203\\Sounds\\M16_fire_1p_outdoor.wav"},
        {A::O, u"Weapons\\Handheld\\USRIF_M203\\Sounds\\M16_fire_3p.wav"},
    },
    // 8: weapon index 1
    {
        {A::O, u"Weapons\\Handheld\\USRGL_M203\\Sounds\\M203_fire_1p.wav"},
        {A::O, u"Weapons\\Handheld\\USRGL_M203\\Sounds\\M203_fire_3p.wav"},
    },
    // 9: weapon index 2
    {
        {A::O, u"Weapons\\Handheld\\USRIF_M4\\Sounds\\Mono\\M4_fire.wav"},
        {A::O, u"Weapons\\Handheld\\USRIF_M4\\Sounds\\Stereo\\M4_fire_outdoor.wav"},
        {A::O, u"Weapons\\Handheld\\rurrif_ak74u\\Sounds\\AK74u_fire_1p_Outdoor.wav"},
        {A::O, u"Weapons\\Handheld\\rurrif_ak74u\\Sounds\\AK74u_fire_3p.wav"},
        {A::O, u"Weapons\\Handheld\\usrif_g36c\\Sounds\\G36C_1p.wav"},
        {A::O, u"Weapons\\Handheld\\usrif_g36c\\Sounds\\G36C_3p.wav"},
    },
    // 10: weapon index 3
    {
        {A::O, u"Weapons\\Handheld\\USLMG_M249SAW\\Sounds\\M249_fire_1p.wav"},
        {A::O, u"Weapons\\Handheld\\USLMG_M249SAW\\Sounds\\M249_fire_3p.wav"},
        {A::O, u"Weapons\\Handheld\\chlmg_type95\\Sounds\\Type95_mg_fire_1p.wav"},
        {A::O, u"Weapons\\Handheld\\chlmg_type95\\Sounds\\Type95_mg_fire_3p.wav"},
        {A::O, u"Weapons\\Handheld\\rulmg_rpk74\\Sounds\\Rpk74_fire_1p.wav"},
        {A::O, u"Weapons\\Handheld\\rulmg_rpk74\\Sounds\\Rpk74_fire_3p.wav"},
        {A::O, u"Weapons\\Handheld\\RULMG_PKM\\Sounds\\PKM_fire_1p_outdoor.wav"},
        {A::O, u"Weapons\\Handheld\\RULMG_PKM\\Sounds\\PKM_fire_3p.wav"},
    },
    // 11: weapon index 4
    {
        {A::O, u"Weapons\\Handheld\\usrif_m24\\Sounds\\M24_1p_Outdoor.wav"},
        {A::O, u"Weapons\\Handheld\\usrif_m24\\Sounds\\M24_3p.wav"},
        {A::O, u"Weapons\\Handheld\\chsni_type88\\Sounds\\Type88_fire_1p_outdoor.wav"},
        {A::O, u"Weapons\\Handheld\\USSNI_M95_Barret\\Sounds\\Barrett_1p_fire.wav"},
        {A::O, u"Weapons\\Handheld\\USSNI_M95_Barret\\Sounds\\Barrett_3p_fire.wav"},
    },
    // 12: weapon index 5
    {
        {A::O, u"Weapons\\Handheld\\USPIS_92FS\\Sounds\\92fs_fire_1p_outdoor.wav"},
        {A::O, u"Weapons\\Handheld\\USPIS_92FS\\Sounds\\92fs_fire_3p.wav"},
        {A::O, u"Weapons\\Handheld\\uspis_92fs_silencer\\Sounds\\uspis_92fs_silencer_1p_fire.wav"},
        {A::O, u"Weapons\\Handheld\\uspis_92fs_silencer\\Sounds\\uspis_92fs_silencer_3p_fire.wav"},
        {A::O, u"Weapons\\Handheld\\rupis_baghira\\Sounds\\Baghira_fire_1p_outdoor.wav"},
        {A::O, u"Weapons\\Handheld\\rupis_baghira_silencer\\Sounds\\BaghiraS_fire_1p.wav"},
        {A::O, u"Weapons\\Handheld\\rupis_baghira_silencer\\Sounds\\BaghiraS_fire_3p.wav"},
        {A::O, u"Weapons\\Handheld\\chpis_qsz92\\Sounds\\Qsz92_fire_1p_outdoor.wav"},
        {A::O, u"Weapons\\Handheld\\chpis_qsz92\\Sounds\\Qsz92_fire_3p.wav"},
        {A::O, u"Weapons\\Handheld\\chpis_qsz92_silencer\\Sounds\\Qsz92S_fire_1p.wav"},
        {A::O, u"Weapons\\Handheld\\chpis_qsz92_silencer\\Sounds\\Qsz92S_fire_3p.wav"},
    },
    // 13: weapon index 6
    {
        {A::O, u"Weapons\\Handheld\\CHAT_ERYX\\Sounds\\Eryx_fire_1p.wav"},
        {A::O, u"Weapons\\Handheld\\CHAT_ERYX\\Sounds\\Eryx_fire_3p.wav"},
        {A::O, u"Weapons\\Handheld\\USATP_predator\\Sounds\\Stereo\\Fire_1p.wav"},
        {A::O, u"Weapons\\Handheld\\USATP_predator\\Sounds\\Mono\\Fire_3p.wav"},
    },
    // 14: weapon index 7
    {
        {A::O, u"Weapons\\Handheld\\USRIF_MP5_A3\\Sounds\\MP5_fire_1p.wav"},
        {A::O, u"Weapons\\Handheld\\USRIF_MP5_A3\\Sounds\\MP5_fire_3p.wav"},
        {A::O, u"Weapons\\Handheld\\CHRIF_Type85\\Sounds\\Type85_1p.wav"},
        {A::O, u"Weapons\\Handheld\\CHRIF_Type85\\Sounds\\Type85_3p.wav"},
        {A::O, u"Weapons\\Handheld\\RURIF_Bizon\\Sounds\\Bizon_fire_1p_outdoor.wav"},
        {A::O, u"Weapons\\Handheld\\RURIF_Bizon\\Sounds\\Bizon_fire_3p.wav"},
    },
    // 15: weapon index 8
    {
        {A::O, u"Weapons\\Handheld\\USSHT_Jackhammer\\Sounds\\Jackhammer_fire_1p.wav"},
        {A::O, u"Weapons\\Handheld\\USSHT_Jackhammer\\Sounds\\Jackhammer_fire_3p.wav"},
        {A::O, u"Weapons\\Handheld\\usrif_remington11-87\\Sounds\\Remington_fire_1p.wav"},
        {A::O, u"Weapons\\Handheld\\usrif_remington11-87\\Sounds\\Remington_fire_3p.wav"},
        {A::O, u"Weapons\\Handheld\\chsht_norinco982\\Sounds\\Norinco_fire_1p_outdoor.wav"},
        {A::O, u"Weapons\\Handheld\\chsht_norinco982\\Sounds\\Norinco_fire_3p.wav"},
        {A::O, u"Weapons\\Handheld\\chsht_protecta\\Sounds\\Protecta_fire_1p.wav"},
        {A::O, u"Weapons\\Handheld\\chsht_protecta\\Sounds\\Protecta_fire_3p.wav"},
        {A::O, u"Weapons\\Handheld\\RUSHT_Saiga12\\Sounds\\Saiga_fire_1p.wav"},
        {A::O, u"Weapons\\Handheld\\RUSHT_Saiga12\\Sounds\\Saiga_fire_3p.wav"},
    },
    // 16: weapon index 9
    {
        {A::O, u"Weapons\\Handheld\\KNI_KNIFE\\Sounds\\knife_fire.wav"},
    },
    // 17: weapon index 10
    {
        {A::O, u"Weapons\\Handheld\\defibrillator\\Sounds\\Defibrillator_fire_1p.wav"},
        {A::O, u"Weapons\\Handheld\\defibrillator\\Sounds\\Defibrillator_fire_3p.wav"},
        {A::O, u"Weapons\\Handheld\\defibrillator\\Sounds\\deploy_1p.wav"},
        {A::O, u"Weapons\\Handheld\\defibrillator\\Sounds\\deploy_3p.wav"},
        {A::O, u"Weapons\\Handheld\\defibrillator\\Sounds\\Reload_1p.wav"},
        {A::O, u"Weapons\\Handheld\\defibrillator\\Sounds\\Reload_3p.wav"},
    },
    // 18: weapon index 11
    {
        {A::O, u"Weapons\\Handheld\\at_mine\\Sounds\\ATmine_deploy_1p.wav"},
        {A::O, u"Weapons\\Handheld\\at_mine\\Sounds\\ATmine_deploy_3p.wav"},
        {A::O, u"Weapons\\Handheld\\usmin_claymore\\Sounds\\Claymore_depoly.wav"},
        {A::O, u"Effects\\sounds\\Explosions\\Wreck_Explosion_01.wav"},
        {A::O, u"Effects\\sounds\\Explosions\\Wreck_Explosion_02.wav"},
        {A::O, u"Effects\\sounds\\Explosions\\Wreck_Explosion_03.wav"},
        {A::O, u"Effects\\sounds\\Explosions\\Wreck_Explosion_04.wav"},
        {A::O, u"Effects\\sounds\\Explosions\\Wreck_Explosion_05.wav"},
        {A::O, u"Effects\\sounds\\Bridge\\Bridge_destruct_02.wav"},
        {A::O, u"Effects\\sounds\\Bridge\\Bridge_destruct_03.wav"},
        {A::C, u"Material\\Impact\\C4\\C4_explosion_01.wav"},
        {A::C, u"Material\\Impact\\C4\\C4_explosion_02.wav"},
        {A::C, u"Material\\Impact\\C4\\C4_explosion_03.wav"},
    },
    // 19: weapon index 12
    {
        {A::O, u"Weapons\\Handheld\\ushgr_m67\\Sounds\\m67_throw_complete.wav"},
        {A::C, u"Material\\Impact\\Handgranade\\Handgrenade_01.wav"},
        {A::C, u"Material\\Impact\\Handgranade\\Handgrenade_02.wav"},
        {A::C, u"Material\\Impact\\Handgranade\\Handgrenade_03.wav"},
        {A::C, u"Material\\Impact\\Handgranade\\Handgrenade_04.wav"},
        {A::C, u"Material\\Impact\\Handgranade\\Handgrenade_05.wav"},
        {A::C, u"Material\\Impact\\Handgranade\\Handgrenade_06.wav"},
        {A::C, u"Material\\Impact\\Handgranade\\Handgrenade_07.wav"},
        {A::C, u"Material\\Impact\\Handgranade\\Handgrenade_08.wav"},
    },
    // 20: weapon index 13
    {
        {A::XC, u"Sound\\zip.wav"},
        {A::XO, u"Weapons\\Handheld\\nsrif_crossbow\\sounds\\crossbow_1p.wav"},
        {A::XO, u"Weapons\\Handheld\\nsrif_crossbow\\sounds\\crossbow_1p_reload.wav"},
        {A::XO, u"Weapons\\Handheld\\nsrif_crossbow\\sounds\\crossbow_3p.wav"},
    },
    // 21: vehicle index 0
    {
        {A::O, u"Vehicles\\Land\\USAPC_LAV25\\Sounds\\Engine\\Mono\\LAV_engine_start_and_idle.wav"},
        {A::O, u"Vehicles\\Land\\USTNK_M1A2\\Sounds\\_M1A2_engine_start_idle_stop.wav"},
        {A::O, u"Vehicles\\Land\\USAPC_LAV25\\Sounds\\Engine\\Mono\\LAV_engine_start_and_idle.wav"},
        {A::O, u"Vehicles\\Land\\RUTNK_T90\\Sounds\\Engine\\Mono\\Startup_Idle_Stop_01.wav"},
        {A::O, u"Vehicles\\Land\\tnk_type98\\Sounds\\start_idle_stop.wav"},
        {A::O, u"Vehicles\\Land\\USAPC_LAV25\\Sounds\\Engine\\Mono\\LAV_engine_start_and_idle.wav"},
    },
    // 22: vehicle index 1
    {
        {A::O, u"Vehicles\\Air\\usair_f15\\Sounds\\Engine\\Mono\\F-15_start_idle_stop.wav"},
        {A::O, u"Vehicles\\Air\\RUAIR_SU34\\Sounds\\Mono\\Start_Idle_Stop_01.wav"},
        {A::O, u"Vehicles\\Air\\ruair_mig29\\Sounds\\Mig_29_Start_idle_Stop.wav"},
        {A::O, u"Vehicles\\Air\\RUAIR_SU34\\Sounds\\Mono\\Start_Idle_Stop_01.wav"},
        {A::O, u"Vehicles\\Air\\usair_f15\\Sounds\\Engine\\Mono\\F-15_start_idle_stop.wav"},
    },
    // 23: vehicle index 2
    {
        {A::O, u"Vehicles\\Land\\usaav_m6\\Sounds\\M6_StartStopIdle.wav"},
        {A::O, u"Vehicles\\Land\\aav_tunguska\\Sounds\\Mono\\start_idle_stop.wav"},
    },
    // 24: vehicle index 3
    {
        {A::O, u"Vehicles\\Air\\usthe_uh60\\Sounds\\uh60_start_idle_stop.wav"},
        {A::O, u"Vehicles\\Air\\ahe_ah1z\\Sounds\\Mono\\AH1_start_idle_stop.wav"},
        {A::O, u"Vehicles\\Air\\ahe_havoc\\Sounds\\havoc_start_idle_stop.wav"},
        {A::O, u"Vehicles\\Air\\usthe_uh60\\Sounds\\uh60_start_idle_stop.wav"},
        {A::O, u"Vehicles\\Air\\ahe_havoc\\Sounds\\havoc_start_idle_stop.wav"},
        {A::O, u"Vehicles\\Air\\usthe_uh60\\Sounds\\uh60_start_idle_stop.wav"},
    },
    // 25: vehicle index 4
    {
        {A::O, u"Vehicles\\Land\\JEEP_FAAV\\Sounds\\start_idle_stop.wav"},
        {A::O, u"Vehicles\\Land\\USJEP_HMMWV\\Sounds\\Mono\\hmmwv_engine_start_idle_stop.wav"},
        {A::O, u"Vehicles\\sea\\boat_rib\\Sounds\\RIB_Start_Idle_Stop.wav"},
        {A::O, u"Vehicles\\Land\\JEP_Paratrooper\\Sounds\\Mono\\start_idle_stop.wav"},
        {A::O, u"Vehicles\\Land\\jep_vodnik\\Sounds\\Vodnik_start_idle_stop.wav"},
        {A::O, u"Vehicles\\Land\\jep_nanjing\\Sounds\\Nanjing_start_idle_stop.wav"},
    },
    // 26: vehicle index 5
    {},
    // 27: vehicle index 6
    {},
    // 28: expansion item index 0
    {
        {A::C, u"Material\\Impact\\Handgranade\\Hgr_concrete_01.wav"},
        {A::C, u"Material\\Impact\\Handgranade\\Hgr_concrete_02.wav"},
        {A::C, u"Material\\Impact\\Handgranade\\Hgr_concrete_03.wav"},
        {A::C, u"Material\\Impact\\Handgranade\\Hgr_Dirt_01.wav"},
        {A::C, u"Material\\Impact\\Handgranade\\Hgr_Dirt_02.wav"},
        {A::C, u"Material\\Impact\\Handgranade\\Hgr_Dirt_03.wav"},
    },
    // 29: expansion item index 1
    {
        {A::XC, u"Sound\\latch_grapple.wav"},
        {A::XO, u"Weapons\\Handheld\\nsrif_grapplinghook\\sound\\grapple throw.wav"},
    },
    // 30: expansion item index 2
    {
        {A::XC, u"Sound\\zip.wav"},
        {A::XO, u"Weapons\\Handheld\\nsrif_crossbow\\sounds\\crossbow_1p.wav"},
        {A::XO, u"Weapons\\Handheld\\nsrif_crossbow\\sounds\\crossbow_1p_reload.wav"},
        {A::XO, u"Weapons\\Handheld\\nsrif_crossbow\\sounds\\crossbow_3p.wav"},
    },
};
// clang-format on

QString ArchiveName(A archive) {
    // There is no default case, so a compiler that checks switches over enums can report a code
    // added to A and forgotten here.
    switch (archive) {
    case A::C:
        return kCommonArchive.toString();
    case A::O:
        return kObjectsArchive.toString();
    case A::XC:
        return kExpansionCommonArchive.toString();
    case A::XO:
        return kExpansionObjectsArchive.toString();
    }
    return {};
}

} // namespace

// Works from the two flags alone, without looking at the disk, so the same flags give the same
// table. Rows are replaced, not dropped, which keeps each group's size and positions fixed. In
// group 29, with the expansion's objects archive but not its common one, position 0 becomes the
// fallback and position 1 stays the grapple throw sound.
SoundTable BuildSoundTable(bool hasExpansionCommon, bool hasExpansionObjects) {
    SoundTable table;
    // The group number is the place in kGroups, where four index ranges lie end to end: kits 0 to
    // 6 at groups 0 to 6, weapons 0 to 13 at 7 to 20, vehicles 0 to 6 at 21 to 27 and expansion
    // items 0 to 2 at 28 to 30. Weapon index 6 is thus group 7 + 6 = 13, and vehicle index 3 is
    // group 21 + 3 = 24. A group inserted in the middle shifts those after it, so code that relies
    // on these offsets has to change with it.
    for (int group = 0; group < kSoundGroupCount; ++group) {
        // Row order and repeats are kept because PlayGroupEntry picks by position. In group 21 the
        // entry LAV_engine_start_and_idle.wav stands at positions 0, 2 and 5; dropping the repeats
        // would shift the others. Repeats also weight the random pick, here to 3 chances in 6.
        // Groups 26 and 27 have no rows and stay empty, so PlayRandomFromGroup plays nothing for
        // them.
        for (const RawSound &raw : kGroups[group]) {
            // Each flag covers its own archive only. Group 20 has one XC row and then three XO
            // rows: with just the common expansion archive present, position 0 is kept and
            // positions 1 to 3 are replaced. C and O rows are never marked missing; if such an
            // archive is absent and no cached copy exists, PlayGameSound returns without a sound
            // or an error.
            const bool missing =
                (raw.archive == A::XC && !hasExpansionCommon) || (raw.archive == A::XO && !hasExpansionObjects);
            // Archive and entry change together, because the fallback entry is looked up in the
            // common archive. With neither expansion archive, groups 20 and 30 hold the fallback
            // four times and group 29 twice.
            if (missing)
                table[group].append(TSound{kCommonArchive.toString(), kFallbackEntry.toString()});
            else
                table[group].append(TSound{ArchiveName(raw.archive), QString::fromUtf16(raw.entry)});
        }
    }
    return table;
}

// Looks for the two expansion archives and leaves the rest to the overload above. isFile() rejects
// a folder of the same name, as the test in PlayGameSound does. SoundCues calls this once, in its
// constructor, so an archive that appears later is noticed only by a new SoundCues.
SoundTable BuildSoundTable(const QString &installDir) {
    return BuildSoundTable(QFileInfo(GameFilePath(installDir, kExpansionCommonArchive)).isFile(),
                           QFileInfo(GameFilePath(installDir, kExpansionObjectsArchive)).isFile());
}

// The switch picks just the entry; the archive is the common one for every event, so these sounds
// need no expansion check and no fallback.
TSound EventSound(SoundEvent event) {
    // Starts empty, so a value without a case gives an empty entry, which PlayGameSound skips
    // without an error. The view stays valid after the switch because it points into a string
    // literal.
    QStringView entry;
    switch (event) {
    // The same text as kFallbackEntry but written out separately, so changing the page sound
    // leaves the fallback as it was.
    case SoundEvent::PageChange:
        entry = u"Sound\\Menu\\rosePress.wav";
        break;
    case SoundEvent::ToolButton:
        entry = u"Sound\\Menu\\front_end\\menuButtonOpen.wav";
        break;
    // Differs from the ToolButton entry only by the missing front_end folder. The file name is the
    // same, so the whole path is needed to tell the two apart.
    case SoundEvent::ChartAxis:
        entry = u"Sound\\Menu\\menuButtonOpen.wav";
        break;
    case SoundEvent::ColumnSort:
        entry = u"Sound\\Menu\\kitOver.wav";
        break;
    case SoundEvent::MapDetail:
        entry = u"Sound\\Menu\\mapAction.wav";
        break;
    case SoundEvent::UnlockClick:
        entry = u"Sound\\Menu\\front_end\\unlockPress.wav";
        break;
    case SoundEvent::AwardDetail:
        entry = u"Sound\\Menu\\weaponSelect.wav";
        break;
    case SoundEvent::FetchProgress:
        entry = u"Sound\\Hud\\lowOnTickets.wav";
        break;
    }
    return TSound{kCommonArchive.toString(), entry.toString()};
}

// PlayEvent passes the result on as the loop flag. A looping sound has no end of its own: it runs
// until StopAllSounds or until another sound starts, since the player stops the old one first.
// Whoever plays FetchProgress therefore has to stop it once the fetch is over, whether it
// succeeded or failed.
bool IsLoopingEvent(SoundEvent event) {
    return event == SoundEvent::FetchProgress;
}

// Numbers start at 1, and `n` is not checked here; PlayRandomCough passes 1 to 3. The zero before
// the number is fixed text, so only one digit fits the pattern: 2 gives cough_02.wav, while 10
// would give cough_010.wav.
TSound CoughSound(int n) {
    return TSound{kObjectsArchive.toString(), u"soldiers\\Common\\Sound\\Cough\\cough_0%1.wav"_s.arg(n)};
}
