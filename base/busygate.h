#pragma once

#include <QObject>

#include <optional>

/// Whether the window is busy: a fetch, a squad generation or an update check holds the gate while it runs. What
/// could start another of them, or change the shown player, is off meanwhile; an operation asked for then is
/// refused, never queued.
class BusyGate final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusyGate)

public:
    /// Holds the gate until it goes.
    class Scope {
    public:
        Scope(Scope &&other) noexcept;
        Scope &operator=(Scope &&other) noexcept;
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
        ~Scope();

    private:
        friend class BusyGate;
        explicit Scope(BusyGate &gate);
        BusyGate *m_gate;
    };

    explicit BusyGate(QObject *parent = nullptr);

    /// Enters the gate, unless that is refused (CanEnter).
    std::optional<Scope> TryEnter();
    /// True while an operation holds the gate: what starts one shows as off.
    bool IsBusy() const { return m_held; }
    /// False while an operation holds the gate or any reply is waited for (a picture, a keyring job): that wait's
    /// nested loop must not start another.
    bool CanEnter() const;

signals:
    /// An operation entered (true) or left (false) the gate.
    void BusyChanged(bool busy);

private:
    void Leave();

    bool m_held = false;
};
