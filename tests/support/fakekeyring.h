#pragma once

#include "base/secretstore.h"

#include <QHash>

#include <functional>

/// An in-memory keyring whose jobs finish on the next event loop turn, fail, or never finish. It holds one item a
/// key: an item under another label is not found.
class FakeKeyring final : public Keyring {
public:
    enum class Mode { Working, Failing, Hanging };

    Mode mode = Mode::Working;
    QHash<QString, QString> secrets;
    /// The label each secret is stored under; an entry missing here is under the empty label.
    QHash<QString, QString> labels;
    int startedJobs = 0;

    std::unique_ptr<KeyringJob> StartRead(const QString &key, const QString &label) override;
    std::unique_ptr<KeyringJob> StartWrite(const QString &key, const QString &label, const QString &secret) override;
    std::unique_ptr<KeyringJob> StartRemove(const QString &key, const QString &label) override;

private:
    std::unique_ptr<KeyringJob> Start(std::function<void(KeyringJob &)> work);
};
