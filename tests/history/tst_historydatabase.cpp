/*
 * Puts the history database through its work on real SQLite files in a temporary folder: snapshots
 * are parsed from stats documents, recorded, and read back as series, players and whole texts.
 * Nearly all tests take a new file name from NewPath or a folder of their own, so they don't build
 * on each other's records. Where a file must be inspected or altered from outside, a hash or a
 * separate probe connection does it. The later tests cover imports, paths that cannot be opened, a
 * newer schema and two connections meeting on one file.
 */
#include "history/historydatabase.h"
#include "history/historyimport.h"
#include "history/historysnapshot.h"
#include "stats/statsservices.h"
#include "tests/history/historyfixtures.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace HistoryFixtures;

namespace {

// Goes through MakeHistorySnapshot, so the tests record what the parser makes of a document and
// not a hand-filled struct. A refused document gives a default snapshot instead of stopping the
// test here.
HistorySnapshot Snapshot(const QString &service, const QString &pid, qint64 time, const Values &values,
                         const QString &nick = u"Rime"_s) {
    const std::optional<HistorySnapshot> snapshot = MakeHistorySnapshot(service, time, Document(pid, nick, values));
    return snapshot.value_or(HistorySnapshot());
}

// A path that cannot be opened as a file, such as a folder, gives an empty array. Two such results
// compare equal, so for those paths an unchanged hash says only that there is still no readable
// file.
QByteArray FileHash(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// Runs one statement on its own connection, outside the code under test.
QVariant Sql(const QString &path, const QString &statement) {
    // Declared outside the inner block, so the value outlives the connection it was read through.
    QVariant result;
    {
        // The database and query objects must be gone before removeDatabase, which otherwise finds
        // the connection still in use. The name is the same on each call, so it has to be free
        // again before the next one.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"probe"_s);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(statement) && query.next())
                result = query.value(0);
        }
    }
    QSqlDatabase::removeDatabase(u"probe"_s);
    return result;
}

} // namespace

class TestHistoryDatabase : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void snapshotOfText_data();
    void snapshotOfText();
    void recordingOrder_data();
    void recordingOrder();
    void sameTimeIsOneSnapshot();
    void twoServicesOnePid();
    void bounds_data();
    void bounds();
    void missingKeys();
    void reopenSnapshot();
    void serviceNames_data();
    void serviceNames();
    void times_data();
    void times();
    void importFiles();
    void cannotOpen_data();
    void cannotOpen();
    void newerSchemaUntouched();
    void twoConnectionsWrite();
    void twoMakeOneNewFile();

private:
    // Only makes up a name, h1.sqlite, then h2.sqlite and so on; the file appears when a database
    // is opened there. The counter belongs to the test object, so no name comes twice in a run.
    QString NewPath() { return m_dir.filePath(u"h%1.sqlite"_s.arg(++m_files)); }

    // Removes the folder with all its databases when the test object is destroyed, so databases
    // opened inside the tests are closed by then.
    QTemporaryDir m_dir;
    int m_files = 0;
};

// Runs once before the other tests. Test mode turns the standard paths away from the user's own
// folders, and without a valid temporary folder no path built later would make sense.
void TestHistoryDatabase::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

void TestHistoryDatabase::snapshotOfText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("stats document") << Document(u"7"_s, u"Rime"_s, {{u"scor"_s, u"1"_s}}) << true;
    QTest::newRow("not XML") << u"<stats><infos>"_s << false;
    QTest::newRow("no PID") << u"<stats><infos><nick>x</nick></infos></stats>"_s << false;
    // The PID stands here only as an attribute of the error element, which is not enough to make a
    // snapshot.
    QTest::newRow("error only") << u"<stats><infos><error pid=\"7\">Bad PID</error></infos></stats>"_s << false;
}

void TestHistoryDatabase::snapshotOfText() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QString error;
    const std::optional<HistorySnapshot> snapshot = MakeHistorySnapshot(u"BF2Hub"_s, 5, text, &error);
    QCOMPARE(snapshot.has_value(), accepted);
    // An error text comes exactly when no snapshot does, so callers may go by either.
    QCOMPARE(error.isEmpty(), accepted);
    if (snapshot) {
        QCOMPARE(snapshot->pid, u"7"_s);
        QCOMPARE(snapshot->nickname, u"Rime"_s);
        QCOMPARE(snapshot->text, text);
    }
}

// Values are kept as changes from one snapshot to the next: whatever order the snapshots come in, every snapshot
// reads back its own values, a key gone from one and back in a later one included.
void TestHistoryDatabase::recordingOrder_data() {
    // Each list holds indexes into the values of recordingOrder, in the order they are recorded.
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("oldest first") << QList<int>{0, 1, 2, 3};
    QTest::newRow("newest first") << QList<int>{3, 2, 1, 0};
    QTest::newRow("gaps filled later") << QList<int>{0, 3, 1, 2};
    // Snapshot 1 arrives when both its neighbours are already stored. It lacks ospm, which they
    // hold as 0.5 and 0.75, and already has the scor of 20 that snapshot 2 had brought in as a
    // change from 10.
    QTest::newRow("middle last") << QList<int>{3, 0, 2, 1};
}

void TestHistoryDatabase::recordingOrder() {
    QFETCH(QList<int>, order);
    // The sets cover each kind of change: kill stays at 1 and is then sent empty, ospm goes away
    // and comes back with another value, and deth appears only in the last.
    const QList<Values> values{
        {{u"scor"_s, u"10"_s}, {u"kill"_s, u"1"_s}, {u"ospm"_s, u"0.5"_s}},
        {{u"scor"_s, u"20"_s}, {u"kill"_s, u"1"_s}},
        {{u"scor"_s, u"20"_s}, {u"kill"_s, u""_s}, {u"ospm"_s, u"0.75"_s}},
        {{u"scor"_s, u"35"_s}, {u"kill"_s, u"4"_s}, {u"ospm"_s, u"0.75"_s}, {u"deth"_s, u"2"_s}},
    };
    HistoryDatabase db(NewPath());
    QVERIFY2(db.Open(), qPrintable(db.Error()));
    // The time comes from the index and not from the place in the order: index 2 is recorded at
    // 3000 whenever its turn comes. All four orders must therefore end in the same series.
    for (const int i : order)
        QCOMPARE(db.Record(Snapshot(u"BF2Hub"_s, u"7"_s, 1000 * (i + 1), values.at(i))), HistoryWrite::Added);

    // The columns come back in the order the keys are asked for, and KILL finds kill, as letter
    // case is ignored.
    const HistorySeries series = db.Values(u"BF2Hub"_s, u"7"_s, {u"scor"_s, u"KILL"_s, u"ospm"_s, u"deth"_s});
    QCOMPARE(series.times, (QList<qint64>{1000, 2000, 3000, 4000}));
    const QList<QStringList> expected{
        {u"10"_s, u"1"_s, u"0.5"_s, QString()},
        {u"20"_s, u"1"_s, QString(), QString()},
        {u"20"_s, u""_s, u"0.75"_s, QString()},
        {u"35"_s, u"4"_s, u"0.75"_s, u"2"_s},
    };
    QCOMPARE(series.rows, expected);
    // QString counts null and empty as equal, so the comparison of whole rows cannot tell a
    // missing key from an empty value. These two checks can.
    QVERIFY(series.rows.at(1).at(2).isNull());
    QVERIFY(!series.rows.at(2).at(1).isNull()); // sent empty, not missing
}

// Service, PID and time together identify a snapshot. The second one, with another score, is
// turned away as a duplicate: the count stays 1 and the score reads 1, not 2.
void TestHistoryDatabase::sameTimeIsOneSnapshot() {
    HistoryDatabase db(NewPath());
    QVERIFY(db.Open());
    QCOMPARE(db.Record(Snapshot(u"BF2Hub"_s, u"7"_s, 100, {{u"scor"_s, u"1"_s}})), HistoryWrite::Added);
    QCOMPARE(db.Record(Snapshot(u"BF2Hub"_s, u"7"_s, 100, {{u"scor"_s, u"2"_s}})), HistoryWrite::Duplicate);
    const std::optional<HistoryPlayer> player = db.Player(u"BF2Hub"_s, u"7"_s);
    QVERIFY(player);
    QCOMPARE(player->snapshots, 1);
    QCOMPARE(db.Values(u"BF2Hub"_s, u"7"_s, {u"scor"_s}).rows, QList<QStringList>{{u"1"_s}});
}

void TestHistoryDatabase::twoServicesOnePid() {
    HistoryDatabase db(NewPath());
    QVERIFY(db.Open());
    QCOMPARE(db.Record(Snapshot(u"PlayBF2"_s, u"7"_s, 300, {{u"scor"_s, u"3"_s}}, u"Zed"_s)), HistoryWrite::Added);
    QCOMPARE(db.Record(Snapshot(u"BF2Hub"_s, u"7"_s, 100, {{u"scor"_s, u"1"_s}}, u"Old"_s)), HistoryWrite::Added);
    QCOMPARE(db.Record(Snapshot(u"BF2Hub"_s, u"7"_s, 200, {{u"scor"_s, u"2"_s}}, u"New"_s)), HistoryWrite::Added);
    // Recorded late, an older snapshot leaves the latest nickname as it is.
    QCOMPARE(db.Record(Snapshot(u"BF2Hub"_s, u"7"_s, 50, {{u"scor"_s, u"0"_s}}, u"Oldest"_s)), HistoryWrite::Added);

    // BF2Hub comes first although PlayBF2 was recorded first, so the list does not follow the
    // order of recording.
    const QList<HistoryPlayer> players = db.Players();
    QCOMPARE(players.size(), 2);
    QCOMPARE(players.at(0).service, u"BF2Hub"_s);
    QCOMPARE(players.at(0).nickname, u"New"_s);
    QCOMPARE(players.at(0).snapshots, 3);
    // The snapshot recorded late moves the first time back from 100 to 50 and leaves the last at
    // 200.
    QCOMPARE(players.at(0).first, 50);
    QCOMPARE(players.at(0).last, 200);
    QCOMPARE(players.at(1).service, u"PlayBF2"_s);
    QCOMPARE(players.at(1).nickname, u"Zed"_s);
    QCOMPARE(db.Values(u"PlayBF2"_s, u"7"_s, {u"scor"_s}).rows, QList<QStringList>{{u"3"_s}});
    QCOMPARE(db.Values(u"BF2Hub"_s, u"7"_s, {u"scor"_s}).rows, (QList<QStringList>{{u"0"_s}, {u"1"_s}, {u"2"_s}}));
}

void TestHistoryDatabase::bounds_data() {
    QTest::addColumn<qint64>("since");
    QTest::addColumn<qint64>("until");
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<QStringList>("scores");

    // The widest bounds the type allows must work as no bounds at all.
    QTest::newRow("all") << std::numeric_limits<qint64>::min() << std::numeric_limits<qint64>::max()
                         << QList<qint64>{100, 200, 300} << QStringList{u"1"_s, u"2"_s, u"3"_s};
    QTest::newRow("inclusive") << qint64(200) << qint64(300) << QList<qint64>{200, 300} << QStringList{u"2"_s, u"3"_s};
    // The value of the first snapshot in range changed before the range began.
    QTest::newRow("value from before") << qint64(250) << qint64(400) << QList<qint64>{300} << QStringList{u"3"_s};
    QTest::newRow("one") << qint64(200) << qint64(200) << QList<qint64>{200} << QStringList{u"2"_s};
    // The range 201 to 299 lies between two snapshots; it gives an empty series, not the nearest
    // one.
    QTest::newRow("none") << qint64(201) << qint64(299) << QList<qint64>{} << QStringList{};
}

void TestHistoryDatabase::bounds() {
    QFETCH(qint64, since);
    QFETCH(qint64, until);
    QFETCH(QList<qint64>, times);
    QFETCH(QStringList, scores);
    HistoryDatabase db(NewPath());
    QVERIFY(db.Open());
    QList<HistorySnapshot> snapshots;
    // The snapshots stand at 100, 200 and 300 with scores 1 to 3, while kill is 5 throughout. A
    // range that starts at 200 therefore has to find kill from a change made before it.
    for (int i = 1; i <= 3; ++i)
        snapshots.append(
            Snapshot(u"BF2Hub"_s, u"7"_s, 100 * i, {{u"scor"_s, QString::number(i)}, {u"kill"_s, u"5"_s}}));
    QVERIFY(db.RecordAll(snapshots));
    const HistorySeries series = db.Values(u"BF2Hub"_s, u"7"_s, {u"scor"_s, u"kill"_s}, since, until);
    QCOMPARE(series.times, times);
    QStringList read;
    // For a range without snapshots the loop does not run, and the empty list is compared with the
    // empty expectation.
    for (const QStringList &row : series.rows) {
        read.append(row.at(0));
        QCOMPARE(row.at(1), u"5"_s);
    }
    QCOMPARE(read, scores);
}

void TestHistoryDatabase::missingKeys() {
    HistoryDatabase db(NewPath());
    QVERIFY(db.Open());
    QCOMPARE(db.Record(Snapshot(u"BF2Hub"_s, u"7"_s, 100, {{u"scor"_s, u"1"_s}})), HistoryWrite::Added);
    // A key no snapshot ever held, and a player the history does not know.
    HistorySeries series = db.Values(u"BF2Hub"_s, u"7"_s, {u"nope"_s, u"scor"_s});
    // An unknown key keeps its column and reads null, so the values of the other keys stay at the
    // positions they were asked for.
    QCOMPARE(series.rows, (QList<QStringList>{{QString(), u"1"_s}}));
    series = db.Values(u"BF2Hub"_s, u"8"_s, {u"scor"_s});
    QVERIFY(series.times.isEmpty());
    QVERIFY(!db.Player(u"BF2Hub"_s, u"8"_s));
    // Unknown keys and players are ordinary answers and must not set an error.
    QVERIFY(db.Error().isEmpty());
}

void TestHistoryDatabase::reopenSnapshot() {
    HistoryDatabase db(NewPath());
    QVERIFY(db.Open());
    // The nickname holds an accented letter and markup characters, so the stored text has to keep
    // its encoding and its escapes to come back equal.
    const QString text = Document(u"7"_s, u"Zoé <&>"_s, {{u"scor"_s, u"1"_s}});
    QCOMPARE(db.Record(*MakeHistorySnapshot(u"BF2Hub"_s, 100, text)), HistoryWrite::Added);
    QCOMPARE(db.Record(*MakeHistorySnapshot(u"BF2Hub"_s, 200, Document(u"7"_s, u"Zoé"_s, {}))), HistoryWrite::Added);
    QCOMPARE(db.SnapshotText(u"BF2Hub"_s, u"7"_s, 100), text);
    // The time must match exactly: 150 lies between the two snapshots and finds neither.
    QCOMPARE(db.SnapshotText(u"BF2Hub"_s, u"7"_s, 150), QString());
    // With the last argument true, the call looks for the latest snapshot strictly before the
    // time. Asked at 200 it gives the one at 100, and asked at 100 it gives nothing.
    const std::optional<HistorySnapshot> before = db.Snapshot(u"BF2Hub"_s, u"7"_s, 200, true);
    QVERIFY(before);
    QCOMPARE(before->time, 100);
    QCOMPARE(before->nickname, u"Zoé <&>"_s);
    QVERIFY(!db.Snapshot(u"BF2Hub"_s, u"7"_s, 100, true));
}

void TestHistoryDatabase::serviceNames_data() {
    QTest::addColumn<QString>("baseUrl");
    QTest::addColumn<QString>("name");
    QTest::newRow("built-in") << KnownStatsServices().at(1).baseUrl << KnownStatsServices().at(1).name;
    QTest::newRow("other address") << u"http://127.0.0.1:8080/"_s << u"http://127.0.0.1:8080/"_s;
}

// A known address is recorded under the service's name; another address serves as its own name.
void TestHistoryDatabase::serviceNames() {
    QFETCH(QString, baseUrl);
    QFETCH(QString, name);
    StatsServiceConfig config;
    config.baseUrl = baseUrl;
    QCOMPARE(HistoryServiceName(config), name);
}

void TestHistoryDatabase::times_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("endOfDay");
    QTest::addColumn<qint64>("time");
    // Midnight is 1767225600, and 10:20:30 adds 36000 + 1200 + 30 = 37230 seconds.
    QTest::newRow("UTC time") << u"2026-01-01T10:20:30Z"_s << false << qint64(1767262830);
    QTest::newRow("date") << u"2026-01-01"_s << false << qint64(1767225600);
    // As an upper bound, a date means the last second of its day, 86399 seconds after midnight, so
    // the whole day is in range.
    QTest::newRow("date, until") << u"2026-01-01"_s << true << qint64(1767225600 + 86399);
    // A time without a zone is refused, not taken as UTC or local time.
    QTest::newRow("no zone") << u"2026-01-01T10:20:30"_s << false << qint64(-1);
    QTest::newRow("not a date") << u"2026-02-30"_s << false << qint64(-1);
}

void TestHistoryDatabase::times() {
    QFETCH(QString, text);
    QFETCH(bool, endOfDay);
    QFETCH(qint64, time);
    const std::optional<qint64> parsed = ParseHistoryTime(text, endOfDay);
    // Here -1 stands for a refused text; no accepted row has that time.
    QCOMPARE(parsed.value_or(-1), time);
    // The way back to text always gives a full time, so a bare date, ten characters long, returns
    // with midnight added. The end-of-day row is left out, since its second is not the one its
    // text names.
    if (parsed && !endOfDay)
        QCOMPARE(HistoryTimeText(*parsed), text.size() == 10 ? text + u"T00:00:00Z"_s : text);
}

// A file's time is that of its automatic-save name, in local time, else its modification time; the same file
// twice is one snapshot; a file that is no stats document is skipped with its reason and the rest imported.
void TestHistoryDatabase::importFiles() {
    const QString folder = m_dir.filePath(u"import"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString named = QDir(folder).filePath(u"Rime_2026-03-04_21-05-09.xml"_s);
    const QString plain = QDir(folder).filePath(u"kept by hand.xml"_s);
    const QString broken = QDir(folder).filePath(u"broken.xml"_s);
    QVERIFY(WriteFile(named, Document(u"7"_s, u"Rime"_s, {{u"scor"_s, u"1"_s}})));
    QVERIFY(WriteFile(plain, Document(u"7"_s, u"Rime"_s, {{u"scor"_s, u"2"_s}})));
    QVERIFY(WriteFile(broken, u"<stats><infos>"_s));
    const QDateTime modified(QDate(2026, 5, 6), QTime(7, 8, 9), Qt::UTC);
    // The time is set after the content is written, as writing would move it again, and
    // setFileTime needs the file to be open.
    QFile file(plain);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    HistoryDatabase db(NewPath());
    QVERIFY(db.Open());
    // The folder yields all three files and the named one comes once more: two are added, one is a
    // duplicate and one is skipped.
    const HistoryImportResult first = ImportStatsFiles(db, u"BF2Hub"_s, ExpandStatsFilePaths({folder, named}));
    QVERIFY(!first.failed);
    QCOMPARE(first.added, 2);
    QCOMPARE(first.duplicates, 1);
    QCOMPARE(first.skipped.size(), 1);
    QCOMPARE(first.skipped.at(0).first, broken);
    QVERIFY(first.skipped.at(0).second.startsWith(u"not a stats document: "_s));

    const HistorySeries series = db.Values(u"BF2Hub"_s, u"7"_s, {u"scor"_s});
    // The file name carries no zone. Working out the expected second in local time lets the test
    // hold in whatever zone it runs.
    const qint64 nameTime = QDateTime(QDate(2026, 3, 4), QTime(21, 5, 9), Qt::LocalTime).toSecsSinceEpoch();
    QCOMPARE(series.times, (QList<qint64>{nameTime, modified.toSecsSinceEpoch()}));
    QCOMPARE(series.rows, (QList<QStringList>{{u"1"_s}, {u"2"_s}}));

    const HistoryImportResult again = ImportStatsFiles(db, u"BF2Hub"_s, {named, plain});
    QCOMPARE(again.added, 0);
    QCOMPARE(again.duplicates, 2);
    QCOMPARE(db.Player(u"BF2Hub"_s, u"7"_s)->snapshots, 2);
}

void TestHistoryDatabase::cannotOpen_data() {
    QTest::addColumn<QString>("setUp");
    QTest::newRow("folder is a file") << u"file"_s;
    QTest::newRow("database is a folder") << u"folder"_s;
    QTest::newRow("not a database") << u"garbage"_s;
}

void TestHistoryDatabase::cannotOpen() {
    QFETCH(QString, setUp);
    QTemporaryDir dir;
    QString path = dir.filePath(u"history.sqlite"_s);
    // The parent of the database path is a plain file, so neither the folder nor the database can
    // be made.
    if (setUp == u"file") {
        QVERIFY(WriteFile(dir.filePath(u"data"_s), u"x"_s));
        path = dir.filePath(u"data/history.sqlite"_s);
    } else if (setUp == u"folder") {
        QVERIFY(QDir().mkpath(path));
    } else {
        QVERIFY(WriteFile(path, QString(4096, u'x')));
    }
    const QByteArray before = FileHash(path);
    HistoryDatabase db(path);
    QVERIFY(!db.Open());
    QVERIFY(!db.Error().isEmpty());
    // After a failed Open the object can still be called: recording reports failure and the player
    // list is empty.
    QCOMPARE(db.Record(Snapshot(u"BF2Hub"_s, u"7"_s, 1, {})), HistoryWrite::Failed);
    QVERIFY(db.Players().isEmpty());
    // Matters for the garbage file, which must not be replaced by a new database. The other two
    // cases compare empty hashes.
    QCOMPARE(FileHash(path), before);
}

// A file written by a later version is read and never changed.
void TestHistoryDatabase::newerSchemaUntouched() {
    const QString path = NewPath();
    {
        // The inner scope ends this connection before the probe works on the file, since SQLite
        // cannot leave WAL mode while another connection is open.
        HistoryDatabase db(path);
        QVERIFY(db.Open());
        QCOMPARE(db.Record(Snapshot(u"BF2Hub"_s, u"7"_s, 100, {{u"scor"_s, u"1"_s}})), HistoryWrite::Added);
    }
    // Back to a plain journal, so that no WAL file stands beside it, then a later schema version.
    Sql(path, u"PRAGMA journal_mode=DELETE"_s);
    Sql(path, u"PRAGMA user_version=%1"_s.arg(HistoryDatabase::kSchemaVersion + 1));
    // Read back because Sql does not report a failed statement; without the later version the rest
    // would test an ordinary file.
    QCOMPARE(Sql(path, u"PRAGMA user_version"_s).toInt(), HistoryDatabase::kSchemaVersion + 1);
    // Taken after the probe's own changes, so a later difference can only come from opening,
    // reading or the refused write.
    const QByteArray before = FileHash(path);
    const QDateTime modified = QFileInfo(path).lastModified();

    HistoryDatabase db(path);
    QVERIFY(db.Open());
    QVERIFY(db.IsReadOnly());
    QVERIFY(db.ReadOnlyReason().contains(u"newer version"_s));
    QCOMPARE(db.Players().size(), 1);
    QCOMPARE(db.Record(Snapshot(u"BF2Hub"_s, u"7"_s, 200, {{u"scor"_s, u"2"_s}})), HistoryWrite::Failed);
    QCOMPARE(db.Error(), db.ReadOnlyReason());
    QCOMPARE(FileHash(path), before);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    QVERIFY(!QFileInfo::exists(path + u"-wal"_s));
}

// Two connections, as the window's recording thread and a command line, take turns on one file; each sees the
// other's snapshots when it records its own.
void TestHistoryDatabase::twoConnectionsWrite() {
    const QString path = NewPath();
    HistoryDatabase a(path);
    HistoryDatabase b(path);
    QVERIFY(a.Open());
    QVERIFY(b.Open());
    for (int i = 0; i < 20; ++i) {
        // Even numbers go through a and odd ones through b, so from the second on each write
        // follows one made by the other connection.
        HistoryDatabase &db = i % 2 ? b : a;
        QCOMPARE(db.Record(Snapshot(u"BF2Hub"_s, u"7"_s, 100 * i, {{u"scor"_s, QString::number(i)}})),
                 HistoryWrite::Added);
    }
    const HistorySeries series = a.Values(u"BF2Hub"_s, u"7"_s, {u"scor"_s});
    QCOMPARE(series.times.size(), 20);
    for (int i = 0; i < 20; ++i)
        QCOMPARE(series.rows.at(i).at(0), QString::number(i));
    QCOMPARE(Sql(path, u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
}

// Two programs recording the first snapshot at once (the window and a cron job) both make the same new file: each
// opens it and records, however their steps meet.
void TestHistoryDatabase::twoMakeOneNewFile() {
    // The steps meet differently each time and a file is new only once, so each round takes a
    // fresh path.
    for (int round = 0; round < 40; ++round) {
        const QString path = NewPath();
        QSemaphore ready;
        QSemaphore go;
        // Each task makes, opens and uses its own database object within one thread, and returns
        // an empty string on success or the error text, which a failed comparison then prints.
        const auto record = [&](int pid) {
            HistoryDatabase db(path);
            // Both tasks report ready and then wait on go, so they reach Open as close together as
            // possible. Neither gets past this point alone, so the thread pool must run both at
            // once.
            ready.release();
            go.acquire();
            if (!db.Open())
                return db.Error();
            // The PIDs differ, so neither snapshot is a duplicate of the other and both must be
            // added.
            return db.Record(Snapshot(u"BF2Hub"_s, QString::number(pid), 100, {{u"scor"_s, u"1"_s}})) ==
                           HistoryWrite::Added
                       ? QString()
                       : db.Error();
        };
        QFuture<QString> first = QtConcurrent::run(record, 1);
        QFuture<QString> second = QtConcurrent::run(record, 2);
        ready.acquire(2);
        go.release(2);
        QCOMPARE(first.result(), QString());
        QCOMPARE(second.result(), QString());
    }
}

QTEST_GUILESS_MAIN(TestHistoryDatabase)
#include "tst_historydatabase.moc"
