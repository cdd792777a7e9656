#pragma once

#include <QUrl>

// The web pages the window opens in the user's browser. Their sites are set when the program is built.

enum class WebPage {
    Product,     ///< the product page on the maker's site
    Help,        ///< the help page on the maker's site
    GameSite,    ///< the game's official site
    GameSpySite, ///< the original stats service's site
    StatsSite,   ///< an independent player-statistics site
    Donation,    ///< the maker's donation page
};

QUrl WebPageUrl(WebPage page);

/// Opens the page in the default browser; nothing is said when the platform refuses.
void OpenWebPage(WebPage page);
