/*
 * Drives the main window as a user would, typing a PID or nickname and pressing the get button,
 * and checks what a profile fetch leaves behind. Each test builds its own WindowFixture, writes
 * the ini values it needs before Start(), and then looks at the requests the sample service
 * received, the current stats document, the two drop-down lists, the loading panel, the recorded
 * sounds and the uploaded files. ClickGet() comes back once the fetch has ended, so checks follow
 * it directly, and whatever must happen during a fetch is hooked beforehand to a signal, a timer
 * or an upload callback. Expected message boxes work the same way: the answer object has to exist
 * before the action that opens the box, because the box blocks until it is answered.
 */
#include "base/services.h"
#include "base/settings.h"
#include "presentation/overview.h"
#include "presentation/twocolumndelegate.h"
#include "profile/curlftpuploader.h"
#include "profile/fetchworkflow.h"
#include "profile/profileboxwidget.h"
#include "profile/publisher.h"
#include "profile/publishrenderers.h"
#include "profile/statsarchive.h"
#include "profile/xmltab.h"
#include "shell/loadingpanel.h"
#include "shell/mainwindow.h"
#include "stats/statsclient.h"
#include "stats/statsdocument.h"
#include "tests/support/ftptestserver.h"
#include "tests/support/modalanswer.h"
#include "tests/support/windowfixture.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

const QString kFullPid = QString::fromLatin1(WindowFixture::kFullPid);
const QString kFullNick = QString::fromLatin1(WindowFixture::kFullNick);
const QString kEmptyPid = QString::fromLatin1(WindowFixture::kEmptyPid);
const QString kEmptyNick = QString::fromLatin1(WindowFixture::kEmptyNick);
const QString kHostilePid = QString::fromLatin1(WindowFixture::kHostilePid);

// Texts in list order, so a comparison with a QStringList checks content, order and absence of
// duplicates at once.
QStringList Items(const QComboBox *combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

// The query value of `name` in the first request the service received.
QString FirstQueryValue(const SampleStatsService &service, const QString &name) {
    // constFirst() must not be called on an empty list. With no request the result is an empty
    // string, so the caller's check fails instead of the program stopping.
    if (service.Requests().isEmpty())
        return {};
    // FullyDecoded turns the percent escapes back into characters, so a nickname with special
    // characters can be compared with the text as typed.
    return QUrlQuery(service.Requests().constFirst().url).queryItemValue(name, QUrl::FullyDecoded);
}

// Only the path is searched, without regard to case; a match in the query does not count.
int CountRequests(const SampleStatsService &service, const QString &pathPart) {
    int count = 0;
    for (const RecordedRequest &request : service.Requests())
        count += request.url.path().contains(pathPart, Qt::CaseInsensitive) ? 1 : 0;
    return count;
}

// A warning the window showed, with what was playing as it opened.
struct Warning {
    QString text;
    QString playing;
};

// The returned object holds references to both arguments, so they must outlive it: declare the
// Warning before the answer, as locals are destroyed in reverse order. If no dialog opens, both
// texts stay empty, which the closing tests use to show that there was no warning.
std::unique_ptr<ModalAnswer> AnswerWarning(WindowFixture &f, Warning &warning) {
    return std::make_unique<ModalAnswer>([&f, &warning](QWidget *dialog) {
        // Read before the button is pressed, because the code that opened the dialog goes on once
        // it closes and may change what is playing.
        warning.playing = f.Playing();
        ModalAnswer::Press(QMessageBox::Ok, &warning.text)(dialog);
    });
}

// Reads the nickname out of the document itself and not from the window, so it tells whose stats
// are current whatever the fields show. It is empty when no player has been loaded.
QString Nick(const StatsDocument &document) {
    return GetStatValue(document, piInfos, u"nick"_s);
}

// Publishing on, with the switches given, to a server on 127.0.0.1; the password is in the keyring.
void PublishTo(WindowFixture &f, quint16 port, bool javaScript, bool php, bool xml) {
    // The tests call this before Start(). A test that wants a different value sets it again
    // afterwards, as nothingPublishedWhenInactive does with FTP/Active.
    const auto ini = f.Ini();
    ini->setValue(u"FTP/Active"_s, 1);
    ini->setValue(u"FTP/JavaScript"_s, javaScript ? 1 : 0);
    ini->setValue(u"FTP/PHP"_s, php ? 1 : 0);
    ini->setValue(u"FTP/XML"_s, xml ? 1 : 0);
    ini->setValue(u"FTP/Server"_s, u"127.0.0.1"_s);
    ini->setValue(u"FTP/Port"_s, port);
    ini->setValue(u"FTP/Username"_s, u"publisher"_s);
    ini->setValue(u"FTP/Path"_s, u"/www"_s);
    ini->setValue(u"FTP/InKeyring"_s, 1);
    f.keyring.secrets.insert(u"FTP"_s, u"Pw-keyring-77"_s);
}

// The loading panel as an upload saw it.
struct PanelDuringUpload {
    bool visible = false;
    QString caption;
    QString nick;
    bool gaugeShown = true;
};

// Taken as a copy of plain values, so that a look made in the middle of an upload can still be
// checked after the panel has changed back or been hidden.
PanelDuringUpload LookAtPanel(const WindowFixture &f) {
    const auto *panel = f.Window().Loading();
    // The gauge is asked with isVisibleTo(panel) and not isVisible(), because a child of a hidden
    // panel is never visible. This way the gauge's own state can still be read after the upload,
    // when the panel is hidden again.
    return {panel->isVisible(), panel->findChild<QLabel *>(u"lblLoad"_s)->text(),
            panel->findChild<QLabel *>(u"lblLoadingProfileNick"_s)->text(),
            panel->findChild<QProgressBar *>(u"gLoad"_s)->isVisibleTo(panel)};
}

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which fill the table of
// rows for the slot of the same name. The slot then runs once per row, with a new fixture each
// time, so no row depends on the lists or settings left by another.
class TestFetchWorkflow final : public QObject {
    Q_OBJECT

private slots:
    void fetchByPid() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        f.Type(f.PidField(), kFullPid);
        f.ClickGet();

        QCOMPARE(FirstQueryValue(f.service, u"pid"_s), kFullPid);
        QVERIFY(f.XmlView()->toPlainText().contains(u"<nick>Vargr_Tallon</nick>"_s));
        // The view must show the very text of the current document, not a reformatted copy of it.
        QCOMPARE(f.XmlView()->toPlainText(), f.GetServices().current.Text());
        QCOMPARE(Nick(f.GetServices().current), kFullNick);
        QCOMPARE(Items(f.PidField()), QStringList{kFullPid});
        // Only the PID was typed; the nickname in the second list and in its field comes from the
        // fetched stats.
        QCOMPARE(Items(f.NickField()), QStringList{kFullNick});
        QCOMPARE(f.NickField()->currentText(), kFullNick);

        // Gauge: 60 for the infos, 10 for each of the four other kinds, 1 before the fill and 1 as it starts.
        auto *gauge = f.Window().findChild<QProgressBar *>(u"gLoad"_s);
        QCOMPARE(gauge->maximum(), 250);
        // 60 + 4 × 10 + 1 + 1 = 102. This is a lower bound only, since filling the pages moves the
        // gauge further by an amount that is not fixed here.
        QVERIFY2(gauge->value() >= 102, qPrintable(QString::number(gauge->value())));
        QVERIFY(!f.Window().Loading()->isVisible());

        // The looping loading sound, stopped at the end.
        const QString loading = f.SoundFile(u"Sound\\Hud\\lowOnTickets.wav"_s);
        const auto &calls = f.sounds.Calls();
        const auto started =
            std::find_if(calls.cbegin(), calls.cend(), [&](const auto &call) { return call.filePath == loading; });
        // Checked before `started` is dereferenced, as find_if gives the end iterator when the
        // sound was never played.
        QVERIFY(started != calls.cend());
        QVERIFY(started->loop);
        // StopAll has to be the very last call, so no sound is started after the loop has been
        // stopped.
        QCOMPARE(calls.constLast().kind, RecordingSoundPlayer::Call::Kind::StopAll);
        QVERIFY(!f.sounds.Playing());
    }

    // The gauge moves as each request ends, in whatever order the replies come: 30 for each of the two of the
    // player information, 10 for each other kind. When a kind is read, at least its requests and those of the kinds
    // before it have ended.
    void gaugeFollowsTheReplies_data() {
        // The set of kinds travels through the table as its plain bit value and is rebuilt with
        // FromBits() in the test.
        QTest::addColumn<unsigned>("kinds");
        QTest::addColumn<QList<int>>("gauge"); // at least its value as each kind is read
        // Running sums in the order the kinds are read: the player information gives 60, then 70,
        // 80, 90 and 100 as the four others add 10 each. Without the player information, as in the
        // next row, the sum starts at 10.
        QTest::addRow("all five") << TPlayersInfos::All().Bits() << QList<int>{60, 70, 80, 90, 100};
        QTest::addRow("rank only") << TPlayersInfos{piRank}.Bits() << QList<int>{10};
        QTest::addRow("unlocks and leaderboard")
            << TPlayersInfos{piUnlocks, piLeaderBoard}.Bits() << QList<int>{10, 20};
        QTest::addRow("infos and rank") << TPlayersInfos{piInfos, piRank}.Bits() << QList<int>{60, 70};
    }

    void gaugeFollowsTheReplies() {
        QFETCH(unsigned, kinds);
        QFETCH(QList<int>, gauge);
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        TBF2 &stats = f.GetServices().stats;
        // Has to be set before the fetch, which asks only for the kinds in this set.
        stats.SetPlayerInfos(TPlayersInfos::FromBits(kinds));
        const auto *bar = f.Window().findChild<QProgressBar *>(u"gLoad"_s);
        QVERIFY(bar);
        QList<int> values;
        // Notes the gauge each time a kind has been read. As RequestDone is expected once per
        // kind, `values` should end with one entry for each entry of `gauge`.
        connect(&stats, &TBF2::RequestDone, this, [&values, bar] { values << bar->value(); });
        f.Type(f.PidField(), kFullPid);
        f.ClickGet();
        // Also protects the loop below, which reads both lists with the same index.
        QCOMPARE(values.size(), gauge.size());
        // Each value lies in a range because replies to later kinds may already be in. With all
        // five kinds, the second value may be anything from 70, when only the first two kinds have
        // ended, to 100, when every request has.
        for (qsizetype kind = 0; kind < gauge.size(); ++kind)
            QVERIFY2(values.at(kind) >= gauge.at(kind) && values.at(kind) <= gauge.constLast(),
                     qPrintable(u"%1 as kind %2 is read"_s.arg(values.at(kind)).arg(kind)));
        // By the time the last kind is read nothing is outstanding, so here the value is exact:
        // 100 for all five kinds, 10 for the rank alone.
        QCOMPARE(values.constLast(), gauge.constLast());
        // The maximum does not shrink with the number of kinds asked for.
        QCOMPARE(bar->maximum(), 250);
    }

    // Fetches a player with full stats and then one with empty stats in the same window. A value
    // that the second fill failed to overwrite would still be that of the first player.
    void fetchFillsTheOverviewAndLeavesNothingOfThePreviousPlayer() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        const auto *rank = f.Window().findChild<QLineEdit *>(u"edCurrentRank"_s);
        const auto *info = f.Window().findChild<QTreeWidget *>(u"lvBFHQ_1_personalinfo"_s);
        const auto *kit = f.Window().findChild<QLabel *>(u"lblMostPlayedKit"_s);
        QVERIFY(rank && info && kit);

        f.Type(f.PidField(), kFullPid);
        f.ClickGet();
        QCOMPARE(rank->text(), RankName(12, f.GetServices().catalogue));
        QCOMPARE(info->topLevelItemCount(), 8);
        QVERIFY(!kit->text().isEmpty());
        // The same cell is read again after the second fetch, where it must have gone from 71842
        // to 0 and not kept the old number.
        QCOMPARE(StatRowOf(info->topLevelItem(0)).values.value(0), u"71842"_s);
        // Rows and pictures of the fill also move the gauge, past what the requests gave.
        QVERIFY(f.Window().findChild<QProgressBar *>(u"gLoad"_s)->value() > 102);

        f.Type(f.PidField(), kEmptyPid);
        f.ClickGet();
        QCOMPARE(Nick(f.GetServices().current), kEmptyNick);
        QCOMPARE(rank->text(), RankName(0, f.GetServices().catalogue));
        // Still 8 and not 16: the second fill replaces the rows instead of adding to them.
        QCOMPARE(info->topLevelItemCount(), 8);
        QCOMPARE(StatRowOf(info->topLevelItem(0)).values.value(0), u"0"_s);
        QVERIFY(StatRowOf(info->topLevelItem(3)).values.value(1).isEmpty()); // no role shares without role times
    }

    void fetchByNickname_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pid");
        QTest::addColumn<QString>("nick");
        QTest::addRow("plain") << kFullNick << kFullPid << kFullNick;
        QTest::addRow("hostile characters")
            << WindowFixture::HostileNick() << kHostilePid << WindowFixture::HostileNick();
    }

    void fetchByNickname() {
        QFETCH(QString, typed);
        QFETCH(QString, pid);
        QFETCH(QString, nick);
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        f.Type(f.NickField(), typed);
        f.PressEnter(f.NickField());

        // The service must receive the name exactly as typed. For the hostile row this means that
        // characters with a meaning in a URL were escaped on the way out.
        QCOMPARE(FirstQueryValue(f.service, u"nick"_s), typed);
        QCOMPARE(f.Window().ProfileBox()->ActiveProfileBox(), ProfileField::Nickname);
        QCOMPARE(Nick(f.GetServices().current), nick);
        // The PID was never typed. It is read from the fetched document first, and the next check
        // shows that it also reached the PID field.
        QCOMPARE(GetStatValue(f.GetServices().current, piInfos, u"pid"_s), pid);
        QCOMPARE(f.PidField()->currentText(), pid);
        QCOMPARE(Items(f.NickField()), QStringList{nick});
    }

    // A first fetch succeeds so that there is something to lose; the second one asks for a PID the
    // service does not know. View, document and both lists must then be just as the first fetch
    // left them.
    void unknownPidKeepsThePreviousPlayer() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        f.Type(f.PidField(), kFullPid);
        f.ClickGet();
        const QString shown = f.XmlView()->toPlainText();
        QVERIFY(!shown.isEmpty());

        Warning warning;
        const auto answer = AnswerWarning(f, warning);
        f.Type(f.PidField(), u"99999999"_s);
        f.ClickGet();

        QCOMPARE(warning.text, u"Can't get datas for this user"_s);
        // The warning sound must already be the one playing when the box opens, and no longer the
        // loading loop.
        QVERIFY2(f.IsCough(warning.playing), qPrintable(warning.playing));
        QCOMPARE(f.XmlView()->toPlainText(), shown);
        QCOMPARE(Nick(f.GetServices().current), kFullNick);
        // The unknown PID stays out of the list, although it was typed and asked for.
        QCOMPARE(Items(f.PidField()), QStringList{kFullPid});
        QCOMPARE(Items(f.NickField()), QStringList{kFullNick});
        // The focus is back in the field used for the search, so the user can correct the entry at
        // once.
        QVERIFY(f.HasFocus(f.PidField()));
        QVERIFY(!f.sounds.Playing());
    }

    // A failing service is no missing player, and a snapshot with failed sections is shown with what arrived, told,
    // and never saved as a whole one.
    void failingServiceIsTold_data() {
        QTest::addColumn<QString>("pid");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QString>("shownNick"); // empty: nobody shown
        QTest::addColumn<QList<int>>("failedSections");
        QTest::addColumn<int>("saved");
        // When every reply fails there is one warning, nobody is shown, and the list of failed
        // sections stays empty, unlike in the next row, where part of the player arrived.
        QTest::addRow("database offline on every reply")
            << u"45930017"_s << QStringList{u"The stats service failed: Stats Database Offline"_s} << QString()
            << QList<int>() << 0;
        QTest::addRow("database offline on awards and unlocks")
            << u"45930025"_s
            << QStringList{u"The stats service failed: Stats Database Offline (awards, unlocks)\nShown is what "
                           u"arrived. This snapshot is incomplete, so it is neither saved nor published."_s}
            << u"Brandr_Halfdan"_s << QList<int>{piAwards, piUnlocks} << 0;
        QTest::addRow("a whole snapshot") << kFullPid << QStringList() << kFullNick << QList<int>() << 1;
    }

    void failingServiceIsTold() {
        QFETCH(QString, pid);
        QFETCH(QStringList, warnings);
        QFETCH(QString, shownNick);
        QFETCH(QList<int>, failedSections);
        QFETCH(int, saved);
        WindowFixture f;
        QVERIFY(f.IsReady());
        // On for each row, so the missing file in the first two rows is due to the failure and not
        // to the option being off.
        f.SetIni(u"AutoSave"_s, 1);
        f.Start();
        // Answers each box with Ok and collects the texts. Comparing the whole list below
        // therefore also catches a second warning, or one in the row that expects none.
        MessageBoxAnswers boxes(QMessageBox::Ok);
        f.Type(f.PidField(), pid);
        f.ClickGet();

        QCOMPARE(boxes.Texts(), warnings);
        QCOMPARE(Nick(f.GetServices().current), shownNick);
        if (!shownNick.isEmpty())
            QCOMPARE(f.XmlView()->toPlainText(), f.GetServices().current.Text());
        QList<int> failed;
        for (const SectionFailure &section : f.Window().Fetcher().FailedSections())
            failed.append(section.kind);
        QCOMPARE(failed, failedSections);
        // Whole here means that no section was noted as failed. It is also true when nothing
        // arrived at all, so on its own it does not tell that a player is shown.
        QCOMPARE(f.Window().Fetcher().IsSnapshotWhole(), failedSections.isEmpty());
        QCOMPARE(QDir(f.Path(u"saves"_s)).entryList(QDir::Files).size(), saved);
    }

    // The profile's own promotion notice is read unless the option leaves it unread; then no notice is shown.
    void rankNoticeOption_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("rankRequests");
        QTest::addRow("read") << 1 << 1;
        QTest::addRow("left unread") << 0 << 0;
    }

    void rankNoticeOption() {
        QFETCH(int, option);
        QFETCH(int, rankRequests);
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.SetIni(u"RankNotice"_s, option);
        f.Start();
        f.Type(f.PidField(), kFullPid);
        f.ClickGet();
        // With the option at 0 the rank request is not sent at all; the section being null in the
        // document follows from that, and the rest of the player still arrives.
        QCOMPARE(CountRequests(f.service, u"getrankinfo"_s), rankRequests);
        QCOMPARE(f.GetServices().current.Section(piRank).isNull(), rankRequests == 0);
        QCOMPARE(Nick(f.GetServices().current), kFullNick);
        if (rankRequests == 0)
            QCOMPARE(f.Window().findChild<QPlainTextEdit *>(u"mHUD_HUD_NEW_UNLOCK"_s)->toPlainText(), QString());
    }

    void unknownNicknameWarns() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        Warning warning;
        const auto answer = AnswerWarning(f, warning);
        f.Type(f.NickField(), u"Nobody_Here"_s);
        f.PressEnter(f.NickField());
        QCOMPARE(warning.text, u"Can't get datas for this user"_s);
        // No player was loaded before, so after the failed search there is still no current
        // document, and the name typed has not joined the list.
        QVERIFY(!f.GetServices().current.IsActive());
        QCOMPARE(f.NickField()->count(), 0);
        QVERIFY(f.HasFocus(f.NickField()));
    }

    // A fetch waits for its replies while events keep running, so other code can call
    // FetchProfile() in the middle of it. This test does so from two places, as the service
    // receives a request and from a timer, and expects each such call to be ignored.
    void noSecondFetchWhileOneRuns() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        FetchWorkflow &fetcher = f.Window().Fetcher();
        QSignalSpy finished(&fetcher, &FetchWorkflow::FetchFinished);
        // Timers and sockets run while the fetch waits; anything of them that asks for a fetch is refused.
        int asked = 0;
        connect(&f.service, &SampleStatsService::RequestReceived, this, [&] {
            // Counts the attempts, so that the test cannot pass merely because the signal never
            // came.
            ++asked;
            QVERIFY(fetcher.IsRunning());
            fetcher.FetchProfile();
        });
        // And a timer due at a gauge step, which lets pending events run outside any reply wait.
        int ticks = 0;
        connect(&f.GetServices().stats, &TBF2::RequestDone, this, [&] {
            QTimer::singleShot(0, this, [&] {
                // Only ticks that land while the fetch is still running count, since only those
                // try to start a second one inside the first.
                ticks += fetcher.IsRunning() ? 1 : 0;
                fetcher.FetchProfile();
            });
        });
        f.Type(f.PidField(), kFullPid);
        f.ClickGet();
        // More than 5 means all six requests of a full fetch: two for the player information and
        // one for each of the four other kinds.
        QVERIFY(asked > 5);
        QVERIFY(ticks > 0);
        // A nested fetch that got through would show up here as a second end signal, and below as
        // a second rank request.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(CountRequests(f.service, u"getrankinfo"_s), 1);
        QVERIFY(!fetcher.IsRunning());
    }

    void bothFieldsEmpty() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        Warning warning;
        const auto answer = AnswerWarning(f, warning);
        f.ClickGet();
        QCOMPARE(warning.text, u"Please, enter a nickname or a PID"_s);
        QVERIFY2(f.IsCough(warning.playing), qPrintable(warning.playing));
        // The empty fields are noticed before anything is sent.
        QVERIFY(f.service.Requests().isEmpty());
        QVERIFY(f.HasFocus(f.PidField()));
        QVERIFY(!f.Window().Loading()->isVisible());
    }

    // The field typed in last is the active one and decides whether the search goes by PID or by
    // nickname. Only when it is empty is the other one used.
    void activeFieldRules_data() {
        QTest::addColumn<QString>("pidText");
        QTest::addColumn<QString>("nickText");
        QTest::addColumn<bool>("nickLast"); // the nickname field was the last one typed in
        QTest::addColumn<QString>("query"); // what the first request asks by
        QTest::addColumn<bool>("nickActiveAfter");
        // Typing a PID and clicking the get button leaves the field, which makes it the active one.
        QTest::addRow("typed pid, then get") << kFullPid << kEmptyNick << false << u"pid"_s << false;
        QTest::addRow("typed nick, then get") << kFullPid << kEmptyNick << true << u"nick"_s << true;
        // Falling back changes the query but not the active field: the PID is what gets sent, yet
        // the nickname field is still the active one afterwards.
        QTest::addRow("empty active nick falls back on the pid") << kFullPid << QString() << true << u"pid"_s << true;
        QTest::addRow("empty active pid falls back on the nick")
            << QString() << kFullNick << false << u"nick"_s << false;
    }

    void activeFieldRules() {
        QFETCH(QString, pidText);
        QFETCH(QString, nickText);
        QFETCH(bool, nickLast);
        QFETCH(QString, query);
        QFETCH(bool, nickActiveAfter);
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        // The table says which field comes last, so the typing order is built from that. With
        // nickLast set, the PID is typed first and the nickname second.
        QComboBox *first = nickLast ? f.PidField() : f.NickField();
        QComboBox *last = nickLast ? f.NickField() : f.PidField();
        f.Type(first, first == f.PidField() ? pidText : nickText);
        f.Type(last, last == f.PidField() ? pidText : nickText);
        f.ClickGet();
        // Only the name of the query parameter matters here: the request carries `pid` or `nick`
        // according to how the search was made.
        QVERIFY(!FirstQueryValue(f.service, query).isEmpty());
        QCOMPARE(f.Window().ProfileBox()->ActiveProfileBox(),
                 nickActiveAfter ? ProfileField::Nickname : ProfileField::Pid);
    }

    void pidFieldIsTrimmedWhenLeft() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        // Two spaces before and one after. Clicking the get button moves the focus away, and the
        // blanks must be gone both from the field and from the query sent.
        f.Type(f.PidField(), u"  "_s + kFullPid + u" "_s);
        f.ClickGet();
        QCOMPARE(f.PidField()->currentText(), kFullPid);
        QCOMPARE(FirstQueryValue(f.service, u"pid"_s), kFullPid);
    }

    // Three fetches for two players: the first one by PID, the same one by nickname, then another
    // by PID. The lists must end with two entries each, in the order in which the players were
    // first fetched.
    void listsRememberedWithoutDuplicates() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        f.Type(f.PidField(), kFullPid);
        f.ClickGet();
        // Forgets the first fetch, so that the count below covers the second one only.
        f.service.ClearRequests();
        f.Type(f.NickField(), kFullNick);
        f.PressEnter(f.NickField());
        // The player asked for again is fetched once.
        QCOMPARE(CountRequests(f.service, u"getrankinfo"_s), 1);
        f.Type(f.PidField(), kEmptyPid);
        f.ClickGet();

        QCOMPARE(Items(f.PidField()), (QStringList{kFullPid, kEmptyPid}));
        QCOMPARE(Items(f.NickField()), (QStringList{kFullNick, kEmptyNick}));
        // The player fetched last is selected in both lists, at the same index, because the lists
        // are kept in step.
        QCOMPARE(f.PidField()->currentIndex(), 1);
        QCOMPARE(f.NickField()->currentIndex(), 1);
        const Settings &settings = f.GetServices().settings;
        QCOMPARE(settings.PIDs().Count(), 2);
        // Both lists store the pair of PID and nickname, so either entry is enough to find the
        // other half.
        QCOMPARE(settings.PIDs().Item(1), (TPIDNick{kEmptyPid, kEmptyNick}));
        QCOMPARE(settings.Nicknames().Item(0), (TPIDNick{kFullPid, kFullNick}));
        QCOMPARE(settings.Nicknames().Selected(), 1);
    }

    void choosingAnEntrySelectsTheSameProfile() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        // Two fetches give two entries, with the second one selected, so that the Up key below has
        // an entry to move to.
        for (const QString &pid : {kFullPid, kEmptyPid}) {
            f.Type(f.PidField(), pid);
            f.ClickGet();
        }
        f.NickField()->setFocus();
        QTest::keyClick(f.NickField(), Qt::Key_Up);
        QCOMPARE(f.NickField()->currentText(), kFullNick);
        // Moving in the nickname list moves the PID list along with it, in the window and in the
        // settings.
        QCOMPARE(f.PidField()->currentText(), kFullPid);
        QCOMPARE(f.Window().statusBar()->currentMessage(), kFullPid + u" : "_s + kFullNick);
        QCOMPARE(f.GetServices().settings.PIDs().Selected(), 0);
        QCOMPARE(f.GetServices().settings.Nicknames().Selected(), 0);
    }

    void clearListAsksFirst() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        f.Type(f.PidField(), kFullPid);
        f.ClickGet();
        // The refusal comes first: it has to leave the one entry in place, which the second pass
        // then really deletes. In the other order the refusal would have nothing to protect.
        for (const bool yes : {false, true}) {
            QString question;
            const ModalAnswer answer([&](QWidget *dialog) {
                auto *box = qobject_cast<QMessageBox *>(dialog);
                QVERIFY(box);
                // The captions are the program's own words and not the standard ones, while the
                // buttons keep their standard roles.
                QCOMPARE(box->button(QMessageBox::Yes)->text(), u"Affirmative"_s);
                QCOMPARE(box->button(QMessageBox::No)->text(), u"Negative"_s);
                ModalAnswer::Press(yes ? QMessageBox::Yes : QMessageBox::No, &question)(dialog);
            });
            f.Button(u"bbtnProfilNickClear"_s)->click();
            QVERIFY(answer.Answered());
            QCOMPARE(question, u"Delete"_s);
            QCOMPARE(f.NickField()->count(), yes ? 0 : 1);
            QCOMPARE(f.GetServices().settings.Nicknames().Count(), yes ? 0 : 1);
            // Clearing empties the list but leaves the text in the edit field, after Yes as well
            // as after No.
            QCOMPARE(f.NickField()->currentText(), kFullNick);
        }
        // Each list has its own clear button, so the PIDs are untouched.
        QCOMPARE(f.PidField()->count(), 1);
    }

    void autoSaveNamesTheFileAfterThePlayer() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.SetIni(u"AutoSave"_s, 1);
        f.Start();
        f.Type(f.PidField(), kHostilePid);
        f.ClickGet();
        const QStringList saved = QDir(f.Path(u"saves"_s)).entryList(QDir::Files);
        QCOMPARE(saved.size(), 1);
        // The name begins with the player's nickname, made fit for a file name but with its
        // capitals and accented letters kept. The names of published files differ in that A to Z
        // are lowered there.
        QVERIFY2(saved.constFirst().startsWith(u"Måns_&_Ñandú_"_s), qPrintable(saved.constFirst()));
        QVERIFY(saved.constFirst().endsWith(u".xml"_s));
        const ArchiveResult read = ReadArchiveFile(f.Path(u"saves/"_s + saved.constFirst()));
        QVERIFY(read.ok);
        // Reading the file back gives the same text as the view, accented letters included.
        QCOMPARE(read.text, f.XmlView()->toPlainText());
    }

    void autoSaveFallsBackOnTheProgramFolder() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.SetIni(u"AutoSave"_s, 1);
        // This folder does not exist, while the next line creates the one to fall back on.
        f.SetIni(u"AutoSavePath"_s, f.Path(u"gone"_s));
        QVERIFY(QDir().mkpath(f.Path(u"program"_s)));
        f.Start();
        f.Type(f.PidField(), kFullPid);
        f.ClickGet();
        const QStringList saved = QDir(f.Path(u"program"_s)).entryList(QDir::Files);
        QCOMPARE(saved.size(), 1);
        QVERIFY(saved.constFirst().startsWith(kFullNick + u'_'));
        // The fallback is not for this one save only: the option itself now names the program
        // folder. The missing folder is not created either.
        QCOMPARE(f.GetServices().settings.Options().autoSavePath, f.Path(u"program"_s));
        QVERIFY(!QFileInfo::exists(f.Path(u"gone"_s)));
    }

    void autoRefreshRestartsAfterAFetch_data() {
        QTest::addColumn<bool>("autoRefresh");
        QTest::addRow("on") << true;
        QTest::addRow("off") << false;
    }

    void autoRefreshRestartsAfterAFetch() {
        QFETCH(bool, autoRefresh);
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.SetIni(u"AutoRefresh"_s, autoRefresh ? 1 : 0);
        f.Start();
        auto *timer = f.Window().findChild<QTimer *>(u"tmrAutoRefresh"_s);
        QVERIFY(timer);
        // 3,600,000 ms is one hour.
        QCOMPARE(timer->interval(), 3600000);
        // Even with the option on, starting the window does not start the timer. It takes a fetch
        // to do that.
        QVERIFY(!timer->isActive());
        f.Type(f.PidField(), kFullPid);
        f.ClickGet();
        QCOMPARE(timer->isActive(), autoRefresh);
    }

    void loadGoodFile() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.SetIni(u"AutoRefresh"_s, 1);
        f.Start();
        f.Type(f.PidField(), kFullPid);
        f.ClickGet();
        auto *timer = f.Window().findChild<QTimer *>(u"tmrAutoRefresh"_s);
        // The timer has to be running first, or the check that loading a file stops it would prove
        // nothing.
        QVERIFY(timer->isActive());

        // An older version's file: Windows-1252, CR LF.
        const QString path = f.Path(u"old.xml"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // \xF6 is the letter ö in Windows-1252 and is not valid UTF-8 by itself. The hexadecimal
        // escape ends before the r, which is no hexadecimal digit.
        file.write("<?xml version=\"1.0\"?>\r\n<stats>\r\n  <infos>\r\n    <pid>123</pid>\r\n"
                   "    <nick>J\xF6rg</nick>\r\n  </infos>\r\n</stats>\r\n");
        // Writes out what is still buffered, so that the load reads the whole file.
        file.close();
        // Takes the place of the file dialog, which would otherwise wait for a user. `path` is
        // held by reference and is still alive when the button is clicked.
        f.Window().findChild<XmlTab *>(u"tsXML"_s)->SetLoadFileChooser([&path](const QString &) { return path; });
        f.Button(u"bbtnXMLLoad"_s)->click();

        QVERIFY(!timer->isActive());
        QCOMPARE(f.PidField()->currentText(), u"123"_s);
        QCOMPARE(f.NickField()->currentText(), u"Jörg"_s);
        QCOMPARE(Nick(f.GetServices().current), u"Jörg"_s);
        QVERIFY(f.XmlView()->toPlainText().contains(u"<nick>Jörg</nick>"_s));
        // Nothing of the loaded file joins the lists.
        QCOMPARE(Items(f.PidField()), QStringList{kFullPid});
    }

    void loadBadFile() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        f.Type(f.PidField(), kFullPid);
        f.ClickGet();
        const QString path = f.Path(u"bad.xml"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The nick element is never closed, so the end tag of infos does not match and the
        // document is not well formed.
        file.write("<stats><infos><nick>broken</infos>");
        file.close();

        Warning warning;
        const auto answer = AnswerWarning(f, warning);
        f.Window().Fetcher().LoadStatsFile(path);
        QCOMPARE(warning.text, u"Bad XML file :"_s);
        QVERIFY2(f.IsCough(warning.playing), qPrintable(warning.playing));
        // The view shows the broken text as it is, so it can be looked at, while the current
        // document and the fields stay with the player fetched before. After a bad load the view
        // and the current document therefore differ.
        QCOMPARE(f.XmlView()->toPlainText(), u"<stats><infos><nick>broken</infos>"_s);
        QCOMPARE(Nick(f.GetServices().current), kFullNick);
        QCOMPARE(f.PidField()->currentText(), kFullPid);
        QVERIFY(!f.Window().Loading()->isVisible());
    }

    void autoLoadAtStartUp() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        {
            // The block lets go of `ini` before Start(), when the window reads the settings.
            const auto ini = f.Ini();
            ini->setValue(u"AutoLoad"_s, 1);
            ini->setValue(u"PIDs/"_s + kEmptyPid, kEmptyNick);
            ini->setValue(u"PIDs/"_s + kFullPid, kFullNick);
            // The order key fixes the positions in the list: the empty player is 0 and the full
            // one is 1.
            ini->setValue(u"Order/PIDs"_s, kEmptyPid + u'/' + kFullPid);
            // Counted from 0, so this selects the second entry, kFullPid. The request checked
            // below shows that the stored selection is used, not simply the first entry.
            ini->setValue(u"PID"_s, 1);
        }
        f.Start();
        QCOMPARE(FirstQueryValue(f.service, u"pid"_s), kFullPid);
        QCOMPARE(Nick(f.GetServices().current), kFullNick);
        QCOMPARE(f.Window().ProfileBox()->ActiveProfileBox(), ProfileField::Pid);
    }

    // Automatic loading is on but no PID is stored, so starting up must send nothing.
    void noAutoLoadWithoutAPid() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.SetIni(u"AutoLoad"_s, 1);
        f.Start();
        QVERIFY(f.service.Requests().isEmpty());
        QVERIFY(!f.GetServices().current.IsActive());
    }
    // A slow service: while the first request waits, the window switches pages at once, and nothing that could
    // start a second fetch is on; a click on the get button starts nothing, during the fetch or after it.
    void windowTakesInputDuringASlowFetch() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        FetchWorkflow &fetcher = f.Window().Fetcher();
        QSignalSpy finished(&fetcher, &FetchWorkflow::FetchFinished);
        QTabWidget *pages = f.Window().Pages();
        QToolButton *get = f.Button(u"bbtnProfilGet"_s);
        const QStringList busyButtons = {u"bbtnProfilGet"_s, u"bbtnSearchNickname"_s, u"bbtnProfilPIDClear"_s,
                                         u"bbtnProfilNickClear"_s, u"bbtnXMLLoad"_s};
        // Two seconds keep the first reply away long enough for the checks made 50 ms after the
        // request.
        f.service.SetDelay(2000);
        bool checked = false;
        connect(&f.service, &SampleStatsService::RequestReceived, this, [&](int index) {
            // Only the first request starts the checks, so they run once.
            if (index != 0)
                return;
            // The signal comes from inside the service. The short timer puts the checks after it,
            // when the fetch is waiting for its replies and the event loop is running.
            QTimer::singleShot(50, this, [&] {
                QVERIFY(fetcher.IsRunning());
                QTabBar *tabs = pages->tabBar();
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(MainWindow::kStatisticsPage).center());
                QCOMPARE(pages->currentIndex(), int(MainWindow::kStatisticsPage));
                for (const QString &name : busyButtons)
                    QVERIFY2(!f.Button(name)->isEnabled(), qPrintable(name));
                // Both ways of starting a fetch are tried, the disabled button and the Enter key
                // in the PID field. Neither may have an effect now or be kept for later.
                QTest::mouseClick(get, Qt::LeftButton);
                f.PressEnter(f.PidField());
                f.service.SetDelay(0);
                // Reached only if none of the checks above gave up, as a failed QVERIFY merely
                // leaves the lambda and not the test function.
                checked = true;
            });
        });
        f.Type(f.PidField(), kFullPid);
        f.ClickGet();
        QVERIFY(checked);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(Nick(f.GetServices().current), kFullNick);
        for (const QString &name : busyButtons)
            QVERIFY2(f.Button(name)->isEnabled(), qPrintable(name));
        const qsizetype requests = f.service.Requests().size();
        // Lets the event loop run for a while, so that a click or key press held back during the
        // fetch would now start a second one and change the two counts.
        QTest::qWait(200);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(f.service.Requests().size(), requests);
        QCOMPARE(CountRequests(f.service, u"getrankinfo"_s), 1);
    }

    // Closing while the service is slow ends the fetch at once, without a warning, sends nothing more, and still
    // saves the lists.
    void closingDuringAFetchEndsItAndSavesTheLists() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        // A complete fetch first, so that there is an entry in the lists whose saving can be
        // checked after the close.
        f.Type(f.PidField(), kEmptyPid);
        f.ClickGet();
        QCOMPARE(Nick(f.GetServices().current), kEmptyNick);

        f.service.ClearRequests();
        f.service.SetDelay(5000);
        // -1 means that no request has come yet. The first one sets the count, and later ones
        // return early, so close() is asked for once.
        qsizetype requestsAtClose = -1;
        connect(&f.service, &SampleStatsService::RequestReceived, this, [&] {
            if (requestsAtClose >= 0)
                return;
            requestsAtClose = f.service.Requests().size();
            // close() returns false because the window cannot go while the fetch is still on the
            // stack. The request is remembered and the window closes after the fetch has unwound,
            // which QTRY_VERIFY waits for below.
            QTimer::singleShot(50, this, [&] { QVERIFY(!f.Window().close()); });
        });
        Warning warning;
        const auto answer = AnswerWarning(f, warning);
        QElapsedTimer clock;
        clock.start();
        f.Type(f.PidField(), kFullPid);
        f.ClickGet();
        // A single reply takes 5000 ms, so coming back in under 4000 means that the fetch was
        // broken off and did not wait for it.
        QVERIFY2(clock.elapsed() < 4000, "the fetch waited for the slow reply");
        QVERIFY(warning.text.isEmpty());
        QTRY_VERIFY(!f.Window().isVisible());
        QVERIFY(f.Window().IsClosing());
        // The fetch's requests went out together before the close; nothing follows them.
        QVERIFY(requestsAtClose >= 1);
        // Six is the number of requests in one full fetch: two for the player information and four
        // for the other kinds.
        QVERIFY2(f.service.Requests().size() <= 6, qPrintable(QString::number(f.service.Requests().size())));
        QCOMPARE(f.Ini()->value(u"PIDs/"_s + kEmptyPid).toString(), kEmptyNick);
        // The fetch that was broken off changes nothing; the player from before is still the
        // current one.
        QCOMPARE(Nick(f.GetServices().current), kEmptyNick);
        f.service.SetDelay(0);
    }

    void publishesAfterAFetch_data() {
        QTest::addColumn<bool>("javaScript");
        QTest::addColumn<bool>("php");
        QTest::addColumn<bool>("xml");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("files");

        // Only A to Z lowered; '<' and '>' become '_'.
        const QString stem = u"sentrel_måns_&_Ñandú"_s;
        QTest::addRow("all three") << true << true << true << QLocale::c()
                                   << QStringList{stem + u".js"_s, stem + u".php"_s, stem + u".xml"_s};
        QTest::addRow("JavaScript off") << false << true << true << QLocale::c()
                                        << QStringList{stem + u".php"_s, stem + u".xml"_s};
        QTest::addRow("decimal comma") << true << false << false << QLocale(QLocale::German, QLocale::Germany)
                                       << QStringList{stem + u".js"_s};
    }

    void publishesAfterAFetch() {
        QFETCH(bool, javaScript);
        QFETCH(bool, php);
        QFETCH(bool, xml);
        QFETCH(QLocale, locale);
        QFETCH(QStringList, files);
        // A default-made QLocale is a copy of the current default, so it has to be made before
        // setDefault().
        const QLocale previous;
        QLocale::setDefault(locale);
        // Runs on every way out, including the early return of a failed check, so the German
        // locale cannot leak into the tests that follow.
        const auto restoreLocale = qScopeGuard([&previous] { QLocale::setDefault(previous); });
        WindowFixture f;
        QVERIFY(f.IsReady());
        PublishTo(f, 2121, javaScript, php, xml);
        f.Start();
        const QString caption = f.Window().findChild<QLabel *>(u"lblLoad"_s)->text();
        QList<PanelDuringUpload> seen;
        // The panel has to be looked at from inside the upload, since it is hidden again by the
        // time ClickGet() returns.
        f.ftp.onUpload = [&](const RecordingFtpUploader::Call &) {
            seen.append(LookAtPanel(f));
        };
        f.Type(f.PidField(), kHostilePid);
        f.ClickGet();

        // The order counts too: JavaScript, PHP, then XML. The checks below rely on it when they
        // take the first call for the JavaScript file and the last for the XML.
        QCOMPARE(f.ftp.FileNames(), files);
        const QString document = f.GetServices().current.Text();
        for (const RecordingFtpUploader::Call &call : f.ftp.calls) {
            QCOMPARE(QFileInfo(call.localPath).absoluteFilePath(),
                     QDir(f.CacheFolder()).absoluteFilePath(call.fileName));
            // QVERIFY does not print the compared values when it fails, whereas QCOMPARE would
            // write the password into the test output.
            QVERIFY(call.settings.password == u"Pw-keyring-77"_s);
            QCOMPARE(call.settings.path, u"/www"_s);
        }
        if (javaScript) {
            const QByteArray js = f.ftp.calls.constFirst().bytes;
            QCOMPARE(js, PublicationFileBytes(RenderJavaScript(document, locale)));
            // The number has a dot in both cases, but where the locale's decimal point is a comma
            // it is written as a quoted string.
            QVERIFY(js.contains(locale.decimalPoint() == u","_s ? "  bf2stats['klpm'] = '0.4497';\r\n"
                                                                : "  bf2stats['klpm'] = 0.4497;\r\n"));
        }
        if (xml)
            QCOMPARE(f.ftp.calls.constLast().bytes,
                     PublicationFileBytes(PublicationText(PublicationKind::XML, document, locale)));

        // Without this, a run with no uploads would pass the loop below unchecked.
        QCOMPARE(seen.size(), files.size());
        for (const PanelDuringUpload &panel : seen) {
            QVERIFY(panel.visible);
            QCOMPARE(panel.caption, u"FTP"_s);
            QCOMPARE(panel.nick, WindowFixture::HostileNick());
            QVERIFY(!panel.gaugeShown);
        }
        const PanelDuringUpload after = LookAtPanel(f);
        QVERIFY(!after.visible);
        // The panel is lent to the upload: afterwards the caption read before the fetch is back,
        // the nickname is gone and the gauge is no longer hidden.
        QCOMPARE(after.caption, caption);
        QVERIFY(after.nick.isEmpty());
        QVERIFY(after.gaugeShown);
    }

    void nothingPublishedWhenInactive() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        PublishTo(f, 2121, true, true, true);
        // Undoes one of the values just written, so the three kinds are still switched on and only
        // the main switch is off.
        f.SetIni(u"FTP/Active"_s, 0);
        f.Start();
        f.Type(f.PidField(), kFullPid);
        f.ClickGet();
        QCOMPARE(Nick(f.GetServices().current), kFullNick);
        QVERIFY(f.ftp.calls.isEmpty());
        // The files are not even prepared in the cache folder, not merely left unsent.
        QVERIFY(QDir(f.CacheFolder()).entryList({u"sentrel_*"_s}, QDir::Files).isEmpty());
    }

    // A failed upload: the one warning, and the rest of the run neither written nor sent; the stats still show.
    void failedUploadWarnsAndStopsTheRun() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        PublishTo(f, 2121, true, true, true);
        f.Start();
        // The JavaScript file is the first of the three, so its failure leaves the PHP and XML
        // files still to come.
        f.ftp.failing.insert(u"sentrel_vargr_tallon.js"_s);
        QString text;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        const ModalAnswer answer([&](QWidget *dialog) {
            title = dialog->windowTitle();
            ModalAnswer::Press(QMessageBox::Ok, &text, &icon)(dialog);
        });
        f.Type(f.PidField(), kFullPid);
        f.ClickGet();

        QVERIFY(answer.Answered());
        // Which file, and why, as the command line says it.
        QCOMPARE(text, u"Can't upload file / Tranfert échoué (sentrel_vargr_tallon.js): 550 refused by the test"_s);
        QCOMPARE(title, u"Sentrel - FTP"_s);
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(f.ftp.FileNames(), QStringList{u"sentrel_vargr_tallon.js"_s});
        // The failed file itself is in the cache folder because it is written before it is sent.
        // The other two are missing, so files are made one by one and not all in advance.
        QCOMPARE(QDir(f.CacheFolder()).entryList({u"sentrel_*"_s}, QDir::Files),
                 QStringList{u"sentrel_vargr_tallon.js"_s});
        QCOMPARE(Nick(f.GetServices().current), kFullNick);
        QVERIFY(!f.Window().Loading()->isVisible());
        QVERIFY(!f.Window().Fetcher().IsRunning());
    }

    // Closing while the FTP server stalls ends the upload at once, without a warning, and the window closes.
    void closingDuringAStalledUpload() {
        // Declared first, together with the uploader, so that both outlive the fixture whose
        // window uses them.
        SilentFtpServer silent;
        QVERIFY(silent.Start());
        CurlFtpUploader uploader; // its own limits are far longer than this test
        WindowFixture f;
        QVERIFY(f.IsReady());
        // Replaces the recording uploader with the one that really opens a connection, because
        // only a real transfer can stall.
        f.UseUploader(uploader);
        PublishTo(f, silent.Port(), true, true, true);
        f.Start();
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            // Waits until the server has a connection, so the close falls into the upload and not
            // into the fetch before it.
            if (silent.Connections() > 0 && f.Window().isVisible()) {
                // Stopped before close(), so the close is asked for only once.
                closer.stop();
                QVERIFY(!f.Window().close());
            }
        });
        closer.start(50);
        Warning warning;
        const auto answer = AnswerWarning(f, warning);
        QElapsedTimer clock;
        clock.start();
        f.Type(f.PidField(), kFullPid);
        f.ClickGet();
        // A generous limit. It only has to be well below the uploader's own time limits, which
        // would otherwise end the transfer.
        QVERIFY2(clock.elapsed() < 10000, "the upload waited for the stalled server");
        QVERIFY(silent.Connections() > 0);
        QVERIFY(warning.text.isEmpty());
        QTRY_VERIFY(!f.Window().isVisible());
        // Only the first file was written, so the close also keeps the rest of the run from
        // starting.
        QCOMPARE(QDir(f.CacheFolder()).entryList({u"sentrel_*"_s}, QDir::Files),
                 QStringList{u"sentrel_vargr_tallon.js"_s});
    }
};

// Provides main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFetchWorkflow)
#include "tst_fetchworkflow.moc"
