#pragma once

#include <QString>
#include <QStringList>

// Snapshot files for the chart tests and the benchmark, made from the sample players the way the program makes
// them: fetched from the sample stats service on 127.0.0.1, saved as stats archive files.
namespace ChartSamples {

inline constexpr const char *kFullPid = "45183207";
inline constexpr const char *kHostilePid = "45377051";
inline constexpr const char *kEmptyPid = "45902114";

/// The stats document text of a sample player, fetched from an in-process sample service; empty when the
/// service cannot listen or the fetch fails.
QString FetchSampleDocument(const QString &pid);

/// The document with the text of every element named `key` replaced by `value`.
QString WithValue(const QString &document, const QString &key, const QString &value);

/// The document without the elements named `key`.
QString WithoutKey(const QString &document, const QString &key);

/// Writes `count` snapshots of `document` into `folder` as stats archive files, an hour apart, the score and the
/// kills growing from one to the next; returns their paths in that order, or nothing when one cannot be written.
QStringList WriteSnapshots(const QString &folder, const QString &document, int count);

/// Writes the document as a stats archive file; false when it cannot.
bool WriteSnapshot(const QString &path, const QString &document);

} // namespace ChartSamples
