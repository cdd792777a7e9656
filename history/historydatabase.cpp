/*
 * Stores player snapshots in an SQLite file: each document whole, plus rows for the values that
 * differ from the player's preceding snapshot. Open compares the file's schema number with the one
 * known here and decides between creating tables, normal use and read-only use. Writes go through
 * RecordAll, which runs Write for each snapshot inside one transaction; Write finds the neighbours
 * in time and WriteChanges stores the differences. Values replays those rows into a table, while
 * Snapshot unpacks the document itself. Helpers that return nullopt leave m_error empty for "not
 * found" and set it for a refused query, so callers that must tell the two apart clear it first.
 * The key ids and latest values kept in memory are dropped on every rollback in RecordAll.
 */
#include "history/historydatabase.h"

#include <QAtomicInteger>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace {

// Long enough for another process's import batch to finish; a cron job and the window share the file.
constexpr int kBusyMilliseconds = 30000;
constexpr int kSqliteBusy = 5; // SQLITE_BUSY, the primary code of the extended ones
const QString kConnectOptions = u"QSQLITE_BUSY_TIMEOUT=%1"_s.arg(kBusyMilliseconds);

// Run by CreateSchema on a file whose user_version is 0, so an edit here does not reach files that
// already have the tables. The UNIQUE constraints are what the INSERT OR IGNORE statements in
// Write rely on to detect a known player or snapshot.
const QStringList kSchema{
    u"CREATE TABLE players (id INTEGER PRIMARY KEY, service TEXT NOT NULL, pid TEXT NOT NULL, "
    u"nickname TEXT NOT NULL DEFAULT '', UNIQUE (service, pid))"_s,
    // The whole document, compressed, so a snapshot can be shown again exactly as it was.
    u"CREATE TABLE snapshots (id INTEGER PRIMARY KEY, player INTEGER NOT NULL REFERENCES players (id), "
    u"time INTEGER NOT NULL, document BLOB NOT NULL, UNIQUE (player, time))"_s,
    // Value names, case-folded.
    u"CREATE TABLE keys (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)"_s,
    // A value at the snapshot where it changed; null when the key went away. A key's values over a player's
    // snapshots are one range of the primary key.
    u"CREATE TABLE changes (player INTEGER NOT NULL, key INTEGER NOT NULL, time INTEGER NOT NULL, value TEXT, "
    u"PRIMARY KEY (player, key, time)) WITHOUT ROWID"_s,
};

// Slots in m_queries, one per prepared statement. kStatementCount sizes the vector and has to stay
// last.
enum Statement {
    kInsertPlayer,
    kSelectPlayer,
    kRenamePlayer,
    kInsertSnapshot,
    kPreviousTime,
    kNextTime,
    kLatestTime,
    kSelectDocument,
    kSelectKey,
    kInsertKey,
    kInsertChange,
    kDeleteChange,
    kStatementCount,
};

// Qt's connection names are shared by the whole process, so two objects with the same name would
// replace each other's connection. The counter is atomic because objects may be made on different
// threads; relaxed order is enough where only uniqueness matters.
QString NewConnectionName() {
    static QAtomicInteger<quint64> counter;
    return u"sentrel-history-%1"_s.arg(counter.fetchAndAddRelaxed(1));
}

// qCompress puts the uncompressed length in four bytes before the zlib data, so the blob is meant
// for qUncompress rather than for a plain zlib reader.
QByteArray PackDocument(const QString &text) {
    return qCompress(text.toUtf8());
}

// qUncompress gives an empty array for data it cannot unpack, so a damaged blob comes out as empty
// text, not as an error.
QString UnpackDocument(const QByteArray &stored) {
    return QString::fromUtf8(qUncompress(stored));
}

// The changes from one snapshot's values to the next: new and changed values, and null for those that went.
QList<std::pair<QString, QString>> Delta(const QList<std::pair<QString, QString>> &from,
                                         const QList<std::pair<QString, QString>> &to) {
    // Entries are struck from this hash as `to` is walked, so what remains at the end is what went
    // away. From A=1, B=2 to a=1, C=3 the result is c=3 and b=null: "a" matches after folding and
    // is unchanged.
    QHash<QString, QString> before;
    before.reserve(from.size());
    for (const auto &[name, value] : from)
        before.insert(name.toCaseFolded(), value);
    QList<std::pair<QString, QString>> delta;
    for (const auto &[name, value] : to) {
        const QString folded = name.toCaseFolded();
        const auto found = before.constFind(folded);
        // Null is reserved for "the key went away", so a value that is present but null is turned
        // into an empty, non-null string.
        if (found == before.cend() || *found != value)
            delta.append({folded, value.isNull() ? u""_s : value});
        if (found != before.cend())
            before.erase(found);
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        delta.append({it.key(), QString()});
    return delta;
}

} // namespace

HistoryDatabase::HistoryDatabase(QString path)
    : m_path(std::move(path))
    , m_connection(NewConnectionName()) {}

HistoryDatabase::~HistoryDatabase() {
    // Qt wants no query alive on a connection when it is removed, so the prepared statements go
    // first. The QSqlDatabase handle on the closing line is a temporary for the same reason.
    m_queries.clear();
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

// The false keeps Qt from opening a closed connection as a side effect of looking it up.
QSqlDatabase HistoryDatabase::Connection() const {
    return QSqlDatabase::database(m_connection, false);
}

bool HistoryDatabase::IsOpen() const {
    return QSqlDatabase::contains(m_connection) && Connection().isOpen();
}

// Returns false so that a failing function can set the error and leave in one statement.
bool HistoryDatabase::Fail(const QString &message) {
    m_error = message;
    return false;
}

bool HistoryDatabase::Fail(const QSqlQuery &query) {
    return Fail(u"%1: %2"_s.arg(QDir::toNativeSeparators(m_path), query.lastError().text()));
}

// For statements without results. The right side of the || runs on failure, and Fail makes the
// whole expression false.
bool HistoryDatabase::Exec(const QString &statement) {
    QSqlQuery query(Connection());
    return query.exec(statement) || Fail(query);
}

bool HistoryDatabase::Open(bool forReading) {
    m_error.clear();
    const QFileInfo file(m_path);
    // SQLite would create a missing file on opening, so a reader has to be turned away here. It
    // does not create folders, hence mkpath for a writer.
    if (!file.exists()) {
        if (forReading)
            return Fail(u"%1: no such file"_s.arg(QDir::toNativeSeparators(m_path)));
        if (!QDir().mkpath(file.absolutePath()))
            return Fail(u"%1: the folder cannot be created"_s.arg(QDir::toNativeSeparators(file.absolutePath())));
    }
    if (!QSqlDatabase::isDriverAvailable(u"QSQLITE"_s))
        return Fail(u"Qt's SQLite driver (QSQLITE) is not installed"_s);
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connection);
    db.setDatabaseName(m_path);
    db.setConnectOptions(kConnectOptions);
    if (!db.open())
        return Fail(u"%1: %2"_s.arg(QDir::toNativeSeparators(m_path), db.lastError().text()));

    QSqlQuery version(db);
    if (!version.exec(u"PRAGMA user_version"_s) || !version.next())
        return Fail(version);
    const int found = version.value(0).toInt();
    version.finish();
    if (found > kSchemaVersion) {
        // Written by a later version: read what can be read, change nothing.
        db.close();
        // Connect options take effect when a connection opens, so it was closed first and is
        // opened again with the read-only flag.
        db.setConnectOptions(kConnectOptions + u";QSQLITE_OPEN_READONLY"_s);
        if (!db.open())
            return Fail(u"%1: %2"_s.arg(QDir::toNativeSeparators(m_path), db.lastError().text()));
        m_readOnly = true;
        m_readOnlyReason =
            u"The history database %1 was written by a newer version of Sentrel (schema %2, this one knows %3): "
            u"it is read, and nothing is recorded in it."_s.arg(QDir::toNativeSeparators(m_path))
                .arg(found)
                .arg(kSchemaVersion);
        return true;
    }
    // A reader leaves before the journal switch and the schema creation, both of which write to
    // the file. Version 0 is what SQLite reports for a file where nobody set one, such as an empty
    // database.
    if (forReading) {
        if (found == 0)
            return Fail(u"%1: not a history database"_s.arg(QDir::toNativeSeparators(m_path)));
        return true;
    }
    // The journal mode is remembered in the file, but synchronous belongs to the connection and
    // has to be set at each opening. Both come before any transaction, since SQLite does not
    // change to WAL inside one.
    if (!UseWalJournal() || !Exec(u"PRAGMA synchronous=NORMAL"_s))
        return false;
    return found == kSchemaVersion || CreateSchema();
}

// Another program making the same new file may be switching it at this moment. The switch does not wait for the other
// as statements do: it is tried again for as long as they would wait.
bool HistoryDatabase::UseWalJournal() {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QSqlQuery query(Connection());
        if (query.exec(u"PRAGMA journal_mode=WAL"_s))
            return true;
        // The driver may report an extended code, whose low byte is the primary one: 261 & 0xff is
        // 5, so a busy file during recovery counts as busy too. Any other error ends the loop at
        // once.
        const bool busy = (query.lastError().nativeErrorCode().toInt() & 0xff) == kSqliteBusy;
        if (!busy || waited.elapsed() >= kBusyMilliseconds)
            return Fail(query);
        QThread::msleep(10);
    }
}

// The version read in Open may be stale by now. It is read again under the write lock, and if
// another process has set it meanwhile, the transaction commits without creating anything.
bool HistoryDatabase::CreateSchema() {
    if (!Exec(u"BEGIN IMMEDIATE"_s))
        return false;
    QSqlQuery query(Connection());
    // The message is copied before ROLLBACK because a failing ROLLBACK would overwrite m_error
    // with its own, less useful text.
    const auto rollBack = [this, &query] {
        Fail(query);
        const QString error = m_error;
        Exec(u"ROLLBACK"_s);
        return Fail(error);
    };
    // Another process may have created it meanwhile.
    if (!query.exec(u"PRAGMA user_version"_s) || !query.next())
        return rollBack();
    const int found = query.value(0).toInt();
    query.finish();
    if (found == 0) {
        for (const QString &statement : kSchema) {
            if (!query.exec(statement))
                return rollBack();
        }
        // Set in the same transaction as the tables, so a process killed halfway leaves version 0
        // and no tables, and the next opening starts afresh.
        if (!query.exec(u"PRAGMA user_version=%1"_s.arg(kSchemaVersion)))
            return rollBack();
    }
    return Exec(u"COMMIT"_s);
}

// The text is used when a slot is first filled and ignored afterwards, so a slot must be given the
// same statement at each call. The vector is sized once and holds pointers, so a returned
// reference stays valid while other slots are filled; WriteChanges depends on this when it calls
// KeyId in its loop.
QSqlQuery &HistoryDatabase::Prepared(int slot, const QString &statement) {
    if (m_queries.empty())
        m_queries.resize(kStatementCount);
    std::unique_ptr<QSqlQuery> &query = m_queries[std::size_t(slot)];
    if (!query) {
        query = std::make_unique<QSqlQuery>(Connection());
        query->prepare(statement);
    }
    return *query;
}

// Nullopt means either an unknown player, with m_error untouched, or a failed query, with m_error
// set.
std::optional<qint64> HistoryDatabase::PlayerId(const QString &service, const QString &pid) {
    QSqlQuery &query = Prepared(kSelectPlayer, u"SELECT id FROM players WHERE service = ? AND pid = ?"_s);
    query.addBindValue(service);
    query.addBindValue(pid);
    if (!query.exec()) {
        Fail(query);
        return std::nullopt;
    }
    std::optional<qint64> id;
    if (query.next())
        id = query.value(0).toLongLong();
    // Resets the statement so that it no longer holds a read open on the file once the row has
    // been taken.
    query.finish();
    return id;
}

// `name` must already be case-folded, as the table and the cache hold folded names. Without
// `create`, an unknown name gives nullopt and leaves m_error alone.
std::optional<qint64> HistoryDatabase::KeyId(const QString &name, bool create) {
    if (const auto known = m_keyIds.constFind(name); known != m_keyIds.cend())
        return *known;
    QSqlQuery &select = Prepared(kSelectKey, u"SELECT id FROM keys WHERE name = ?"_s);
    select.addBindValue(name);
    if (!select.exec()) {
        Fail(select);
        return std::nullopt;
    }
    if (select.next()) {
        const qint64 id = select.value(0).toLongLong();
        select.finish();
        m_keyIds.insert(name, id);
        return id;
    }
    select.finish();
    if (!create)
        return std::nullopt;
    QSqlQuery &insert = Prepared(kInsertKey, u"INSERT INTO keys (name) VALUES (?)"_s);
    insert.addBindValue(name);
    if (!insert.exec()) {
        Fail(insert);
        return std::nullopt;
    }
    // Not cached: the transaction that made it may yet be rolled back.
    return insert.lastInsertId().toLongLong();
}

HistoryWrite HistoryDatabase::Record(const HistorySnapshot &snapshot) {
    QList<HistoryWrite> outcomes;
    // On success RecordAll gives one outcome per snapshot, so the list has exactly one entry
    // below.
    if (!RecordAll({snapshot}, &outcomes))
        return HistoryWrite::Failed;
    return outcomes.constFirst();
}

bool HistoryDatabase::RecordAll(const QList<HistorySnapshot> &snapshots, QList<HistoryWrite> *outcomes) {
    if (outcomes)
        outcomes->clear();
    // If Open failed, its message is still in m_error and says more than the general one.
    if (!IsOpen())
        return Fail(m_error.isEmpty() ? u"The history database is not open"_s : m_error);
    if (m_readOnly)
        return Fail(m_readOnlyReason);
    m_error.clear();
    // Immediate: the write lock is taken (or waited for) before anything is read, so what is read stays true.
    if (!Exec(u"BEGIN IMMEDIATE"_s))
        return false;
    QList<HistoryWrite> written;
    // Later snapshots see the rows of earlier ones in the same transaction, so a batch may hold
    // several snapshots of one player, in any order of time. Oldest first is cheapest, as m_last
    // then supplies the previous values.
    for (const HistorySnapshot &snapshot : snapshots) {
        const HistoryWrite outcome = Write(snapshot);
        if (outcome == HistoryWrite::Failed) {
            // Kept aside because Exec overwrites m_error if the ROLLBACK fails as well.
            const QString error = m_error;
            Exec(u"ROLLBACK"_s);
            // Both caches may describe rows that the rollback has just undone. A key made by this
            // transaction can have entered m_keyIds through a later lookup, and a stale id would
            // tie changes to a missing or different key.
            m_last.clear();
            m_keyIds.clear();
            return Fail(error);
        }
        written.append(outcome);
    }
    if (!Exec(u"COMMIT"_s)) {
        const QString error = m_error;
        Exec(u"ROLLBACK"_s);
        m_last.clear();
        m_keyIds.clear();
        return Fail(error);
    }
    // Filled after the commit, so a failed call leaves the caller's list empty rather than
    // reporting snapshots that were rolled back.
    if (outcomes)
        *outcomes = written;
    return true;
}

// Runs inside RecordAll's transaction and does not undo anything itself: after Failed, the caller
// has to roll back.
HistoryWrite HistoryDatabase::Write(const HistorySnapshot &snapshot) {
    QSqlQuery &addPlayer =
        Prepared(kInsertPlayer, u"INSERT OR IGNORE INTO players (service, pid, nickname) VALUES (?, ?, ?)"_s);
    addPlayer.addBindValue(snapshot.service);
    addPlayer.addBindValue(snapshot.pid);
    addPlayer.addBindValue(snapshot.nickname);
    if (!addPlayer.exec()) {
        Fail(addPlayer);
        return HistoryWrite::Failed;
    }
    // PlayerId reports an unknown player and a failed query alike, so m_error has to be empty
    // beforehand to tell them apart.
    m_error.clear();
    const std::optional<qint64> player = PlayerId(snapshot.service, snapshot.pid);
    if (!player) {
        if (m_error.isEmpty())
            Fail(u"the player was not stored"_s);
        return HistoryWrite::Failed;
    }

    QSqlQuery &add =
        Prepared(kInsertSnapshot, u"INSERT OR IGNORE INTO snapshots (player, time, document) VALUES (?, ?, ?)"_s);
    add.addBindValue(*player);
    add.addBindValue(snapshot.time);
    add.addBindValue(PackDocument(snapshot.text));
    if (!add.exec()) {
        Fail(add);
        return HistoryWrite::Failed;
    }
    // The unique (player, time) pair made SQLite ignore the row. Leaving here keeps the stored
    // document, its changes and the nickname as they were, even if the new text differs.
    if (add.numRowsAffected() == 0)
        return HistoryWrite::Duplicate;

    // Finds the time of the nearest snapshot on one side. Nullopt stands for both "none" and
    // "failed", so m_error is cleared before and checked after the calls.
    const auto neighbour = [this, &player, &snapshot](int slot, const QString &statement) -> std::optional<qint64> {
        QSqlQuery &query = Prepared(slot, statement);
        query.addBindValue(*player);
        query.addBindValue(snapshot.time);
        if (!query.exec()) {
            Fail(query);
            return std::nullopt;
        }
        std::optional<qint64> time;
        // MAX and MIN over no rows still return one row, holding NULL. Without the null test it
        // would be read as time 0.
        if (query.next() && !query.value(0).isNull())
            time = query.value(0).toLongLong();
        query.finish();
        return time;
    };
    m_error.clear();
    const std::optional<qint64> previous =
        neighbour(kPreviousTime, u"SELECT MAX(time) FROM snapshots WHERE player = ? AND time < ?"_s);
    if (!m_error.isEmpty())
        return HistoryWrite::Failed;
    const std::optional<qint64> next =
        neighbour(kNextTime, u"SELECT MIN(time) FROM snapshots WHERE player = ? AND time > ?"_s);
    if (!m_error.isEmpty())
        return HistoryWrite::Failed;

    // Stays empty for the player's earliest snapshot, so each of its values is stored as a change.
    QList<std::pair<QString, QString>> before;
    if (previous) {
        const auto cached = m_last.constFind(*player);
        // The cached values are used only if they belong to the very snapshot the database names
        // as previous. Another process may have added a newer one, or this snapshot may fall
        // between older ones; then the document is read back.
        if (cached != m_last.cend() && cached->time == *previous) {
            before = cached->values;
        } else {
            const auto stored = StoredValues(*player, *previous);
            if (!stored)
                return HistoryWrite::Failed;
            before = *stored;
        }
    }
    if (!WriteChanges(*player, snapshot.time, before, snapshot.values, true))
        return HistoryWrite::Failed;

    if (next) {
        // The next snapshot's changes were counted from `before`; they now count from this one.
        const auto after = StoredValues(*player, *next);
        // Delete first, insert second: the reverse order could remove rows just written. With gold
        // 5 before, 7 now and 7 in the next snapshot, the next one's row for gold=7 is deleted and
        // none replaces it, as the change now sits at this snapshot. With 6 now, the row is
        // deleted and written again.
        if (!after || !WriteChanges(*player, *next, before, *after, false) ||
            !WriteChanges(*player, *next, snapshot.values, *after, true))
            return HistoryWrite::Failed;
        return HistoryWrite::Added;
    }
    // Reached only when no later snapshot exists, so the cache keeps describing the player's
    // newest one. An older snapshot filled in later returns above and leaves the cache and the
    // nickname alone.
    m_last.insert(*player, LastState{snapshot.time, snapshot.values});
    // An empty nickname does not wipe out a known one.
    if (!snapshot.nickname.isEmpty()) {
        QSqlQuery &rename = Prepared(kRenamePlayer, u"UPDATE players SET nickname = ? WHERE id = ?"_s);
        rename.addBindValue(snapshot.nickname);
        rename.addBindValue(*player);
        if (!rename.exec()) {
            Fail(rename);
            return HistoryWrite::Failed;
        }
    }
    return HistoryWrite::Added;
}

bool HistoryDatabase::WriteChanges(qint64 player, qint64 time, const QList<std::pair<QString, QString>> &from,
                                   const QList<std::pair<QString, QString>> &to, bool insert) {
    // With `insert` the differences between `from` and `to` are stored at `time`; without it the
    // rows those same differences once produced are removed, so `from` and `to` must then be the
    // pair they were counted from.
    QSqlQuery &query =
        insert ? Prepared(kInsertChange,
                          u"INSERT OR REPLACE INTO changes (player, key, time, value) VALUES (?, ?, ?, ?)"_s)
               : Prepared(kDeleteChange, u"DELETE FROM changes WHERE player = ? AND key = ? AND time = ?"_s);
    for (const auto &[name, value] : Delta(from, to)) {
        const std::optional<qint64> key = KeyId(name, insert);
        // When deleting, a name without an id can have no rows and is passed over. When inserting,
        // a missing id is a failure.
        if (!key) {
            if (insert || !m_error.isEmpty())
                return false;
            continue;
        }
        // Both statements take player, key and time in this order; the insert has the value as a
        // fourth. Qt starts again at the first placeholder after each exec, so the query can be
        // reused in the loop.
        query.addBindValue(player);
        query.addBindValue(*key);
        query.addBindValue(time);
        // A null string becomes SQL NULL, the mark of a key that went away, while an empty string
        // is stored as a value.
        if (insert)
            query.addBindValue(value.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(value));
        if (!query.exec())
            return Fail(query);
    }
    return true;
}

std::optional<QList<std::pair<QString, QString>>> HistoryDatabase::StoredValues(qint64 player, qint64 time) {
    // Reads the values from the document rather than adding up the changes, so the result does not
    // depend on the rows being rewritten. Nullopt is returned only when the query fails.
    QSqlQuery &query = Prepared(kSelectDocument, u"SELECT document FROM snapshots WHERE player = ? AND time = ?"_s);
    query.addBindValue(player);
    query.addBindValue(time);
    if (!query.exec()) {
        Fail(query);
        return std::nullopt;
    }
    QString text;
    if (query.next())
        text = UnpackDocument(query.value(0).toByteArray());
    query.finish();
    // A stored document always read once; one that no longer does counts as holding no values.
    const std::optional<HistorySnapshot> snapshot = MakeHistorySnapshot(QString(), time, text);
    return snapshot ? snapshot->values : QList<std::pair<QString, QString>>();
}

QList<HistoryPlayer> HistoryDatabase::Players() {
    QList<HistoryPlayer> players;
    m_error.clear();
    if (!IsOpen())
        return players;
    QSqlQuery query(Connection());
    query.setForwardOnly(true);
    // The inner join leaves out a player without snapshots, so MIN and MAX have times to work on.
    if (!query.exec(u"SELECT p.service, p.pid, p.nickname, COUNT(s.id), MIN(s.time), MAX(s.time) FROM players p "
                    u"JOIN snapshots s ON s.player = p.id GROUP BY p.id ORDER BY p.service, p.pid"_s)) {
        Fail(query);
        return players;
    }
    while (query.next()) {
        players.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                        query.value(3).toInt(), query.value(4).toLongLong(), query.value(5).toLongLong()});
    }
    return players;
}

std::optional<HistoryPlayer> HistoryDatabase::Player(const QString &service, const QString &pid) {
    m_error.clear();
    if (!IsOpen())
        return std::nullopt;
    QSqlQuery query(Connection());
    // GROUP BY matters even for one player: without it the aggregates would return a row with
    // count 0 for an unknown player, and the test of next() below would not catch it.
    query.prepare(u"SELECT p.nickname, COUNT(s.id), MIN(s.time), MAX(s.time) FROM players p "
                  u"JOIN snapshots s ON s.player = p.id WHERE p.service = ? AND p.pid = ? GROUP BY p.id"_s);
    query.addBindValue(service);
    query.addBindValue(pid);
    if (!query.exec()) {
        Fail(query);
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    return HistoryPlayer{service,
                         pid,
                         query.value(0).toString(),
                         query.value(1).toInt(),
                         query.value(2).toLongLong(),
                         query.value(3).toLongLong()};
}

// Reads the snapshot times first, as the rows, then fills one column per key from its changes. An
// unknown player gives the keys with no rows.
HistorySeries HistoryDatabase::Values(const QString &service, const QString &pid, const QStringList &keys, qint64 since,
                                      qint64 until) {
    HistorySeries series;
    series.keys = keys;
    m_error.clear();
    if (!IsOpen())
        return series;
    const std::optional<qint64> player = PlayerId(service, pid);
    if (!player)
        return series;
    QSqlQuery times(Connection());
    times.setForwardOnly(true);
    times.prepare(u"SELECT time FROM snapshots WHERE player = ? AND time BETWEEN ? AND ? ORDER BY time"_s);
    times.addBindValue(*player);
    times.addBindValue(since);
    times.addBindValue(until);
    if (!times.exec()) {
        Fail(times);
        return series;
    }
    while (times.next())
        series.times.append(times.value(0).toLongLong());
    times.finish();
    // Every cell starts out null, so the column of an unknown key can simply be skipped below. The
    // return on an empty list also protects the later use of constLast.
    series.rows.fill(QStringList(keys.size(), QString()), series.times.size());
    if (series.times.isEmpty())
        return series;

    QSqlQuery changes(Connection());
    changes.setForwardOnly(true);
    // There is no lower bound on purpose: the value in force at `since` may have been set long
    // before it.
    changes.prepare(u"SELECT time, value FROM changes WHERE player = ? AND key = ? AND time <= ? ORDER BY time"_s);
    for (int column = 0; column < keys.size(); ++column) {
        const std::optional<qint64> key = KeyId(keys.at(column).toCaseFolded(), false);
        if (!key)
            continue;
        changes.addBindValue(*player);
        changes.addBindValue(*key);
        changes.addBindValue(series.times.constLast());
        if (!changes.exec()) {
            Fail(changes);
            return series;
        }
        // Each snapshot holds the value of the last change at or before it.
        QString value;
        // `row` moves only forward, so changes and snapshots are walked once together. For
        // snapshots 10, 20, 30 and changes 5=a, 20=b, 30=null: the change at 5 fills nothing, the
        // one at 20 fills row 10 with a, the one at 30 fills row 20 with b.
        qsizetype row = 0;
        while (changes.next()) {
            const qint64 time = changes.value(0).toLongLong();
            for (; row < series.times.size() && series.times.at(row) < time; ++row)
                series.rows[row][column] = value;
            value = changes.value(1).toString();
        }
        // The last change holds for the rows that remain; in the example row 30 gets null. A key
        // without changes in reach leaves them null as well.
        for (; row < series.times.size(); ++row)
            series.rows[row][column] = value;
        changes.finish();
    }
    return series;
}

QString HistoryDatabase::SnapshotText(const QString &service, const QString &pid, qint64 time) {
    const std::optional<HistorySnapshot> snapshot = Snapshot(service, pid, time);
    return snapshot ? snapshot->text : QString();
}

std::optional<HistorySnapshot> HistoryDatabase::Snapshot(const QString &service, const QString &pid, qint64 time,
                                                         bool before) {
    m_error.clear();
    if (!IsOpen())
        return std::nullopt;
    QSqlQuery query(Connection());
    // With `before`, the descending order and LIMIT 1 pick the nearest earlier snapshot, and one
    // at exactly `time` does not count. Otherwise the unique (player, time) pair allows one row at
    // most.
    query.prepare(before ? u"SELECT s.time, s.document FROM snapshots s JOIN players p ON s.player = p.id WHERE "
                           u"p.service = ? AND p.pid = ? AND s.time < ? ORDER BY s.time DESC LIMIT 1"_s
                         : u"SELECT s.time, s.document FROM snapshots s JOIN players p ON s.player = p.id WHERE "
                           u"p.service = ? AND p.pid = ? AND s.time = ?"_s);
    query.addBindValue(service);
    query.addBindValue(pid);
    query.addBindValue(time);
    if (!query.exec()) {
        Fail(query);
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    // The stored time, which differs from the one asked for when `before` is set.
    const qint64 found = query.value(0).toLongLong();
    const QString text = UnpackDocument(query.value(1).toByteArray());
    std::optional<HistorySnapshot> snapshot = MakeHistorySnapshot(service, found, text);
    if (!snapshot) {
        // Kept whole even if it no longer reads: the text is what was fetched.
        snapshot = HistorySnapshot{service, pid, QString(), found, text, {}};
    }
    return snapshot;
}
