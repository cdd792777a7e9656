/*
 * Keeps the ordered profile lists and the squad roster in plain QLists addressed by index. The
 * selection is an index too, so whatever replaces the items has to reset it.
 */
#include "base/profilelists.h"

#include <algorithm>

QString ProfileList::Text(int index) const {
    return TextOf(m_items.at(index));
}

void ProfileList::Select(int index) {
    m_selected = index >= 0 && index < Count() ? index : kNone;
}

int ProfileList::IndexOf(QStringView text) const {
    for (int i = 0; i < Count(); ++i) {
        if (QStringView(TextOf(m_items.at(i))).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return kNone;
}

int ProfileList::Append(const TPIDNick &item) {
    m_items.append(item);
    return Count() - 1;
}

int ProfileList::Remember(const TPIDNick &item) {
    // A match keeps its stored PID and nickname; only the selection changes.
    int index = IndexOf(TextOf(item));
    if (index == kNone)
        index = Append(item);
    m_selected = index;
    return index;
}

void ProfileList::Clear() {
    m_items.clear();
    m_selected = kNone;
}

bool SquadRoster::Move(int from, int to) {
    if (from < 0 || from >= Count() || to < 0 || to >= Count())
        return false;
    // The second index is the final place: moving 0 to 2 turns A B C into B C A.
    m_members.move(from, to);
    return true;
}

void SquadRoster::Remove(QList<int> indexes) {
    // Last to first, so earlier indexes stay valid.
    std::sort(indexes.begin(), indexes.end(), std::greater<>());
    // A repeated index would also remove the neighbour that slid into the gap.
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (int index : indexes) {
        if (index >= 0 && index < Count())
            m_members.removeAt(index);
    }
}
