/*
 * Lends the gate out as a move-only Scope whose end, on whatever path, calls Leave.
 */
#include "base/busygate.h"

#include "base/replywait.h"

#include <utility>

BusyGate::Scope::Scope(BusyGate &gate)
    : m_gate(&gate) {}

// The source is left with a null gate, so its destructor doesn't release what the new scope holds.
BusyGate::Scope::Scope(Scope &&other) noexcept
    : m_gate(std::exchange(other.m_gate, nullptr)) {}

BusyGate::Scope &BusyGate::Scope::operator=(Scope &&other) noexcept {
    if (this != &other) {
        if (m_gate)
            m_gate->Leave();
        m_gate = std::exchange(other.m_gate, nullptr);
    }
    return *this;
}

BusyGate::Scope::~Scope() {
    if (m_gate)
        m_gate->Leave();
}

BusyGate::BusyGate(QObject *parent)
    : QObject(parent) {}

std::optional<BusyGate::Scope> BusyGate::TryEnter() {
    if (!CanEnter())
        return std::nullopt;
    m_held = true;
    emit BusyChanged(true);
    return Scope(*this);
}

bool BusyGate::CanEnter() const {
    return !m_held && !IsWaitingForReply();
}

void BusyGate::Leave() {
    // Cleared before the signal, so slots already see the gate as free.
    m_held = false;
    emit BusyChanged(false);
}
