#pragma once

#include "base/secretstore.h"

#include <QHash>

#include <functional>

/// An in-memory keyring whose jobs finish on the next event loop turn, fail, or never finish.
class FakeKeyring final : public Keyring {
public:
    enum class Mode { Working, Failing, Hanging };

    Mode mode = Mode::Working;
    QHash<QString, QString> secrets;
    int startedJobs = 0;

    std::unique_ptr<KeyringJob> StartRead(const QString &key) override;
    std::unique_ptr<KeyringJob> StartWrite(const QString &key, const QString &secret) override;
    std::unique_ptr<KeyringJob> StartRemove(const QString &key) override;

private:
    std::unique_ptr<KeyringJob> Start(std::function<void(KeyringJob &)> work);
};
