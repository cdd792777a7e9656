#pragma once

#include <QList>
#include <QString>

/// A remembered profile: the PID and nickname attached to an entry of the profile lists.
struct TPIDNick {
    QString PID;
    QString Nick;

    friend bool operator==(const TPIDNick &a, const TPIDNick &b) { return a.PID == b.PID && a.Nick == b.Nick; }
    friend bool operator!=(const TPIDNick &a, const TPIDNick &b) { return !(a == b); }
};

/// The entries of one profile box drop-down list, in order, with the selected index (kNone for none). In the
/// nickname list an entry's text is its nickname, in the PID list its PID.
class ProfileList {
public:
    enum class Key { Nick, PID };
    static constexpr int kNone = -1;

    explicit ProfileList(Key key)
        : m_key(key) {}

    Key ItemKey() const { return m_key; }
    const QList<TPIDNick> &Items() const { return m_items; }
    int Count() const { return int(m_items.size()); }
    const TPIDNick &Item(int index) const { return m_items.at(index); }
    QString Text(int index) const;

    int Selected() const { return m_selected; }
    /// Selects an entry; an index outside the list leaves nothing selected.
    void Select(int index);

    /// Index of the first entry whose text equals `text`, letter case ignored; kNone when there is none.
    int IndexOf(QStringView text) const;

    /// Appends an entry, even when its text is listed already, and returns its index. The selection stays.
    int Append(const TPIDNick &item);

    /// Remembers a fetched profile: selects the entry with the profile's text (letter case ignored), adding
    /// it at the end when there is none. Returns the selected index.
    int Remember(const TPIDNick &item);

    /// Empties the list; nothing is selected afterwards.
    void Clear();

private:
    QString TextOf(const TPIDNick &item) const { return m_key == Key::Nick ? item.Nick : item.PID; }

    Key m_key;
    QList<TPIDNick> m_items;
    int m_selected = kNone;
};

/// The squad roster: members (caption PID, sub-item nickname) in the user's order; duplicates are allowed.
class SquadRoster {
public:
    const QList<TPIDNick> &Members() const { return m_members; }
    int Count() const { return int(m_members.size()); }
    const TPIDNick &Member(int index) const { return m_members.at(index); }

    void Append(const TPIDNick &member) { m_members.append(member); }
    /// Moves one member to another place; false (and nothing moved) when either index is outside the roster.
    bool Move(int from, int to);
    /// Removes the members at the given indexes; indexes outside the roster are ignored.
    void Remove(QList<int> indexes);
    void Clear() { m_members.clear(); }

private:
    QList<TPIDNick> m_members;
};
