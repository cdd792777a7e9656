#pragma once

#include <QMetaType>

#include <initializer_list>

/// The kinds of information a fetch can ask for. The ordinals 0 to 4 also number the sections of a stats document.
enum TPlayersInfosKind : int {
    piInfos = 0,
    piAwards = 1,
    piUnlocks = 2,
    piLeaderBoard = 3,
    piRank = 4,
};

inline constexpr int kPlayersInfosKindCount = 5;

/// A set of TPlayersInfosKind stored as bits: bit 0 piInfos ... bit 4 piRank, all five = 31.
class TPlayersInfos {
public:
    constexpr TPlayersInfos() = default;
    constexpr TPlayersInfos(std::initializer_list<TPlayersInfosKind> kinds) {
        for (const TPlayersInfosKind kind : kinds)
            m_bits |= Bit(kind);
    }

    static constexpr TPlayersInfos All() { return FromBits(kAllBits); }
    /// Bits outside the five kinds are dropped.
    static constexpr TPlayersInfos FromBits(unsigned bits) {
        TPlayersInfos infos;
        infos.m_bits = bits & kAllBits;
        return infos;
    }

    constexpr unsigned Bits() const { return m_bits; }
    constexpr bool IsEmpty() const { return m_bits == 0; }
    constexpr bool Contains(TPlayersInfosKind kind) const { return (m_bits & Bit(kind)) != 0; }
    constexpr TPlayersInfos &Insert(TPlayersInfosKind kind) {
        m_bits |= Bit(kind);
        return *this;
    }
    constexpr TPlayersInfos &Remove(TPlayersInfosKind kind) {
        m_bits &= ~Bit(kind);
        return *this;
    }

    friend constexpr bool operator==(TPlayersInfos a, TPlayersInfos b) { return a.m_bits == b.m_bits; }
    friend constexpr bool operator!=(TPlayersInfos a, TPlayersInfos b) { return a.m_bits != b.m_bits; }

private:
    static constexpr unsigned kAllBits = 31;
    static constexpr unsigned Bit(TPlayersInfosKind kind) {
        return kind >= 0 && kind < kPlayersInfosKindCount ? 1U << unsigned(kind) : 0U;
    }

    unsigned m_bits = 0;
};

Q_DECLARE_METATYPE(TPlayersInfosKind)
Q_DECLARE_METATYPE(TPlayersInfos)
