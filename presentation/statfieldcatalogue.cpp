/*
 * Gives each statistics key a label key, a type letter, a colour and a readable name. One constant
 * table is turned, on first use, into lines in table order and hashes for lookup, which all the
 * public functions share. Keys that end in a dash are prefixes: the number after the dash picks an
 * army, kit, map, vehicle category or weapon category. StatDisplayName joins these parts with the
 * localized texts and falls back on built-in names or the raw key where a text is lacking.
 */
#include "presentation/statfieldcatalogue.h"

#include "gamedata/builtincatalogue.h"
#include "gamedata/textlookup.h"
#include "presentation/nametables.h"
#include "presentation/statformat.h"

#include <QHash>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// One row of the table. The array's size is written out, so it has to change with the rows: too
// many rows do not compile, and a size too large would leave rows of null pointers at the end.
struct CatalogueEntry {
    const char16_t *key;
    const char16_t *label;
    const char16_t *type; // empty when the key has no type letter
};

// clang-format off
constexpr std::array<CatalogueEntry, 84> kCatalogue{{
    {u"scor", u"BFHQ_globalscore", u"I"},
    {u"tcdr", u"BFHQ_timeascommander", u"T"},
    {u"tsql", u"BFHQ_timeassquadleader", u"T"},
    {u"tsqm", u"BFHQ_timeassquadmember", u"T"},
    {u"tlwf", u"BFHQ_timeaslonewolf", u"T"},
    {u"time", u"BFHQ_1_timeinposition", u"T"},
    {u"wins", u"BFHQ_wins", u"I"},
    {u"loss", u"BFHQ_losses", u"I"},
    {u"cdsc", u"BFHQ_commanderscore", u"I"},
    {u"twsc", u"BFHQ_teamworkscore", u"I"},
    {u"cpcp", u"BFHQ_capturecp", u"I"},
    {u"cacp", u"BFHQ_capturecpassist", u"I"},
    {u"dfcp", u"BFHQ_defendcp", u"I"},
    {u"kila", u"BFHQ_killassist", u"I"},
    {u"heal", u"BFHQ_heal", u"I"},
    {u"rviv", u"BFHQ_revive", u"I"},
    {u"rsup", u"BFHQ_support", u"I"},
    {u"rpar", u"BFHQ_repair", u"I"},
    {u"dsab", u"BFHQ_driverscore", u"I"},
    {u"cmsc", u"BFHQ_combatscore", u"I"},
    {u"kill", u"BFHQ_kills", u"I"},
    {u"deth", u"BFHQ_deaths", u"I"},
    {u"ospm", u"BFHQ_scoreperminute", u"F"},
    {u"klpm", u"BFHQ_killsperminute", u"F"},
    {u"dtpm", u"BFHQ_deathsperminute", u"F"},
    {u"klpr", u"BFHQ_killsperround", u"F"},
    {u"dtpr", u"BFHQ_deathsperround", u"F"},
    {u"bksk", u"BFHQ_killstreak", u"I"},
    {u"wdsk", u"BFHQ_deathstreak", u"I"},
    {u"atm-", u"HEADER_time", u"T"},
    {u"awn-", u"BFHQ_wins", u"I"},
    {u"alo-", u"BFHQ_losses", u"I"},
    {u"abr-", u"EOR_3", u"I"},
    {u"mtm-", u"HEADER_timeused", u"T"},
    {u"mwn-", u"BFHQ_wins", u"I"},
    {u"mls-", u"BFHQ_losses", u"I"},
    {u"mbr-", u"EOR_3", u"I"},
    {u"ktm-", u"HEADER_timeused", u"T"},
    {u"kkl-", u"BFHQ_kills", u"I"},
    {u"kdt-", u"HEADER_deaths", u"I"},
    {u"kkd-", u"HEADER_kdratio", u"F"},
    {u"wtm-", u"HEADER_timeused", u"T"},
    {u"wkl-", u"BFHQ_kills", u"I"},
    {u"wdt-", u"HEADER_deaths", u"I"},
    {u"wac-", u"HEADER_accuracy", u"%"},
    {u"wkd-", u"HEADER_kdratio", u"F"},
    {u"vtm-", u"HEADER_timeused", u"T"},
    {u"vkl-", u"BFHQ_kills", u"I"},
    {u"vkr-", u"HEADER_roadkills", u"I"},
    {u"vdt-", u"HEADER_deaths", u"I"},
    {u"vkd-", u"HEADER_kdratio", u"F"},
    {u"pid", u"PID", u""},
    {u"nick", u"BFHQ_3_profilename", u""},
    {u"jond", u"BFHQ_enlisted", u"D"},
    {u"mode0", u"GAMEMODE_assault", u""},
    {u"mode1", u"GAMEMODE_headon", u""},
    {u"mode2", u"GAMEMODE_doubleassault", u""},
    {u"osaa", u"HEADER_accuracy", u"%"},
    {u"suic", u"HUD_TEXT_MENU_SPAWN_SUICIDE", u""},
    {u"tvcr", u"BFHQ_2_victim", u""},
    {u"topr", u"BFHQ_2_opponent", u""},
    {u"tgte", u"tgte", u""},
    {u"dkas", u"dkas", u""},
    {u"rank", u"BFHQ_1_rank", u""},
    {u"kick", u"HUD_SQUADTAB_KICK", u""},
    {u"bbrs", u"EOR_3", u""},
    {u"ban", u"Ban", u""},
    {u"lbtl", u"BFHQ_lastbattle", u"D"},
    {u"vrk", u"HEADER_roadkills", u""},
    {u"mvks", u"BFHQ_2_victim", u""},
    {u"vmks", u"BFHQ_2_opponent", u""},
    {u"mvns", u"BFHQ_2_victim", u""},
    {u"mvrs", u"BFHQ_2_victim", u""},
    {u"vmns", u"BFHQ_2_opponent", u""},
    {u"vmrs", u"BFHQ_2_opponent", u""},
    {u"fkit", u"BFHQ_2_mostplayed_kits", u""},
    {u"fmap", u"BFHQ_2_mostplayed_map", u""},
    {u"fveh", u"BFHQ_2_mostplayed_vcat", u""},
    {u"fwea", u"BFHQ_2_mostplayed_wep", u""},
    {u"countrycode", u"CREATE_country", u""},
    {u"chng", u"UNLOCK_unlocksremaining", u""},
    {u"de-6", u"WEAPON_NAME_nshgr_flashbang", u""},
    {u"de-7", u"WEAPON_NAME_nsrif_grapplinghook", u""},
    {u"de-8", u"KILLMESSAGE_WEAPON_zipline", u""},
}};
// clang-format on

struct Catalogue {
    // "key=label" and "key=type" lines in the order of the table, which the hashes do not keep. A
    // key without a type letter, such as "pid", has a label line but no type line.
    QStringList labelLines;
    QStringList typeLines;
    // Keys are case-folded: lookups ignore letter case.
    QHash<QString, QString> labels;
    // Holds typed keys only, so a lookup gives an empty string both for an unknown key and for one
    // without a type.
    QHash<QString, QString> types;
};

// The function-local static is built on the first call and lives until the program ends, so the
// references that StatLabels and StatTypes hand out stay valid.
const Catalogue &TheCatalogue() {
    static const Catalogue catalogue = [] {
        Catalogue built;
        for (const CatalogueEntry &entry : kCatalogue) {
            const QString key = QString::fromUtf16(entry.key);
            const QString label = QString::fromUtf16(entry.label);
            const QString type = QString::fromUtf16(entry.type);
            built.labelLines.append(key + u'=' + label);
            built.labels.insert(key.toCaseFolded(), label);
            if (!type.isEmpty()) {
                built.typeLines.append(key + u'=' + type);
                built.types.insert(key.toCaseFolded(), type);
            }
        }
        return built;
    }();
    return catalogue;
}

// How a name key reads when the localization catalogue lacks it: the key, capitalised.
constexpr std::array<const char16_t *, 4> kMissingNameMarks{u"Hud_levelname_", u"Army_", u"Bfhq_kitinfo_army_",
                                                            u"Bfhq_"};

// Searches the whole name, not just its start: in an indexed name the label follows " - ", so a
// missing label shows up in the middle. The match is case-sensitive, because the capitalised form
// of the key is what gives it away.
bool LooksLikeMissingName(const QString &name) {
    for (const char16_t *mark : kMissingNameMarks) {
        if (name.contains(QString::fromUtf16(mark)))
            return true;
    }
    return false;
}

// Values in seconds that the catalogue gives no type letter.
constexpr std::array<const char16_t *, 1> kUntypedDurations{u"totaltime"};

// A missing text is recognised by the lookup handing back the key itself. A text that equals its
// key but for letter case therefore counts as missing too.
bool Localized(const TextLookup &text, const QString &key) {
    return text.LocalizedText(key).compare(key, Qt::CaseInsensitive) != 0;
}

// Our English name of a key whose label the game's texts lack, or which the catalogue does not list at all (the
// leaderboard's and the rank's columns, "error"); empty when we have none. Written as a caption, shown as it is.
QString OwnName(const QString &statKey, const TextLookup &text) {
    return TextOrBuiltIn(text, u"STATNAME_"_s + statKey);
}

// Builds the text key of the entity that a prefix key's number means, chosen by the key's first
// letter. Armies 0 to 2 are named under "ARMY_", those from 3 on under "BFHQ_KITINFO_ARMY_".
// Another letter gives an empty key.
QString IndexedNameKey(QChar measure, int index) {
    switch (measure.unicode()) {
    case u'a':
        return (index <= 2 ? u"ARMY_"_s : u"BFHQ_KITINFO_ARMY_"_s) + NameAt(ArmyNames(), index);
    case u'k':
        return u"BFHQ_"_s + NameAt(KitNames(), index);
    case u'm':
        return u"HUD_LEVELNAME_"_s + MapNames(index);
    case u'v':
        return u"BFHQ_"_s + NameAt(VehicleCategoryNames(), index);
    case u'w':
        return u"BFHQ_"_s + NameAt(WeaponCategoryNames(), index);
    default:
        return {};
    }
}

} // namespace

const QStringList &StatLabels() {
    return TheCatalogue().labelLines;
}

const QStringList &StatTypes() {
    return TheCatalogue().typeLines;
}

// Looks up the whole key: "wtm-" gives "HEADER_timeused", while "wtm-2" gives an empty string.
// Callers with an indexed key have to cut it to its prefix first.
QString StatLabel(const QString &key) {
    return TheCatalogue().labels.value(key.toCaseFolded());
}

QString StatType(const QString &key) {
    return TheCatalogue().types.value(key.toCaseFolded());
}

// The first four characters decide, so an indexed key takes the type of its prefix: "wac-5" is
// looked up as "wac-" and gives "%". A longer key that begins with a typed four-letter key takes
// that key's type as well.
QString StatTypeLetter(const QString &statKey) {
    return StatType(statKey.left(4));
}

// The letter is tried first. "totaltime" needs the extra list because its first four characters,
// "tota", are not in the table.
bool IsDurationKey(const QString &statKey) {
    if (StatTypeLetter(statKey) == u"T")
        return true;
    return std::any_of(kUntypedDurations.begin(), kUntypedDurations.end(), [&statKey](const char16_t *key) {
        return statKey.compare(QStringView(key), Qt::CaseInsensitive) == 0;
    });
}

// Goes by the type letter alone: green for times, cyan for "F", red for "%". Whole numbers, dates
// and keys without a letter share the off-white at the end.
QColor TypeColour(const QString &statKey) {
    const QString letter = StatTypeLetter(statKey);
    if (letter == u"T")
        return QColor(0, 255, 0);
    if (letter == u"F")
        return QColor(0, 255, 255);
    if (letter == u"%")
        return QColor(255, 0, 0);
    return QColor(255, 251, 240);
}

// Tries the whole key first, then the prefix with its number, then the built-in name. For "atm-3"
// the whole key is unknown, so the prefix "atm-" gives the label "HEADER_time" and 3 gives the
// army; the result is the army's name, " - " and the label. The whole key has to come first, or a
// bare prefix such as "atm-" would be read as index 0.
QString StatDisplayName(const QString &statKey, const TextLookup &text) {
    QString labelKey = StatLabel(statKey);
    QString result;
    if (!labelKey.isEmpty()) {
        if (!Localized(text, labelKey)) {
            // The built-in name is returned as it is; without one the code goes on and the check
            // at the end deals with the unlocalized label.
            if (QString own = OwnName(statKey, text); !own.isEmpty())
                return own;
        }
        result = text.LocalizedTextCapitalized(labelKey);
    } else if (statKey.size() >= 4 && statKey.at(3) == u'-') {
        labelKey = StatLabel(statKey.left(4));
        // A rest that is not a number counts as index 0.
        const int index = WholeNumber(statKey.mid(4)).value_or(0);
        result = text.LocalizedTextCapitalized(IndexedNameKey(statKey.at(0), index)) + u" - "_s +
                 text.LocalizedTextCapitalized(labelKey);
    } else {
        return OwnName(statKey, text);
    }
    // A name that still shows a raw text key is replaced by the statistics key and its label, so
    // an army without a text reads as "atm-3 - " and the label. For an indexed key, labelKey holds
    // the prefix's label by now.
    if (LooksLikeMissingName(result))
        result = statKey + u" - "_s + text.LocalizedTextCapitalized(labelKey);
    return result;
}
