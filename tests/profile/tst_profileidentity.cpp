/*
 * Checks the rule that turns the active field and the two texts into a fetch by PID, a fetch by
 * nickname or a report of missing input. One table feeds both the free function and a
 * ProfileIdentity object, so the two must agree on the action and the active field. The remaining
 * tests follow the object's state from its start value through leaving a field and pressing Enter.
 */
#include "profile/profileidentity.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Lets the enum values be stored in a QVariant, which is how the test table carries them.
Q_DECLARE_METATYPE(ProfileField)
Q_DECLARE_METATYPE(IdentityAction)

class TestProfileIdentity : public QObject {
    Q_OBJECT

private slots:
    void chooseIdentity_data() {
        QTest::addColumn<ProfileField>("active");
        QTest::addColumn<QString>("pid");
        QTest::addColumn<QString>("nick");
        QTest::addColumn<IdentityAction>("action");
        QTest::addColumn<QString>("value");
        // Equals the active column in each row: using the other field's text does not make that
        // field active.
        QTest::addColumn<ProfileField>("activeAfter");

        const auto pid = ProfileField::Pid;
        const auto nick = ProfileField::Nickname;
        const QString none;
        QTest::addRow("PID active, PID only")
            << pid << u"43127"_s << none << IdentityAction::FetchByPid << u"43127"_s << pid;
        QTest::addRow("PID active, both")
            << pid << u"43127"_s << u"Zoe"_s << IdentityAction::FetchByPid << u"43127"_s << pid;
        QTest::addRow("nick active, both")
            << nick << u"43127"_s << u"Zoe"_s << IdentityAction::FetchByNickname << u"Zoe"_s << nick;
        // The empty active field gives way to the filled one: the result is FetchByPid with
        // "43127", yet the nickname stays active.
        QTest::addRow("nick active and empty, PID filled")
            << nick << u"43127"_s << none << IdentityAction::FetchByPid << u"43127"_s << nick;
        QTest::addRow("PID active and empty, nick filled")
            << pid << none << u"Zoe"_s << IdentityAction::FetchByNickname << u"Zoe"_s << pid;
        QTest::addRow("PID active, both empty") << pid << none << none << IdentityAction::InputMissing << none << pid;
        QTest::addRow("nick active, both empty")
            << nick << none << none << IdentityAction::InputMissing << none << nick;
        // Blanks are text: the nickname field's text is passed on as typed.
        QTest::addRow("nick active, blank nick")
            << nick << u"43127"_s << u" "_s << IdentityAction::FetchByNickname << u" "_s << nick;
    }

    void chooseIdentity() {
        QFETCH(ProfileField, active);
        QFETCH(QString, pid);
        QFETCH(QString, nick);
        QFETCH(IdentityAction, action);
        QFETCH(QString, value);
        QFETCH(ProfileField, activeAfter);

        const IdentityChoice choice = ChooseIdentity(active, pid, nick);
        QCOMPARE(choice.action, action);
        QCOMPARE(choice.value, value);
        QCOMPARE(choice.activeField, activeAfter);

        // A new object for each row, so its state comes from SetActiveProfileBox alone.
        ProfileIdentity identity;
        identity.SetActiveProfileBox(active);
        QCOMPARE(identity.Choose(pid, nick).action, action);
        QCOMPARE(identity.ActiveProfileBox(), activeAfter);
    }

    void pidFieldIsActiveAtFirst() {
        ProfileIdentity identity;
        QCOMPARE(identity.ActiveProfileBox(), ProfileField::Pid);
        // PID is active but empty, so the choice falls back to the nickname.
        QCOMPARE(identity.Choose(QString(), u"Zoe"_s).action, IdentityAction::FetchByNickname);
    }

    void leavingAFieldTrimsThePidAndMakesItActive() {
        ProfileIdentity identity;
        // The second argument is the PID text whichever field is left, so it is trimmed here too,
        // tab included, while the nickname becomes active.
        QCOMPARE(identity.FieldLeft(ProfileField::Nickname, u"  43127\t"_s), u"43127"_s);
        QCOMPARE(identity.ActiveProfileBox(), ProfileField::Nickname);
        QCOMPARE(identity.FieldLeft(ProfileField::Pid, u" 7 "_s), u"7"_s);
        QCOMPARE(identity.ActiveProfileBox(), ProfileField::Pid);
        // Enter changes the active field without taking or returning any text.
        identity.EnterPressed(ProfileField::Nickname);
        QCOMPARE(identity.ActiveProfileBox(), ProfileField::Nickname);
    }
};

// The rule needs no widgets, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestProfileIdentity)
#include "tst_profileidentity.moc"
