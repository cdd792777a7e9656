#pragma once

#include "history/historysnapshot.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

class QSqlDatabase;
class QSqlQuery;

/// A player the history holds, with the span of its snapshots (UTC seconds).
struct HistoryPlayer {
    QString service;
    QString pid;
    /// The nickname of the latest snapshot.
    QString nickname;
    int snapshots = 0;
    qint64 first = 0;
    qint64 last = 0;
};

/// Some keys' values over a player's snapshots, oldest first: a row per snapshot, a value per key, null where the
/// snapshot lacks the key.
struct HistorySeries {
    QStringList keys;
    QList<qint64> times;
    QList<QStringList> rows;
};

/// What recording one snapshot did.
enum class HistoryWrite {
    Added,
    Duplicate, ///< the player has a snapshot of that time already: nothing changed
    Failed,    ///< the database refused: Error() says why
};

/// The history database: every snapshot of every player, in an SQLite file.
///
/// A player is a (service, PID) pair. A snapshot keeps the whole document (compressed) and its flattened values,
/// stored as the changes from the player's previous snapshot, so one key's values over thousands of snapshots are
/// a single indexed range. Every write is one transaction in a WAL journal: a killed process leaves the file as it
/// was before the write or after it, and several processes may write at once (each waits for the others' writes).
/// A file of a newer schema than this program knows is opened read-only and never changed.
///
/// One object is one connection, for the thread that opened it.
class HistoryDatabase {
public:
    /// The schema version this program writes (PRAGMA user_version).
    static constexpr int kSchemaVersion = 1;

    explicit HistoryDatabase(QString path);
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase &) = delete;
    HistoryDatabase &operator=(const HistoryDatabase &) = delete;

    /// Opens the file, creating it and its folder when missing. `forReading` opens only a history database that
    /// exists, and changes nothing. False, with Error() set, when it cannot be opened, created or read.
    bool Open(bool forReading = false);
    bool IsOpen() const;
    /// True when the file is of a newer schema: it can be read, and every write fails with ReadOnlyReason.
    bool IsReadOnly() const { return m_readOnly; }
    const QString &ReadOnlyReason() const { return m_readOnlyReason; }
    /// Why the last operation failed; empty after one that did not.
    const QString &Error() const { return m_error; }
    const QString &Path() const { return m_path; }

    /// Records one snapshot in a transaction of its own.
    HistoryWrite Record(const HistorySnapshot &snapshot);
    /// Records the snapshots in one transaction: all of them or, when it fails, none. `outcomes` gets one entry per
    /// snapshot.
    bool RecordAll(const QList<HistorySnapshot> &snapshots, QList<HistoryWrite> *outcomes = nullptr);

    /// Every player, ordered by service then PID.
    QList<HistoryPlayer> Players();
    /// The player's snapshots, or nullopt when the history holds none.
    std::optional<HistoryPlayer> Player(const QString &service, const QString &pid);
    /// The keys' values (first line of that name, letter case ignored) over the player's snapshots from `since` to
    /// `until` inclusive.
    HistorySeries Values(const QString &service, const QString &pid, const QStringList &keys,
                         qint64 since = std::numeric_limits<qint64>::min(),
                         qint64 until = std::numeric_limits<qint64>::max());
    /// The document text of the player's snapshot at `time`; empty when there is none.
    QString SnapshotText(const QString &service, const QString &pid, qint64 time);
    /// The snapshot of `time`, or the player's latest snapshot before `time` when `before`.
    std::optional<HistorySnapshot> Snapshot(const QString &service, const QString &pid, qint64 time,
                                            bool before = false);

private:
    bool UseWalJournal();
    bool CreateSchema();
    bool Fail(const QSqlQuery &query);
    bool Fail(const QString &message);
    bool Exec(const QString &statement);
    std::optional<qint64> PlayerId(const QString &service, const QString &pid);
    std::optional<qint64> KeyId(const QString &name, bool create);
    HistoryWrite Write(const HistorySnapshot &snapshot);
    bool WriteChanges(qint64 player, qint64 time, const QList<std::pair<QString, QString>> &from,
                      const QList<std::pair<QString, QString>> &to, bool insert);
    std::optional<QList<std::pair<QString, QString>>> StoredValues(qint64 player, qint64 time);
    QSqlQuery &Prepared(int slot, const QString &statement);
    QSqlDatabase Connection() const;

    QString m_path;
    QString m_connection;
    QString m_error;
    QString m_readOnlyReason;
    bool m_readOnly = false;
    QHash<QString, qint64> m_keyIds; // by case-folded name
    std::vector<std::unique_ptr<QSqlQuery>> m_queries;
    // The last snapshot written of each player, so a snapshot newer than the rest needs no read of the one before.
    struct LastState {
        qint64 time = 0;
        QList<std::pair<QString, QString>> values;
    };
    QHash<qint64, LastState> m_last;
};
