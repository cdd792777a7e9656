#pragma once

#include <QStringView>

#include <array>

// The award and unlock ids the program knows, in the order the award and unlock boards show them. Award ids are
// seven digits whose first digit gives the kind: 1 badge, 2 medal, 3 ribbon.

inline constexpr std::array<QStringView, 20> BadgeIds{
    u"1031105", u"1031109", u"1031113", u"1031115", u"1031119", u"1031120", u"1031121",
    u"1031406", u"1031619", u"1031923", u"1032415", u"1190304", u"1190507", u"1190601",
    u"1191819", u"1220104", u"1220118", u"1220122", u"1220803", u"1222016",
};

inline constexpr std::array<QStringView, 18> MedalIds{
    u"2020419", u"2020719", u"2020903", u"2020913", u"2020919", u"2021322", u"2021403", u"2021613", u"2051902",
    u"2051907", u"2051919", u"2190303", u"2190308", u"2190309", u"2190318", u"2190703", u"2191319", u"2191608",
};

inline constexpr std::array<QStringView, 18> RibbonIds{
    u"3040109", u"3040718", u"3150914", u"3151920", u"3190105", u"3190118", u"3190318", u"3190409", u"3190605",
    u"3190803", u"3191305", u"3211305", u"3212201", u"3240102", u"3240301", u"3240703", u"3241213", u"3242303",
};

inline constexpr std::array<QStringView, 10> SFBadgeIds{
    u"1261119", u"1261120", u"1261109", u"1261115", u"1261121",
    u"1261105", u"1261113", u"1260602", u"1260708", u"1262612",
};

inline constexpr std::array<QStringView, 6> SFMedalIds{
    u"2261913", u"2261919", u"2261613", u"2261303", u"2261802", u"2260914",
};

inline constexpr std::array<QStringView, 10> SFRibbonIds{
    u"3261919", u"3261901", u"3261819", u"3261319", u"3261805",
    u"3260914", u"3260318", u"3260118", u"3260105", u"3260803",
};

inline constexpr std::array<QStringView, 14> UnlockIds{
    u"11", u"22", u"33", u"44", u"55", u"66", u"77", u"88", u"99", u"111", u"222", u"333", u"444", u"555",
};
