#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

/// One keyring operation in flight. It finishes at most once; destroying it abandons the operation.
class KeyringJob final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyringJob)

public:
    enum class Result { Pending, Done, NotFound, Failed };

    explicit KeyringJob(QObject *parent = nullptr)
        : QObject(parent) {}

    Result GetResult() const { return m_result; }
    bool IsFinished() const { return m_result != Result::Pending; }
    /// The secret a read found.
    const QString &Secret() const { return m_secret; }
    const QString &ErrorText() const { return m_errorText; }

    /// Ends the operation and emits Finished; calls after the first are ignored.
    void Finish(Result result, const QString &secret = {}, const QString &errorText = {});

signals:
    void Finished();

private:
    Result m_result = Result::Pending;
    QString m_secret;
    QString m_errorText;
};

/// The desktop keyring holding the program's secrets under short keys. Jobs may never finish (a locked keyring
/// waits for its password prompt), so callers give each one a time limit.
///
/// An item is named by its key and its label: the label is what a keyring manager shows for it, and part of what
/// finds it again. An empty label is the program's own name, under which earlier versions stored every item.
class Keyring {
public:
    virtual ~Keyring() = default;

    virtual std::unique_ptr<KeyringJob> StartRead(const QString &key, const QString &label) = 0;
    virtual std::unique_ptr<KeyringJob> StartWrite(const QString &key, const QString &label, const QString &secret) = 0;
    virtual std::unique_ptr<KeyringJob> StartRemove(const QString &key, const QString &label) = 0;
};

/// Reads and writes secrets, waiting for each keyring job at most its time limit without taking user input.
/// The first job that fails or runs out of time makes the keyring unavailable for the rest of the run: no more
/// jobs are started and secrets live in memory only. Unavailable is emitted once, at the first failure the user
/// must hear of, which may come after a quiet one made the keyring unavailable.
class SecretStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SecretStore)

public:
    static constexpr std::chrono::milliseconds kDefaultTimeLimit{5000};

    /// Whether a failure of an operation is told: a secret the user asked to store, or one the program needs and
    /// cannot read, is; housekeeping the user never asked for (moving an old copy) is not.
    enum class OnFailure { Tell, Quiet };

    explicit SecretStore(Keyring &keyring, std::chrono::milliseconds timeLimit = kDefaultTimeLimit,
                         QObject *parent = nullptr);

    /// The stored secret; nullopt when there is none or the keyring cannot be reached (IsAvailable tells which).
    std::optional<QString> Read(const QString &key, OnFailure onFailure = OnFailure::Tell);
    std::optional<QString> Read(const QString &key, const QString &label, OnFailure onFailure = OnFailure::Tell);
    /// Stores a secret, or removes it when it is empty. False when the keyring cannot be reached.
    bool Write(const QString &key, const QString &secret, OnFailure onFailure = OnFailure::Tell);
    bool Write(const QString &key, const QString &label, const QString &secret, OnFailure onFailure = OnFailure::Tell);

    bool IsAvailable() const { return m_available; }
    /// Why the keyring became unavailable (never contains a secret).
    const QString &UnavailableReason() const { return m_unavailableReason; }
    /// What the user is told once the keyring became unavailable, with the reason.
    QString UnavailableMessage() const;

signals:
    void Unavailable();

private:
    KeyringJob::Result Run(KeyringJob &job);
    void Failed(OnFailure onFailure);

    Keyring &m_keyring;
    std::chrono::milliseconds m_timeLimit;
    bool m_available = true;
    bool m_told = false;
    QString m_unavailableReason;
};
