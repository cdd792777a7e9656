/*
 * Checks how the design-time texts of a Qt form are replaced from a catalogue. One table test
 * covers the rule for each kind of place: some take the catalogue text as it is, some capitalize
 * it and some are left alone. The tests that follow build real widgets, run LocalizeForm over them
 * and read the texts and cursors back. The last one checks the captions on message box buttons.
 */
#include "gamedata/localizeform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Lets the enum travel as a column of test data through Qt's meta-type system.
Q_DECLARE_METATYPE(FormText)

namespace {

// The texts are in capitals so that a test can tell the two treatments apart: "GRADE" came through
// unchanged, "Grade" would have been capitalized.
LocalizationCatalogue GameCatalogue() {
    return LocalizationCatalogue({
        {u"OPTIONS_3_videooptions"_s, u"OPTIONS VIDÉO"_s},
        {u"BFHQ_1_rank"_s, u"GRADE"_s},
        {u"BFHQ_2"_s, u"STATISTIQUES"_s},
        {u"MODAL_loadingstats"_s, u"CHARGEMENT DES STATS"_s},
        {u"BUTTON_ok"_s, u"OK"_s},
        {u"BUTTON_refresh"_s, u"ACTUALISER"_s},
        {u"BUTTON_yes"_s, u"OUI"_s},
        {u"BUTTON_no"_s, u"NON"_s},
        {u"LOGIN_password"_s, u"MOT DE PASSE"_s},
        {u"MULTIPLAY_1_internetservers"_s, u"SERVEURS INTERNET"_s},
        {u"ID_STRING37"_s, u"IMAGE DU GRADE"_s},
        {u"HEADER_time"_s, u"TEMPS"_s},
        {u"HEADER_wins"_s, u"VICTOIRES"_s},
        {u"CREDITS_DICE_sounddesign"_s, u"SON"_s},
        {u"BFHQ_2_playerstats"_s, u"STATS DU JOUEUR"_s},
    });
}

// The parent must have its layout before the first call, since layout() is used without a check.
// The parent owns the new widget, so callers don't delete it.
template <typename T> T *Named(QWidget *parent, const QString &name) {
    auto *widget = new T(parent);
    widget->setObjectName(name);
    parent->layout()->addWidget(widget);
    return widget;
}

} // namespace

class TestLocalizeForm final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void translatesEachPlace_data();
    void translatesEachPlace();
    void translatesEveryControlKind();
    void setsArrowCursorOnlyWhereNoneWasSet();
    void messageBoxButtonsCarryCatalogueCaptions();
};

void TestLocalizeForm::translatesEachPlace_data() {
    QTest::addColumn<FormText>("place");
    QTest::addColumn<QString>("designText");
    QTest::addColumn<QString>("shown");

    QTest::newRow("title") << FormText::WindowTitle << u"OPTIONS_3_videooptions"_s << u"OPTIONS VIDÉO"_s;
    // The key is spelled differently from the catalogue's BFHQ_1_rank, because lookup ignores
    // case. Titles and captions show the found text unchanged.
    QTest::newRow("caption") << FormText::Caption << u"bfhq_1_RANK"_s << u"GRADE"_s;
    QTest::newRow("caption not a key") << FormText::Caption << u"#"_s << u"#"_s;
    QTest::newRow("button hint") << FormText::ButtonHint << u"BUTTON_refresh"_s << u"Actualiser"_s;
    QTest::newRow("edit label") << FormText::EditLabel << u"LOGIN_password"_s << u"Mot de passe"_s;
    // A text that isn't a key is returned by the lookup and still goes through the treatment of
    // its place, so the second word loses its capital.
    QTest::newRow("edit label not a key")
        << FormText::EditLabel << u"Basic Authentication"_s << u"Basic authentication"_s;
    QTest::newRow("value list title") << FormText::ValueListTitle << u"BFHQ_2"_s << u"Statistiques"_s;
    QTest::newRow("label hint not a key")
        << FormText::LabelHint << u"Show bitmap hints / Affiche"_s << u"Show bitmap hints / affiche"_s;
    QTest::newRow("picture hint") << FormText::LabelHint << u"ID_STRING37"_s << u"Image du grade"_s;
    QTest::newRow("list column") << FormText::ListColumn << u"HEADER_time"_s << u"Temps"_s;
    // The catalogue has no such key, so the key itself is shown, capitalized like any other column
    // text.
    QTest::newRow("list column missing") << FormText::ListColumn << u"HEADER_mapname"_s << u"Header_mapname"_s;
    // The key does exist in the catalogue; the kind of place alone decides that it isn't looked
    // up.
    QTest::newRow("other hint kept") << FormText::UntranslatedHint << u"BUTTON_refresh"_s << u"BUTTON_refresh"_s;
    QTest::newRow("empty") << FormText::Caption << QString() << QString();
}

void TestLocalizeForm::translatesEachPlace() {
    QFETCH(FormText, place);
    QFETCH(QString, designText);
    QFETCH(QString, shown);
    QCOMPARE(TranslatedFormText(place, designText, GameCatalogue()), shown);
}

void TestLocalizeForm::translatesEveryControlKind() {
    QDialog form;
    form.setWindowTitle(u"OPTIONS_3_videooptions"_s);
    form.setLayout(new QVBoxLayout);

    auto *group = Named<QGroupBox>(&form, u"gbBFHQ_1_rank"_s);
    group->setTitle(u"BFHQ_1_rank"_s);
    auto *label = Named<QLabel>(&form, u"lblLoad"_s);
    label->setText(u"MODAL_loadingstats"_s);
    label->setToolTip(u"Reload STATS each hour"_s);
    auto *picture = Named<QLabel>(&form, u"imgCurrentRank"_s);
    picture->setToolTip(u"ID_STRING37"_s);
    auto *editLabel = Named<QLabel>(&form, u"lblPassword"_s);
    editLabel->setText(u"LOGIN_password"_s);
    auto *password = Named<QLineEdit>(&form, u"edPassword"_s);
    // The buddy makes this label the caption of an edit field. It is expected capitalized, "Mot de
    // passe", while the plain label above keeps "CHARGEMENT DES STATS".
    editLabel->setBuddy(password);
    auto *server = Named<QLineEdit>(&form, u"edServer"_s);
    server->setPlaceholderText(u"MULTIPLAY_1_internetservers"_s);
    auto *combo = Named<QComboBox>(&form, u"cbProfilPID"_s);
    combo->setEditable(true);
    // Capitalizing would give "Enter the pid", so this text shows whether the combo box was left
    // alone. The hint on the next line works the same way.
    combo->lineEdit()->setPlaceholderText(u"Enter the PID"_s);
    combo->setToolTip(u"Enter the PID"_s);
    auto *button = Named<QPushButton>(&form, u"bbtnOk"_s);
    button->setText(u"BUTTON_ok"_s);
    button->setToolTip(u"BUTTON_refresh"_s);
    auto *check = Named<QCheckBox>(&form, u"cbSound"_s);
    check->setText(u"CREDITS_DICE_sounddesign"_s);
    // Would become "Sounds on / sons" if treated like a label hint. The check box has its caption
    // translated but its hint kept.
    check->setToolTip(u"Sounds ON / Sons"_s);
    auto *tabs = Named<QTabWidget>(&form, u"pcMain"_s);
    tabs->addTab(new QWidget, u"BFHQ_2"_s);
    tabs->addTab(new QWidget, u"#"_s);
    auto *list = Named<QTreeWidget>(&form, u"lvBFHQ_2_mapstats"_s);
    // Covers three cases in one header: a key as stored, a key in another case and a text that is
    // no key, which is still capitalized to "Gamespy".
    list->setHeaderLabels({u"HEADER_time"_s, u"HEADER_WINS"_s, u"GameSpy"_s});
    auto *valueList = Named<QTableWidget>(&form, u"vleBFHQ_2_playerstats"_s);
    valueList->setColumnCount(2);
    // Only the first column is expected to change. The second holds a key that the catalogue knows
    // and must still keep it.
    valueList->setHorizontalHeaderLabels({u"BFHQ_2_playerstats"_s, u"HEADER_time"_s});

    // Must come after the texts are set, since it replaces what the widgets hold at the time of
    // the call.
    LocalizeForm(&form, GameCatalogue());

    QCOMPARE(form.windowTitle(), u"OPTIONS VIDÉO"_s);
    QCOMPARE(group->title(), u"GRADE"_s);
    QCOMPARE(label->text(), u"CHARGEMENT DES STATS"_s);
    QCOMPARE(label->toolTip(), u"Reload stats each hour"_s);
    QCOMPARE(picture->toolTip(), u"Image du grade"_s);
    QCOMPARE(editLabel->text(), u"Mot de passe"_s);
    QCOMPARE(server->placeholderText(), u"Serveurs internet"_s);
    QCOMPARE(combo->lineEdit()->placeholderText(), u"Enter the PID"_s);
    QCOMPARE(combo->toolTip(), u"Enter the PID"_s);
    QCOMPARE(button->text(), u"OK"_s);
    QCOMPARE(button->toolTip(), u"Actualiser"_s);
    QCOMPARE(check->text(), u"SON"_s);
    QCOMPARE(check->toolTip(), u"Sounds ON / Sons"_s);
    QCOMPARE(tabs->tabText(0), u"STATISTIQUES"_s);
    QCOMPARE(tabs->tabText(1), u"#"_s);
    QCOMPARE(list->headerItem()->text(0), u"Temps"_s);
    QCOMPARE(list->headerItem()->text(1), u"Victoires"_s);
    QCOMPARE(list->headerItem()->text(2), u"Gamespy"_s);
    QCOMPARE(valueList->horizontalHeaderItem(0)->text(), u"Stats du joueur"_s);
    QCOMPARE(valueList->horizontalHeaderItem(1)->text(), u"HEADER_time"_s);
}

void TestLocalizeForm::setsArrowCursorOnlyWhereNoneWasSet() {
    QDialog form;
    form.setLayout(new QVBoxLayout);
    auto *plain = Named<QLabel>(&form, u"lblInfos"_s);
    auto *hand = Named<QLabel>(&form, u"imgLogo"_s);
    hand->setCursor(Qt::PointingHandCursor);
    // A line edit sets the text cursor on itself, which counts as a cursor already chosen even
    // though the test sets none.
    auto *edit = Named<QLineEdit>(&form, u"edServer"_s);

    // This shape differs from Qt's default arrow, so a widget that was passed over can't pass the
    // check by chance.
    const QCursor arrow(Qt::UpArrowCursor); // stands for the game's arrow cursor
    LocalizeForm(&form, LocalizationCatalogue(), arrow);

    QCOMPARE(form.cursor().shape(), Qt::UpArrowCursor);
    // A widget without a cursor of its own shows its parent's, so this holds whether the arrow was
    // set on the label or only on the form.
    QCOMPARE(plain->cursor().shape(), Qt::UpArrowCursor);
    QCOMPARE(hand->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(edit->cursor().shape(), Qt::IBeamCursor);
}

void TestLocalizeForm::messageBoxButtonsCarryCatalogueCaptions() {
    const MessageBoxCaptions captions = MessageBoxButtonCaptions(GameCatalogue());
    const auto question = CreateMessageBox(nullptr, QMessageBox::Question, u"Sentrel"_s, u"Delete ?"_s,
                                           QMessageBox::Yes | QMessageBox::No, captions);
    // The captions must replace the standard texts that Qt gives these buttons. They arrive
    // already capitalized, "OUI" as "Oui".
    QCOMPARE(question->button(QMessageBox::Yes)->text(), u"Oui"_s);
    QCOMPARE(question->button(QMessageBox::No)->text(), u"Non"_s);

    const auto warning = CreateMessageBox(nullptr, QMessageBox::Warning, u"Sentrel"_s, u"Failed"_s, QMessageBox::Ok,
                                          MessageBoxButtonCaptions(LocalizationCatalogue()));
    // With an empty catalogue the button shows the bare key, uncapitalized, and not Qt's own text.
    QCOMPARE(warning->button(QMessageBox::Ok)->text(), u"BUTTON_ok"_s);
}

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestLocalizeForm)
#include "tst_localizeform.moc"
