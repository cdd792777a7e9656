/*
 * Turns asynchronous keyring jobs into blocking reads and writes. Read and Write start a job, Run
 * waits for it and reduces its outcome to Done, NotFound or Failed, and Failed decides whether the
 * user is told. One failed job clears m_available, and later calls then skip the keyring.
 */
#include "base/secretstore.h"

#include "base/replywait.h"

using namespace Qt::StringLiterals;

void KeyringJob::Finish(Result result, const QString &secret, const QString &errorText) {
    if (IsFinished() || result == Result::Pending)
        return;
    // The outcome is stored before the signal goes out, so a slot can read it at once.
    m_result = result;
    m_secret = secret;
    m_errorText = errorText;
    emit Finished();
}

SecretStore::SecretStore(Keyring &keyring, std::chrono::milliseconds timeLimit, QObject *parent)
    : QObject(parent)
    , m_keyring(keyring)
    , m_timeLimit(timeLimit) {}

std::optional<QString> SecretStore::Read(const QString &key, OnFailure onFailure) {
    return Read(key, QString(), onFailure);
}

std::optional<QString> SecretStore::Read(const QString &key, const QString &label, OnFailure onFailure) {
    if (m_available) {
        const std::unique_ptr<KeyringJob> job = m_keyring.StartRead(key, label);
        const KeyringJob::Result result = Run(*job);
        if (result == KeyringJob::Result::Done)
            return job->Secret();
        if (result == KeyringJob::Result::NotFound)
            return std::nullopt;
    }
    // Reached after a failed job and also when the keyring was already unavailable, so a call that
    // tells is still heard after a quiet failure.
    Failed(onFailure);
    return std::nullopt;
}

bool SecretStore::Write(const QString &key, const QString &secret, OnFailure onFailure) {
    return Write(key, QString(), secret, onFailure);
}

bool SecretStore::Write(const QString &key, const QString &label, const QString &secret, OnFailure onFailure) {
    if (m_available) {
        // An empty secret is never stored: it becomes a removal.
        const std::unique_ptr<KeyringJob> job =
            secret.isEmpty() ? m_keyring.StartRemove(key, label) : m_keyring.StartWrite(key, label, secret);
        const KeyringJob::Result result = Run(*job);
        // Removing what is not there is fine.
        if (result != KeyringJob::Result::Failed)
            return result == KeyringJob::Result::Done || secret.isEmpty();
    }
    Failed(onFailure);
    return false;
}

KeyringJob::Result SecretStore::Run(KeyringJob &job) {
    // A job may finish before it is returned, and its signal would then be missed. The result of
    // the wait is not needed: a job still Pending afterwards counts as failed.
    if (!job.IsFinished())
        WaitForSignal(&job, &KeyringJob::Finished, m_timeLimit);
    if (job.GetResult() == KeyringJob::Result::Done || job.GetResult() == KeyringJob::Result::NotFound)
        return job.GetResult();

    // A keyring that failed once (no service, locked, refused) is not asked again in this run: a locked one
    // would make every later job wait for its whole time limit.
    m_available = false;
    m_unavailableReason = job.IsFinished() ? job.ErrorText() : u"The keyring did not answer in time."_s;
    return KeyringJob::Result::Failed;
}

void SecretStore::Failed(OnFailure onFailure) {
    // One message a run is enough: after it, every secret lives for the run only anyway.
    if (onFailure == OnFailure::Quiet || m_told)
        return;
    // Set before emitting, so a slot that uses the store again cannot cause a second message.
    m_told = true;
    emit Unavailable();
}

QString SecretStore::UnavailableMessage() const {
    QString text = u"The desktop keyring cannot be reached: the FTP and proxy passwords are kept for this run "
                   u"only."_s;
    // The reason stays empty when a failed job gave no error text; the message then ends after its
    // first sentence.
    if (!m_unavailableReason.isEmpty())
        text += u"\n\n"_s + m_unavailableReason;
    return text;
}
