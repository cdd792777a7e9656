#pragma once

#include "base/settings.h"

#include <QLocale>
#include <QString>
#include <QStringList>

class FtpUploader;
class Notices;

/// The warning of a failed upload, and its caption.
inline constexpr QStringView kUploadFailedText = u"Can't upload file / Tranfert \u00e9chou\u00e9";
inline constexpr QStringView kUploadFailedCaption = u"Sentrel - FTP";

/// What publishing needs besides the settings; shared by the profile fetch and the squad.
struct PublishingServices {
    FtpUploader &uploader;
    /// The image cache folder, where each file is written before it is sent.
    QString folder;
};

struct PublishResult {
    enum class Status {
        Done,         ///< every file the switches ask for was written and uploaded
        Skipped,      ///< an earlier publication of the run failed: nothing was written or sent
        FileError,    ///< `path` could not be written; `error` is the file system's message
        UploadFailed, ///< `path` could not be uploaded; `error` says why
        Cancelled,    ///< the network waits were cancelled (the window closes) during the upload of `path`
    };
    Status status = Status::Done;
    QString path;
    QString error;
    /// The local files written and uploaded, in order.
    QStringList uploaded;
};

/// What the user is told of a failed upload: kUploadFailedText, the file's name and why it failed (a refused
/// login, a server that cannot be reached or does not answer in time, a missing folder...).
QString UploadFailedMessage(const PublishResult &result);

/// One publishing run: for each player, the JavaScript, PHP and XML publications whose switches are on, in that
/// order, each written into the folder and then uploaded. The first failure ends the run: that player's later
/// files and every later player's are neither written nor sent. The files written stay.
class Publisher final {
public:
    /// `settings`: the switches JavaScript, PHP and XML and the FTP account. Whether publishing is on at all
    /// (Active) is the caller's question. `locale` gives the decimal separator of numeric values.
    Publisher(PublishingServices &services, FtpSettings settings, QLocale locale = QLocale());

    /// Publishes one player's stats document under the nickname's file names.
    PublishResult Publish(const QString &nickname, const QString &documentText);

    /// True once a publication of this run failed.
    bool Stopped() const { return m_stopped; }

private:
    PublishingServices &m_services;
    FtpSettings m_settings;
    QLocale m_locale;
    bool m_stopped = false;
};

/// Tells the user what went wrong, if anything; true when the player's files were all sent and publishing may go on.
/// A cancelled run (the window closes) tells nobody.
bool ReportPublishResult(const PublishResult &result, Notices &notices);
