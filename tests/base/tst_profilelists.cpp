/*
 * Checks the two containers for player profiles: ProfileList, which finds entries by nickname or
 * by PID and keeps one selected, and SquadRoster, an ordered list that may hold a player twice.
 * Remember either finds a listed entry or appends a new one, and selects it in both cases. An
 * index outside a list is never an error here: it selects nothing, moves nothing or removes
 * nothing.
 */
#include "base/profilelists.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestProfileLists final : public QObject {
    Q_OBJECT

private slots:
    void rememberAddsOnceAndSelects();
    void rememberKeepsTheListedEntry();
    void selectionOutsideTheListIsNone_data();
    void selectionOutsideTheListIsNone();
    void clearLeavesNoSelection();
    void squadMovesAndRemoves();
};

void TestProfileLists::rememberAddsOnceAndSelects() {
    // The same profiles go into both lists; only the key decides what counts as already listed and
    // what Text shows.
    ProfileList nicknames(ProfileList::Key::Nick);
    ProfileList pids(ProfileList::Key::PID);
    const TPIDNick first{u"43500001"_s, u"Alpha"_s};
    const TPIDNick second{u"43500002"_s, u"Bravo"_s};

    QCOMPARE(nicknames.Remember(first), 0);
    QCOMPARE(pids.Remember(first), 0);
    QCOMPARE(nicknames.Remember(second), 1);
    QCOMPARE(pids.Remember(second), 1);
    QCOMPARE(nicknames.Text(1), u"Bravo"_s);
    QCOMPARE(pids.Text(1), u"43500002"_s);

    // Fetching a listed profile again selects its entries and adds nothing; nicknames ignore letter case.
    QCOMPARE(nicknames.Remember({u"43500001"_s, u"ALPHA"_s}), 0);
    QCOMPARE(pids.Remember(first), 0);
    QCOMPARE(nicknames.Count(), 2);
    QCOMPARE(pids.Count(), 2);
    QCOMPARE(nicknames.Selected(), 0);
    QCOMPARE(pids.Selected(), 0);
    QCOMPARE(pids.IndexOf(u"43500002"), 1);
    QCOMPARE(nicknames.IndexOf(u"bravo"), 1);
    QCOMPARE(nicknames.IndexOf(u"Charlie"), ProfileList::kNone);
}

void TestProfileLists::rememberKeepsTheListedEntry() {
    // A renamed player: the PID is listed already, so its entry stays as it was.
    ProfileList pids(ProfileList::Key::PID);
    // Append only adds, while Remember searches by the key first. Here the key is the PID, so a
    // different nickname is no reason to add an entry or to change the old one.
    pids.Append({u"43500001"_s, u"OldName"_s});
    pids.Append({u"43500002"_s, u"Other"_s});
    QCOMPARE(pids.Remember({u"43500001"_s, u"NewName"_s}), 0);
    QCOMPARE(pids.Item(0), (TPIDNick{u"43500001"_s, u"OldName"_s}));
}

void TestProfileLists::selectionOutsideTheListIsNone_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("selected");
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("last") << 2 << 2;
    // The list has three entries, so 3 is the first index past the end.
    QTest::newRow("count") << 3 << int(ProfileList::kNone);
    QTest::newRow("far") << 1000 << int(ProfileList::kNone);
    QTest::newRow("none") << -1 << int(ProfileList::kNone);
    QTest::newRow("negative") << -7 << int(ProfileList::kNone);
}

void TestProfileLists::selectionOutsideTheListIsNone() {
    QFETCH(int, index);
    QFETCH(int, selected);
    ProfileList list(ProfileList::Key::Nick);
    for (const QString &nick : {u"a"_s, u"b"_s, u"c"_s})
        list.Append({u"1"_s, nick});
    // Starts from a valid selection, so a Select that merely ignored a bad index would leave 1 and
    // fail.
    list.Select(1);
    list.Select(index);
    QCOMPARE(list.Selected(), selected);
}

void TestProfileLists::clearLeavesNoSelection() {
    ProfileList list(ProfileList::Key::Nick);
    // Remember also selects the entry, so Clear has a selection to drop.
    list.Remember({u"1"_s, u"a"_s});
    list.Clear();
    QCOMPARE(list.Count(), 0);
    QCOMPARE(list.Selected(), ProfileList::kNone);
}

void TestProfileLists::squadMovesAndRemoves() {
    SquadRoster squad;
    for (const QString &pid : {u"1"_s, u"2"_s, u"3"_s, u"2"_s})
        squad.Append({pid, u"n"_s + pid});
    QCOMPARE(squad.Count(), 4); // the same player twice is allowed

    // The order 1, 2, 3, 2 becomes 1, 3, 2, 2.
    QVERIFY(squad.Move(2, 1));
    // The target must be an existing position: 4 equals the count and is refused. A refused move
    // leaves the order as it was.
    QVERIFY(!squad.Move(0, 4));
    QVERIFY(!squad.Move(-1, 0));
    QStringList order;
    for (const TPIDNick &member : squad.Members())
        order.append(member.PID);
    QCOMPARE(order, (QStringList{u"1"_s, u"3"_s, u"2"_s, u"2"_s}));

    // The indices refer to the list before the call, whatever their order. From 1, 3, 2, 2
    // positions 0 and 3 go, the repeated 3 counts once and 9 is ignored, which leaves 3, 2.
    squad.Remove({3, 0, 3, 9});
    QCOMPARE(squad.Count(), 2);
    QCOMPARE(squad.Member(0).PID, u"3"_s);
    QCOMPARE(squad.Member(1), (TPIDNick{u"2"_s, u"n2"_s}));
}

QTEST_GUILESS_MAIN(TestProfileLists)
#include "tst_profilelists.moc"
