/*
 * Asks a server for its version number and compares it with the program's own. The address comes
 * from the settings or the build, the file version is joined to its end, and the short text that
 * comes back is cut down to its major and minor parts.
 */
#include "shell/updatecheck.h"

#include "base/httpclient.h"
#include "base/settingskeys.h"
#include "shell/websitedefaults.h"

#include <QSettings>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// A version number, not a page: anything longer is not what we asked for.
constexpr qint64 kMaxReplySize = 1024;

} // namespace

QString UpdateCheckAddress(const QSettings &settings) {
    const QVariant value = settings.value(SettingsKeys::kUpdateCheckUrl);
    if (!value.isValid())
        return QString::fromUtf16(kDefaultUpdateCheckUrl);
    return value.toString().trimmed();
}

bool IsOtherVersion(QStringView reply, QStringView productVersion) {
    const qsizetype firstDot = reply.indexOf(u'.');
    const qsizetype secondDot = firstDot < 0 ? -1 : reply.indexOf(u'.', firstDot + 1);
    if (secondDot < 0)
        return false;
    // The second dot is part of what is compared, so that "4.1.0" and "4.10.0" differ: four
    // characters give "4.1." against "4.10", while "4.3.1" and "4.3.2" both give "4.3." and count
    // as the same.
    const qsizetype counted = secondDot + 1;
    return reply.left(counted) != productVersion.left(counted);
}

UpdateCheckOutcome CheckVersion(const UpdateCheckRequest &request) {
    // An empty address is how the setting switches the check off, so nothing is sent.
    if (request.address.isEmpty())
        return UpdateCheckOutcome::Failed;
    HttpClient client;
    client.SetProxy(request.proxy);
    HttpRequest http;
    http.url = QUrl(request.address + request.fileVersion);
    http.headers = {{"User-Agent", "Sentrel/" + request.fileVersion.toUtf8()}, {"Connection", "close"}};
    http.timeout = request.timeLimit;
    http.maxReplySize = kMaxReplySize;
    const HttpResult result = client.Get(http);
    if (result.error != HttpError::None)
        return UpdateCheckOutcome::Failed;
    // Servers add a line break or a byte-order mark around the number now and then.
    QString reply = QString::fromUtf8(result.body).trimmed();
    if (reply.startsWith(QChar(0xfeff)))
        reply.remove(0, 1);
    return IsOtherVersion(reply, request.productVersion) ? UpdateCheckOutcome::OtherVersion
                                                         : UpdateCheckOutcome::SameVersion;
}
