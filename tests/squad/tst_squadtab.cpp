#include "base/services.h"
#include "base/settings.h"
#include "gamedata/resourcepictures.h"
#include "presentation/tablesort.h"
#include "presentation/tablesortwidget.h"
#include "profile/publisher.h"
#include "shell/loadingpanel.h"
#include "shell/mainwindow.h"
#include "squad/squadtab.h"
#include "stats/statsclient.h"
#include "stats/statsservices.h"
#include "tests/support/modalanswer.h"
#include "tests/support/windowfixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QString kVarglingPid = u"45902114"_s;
const QString kNobodyPid = u"45846650"_s;
const QString kOrmrPid = u"45724406"_s;

// The squad page of a started window, and its controls by name.
class SquadPage {
public:
    explicit SquadPage(const WindowFixture &f)
        : m_f(f) {
        f.Window().Pages()->setCurrentIndex(MainWindow::kSquadPage);
    }

    SquadTab *Tab() const { return m_f.Window().Squad(); }
    QLineEdit *Pid() const { return Tab()->findChild<QLineEdit *>(u"edSquadPID"_s); }
    QLineEdit *Nick() const { return Tab()->findChild<QLineEdit *>(u"edSquadNickname"_s); }
    QToolButton *Button(const QString &name) const { return Tab()->findChild<QToolButton *>(name); }
    QTreeWidget *Roster() const { return Tab()->Roster(); }
    QTreeWidget *Scores() const { return Tab()->Scoreboard(); }

    // Types into a field as the user does, without leaving it.
    void Type(QLineEdit *field, const QString &text) const {
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        field->del();
        field->insert(text);
    }

    void Click(const QString &name) const { QTest::mouseClick(Button(name), Qt::LeftButton); }

    QList<TPIDNick> RosterRows() const {
        QList<TPIDNick> rows;
        for (int row = 0; row < Roster()->topLevelItemCount(); ++row)
            rows.append({Roster()->topLevelItem(row)->text(0), Roster()->topLevelItem(row)->text(1)});
        return rows;
    }

    QStringList Headers() const {
        QStringList headers;
        for (int column = 0; column < Scores()->columnCount(); ++column)
            headers.append(Scores()->headerItem()->text(column));
        return headers;
    }

    QTreeWidgetItem *Row(const QString &name) const {
        for (int row = 0; row < Scores()->topLevelItemCount(); ++row) {
            QTreeWidgetItem *item = Scores()->topLevelItem(row);
            if (item->data(0, SquadTab::kRowNameRole).toString() == name)
                return item;
        }
        return nullptr;
    }

    // The texts drawn in a row's member cells.
    QStringList Shown(const QString &name) const {
        QStringList shown;
        if (const QTreeWidgetItem *item = Row(name)) {
            for (int column = 1; column < Scores()->columnCount(); ++column)
                shown.append(item->data(column, SquadTab::kShownTextRole).toString());
        }
        return shown;
    }

    void Generate() const {
        QSignalSpy generated(Tab(), &SquadTab::SquadGenerated);
        Click(u"bbtnSquadMembersGenerate"_s);
        QTRY_COMPARE(generated.count(), 1);
    }

    void Select(const QList<int> &rows) const {
        Roster()->clearSelection();
        for (const int row : rows)
            Roster()->topLevelItem(row)->setSelected(true);
    }

    // Enabled buttons among up, down, remove, remove all and generate.
    QStringList Enabled() const {
        QStringList enabled;
        for (const QString &name : {u"bbtnSquadMemberUp"_s, u"bbtnSquadMemberDown"_s, u"bbtnSquadMembersRemove"_s,
                                    u"bbtnSquadMembersRemoveAll"_s, u"bbtnSquadMembersGenerate"_s}) {
            if (Button(name)->isEnabled())
                enabled.append(name.mid(9)); // without "bbtnSquad"
        }
        return enabled;
    }

private:
    const WindowFixture &m_f;
};

QImage Pixels(const QVariant &picture) {
    return picture.value<QPixmap>().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestSquadTab final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // One member by nickname, one by PID, one PID nobody holds; a nickname nobody holds adds nobody. The scoreboard
    // then has a column per member and a row per value name.
    void addThreeMembersAndGenerate() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        const SquadPage page(f);
        QCOMPARE(page.Tab()->ActiveSquadEdit(), SquadEdit::Pid);
        QVERIFY(!page.Button(u"bbtnSquadAddPlayer"_s)->isEnabled());

        page.Type(page.Nick(), QString::fromLatin1(WindowFixture::kFullNick));
        QCOMPARE(page.Tab()->ActiveSquadEdit(), SquadEdit::Nickname);
        page.Click(u"bbtnSquadAddPlayer"_s);
        QCOMPARE(page.Pid()->text(), QString::fromLatin1(WindowFixture::kFullPid));
        QCOMPARE(page.Nick()->text(), QString::fromLatin1(WindowFixture::kFullNick));
        QCOMPARE(page.Tab()->ActiveSquadEdit(), SquadEdit::Pid); // the program wrote the fields

        // Typing in one field empties the other.
        page.Type(page.Pid(), kVarglingPid);
        QCOMPARE(page.Nick()->text(), QString());
        page.Click(u"bbtnSquadAddPlayer"_s);
        QCOMPARE(page.Nick()->text(), u"Vargling"_s);

        page.Type(page.Pid(), kNobodyPid);
        page.Click(u"bbtnSquadAddPlayer"_s);
        QCOMPARE(page.Nick()->text(), u"Unknown"_s);

        page.Type(page.Nick(), u"Nobody_There"_s);
        QCOMPARE(page.Pid()->text(), QString());
        page.Click(u"bbtnSquadAddPlayer"_s);
        QCOMPARE(page.Pid()->text(), QString());
        QCOMPARE(page.Nick()->text(), u"Unknown"_s);

        const QList<TPIDNick> roster{
            {QString::fromLatin1(WindowFixture::kFullPid), QString::fromLatin1(WindowFixture::kFullNick)},
            {kVarglingPid, u"Vargling"_s},
            {kNobodyPid, u"Unknown"_s}};
        QCOMPARE(page.RosterRows(), roster);
        QCOMPARE(f.GetServices().settings.Squad().Members(), roster);

        page.Generate();
        QCOMPARE(page.Headers(), (QStringList{u"Bfhq_2"_s, QString::fromLatin1(WindowFixture::kFullNick), u"Vargling"_s,
                                              u"Unknown"_s}));
        QCOMPARE(page.Scores()->topLevelItem(0)->data(0, SquadTab::kRowNameRole).toString(), u"pid"_s);
        QCOMPARE(page.Shown(u"nick"_s),
                 (QStringList{QString::fromLatin1(WindowFixture::kFullNick), u"Vargling"_s, u"0"_s}));
        QCOMPARE(page.Shown(u"scor"_s), (QStringList{u"71842"_s, u"0"_s, u"0"_s}));
        QCOMPARE(page.Shown(u"time"_s), (QStringList{u"651:34:38"_s, u"0"_s, u"0"_s}));
        QCOMPARE(page.Row(u"time"_s)->text(1), u"2345678"_s); // the raw value, which the sort reads
        QCOMPARE(page.Shown(u"ospm"_s).value(0), QLocale::system().toString(1.84, 'f', 2));
        // Rank 12 and 0 as insignia, the rank number not written.
        const QList<QImage> ranks = LoadImageList(ImageList::Ranks);
        const QTreeWidgetItem *rank = page.Row(u"rank"_s);
        QVERIFY(rank);
        QCOMPARE(page.Shown(u"rank"_s), (QStringList{QString(), QString(), QString()}));
        QCOMPARE(Pixels(rank->data(1, SquadTab::kPictureRole)), ranks.at(12).convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(Pixels(rank->data(2, SquadTab::kPictureRole)), ranks.at(0).convertToFormat(QImage::Format_ARGB32));
        // Sorted as the statistics tables sort: the captions as text, letter case ignored.
        page.Scores()->header()->sectionClicked(0);
        QStringList labels;
        for (int row = 0; row < page.Scores()->topLevelItemCount(); ++row)
            labels.append(page.Scores()->topLevelItem(row)->text(0).toLower());
        QStringList ascending = labels;
        std::stable_sort(ascending.begin(), ascending.end());
        QCOMPARE(labels, ascending);
        QCOMPARE(page.Row(u"scor"_s)->text(1), u"71842"_s); // the cells go with their rows
        // Values that share a caption are told apart.
        QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), labels.size());
        // A member's column sorts by value: numbers (seconds and dates too) as numbers, before the texts. The list
        // has one direction for all its columns: after the ascending sort above, this one descends.
        page.Scores()->header()->sectionClicked(1);
        QCOMPARE(TableSortDirection(page.Scores()), -1);
        const auto read = [](const QString &text, bool *ok) {
            const qsizetype colon = text.indexOf(u':');
            if (colon <= 0) {
                const std::optional<double> number = TableNumber(text);
                *ok = number.has_value();
                return number.value_or(0);
            }
            const std::optional<double> a = TableNumber(text.left(colon));
            const std::optional<double> b = TableNumber(text.mid(colon + 1));
            *ok = a && b;
            return !*ok || *b == 0 ? 1.0 : *a / *b; // a ratio "kills:deaths"
        };
        bool numbers = true;
        double last = -std::numeric_limits<double>::infinity();
        for (int row = page.Scores()->topLevelItemCount() - 1; row >= 0; --row) { // ascending from the bottom up
            bool isNumber = false;
            const double value = read(page.Scores()->topLevelItem(row)->text(1), &isNumber);
            if (!isNumber) {
                numbers = false;
                continue;
            }
            QVERIFY2(numbers, qPrintable(u"a number after a text: "_s + page.Scores()->topLevelItem(row)->text(1)));
            QVERIFY2(value >= last, qPrintable(page.Scores()->topLevelItem(row)->text(0)));
            last = value;
        }
        // The player nobody holds: "0" everywhere but in the error row.
        const QTreeWidgetItem *error = page.Row(u"error"_s);
        QVERIFY(error);
        QVERIFY(error->text(3) != u"0");
        for (int row = 0; row < page.Scores()->topLevelItemCount(); ++row) {
            const QTreeWidgetItem *item = page.Scores()->topLevelItem(row);
            if (item != error)
                QCOMPARE(item->text(3), u"0"_s);
        }
    }

    // The field last typed in or left decides how a member is looked up; the program's own writes make it the PID.
    void activeEditFollowsTheUser() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        const SquadPage page(f);
        page.Type(page.Nick(), u"Vargling"_s);
        QCOMPARE(page.Tab()->ActiveSquadEdit(), SquadEdit::Nickname);
        page.Pid()->setFocus(Qt::MouseFocusReason);
        page.Nick()->setFocus(Qt::MouseFocusReason); // leaves the PID field untouched
        QCOMPARE(page.Tab()->ActiveSquadEdit(), SquadEdit::Pid);
        QCOMPARE(page.Nick()->text(), u"Vargling"_s);
        QTest::keyClick(page.Nick(), Qt::Key_End); // a key pressed in a field
        QCOMPARE(page.Tab()->ActiveSquadEdit(), SquadEdit::Nickname);
        // Enter adds, by the nickname.
        QTest::keyClick(page.Nick(), Qt::Key_Return);
        QCOMPARE(page.RosterRows(), (QList<TPIDNick>{{kVarglingPid, u"Vargling"_s}}));
        QCOMPARE(page.Tab()->ActiveSquadEdit(), SquadEdit::Pid);
    }

    // A service that fails tells nothing about the player: a warning, the fields as typed, nobody added.
    void failingServiceAddsNobody() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        quint16 closedPort = 0;
        {
            QTcpServer server;
            QVERIFY(server.listen(QHostAddress::LocalHost));
            closedPort = server.serverPort();
        }
        f.SetIni(kServerHostKey.toString(), u"http://127.0.0.1:%1/"_s.arg(closedPort));
        f.Start();
        const SquadPage page(f);
        for (QLineEdit *field : {page.Pid(), page.Nick()}) {
            page.Type(field, field == page.Pid() ? kVarglingPid : u"Vargling"_s);
            MessageBoxAnswers answers;
            page.Click(u"bbtnSquadAddPlayer"_s);
            QCOMPARE(answers.Texts(), QStringList{u"The stats service failed: connection refused"_s});
            QCOMPARE(field->text(), field == page.Pid() ? kVarglingPid : u"Vargling"_s);
            QVERIFY(page.RosterRows().isEmpty());
        }
    }

    // A generation the service fails says nothing about the players: the scoreboard keeps what it showed, and the
    // user hears the cause, as after a failed fetch.
    void failingServiceKeepsTheScoreboard() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.SetIni(u"Squad/45183207"_s, u"Vargr_Tallon"_s);
        f.SetIni(u"Squad/45902114"_s, u"Vargling"_s);
        f.Start();
        const SquadPage page(f);
        page.Generate();
        const QStringList headers = page.Headers();
        const QStringList nicks = page.Shown(u"nick"_s);
        const int rows = page.Scores()->topLevelItemCount();
        QCOMPARE(nicks, (QStringList{u"Vargr_Tallon"_s, u"Vargling"_s}));

        quint16 closedPort = 0;
        {
            QTcpServer server;
            QVERIFY(server.listen(QHostAddress::LocalHost));
            closedPort = server.serverPort();
        }
        StatsServiceConfig config = f.GetServices().stats.Config();
        config.baseUrl = u"http://127.0.0.1:%1/"_s.arg(closedPort);
        f.GetServices().stats.SetConfig(config);
        MessageBoxAnswers answers;
        page.Generate();
        QCOMPARE(answers.Texts(), QStringList{u"The stats service failed: connection refused"_s});
        QCOMPARE(page.Headers(), headers);
        QCOMPARE(page.Scores()->topLevelItemCount(), rows);
        QCOMPARE(page.Shown(u"nick"_s), nicks);
        QVERIFY(!page.Row(u"error"_s));
        QVERIFY(!f.Window().Loading()->isVisible());
    }

    void emptyRosterLeavesOnlyTheLabelColumn() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.SetIni(u"Squad/45902114"_s, u"Vargling"_s);
        f.Start();
        const SquadPage page(f);
        QVERIFY(!page.Tab()->findChild<QLabel *>(u"lblSquadEmpty"_s)->isHidden());
        page.Generate();
        QCOMPARE(page.Scores()->columnCount(), 2);
        QVERIFY(page.Tab()->findChild<QLabel *>(u"lblSquadEmpty"_s)->isHidden());
        page.Click(u"bbtnSquadMembersRemoveAll"_s);
        QVERIFY(!page.Button(u"bbtnSquadMembersGenerate"_s)->isEnabled());
        f.service.ClearRequests();
        QSignalSpy generated(page.Tab(), &SquadTab::SquadGenerated);
        page.Tab()->GenerateSquad();
        QCOMPARE(generated.count(), 1);
        QCOMPARE(page.Headers(), QStringList{u"Bfhq_2"_s});
        QCOMPARE(page.Scores()->topLevelItemCount(), 0);
        QVERIFY(f.service.Requests().isEmpty());
        // The empty scoreboard says what to do.
        QVERIFY(!page.Tab()->findChild<QLabel *>(u"lblSquadEmpty"_s)->isHidden());
    }

    // The buttons follow the roster and its selection; moves, sorts and removals are what the settings keep, and
    // the roster comes back at the next start.
    void rosterEditsAreKept() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.SetIni(u"Squad/100"_s, u"Charlie"_s);
        f.SetIni(u"Squad/200"_s, u"alpha"_s);
        f.SetIni(u"Squad/300"_s, u"Bravo"_s);
        f.Start();
        {
            const SquadPage page(f);
            QCOMPARE(page.RosterRows(),
                     (QList<TPIDNick>{{u"100"_s, u"Charlie"_s}, {u"200"_s, u"alpha"_s}, {u"300"_s, u"Bravo"_s}}));
            QCOMPARE(page.Enabled(), (QStringList{u"MembersRemoveAll"_s, u"MembersGenerate"_s}));
            page.Select({0});
            QCOMPARE(page.Enabled(),
                     (QStringList{u"MemberDown"_s, u"MembersRemove"_s, u"MembersRemoveAll"_s, u"MembersGenerate"_s}));
            page.Select({2});
            QCOMPARE(page.Enabled(),
                     (QStringList{u"MemberUp"_s, u"MembersRemove"_s, u"MembersRemoveAll"_s, u"MembersGenerate"_s}));

            page.Click(u"bbtnSquadMemberUp"_s);
            QCOMPARE(page.RosterRows(),
                     (QList<TPIDNick>{{u"100"_s, u"Charlie"_s}, {u"300"_s, u"Bravo"_s}, {u"200"_s, u"alpha"_s}}));
            QCOMPARE(page.Roster()->selectedItems(), QList<QTreeWidgetItem *>{page.Roster()->topLevelItem(1)});

            // The nickname column sorts as text, letter case ignored.
            page.Roster()->header()->sectionClicked(1);
            const QList<TPIDNick> sorted{{u"200"_s, u"alpha"_s}, {u"300"_s, u"Bravo"_s}, {u"100"_s, u"Charlie"_s}};
            QCOMPARE(page.RosterRows(), sorted);
            QCOMPARE(f.GetServices().settings.Squad().Members(), sorted);

            page.Select({0, 2});
            page.Click(u"bbtnSquadMembersRemove"_s);
            QCOMPARE(page.RosterRows(), (QList<TPIDNick>{{u"300"_s, u"Bravo"_s}}));
            QCOMPARE(page.Enabled(), (QStringList{u"MembersRemoveAll"_s, u"MembersGenerate"_s}));
        }
        f.Close();
        QCOMPARE(f.Ini()->value(u"Squad/300"_s).toString(), u"Bravo"_s);
        QVERIFY(!f.Ini()->contains(u"Squad/100"_s));

        f.Start();
        const SquadPage page(f);
        QCOMPARE(page.RosterRows(), (QList<TPIDNick>{{u"300"_s, u"Bravo"_s}}));
    }

    // The search dialog's choice goes into the fields, and the PID field is the one a new member goes by.
    void searchFillsTheFields() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        const SquadPage page(f);
        page.Type(page.Nick(), u"typed"_s);
        const ModalAnswer answer([](QWidget *dialog) {
            auto *search = dialog->findChild<QLineEdit *>(u"lblEdSearch"_s);
            auto *results = dialog->findChild<QListWidget *>(u"lbResults"_s);
            auto *ok = dialog->findChild<QPushButton *>(u"bbtnOk"_s);
            QVERIFY(search && results && ok);
            search->setText(u"Varg"_s);
            dialog->findChild<QPushButton *>(u"bbtnSearch"_s)->click();
            const QList<QListWidgetItem *> found = results->findItems(u"45902114=Vargling"_s, Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            results->setCurrentItem(found.constFirst());
            ok->click();
        });
        page.Click(u"bbtnSquadSearchMember"_s);
        QVERIFY(answer.Answered());
        QCOMPARE(page.Pid()->text(), kVarglingPid);
        QCOMPARE(page.Nick()->text(), u"Vargling"_s);
        QCOMPARE(page.Tab()->ActiveSquadEdit(), SquadEdit::Pid);
        QVERIFY(!page.Tab()->SquadEditsLocked());
        QVERIFY(page.RosterRows().isEmpty()); // nothing is added by the search
    }

    // While the members are fetched the window repaints and takes input, shows the loading panel with 10 steps per
    // member, and nothing that would fetch can be started.
    void windowStaysUsableWhileGenerating() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.SetIni(u"Squad/45183207"_s, u"Vargr_Tallon"_s);
        f.SetIni(u"Squad/45724406"_s, u"Ormr_Hvitr"_s);
        f.Start();
        const SquadPage page(f);
        f.service.SetDelay(150);
        LoadingPanel *loading = f.Window().Loading();
        QSignalSpy generated(page.Tab(), &SquadTab::SquadGenerated);
        bool sawBusyWindow = false;
        QTimer probe;
        probe.setInterval(10);
        connect(&probe, &QTimer::timeout, this, [&] {
            if (!loading->isVisible())
                return;
            probe.stop();
            sawBusyWindow = loading->Gauge()->maximum() == 20 && !f.Button(u"bbtnProfilGet"_s)->isEnabled() &&
                            !page.Button(u"bbtnSquadMembersGenerate"_s)->isEnabled() &&
                            !page.Button(u"bbtnSquadSearchMember"_s)->isEnabled() &&
                            QStringList{u"Vargr_Tallon"_s, u"Ormr_Hvitr"_s}.contains(
                                f.Window().findChild<QLabel *>(u"lblLoadingProfileNick"_s)->text());
            // A page change goes through meanwhile.
            f.Window().Pages()->setCurrentIndex(MainWindow::kInfosPage);
        });
        probe.start();
        page.Click(u"bbtnSquadMembersGenerate"_s);
        QTRY_COMPARE(generated.count(), 1);
        QVERIFY(sawBusyWindow);
        QCOMPARE(f.Window().Pages()->currentIndex(), int(MainWindow::kInfosPage));
        QVERIFY(!loading->isVisible());
        QCOMPARE(f.Window().findChild<QLabel *>(u"lblLoadingProfileNick"_s)->text(), QString());
        QVERIFY(f.Button(u"bbtnProfilGet"_s)->isEnabled());
        QVERIFY(page.Button(u"bbtnSquadMembersGenerate"_s)->isEnabled());
        QCOMPARE(page.Headers().mid(1), (QStringList{u"Vargr_Tallon"_s, u"Ormr_Hvitr"_s}));
    }

    // Every member found is published under its nickname; the first failed upload warns once and stops the rest
    // of the squad's uploads.
    void publishingStopsAtTheFirstFailedUpload() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        const auto ini = f.Ini();
        ini->setValue(u"FTP/Active"_s, 1);
        ini->setValue(u"FTP/JavaScript"_s, 1);
        ini->setValue(u"FTP/PHP"_s, 1);
        ini->setValue(u"FTP/XML"_s, 1);
        ini->setValue(u"FTP/Server"_s, u"127.0.0.1"_s);
        ini->setValue(u"Squad/45183207"_s, u"Vargr_Tallon"_s);
        ini->setValue(u"Squad/45846650"_s, u"Unknown"_s);
        ini->setValue(u"Squad/45902114"_s, u"Vargling"_s);
        ini->setValue(u"Squad/45724406"_s, u"Ormr_Hvitr"_s);
        ini->setValue(u"Order/Squad"_s, u"45846650/45183207/45902114/45724406"_s);
        ini->sync();
        f.ftp.failing.insert(u"sentrel_vargling.php"_s);
        f.Start();
        const SquadPage page(f);
        QCOMPARE(page.RosterRows().value(0).PID, kNobodyPid);
        MessageBoxAnswers answers;
        page.Generate();
        // The cause too, as the command line gives it.
        QCOMPARE(answers.Texts(),
                 QStringList{kUploadFailedText.toString() + u" (sentrel_vargling.php): 550 refused by the test"_s});
        QCOMPARE(f.ftp.FileNames(),
                 (QStringList{u"sentrel_vargr_tallon.js"_s, u"sentrel_vargr_tallon.php"_s,
                              u"sentrel_vargr_tallon.xml"_s, u"sentrel_vargling.js"_s, u"sentrel_vargling.php"_s}));
        QVERIFY(!f.Window().Loading()->isVisible());
    }
};

QTEST_MAIN(TestSquadTab)
#include "tst_squadtab.moc"
