/*
 * Turns a choice of keys and the loaded stats files into chart series or a CSV table, and stores
 * such a choice as a one-line query file. MakesChart decides for both outputs: when it refuses,
 * BuildChartData and ChartExportText return empty results, and NoChartReason says why. The axis
 * mode chooses whether keys or files become the series, and in the table the rows. Queries and
 * exports are both written through WriteWhole.
 */
#include "charts/chartquery.h"

#include "base/textcodec.h"
#include "charts/chartsources.h"
#include "presentation/statfieldcatalogue.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Far above any query (a few hundred bytes); a bigger file is not one.
constexpr qint64 kMaxQueryBytes = 1024 * 1024;

// The two header lines are written bare; only what would break the table's columns or lines is quoted.
QString HeaderField(const QString &text) {
    // These four characters are all among those CsvField quotes, so the call below does quote the
    // text. A path with only a blank in it stays bare here, while DataLine would quote it.
    const bool breaksTable = std::any_of(text.begin(), text.end(),
                                         [](QChar c) { return c == u',' || c == u'"' || c == u'\r' || c == u'\n'; });
    return breaksTable ? CsvField(text) : text;
}

QString HeaderLine(const QStringList &fields) {
    QStringList line;
    line.reserve(fields.size());
    for (const QString &field : fields)
        line.append(HeaderField(field));
    return line.join(u',') + u"\r\n"_s;
}

QString DataLine(const QStringList &fields) {
    QStringList line;
    line.reserve(fields.size());
    for (const QString &field : fields)
        line.append(CsvField(field));
    return line.join(u',') + u"\r\n"_s;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves an existing file as it was.
ChartFileResult WriteWhole(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, file.errorString()};
    if (file.write(bytes) != bytes.size()) {
        // Copied before the writing is cancelled, so the message is that of the failed write.
        const QString error = file.errorString();
        file.cancelWriting();
        return {false, error};
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {true, {}};
}

} // namespace

bool IsFractionKey(const QString &key) {
    // The fractions are the keys drawn in aqua; every other type colour falls in the other group.
    return StatTypeLetter(key) == u"F";
}

// The first key sets the group and the rest must match it. The size check also keeps constFirst
// from running on an empty list.
bool MakesChart(const QStringList &keys, int fileCount) {
    if (fileCount < 1 || keys.size() < 2)
        return false;
    const bool fraction = IsFractionKey(keys.constFirst());
    return std::all_of(keys.begin(), keys.end(),
                       [fraction](const QString &key) { return IsFractionKey(key) == fraction; });
}

// The tests come in the order of MakesChart, so the lists at the end are reached only with a mixed
// choice and neither is empty. An empty reason means the chart can be drawn.
QString NoChartReason(const QStringList &keys, int fileCount) {
    if (fileCount < 1)
        return u"no chart: it takes at least one file"_s;
    if (keys.size() < 2)
        return u"no chart: it takes at least two keys"_s;
    if (MakesChart(keys, fileCount))
        return {};
    QStringList fractions;
    QStringList others;
    for (const QString &key : keys)
        (IsFractionKey(key) ? fractions : others).append(key);
    return u"no chart: fractions (%1) and other values (%2) do not go in one chart"_s.arg(fractions.join(u", "_s),
                                                                                          others.join(u", "_s));
}

// Only the first dot is replaced: with a decimal comma 12.5 becomes 12,5 and 1.2.3 becomes 1,2.3.
QString LocalizedValueText(const QString &text, const QLocale &locale) {
    QString result = text;
    const qsizetype dot = result.indexOf(u'.');
    if (dot >= 0)
        result.replace(dot, 1, locale.decimalPoint());
    return result;
}

// Text that is not a number, an empty one included, counts as 0.
double ChartPointValue(const QString &text, const QLocale &locale) {
    bool ok = false;
    const double value = locale.toDouble(LocalizedValueText(text, locale), &ok);
    return ok ? value : 0.0;
}

// With two keys and three files, YX gives two series of up to three points over the file names;
// the other mode gives three series of up to two points over the keys.
ChartData BuildChartData(const ChartSources &sources, const QStringList &keys, ChartAxisMode mode,
                         const QLocale &locale) {
    ChartData data;
    if (!MakesChart(keys, sources.Count()))
        return data;
    // An infinite or NaN value gets no point, but the place is the index of the file or key, so
    // the points after it keep their positions.
    const auto addPoint = [](ChartSeriesData &series, int place, double value) {
        if (std::isfinite(value))
            series.points.append(QPointF(place, value));
    };
    if (mode == ChartAxisMode::YX) {
        for (int row = 0; row < sources.Count(); ++row)
            data.categories.append(QFileInfo(sources.File(row).path).completeBaseName());
        for (const QString &key : keys) {
            ChartSeriesData series{key, {}};
            series.points.reserve(sources.Count());
            for (int row = 0; row < sources.Count(); ++row)
                addPoint(series, row, ChartPointValue(sources.File(row).Value(key), locale));
            data.series.append(series);
        }
    } else {
        data.categories = keys;
        data.series.reserve(sources.Count());
        for (int row = 0; row < sources.Count(); ++row) {
            const ChartFile &file = sources.File(row);
            ChartSeriesData series{file.path, {}};
            for (int place = 0; place < keys.size(); ++place)
                addPoint(series, place, ChartPointValue(file.Value(keys.at(place)), locale));
            data.series.append(series);
        }
    }
    return data;
}

// Blanks and control characters cause quoting too, and inner quotes are doubled. A value localized
// to 12,5 is quoted, so its comma does not split the column.
QString CsvField(const QString &text) {
    const bool quoted =
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 32 || c == u'"' || c == u','; });
    if (!quoted)
        return text;
    QString result = text;
    result.replace(u'"', u"\"\""_s);
    return u'"' + result + u'"';
}

// Two keys and three files make three lines of five columns in YX mode, and five lines of three
// columns in the other, which has two header lines. Cells hold the localized text and not the
// parsed number, so text that the chart draws as 0 appears here as it is.
QString ChartExportText(const ChartSources &sources, const QStringList &keys, ChartAxisMode mode,
                        const TextLookup &text, const QLocale &locale) {
    if (!MakesChart(keys, sources.Count()))
        return {};
    QString table;
    if (mode == ChartAxisMode::YX) {
        QStringList header{QString(), QString()};
        for (int row = 0; row < sources.Count(); ++row)
            header.append(sources.File(row).path);
        table += HeaderLine(header);
        for (const QString &key : keys) {
            QStringList fields{StatDisplayName(key, text), key};
            for (int row = 0; row < sources.Count(); ++row)
                fields.append(LocalizedValueText(sources.File(row).Value(key), locale));
            table += DataLine(fields);
        }
    } else {
        QStringList names{QString()};
        for (const QString &key : keys)
            names.append(StatDisplayName(key, text));
        table += HeaderLine(names);
        table += HeaderLine(QStringList{QString()} + keys);
        for (int row = 0; row < sources.Count(); ++row) {
            const ChartFile &file = sources.File(row);
            QStringList fields{file.path};
            for (const QString &key : keys)
                fields.append(LocalizedValueText(file.Value(key), locale));
            table += DataLine(fields);
        }
    }
    return table;
}

// Only the first line is read, and runs of separators make no empty keys: "scor", kill,,time gives
// scor, kill and time.
QStringList ParseQueryText(const QString &text) {
    qsizetype end = 0;
    while (end < text.size() && text.at(end) != u'\r' && text.at(end) != u'\n')
        ++end;
    // Keys hold no blanks, commas or quotes: any of them separates, as in query files of older versions.
    QStringList keys;
    QString key;
    for (const QChar c : QStringView(text).first(end)) {
        if (c == u',' || c == u'"' || c.unicode() <= 32) {
            if (!key.isEmpty())
                keys.append(std::exchange(key, QString()));
        } else {
            key += c;
        }
    }
    // The last key has no separator after it to add it in the loop.
    if (!key.isEmpty())
        keys.append(key);
    return keys;
}

// Nothing is quoted, so a key comes back whole from ParseQueryText only if it holds no separator.
QString QueryText(const QStringList &keys) {
    return keys.join(u',');
}

ChartFileResult WriteQueryFile(const QString &path, const QStringList &keys) {
    return WriteWhole(path, QueryText(keys).toUtf8());
}

// The caller's list is replaced only on success; an empty file is a success and gives an empty
// list.
ChartFileResult ReadQueryFile(const QString &path, QStringList &keys) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, file.errorString()};
    if (file.size() > kMaxQueryBytes)
        return {false, u"The file is too large to be a chart query."_s};
    const QByteArray bytes = file.readAll();
    // readAll has no failure value of its own, so the error state tells a failed read from a short
    // file.
    if (file.error() != QFileDevice::NoError)
        return {false, file.errorString()};
    keys = ParseQueryText(DecodeText(bytes));
    return {true, {}};
}

// The UTF-8 byte order mark lets spreadsheet programs recognise the encoding; query files are
// written without it.
QByteArray ChartExportBytes(const QString &table) {
    return QByteArray("\xEF\xBB\xBF") + table.toUtf8();
}

ChartFileResult WriteChartExport(const QString &path, const QString &table) {
    return WriteWhole(path, ChartExportBytes(table));
}
