#pragma once

#include <QString>

struct FtpSettings;

struct FtpUploadResult {
    enum class Status {
        Done,
        Failed,    ///< the server could not be reached, refused the login or the file, or did not answer in time
        Cancelled, ///< the program's network waits were cancelled (the window closes); the transfer was aborted
    };
    Status status = Status::Failed;
    /// What went wrong, for logs and the command line; never holds the password.
    QString error;

    bool Ok() const { return status == Status::Done; }
};

/// Sends a local file to the FTP account of the settings: ASCII type, passive or active as set, into the folder
/// `path` under the file's own name, replacing a remote file of that name. The window keeps painting and taking
/// input while it waits.
class FtpUploader {
public:
    FtpUploader() = default;
    virtual ~FtpUploader() = default;
    FtpUploader(const FtpUploader &) = delete;
    FtpUploader &operator=(const FtpUploader &) = delete;

    virtual FtpUploadResult Upload(const FtpSettings &settings, const QString &localPath) = 0;
};

/// Where an upload of `fileName` goes on the server: the settings' path, '/', the file name.
QString RemoteFilePath(const QString &path, const QString &fileName);
