#pragma once

#include <QStringList>

class QTextStream;

/// Exit codes of sentrel-cli.
enum CliExitCode : int {
    kCliSuccess = 0,
    kCliUsageError = 1, ///< bad arguments, or a file that cannot be read as a stats document
    kCliNotFound = 2,   ///< no player found
};

/// Runs sentrel-cli: `arguments` as the program received them (its name first). Results go to `out`, messages
/// to `err`. Needs a QCoreApplication; takes the service from the user's settings unless told otherwise.
int RunCli(const QStringList &arguments, QTextStream &out, QTextStream &err);
