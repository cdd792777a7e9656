#pragma once

#include "base/secretstore.h"

/// The platform's keyring through QtKeychain: the desktop's secret service on Linux, the credential store on
/// Windows. Secrets are never written to a file as a fallback.
class KeychainKeyring final : public Keyring {
public:
    explicit KeychainKeyring(const QString &service);

    std::unique_ptr<KeyringJob> StartRead(const QString &key, const QString &label) override;
    std::unique_ptr<KeyringJob> StartWrite(const QString &key, const QString &label, const QString &secret) override;
    std::unique_ptr<KeyringJob> StartRemove(const QString &key, const QString &label) override;

private:
    // QtKeychain shows an item's service as its label: a label of its own is the item's service.
    QString ServiceFor(const QString &label) const { return label.isEmpty() ? m_service : label; }

    QString m_service;
};
