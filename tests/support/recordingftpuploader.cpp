/*
 * Keeps a copy of the file as it was at the call, then runs `onUpload`, and looks in `failing`
 * only afterwards, so the callback can still decide how this upload ends.
 */
#include "tests/support/recordingftpuploader.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

FtpUploadResult RecordingFtpUploader::Upload(const FtpSettings &settings, const QString &localPath) {
    Call call{localPath, QFileInfo(localPath).fileName(), {}, settings};
    QFile file(localPath);
    // A file that cannot be opened is still recorded, with empty bytes.
    if (file.open(QIODevice::ReadOnly))
        call.bytes = file.readAll();
    calls.append(call);
    if (onUpload)
        onUpload(call);
    if (failing.contains(call.fileName))
        return {FtpUploadResult::Status::Failed, u"550 refused by the test"_s};
    return {FtpUploadResult::Status::Done, {}};
}

QStringList RecordingFtpUploader::FileNames() const {
    QStringList names;
    for (const Call &call : calls)
        names.append(call.fileName);
    return names;
}
