#include "base/memorykeyring.h"

std::unique_ptr<KeyringJob> MemoryKeyring::StartRead(const QString &key) {
    auto job = std::make_unique<KeyringJob>();
    const auto found = m_secrets.constFind(key);
    if (found == m_secrets.constEnd())
        job->Finish(KeyringJob::Result::NotFound);
    else
        job->Finish(KeyringJob::Result::Done, *found);
    return job;
}

std::unique_ptr<KeyringJob> MemoryKeyring::StartWrite(const QString &key, const QString &secret) {
    m_secrets.insert(key, secret);
    auto job = std::make_unique<KeyringJob>();
    job->Finish(KeyringJob::Result::Done);
    return job;
}

std::unique_ptr<KeyringJob> MemoryKeyring::StartRemove(const QString &key) {
    const bool removed = m_secrets.remove(key) > 0;
    auto job = std::make_unique<KeyringJob>();
    job->Finish(removed ? KeyringJob::Result::Done : KeyringJob::Result::NotFound);
    return job;
}
