/*
 * Drives the nickname search dialog in two ways: alone against a local sample service, and opened
 * from the profile box of a started window. A search fills the list with "pid=nick" entries, a
 * selected entry enables OK, and accepting turns that entry into a PlayerSearchChoice. The tests
 * read the list straight after the click, with no wait, so they rely on the search being finished
 * when the click returns. Each test builds its own dialog or window, so no state passes between
 * them.
 */
#include "profile/profileboxwidget.h"
#include "shell/mainwindow.h"
#include "stats/playersearchdialog.h"
#include "tests/support/modalanswer.h"
#include "tests/support/windowfixture.h"
#include "tools/sampleservice/samplestatsservice.h"

#include <QComboBox>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Borrowed pointers to the dialog's children, found by object name and usable only while the
// dialog lives. A name that isn't found leaves its pointer null, which IsComplete() reports.
struct DialogControls {
    QLineEdit *search = nullptr;
    QPushButton *searchButton = nullptr;
    QListWidget *results = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;

    explicit DialogControls(const QWidget *dialog)
        : search(dialog->findChild<QLineEdit *>(u"lblEdSearch"_s))
        , searchButton(dialog->findChild<QPushButton *>(u"bbtnSearch"_s))
        , results(dialog->findChild<QListWidget *>(u"lbResults"_s))
        , ok(dialog->findChild<QPushButton *>(u"bbtnOk"_s))
        , cancel(dialog->findChild<QPushButton *>(u"bbtnCancel"_s)) {}

    bool IsComplete() const { return search && searchButton && results && ok && cancel; }

    // The text has to go in first: the button is disabled while the field is empty, and click() on
    // a disabled button does nothing.
    void Search(const QString &text) const {
        search->setText(text);
        searchButton->click();
    }

    QStringList Results() const {
        QStringList entries;
        for (int i = 0; i < results->count(); ++i)
            entries.append(results->item(i)->text());
        return entries;
    }

    // The row must exist, since item() returns null for a row outside the list and the result is
    // dereferenced here.
    void Select(int row) const {
        results->setCurrentRow(row);
        results->item(row)->setSelected(true);
    }

    // Matches the whole entry, PID and nickname together, and gives -1 when it isn't listed;
    // Select() can't take that value.
    int RowOf(const QString &entry) const { return int(Results().indexOf(entry)); }
};

// Called once the service listens, so that the address points at a running server. The other
// settings keep their defaults.
StatsServiceConfig ConfigFor(const SampleStatsService &service) {
    StatsServiceConfig config;
    config.baseUrl = service.BaseUrl().toString();
    return config;
}

} // namespace

class TestPlayerSearchDialog final : public QObject {
    Q_OBJECT

private slots:
    // Moves the standard paths to Qt's test locations, away from the user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void splitSearchEntry_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("pid");
        QTest::addColumn<QString>("nick");
        QTest::addRow("plain") << u"45183207=Vargr_Tallon"_s << u"45183207"_s << u"Vargr_Tallon"_s;
        // The first equals sign is the separator: splitting at the last one would give "1=a" and
        // "b".
        QTest::addRow("equals in the nickname") << u"1=a=b"_s << u"1"_s << u"a=b"_s;
        QTest::addRow("no equals") << u"123"_s << u"123"_s << QString();
    }

    void splitSearchEntry() {
        QFETCH(QString, entry);
        QFETCH(QString, pid);
        QFETCH(QString, nick);
        const PlayerSearchChoice choice = SplitSearchEntry(entry);
        QCOMPARE(choice.pid, pid);
        QCOMPARE(choice.nick, nick);
    }

    void controlsAndTheirDesignTexts() {
        // A default configuration is enough, as nothing is searched here.
        TfrmSearchNicknames dialog(StatsServiceConfig{});
        QCOMPARE(dialog.objectName(), u"frmSearchNicknames"_s);
        // The raw text key: a dialog built directly is not translated, while the one opened from
        // the profile box below is titled "Search".
        QCOMPARE(dialog.windowTitle(), u"MODAL_search"_s);
        // Qt::Tool combines several bits and testFlag() wants them all, so a plain dialog window
        // would not pass.
        QVERIFY(dialog.windowFlags().testFlag(Qt::Tool));
        const DialogControls controls(&dialog);
        QVERIFY(controls.IsComplete());
        auto *label = dialog.findChild<QLabel *>(u"lblSearch"_s);
        QVERIFY(label);
        QCOMPARE(label->text(), u"MODAL_search"_s);
        QVERIFY(label->alignment().testFlag(Qt::AlignRight));
        QCOMPARE(controls.ok->text(), u"BUTTON_ok"_s);
        QCOMPARE(controls.cancel->text(), u"BUTTON_cancel"_s);
        QVERIFY(controls.searchButton->isDefault());
        QCOMPARE(controls.results->selectionMode(), QAbstractItemView::SingleSelection);
    }

    void searchAndOkEnabling() {
        SampleStatsService service;
        QVERIFY(service.Listen());
        TfrmSearchNicknames dialog(ConfigFor(service));
        dialog.show();
        const DialogControls controls(&dialog);
        QVERIFY(!controls.searchButton->isEnabled());
        QVERIFY(!controls.ok->isEnabled());
        controls.search->setText(u"x"_s);
        QVERIFY(controls.searchButton->isEnabled());
        controls.search->clear();
        QVERIFY(!controls.searchButton->isEnabled());

        controls.Search(u"Varg"_s);
        QStringList found = controls.Results();
        // Sorted so that the check doesn't depend on the order in which the service lists its
        // matches.
        found.sort();
        QCOMPARE(found, (QStringList{u"45183207=Vargr_Tallon"_s, u"45902114=Vargling"_s}));
        QVERIFY(!controls.ok->isEnabled());
        controls.Select(1);
        QVERIFY(controls.ok->isEnabled());

        // A second search replaces the first one's results; nothing found leaves OK disabled.
        controls.Search(u"Måns"_s);
        // Letters outside ASCII must survive both the request and the reply, and the markup
        // characters must arrive as plain text.
        QCOMPARE(controls.Results(), QStringList{u"45377051=Måns<&>Ñandú"_s});
        QVERIFY(!controls.ok->isEnabled());
        controls.Search(u"zzz"_s);
        QVERIFY(controls.Results().isEmpty());
        QVERIFY(!controls.ok->isEnabled());
    }

    // A search the server refuses says what the server said, and offers nothing to choose.
    void refusedSearchSaysWhy() {
        SampleStatsService service;
        service.AddRoute(u"/ASP/searchforplayers.aspx"_s, [](const QHttpServerRequest &) {
            // A refusal arrives as a normal reply whose err column holds the message; the dialog
            // puts that message after its own prefix.
            return QHttpServerResponse(QByteArrayLiteral("text/html"),
                                       QByteArrayLiteral("E\nH\tasof\terr\nD\t1246320000\tInvalid Syntax!\n"));
        });
        QVERIFY(service.Listen());
        TfrmSearchNicknames dialog(ConfigFor(service));
        dialog.show();
        const DialogControls controls(&dialog);
        controls.Search(u"Ø"_s);
        QCOMPARE(controls.Results(), QStringList{u"The stats service failed: Invalid Syntax!"_s});
        // Without flags the message can be neither selected nor activated, so it can't be taken
        // for a player.
        QCOMPARE(controls.results->item(0)->flags(), Qt::NoItemFlags);
        QVERIFY(!controls.ok->isEnabled());
        QVERIFY(!dialog.ChosenPlayer());
    }

    void doubleClickChoosesTheSelectedEntry() {
        SampleStatsService service;
        QVERIFY(service.Listen());
        TfrmSearchNicknames dialog(ConfigFor(service));
        dialog.show();
        const DialogControls controls(&dialog);
        controls.Search(u"Vargr"_s);
        QCOMPARE(controls.results->count(), 1);
        controls.Select(0);
        // visualItemRect() uses viewport coordinates, which is why the mouse events go to the
        // viewport and not to the list.
        const QPoint row = controls.results->visualItemRect(controls.results->item(0)).center();
        QTest::mouseClick(controls.results->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(controls.results->viewport(), Qt::LeftButton, {}, row);
        // The dialog was opened with show(), not exec(), so its outcome is read from result().
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const std::optional<PlayerSearchChoice> chosen = dialog.ChosenPlayer();
        QVERIFY(chosen);
        QCOMPARE(chosen->pid, u"45183207"_s);
        QCOMPARE(chosen->nick, u"Vargr_Tallon"_s);
    }

    void okFromTheProfileBoxFillsTheFields() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        f.Type(f.NickField(), u"typed"_s);
        f.Button(u"bbtnProfilGet"_s)->setFocus(); // leaves the nickname field, which becomes active
        QCOMPARE(f.Window().ProfileBox()->ActiveProfileBox(), ProfileField::Nickname);
        // Drops whatever was requested during start, so that the count below covers the search
        // alone.
        f.service.ClearRequests();

        QString title;
        // Must be in place before the click, which doesn't return until the modal dialog closes.
        // The title is copied out for checking after that.
        const ModalAnswer answer([&](QWidget *dialog) {
            title = dialog->windowTitle();
            const DialogControls controls(dialog);
            QVERIFY(controls.IsComplete());
            controls.Search(u"Varg"_s);
            controls.Select(controls.RowOf(u"45902114=Vargling"_s));
            controls.ok->click();
        });
        f.Button(u"bbtnSearchNickname"_s)->click();
        QVERIFY(answer.Answered());
        QCOMPARE(title, u"Search"_s); // translated before it was shown
        QCOMPARE(f.PidField()->currentText(), u"45902114"_s);
        QCOMPARE(f.NickField()->currentText(), u"Vargling"_s);
        QCOMPARE(f.Window().ProfileBox()->ActiveProfileBox(), ProfileField::Pid);
        // Only the search was asked: nothing is fetched on the way back.
        QCOMPARE(f.service.Requests().size(), 1);
        QVERIFY(f.service.Requests().constFirst().url.path().contains(u"searchforplayers"_s));
    }

    void cancelLeavesTheFieldsAlone() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        f.Type(f.PidField(), u"111"_s);
        // Typed last, so the nickname is the active field when focus moves on; the PID typed
        // before it stays.
        f.Type(f.NickField(), u"typed"_s);
        f.Button(u"bbtnProfilGet"_s)->setFocus();
        const ModalAnswer answer([](QWidget *dialog) {
            const DialogControls controls(dialog);
            QVERIFY(controls.IsComplete());
            controls.Search(u"Varg"_s);
            // An entry is selected, so OK would have had a player to hand over; Cancel must drop
            // it.
            controls.Select(0);
            controls.cancel->click();
        });
        f.Button(u"bbtnSearchNickname"_s)->click();
        // Without this check the comparisons below would also pass if the dialog had never opened.
        QVERIFY(answer.Answered());
        QCOMPARE(f.PidField()->currentText(), u"111"_s);
        QCOMPARE(f.NickField()->currentText(), u"typed"_s);
        QCOMPARE(f.Window().ProfileBox()->ActiveProfileBox(), ProfileField::Nickname);
    }
};

QTEST_MAIN(TestPlayerSearchDialog)
#include "tst_playersearchdialog.moc"
