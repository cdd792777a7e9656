#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The source side of the history chart: the stats files to chart, each held as its flattened lines only, and the
// stat keys the value lists offer.

/// The line names of chart files, in order. Snapshots of one player nearly always have the same names in the same
/// order, so every file with the same names shares one layout and holds only its values.
class ChartLayout {
public:
    /// `names` holds the names one after another; `ends` the end of each within it.
    ChartLayout(QString names, QList<int> ends);

    qsizetype Size() const { return m_ends.size(); }
    QStringView Name(qsizetype line) const;
    /// The first line named `key`, letter case ignored; -1 when there is none.
    qsizetype Find(QStringView key) const;
    bool HasNames(const QString &names, const QList<int> &ends) const { return m_names == names && m_ends == ends; }

private:
    QString m_names;
    QList<int> m_ends;
    QList<int> m_byName; // line numbers ordered by name without regard to letter case, then by line
};

/// One row of the chart file list: the file's path, the nickname read from it and its flattened values.
struct ChartFile {
    QString path;
    /// GetStatValue of section 0, key "nick".
    QString nick;
    std::shared_ptr<const ChartLayout> layout;
    QString values;
    QList<int> valueEnds;

    /// The number of its flattened lines.
    qsizetype LineCount() const { return layout ? layout->Size() : 0; }
    QStringView ValueAt(qsizetype line) const;
    /// The value of the first line named `key`, letter case ignored; empty when there is none.
    QString Value(QStringView key) const;
    bool HasKey(QStringView key) const { return layout && layout->Find(key) >= 0; }
    /// The flattened lines, "name=value", as FlattenStats gives them.
    QStringList Lines() const;
};

/// Layouts shared between the files of a list; files read on several threads at once intern their names here.
class ChartLayoutPool {
public:
    ChartLayoutPool();
    ~ChartLayoutPool();
    ChartLayoutPool(const ChartLayoutPool &) = delete;
    ChartLayoutPool &operator=(const ChartLayoutPool &) = delete;

    /// The pooled layout with these names, made when there is none yet. Safe to call from several threads.
    std::shared_ptr<const ChartLayout> Intern(QString names, QList<int> ends);
    /// Forgets the layouts no file uses any more.
    void Prune();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// What reading one stats file for the chart gave.
struct ChartFileReading {
    enum class Outcome {
        Read,       ///< `file` holds it
        Missing,    ///< no file at the path
        Unreadable, ///< the file system refused it; `error` says why
        NotXml,     ///< not well-formed XML; `error` is the reader's message
    };
    Outcome outcome = Outcome::Missing;
    ChartFile file;
    QString error;
};

/// Reads a stats archive file (a byte-order mark, else UTF-8, else Windows-1252) straight into its flattened
/// lines. Safe to call from several threads with one pool.
ChartFileReading ReadChartFile(const QString &path, ChartLayoutPool &pool);

/// The outcome of adding files: how many were added, and the file that stopped the adding, if one did.
struct ChartAddResult {
    int added = 0;
    QString failedPath;
    QString error;

    bool Stopped() const { return !failedPath.isEmpty(); }
};

/// The chart file list's data, in the order the user arranges.
class ChartSources {
public:
    ChartSources();
    ~ChartSources();
    ChartSources(const ChartSources &) = delete;
    ChartSources &operator=(const ChartSources &) = delete;

    int Count() const { return int(m_files.size()); }
    bool IsEmpty() const { return m_files.empty(); }
    const ChartFile &File(int row) const { return m_files.at(std::size_t(row)); }
    /// Whether a row has this path, letter case ignored.
    bool Contains(const QString &path) const;

    /// AddChartFile for each path in order, the files read on every core at once. A path that names no file or is
    /// listed already (or earlier in `paths`) adds nothing; a file that cannot be read or is not well-formed XML
    /// stops the adding there, and the files added before it stay.
    ChartAddResult Add(const QStringList &paths);

    /// Removes the rows (in any order; repeats and rows out of range are ignored).
    void Remove(QList<int> rows);
    void Clear();
    /// Moves a row to another place; false when either is out of range.
    bool Move(int from, int to);

    /// True when every file has a line named `key` (letter case ignored); true for every key without files.
    bool ChartKeyAvailable(QStringView key) const;

private:
    void Append(ChartFile file);
    void Release(const ChartFile &file);

    std::vector<ChartFile> m_files;
    QSet<QString> m_foldedPaths;
    QHash<const ChartLayout *, int> m_layoutUse; // files per layout, for ChartKeyAvailable
    std::unique_ptr<ChartLayoutPool> m_pool;
};

/// One of the nine value lists: its control name, the catalogue key of its tab and its candidate keys in order.
struct ChartValueList {
    QString name;
    QString titleKey;
    QStringList keys;
};

/// The nine value lists of pcChartAvailableStats, in tab order.
const QList<ChartValueList> &ChartValueLists();
