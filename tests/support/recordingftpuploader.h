#pragma once

#include "base/settings.h"
#include "profile/ftpuploader.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

/// An FtpUploader that sends nothing and remembers each upload with the file's bytes at that moment. Uploads of
/// the file names in `failing` fail.
class RecordingFtpUploader final : public FtpUploader {
public:
    struct Call {
        QString localPath;
        QString fileName;
        QByteArray bytes;
        FtpSettings settings;
    };

    FtpUploadResult Upload(const FtpSettings &settings, const QString &localPath) override;

    /// The file names of the uploads, in order.
    QStringList FileNames() const;

    QList<Call> calls;
    QSet<QString> failing;
    /// Called during each upload, before it ends (to look at the window meanwhile).
    std::function<void(const Call &)> onUpload;
};
