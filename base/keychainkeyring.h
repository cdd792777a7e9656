#pragma once

#include "base/secretstore.h"

/// The platform's keyring through QtKeychain: the desktop's secret service on Linux, the credential store on
/// Windows. Secrets are never written to a file as a fallback.
class KeychainKeyring final : public Keyring {
public:
    explicit KeychainKeyring(const QString &service);

    std::unique_ptr<KeyringJob> StartRead(const QString &key) override;
    std::unique_ptr<KeyringJob> StartWrite(const QString &key, const QString &secret) override;
    std::unique_ptr<KeyringJob> StartRemove(const QString &key) override;

private:
    QString m_service;
};
