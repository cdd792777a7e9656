#pragma once

#include <QStringList>

class Keyring;
class QTextStream;

/// Exit codes of sentrel-cli.
enum CliExitCode : int {
    kCliSuccess = 0,
    kCliUsageError = 1,    ///< bad arguments, or a file that cannot be read as a stats document
    kCliNotFound = 2,      ///< no player found: the service said so
    kCliServiceFailed = 3, ///< the stats service failed (no answer in time, refused, an HTTP error status...)
    kCliPublishFailed = 3, ///< a publication could not be written or uploaded
};

/// Runs sentrel-cli: `arguments` as the program received them (its name first). Results go to `out`, messages
/// to `err`. Needs a QCoreApplication; takes the service from the user's settings unless told otherwise. `keyring`
/// is where `publish` reads the FTP password from, instead of the desktop keyring; not owned.
int RunCli(const QStringList &arguments, QTextStream &out, QTextStream &err, Keyring *keyring = nullptr);
