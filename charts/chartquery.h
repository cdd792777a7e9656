#pragma once

#include <QList>
#include <QLocale>
#include <QPointF>
#include <QString>
#include <QStringList>

class ChartSources;
class TextLookup;

// The query side of the history chart: which keys make a chart, the series the chart draws, the export table and
// the query files.

/// rgChartAxis: one series per file with the keys along the bottom (X/Y), or one series per key with the files
/// along the bottom (Y/X).
enum class ChartAxisMode { XY = 0, YX = 1 };

/// Fractions (type letter F) form one key group and every other key the other; a chart takes one group only.
bool IsFractionKey(const QString &key);

/// Whether the keys make a chart over `fileCount` files: at least one file, at least two keys, one key group.
bool MakesChart(const QStringList &keys, int fileCount);

/// Why the keys make no chart over `fileCount` files, in the words `sentrel-cli chart` uses ("no chart: it takes at
/// least two keys"); empty when they make one.
QString NoChartReason(const QStringList &keys, int fileCount);

/// A value as the export writes it: the service's text with its first "." replaced by the decimal separator.
QString LocalizedValueText(const QString &text, const QLocale &locale = QLocale());

/// A value as the chart plots it: LocalizedValueText read as a number in the locale; 0 when it is none.
double ChartPointValue(const QString &text, const QLocale &locale = QLocale());

/// One line series: its title and its points, x being the place along the bottom axis.
struct ChartSeriesData {
    QString title;
    QList<QPointF> points;
};

/// What the chart shows: the labels along the bottom axis and the series.
struct ChartData {
    QStringList categories;
    QList<ChartSeriesData> series;

    bool IsEmpty() const { return series.isEmpty(); }
};

/// The series of the query over the files; empty unless MakesChart. Y/X: a series per key, titled with the key,
/// a point per file labelled with the file's name without folder and extension. X/Y: a series per file, titled with
/// its full path, a point per key labelled with the key. A value that is no finite number gives no point.
ChartData BuildChartData(const ChartSources &sources, const QStringList &keys, ChartAxisMode mode,
                         const QLocale &locale = QLocale());

/// A field of a data row of the export: between double quotes, inner ones doubled, when it holds a blank, a control
/// character, a double quote or a comma; else as it is.
QString CsvField(const QString &text);

/// The export table with CR LF line ends; empty unless MakesChart. `text` names the keys (StatDisplayName).
QString ChartExportText(const ChartSources &sources, const QStringList &keys, ChartAxisMode mode,
                        const TextLookup &text, const QLocale &locale = QLocale());

/// The keys of a query file's text: its first line split at commas, blanks and control characters, quoted keys
/// unquoted; empty fields left out.
QStringList ParseQueryText(const QString &text);

/// A query file's text: the keys joined with "," and no line end.
QString QueryText(const QStringList &keys);

/// Outcome of reading or writing a chart file; `error` is the file system's message when `ok` is false.
struct ChartFileResult {
    bool ok = false;
    QString error;
};

/// Writes a query file whole, in UTF-8.
ChartFileResult WriteQueryFile(const QString &path, const QStringList &keys);

/// Reads a query file (a byte-order mark, else UTF-8, else Windows-1252) into its keys.
ChartFileResult ReadQueryFile(const QString &path, QStringList &keys);

/// The bytes of an export file: a UTF-8 byte-order mark, so that spreadsheets read accented nicknames, then the
/// table in UTF-8.
QByteArray ChartExportBytes(const QString &table);

/// Writes an export file whole.
ChartFileResult WriteChartExport(const QString &path, const QString &table);
