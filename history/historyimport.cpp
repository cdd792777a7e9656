/*
 * Turns saved stats files into snapshots in the history database. Paths are expanded to files, the
 * files are sorted by time, and each batch is then read and parsed in parallel before the calling
 * thread writes it with one RecordAll. The database object is thus used from one thread, and the
 * parallel step only returns values. The result adds up over the batches until the files run out
 * or a write is refused.
 */
#include "history/historyimport.h"

#include "history/historydatabase.h"
#include "profile/statsarchive.h"

#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Files per transaction: few enough that a kill loses little, enough that commits cost nothing beside reading.
constexpr int kBatchFiles = 250;

struct FileReading {
    QString path;
    std::optional<HistorySnapshot> snapshot;
    QString error;
};

} // namespace

QStringList ExpandStatsFilePaths(const QStringList &paths) {
    QStringList files;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // A path that is no folder is passed on unchecked, even when nothing exists there;
        // ImportStatsFiles deals with it when reading.
        if (!info.isDir()) {
            files.append(path);
            continue;
        }
        const QDir folder(path);
        for (const QString &name : folder.entryList({u"*.xml"_s}, QDir::Files, QDir::Name))
            files.append(folder.filePath(name));
    }
    return files;
}

HistoryImportResult ImportStatsFiles(HistoryDatabase &database, const QString &service, const QStringList &files,
                                     const std::function<void(int done, int total)> &progress) {
    HistoryImportResult result;
    // Oldest first: each snapshot then follows the one before it, the cheap way to record it.
    QList<std::pair<qint64, QString>> ordered;
    ordered.reserve(files.size());
    for (const QString &path : files)
        ordered.append({StatsFileTime(path), path});
    // Stable, so files of equal time keep the caller's order: of two with the same player and
    // time, the first listed is added and the second counts as a duplicate.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    const auto read = [&service](const std::pair<qint64, QString> &file) {
        FileReading reading{file.second, std::nullopt, QString()};
        const ArchiveResult text = ReadArchiveFile(file.second);
        if (!text.ok) {
            reading.error = u"can't read it: "_s + text.error;
            return reading;
        }
        QString error;
        reading.snapshot = MakeHistorySnapshot(service, file.first, text.text, &error);
        if (!reading.snapshot)
            reading.error = u"not a stats document: "_s + error;
        return reading;
    };
    for (qsizetype start = 0; start < ordered.size(); start += kBatchFiles) {
        const QList<std::pair<qint64, QString>> batch = ordered.mid(start, kBatchFiles);
        // The results come back in the order of the input, so the snapshots stay oldest first
        // although the files are read in parallel.
        const QList<FileReading> readings = QtConcurrent::blockingMapped<QList<FileReading>>(batch, read);
        QList<HistorySnapshot> snapshots;
        for (const FileReading &reading : readings) {
            if (reading.snapshot)
                snapshots.append(*reading.snapshot);
            else
                result.skipped.append({reading.path, reading.error});
        }
        QList<HistoryWrite> outcomes;
        // A refusal drops this batch whole, while the counts from earlier batches stand.
        if (!database.RecordAll(snapshots, &outcomes)) {
            result.failed = true;
            result.error = database.Error();
            return result;
        }
        for (const HistoryWrite outcome : outcomes)
            ++(outcome == HistoryWrite::Added ? result.added : result.duplicates);
        // With 600 files the batches hold 250, 250 and 100, and the calls report 250, 500 and 600;
        // the min keeps the last from saying 750.
        if (progress)
            progress(int(std::min<qsizetype>(start + kBatchFiles, ordered.size())), int(ordered.size()));
    }
    return result;
}
