#pragma once

#include <QNetworkProxy>
#include <QString>
#include <QStringView>

#include <chrono>

class QSettings;

// The check for a newer version, asked of the maker's site before a fetch. Only the major and minor parts count.

/// Short, as the window waits for it before the fetch the user asked for.
inline constexpr std::chrono::milliseconds kUpdateCheckTimeLimit{5000};

/// The address of the check: the "Update/url" setting when present, where empty switches the check off; else the
/// address the build names.
QString UpdateCheckAddress(const QSettings &settings);

/// True when the version the server names differs from `productVersion` up to and including its second dot,
/// compared as text. A reply without a second dot never differs.
bool IsOtherVersion(QStringView reply, QStringView productVersion);

enum class UpdateCheckOutcome {
    SameVersion,
    OtherVersion,
    Failed, ///< no address, not sent, no answer in time, or not a 2xx answer
};

struct UpdateCheckRequest {
    /// The file version is appended to it as it is ("…/version.php?" + "4.3.1.0").
    QString address;
    QString fileVersion;
    QString productVersion;
    QNetworkProxy proxy{QNetworkProxy::NoProxy};
    std::chrono::milliseconds timeLimit = kUpdateCheckTimeLimit;
};

/// Asks the server for its version through the request helper and compares it with ours. Waits like every request
/// (the window repaints and takes input meanwhile).
UpdateCheckOutcome CheckVersion(const UpdateCheckRequest &request);
