#include "base/keychainkeyring.h"

#include <qt6keychain/keychain.h>

namespace {

// QtKeychain jobs delete themselves once finished. An abandoned job may never finish (a password prompt nobody
// answers); it is left to finish on its own, and only the connection to our job goes away with that.
template <typename Job> Job *NewJob(const QString &service, const QString &key) {
    auto *job = new Job(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

std::unique_ptr<KeyringJob> Watch(QKeychain::Job *job, bool isRead) {
    auto ours = std::make_unique<KeyringJob>();
    QObject::connect(job, &QKeychain::Job::finished, ours.get(), [target = ours.get(), isRead](QKeychain::Job *done) {
        switch (done->error()) {
        case QKeychain::NoError:
            target->Finish(KeyringJob::Result::Done,
                           isRead ? static_cast<QKeychain::ReadPasswordJob *>(done)->textData() : QString());
            break;
        case QKeychain::EntryNotFound:
            target->Finish(KeyringJob::Result::NotFound);
            break;
        default:
            target->Finish(KeyringJob::Result::Failed, {}, done->errorString());
            break;
        }
    });
    job->start();
    return ours;
}

} // namespace

KeychainKeyring::KeychainKeyring(const QString &service)
    : m_service(service) {}

std::unique_ptr<KeyringJob> KeychainKeyring::StartRead(const QString &key, const QString &label) {
    return Watch(NewJob<QKeychain::ReadPasswordJob>(ServiceFor(label), key), true);
}

std::unique_ptr<KeyringJob> KeychainKeyring::StartWrite(const QString &key, const QString &label,
                                                        const QString &secret) {
    auto *job = NewJob<QKeychain::WritePasswordJob>(ServiceFor(label), key);
    job->setTextData(secret);
    return Watch(job, false);
}

std::unique_ptr<KeyringJob> KeychainKeyring::StartRemove(const QString &key, const QString &label) {
    return Watch(NewJob<QKeychain::DeletePasswordJob>(ServiceFor(label), key), false);
}
