#pragma once

#include "base/secretstore.h"

#include <QHash>

/// A keyring that keeps secrets in memory for the run only: for settings kept apart from the user's own (a
/// settings file given on the command line), whose passwords must not mix with the desktop keyring's.
class MemoryKeyring final : public Keyring {
public:
    std::unique_ptr<KeyringJob> StartRead(const QString &key, const QString &label) override;
    std::unique_ptr<KeyringJob> StartWrite(const QString &key, const QString &label, const QString &secret) override;
    std::unique_ptr<KeyringJob> StartRemove(const QString &key, const QString &label) override;

private:
    // By label, then key.
    QHash<QString, QHash<QString, QString>> m_secrets;
};
