/*
 * Drives the profile box through focus changes, key presses and button clicks, then checks which
 * field is active, which signals came out and what text or list entries remain. Tests that depend
 * on focus build a Fixture, wait until its window is active and only then move the focus. The
 * remaining tests call the widget or its buttons directly and need no active window. Every test
 * makes its own widget, so no field text or active field passes from one to the next.
 */
#include "profile/profileboxwidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

// A box in a window with one more control that can take the focus, shown and active so focus changes happen.
struct Fixture {
    Fixture() {
        window.setObjectName(u"host"_s);
        auto *layout = new QVBoxLayout(&window);
        box = new ProfileBoxWidget(&window);
        other = new QPushButton(u"other"_s, &window);
        layout->addWidget(box);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
    }
    // findChild returns null when the object name or the type does not match, and the callers use
    // the pointer unchecked. Renaming a control in the widget therefore crashes these tests, while
    // controlsAndHints reports it cleanly.
    QComboBox *Pid() const { return box->findChild<QComboBox *>(u"cbProfilPID"_s); }
    QComboBox *Nick() const { return box->findChild<QComboBox *>(u"cbProfilNick"_s); }
    QToolButton *Button(const QString &name) const { return box->findChild<QToolButton *>(name); }

    // Parent of box and other, and so their owner: both are deleted with the window when the
    // fixture goes out of scope.
    QWidget window;
    ProfileBoxWidget *box = nullptr;
    QPushButton *other = nullptr;
};

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending.
class TestProfileBoxWidget : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test and points the standard paths at test folders, so the user's
    // own files stay out of reach.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void controlsAndHints_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::addRow("PID field") << u"cbProfilPID"_s << u"Enter the PID"_s;
        QTest::addRow("nickname field") << u"cbProfilNick"_s << u"Enter the nickname"_s;
        QTest::addRow("get") << u"bbtnProfilGet"_s << u"BUTTON_refresh"_s;
        QTest::addRow("search") << u"bbtnSearchNickname"_s << u"MODAL_search"_s;
        QTest::addRow("clear nicknames") << u"bbtnProfilNickClear"_s << u"Delete_Profiles"_s;
        QTest::addRow("clear PIDs") << u"bbtnProfilPIDClear"_s << u"Delete_Profiles"_s;
    }

    void controlsAndHints() {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        ProfileBoxWidget box;
        QCOMPARE(box.objectName(), u"gbProfil"_s);
        QWidget *control = box.findChild<QWidget *>(name);
        // A missing control ends this row here, before the pointer is used.
        QVERIFY(control);
        QCOMPARE(control->toolTip(), hint);
        // The cast gives null for the buttons, so the editable check applies to the two fields.
        if (auto *combo = qobject_cast<QComboBox *>(control))
            QVERIFY(combo->isEditable());
    }

    void leavingAFieldTrimsThePidAndMakesItActive() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QSignalSpy left(f.box, &ProfileBoxWidget::FieldLeft);
        f.Nick()->setFocus();
        left.clear(); // the window gave the PID field the focus first
        QTest::keyClicks(f.Nick(), u"Zoe"_s);
        // Moving the focus here is what leaves the nickname field. Entering the PID field does not
        // make it active, so the nickname stays active until the PID field is left in turn.
        f.Pid()->setFocus();
        QCOMPARE(f.box->ActiveProfileBox(), ProfileField::Nickname);
        // showPopup does nothing on an empty combo box, so the list needs an entry first.
        f.Pid()->addItem(u"55"_s);
        f.Pid()->showPopup(); // opening the list does not leave the field
        f.Pid()->hidePopup();
        QCOMPARE(left.size(), 1);
        QCOMPARE(f.box->ActiveProfileBox(), ProfileField::Nickname);
        // The first entry added to an empty combo box can become its current text, so the field is
        // emptied to keep "55" out of what is typed next.
        f.Pid()->setEditText(QString());
        QTest::keyClicks(f.Pid(), u"  43127 "_s);
        // Leaving the PID field trims it: "  43127 " becomes "43127". This is the second
        // FieldLeft, after the one for the nickname.
        f.other->setFocus();
        QCOMPARE(f.box->ActiveProfileBox(), ProfileField::Pid);
        QCOMPARE(f.box->PidText(), u"43127"_s);
        QCOMPARE(left.size(), 2);
        QCOMPARE(left.at(0).at(0).value<ProfileField>(), ProfileField::Nickname);
        QCOMPARE(left.at(1).at(0).value<ProfileField>(), ProfileField::Pid);
    }

    // Typing a PID and clicking the get button without leaving the field still goes by PID.
    void getButtonAfterTypingGoesByTheTypedField() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        // Starts from the opposite state, nickname active and filled, so a click that ignored the
        // typed field would yield "Zoe" instead of the PID.
        f.box->SetActiveProfileBox(ProfileField::Nickname);
        f.Nick()->setEditText(u"Zoe"_s);
        f.Pid()->setFocus();
        QTest::keyClicks(f.Pid(), u"43127"_s);
        QSignalSpy fetch(f.box, &ProfileBoxWidget::FetchRequested);
        QTest::mouseClick(f.Button(u"bbtnProfilGet"_s), Qt::LeftButton);
        QCOMPARE(fetch.size(), 1);
        const IdentityChoice choice = f.box->ChooseIdentity();
        QCOMPARE(choice.action, IdentityAction::FetchByPid);
        QCOMPARE(choice.value, u"43127"_s);
    }

    void enterMakesTheFieldActiveAndFetches_data() {
        QTest::addColumn<ProfileField>("field");
        QTest::addRow("PID") << ProfileField::Pid;
        QTest::addRow("nickname") << ProfileField::Nickname;
    }

    void enterMakesTheFieldActiveAndFetches() {
        QFETCH(ProfileField, field);
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        // Starting with the opposite field active proves that Enter made the switch.
        const ProfileField other = field == ProfileField::Pid ? ProfileField::Nickname : ProfileField::Pid;
        f.box->SetActiveProfileBox(other);
        QComboBox *combo = f.box->Field(field);
        combo->setFocus();
        // The same text serves both rows, because the checks look at the signal, the active field
        // and the list, not at the text.
        QTest::keyClicks(combo, u"Zoe"_s);
        QSignalSpy fetch(f.box, &ProfileBoxWidget::FetchRequested);
        // An editable QComboBox by default adds its text to the list on Return, so the count below
        // is 0 only if the box turns that off.
        QTest::keyClick(combo, Qt::Key_Return);
        QCOMPARE(fetch.size(), 1);
        QCOMPARE(f.box->ActiveProfileBox(), field);
        QCOMPARE(combo->count(), 0); // typed text joins the list only after a successful fetch
    }

    void buttonsRequestTheirActions() {
        Fixture f;
        QSignalSpy search(f.box, &ProfileBoxWidget::SearchRequested);
        // Both clear buttons share one signal, and its argument tells which list is meant. The
        // order of the clicks decides the order of the arguments checked below.
        QSignalSpy clear(f.box, &ProfileBoxWidget::ClearRequested);
        f.Button(u"bbtnSearchNickname"_s)->click();
        f.Button(u"bbtnProfilNickClear"_s)->click();
        f.Button(u"bbtnProfilPIDClear"_s)->click();
        QCOMPARE(search.size(), 1);
        QCOMPARE(clear.size(), 2);
        QCOMPARE(clear.at(0).at(0).value<ProfileField>(), ProfileField::Nickname);
        QCOMPARE(clear.at(1).at(0).value<ProfileField>(), ProfileField::Pid);
    }

    void clearListKeepsTheText() {
        Fixture f;
        f.Nick()->addItems({u"Zoe"_s, u"Max"_s});
        // Puts "Max" in the edit field. Removing the entries of a QComboBox normally empties that
        // text too, so ClearList has to preserve it.
        f.Nick()->setCurrentIndex(1);
        f.box->ClearList(ProfileField::Nickname);
        QCOMPARE(f.Nick()->count(), 0);
        QCOMPARE(f.box->NickText(), u"Max"_s);
    }

    void choosingAnEntryIsReported() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.Pid()->addItems({u"43127"_s, u"55"_s});
        f.Pid()->setCurrentIndex(0);
        QSignalSpy chosen(f.box, &ProfileBoxWidget::EntryChosen);
        f.Pid()->setFocus();
        // Moves the selection from index 0 to 1, which is the index the signal must carry.
        QTest::keyClick(f.Pid(), Qt::Key_Down);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).value<ProfileField>(), ProfileField::Pid);
        QCOMPARE(chosen.at(0).at(1).toInt(), 1);
    }

    void searchResultFillsBothAndActivatesPid() {
        Fixture f;
        f.box->SetActiveProfileBox(ProfileField::Nickname);
        QSignalSpy fetch(f.box, &ProfileBoxWidget::FetchRequested);
        f.box->ApplySearchResult(u"43127"_s, u"Zoe"_s);
        QCOMPARE(f.box->PidText(), u"43127"_s);
        QCOMPARE(f.box->NickText(), u"Zoe"_s);
        QCOMPARE(f.box->ActiveProfileBox(), ProfileField::Pid);
        // Filling the fields must not start a fetch by itself.
        QCOMPARE(fetch.size(), 0);
    }
};

// Creates the QApplication that widgets need before the tests run.
QTEST_MAIN(TestProfileBoxWidget)
#include "tst_profileboxwidget.moc"
