/*
 * Answers keyring requests from a nested in-memory hash. Each job is already finished when it is
 * returned, so a caller must check IsFinished before waiting for its signal.
 */
#include "base/memorykeyring.h"

std::unique_ptr<KeyringJob> MemoryKeyring::StartRead(const QString &key, const QString &label) {
    auto job = std::make_unique<KeyringJob>();
    // An unknown label yields an empty hash here, so reading adds nothing to m_secrets.
    const QHash<QString, QString> items = m_secrets.value(label);
    const auto found = items.constFind(key);
    if (found == items.constEnd())
        job->Finish(KeyringJob::Result::NotFound);
    else
        job->Finish(KeyringJob::Result::Done, *found);
    return job;
}

std::unique_ptr<KeyringJob> MemoryKeyring::StartWrite(const QString &key, const QString &label, const QString &secret) {
    m_secrets[label].insert(key, secret);
    auto job = std::make_unique<KeyringJob>();
    job->Finish(KeyringJob::Result::Done);
    return job;
}

std::unique_ptr<KeyringJob> MemoryKeyring::StartRemove(const QString &key, const QString &label) {
    // The label is checked first because operator[] would insert an empty entry for an unknown
    // one.
    const bool removed = m_secrets.contains(label) && m_secrets[label].remove(key) > 0;
    auto job = std::make_unique<KeyringJob>();
    job->Finish(removed ? KeyringJob::Result::Done : KeyringJob::Result::NotFound);
    return job;
}
