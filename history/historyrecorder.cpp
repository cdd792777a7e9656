/*
 * Moves the parsing, writing and comparing of fetched documents onto one background thread. Record
 * posts a call to the worker, whose event loop runs the calls one after another, so the database
 * connection and the told flag need no lock. The worker answers through the recorder's signals and
 * holds a reference to it, so the recorder must outlive the thread.
 */
#include "history/historyrecorder.h"

#include "history/historydatabase.h"
#include "history/historysnapshot.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QThread>

#include <optional>

using namespace Qt::StringLiterals;

// Lives on the recorder's thread and owns the connection there.
class HistoryRecorder::Worker final : public QObject {
public:
    Worker(QString path, HistoryRecorder &recorder)
        : m_path(std::move(path))
        , m_recorder(recorder) {}

    void Write(const QString &service, const QString &text, qint64 time, bool record, int flags) {
        const std::optional<HistorySnapshot> snapshot = MakeHistorySnapshot(service, time, text);
        if (!snapshot)
            return;
        // Not recording: a history that is not there is not made just to compare with.
        if (!m_database && !record && !QFileInfo::exists(m_path))
            return;
        if (!m_database) {
            m_database = std::make_unique<HistoryDatabase>(m_path);
            if (!m_database->Open()) {
                Tell(m_database->Error());
                return;
            }
            if (m_database->IsReadOnly())
                Tell(m_database->ReadOnlyReason());
        }
        // After a failed Open m_database stays set, so later documents do not try to open the file
        // again and end here.
        if (!m_database->IsOpen())
            return;
        // A read-only file skips the write but still goes on to the comparison below.
        if (record && !m_database->IsReadOnly()) {
            const HistoryWrite written = m_database->Record(*snapshot);
            if (written == HistoryWrite::Failed)
                Tell(m_database->Error());
            // The same second again: what changed was told already.
            if (written != HistoryWrite::Added)
                return;
        }
        // The search is strictly before `time`, so the snapshot just added is not found: with
        // snapshots at 100 and 200, recording 300 compares with 200.
        const std::optional<HistorySnapshot> previous =
            m_database->Snapshot(snapshot->service, snapshot->pid, time, true);
        emit m_recorder.Recorded(
            {snapshot->service, snapshot->pid, time, previous ? previous->text : QString(), flags});
    }

private:
    void Tell(const QString &message) {
        if (m_told)
            return;
        m_told = true;
        emit m_recorder.Failed(message);
    }

    QString m_path;
    HistoryRecorder &m_recorder;
    std::unique_ptr<HistoryDatabase> m_database;
    bool m_told = false;
};

HistoryRecorder::HistoryRecorder(QString path, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_thread(new QThread(this)) {
    m_thread->setObjectName(u"history"_s);
    // The worker gets no parent, because moveToThread refuses an object that has one.
    m_worker = new Worker(m_path, *this);
    m_worker->moveToThread(m_thread);
    // Deferred deletes still run as the thread finishes, so the worker and its connection are
    // destroyed on the thread that used them.
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start(QThread::LowPriority);
}

HistoryRecorder::~HistoryRecorder() {
    m_thread->quit();
    m_thread->wait();
}

void HistoryRecorder::Record(const QString &service, const QString &text, qint64 time, bool record, int flags) {
    // The lambda copies its arguments, since it runs after the caller has returned.
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker, service, text, time, record, flags] { worker->Write(service, text, time, record, flags); },
        Qt::QueuedConnection);
}

void HistoryRecorder::WaitForIdle() {
    // A blocking call from the worker's own thread would wait for itself forever.
    if (QThread::currentThread() == m_thread)
        return;
    // Queued calls run in order, so this empty one finishes only after the documents posted before
    // it.
    QMetaObject::invokeMethod(
        m_worker, [] {}, Qt::BlockingQueuedConnection);
}
