#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QThread;

/// What recording a fetched document found: the player, the snapshot's time, and the text of the player's snapshot
/// before it (empty when the history held none).
struct HistoryRecorded {
    QString service;
    QString pid;
    qint64 time = 0;
    QString previousText;
    /// The flags given to Record.
    int flags = 0;
};

/// Records fetched stats documents in the history database on a thread of its own, with its own connection, so
/// the window never waits for the file. A database that cannot be opened or written is told once (Failed), and
/// the documents after it are dropped without a word.
class HistoryRecorder final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryRecorder)

public:
    /// `path` is the database file; it is opened with the first document.
    explicit HistoryRecorder(QString path, QObject *parent = nullptr);
    /// Waits for the documents queued so far to be written.
    ~HistoryRecorder() override;

    const QString &Path() const { return m_path; }

    /// Queues the document of `service` fetched at `time` (UTC seconds); returns at once. With `record` false it is
    /// not kept, only compared with the snapshot before it. `flags` come back in Recorded.
    void Record(const QString &service, const QString &text, qint64 time, bool record = true, int flags = 0);
    /// Waits until every document queued so far is written; for callers that read the file next.
    void WaitForIdle();

signals:
    /// A document was recorded (or compared); emitted on the thread the recorder lives in.
    void Recorded(const HistoryRecorded &recorded);
    /// The database could not be opened or written; emitted once.
    void Failed(const QString &message);

private:
    class Worker;

    QString m_path;
    QThread *m_thread = nullptr;
    Worker *m_worker = nullptr;
};
