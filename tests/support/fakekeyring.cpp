/*
 * Keeps secrets and their labels in two hashes under the same keys and turns each read, write or
 * remove into a job. The work is queued on the event loop, so callers hold the job before it
 * finishes and need a running loop to see a result.
 */
#include "tests/support/fakekeyring.h"

#include <QTimer>

using namespace Qt::StringLiterals;

std::unique_ptr<KeyringJob> FakeKeyring::Start(std::function<void(KeyringJob &)> work) {
    ++startedJobs;
    auto job = std::make_unique<KeyringJob>();
    if (mode == Mode::Hanging)
        return job;
    // The job is the timer's context, so deleting it first cancels the work. The keyring itself
    // must outlive its pending jobs.
    QTimer::singleShot(0, job.get(), [this, target = job.get(), work = std::move(work)] {
        if (mode == Mode::Failing)
            target->Finish(KeyringJob::Result::Failed, {}, u"The fake keyring is locked."_s);
        else
            work(*target);
    });
    return job;
}

std::unique_ptr<KeyringJob> FakeKeyring::StartRead(const QString &key, const QString &label) {
    return Start([this, key, label](KeyringJob &job) {
        if (secrets.contains(key) && labels.value(key) == label)
            job.Finish(KeyringJob::Result::Done, secrets.value(key));
        else
            job.Finish(KeyringJob::Result::NotFound);
    });
}

std::unique_ptr<KeyringJob> FakeKeyring::StartWrite(const QString &key, const QString &label, const QString &secret) {
    return Start([this, key, label, secret](KeyringJob &job) {
        // Replaces whatever the key held, even under another label; a read with the old label then
        // finds nothing.
        secrets.insert(key, secret);
        labels.insert(key, label);
        job.Finish(KeyringJob::Result::Done);
    });
}

std::unique_ptr<KeyringJob> FakeKeyring::StartRemove(const QString &key, const QString &label) {
    return Start([this, key, label](KeyringJob &job) {
        if (!secrets.contains(key) || labels.value(key) != label) {
            job.Finish(KeyringJob::Result::NotFound);
            return;
        }
        secrets.remove(key);
        labels.remove(key);
        job.Finish(KeyringJob::Result::Done);
    });
}
