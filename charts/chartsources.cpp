/*
 * Turns stats files into compact flattened rows and keeps the ordered list of them that the chart
 * draws from. ReadChartFile runs a document through ChartFileSink, which packs names and values
 * into one string each beside a list of end offsets. The names then go through ChartLayoutPool, so
 * files with equal names share one ChartLayout. ChartSources::Add may read on several threads, but
 * appends the results afterwards on the calling thread. Only the pool has a lock; m_files,
 * m_foldedPaths and m_layoutUse have none and must gain and lose files together.
 */
#include "charts/chartsources.h"

#include "presentation/nametables.h"
#include "stats/flatstatsreader.h"
#include "stats/playersinfos.h"

#include <QFile>
#include <QFileInfo>
#include <QMultiHash>
#include <QMutex>
#include <QMutexLocker>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// Below this many files the threads cost more than they save.
constexpr qsizetype kParallelFrom = 4;
// Far above any stats document (tens of kilobytes); a bigger file is not one and is refused before reading.
constexpr qint64 kMaxStatsFileBytes = 32 * 1024 * 1024;

// Paths that differ only in letter case count as one file: "C:/A.xml" and "c:/a.XML" both fold to
// "c:/a.xml". Inserting, looking up and removing must all go through this folding, or entries
// would stay behind in m_foldedPaths.
QString PathIdentity(const QString &path) {
    return path.toCaseFolded();
}

// Collects a file's flattened lines: names and values each in one buffer.
class ChartFileSink final : public FlatStatsSink {
public:
    // Room for what a document of this size flattens to, so the buffers seldom grow.
    explicit ChartFileSink(qsizetype documentSize) {
        // These are starting guesses, not limits: a document of 24000 bytes reserves 4000
        // characters for each text and 1000 entries for each list of ends.
        names.reserve(documentSize / 6);
        values.reserve(documentSize / 6);
        nameEnds.reserve(documentSize / 24);
        valueEnds.reserve(documentSize / 24);
    }

    // An end is the buffer's length after the append. The lines nick=Bob and scor=120 give names
    // "nickscor" with ends 4 and 8, and values "Bob120" with ends 3 and 6. An empty value repeats
    // the previous end, so both lists keep one entry per line.
    void Line(int section, QStringView name, QStringView value) override {
        names += name;
        nameEnds.append(int(names.size()));
        values += value;
        valueEnds.append(int(values.size()));
        // The flag, rather than a test for an empty nick, lets the first match win even when its
        // value is empty.
        if (!nickFound && section == piInfos && name == u"nick") {
            nick = value.toString();
            nickFound = true;
        }
    }

    QString names;
    QList<int> nameEnds;
    QString values;
    QList<int> valueEnds;
    QString nick;
    bool nickFound = false;
};

// An entry runs from the end before it to its own end: with ends 4 and 8, index 1 starts at 4 and
// is 4 characters long. The view points into `text`, which must outlive it, and the index must be
// in range.
QStringView Run(const QString &text, const QList<int> &ends, qsizetype index) {
    const int start = index == 0 ? 0 : ends.at(index - 1);
    return QStringView(text).sliced(start, ends.at(index) - start);
}

} // namespace

ChartLayout::ChartLayout(QString names, QList<int> ends)
    : m_names(std::move(names))
    , m_ends(std::move(ends)) {
    m_byName.resize(m_ends.size());
    std::iota(m_byName.begin(), m_byName.end(), 0);
    // The sort has to be stable: names that are equal apart from case stay in line order, which is
    // what lets Find return the first of them. The names b, A, a give the order 1, 2, 0.
    std::stable_sort(m_byName.begin(), m_byName.end(),
                     [this](int a, int b) { return Name(a).compare(Name(b), Qt::CaseInsensitive) < 0; });
}

QStringView ChartLayout::Name(qsizetype line) const {
    return Run(m_names, m_ends, line);
}

qsizetype ChartLayout::Find(QStringView key) const {
    // The comparison must match the one the constructor sorted by, or the binary search would miss
    // names.
    const auto found = std::lower_bound(m_byName.begin(), m_byName.end(), key, [this](int line, QStringView wanted) {
        return Name(line).compare(wanted, Qt::CaseInsensitive) < 0;
    });
    // lower_bound also gives a place for a name that is absent, so the name found there is
    // compared again, after the test for the end.
    if (found == m_byName.end() || Name(*found).compare(key, Qt::CaseInsensitive) != 0)
        return -1;
    return *found;
}

QStringView ChartFile::ValueAt(qsizetype line) const {
    return Run(values, valueEnds, line);
}

QString ChartFile::Value(QStringView key) const {
    // A missing key and a key with an empty value both come back as an empty string; HasKey tells
    // them apart.
    const qsizetype line = layout ? layout->Find(key) : -1;
    return line < 0 ? QString() : ValueAt(line).toString();
}

QStringList ChartFile::Lines() const {
    QStringList lines;
    lines.reserve(LineCount());
    for (qsizetype i = 0; i < LineCount(); ++i) {
        QString line = layout->Name(i).toString();
        line += u'=';
        line += ValueAt(i);
        lines.append(line);
    }
    return lines;
}

struct ChartLayoutPool::Private {
    QMutex mutex;
    // Keyed by the hash alone, so different name lists can sit under one key and Intern still has
    // to compare the names. The mutex guards this table.
    QMultiHash<size_t, std::shared_ptr<const ChartLayout>> layouts;
};

ChartLayoutPool::ChartLayoutPool()
    : d(std::make_unique<Private>()) {}

ChartLayoutPool::~ChartLayoutPool() = default;

std::shared_ptr<const ChartLayout> ChartLayoutPool::Intern(QString names, QList<int> ends) {
    const size_t hash = qHash(names) ^ size_t(ends.size());
    // Held from the search to the insertion, so that two threads with the same new names cannot
    // both add a layout. Sorting a new layout therefore also happens under the lock.
    const QMutexLocker lock(&d->mutex);
    // Entries with equal keys lie next to each other in a QMultiHash, so the walk can stop at the
    // first other key.
    for (auto it = d->layouts.constFind(hash); it != d->layouts.cend() && it.key() == hash; ++it) {
        if (it.value()->HasNames(names, ends))
            return it.value();
    }
    auto layout = std::make_shared<const ChartLayout>(std::move(names), std::move(ends));
    d->layouts.insert(hash, layout);
    return layout;
}

void ChartLayoutPool::Prune() {
    const QMutexLocker lock(&d->mutex);
    // A count of 1 means that the pool's own pointer is the last one. Callers must let go of their
    // files before pruning, or the layouts stay.
    d->layouts.removeIf([](const auto &entry) { return entry.value().use_count() == 1; });
}

ChartFileReading ReadChartFile(const QString &path, ChartLayoutPool &pool) {
    ChartFileReading reading;
    // A folder at the path also ends here, with the outcome still at its default, Missing.
    if (!QFileInfo(path).isFile())
        return reading;
    QFile file(path);
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly)) {
        reading.error = file.errorString();
    } else if (file.size() > kMaxStatsFileBytes) {
        reading.error = u"The file is too large to be a stats file."_s;
    } else {
        bytes = file.readAll();
        // readAll can return part of the data when reading fails, so the error state decides and
        // not the bytes.
        if (file.error() != QFileDevice::NoError)
            reading.error = file.errorString();
    }
    if (!reading.error.isEmpty()) {
        reading.outcome = ChartFileReading::Outcome::Unreadable;
        return reading;
    }
    ChartFileSink sink(bytes.size());
    // Lines may already have reached the sink when the reader fails. They are dropped with it, and
    // nothing goes into the pool.
    if (!ReadFlattenedStats(bytes, sink, &reading.error)) {
        reading.outcome = ChartFileReading::Outcome::NotXml;
        return reading;
    }
    reading.outcome = ChartFileReading::Outcome::Read;
    reading.file.path = path;
    reading.file.nick = std::move(sink.nick);
    reading.file.layout = pool.Intern(std::move(sink.names), std::move(sink.nameEnds));
    // Gives back the unused part of the sink's reserve, since the values stay in memory as long as
    // the file is listed.
    sink.values.squeeze();
    reading.file.values = std::move(sink.values);
    sink.valueEnds.squeeze();
    reading.file.valueEnds = std::move(sink.valueEnds);
    return reading;
}

ChartSources::ChartSources()
    : m_pool(std::make_unique<ChartLayoutPool>()) {}

ChartSources::~ChartSources() = default;

bool ChartSources::Contains(const QString &path) const {
    return m_foldedPaths.contains(PathIdentity(path));
}

ChartAddResult ChartSources::Add(const QStringList &paths) {
    // Listed and repeated paths are left out before reading; the rest is read at once and added in order.
    QStringList toRead;
    QSet<QString> batch;
    for (const QString &given : paths) {
        // Made absolute first, so that a relative and an absolute spelling of a file give the same
        // identity.
        const QString path = QFileInfo(given).absoluteFilePath();
        const QString identity = PathIdentity(path);
        // m_foldedPaths only grows in Append, after the reading, so repeats within this call need
        // the separate batch set.
        if (m_foldedPaths.contains(identity) || batch.contains(identity))
            continue;
        batch.insert(identity);
        toRead.append(path);
    }

    ChartLayoutPool &pool = *m_pool;
    const auto read = [&pool](const QString &path) {
        return ReadChartFile(path, pool);
    };
    QList<ChartFileReading> readings;
    if (toRead.size() < kParallelFrom) {
        for (const QString &path : toRead)
            readings.append(read(path));
    } else {
        // The results come back in the order of toRead, so index i means the same file in both
        // lists. The call waits for all threads, which keeps the captured pool reference valid.
        readings = QtConcurrent::blockingMapped<QList<ChartFileReading>>(toRead, read);
    }

    ChartAddResult result;
    for (qsizetype i = 0; i < readings.size(); ++i) {
        ChartFileReading &reading = readings[i];
        switch (reading.outcome) {
        case ChartFileReading::Outcome::Missing:
            continue;
        case ChartFileReading::Outcome::Unreadable:
        case ChartFileReading::Outcome::NotXml:
            // Reading results after this one are discarded. With A read, B missing, C malformed
            // and D read, A is added, B is passed over, C is reported and D is left out.
            result.failedPath = toRead.at(i);
            result.error = reading.error;
            m_pool->Prune();
            return result;
        case ChartFileReading::Outcome::Read:
            Append(std::move(reading.file));
            ++result.added;
            break;
        }
    }
    return result;
}

void ChartSources::Append(ChartFile file) {
    // The path and the layout pointer are used before the file is moved into the list. A layout's
    // count starts at 0 when its entry is first made.
    m_foldedPaths.insert(PathIdentity(file.path));
    ++m_layoutUse[file.layout.get()];
    m_files.push_back(std::move(file));
}

void ChartSources::Release(const ChartFile &file) {
    m_foldedPaths.remove(PathIdentity(file.path));
    const auto use = m_layoutUse.find(file.layout.get());
    // The entry must go when its last file does: ChartKeyAvailable follows these raw pointers, and
    // Prune may free the layout.
    if (use != m_layoutUse.end() && --use.value() <= 0)
        m_layoutUse.erase(use);
}

void ChartSources::Remove(QList<int> rows) {
    // Highest row first, so that an erase does not shift the rows still to come. Sorting also
    // brings repeats together for std::unique; a second 2 in the list would otherwise take the
    // file that had moved up into row 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows) {
        if (row < 0 || row >= Count())
            continue;
        Release(m_files.at(std::size_t(row)));
        m_files.erase(m_files.begin() + row);
    }
    m_pool->Prune();
}

void ChartSources::Clear() {
    // Dropping the files releases their layouts, and the raw pointers in m_layoutUse are cleared
    // before Prune frees what they point to.
    m_files.clear();
    m_foldedPaths.clear();
    m_layoutUse.clear();
    m_pool->Prune();
}

bool ChartSources::Move(int from, int to) {
    if (from < 0 || from >= Count() || to < 0 || to >= Count())
        return false;
    const auto first = m_files.begin();
    // `to` is the row's final place. In A B C D, moving 0 to 2 gives B C A D, and moving 2 to 0
    // gives C A B D. Equal rows rotate nothing.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    return true;
}

bool ChartSources::ChartKeyAvailable(QStringView key) const {
    // Searches each distinct layout once instead of each file: 200 files sharing two layouts need
    // at most two searches.
    return std::all_of(m_layoutUse.keyBegin(), m_layoutUse.keyEnd(),
                       [key](const ChartLayout *layout) { return layout->Find(key) >= 0; });
}

const QList<ChartValueList> &ChartValueLists() {
    static const QList<ChartValueList> lists = [] {
        // The prefixes run inside the indexes, so the keys of one index stay together: atm-0,
        // awn-0, alo-0, abr-0, then atm-1.
        const auto indexed = [](const QStringList &prefixes, const QList<int> &indexes) {
            QStringList keys;
            for (const int index : indexes) {
                for (const QString &prefix : prefixes)
                    keys.append(prefix + QString::number(index));
            }
            return keys;
        };
        const auto range = [](int first, int last) {
            QList<int> indexes;
            for (int i = first; i <= last; ++i)
                indexes.append(i);
            return indexes;
        };
        // Category 5 is counted apart by the service; flattening skips its keys.
        QList<int> vehicles = range(0, 6);
        // Leaves 0, 1, 2, 3, 4 and 6, so the last list below has 6 times 4, or 24, candidate keys.
        vehicles.removeAll(5);
        // The order matters beyond display: ChartTab makes one table per entry and later pairs
        // tables and entries by position.
        return QList<ChartValueList>{
            {u"vleBFHQ_1_personalinfo"_s,
             u"BFHQ_1_personalinfo"_s,
             {u"scor"_s, u"tcdr"_s, u"tsql"_s, u"tsqm"_s, u"tlwf"_s, u"time"_s}},
            {u"vleBFHQ_2_playerstats"_s,
             u"BFHQ_2_playerstats"_s,
             {u"scor"_s, u"wins"_s, u"loss"_s, u"twsc"_s, u"cmsc"_s, u"cdsc"_s}},
            {u"velBFHQ_2_teamwork"_s,
             u"BFHQ_2_teamwork"_s,
             {u"twsc"_s, u"cpcp"_s, u"cacp"_s, u"dfcp"_s, u"kila"_s, u"heal"_s, u"rviv"_s, u"rsup"_s, u"rpar"_s,
              u"dsab"_s}},
            {u"vleBFHQ_2_combat"_s,
             u"BFHQ_2_combat"_s,
             {u"cmsc"_s, u"kill"_s, u"deth"_s, u"ospm"_s, u"klpm"_s, u"dtpm"_s, u"klpr"_s, u"dtpr"_s, u"bksk"_s,
              u"wdsk"_s}},
            {u"vleBFHQ_2_armystats"_s, u"BFHQ_2_armystats"_s,
             indexed({u"atm-"_s, u"awn-"_s, u"alo-"_s, u"abr-"_s}, range(0, 9))},
            {u"vleBFHQ_2_mapstats"_s, u"BFHQ_2_mapstats"_s, indexed({u"mtm-"_s, u"mwn-"_s, u"mls-"_s}, MapIds())},
            {u"vleBFHQ_2_kits"_s, u"BFHQ_2_kits"_s, indexed({u"ktm-"_s, u"kkl-"_s, u"kdt-"_s}, range(0, 6))},
            {u"vleBFHQ_2_handweapons"_s, u"BFHQ_2_handweapons"_s,
             indexed({u"wtm-"_s, u"wkl-"_s, u"wdt-"_s, u"wac-"_s}, range(0, 12))},
            {u"vleBFHQ_2_vcat"_s, u"BFHQ_2_vcat"_s, indexed({u"vtm-"_s, u"vkl-"_s, u"vkr-"_s, u"vdt-"_s}, vehicles)},
        };
    }();
    return lists;
}
