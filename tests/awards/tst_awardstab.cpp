/*
 * Drives a whole main window through Qt Test and checks what its awards page shows for sample
 * players: board titles and pictures, the clicked award, the latest awards strip, the weapon
 * unlocks and the hidden ribbon game. Each test function builds its own AwardsWindow, calls
 * Start(), then Fetch() with a player id, and only then reads widgets by object name or sends
 * mouse clicks. Expected pictures come from the window's own picture store and expected dates from
 * its own formats, so the tests check which picture or date is chosen. Windows share nothing but a
 * temporary folder of cached files, filled after each fetch and copied into the next window before
 * it starts.
 */
#include "awardfixtures.h"
#include "tests/support/modalanswer.h"
#include "tests/support/windowfixture.h"

#include "awards/awardstab.h"
#include "awards/latestawards.h"
#include "base/services.h"
#include "gamedata/builtincatalogue.h"
#include "gamedata/localizationcatalogue.h"
#include "gamedata/picturestore.h"
#include "presentation/twocolumndelegate.h"
#include "presentation/valueformats.h"
#include "shell/mainwindow.h"
#include "widgets/picturewidget.h"

#include <QAccessible>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The built-in English name of an award: the game's texts of the test lack the award names.
QString Named(const QString &key) {
    // Built on the first call and kept for the whole run. The key carries the level for a badge,
    // so "1031109_2" looks up "AWARD_Name_1031109_2", while medals and ribbons pass the bare id.
    static const LocalizationCatalogue builtIn = BuiltInCatalogue();
    return builtIn.LocalizedText(u"AWARD_Name_"_s + key);
}

const QString kFull = QString::fromLatin1(WindowFixture::kFullPid);
const QString kNothing = QString::fromLatin1(WindowFixture::kEmptyPid);
const QString kExpansion = u"45563184"_s; // expansion and booster awards only, one ribbon dated 0
// The three sound names are put through the fixture's SoundFile() before they are compared with
// PlayedFiles().
const QString kAwardSound = u"Sound\\Menu\\weaponSelect.wav"_s;
const QString kUnlockSound = u"Sound\\Menu\\front_end\\unlockPress.wav"_s;
const QString kPageSound = u"Sound\\Menu\\rosePress.wav"_s;
// Colour of requirement rows that carry no figure, such as "Kills : 35". The colours are written
// in lower case because QColor::name() returns them that way and the rows are compared as text.
const QString kSilver = u"#c0c0c0"_s;
// Colour of a requirement not yet met. A time shows what is left to play, but a best round of 71
// against 100 shows the 100 asked for, not the 29 missing.
const QString kRed = u"#ff0000"_s;
// Colour of a requirement already met; its figure then reads 0 or 00:00:00.
const QString kAqua = u"#00ffff"_s;

// The trailing Z of the dates makes Qt read them as UTC, so the seconds do not depend on the time
// zone of the machine.
QString Seconds(const char *isoUtc) {
    return QString::number(QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODate).toSecsSinceEpoch());
}

// The reference points into a static list, so it stays valid until the program ends.
const SamplePlayer &Sample(const QString &pid) {
    static const QList<SamplePlayer> players = BuiltInSamplePlayers();
    const auto found =
        std::find_if(players.begin(), players.end(), [&pid](const SamplePlayer &p) { return p.pid == pid; });
    // qFatal ends the process, so the end iterator is never dereferenced below.
    if (found == players.end())
        qFatal("no sample player %s", qPrintable(pid));
    return *found;
}

// Pictures and sounds the windows of this test have put in their image caches: each window starts with them, as on
// a second run, so that only the first one waits for the pictures.
QString SharedCache() {
    // Created on the first call and deleted with its contents when the program ends, so no run
    // sees the pictures of an earlier one.
    static QTemporaryDir folder;
    return folder.path();
}

// Used in both directions: from the shared folder to a new window, and back after a fetch. Files
// already at the target are left as they are, and subfolders are not followed.
void CopyNewFiles(const QString &from, const QString &to) {
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files)) {
        const QString target = QDir(to).filePath(name);
        if (!QFile::exists(target))
            QFile::copy(QDir(from).filePath(name), target);
    }
}

// A window over the sample service with the catalogue texts these tests read.
class AwardsWindow {
public:
    // The texts go in at construction, so they are in place before Start() runs the window. Any
    // text that is not listed here may show up as its bare key, which several tests below expect.
    AwardsWindow() {
        const QList<std::pair<QString, QString>> texts = {
            {u"BFHQ_4_badges"_s, u"BADGES"_s},
            {u"BFHQ_4_medals"_s, u"MEDALS"_s},
            {u"BFHQ_4_ribbons"_s, u"RIBBONS"_s},
            {u"BFHQ_4_latestawards"_s, u"LATEST AWARDS"_s},
            {u"UNLOCK_unlocks"_s, u"UNLOCKS"_s},
            {u"KILLMESSAGE_WEAPON_mp7"_s, u"MP7 gun"_s},
            {u"HUD_TEXT_MENU_SPAWN_KIT_SNIPER"_s, u"SNIPER"_s},
            {u"HUD_TEXT_MENU_SPAWN_KIT_ENGINEER"_s, u"ENGINEER"_s},
            {u"HUD_TEXT_COMMANDER_TIMELEFT"_s, u"TIME LEFT"_s},
            {u"BFHQ_grounddefense"_s, u"GROUND DEFENSE"_s},
            {u"HEADER_time"_s, u"TIME"_s},
            {u"HUD_TEAMNAME_mec"_s, u"MEC"_s},
            {u"EOR_3"_s, u"BEST ROUND"_s},
            {u"BFHQ_wins"_s, u"WINS"_s},
            {u"BFHQ_killstreak"_s, u"KILL STREAK"_s},
            {u"BFHQ_1_army"_s, u"ARMY"_s},
        };
        for (const auto &[key, text] : texts)
            f.Localization().AddEntry(FakeLocalizationFile::Base, key, text);
    }

    // False when the fixture is not ready, which the tests turn into a failure with QVERIFY. The
    // cache must be filled before f.Start(), or the window would begin without the pictures
    // gathered so far.
    bool Start() {
        if (!f.IsReady())
            return false;
        CopyNewFiles(SharedCache(), f.CacheFolder());
        f.Start();
        return true;
    }

    // Enters the id and presses the get button as a user would. The cache is copied back before
    // the result is judged, so even a failed fetch leaves its pictures to later windows. Success
    // needs both an active player and the id still standing in the field.
    bool Fetch(const QString &pid) {
        f.Type(f.PidField(), pid);
        f.ClickGet();
        CopyNewFiles(f.CacheFolder(), SharedCache());
        return f.GetServices().current.IsActive() && f.PidField()->currentText() == pid;
    }

    // Searches the whole window by object name and gives null when there is no such widget or it
    // is not of the type asked for.
    template <class Widget = QWidget> Widget *Find(const QString &name) const {
        return f.Window().findChild<Widget *>(name);
    }

    // A missing box gives a text naming it, so a comparison fails with a readable message instead
    // of a null pointer being followed.
    QString Title(const QString &box) const {
        const auto *group = Find<QGroupBox>(box);
        return group ? group->title() : u"(no %1)"_s.arg(box);
    }

    // A missing widget and a widget without a picture both give a null image. Two null images
    // compare equal, so a test that needs a picture has to check for null as well.
    QImage Picture(const QString &name) const {
        const auto *picture = Find<PictureWidget>(name);
        return picture ? picture->Picture() : QImage();
    }

    // The picture the store gives for a key, to compare with what a widget shows. Award pictures
    // are read as PNG; the weapon tests pass false to get JPEG.
    QImage StorePicture(const QString &key, bool png = true) const {
        PictureStore &store = f.GetServices().pictures;
        return (png ? store.LoadWebPng(key) : store.LoadWebJpeg(key)).image;
    }

    QString Date(const char *isoUtc) const { return f.GetServices().formats.unixTimeToText(Seconds(isoUtc)); }

    // Turns the pages directly rather than by clicking tabs. Tests that check visibility need this
    // first, since isVisible() is false for a widget on a page that is not current.
    void ShowAwardsPage(const QString &boardPage = {}) const {
        f.Window().Pages()->setCurrentIndex(MainWindow::kAwardsPage);
        if (!boardPage.isEmpty())
            Find<QTabWidget>(u"pcBFvsSF"_s)->setCurrentWidget(Find(boardPage));
    }

    // The next steps as "caption|value|colour", with " bold" after the colour of a bold row.
    QStringList NextSteps() const {
        // A row with a figure reads "Time left|47:52:26|#ff0000" and one without reads
        // "Sniper||#c0c0c0". Several values would be joined by semicolons, and a row without data
        // has an empty colour. A missing list gives no rows.
        QStringList rows;
        const auto *list = Find<QTreeWidget>(u"lvAwardNextStep"_s);
        for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
            const StatRow row = StatRowOf(list->topLevelItem(i));
            // All four parts go in with one arg() call, so a percent sign inside a caption is not
            // taken for a place marker.
            rows << u"%1|%2|%3%4"_s.arg(row.caption, row.values.join(u';'),
                                        row.data ? row.data->Font.colour.name() : QString(),
                                        row.data && row.data->Font.bold ? u" bold"_s : QString());
        }
        return rows;
    }

    bool NextStepsShown() const { return Find(u"lvAwardNextStep"_s)->isVisible(); }
    QString Text(const QString &edit) const { return Find<QLineEdit>(edit)->text(); }

    // The pictures of the latest awards strip from left to right.
    QList<PictureWidget *> Strip() const {
        // Sorted by position because findChildren returns the widgets in the order of the object
        // tree, which need not be the order seen on screen.
        QList<PictureWidget *> pictures = Find<QScrollArea>(u"scbBFHQ_4_latestawards"_s)
                                              ->widget()
                                              ->findChildren<PictureWidget *>(Qt::FindDirectChildrenOnly);
        std::sort(pictures.begin(), pictures.end(), [](const auto *a, const auto *b) { return a->x() < b->x(); });
        return pictures;
    }

    // Mutable so that the const helpers above can call functions of the fixture that are not
    // const.
    mutable WindowFixture f;
};

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a test once for each row
// its _data function adds. No test relies on a window left by another, so each can also be run
// alone.
class TestAwardsTab : public QObject {
    Q_OBJECT

private slots:
    void boardsCountThePlayer_data();
    void boardsCountThePlayer();
    void boardPictures();
    void clickShowsTheAward_data();
    void clickShowsTheAward();
    void nextStepsReadAloud();
    void latestAwardsNewestFirst();
    void slotClickBringsTheAwardsPage();
    void nextPlayerLeavesNothing();
    void unlockBoard_data();
    void unlockBoard();
    void clickedUnlock();
    void ribbonGameGesture_data();
    void ribbonGameGesture();
    void boardPageClicks();
};

// The captions stand in the order in which boardsCountThePlayer() reads the boxes: three of the
// game, three of the expansion, then two of the booster pack. A box added to one list must be
// added to the other at the same place.
void TestAwardsTab::boardsCountThePlayer_data() {
    QTest::addColumn<QString>("pid");
    QTest::addColumn<QStringList>("captions");
    // Expert first; a medal given four times counts four; the booster pack's groups keep their titles.
    QTest::addRow("full profile") << kFull
                                  << QStringList{u"BADGES (2/20 | 4/20 | 6/20)"_s,
                                                 u"MEDALS (7)"_s,
                                                 u"RIBBONS (5/18)"_s,
                                                 u"BADGES (0/10 | 1/10 | 2/10)"_s,
                                                 u"MEDALS (1)"_s,
                                                 u"RIBBONS (2/10)"_s,
                                                 u"MEDALS"_s,
                                                 u"RIBBONS"_s};
    // A ribbon dated 0 is still held on the board.
    QTest::addRow("expansion only") << kExpansion
                                    << QStringList{u"BADGES (0/20 | 0/20 | 0/20)"_s,
                                                   u"MEDALS (0)"_s,
                                                   u"RIBBONS (0/18)"_s,
                                                   u"BADGES (1/10 | 1/10 | 3/10)"_s,
                                                   u"MEDALS (4)"_s,
                                                   u"RIBBONS (3/10)"_s,
                                                   u"MEDALS"_s,
                                                   u"RIBBONS"_s};
    // A player without awards still gets counts of zero in the titles, with the full totals beside
    // them.
    QTest::addRow("nothing") << kNothing
                             << QStringList{u"BADGES (0/20 | 0/20 | 0/20)"_s,
                                            u"MEDALS (0)"_s,
                                            u"RIBBONS (0/18)"_s,
                                            u"BADGES (0/10 | 0/10 | 0/10)"_s,
                                            u"MEDALS (0)"_s,
                                            u"RIBBONS (0/10)"_s,
                                            u"MEDALS"_s,
                                            u"RIBBONS"_s};
}

// All titles are gathered before one comparison, so a failure names the first index at which the
// lists differ.
void TestAwardsTab::boardsCountThePlayer() {
    QFETCH(QString, pid);
    QFETCH(QStringList, captions);
    AwardsWindow w;
    QVERIFY(w.Start());
    QVERIFY(w.Fetch(pid));
    QStringList shown;
    for (const QString &box :
         {u"gbBFHQ_4_badges"_s, u"gbBFHQ_4_medals"_s, u"gbBFHQ_4_ribbons"_s, u"gbSFBFHQ_4_badges"_s,
          u"gbSFBFHQ_4_medals"_s, u"gbSFBFHQ_4_ribbons"_s, u"gbEUBFHQ_4_medals"_s, u"gbEUBFHQ_4_ribbons"_s})
        shown << w.Title(box);
    QCOMPARE(shown, captions);
}

// Shows how the state of an award picks its picture: a badge held uses its id and level, as in
// "awards/1031105_3"; one never earned uses the "notyet" folder and an id ending in an underscore
// with no level; medals and ribbons use the bare id in both cases.
void TestAwardsTab::boardPictures() {
    AwardsWindow w;
    QVERIFY(w.Start());
    QVERIFY(w.Fetch(kFull));
    const QList<std::pair<QString, QString>> expected = {
        {u"imgBadge1031105"_s, u"awards/1031105_3"_s},       // expert
        {u"imgBadge1031109"_s, u"awards/1031109_2"_s},       // veteran
        {u"imgBadge1031923"_s, u"awards/notyet/1031923_"_s}, // never earned
        {u"imgMedals2051907"_s, u"awards/2051907"_s},        {u"imgMedals2020719"_s, u"awards/notyet/2020719"_s},
        {u"imgRibbon3040109"_s, u"awards/3040109"_s},        {u"imgRibbon3271401"_s, u"awards/notyet/3271401"_s},
    };
    for (const auto &[name, key] : expected) {
        const QImage shown = w.Picture(name);
        // Checked first because a null image would equal a null image from the store and the next
        // check would pass with nothing shown.
        QVERIFY2(!shown.isNull(), qPrintable(name));
        QVERIFY2(shown == w.StorePicture(key), qPrintable(name + u" should show "_s + key));
    }
    // Hints: a badge's name at the level reached, level 1 when never earned.
    QCOMPARE(w.Find(u"imgBadge1031109"_s)->toolTip(), Named(u"1031109_2"_s));
    QCOMPARE(w.Find(u"imgBadge1031923"_s)->toolTip(), Named(u"1031923_1"_s));
    QCOMPARE(w.Find(u"imgMedals2051907"_s)->toolTip(), Named(u"2051907"_s));
    // Every award of the catalogue has its picture on the board.
    for (const AwardGroup &group : AwardGroups()) {
        // Picture() is null for a missing widget too, so this also finds an award of the catalogue
        // that has no widget on the board at all.
        for (const QString &id : group.ids)
            QVERIFY2(!w.Picture(BoardPictureName(group.kind, id)).isNull(), qPrintable(id));
    }
}

// An empty date column means the date field must be empty. The description column holds bare text
// keys: AwardsWindow adds no texts for them, and the key itself is what the field is expected to
// show.
void TestAwardsTab::clickShowsTheAward_data() {
    QTest::addColumn<QString>("pid");
    QTest::addColumn<QString>("boardPage");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lastIso");
    QTest::addColumn<QString>("firstIso");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("pictureKey");
    QTest::addColumn<QStringList>("nextSteps"); // "*" as caption: any

    // Level 3 is the highest, so there is no next level and the list of steps stays empty. A badge
    // level is earned once, so the first and the last date are the same.
    QTest::addRow("badge at expert: complete")
        << kFull << u"tsBF"_s << u"imgBadge1031105"_s << Named(u"1031105_3"_s) << u"2007-03-09T21:05:57Z"_s
        << u"2007-03-09T21:05:57Z"_s << u"AWARD_DESCRIPTION_1031105_3"_s << u"awards/ns/1031105_3"_s << QStringList{};
    // ktm-6 = 187654 s of the 100 hours: 47:52:26 to go.
    QTest::addRow("badge at veteran: the expert requirements")
        << kFull << u"tsBF"_s << u"imgBadge1031109"_s << Named(u"1031109_2"_s) << u"2006-05-17T20:58:12Z"_s
        << u"2006-05-17T20:58:12Z"_s << u"AWARD_DESCRIPTION_1031109_2"_s << u"awards/ns/1031109_2"_s
        << QStringList{u"Sniper||"_s + kSilver, u"Kills : 35||"_s + kSilver, u"Time left|47:52:26|"_s + kRed};
    // With no level held, the name, description and picture are those of level 1, and both dates
    // stay empty.
    QTest::addRow("badge never earned: level 1 and the basic requirements")
        << kFull << u"tsBF"_s << u"imgBadge1031923"_s << Named(u"1031923_1"_s) << QString() << QString()
        << u"AWARD_DESCRIPTION_1031923_1"_s << u"awards/ns/1031923_1"_s
        << QStringList{u"Ground defense||"_s + kSilver, u"Time : 5||"_s + kSilver};
    // From the strip: the level of that entry and the requirements of the next; ktm-2 = 281481 s of 100 hours.
    QTest::addRow("badge level from the strip")
        << kFull << u"tsBF"_s << u"lblHistorique1031105_2"_s << Named(u"1031105_2"_s) << u"2006-01-22T18:40:31Z"_s
        << u"2006-01-22T18:40:31Z"_s << u"AWARD_DESCRIPTION_1031105_2"_s << u"awards/ns/1031105_2"_s
        << QStringList{u"Engineer||"_s + kSilver, u"Kills : 40||"_s + kSilver, u"Time left|21:48:39|"_s + kRed};
    // The name gains the number of times given, and the first and last dates differ. The picture
    // and description still use the bare id, without a level.
    QTest::addRow("medal given four times")
        << kFull << u"tsBF"_s << u"imgMedals2051907"_s << Named(u"2051907"_s) + u" (x4)"_s << u"2008-09-06T20:31:12Z"_s
        << u"2006-02-25T21:10:48Z"_s << u"AWARD_DESCRIPTION_2051907"_s << u"awards/ns/2051907"_s << QStringList{};
    // atm-1 611916 s beat the 100 hours, abr-1 71 is below 100, awn-1 487 wins beat 100.
    QTest::addRow("medal never given") << kFull << u"tsBF"_s << u"imgMedals2020719"_s << Named(u"2020719"_s)
                                       << QString() << QString() << u"AWARD_DESCRIPTION_2020719"_s
                                       << u"awards/ns/2020719"_s
                                       << QStringList{u"Mec - Time|00:00:00|"_s + kAqua, u"Best round|100|"_s + kRed,
                                                      u"Mec - Wins|0|"_s + kAqua};
    // A ribbon has no further level, so once it is held no steps remain.
    QTest::addRow("ribbon held") << kFull << u"tsBF"_s << u"imgRibbon3040109"_s << Named(u"3040109"_s)
                                 << u"2005-08-20T19:03:11Z"_s << u"2005-08-20T19:03:11Z"_s
                                 << u"AWARD_DESCRIPTION_3040109"_s << u"awards/ns/3040109"_s << QStringList{};
    // A kill streak of 34 beats the 10 a ribbon asks to beat.
    QTest::addRow("ribbon not held, one requirement met")
        << kFull << u"tsBF"_s << u"imgRibbon3240301"_s << Named(u"3240301"_s) << QString() << QString()
        << u"AWARD_DESCRIPTION_3240301"_s << u"awards/ns/3240301"_s
        << QStringList{u"Kills : 18||"_s + kSilver, u"Kill streak|0|"_s + kAqua};
    // This ribbon sits on the booster pack's page, so that page is brought up before the click. A
    // single bold yellow row stands in for the requirements.
    QTest::addRow("ribbon of unknown requirements")
        << kFull << u"tsEU"_s << u"imgRibbon3271401"_s << Named(u"3271401"_s) << QString() << QString()
        << u"AWARD_DESCRIPTION_3271401"_s << u"awards/ns/3271401"_s
        << QStringList{u"Unknown / Inconnu||#ffff00 bold"_s};
    // Dated 0: no dates, and its date does not count as holding it; three maps never played.
    QTest::addRow("ribbon dated 0") << kExpansion << u"tsSF"_s << u"imgRibbon3261901"_s << Named(u"3261901"_s)
                                    << QString() << QString() << u"AWARD_DESCRIPTION_3261901"_s
                                    << u"awards/ns/3261901"_s
                                    << QStringList{u"Army|00:00:00|"_s + kAqua, u"*|0:00:01|"_s + kRed,
                                                   u"*|0:00:01|"_s + kRed, u"*|0:00:01|"_s + kRed};
}

void TestAwardsTab::clickShowsTheAward() {
    QFETCH(QString, pid);
    QFETCH(QString, boardPage);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, lastIso);
    QFETCH(QString, firstIso);
    QFETCH(QString, description);
    QFETCH(QString, pictureKey);
    QFETCH(QStringList, nextSteps);
    AwardsWindow w;
    QVERIFY(w.Start());
    QVERIFY(w.Fetch(pid));
    w.ShowAwardsPage(boardPage);
    QWidget *clicked = w.Find(control);
    QVERIFY2(clicked, qPrintable(control));
    // Starting the window and fetching a player may already have played sounds; clearing here
    // leaves only what the click causes.
    w.f.sounds.Clear();

    QTest::mouseClick(clicked, Qt::LeftButton);

    QCOMPARE(w.Text(u"edAward_name_"_s), name);
    QCOMPARE(w.Find(u"imgAwardSelected"_s)->toolTip(), name);
    // The byte array made by toLatin1() lives until the end of the whole expression, so the
    // pointer stays valid while Date() reads it.
    QCOMPARE(w.Text(u"edBFHQ_4_lastawardded"_s),
             lastIso.isEmpty() ? QString() : w.Date(lastIso.toLatin1().constData()));
    QCOMPARE(w.Text(u"edBFHQ_4_firstawardded"_s),
             firstIso.isEmpty() ? QString() : w.Date(firstIso.toLatin1().constData()));
    QCOMPARE(w.Find<QPlainTextEdit>(u"mAwardDetail"_s)->toPlainText(), description);
    QVERIFY(w.Picture(u"imgAwardSelected"_s) == w.StorePicture(pictureKey));

    const QStringList shown = w.NextSteps();
    // The sizes must match before the loop, because it runs over the rows shown and takes the
    // expected row at the same index.
    QCOMPARE(shown.size(), nextSteps.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QString expected = nextSteps.at(i);
        // For "*|0:00:01|#ff0000" only the part from the first bar on is compared, so any caption
        // is accepted while the figure and colour must still match.
        if (expected.startsWith(u"*|"_s))
            QVERIFY2(shown.at(i).endsWith(expected.mid(1)), qPrintable(shown.at(i)));
        else
            QCOMPARE(shown.at(i), expected);
    }
    // Without next steps the description takes the whole width and the list goes.
    QCOMPARE(w.NextStepsShown(), !nextSteps.isEmpty());
    const auto *memo = w.Find(u"mAwardDetail"_s);
    const auto *picture = w.Find(u"imgAwardSelected"_s);
    // Retried because the new layout may settle only after further turns of the event loop.
    // Without steps the description must be more than twice as wide as the picture; with steps it
    // must end no further right than the picture does.
    QTRY_VERIFY(nextSteps.isEmpty() ? memo->width() > 2 * picture->width()
                                    : memo->geometry().right() <= picture->geometry().right());

    // Comparing the whole list proves that the sound was played exactly once and that nothing else
    // was played with it.
    QCOMPARE(w.f.sounds.PlayedFiles(), QStringList{w.f.SoundFile(kAwardSound)});
    QCOMPARE(w.f.Window().Pages()->currentIndex(), int(MainWindow::kAwardsPage));
    // The fill paints the boards once they are full: nothing on the page is left unpainted after it.
    for (const QWidget *widget : w.Find(u"tsAwards"_s)->findChildren<QWidget *>())
        QVERIFY2(widget->updatesEnabled(), qPrintable(widget->objectName()));
}

// Checks what a screen reader gets for the veteran badge of clickShowsTheAward(): its three rows,
// where the figure and the state otherwise show only in paint and colour.
void TestAwardsTab::nextStepsReadAloud() {
    AwardsWindow w;
    QVERIFY(w.Start());
    QVERIFY(w.Fetch(kFull));
    w.ShowAwardsPage(u"tsBF"_s);
    QTest::mouseClick(w.Find(u"imgBadge1031109"_s), Qt::LeftButton);
    auto *list = w.Find<QTreeWidget>(u"lvAwardNextStep"_s);
    QAccessibleInterface *readable = QAccessible::queryAccessibleInterface(list);
    // Both pointers can be null, and the checks below follow them without looking again.
    QVERIFY(readable && readable->tableInterface());
    QTRY_COMPARE(readable->tableInterface()->rowCount(), 3);
    // The figure the delegate paints right of the label is read with it, and what its red colour tells.
    QCOMPARE(readable->tableInterface()->cellAt(2, 0)->text(QAccessible::Name), u"Time left, 47:52:26, not met"_s);
    // A row without a figure is read as its label alone, with no "met" or "not met" after it.
    QCOMPARE(readable->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), u"Sniper"_s);
}

void TestAwardsTab::latestAwardsNewestFirst() {
    AwardsWindow w;
    QVERIFY(w.Start());
    QVERIFY(w.Fetch(kFull));

    // Newest first from the sample's own dates; badges stand once per dated level.
    struct Entry {
        qint64 when;
        // Written as the strip's object names need it: a badge with its level, as in "1031105_3",
        // and other awards as the bare id.
        QString id;
    };
    QList<Entry> entries;
    // A medal given several times has one entry in the strip but counts each time in the title.
    int repeats = 0;
    for (const SampleAward &award : Sample(kFull).awards) {
        // Ids beginning with 1 are treated as badges and those beginning with 2 as medals.
        const bool badge = award.id.startsWith(u'1');
        entries.append({award.when.toLongLong(), badge ? award.id + u'_' + award.level : award.id});
        // For a medal the level holds how often it was given: 4 adds 3 to the one entry it already
        // has, and 1 adds nothing.
        if (award.id.startsWith(u'2'))
            repeats += award.level.toInt() - 1;
    }
    // std::sort promises no order between equal dates, so the expected list is fixed only as long
    // as the sample's dates differ.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.when > b.when; });
    QStringList expected;
    for (const Entry &entry : entries)
        expected << u"imgHistorique"_s + entry.id;

    QStringList shown;
    for (const PictureWidget *picture : w.Strip())
        shown << picture->objectName();
    QCOMPARE(shown, expected);
    // The title counts medals given again, so it can be higher than the number of pictures in the
    // strip.
    QCOMPARE(w.Title(u"gbBFHQ_4_latestawards"_s), u"LATEST AWARDS (%1)"_s.arg(entries.size() + repeats));

    // Each entry: its picture, its date below, the name and date as hint.
    const Entry &newest = entries.constFirst();
    const PictureWidget *first = w.Strip().constFirst();
    QVERIFY(first->Picture() == w.StorePicture(u"awards/"_s + newest.id));
    const QString date = ShortAwardDate(QString::number(newest.when));
    auto *label = w.Find<QLabel>(u"lblHistorique"_s + newest.id);
    QVERIFY(label);
    QCOMPARE(label->text(), date);
    QCOMPARE(first->toolTip(), Named(newest.id) + u" : "_s + date);
    QVERIFY(label->geometry().top() >= first->geometry().bottom());
    // No date is cut, and none runs into the next one.
    QList<QLabel *> dates =
        w.Find<QScrollArea>(u"scbBFHQ_4_latestawards"_s)->widget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    // The search for labels also returns the pictures, as PictureWidget is itself a kind of
    // QLabel; they are dropped so that only the dates remain.
    dates.erase(
        std::remove_if(dates.begin(), dates.end(), [](const QLabel *l) { return l->inherits("PictureWidget"); }),
        dates.end());
    std::sort(dates.begin(), dates.end(), [](const auto *a, const auto *b) { return a->x() < b->x(); });
    QCOMPARE(dates.size(), entries.size());
    for (qsizetype i = 0; i < dates.size(); ++i) {
        const QLabel *shownDate = dates.at(i);
        // Measured with the label's own font, so a change of font or column width that would cut a
        // date fails here.
        QVERIFY2(shownDate->fontMetrics().horizontalAdvance(shownDate->text()) <= shownDate->width(),
                 qPrintable(shownDate->text()));
        QVERIFY(shownDate->fontMetrics().height() <= shownDate->height());
        // right() is the last pixel inside a widget: a label at x 0 and 50 wide gives 49, so a
        // neighbour starting at 50 passes and one starting at 49 fails.
        if (i > 0)
            QVERIFY(dates.at(i - 1)->geometry().right() < shownDate->x());
    }

    // The newest is selected, without the sound of a click.
    QCOMPARE(w.Text(u"edAward_name_"_s), Named(newest.id));
    // Only the award's sound has to be absent; others may have been played since the window
    // started.
    QVERIFY(!w.f.sounds.PlayedFiles().contains(w.f.SoundFile(kAwardSound)));

    // The overview's slots hold the four newest, newest first.
    for (int slot = 1; slot <= kLatestAwardSlots; ++slot) {
        // Slots are numbered from 1 and entries from 0, so slot 1 takes entry 0. The sample player
        // must have at least as many entries as there are slots.
        const QString id = entries.at(slot - 1).id;
        const auto *slotPicture = w.Find<PictureWidget>(u"imgBFHQ_4_latestawards%1"_s.arg(slot));
        QVERIFY(slotPicture);
        QCOMPARE(slotPicture->toolTip(), w.Find(u"imgHistorique"_s + id)->toolTip());
        QVERIFY(slotPicture->Picture() == w.StorePicture(u"awards/"_s + id));
        QCOMPARE(w.Find<QLabel>(u"lblBFHQ_4_latestawards%1"_s.arg(slot))->text(),
                 ShortAwardDate(QString::number(entries.at(slot - 1).when)));
    }
}

// A click on a slot of the overview must select that award and also turn to the awards page. The
// date label is clicked here, so it has to react just as the picture would.
void TestAwardsTab::slotClickBringsTheAwardsPage() {
    AwardsWindow w;
    QVERIFY(w.Start());
    QVERIFY(w.Fetch(kFull));
    QCOMPARE(w.f.Window().Pages()->currentIndex(), int(MainWindow::kInfosPage));
    // Cuts the prefix of 13 characters from the object name, so "imgHistorique2051907" leaves
    // "2051907", the key that Named() needs.
    const QString second = w.Strip().at(1)->objectName().mid(int(qstrlen("imgHistorique")));
    w.f.sounds.Clear();

    QTest::mouseClick(w.Find(u"lblBFHQ_4_latestawards2"_s), Qt::LeftButton);

    QCOMPARE(w.f.Window().Pages()->currentIndex(), int(MainWindow::kAwardsPage));
    // Only the start is compared, since a medal given more than once has a count such as " (x4)"
    // after its name.
    QVERIFY(w.Text(u"edAward_name_"_s).startsWith(Named(second)));
    // The program turned the page: the award's sound alone, no page click after it.
    QCOMPARE(w.f.sounds.PlayedFiles(), QStringList{w.f.SoundFile(kAwardSound)});
}

// Fetches a player with awards and then one without in the same window, to prove that nothing of
// the first stays behind.
void TestAwardsTab::nextPlayerLeavesNothing() {
    AwardsWindow w;
    QVERIFY(w.Start());
    QVERIFY(w.Fetch(kFull));
    // Makes sure there is something to clear; otherwise the checks after the second fetch could
    // pass without proving anything.
    QVERIFY(!w.Strip().isEmpty());

    QVERIFY(w.Fetch(kNothing));

    QVERIFY(w.Strip().isEmpty());
    // Searches the whole window rather than the strip, so an old entry left alive under another
    // parent would be found.
    QVERIFY(!w.Find(u"imgHistorique3261805"_s));
    QCOMPARE(w.Title(u"gbBFHQ_4_latestawards"_s), u"LATEST AWARDS (0)"_s);
    // The blank picture is an image of one pixel, not a null one; the same image then serves as
    // the reference for the empty slots.
    const QImage blank = w.Picture(u"imgAwardSelected"_s);
    QCOMPARE(blank.size(), QSize(1, 1));
    for (const QString &edit : {u"edAward_name_"_s, u"edBFHQ_4_lastawardded"_s, u"edBFHQ_4_firstawardded"_s})
        QCOMPARE(w.Text(edit), QString());
    QCOMPARE(w.Find<QPlainTextEdit>(u"mAwardDetail"_s)->toPlainText(), QString());
    QVERIFY(w.Find(u"imgAwardSelected"_s)->toolTip().isEmpty());
    for (int slot = 1; slot <= kLatestAwardSlots; ++slot) {
        const auto *picture = w.Find<PictureWidget>(u"imgBFHQ_4_latestawards%1"_s.arg(slot));
        const auto *label = w.Find<QLabel>(u"lblBFHQ_4_latestawards%1"_s.arg(slot));
        QCOMPARE(picture->Picture(), blank);
        QVERIFY(picture->toolTip().isEmpty());
        // An empty slot must not look clickable, so it has the plain arrow.
        QCOMPARE(picture->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(label->text().isEmpty());
        QVERIFY(label->toolTip().isEmpty());
    }
    // A blank slot shows nothing when clicked.
    w.f.sounds.Clear();
    QTest::mouseClick(w.Find(u"imgBFHQ_4_latestawards1"_s), Qt::LeftButton);
    QVERIFY(w.f.sounds.PlayedFiles().isEmpty());
    QCOMPARE(w.f.Window().Pages()->currentIndex(), int(MainWindow::kInfosPage));
    // The first player held this badge at expert, so the board has to go back to the "notyet"
    // picture.
    QVERIFY(w.Picture(u"imgBadge1031105"_s) == w.StorePicture(u"awards/notyet/1031105_"_s));
}

void TestAwardsTab::unlockBoard_data() {
    QTest::addColumn<QString>("pid");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expansionCaption");
    QTest::addRow("full profile") << kFull << u"UNLOCKS (4/7)"_s << u"UNLOCKS (3/7)"_s;
    QTest::addRow("every weapon of the game, none of the expansion")
        << kExpansion << u"UNLOCKS (7/7)"_s << u"UNLOCKS (0/7)"_s;
    QTest::addRow("nothing") << kNothing << u"UNLOCKS (0/7)"_s << u"UNLOCKS (0/7)"_s;
}

void TestAwardsTab::unlockBoard() {
    QFETCH(QString, pid);
    QFETCH(QString, caption);
    QFETCH(QString, expansionCaption);
    AwardsWindow w;
    QVERIFY(w.Start());
    QVERIFY(w.Fetch(pid));
    QCOMPARE(w.Title(u"gbUNLOCK_unlocks"_s), caption);
    QCOMPARE(w.Title(u"gbSFUNLOCK_unlocks"_s), expansionCaption);
    // The state "s" means unlocked; any other value expects the locked picture.
    for (const auto &[id, state] : Sample(pid).unlocks) {
        // Weapon 99 has its picture under "99n", while its widget keeps the plain id in its name.
        const QString pictureId = id == u"99" ? u"99n"_s : id;
        const QString key = (state == u"s" ? u"weapons/unlocked/"_s : u"weapons/locked/"_s) + pictureId;
        const QString name = u"imgUnlock"_s + id;
        QVERIFY2(w.Picture(name) == w.StorePicture(key, false), qPrintable(name + u" should show "_s + key));
        // Only the MP7 has a text in AwardsWindow, so the other weapons show their bare key as a
        // hint. Weapon 99 is left out here and checked by its text below.
        QVERIFY2(w.Find(name)->toolTip().startsWith(u"KILLMESSAGE_WEAPON_"_s) || id == u"99",
                 qPrintable(w.Find(name)->toolTip()));
    }
    QCOMPARE(w.Find(u"imgUnlock99"_s)->toolTip(), u"MP7 gun"_s);
    // The kit each weapon belongs to, for its hover thumbnail.
    QCOMPARE(w.Find(u"imgUnlock444"_s)->property("tag").toInt(), 0);
    // A property that was never set also reads as 0, so it is the 6 here that proves the tags are
    // filled in.
    QCOMPARE(w.Find(u"imgUnlock555"_s)->property("tag").toInt(), 6);
}

// The details area is shared by awards and unlocks, so clicking a weapon after an award must
// replace the name, picture and description, empty both dates and hide the next steps.
void TestAwardsTab::clickedUnlock() {
    AwardsWindow w;
    QVERIFY(w.Start());
    QVERIFY(w.Fetch(kFull));
    w.ShowAwardsPage();
    // First an award with next steps, so the unlock has something to take away.
    QTest::mouseClick(w.Find(u"imgBadge1031109"_s), Qt::LeftButton);
    // Without this the later check that the steps are gone could pass although they had never been
    // shown.
    QVERIFY(w.NextStepsShown());
    w.f.sounds.Clear();

    QTest::mouseClick(w.Find(u"imgUnlock99"_s), Qt::LeftButton); // locked

    QCOMPARE(w.Text(u"edAward_name_"_s), u"MP7 gun"_s);
    QCOMPARE(w.Find(u"imgAwardSelected"_s)->toolTip(), u"MP7 gun"_s);
    // The large picture is the unlocked one although this player does not have the weapon yet;
    // only the board shows the locked state.
    QVERIFY(w.Picture(u"imgAwardSelected"_s) == w.StorePicture(u"weapons/unlocked/99n"_s, false));
    QCOMPARE(w.Find<QPlainTextEdit>(u"mAwardDetail"_s)->toPlainText(), u"WEAPON_DESCRIPTION_sasrif_mp7"_s);
    QCOMPARE(w.Text(u"edBFHQ_4_lastawardded"_s), QString());
    QCOMPARE(w.Text(u"edBFHQ_4_firstawardded"_s), QString());
    QVERIFY(!w.NextStepsShown());
    QCOMPARE(w.f.sounds.PlayedFiles(), QStringList{w.f.SoundFile(kUnlockSound)});
}

// Each row lists the widgets clicked in turn without a modifier key, the modifiers held for the
// final click on the large picture, and whether the game must open.
void TestAwardsTab::ribbonGameGesture_data() {
    QTest::addColumn<QString>("pid");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    const int ctrl = Qt::ControlModifier;
    QTest::addRow("knife badge at expert on the board, Ctrl")
        << kFull << QStringList{u"imgBadge1031406"_s} << ctrl << true;
    // The last award clicked need not be the badge: a medal in between leaves the gesture ready.
    QTest::addRow("a medal after it keeps it armed")
        << kFull << QStringList{u"imgBadge1031406"_s, u"imgMedals2051907"_s} << ctrl << true;
    QTest::addRow("another badge after it disarms")
        << kFull << QStringList{u"imgBadge1031406"_s, u"imgBadge1031105"_s} << ctrl << false;
    // The same badge at the same level, but reached through the strip, does not arm the gesture.
    QTest::addRow("the same badge from the strip")
        << kFull << QStringList{u"imgHistorique1031406_3"_s} << ctrl << false;
    // Ctrl must be the only modifier: none at all fails, and so does Ctrl together with Shift in
    // the next row.
    QTest::addRow("without Ctrl") << kFull << QStringList{u"imgBadge1031406"_s} << 0 << false;
    QTest::addRow("Ctrl and Shift") << kFull << QStringList{u"imgBadge1031406"_s}
                                    << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
    QTest::addRow("knife badge below expert") << u"45790265"_s << QStringList{u"imgBadge1031406"_s} << ctrl << false;
}

void TestAwardsTab::ribbonGameGesture() {
    QFETCH(QString, pid);
    QFETCH(QStringList, clicks);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    AwardsWindow w;
    // The settings are written before Start(), so they are there when the window comes up; the
    // name is looked for in the game's dialog at the end.
    w.f.SetIni(u"ee/n1"_s, u"Hrafn"_s);
    w.f.SetIni(u"ee/p1"_s, QByteArray::fromHex("0000000000408f40")); // 1000 as a little-endian double
    QVERIFY(w.Start());
    QVERIFY(w.Fetch(pid));
    w.ShowAwardsPage();
    for (const QString &name : clicks) {
        QWidget *control = w.Find(name);
        QVERIFY2(control, qPrintable(name));
        QTest::mouseClick(control, Qt::LeftButton);
    }
    QString opened;
    QString gold;
    // Set up before the click so that it is waiting when the dialog comes. The two strings it
    // fills are declared earlier and therefore outlive it.
    ModalAnswer answer([&opened, &gold](QWidget *dialog) {
        opened = dialog->objectName();
        if (auto *name = dialog->findChild<QLineEdit *>(u"edGold"_s))
            gold = name->text();
    });

    QTest::mouseClick(w.Find(u"imgAwardSelected"_s), Qt::LeftButton, Qt::KeyboardModifiers(modifiers));

    if (opens) {
        // The dialog opens in a later turn of the event loop, not inside the click, so the answer
        // has to be waited for.
        QTRY_VERIFY(answer.Answered());
        QCOMPARE(opened, u"frmRibbonGame"_s);
        QCOMPARE(gold, u"Hrafn"_s); // the game reads the window's settings
    } else {
        // The game would open at the first turn of the event loop after the click.
        QCoreApplication::processEvents();
        // Gives a dialog that comes late another 50 ms to appear before its absence is accepted.
        QTest::qWait(50);
        QVERIFY(!answer.Answered());
    }
}

// A real click on a tab plays the page sound, in contrast to slotClickBringsTheAwardsPage(), where
// the program turns the page and only the award is heard.
void TestAwardsTab::boardPageClicks() {
    AwardsWindow w;
    QVERIFY(w.Start());
    QVERIFY(w.Fetch(kFull));
    w.ShowAwardsPage();
    auto *boards = w.Find<QTabWidget>(u"pcBFvsSF"_s);
    w.f.sounds.Clear();
    // tabRect() is in the tab bar's own coordinates, which is what mouseClick() expects when the
    // tab bar is the target. Index 1 is the second tab, the expansion's board.
    QTest::mouseClick(boards->tabBar(), Qt::LeftButton, {}, boards->tabBar()->tabRect(1).center());
    QCOMPARE(boards->currentWidget()->objectName(), u"tsSF"_s);
    QCOMPARE(w.f.sounds.PlayedFiles(), QStringList{w.f.SoundFile(kPageSound)});
}

// The test class is declared in this source file, so the moc output has to be included below it
// for the class to link.
QTEST_MAIN(TestAwardsTab)
#include "tst_awardstab.moc"
