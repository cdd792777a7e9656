#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class HistoryDatabase;

/// What importing saved stats files did.
struct HistoryImportResult {
    int added = 0;
    /// Files whose player had a snapshot of that time already.
    int duplicates = 0;
    /// Files that were not imported, each with the reason.
    QList<std::pair<QString, QString>> skipped;
    /// The database refused a write: `error` says why, and the files after it were not imported.
    bool failed = false;
    QString error;
};

/// The files of `paths`, each folder standing for its "*.xml" files (not those of its subfolders), by name.
QStringList ExpandStatsFilePaths(const QStringList &paths);

/// Imports saved stats files as snapshots of `service`: a file's time is StatsFileTime, its player the PID it
/// holds. The files are read on every core at once and written oldest first, in transactions of a batch of files
/// each, so an import cut short keeps the batches written and a second import adds the rest. `progress` hears how
/// many files are done after each batch.
HistoryImportResult ImportStatsFiles(HistoryDatabase &database, const QString &service, const QStringList &files,
                                     const std::function<void(int done, int total)> &progress = {});
