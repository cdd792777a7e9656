/*
 * Turns a page into its address and hands that to the desktop. Product and help paths are joined
 * to the maker's site as plain text, so its address has to end in a slash.
 */
#include "shell/webpages.h"

#include "shell/websitedefaults.h"

#include <QDesktopServices>

using namespace Qt::StringLiterals;

QUrl WebPageUrl(WebPage page) {
    const QString site = QString::fromUtf16(kWebsiteUrl);
    switch (page) {
    case WebPage::Product:
        return QUrl(site + u"bf2/sentrel/"_s);
    case WebPage::Help:
        return QUrl(site + u"bf2/sentrel/help/"_s);
    case WebPage::GameSite:
        return QUrl(QString::fromUtf16(kGameSiteUrl));
    case WebPage::GameSpySite:
        return QUrl(QString::fromUtf16(kGameSpySiteUrl));
    case WebPage::StatsSite:
        return QUrl(QString::fromUtf16(kStatsSiteUrl));
    case WebPage::Donation:
        return QUrl(QString::fromUtf16(kDonationUrl));
    }
    // Only a value outside the enumeration gets here.
    return QUrl();
}

void OpenWebPage(WebPage page) {
    QDesktopServices::openUrl(WebPageUrl(page));
}
