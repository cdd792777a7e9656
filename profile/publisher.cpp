/*
 * Writes a player's stats document as up to three files into a local folder, uploading each one
 * before the next is written. The first failure sets m_stopped, which is never reset, so a further
 * Publish on the same object returns Skipped at once and a new run needs a new Publisher.
 * ReportPublishResult then turns a result into a message, where one is due, and tells the caller
 * whether to go on.
 */
#include "profile/publisher.h"

#include "profile/ftpuploader.h"
#include "profile/notices.h"
#include "profile/publishrenderers.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The file system's message, or nothing when the file was written whole.
std::optional<QString> WritePublication(const QString &path, const QString &text) {
    const QByteArray bytes = PublicationFileBytes(text);
    // QSaveFile writes to a temporary file that replaces the target only on commit, so a failed
    // write leaves an earlier publication as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        // Read before cancelWriting, which sets an error message of its own.
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace

QString UploadFailedMessage(const PublishResult &result) {
    // The three-argument arg fills all places in one pass, so a "%1" inside the file name or the
    // error stays plain text.
    return u"%1 (%2): %3"_s.arg(kUploadFailedText.toString(), QFileInfo(result.path).fileName(), result.error);
}

Publisher::Publisher(PublishingServices &services, FtpSettings settings, QLocale locale)
    : m_services(services)
    , m_settings(std::move(settings))
    , m_locale(std::move(locale)) {}

PublishResult Publisher::Publish(const QString &nickname, const QString &documentText) {
    using Status = PublishResult::Status;
    PublishResult result;
    if (m_stopped) {
        result.status = Status::Skipped;
        return result;
    }
    const std::pair<bool, PublicationKind> publications[] = {
        {m_settings.javaScript, PublicationKind::JavaScript},
        {m_settings.php, PublicationKind::PHP},
        {m_settings.xml, PublicationKind::XML},
    };
    for (const auto &[on, kind] : publications) {
        if (!on)
            continue;
        const QString name = PublicationFileName(nickname, kind);
        // Without a cache folder the name alone would land in whatever the working folder is.
        if (m_services.folder.isEmpty()) {
            m_stopped = true;
            result.status = Status::FileError;
            result.path = name;
            result.error = u"There is no image cache folder to write the file to."_s;
            return result;
        }
        // Set before the write and the upload, so a failure of either names its file; cleared once
        // all have gone through.
        result.path = QDir(m_services.folder).filePath(name);
        if (const std::optional<QString> error =
                WritePublication(result.path, PublicationText(kind, documentText, m_locale))) {
            m_stopped = true;
            result.status = Status::FileError;
            result.error = *error;
            return result;
        }
        const FtpUploadResult uploaded = m_services.uploader.Upload(m_settings, result.path);
        if (!uploaded.Ok()) {
            m_stopped = true;
            // A cancelled wait is kept apart from a failed upload, because ReportPublishResult
            // warns of the failure but stays silent on the cancellation.
            result.status =
                uploaded.status == FtpUploadResult::Status::Cancelled ? Status::Cancelled : Status::UploadFailed;
            result.error = uploaded.error;
            return result;
        }
        result.uploaded.append(result.path);
    }
    result.path.clear();
    return result;
}

bool ReportPublishResult(const PublishResult &result, Notices &notices) {
    switch (result.status) {
    case PublishResult::Status::Done:
        return true;
    case PublishResult::Status::FileError:
        notices.ShowFileError(result.path, result.error);
        return false;
    case PublishResult::Status::UploadFailed:
        notices.WarnUploadFailed(UploadFailedMessage(result));
        return false;
    case PublishResult::Status::Skipped:
    // Skipped needs no message: the failure that stopped the run was returned by an earlier
    // Publish call.
    case PublishResult::Status::Cancelled:
        return false;
    }
    return false;
}
