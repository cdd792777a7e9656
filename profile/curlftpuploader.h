#pragma once

#include "profile/ftpuploader.h"

#include <chrono>

/// How long an upload may take before it counts as failed.
struct FtpLimits {
    /// To reach the server, and to log in.
    std::chrono::milliseconds connect{20000};
    /// For each answer of the server, and for the server to connect back in active mode.
    std::chrono::milliseconds response{20000};
    /// For a transfer that moves nothing.
    std::chrono::milliseconds stall{20000};
    /// For the whole upload.
    std::chrono::milliseconds total{300000};
};

/// FtpUploader over libcurl. The transfer runs on a thread of its own while the caller waits in the program's one
/// network wait (RunWait): the window repaints and takes input, and cancelling the network waits (the window
/// closes) aborts the transfer. Explicit FTPS as the settings ask, the certificate checked against the system's
/// authorities and the settings' authority file. Proxies are not used: the connection goes to the server directly.
class CurlFtpUploader final : public FtpUploader {
public:
    explicit CurlFtpUploader(FtpLimits limits = {});

    FtpUploadResult Upload(const FtpSettings &settings, const QString &localPath) override;

private:
    FtpLimits m_limits;
};
