/*
 * Checks the overview page as a widget: what filling it puts into its fields, gauges, lists and
 * pictures, and what clicks and detail requests show and play. Each test starts with a new tab and
 * new services over a temporary folder, with pictures served by a local image store and sounds
 * sent to a recording player. Tests build a small stats document or take a built-in sample player,
 * fill the tab, and then look its child widgets up by object name. Some hand the tab over to a
 * page control to see which page comes to the front. Expected pictures are loaded from the same
 * store, so images are compared and not just keys.
 */
#include "fakepresentation.h"
#include "pagefixture.h"
#include "tests/support/cannedhttpserver.h"
#include "tests/support/fakegameinstall.h"
#include "tests/support/recordingsoundplayer.h"
#include "tools/sampleservice/sampleimagestore.h"
#include "tools/sampleservice/sampleplayer.h"

#include "base/textcodec.h"
#include "gamedata/picturestore.h"
#include "gamedata/resourcepictures.h"
#include "gamedata/soundcues.h"
#include "presentation/overviewtab.h"
#include "presentation/twocolumndelegate.h"
#include "stats/statsdocument.h"
#include "widgets/pagecontrolwidget.h"
#include "widgets/picturewidget.h"

#include <QAccessible>
#include <QBuffer>
#include <QColorSpace>
#include <QHttpServer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Values = QList<std::pair<QString, QString>>;

// Built on first use and kept until the program ends, so references handed out through the
// services stay valid. Keys without an entry come back as they are.
const FakeCatalogue &Catalogue() {
    static const FakeCatalogue catalogue({
        {u"RANK_0"_s, u"Private"_s},
        {u"BFHQ_globalscore"_s, u"Global score"_s},
        {u"BFHQ_timeascommander"_s, u"Time as commander"_s},
        {u"RANK_1"_s, u"Private First Class"_s},
        {u"RANK_5"_s, u"Sergeant"_s},
        {u"RANK_6"_s, u"Staff Sergeant"_s},
        {u"RANK_21"_s, u"General"_s},
        {u"HUD_HUD_NEW_UNLOCK"_s, u"NEW UNLOCK AVAILABLE"_s},
        {u"BFHQ_assault"_s, u"Assault"_s},
        {u"BFHQ_medic"_s, u"Medic"_s},
        {u"1_1_KITDESC_1"_s, u"Front-line rifleman"_s},
        {u"1_1_KITDESC_3"_s, u"Keeps the squad alive"_s},
        {u"HUD_LEVELNAME_Wake_Island_2007"_s, u"Wake Island 2007"_s},
        {u"LOADINGSCREEN_MAPDESCRIPTION_wakeisland2007"_s, u"An island in the Pacific"_s},
        {u"KILLMESSAGE_VEHICLE_nanjing2046"_s, u"Nanjing utility jeep"_s},
        {u"WEAPON_NAME_nsrif_grapplinghook"_s, u"Grappling hook"_s},
        {u"WEAPON_DESCRIPTION_nsrif_grapplinghook"_s, u"Climbs walls"_s},
        {u"BFHQ_explosives"_s, u"Explosives"_s},
    });
    return catalogue;
}

// Builds a document with an infos and a rank section. Both sections are created even for empty
// lists, so a test can leave one out without changing the document's structure.
StatsDocument Document(const Values &infos, const Values &rank) {
    StatsDocument document;
    document.Start();
    QDomElement infosSection = document.AddSection(piInfos);
    for (const auto &[key, value] : infos)
        document.AddValue(infosSection, key, value);
    QDomElement rankSection = document.AddSection(piRank);
    for (const auto &[key, value] : rank)
        document.AddValue(rankSection, key, value);
    return document;
}

// A sample player's document as a fetch builds it: the player values in infos, the rank reply in rank.
StatsDocument SampleDocument(const QString &pid) {
    // A pid that no sample player has falls through to a document that was never started, which
    // callers can tell by IsActive.
    for (const SamplePlayer &player : BuiltInSamplePlayers()) {
        if (player.pid == pid) {
            return Document(player.stats, {{u"rank"_s, player.Stat(u"rank"_s)},
                                           {u"chng"_s, player.rankChange},
                                           {u"decr"_s, player.rankDecrease}});
        }
    }
    return {};
}

// Hashes the raw pixel bytes, so equal digests need the same format and line padding as well as
// the same colours. A null picture gives 0.
size_t PictureDigest(const QImage &picture) {
    return picture.isNull() ? 0 : qHashBits(picture.constBits(), static_cast<size_t>(picture.sizeInBytes()));
}

// Everything the overview shows, for comparing two fills.
QStringList Snapshot(const OverviewTab &tab) {
    // The lines follow the order in which findChildren walks the widget tree. Two tabs built the
    // same way therefore give lists that compare line by line, and the object names show which
    // widget differs.
    QStringList state;
    for (const QLineEdit *edit : tab.findChildren<QLineEdit *>())
        state << edit->objectName() + u'=' + edit->text();
    for (const QPlainTextEdit *memo : tab.findChildren<QPlainTextEdit *>())
        state << memo->objectName() + u'=' + memo->toPlainText();
    for (const QProgressBar *gauge : tab.findChildren<QProgressBar *>()) {
        state << u"%1=%2..%3:%4 %5 [%6]"_s.arg(gauge->objectName())
                     .arg(gauge->minimum())
                     .arg(gauge->maximum())
                     .arg(gauge->value())
                     .arg(gauge->isEnabled())
                     .arg(gauge->toolTip());
    }
    for (const QLabel *label : tab.findChildren<QLabel *>()) {
        state << label->objectName() + u'=' + label->text() + u" ["_s + label->toolTip() + u']';
        // A picture's tag, cursor and pixels are state too: a leftover hand cursor or old image
        // would not show in the label's text.
        if (const auto *picture = qobject_cast<const PictureWidget *>(label)) {
            state << u"%1 tag %2 cursor %3 picture %4"_s.arg(picture->objectName())
                         .arg(picture->property("tag").toString())
                         .arg(picture->cursor().shape())
                         .arg(PictureDigest(picture->Picture()));
        }
    }
    for (const QTreeWidget *list : tab.findChildren<QTreeWidget *>()) {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            // Reads the row back from the list item, including icon, colour and bold, which the
            // item's plain text would not reveal.
            const StatRow row = StatRowOf(list->topLevelItem(i));
            state << u"%1 %2|%3|%4|%5|%6"_s.arg(list->objectName(), row.caption, row.values.join(u';'))
                         .arg(row.icon)
                         .arg(row.data ? row.data->Font.colour.name() : QString())
                         .arg(row.data && row.data->Font.bold);
        }
    }
    return state;
}

// Gives a null image, of size 0 by 0, when the widget is missing or no picture widget. A blanked
// picture is 1 by 1, so the two cannot be confused.
QImage ImageOf(const QWidget *widget) {
    const auto *picture = qobject_cast<const PictureWidget *>(widget);
    return picture ? picture->Picture() : QImage();
}

} // namespace

class TestOverviewTab : public QObject, private PageFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void rankBox_data();
    void rankBox();
    void newUnlockNotice();
    void roleShares_data();
    void roleShares();
    void personalInfoReadAloud_data();
    void personalInfoReadAloud();
    void mostPlayedMap();
    void mostPlayedPicturesKeepOneSize_data();
    void mostPlayedPicturesKeepOneSize();
    void kitAbsentBlanksTheSoldier();
    void soldierView();
    void soldierViewIsTheProgramsPageChange();
    void soldierSound_data();
    void soldierSound();
    void secondPlayerLeavesNothing();
    void pictureLoader_data();
    void pictureLoader();
    void twoColumnDrawing();
    void fillUnderAPausedParentPaintsLater();
    void detailViews_data();
    void detailViews();
    void mostPlayedPictureClicks_data();
    void mostPlayedPictureClicks();

private:
    // Bundles the current test's services for one call. It dereferences the loader, so it may be
    // called only after init has run. No row callback or random source is set here; tests that
    // need one put it on their copy.
    PresentationServices Services() { return {Catalogue(), m_formats, *m_loader, m_sounds.get(), {}, {}}; }
    QString CachedPictureKeyFile(const QString &key) const { return m_pictures->CacheFilePath(key); }
    // Goes straight to the picture store and past the loader, so fetching an expected picture adds
    // nothing to the loader's signal counts.
    QImage StorePicture(const QString &key, bool png) {
        return (png ? m_pictures->LoadWebPng(key) : m_pictures->LoadWebJpeg(key)).image;
    }
    // Cached sound files of a group's first `count` entries (all when -1), as the cues name them.
    QStringList GroupFiles(int group, int count = -1) const;

    std::unique_ptr<OverviewTab> m_tab;
};

void TestOverviewTab::initTestCase() {
    StartImageStore();
}

void TestOverviewTab::init() {
    // The old tab goes first, because ResetServices replaces the loader and sounds it was filled
    // with.
    m_tab.reset();
    // A random source that answers 0 makes the sound cues take the first entry wherever they
    // choose among several.
    ResetServices([](int) { return 0; });
    m_tab = std::make_unique<OverviewTab>();
}

QStringList TestOverviewTab::GroupFiles(int group, int count) const {
    QStringList files;
    // The group is an index into the sound table and must lie within it.
    const QList<TSound> &entries = m_sounds->Table().at(static_cast<size_t>(group));
    for (qsizetype i = 0; i < entries.size() && (count < 0 || i < count); ++i)
        files << m_dir->filePath(u"sounds/"_s + CacheFileName(entries.at(i).Entry));
    return files;
}

void TestOverviewTab::rankBox_data() {
    QTest::addColumn<QString>("rank");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("rankName");
    QTest::addColumn<QList<int>>("progress"); // minimum, maximum, value, enabled
    QTest::addColumn<QString>("progressHint");
    QTest::addColumn<QList<int>>("fromScratch");
    QTest::addColumn<QString>("fromScratchHint");
    QTest::addColumn<QString>("shown"); // gRankProgress's text

    // 100 of 150 is 66.67 percent, and the progress bar cuts it to 66%.
    QTest::addRow("rank 0 at 100") << u"0"_s << u"100"_s << u"Private"_s << QList<int>{0, 150, 100, 1}
                                   << u"Private(0)  -> Private First Class(150)"_s << QList<int>{0, 150, 100, 1}
                                   << u"0 -> Private First Class(150)"_s << u"66%"_s;
    QTest::addRow("rank 5 at 21000, promotion earned")
        << u"5"_s << u"21000"_s << u"Sergeant"_s << QList<int>{20000, 21000, 21000, 1} << u"-> Staff Sergeant"_s
        << QList<int>{0, 21000, 21000, 1} << u"-> Staff Sergeant"_s << u"100%"_s;
    // Measured within the bracket: (7000 - 5000) / (8000 - 5000) is again 66.67 percent, shown as
    // 66%. From 0 it would be 87%.
    QTest::addRow("rank 5 at 7000") << u"5"_s << u"7000"_s << u"Sergeant"_s << QList<int>{5000, 8000, 7000, 1}
                                    << u"Sergeant(5000)  -> Staff Sergeant(8000)"_s << QList<int>{0, 8000, 7000, 1}
                                    << u"0 -> Staff Sergeant(8000)"_s << u"66%"_s;
    // Without a bracket only the first gauge is disabled. The one that counts from scratch stays
    // enabled, at 0 of 1.
    QTest::addRow("rank 21 at 250000, no bracket")
        << u"21"_s << u"250000"_s << u"General"_s << QList<int>{0, 1, 0, 0} << u"General(200000)  -> "_s
        << QList<int>{0, 1, 0, 1} << u"0 -> "_s << u"0%"_s;
}

void TestOverviewTab::rankBox() {
    QFETCH(QString, rank);
    QFETCH(QString, score);
    QFETCH(QString, rankName);
    QFETCH(QList<int>, progress);
    QFETCH(QString, progressHint);
    QFETCH(QList<int>, fromScratch);
    QFETCH(QString, fromScratchHint);
    QFETCH(QString, shown);

    // The spy has to exist before the fill, because the rank picture is loaded while the fill
    // runs.
    QSignalSpy shownPictures(m_loader.get(), &WebPictureLoader::PictureShown);
    m_tab->FillRankBox(Document({{u"scor"_s, score}}, {{u"rank"_s, rank}, {u"chng"_s, u"0"_s}}), Services());

    QCOMPARE(m_tab->findChild<QLineEdit *>(u"edCurrentRank"_s)->text(), rankName);
    // Both gauges go through the same checks. The enabled flag is compared as 0 or 1 in the fourth
    // place.
    const auto check = [](const QProgressBar *gauge, const QList<int> &expected, const QString &hint) {
        QVERIFY(gauge);
        QCOMPARE((QList<int>{gauge->minimum(), gauge->maximum(), gauge->value(), gauge->isEnabled()}), expected);
        QCOMPARE(gauge->toolTip(), hint);
        QCOMPARE(gauge->format(), u"%p%"_s);
    };
    auto *gauge = m_tab->findChild<QProgressBar *>(u"gRankProgress"_s);
    check(gauge, progress, progressHint);
    check(m_tab->findChild<QProgressBar *>(u"gRankProgressFromScratch"_s), fromScratch, fromScratchHint);
    QCOMPARE(gauge->text(), shown);

    auto *picture = m_tab->findChild<PictureWidget *>(u"imgCurrentRank"_s);
    QVERIFY(picture);
    QCOMPARE(picture->toolTip(), rankName);
    // The picture has to be in the cache folder as well as in the widget. This check comes before
    // the comparison below, which loads the same key and could create the file itself.
    QVERIFY(QFile::exists(CachedPictureKeyFile(u"ranks/rank_"_s + rank)));
    QCOMPARE(picture->Picture(), StorePicture(u"ranks/rank_"_s + rank, true));
    // One fill loads exactly one picture; loading the expected one above does not count.
    QCOMPARE(shownPictures.size(), 1);
}

void TestOverviewTab::newUnlockNotice() {
    auto *notice = m_tab->findChild<QPlainTextEdit *>(u"mHUD_HUD_NEW_UNLOCK"_s);
    QVERIFY(notice && notice->isReadOnly());
    const auto fill = [this](const Values &rank) {
        m_tab->FillRankBox(Document({{u"scor"_s, u"10"_s}}, rank), Services());
    };
    // The three fills share one tab, so the second also shows that an earlier notice is removed
    // and not merely left unset.
    fill({{u"rank"_s, u"0"_s}, {u"chng"_s, u"1"_s}});
    QCOMPARE(notice->toPlainText(), u"NEW UNLOCK AVAILABLE"_s);
    fill({{u"rank"_s, u"0"_s}, {u"chng"_s, u"0"_s}});
    QCOMPARE(notice->toPlainText(), QString());
    fill({{u"rank"_s, u"0"_s}}); // no rank change told: the notice stays on the safe side
    QCOMPARE(notice->toPlainText(), u"NEW UNLOCK AVAILABLE"_s);
}

void TestOverviewTab::roleShares_data() {
    QTest::addColumn<QStringList>("times"); // tcdr, tsql, tsqm, tlwf
    QTest::addColumn<QStringList>("shares");
    QTest::addColumn<int>("boldRow");
    // The times add up to 1000, so 100, 300 and 500 give 10.00, 30.00 and 50.00. The longest is
    // the third role, and with three rows ahead of the roles that is row 5.
    QTest::addRow("squad member longest") << QStringList{u"100"_s, u"300"_s, u"500"_s, u"100"_s}
                                          << QStringList{u"10.00"_s, u"30.00"_s, u"50.00"_s, u"10.00"_s} << 5;
    QTest::addRow("all role times 0") << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s} << QStringList{} << -1;
}

void TestOverviewTab::roleShares() {
    QFETCH(QStringList, times);
    QFETCH(QStringList, shares);
    QFETCH(int, boldRow);
    const StatsDocument document = Document({{u"scor"_s, u"10"_s},
                                             {u"tcdr"_s, times.at(0)},
                                             {u"tsql"_s, times.at(1)},
                                             {u"tsqm"_s, times.at(2)},
                                             {u"tlwf"_s, times.at(3)},
                                             {u"time"_s, u"3600"_s}},
                                            {});
    int inserted = 0;
    PresentationServices services = Services();
    // The callback must run once for each row added, which the count of 8 below confirms.
    services.rowInserted = [&inserted] {
        ++inserted;
    };
    m_tab->FillPersonalInfo(document, services);

    auto *list = m_tab->findChild<QTreeWidget *>(u"lvBFHQ_1_personalinfo"_s);
    QVERIFY(list && list->isHeaderHidden());
    QCOMPARE(list->topLevelItemCount(), 8);
    QCOMPARE(inserted, 8);
    QStringList shown;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const StatRow row = StatRowOf(list->topLevelItem(i));
        if (row.values.size() > 1)
            shown << row.values.at(1);
        // With boldRow at -1 no index matches, so this also checks that no row is bold.
        QCOMPARE(row.data && row.data->Font.bold, i == boldRow);
    }
    const QLocale locale;
    // The expected shares are written with a point and converted here to whatever decimal sign the
    // default locale uses.
    for (QString &share : shares)
        share.replace(u'.', locale.decimalPoint());
    QCOMPARE(shown, shares);
    QCOMPARE(StatRowOf(list->topLevelItem(3)).icon, 18);
    QCOMPARE(StatRowOf(list->topLevelItem(3)).data->Font.colour, QColor(128, 128, 0));
}

void TestOverviewTab::personalInfoReadAloud_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("read");
    const QString point = QLocale().decimalPoint();
    QTest::addRow("value") << 0 << u"Global score, 71842"_s;
    // The document has no enlistment date. The row must then be read without a trailing comma, and
    // its caption is the key, since the catalogue has no text for it.
    QTest::addRow("empty date: the caption alone") << 1 << u"Bfhq_enlisted"_s;
    // 100 of 1000 seconds is 10.00 percent. The share is read after the time, with a percent sign.
    QTest::addRow("value and share") << 3 << u"Time as commander, 00:01:40, 10"_s + point + u"00 %"_s;
}

void TestOverviewTab::personalInfoReadAloud() {
    QFETCH(int, row);
    QFETCH(QString, read);
    const StatsDocument document = Document({{u"scor"_s, u"71842"_s},
                                             {u"tcdr"_s, u"100"_s},
                                             {u"tsql"_s, u"300"_s},
                                             {u"tsqm"_s, u"500"_s},
                                             {u"tlwf"_s, u"100"_s},
                                             {u"time"_s, u"3600"_s}},
                                            {});
    m_tab->show(); // a screen reader reads the rows a shown list has laid out
    QVERIFY(QTest::qWaitForWindowExposed(m_tab.get()));
    m_tab->FillPersonalInfo(document, Services());
    auto *list = m_tab->findChild<QTreeWidget *>(u"lvBFHQ_1_personalinfo"_s);
    QVERIFY(list);

    QAccessibleInterface *readable = QAccessible::queryAccessibleInterface(list);
    QVERIFY(readable && readable->tableInterface());
    // The accessible table may learn of the rows only after the list has laid them out, so the
    // count is polled.
    QTRY_COMPARE(readable->tableInterface()->rowCount(), list->topLevelItemCount());
    // The cell in column 0 speaks for the whole row: caption, value and share.
    QAccessibleInterface *cell = readable->tableInterface()->cellAt(row, 0);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), read);
}

void TestOverviewTab::mostPlayedMap() {
    // A favourite map counts only with a time, so the document sets both: 3725 seconds, shown as
    // 01:02:05.
    m_tab->FillMostPlayed(Document({{u"fmap"_s, u"601"_s}, {u"mtm-601"_s, u"3725"_s}}, {}), Services());
    auto *picture = m_tab->findChild<PictureWidget *>(u"imgMostPlayedMap"_s);
    QVERIFY(picture);
    QCOMPARE(m_tab->MapTag(), 601);
    QCOMPARE(picture->property("tag").toInt(), 601);
    QCOMPARE(picture->Picture(), StorePicture(u"maps/map_601"_s, false));
    QCOMPARE(picture->toolTip(), u"Wake Island 2007"_s);
    QCOMPARE(picture->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(m_tab->findChild<QLabel *>(u"lblMostPlayedMap"_s)->text(), u"Wake Island 2007"_s);
    QCOMPARE(m_tab->findChild<QLabel *>(u"lblMostPlayedMapTime"_s)->text(), u"01:02:05"_s);
}

void TestOverviewTab::mostPlayedPicturesKeepOneSize_data() {
    QTest::addColumn<QString>("mapName");
    QTest::addColumn<QSize>("page"); // the page of a window of the documented size, or of its smallest size
    const QString words = u"Operation Harvest Moon: the long night assault on the northern harbour district and the "
                          u"two bridges over the river"_s;
    const QString word = u"Wakeislandtwothousandsevencommunityextendededitionnightassault"_s;
    // The two names strain the layout in different ways: the sentence can wrap into several lines,
    // while the single long word has no break and could force its column wider.
    QTest::addRow("many words") << words << QSize(1076, 740);
    QTest::addRow("many words, smallest window") << words << QSize(784, 470);
    QTest::addRow("one long word") << word << QSize(1076, 740);
    QTest::addRow("one long word, smallest window") << word << QSize(784, 470);
}

void TestOverviewTab::mostPlayedPicturesKeepOneSize() {
    QFETCH(QString, mapName);
    QFETCH(QSize, page);
    // All five favourites have a time, so that each group shows a real picture and not the blank
    // one. The army is filled by a call of its own further down.
    const StatsDocument document = Document({{u"fkit"_s, u"1"_s},
                                             {u"ktm-1"_s, u"60"_s},
                                             {u"fveh"_s, u"0"_s},
                                             {u"vtm-0"_s, u"60"_s},
                                             {u"fwea"_s, u"0"_s},
                                             {u"wtm-0"_s, u"60"_s},
                                             {u"fmap"_s, u"601"_s},
                                             {u"mtm-601"_s, u"60"_s},
                                             {u"atm-0"_s, u"60"_s}},
                                            {});
    // The catalogues differ only in the map's name. The other texts are missing from both and come
    // out the same, so any change in size is due to that name.
    const FakeCatalogue shortNames({{u"HUD_LEVELNAME_Wake_Island_2007"_s, u"Wake"_s}});
    const FakeCatalogue longNames({{u"HUD_LEVELNAME_Wake_Island_2007"_s, mapName}});
    const QStringList groups{u"Kit"_s, u"Vcal"_s, u"Wep"_s, u"Map"_s, u"Army"_s};
    const auto pictureSizes = [&] {
        QList<QSize> sizes;
        for (const QString &group : groups)
            sizes << m_tab->findChild<PictureWidget *>(u"imgMostPlayed"_s + group)->size();
        return sizes;
    };
    const auto fill = [&](const TextLookup &text) {
        // No sound cues are passed, since this test is about sizes alone.
        const PresentationServices services{text, m_formats, *m_loader, nullptr, {}, {}};
        m_tab->FillMostPlayed(document, services);
        m_tab->FillMostPlayedArmy(0, document, services);
        // Each nested layout posts its parent's request as it settles.
        for (int pass = 0; pass < 8; ++pass)
            QCoreApplication::processEvents();
    };

    m_tab->resize(page);
    m_tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_tab.get()));
    fill(shortNames);
    const QList<QSize> shortSizes = pictureSizes();
    // Without this check five empty sizes would count as equal and the comparison below would
    // prove nothing.
    QVERIFY(!shortSizes.constFirst().isEmpty());
    // Compares five copies of the first size with the sizes found, so all the pictures must be
    // equally large.
    QCOMPARE(QList<QSize>(groups.size(), shortSizes.constFirst()), shortSizes);

    fill(longNames);
    QCOMPARE(m_tab->findChild<QLabel *>(u"lblMostPlayedMap"_s)->text(), mapName);
    // The long name is shown in full on the label, yet none of the pictures may have grown or
    // shrunk.
    QCOMPARE(pictureSizes(), shortSizes);
}

void TestOverviewTab::kitAbsentBlanksTheSoldier() {
    // A soldier first, so the blanking has something to remove.
    m_tab->Fill(SampleDocument(u"45183207"_s), Services());
    QVERIFY(!m_tab->findChild<QPlainTextEdit *>(u"mInfosLabel"_s)->toPlainText().isEmpty());
    // Drops the sound of the first fill, so the check at the end concerns only the second one.
    m_player.Clear();

    Values infos;
    // Copies the same player's values without fkit. The other favourites stay, so the blanking can
    // come only from the missing kit.
    for (const SamplePlayer &player : BuiltInSamplePlayers()) {
        if (player.pid == u"45183207") {
            for (const auto &value : player.stats) {
                if (value.first != u"fkit")
                    infos << value;
            }
        }
    }
    m_tab->Fill(Document(infos, {{u"rank"_s, u"12"_s}}), Services());

    auto *kit = m_tab->findChild<PictureWidget *>(u"imgMostPlayedKit"_s);
    QCOMPARE(m_tab->KitTag(), -1);
    // A blank picture is a single pixel, not a null image.
    QCOMPARE(kit->Picture().size(), QSize(1, 1));
    QCOMPARE(kit->toolTip(), QString());
    QCOMPARE(m_tab->findChild<QLabel *>(u"lblMostPlayedKit"_s)->text(), QString());
    QCOMPARE(m_tab->findChild<QLabel *>(u"lblMostPlayedKitTime"_s)->text(), QString());
    QCOMPARE(ImageOf(m_tab->findChild<QWidget *>(u"imgInfos"_s)).size(), QSize(1, 1));
    QCOMPARE(m_tab->findChild<QPlainTextEdit *>(u"mInfosLabel"_s)->toPlainText(), QString());
    QCOMPARE(m_tab->findChild<QPlainTextEdit *>(u"mInfosDesc"_s)->toPlainText(), QString());
    QCOMPARE(kit->cursor().shape(), Qt::ArrowCursor);
    // The weapon picture loses its hand too, although the weapon is still known: it opens the
    // soldier view, and that needs the kit.
    QCOMPARE(m_tab->findChild<QWidget *>(u"imgMostPlayedWep"_s)->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(m_player.PlayedFiles().isEmpty());
}

void TestOverviewTab::soldierView() {
    QTabWidget pages;
    auto *other = new QWidget;
    // The page control becomes the tab's owner and deletes it with the other pages. The member is
    // empty from here on, so the test keeps its own pointer.
    pages.addTab(m_tab.release(), u"BFHQ_1"_s);
    pages.addTab(other, u"BFHQ_2"_s);
    // Another page is in front before the fill, so the index check at the end shows that the fill
    // brought the overview forward.
    pages.setCurrentWidget(other);
    auto *tab = qobject_cast<OverviewTab *>(pages.widget(0));

    tab->Fill(SampleDocument(u"45183207"_s), Services());

    // Army 0 has the most time, kit 1 (assault), weapon category 0 carries variant 0.
    QCOMPARE((QList<int>{tab->ArmyTag(), tab->KitTag(), tab->WeaponTag()}), (QList<int>{0, 1, 0}));
    QCOMPARE(ImageOf(tab->findChild<QWidget *>(u"imgInfos"_s)), StorePicture(u"soldiers/0_1_0"_s, false));
    QCOMPARE(tab->findChild<QPlainTextEdit *>(u"mInfosLabel"_s)->toPlainText(), u"Assault"_s);
    QCOMPARE(tab->findChild<QPlainTextEdit *>(u"mInfosDesc"_s)->toPlainText(), u"Front-line rifleman"_s);
    // Kit 1 plays from sound group 1. The list holds exactly one file, the group's first entry,
    // because the random source answers 0.
    QCOMPARE(m_player.PlayedFiles(), GroupFiles(1, 1));
    QCOMPARE(tab->findChild<QWidget *>(u"imgMostPlayedKit"_s)->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(tab->findChild<QWidget *>(u"imgMostPlayedWep"_s)->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(pages.currentIndex(), 0);
}

void TestOverviewTab::soldierViewIsTheProgramsPageChange() {
    // The overview two page controls deep, neither showing it: both come round, each as the program's change.
    QTabWidget outer;
    auto *inner = new QTabWidget;
    outer.addTab(new QWidget, u"first"_s);
    outer.addTab(inner, u"second"_s);
    inner->addTab(new QWidget, u"other"_s);
    inner->addTab(m_tab.release(), u"BFHQ_1"_s);
    auto *tab = qobject_cast<OverviewTab *>(inner->widget(1));
    QStringList changes;
    // Connected after the pages are in place, as adding the first page to a page control changes
    // its current page and would be recorded too.
    for (QTabWidget *pages : {&outer, inner}) {
        connect(pages, &QTabWidget::currentChanged, this, [&changes, pages](int index) {
            // The flag is read while the signal is being delivered and written as 1 for the
            // program's change and 0 for another.
            changes << u"%1 %2"_s.arg(pages->tabText(index)).arg(IsProgramPageChange(pages));
        });
    }

    tab->ShowSoldier(u"0_1_0"_s, Services());
    // The inner control changes before the outer one, and both changes carry the program's mark.
    QCOMPARE(changes, (QStringList{u"BFHQ_1 1"_s, u"second 1"_s}));
    QCOMPARE(outer.currentWidget(), inner);
    QCOMPARE(inner->currentWidget(), tab);

    // The user's change afterwards is not the program's.
    changes.clear();
    outer.setCurrentIndex(0);
    QCOMPARE(changes, QStringList{u"first 0"_s});
}

void TestOverviewTab::soldierSound_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("count");
    // The code is army, kit and variant. Kit 3 with variant 1 plays from group 17, while the
    // medikit variant "m" stays with the first three entries of group 3. A count of -1 allows the
    // whole group.
    QTest::addRow("defibrillator") << u"0_3_1"_s << 17 << -1;
    QTest::addRow("medikit") << u"2_3_m"_s << 3 << 3;
    QTest::addRow("sniper") << u"1_6_0"_s << 6 << -1;
}

void TestOverviewTab::soldierSound() {
    QFETCH(QString, code);
    QFETCH(int, group);
    QFETCH(int, count);
    // The choice may differ from call to call, so several rounds run. The player is cleared each
    // time, and each round must play exactly one file out of those allowed.
    for (int attempt = 0; attempt < 8; ++attempt) {
        m_player.Clear();
        m_tab->ShowSoldier(code, Services());
        QCOMPARE(m_player.PlayedFiles().size(), 1);
        QVERIFY2(GroupFiles(group, count).contains(m_player.PlayedFiles().constFirst()), qPrintable(code));
    }
}

void TestOverviewTab::secondPlayerLeavesNothing() {
    const StatsDocument full = SampleDocument(u"45183207"_s);
    const StatsDocument fresh = SampleDocument(u"45902114"_s);
    // An unknown pid would give two empty documents, and the comparison below would then succeed
    // without testing anything.
    QVERIFY(full.IsActive() && fresh.IsActive());

    // This tab sees only the second player and is the reference for a page without leftovers.
    OverviewTab alone;
    alone.Fill(fresh, Services());
    m_tab->Fill(full, Services());
    const QStringList first = Snapshot(*m_tab);
    m_tab->Fill(fresh, Services());

    QCOMPARE(Snapshot(*m_tab), Snapshot(alone));
    // The first player's page must differ, or being equal to the reference would say nothing about
    // clearing.
    QVERIFY(Snapshot(*m_tab) != first);
    QCOMPARE(m_tab->findChild<QPlainTextEdit *>(u"mHUD_HUD_NEW_UNLOCK"_s)->toPlainText(), QString());
    QCOMPARE(m_tab->KitTag(), -1);
    QCOMPARE(m_tab->MapTag(), -1);
}

void TestOverviewTab::pictureLoader_data() {
    QTest::addColumn<bool>("png");
    QTest::addColumn<QByteArray>("stored"); // what the store serves, scrambled; empty: store unreachable
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<int>("statusTexts");

    QImage sample(6, 4, QImage::Format_RGB32);
    sample.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    sample.save(&buffer, "JPG");
    // The store serves its pictures with inverted bytes, so the sample is inverted here for the
    // loader to turn back.
    InvertStreamBytes(jpeg);
    const QByteArray garbage(64, '\x5a');

    QTest::addRow("jpeg") << false << jpeg << true << 0 << 0;
    QTest::addRow("png store unreachable") << true << QByteArray() << false << 0 << 0;
    // Bytes that arrive but do not decode still count as loaded. A PNG reports them through the
    // warning signal, the JPEG in the next row through the status text.
    QTest::addRow("png undecodable") << true << garbage << true << 1 << 0;
    QTest::addRow("jpeg undecodable") << false << garbage << true << 0 << 1;
}

void TestOverviewTab::pictureLoader() {
    QFETCH(bool, png);
    QFETCH(QByteArray, stored);
    QFETCH(bool, loaded);
    QFETCH(int, warnings);
    QFETCH(int, statusTexts);

    CannedHttpServer server;
    if (!server.Start())
        QFAIL("the canned image store could not listen on 127.0.0.1");
    const QString key = u"kits/kit_9"_s;
    const PictureFormat format = png ? PictureFormat::Png : PictureFormat::Jpeg;
    if (!stored.isEmpty()) {
        // The path depends on the format as well as the key, so it has to match the load call made
        // below.
        server.SetReply(StorePath(key, format), stored);
        m_pictures->SetStoreUrl(QUrl(server.BaseUrl()));
    } else {
        QTcpServer closed; // a port nobody listens on any more
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        // Closing frees the port that the system had just given out, so a connection to it is
        // refused.
        closed.close();
        m_pictures->SetStoreUrl(QUrl(u"http://127.0.0.1:%1/"_s.arg(port)));
    }

    PictureWidget picture;
    QSignalSpy shown(m_loader.get(), &WebPictureLoader::PictureShown);
    QSignalSpy warned(m_loader.get(), &WebPictureLoader::Warning);
    QSignalSpy status(m_loader.get(), &WebPictureLoader::StatusText);
    const bool result = png ? m_loader->LoadWebPng(key, &picture) : m_loader->LoadWebJpeg(key, &picture);

    QCOMPARE(result, loaded);
    QCOMPARE(shown.size(), loaded ? 1 : 0);
    QCOMPARE(warned.size(), warnings);
    QCOMPARE(status.size(), statusTexts);
    // Whichever message was raised must end with the picture's cache file name. An empty spy is
    // skipped, as its count was checked above.
    for (const QSignalSpy *spy : {&warned, &status}) {
        if (!spy->isEmpty())
            QVERIFY(spy->at(0).at(0).toString().endsWith(u" : "_s + CacheFileName(key)));
    }
    // An override cursor left on the stack would stay for the whole application, so it must be
    // gone on the failure paths too.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // Three outcomes: an unreachable store shows the first default image, undecodable bytes leave
    // a null picture, and a good reply gives the 6 by 4 sample.
    if (!loaded)
        QCOMPARE(picture.Picture(), LoadImageList(ImageList::DefaultImages).constFirst());
    else if (warnings + statusTexts > 0)
        QVERIFY(picture.Picture().isNull());
    else
        QCOMPARE(picture.Picture().size(), QSize(6, 4));
}

// A list filled while its page paints nothing (as the awards fill does) paints again once the page does.
void TestOverviewTab::fillUnderAPausedParentPaintsLater() {
    QWidget page;
    QTreeWidget *list = CreateTwoColumnList(&page, u"lvBFHQ_1_personalinfo"_s, LoadImageList(ImageList::Icons));
    page.setUpdatesEnabled(false);
    // While the page is paused the list reports its updates as off as well. If the fill wrote that
    // value back to the list, it would become the list's own setting, and enabling the page would
    // no longer reach it.
    FillTwoColumnList(list, {{u"Land"_s, -1, {u"NO"_s}, MakeRowData()}});
    page.setUpdatesEnabled(true);
    QVERIFY(list->updatesEnabled());
    QVERIFY(list->viewport()->updatesEnabled());

    // A pause of the list's own outlasts the fill.
    list->setUpdatesEnabled(false);
    // This pause was set on the list itself, so the fill has to put it back even when there are no
    // rows.
    FillTwoColumnList(list, {});
    QVERIFY(!list->updatesEnabled());
}

void TestOverviewTab::twoColumnDrawing() {
    // A fixed background lets the test count as ink every pixel that differs from it.
    const QColor background(20, 20, 20);
    const auto makeList = [&](const QString &name) {
        QTreeWidget *list = CreateTwoColumnList(nullptr, name, LoadImageList(ImageList::Icons));
        QPalette palette = list->palette();
        palette.setColor(QPalette::Base, background);
        palette.setColor(QPalette::Text, Qt::white);
        list->setPalette(palette);
        list->resize(320, 120);
        return std::unique_ptr<QTreeWidget>(list);
    };
    const auto olive = MakeRowData({}, QColor(128, 128, 0));
    olive->Font.bold = true;
    // The rows work in pairs. The first two differ in icon, colour and weight, and the last two
    // differ only in the percentage; the one between has a country code for the flag.
    const StatRowList rows{
        {u"WWWW"_s, 16, {u"123"_s, u"45.00"_s}, olive},
        {u"WWWW"_s, -1, {u"123"_s}, MakeRowData()},
        {u"Land"_s, -1, {u"NO"_s, u"countrycode=NO"_s}, MakeRowData()},
        {u"W"_s, -1, {u"281:13:08:00"_s, u"43.16"_s}, MakeRowData()},
        {u"W"_s, -1, {u"281:13:08:00"_s}, MakeRowData()},
    };
    auto list = makeList(u"lvBFHQ_1_personalinfo"_s);
    auto opponent = makeList(u"lvBFHQ_2_opponent"_s);
    FillTwoColumnList(list.get(), rows);
    FillTwoColumnList(opponent.get(), {rows.at(0)});
    list->show();
    opponent->show();
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    QVERIFY(QTest::qWaitForWindowExposed(opponent.get()));

    // Both the picture and the expected flag are brought to one pixel format, so that images can
    // be compared exactly.
    const QImage image = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int right = list->viewport()->width();
    const auto rowRect = [&](QTreeWidget *widget, int i) {
        return widget->visualItemRect(widget->topLevelItem(i));
    };
    // Pixels of `colour` (any colour but the background when invalid) in columns [left, end) of a row.
    const auto ink = [&](const QImage &picture, const QRect &row, int left, int end, QColor colour = {}) {
        int count = 0;
        for (int y = row.top(); y <= row.bottom(); ++y) {
            // The columns are clamped to the picture, since callers may pass a range that reaches
            // past either edge.
            for (int x = std::max(left, 0); x < std::min(end, picture.width()); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                count += colour.isValid() ? pixel == colour : pixel != background;
            }
        }
        return count;
    };
    // Searches from the right edge inwards and gives -1 when the range holds nothing but
    // background.
    const auto rightmostInk = [&](const QImage &picture, const QRect &row, int left, int end) {
        for (int x = end - 1; x >= left; --x) {
            if (ink(picture, row, x, x + 1) > 0)
                return x;
        }
        return -1;
    };

    const QRect bold = rowRect(list.get(), 0);
    const QRect plain = rowRect(list.get(), 1);
    // The caption starts after the 16 pixel icon and a gap of 10, whether or not the row has an
    // icon.
    const int captionLeft = 16 + 10;
    QVERIFY(ink(image, bold, captionLeft, captionLeft + 60, QColor(128, 128, 0)) > 0);
    // The plain caption is drawn in light grey although the palette's text colour is white, so the
    // colour does not come from the palette.
    QVERIFY(ink(image, plain, captionLeft, captionLeft + 60, QColor(210, 210, 210)) > 0);
    QVERIFY(ink(image, bold, captionLeft, captionLeft + 60) > ink(image, plain, captionLeft, captionLeft + 60));
    QVERIFY(ink(image, bold, 0, 16) > 0);  // the icon
    QCOMPARE(ink(image, plain, 0, 16), 0); // none

    const int valueEdge = rightmostInk(image, plain, right / 2, right);
    // The value is right-aligned 10 pixels from the edge. The glyph may end up to three pixels
    // earlier, because a digit need not fill its own width.
    QVERIFY2(valueEdge >= right - 10 - 3 && valueEdge < right - 10, qPrintable(QString::number(valueEdge)));
    // The search stops 45 pixels from the edge to keep clear of the value column. The percentage
    // has to end 80 pixels from the edge, with the same tolerance.
    const int percentEdge = rightmostInk(image, bold, right / 2, right - 45);
    QVERIFY2(percentEdge >= right - 80 - 3 && percentEdge < right - 80, qPrintable(QString::number(percentEdge)));

    QImage flag;
    QVERIFY(LoadResourcePng(u"NO", flag));
    const QRect country = rowRect(list.get(), 2);
    QFont font = list->font();
    font.setBold(false);
    // The flag stands to the left of the value, so its position follows from the width of "NO" in
    // the plain font: 36 pixels more than the text from the right edge.
    const int flagLeft = right - QFontMetrics(font).horizontalAdvance(u"NO"_s) - 36;
    flag = flag.convertToFormat(QImage::Format_RGB32);
    flag.setColorSpace(QColorSpace()); // the drawing carries the pixels, not the file's colour space
    QCOMPARE(image.copy(flagLeft, country.top(), flag.width(), flag.height()), flag);

    // A value wider than its column pushes the percentage left instead of running into it.
    const QRect wide = rowRect(list.get(), 3);
    const int wideValueLeft = right - 10 - QFontMetrics(font).horizontalAdvance(u"281:13:08:00"_s);
    const QRect alone = rowRect(list.get(), 4);
    // The percentage must still be drawn, only further left than the start of the wide value.
    QVERIFY(ink(image, wide, right / 4, wideValueLeft) > 0);
    // The area of the value, with two pixels to spare, must match the row that has no percentage.
    // Any overlap would leave different pixels.
    QCOMPARE(image.copy(wideValueLeft - 2, wide.top(), right - wideValueLeft + 2, wide.height()),
             image.copy(wideValueLeft - 2, alone.top(), right - wideValueLeft + 2, alone.height()));

    // In the opponent list the second value is a PID and is not drawn.
    const QImage opponentImage = opponent->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect opponentRow = rowRect(opponent.get(), 0);
    // This is the range in which the percentage was found in the other list; here it must hold no
    // ink.
    QCOMPARE(ink(opponentImage, opponentRow, right / 2, right - 45), 0);
}

// The most played army 2 (a tie with army 4 goes to the lower), the medic kit, the defibrillator (variant 1),
// transport vehicles and Wake Island, each played (a favourite without time is none).
StatsDocument TaggedDocument() {
    const Values infos{{u"fkit"_s, u"3"_s},   {u"fwea"_s, u"10"_s},   {u"fveh"_s, u"4"_s},   {u"fmap"_s, u"601"_s},
                       {u"ktm-3"_s, u"60"_s}, {u"wtm-10"_s, u"60"_s}, {u"vtm-4"_s, u"60"_s}, {u"mtm-601"_s, u"60"_s},
                       {u"atm-0"_s, u"10"_s}, {u"atm-2"_s, u"900"_s}, {u"atm-4"_s, u"900"_s}};
    return Document(infos, {{u"rank"_s, u"3"_s}});
}

void TestOverviewTab::detailViews_data() {
    QTest::addColumn<int>("source"); // DetailSource
    QTest::addColumn<QString>("rowText");
    QTest::addColumn<QString>("picture"); // empty: the info box is blanked
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QList<int>>("sound"); // group and entry; the map sound when {-1, -1}; none when empty

    // Every choice among several pictures falls on the last one here; the sounds' own choices on the first entry.
    QTest::addRow("kit picture: army 2, medic, defibrillator")
        << int(DetailSource::MostPlayedSoldier) << QString() << u"soldiers/2_3_1"_s << u"Medic"_s
        << u"Keeps the squad alive"_s << QList<int>{kDefibrillatorSoundGroup, 0};
    // Only the army comes from the row: army 4 replaces army 2, while kit 3 and variant 1 stay as
    // in the document.
    QTest::addRow("army row 4 with the most played kit and weapon")
        << int(DetailSource::ArmyRow) << u"4"_s << u"soldiers/4_3_1"_s << u"Medic"_s << u"Keeps the squad alive"_s
        << QList<int>{kDefibrillatorSoundGroup, 0};
    // The row picks kit 1, and the variant becomes 0 in place of the favourite weapon's 1. The
    // army is still the most played one.
    QTest::addRow("kit row 1: its own variant") << int(DetailSource::KitRow) << u"1"_s << u"soldiers/2_1_0"_s
                                                << u"Assault"_s << u"Front-line rifleman"_s << QList<int>{1, 0};
    // The last choice among the first three medikit entries is index 2, which agrees with the
    // limit in the soldier sound test.
    QTest::addRow("teamwork heals: a medikit")
        << int(DetailSource::TeamworkRow) << u"3_m"_s << u"soldiers/2_3_m"_s << u"Medic"_s << u"Keeps the squad alive"_s
        << QList<int>{kMedikitSoundGroup, 2};
    QTest::addRow("map row 601") << int(DetailSource::MapRow) << u"601"_s << u"maps/64_601"_s << u"Wake Island 2007"_s
                                 << u"An island in the Pacific"_s << QList<int>{-1, -1};
    QTest::addRow("most played map") << int(DetailSource::MostPlayedMap) << QString() << u"maps/64_601"_s
                                     << u"Wake Island 2007"_s << u"An island in the Pacific"_s << QList<int>{-1, -1};
    // Category 11 maps to variant 1, and the last choice of kit is 6. The name is the weapon
    // category's, not the kit's, and there is no description.
    QTest::addRow("weapon row 11: a kit that carries explosives")
        << int(DetailSource::WeaponRow) << u"11"_s << u"soldiers/2_6_1"_s << u"Explosives"_s << QString()
        << QList<int>{kWeaponSoundGroup + 11, 0};
    // The picture and the sound have to belong together: the last vehicle of the category is
    // shown, and entry 5 of its group is the sound that goes with it.
    QTest::addRow("vehicle row 4: the engine of the vehicle shown")
        << int(DetailSource::VehicleRow) << u"4"_s << u"vehicles/vehicle_2_4_nanjing2046"_s << u"Nanjing utility jeep"_s
        << QString() << QList<int>{kVehicleSoundGroup + 4, 5};
    QTest::addRow("most played vehicle category")
        << int(DetailSource::MostPlayedVehicle) << QString() << u"vehicles/vehicle_2_4_nanjing2046"_s
        << u"Nanjing utility jeep"_s << QString() << QList<int>{kVehicleSoundGroup + 4, 5};
    QTest::addRow("gadget row 1") << int(DetailSource::GadgetRow) << u"1"_s << u"soldiers/2_1_121"_s
                                  << u"Grappling hook"_s << u"Climbs walls"_s
                                  << QList<int>{kExpansionItemSoundGroup + 1, 0};
    // The last three rows have nothing to show. The box is blanked, no sound is played and the
    // page in front does not change.
    QTest::addRow("vehicle category without vehicles")
        << int(DetailSource::VehicleRow) << u"6"_s << QString() << QString() << QString() << QList<int>{};
    QTest::addRow("weapon row that is no number")
        << int(DetailSource::WeaponRow) << u"=>TOTAL"_s << QString() << QString() << QString() << QList<int>{};
    QTest::addRow("gadget outside the table")
        << int(DetailSource::GadgetRow) << u"3"_s << QString() << QString() << QString() << QList<int>{};
}

void TestOverviewTab::detailViews() {
    QFETCH(int, source);
    QFETCH(QString, rowText);
    QFETCH(QString, picture);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QList<int>, sound);

    QTabWidget pages;
    auto *other = new QWidget;
    pages.addTab(m_tab.release(), u"BFHQ_1"_s);
    pages.addTab(other, u"BFHQ_2"_s);
    auto *tab = qobject_cast<OverviewTab *>(pages.widget(0));
    // This fill shows a soldier, which brings the overview to the front and plays a sound. The
    // other page is therefore selected again and the player cleared further down.
    tab->Fill(TaggedDocument(), Services());
    QCOMPARE(tab->ArmyTag(), 2);
    PresentationServices services = Services();
    // Always takes the last choice, so that a detail with several pictures has one known result.
    // An answer must lie between 0 and the bound, which is not included.
    services.random = [](int bound) {
        return bound - 1;
    };
    // OpenDetail takes no services of its own, so it works with those bound here.
    tab->Bind(services);
    pages.setCurrentWidget(other);
    m_player.Clear();

    tab->OpenDetail({static_cast<DetailSource>(source), rowText});

    const QImage shown = ImageOf(tab->findChild<QWidget *>(u"imgInfos"_s));
    if (picture.isEmpty())
        QCOMPARE(shown.size(), QSize(1, 1));
    else
        QCOMPARE(shown, StorePicture(picture, false));
    QCOMPARE(tab->findChild<QPlainTextEdit *>(u"mInfosLabel"_s)->toPlainText(), name);
    QCOMPARE(tab->findChild<QPlainTextEdit *>(u"mInfosDesc"_s)->toPlainText(), description);
    // The expected list has one file or none, and comparing whole lists also catches a second
    // sound. An entry index outside the group gives an empty name, which no played file matches.
    QStringList played;
    if (sound == QList<int>{-1, -1})
        played << m_dir->filePath(u"sounds/"_s + CacheFileName(u"Sound\\Menu\\mapAction.wav"_s));
    else if (!sound.isEmpty())
        played << GroupFiles(sound.at(0)).value(sound.at(1));
    QCOMPARE(m_player.PlayedFiles(), played);
    // A view shown comes to the front; a blanked one leaves the page where it is.
    QCOMPARE(pages.currentIndex(), picture.isEmpty() ? 1 : 0);
}

void TestOverviewTab::mostPlayedPictureClicks_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<Values>("infos");
    QTest::addColumn<QString>("shown"); // empty: blanked
    QTest::addRow("kit") << u"imgMostPlayedKit"_s << Values{} << u"soldiers/2_3_1"_s;
    // The kit, weapon and army pictures all lead to the same soldier, made up of all three tags.
    QTest::addRow("weapon") << u"imgMostPlayedWep"_s << Values{} << u"soldiers/2_3_1"_s;
    QTest::addRow("army") << u"imgMostPlayedArmy"_s << Values{} << u"soldiers/2_3_1"_s;
    QTest::addRow("map") << u"imgMostPlayedMap"_s << Values{} << u"maps/64_601"_s;
    // With the random source answering 0 this is the first vehicle of category 4, where the detail
    // test, which takes the last, gets another one.
    QTest::addRow("vehicle") << u"imgMostPlayedVcal"_s << Values{} << u"vehicles/vehicle_0_4_faav"_s;
    QTest::addRow("kit of a player without one")
        << u"imgMostPlayedKit"_s << Values{{u"fkit"_s, u"none"_s}} << QString();
}

void TestOverviewTab::mostPlayedPictureClicks() {
    QFETCH(QString, picture);
    QFETCH(Values, infos);
    QFETCH(QString, shown);
    // Empty infos stand for the full document. Otherwise an army time is added, so that of the
    // soldier's parts the army at least is known while the kit is not.
    m_tab->Fill(infos.isEmpty() ? TaggedDocument() : Document(infos + Values{{u"atm-2"_s, u"9"_s}}, {}), Services());
    PresentationServices services = Services();
    services.random = [](int) {
        return 0;
    };
    m_tab->Bind(services);
    m_tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_tab.get()));
    auto *clicked = m_tab->findChild<PictureWidget *>(picture);
    QVERIFY(clicked);
    // Something else in the info box first, which the click replaces.
    m_tab->ShowMapDetail(601, Services());
    QTest::mouseClick(clicked, Qt::LeftButton);

    const QImage image = ImageOf(m_tab->findChild<QWidget *>(u"imgInfos"_s));
    if (shown.isEmpty()) {
        QCOMPARE(image.size(), QSize(1, 1));
        QCOMPARE(m_tab->findChild<QPlainTextEdit *>(u"mInfosLabel"_s)->toPlainText(), QString());
        // With no soldier to open, neither the clicked kit nor the weapon picture may show the
        // hand.
        QCOMPARE(clicked->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(m_tab->findChild<QWidget *>(u"imgMostPlayedWep"_s)->cursor().shape(), Qt::ArrowCursor);
    } else {
        QCOMPARE(image, StorePicture(shown, false));
    }
}

QTEST_MAIN(TestOverviewTab)
#include "tst_overviewtab.moc"
