/*
 * Runs the command line's history and fetch commands and checks their output, messages and exit
 * codes against a database in a temporary folder. Most tests go through Run, which calls RunCli
 * inside this process with string streams. killedImport and twoImportsAtOnce need real processes
 * and start the built program through StartImport. initTestCase writes three stats files that
 * several tests import as a folder, and init deletes the database before each test, so no test
 * depends on what an earlier one stored. What was kept is read back from the printed text, through
 * HistoryDatabase, or by asking SQLite directly.
 */
#include "history/historydatabase.h"
#include "tests/history/historyfixtures.h"
#include "tests/support/cannedhttpserver.h"
#include "tests/support/statsreplies.h"
#include "tools/cli/clicommands.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace Qt::StringLiterals;
using namespace HistoryFixtures;

namespace {

// What one command left behind. The code starts at -1, which no test expects, so a run that never
// set it cannot pass.
struct CliRun {
    int code = -1;
    QString out;
    QString err;
};

// Callers pass only what follows the program name; it is put in front here, as in argv. Both
// streams write into the strings of the returned CliRun.
CliRun Run(const QStringList &arguments) {
    CliRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.code = RunCli(QStringList{u"sentrel-cli"_s} + arguments, out, err);
    return run;
}

// Has SQLite check the file over a connection of its own, apart from HistoryDatabase. The result
// is "ok" for a sound file and empty when the file cannot be opened or queried, so a comparison
// with "ok" fails in that case too.
QString IntegrityCheck(const QString &path) {
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"check"_s);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(u"PRAGMA integrity_check"_s) && query.next())
                result = query.value(0).toString();
        }
    }
    // The query and the connection object must be gone before the connection is removed, hence the
    // inner block. Removing it also frees the name "check" for the next call.
    QSqlDatabase::removeDatabase(u"check"_s);
    return result;
}

// Gives -1 when the file cannot be opened and 0 when it opens but holds nothing of this player for
// BF2Hub. killedImport takes both to mean that no batch has arrived yet.
int SnapshotCount(const QString &path, const QString &pid) {
    HistoryDatabase db(path);
    if (!db.Open(true))
        return -1;
    const std::optional<HistoryPlayer> player = db.Player(u"BF2Hub"_s, pid);
    return player ? player->snapshots : 0;
}

// Starts the built program and returns without waiting, so that the caller can kill it or run
// another one beside it. The process belongs to parent, which deletes it.
QProcess *StartImport(QObject *parent, const QString &database, const QStringList &files) {
    auto *process = new QProcess(parent);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // In a build with AddressSanitizer a leak report would go to standard error and change the
    // exit code, and twoImportsAtOnce compares both. The rest of the environment is passed on,
    // including the TZ that init sets.
    environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
    process->setProcessEnvironment(environment);
    process->start(QStringLiteral(SENTREL_CLI),
                   QStringList{u"history"_s, u"import"_s, u"--history"_s, database, u"--service"_s, u"BF2Hub"_s} +
                       files);
    return process;
}

} // namespace

class TestHistoryCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void importListExport();
    void exportOutput_data();
    void exportOutput();
    void usage_data();
    void usage();
    void fetchRecord();
    void unwritableDatabase();
    void killedImport();
    void twoImportsAtOnce();

private:
    // The path is the same in all tests; init clears away what the previous one left there.
    QString Database() const { return m_dir.filePath(u"history.sqlite"_s); }
    QTemporaryDir m_dir;
    // Kept apart from m_dir because tests import this whole folder: the database and the settings
    // files must not lie among the stats files.
    QTemporaryDir m_files;
    CannedHttpServer m_server;
};

void TestHistoryCli::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // Has to come before the first QSettings object is made, as Qt applies the path only to
    // objects created afterwards.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    if (!m_server.Start())
        QFAIL("cannot start the canned stats service on 127.0.0.1");
    // Two snapshots of one player with an awkward nickname, and one of another player.
    QVERIFY(WriteFile(m_files.filePath(u"Zoe_2026-01-01_10-00-00.xml"_s),
                      Document(u"42"_s, u"Zoé, \"x\""_s, {{u"scor"_s, u"100"_s}, {u"ospm"_s, u"1.5"_s}})));
    // This document has no ospm and the first has no vmns, so an export of both keys must leave a
    // cell empty in each row. The comma in "a,b" forces quoting.
    QVERIFY(WriteFile(m_files.filePath(u"Zoe_2026-01-08_10-00-00.xml"_s),
                      Document(u"42"_s, u"Zoé 2"_s, {{u"scor"_s, u"250"_s}, {u"vmns"_s, u"a,b"_s}})));
    // The date and time in the file name become the time of the snapshot: 12-30-00 here is listed
    // as 12:30:00Z in importListExport.
    QVERIFY(WriteFile(m_files.filePath(u"Ann_2026-01-05_12-30-00.xml"_s),
                      Document(u"7"_s, u"Ann"_s, {{u"scor"_s, u"5"_s}})));
}

// Qt Test calls this before each test function and before each row of a data-driven one.
void TestHistoryCli::init() {
    QFile::remove(Database());
    // SQLite may leave its write-ahead log and shared memory file beside the database. They belong
    // to the deleted file and must not meet the next one of the same name.
    QFile::remove(Database() + u"-wal"_s);
    QFile::remove(Database() + u"-shm"_s);
    QSettings(u"Tamsel"_s, u"sentrel"_s).clear();
    // Times in file names are local, so the zone is fixed to make the expected UTC texts the same
    // on any machine.
    qputenv("TZ", "UTC");
}

void TestHistoryCli::importListExport() {
    // An unclosed element is no stats document. The one bad file turns the exit code into 1, yet
    // the three good files beside it are still added.
    QVERIFY(WriteFile(m_files.filePath(u"broken.xml"_s), u"<stats"_s));
    // The guard also runs when a failed check returns early. Left behind, broken.xml would make
    // the import in exportOutput, which reads the same folder, end with 1 instead of 0.
    const auto removeBroken = qScopeGuard([this] { QFile::remove(m_files.filePath(u"broken.xml"_s)); });
    CliRun run = Run({u"history"_s, u"import"_s, u"--history"_s, Database(), m_files.path()});
    QCOMPARE(run.out, u"added 3, already held 0\n"_s);
    QVERIFY2(run.err.startsWith(u"sentrel-cli: %1: not a stats document: "_s.arg(m_files.filePath(u"broken.xml"_s))),
             qPrintable(run.err));
    QCOMPARE(run.err.count(u'\n'), 1);
    QCOMPARE(run.code, 1);

    // The same files again: nothing new, and the service of the settings by default.
    run = Run(
        {u"history"_s, u"import"_s, u"--history"_s, Database(), m_files.filePath(u"Ann_2026-01-05_12-30-00.xml"_s)});
    QCOMPARE(run.out, u"added 0, already held 1\n"_s);
    QCOMPARE(run.code, 0);
    // Snapshots are held per service, so the file already known for BF2Hub counts as new under
    // another server address.
    run = Run({u"history"_s, u"import"_s, u"--history"_s, Database(), u"--server"_s, u"http://127.0.0.1:9/"_s,
               m_files.filePath(u"Ann_2026-01-05_12-30-00.xml"_s)});
    QCOMPARE(run.out, u"added 1, already held 0\n"_s);

    run = Run({u"history"_s, u"list"_s, u"--history"_s, Database()});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.code, 0);
    // One line for each pair of service and player, so Ann appears twice. Player 42 has two
    // snapshots and shows the nickname of the later one, with the times of both as first and last.
    QCOMPARE(run.out, u"service,pid,nickname,snapshots,first,last\n"
                      u"BF2Hub,42,\"Zoé 2\",2,2026-01-01T10:00:00Z,2026-01-08T10:00:00Z\n"
                      u"BF2Hub,7,Ann,1,2026-01-05T12:30:00Z,2026-01-05T12:30:00Z\n"
                      u"http://127.0.0.1:9/,7,Ann,1,2026-01-05T12:30:00Z,2026-01-05T12:30:00Z\n"_s);
}

// Each row holds the arguments that follow the database path, the exact standard output and the
// exit code.
void TestHistoryCli::exportOutput_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("code");

    const QString header = u"time,scor,ospm,vmns,nick\n"_s;
    // The nickname holds a comma and quotes, so the cell is wrapped in quotes and each inner quote
    // is doubled. The empty cell before it is vmns, which this document does not have.
    const QString first = u"2026-01-01T10:00:00Z,100,1.5,,\"Zoé, \"\"x\"\"\"\n"_s;
    const QString second = u"2026-01-08T10:00:00Z,250,,\"a,b\",\"Zoé 2\"\n"_s;
    const QStringList keys{u"--pid"_s, u"42"_s, u"--keys"_s, u"scor,ospm,vmns,nick"_s};
    QTest::newRow("all") << keys << header + first + second << 0;
    QTest::newRow("since a date") << keys + QStringList{u"--since"_s, u"2026-01-02"_s} << header + second << 0;
    // A bare date as the upper bound covers the whole day: the snapshot taken at 10:00 on
    // 2026-01-08 is still included.
    QTest::newRow("until a date, inclusive")
        << keys + QStringList{u"--until"_s, u"2026-01-08"_s} << header + first + second << 0;
    // Both bounds equal the time of the first snapshot, so this passes only if both ends are
    // inclusive.
    QTest::newRow("exact bounds") << keys + QStringList{u"--since"_s, u"2026-01-01T10:00:00Z"_s, u"--until"_s,
                                                        u"2026-01-01T10:00:00Z"_s}
                                  << header + first << 0;
    // A known player without snapshots in the range is no error: the header is printed alone and
    // the code is 0.
    QTest::newRow("empty range") << keys + QStringList{u"--since"_s, u"2027-01-01"_s} << header << 0;
    // When nothing is held for the player under that service, the code is 2 and not even the
    // header is printed.
    QTest::newRow("unknown player") << QStringList{u"--pid"_s, u"43"_s, u"--keys"_s, u"scor"_s} << QString() << 2;
    QTest::newRow("other service") << keys + QStringList{u"--service"_s, u"PlayBF2"_s} << QString() << 2;
    QTest::newRow("bad time") << keys + QStringList{u"--since"_s, u"yesterday"_s} << QString() << 1;
}

void TestHistoryCli::exportOutput() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);
    QFETCH(int, code);
    // init has removed the database, so each row has to import the files again before it can
    // export.
    QCOMPARE(Run({u"history"_s, u"import"_s, u"--history"_s, Database(), m_files.path()}).code, 0);
    const CliRun run = Run(QStringList{u"history"_s, u"export"_s, u"--history"_s, Database()} + arguments);
    QCOMPARE(run.out, out);
    QCOMPARE(run.code, code);
    // Something is written to standard error exactly when the command does not succeed.
    QCOMPARE(run.err.isEmpty(), code == 0);
    if (code == 2)
        QVERIFY2(run.err.startsWith(u"sentrel-cli: the history holds no snapshot of "_s), qPrintable(run.err));
}

// Command lines that must be refused with the usage text: missing or unknown subcommands, missing
// required options, and options that do not go together or belong to another command.
void TestHistoryCli::usage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no subcommand") << QStringList{u"history"_s};
    QTest::newRow("unknown subcommand") << QStringList{u"history"_s, u"drop"_s};
    QTest::newRow("import without files") << QStringList{u"history"_s, u"import"_s};
    QTest::newRow("export without keys") << QStringList{u"history"_s, u"export"_s, u"--pid"_s, u"1"_s};
    QTest::newRow("export without PID") << QStringList{u"history"_s, u"export"_s, u"--keys"_s, u"scor"_s};
    QTest::newRow("list with a PID") << QStringList{u"history"_s, u"list"_s, u"--pid"_s, u"1"_s};
    // Both options name the service the snapshots belong to, so only one of them may be given.
    QTest::newRow("service and server") << QStringList{u"history"_s,  u"import"_s,    u"--service"_s, u"BF2Hub"_s,
                                                       u"--server"_s, u"http://x/"_s, u"f.xml"_s};
    QTest::newRow("record outside fetch") << QStringList{u"search"_s, u"--record"_s, u"x"_s};
    QTest::newRow("history file without record")
        << QStringList{u"fetch"_s, u"--pid"_s, u"1"_s, u"--history"_s, u"h.sqlite"_s};
    QTest::newRow("record of some kinds")
        << QStringList{u"fetch"_s, u"--pid"_s, u"1"_s, u"--record"_s, u"--only"_s, u"rank"_s};
    QTest::newRow("bounds outside export")
        << QStringList{u"fetch"_s, u"--pid"_s, u"1"_s, u"--since"_s, u"2026-01-01"_s};
}

void TestHistoryCli::usage() {
    QFETCH(QStringList, arguments);
    const CliRun run = Run(arguments);
    QCOMPARE(run.code, 1);
    QCOMPARE(run.out, QString());
    QVERIFY(run.err.startsWith(u"sentrel-cli: "_s));
    QVERIFY(run.err.contains(u"Usage:"_s));
    QVERIFY(!QFileInfo::exists(Database()));
}

void TestHistoryCli::fetchRecord() {
    StatsReplies::ServePlayer(m_server, u"43812345"_s, u"Rime"_s);
    const QStringList fetch{u"fetch"_s, u"--server"_s, m_server.BaseUrl(), u"--pid"_s, u"43812345"_s};
    CliRun run = Run(fetch + QStringList{u"--record"_s, u"--history"_s, Database()});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.code, 0);
    QVERIFY(run.out.startsWith(u"<?xml"_s));
    // Without --record nothing is kept.
    QCOMPARE(Run(fetch).code, 0);

    HistoryDatabase db(Database());
    QVERIFY(db.Open(true));
    const QList<HistoryPlayer> players = db.Players();
    QCOMPARE(players.size(), 1);
    // The canned server is none of the services known by name, so its address stands as the
    // service.
    QCOMPARE(players.at(0).service, m_server.BaseUrl());
    QCOMPARE(players.at(0).pid, u"43812345"_s);
    QCOMPARE(players.at(0).nickname, u"Rime"_s);
    // Still one after two fetches, as the second ran without --record.
    QCOMPARE(players.at(0).snapshots, 1);
    // The snapshot is stamped with the time of the fetch; a minute of slack covers a slow machine.
    QVERIFY(qAbs(players.at(0).last - QDateTime::currentSecsSinceEpoch()) < 60);
    // The text kept is exactly the text printed. run still holds the first fetch, since the result
    // of the second was not assigned to it.
    QCOMPARE(db.SnapshotText(players.at(0).service, u"43812345"_s, players.at(0).last), run.out);
}

void TestHistoryCli::unwritableDatabase() {
    StatsReplies::ServePlayer(m_server, u"43812345"_s, u"Rime"_s);
    // A plain file stands where the path needs a folder. Unlike permission bits, this also stops a
    // test run as root.
    QVERIFY(WriteFile(m_dir.filePath(u"a file"_s), u"x"_s));
    const QString database = m_dir.filePath(u"a file/history.sqlite"_s);
    CliRun run = Run({u"fetch"_s, u"--server"_s, m_server.BaseUrl(), u"--pid"_s, u"43812345"_s, u"--record"_s,
                      u"--history"_s, database});
    // The fetch itself went through; the history could not keep it.
    QVERIFY(run.out.startsWith(u"<?xml"_s));
    QVERIFY2(run.err.startsWith(u"sentrel-cli: "_s), qPrintable(run.err));
    // A history that cannot be opened or written gives 3, distinct from 1 for bad arguments or
    // files and 2 for a player it does not hold.
    QCOMPARE(run.code, 3);
    run = Run({u"history"_s, u"import"_s, u"--history"_s, database, m_files.path()});
    QCOMPARE(run.code, 3);
    QCOMPARE(run.out, QString());
    // Here the path names the one-character file itself: it exists but is no database.
    run = Run({u"history"_s, u"list"_s, u"--history"_s, m_dir.filePath(u"a file"_s)});
    QCOMPARE(run.code, 3);
}

// An import killed midway leaves a sound file holding whole batches, and a second import adds the rest.
void TestHistoryCli::killedImport() {
    QTemporaryDir folder;
    // Enough files that the import should still be running once its first batch can be seen.
    constexpr int kFiles = 5000;
    const QStringList files = WriteHourlyFiles(folder.path(), u"9"_s, kFiles);
    QCOMPARE(files.size(), kFiles);

    QProcess *import = StartImport(this, Database(), {folder.path()});
    QVERIFY(import->waitForStarted());
    QElapsedTimer clock;
    clock.start();
    int held = 0;
    // Waits for the first snapshots to become visible, for a minute at most. qWait also runs the
    // event loop, through which state() learns that the process has ended.
    while (held <= 0 && import->state() == QProcess::Running && clock.elapsed() < 60000) {
        QTest::qWait(5);
        held = QFileInfo::exists(Database()) ? SnapshotCount(Database(), u"9"_s) : 0;
    }
    QVERIFY2(import->state() == QProcess::Running, "the import ended before it could be killed");
    import->kill();
    QVERIFY(import->waitForFinished());
    // A normal exit would mean the import had finished by itself, and the checks below would prove
    // nothing about a kill.
    QCOMPARE(import->exitStatus(), QProcess::CrashExit);

    QCOMPARE(IntegrityCheck(Database()), u"ok"_s);
    // Counted again because more batches may have been written between the last poll and the kill.
    held = SnapshotCount(Database(), u"9"_s);
    QVERIFY(held > 0 && held < kFiles);

    const CliRun again = Run({u"history"_s, u"import"_s, u"--history"_s, Database(), folder.path()});
    QCOMPARE(again.code, 0);
    // With 1000 snapshots held after the kill, for example, the second import must add 4000 and
    // report 1000 as already held.
    QCOMPARE(again.out, u"added %1, already held %2\n"_s.arg(kFiles - held).arg(held));
    QCOMPARE(IntegrityCheck(Database()), u"ok"_s);
    HistoryDatabase db(Database());
    QVERIFY(db.Open(true));
    // Each file's scor is its hour number, so a lost snapshot or a value taken from a neighbour
    // shows up at once in the loop below.
    const HistorySeries series = db.Values(u"BF2Hub"_s, u"9"_s, {u"scor"_s});
    QCOMPARE(series.times.size(), kFiles);
    for (int hour = 0; hour < kFiles; ++hour)
        QCOMPARE(series.rows.at(hour).at(0), QString::number(hour));
}

// Two processes recording one player's snapshots at once, their times interleaved: none is lost and every snapshot
// reads back its own values.
void TestHistoryCli::twoImportsAtOnce() {
    QTemporaryDir even;
    QTemporaryDir odd;
    constexpr int kHours = 1200;
    // Start 0 and step 2 give the hours 0, 2 up to 1198, and the next call gives 1, 3 up to 1199:
    // 600 files each, with every neighbour in time coming from the other process.
    QCOMPARE(WriteHourlyFiles(even.path(), u"9"_s, kHours, 0, 2).size(), kHours / 2);
    QCOMPARE(WriteHourlyFiles(odd.path(), u"9"_s, kHours, 1, 2).size(), kHours / 2);
    QProcess *first = StartImport(this, Database(), {even.path()});
    QProcess *second = StartImport(this, Database(), {odd.path()});
    // Both are already running before the first wait. Nothing on standard error means that neither
    // gave up because the other held the file.
    for (QProcess *process : {first, second}) {
        QVERIFY(process->waitForFinished(120000));
        QCOMPARE(QString::fromUtf8(process->readAllStandardError()), QString());
        QCOMPARE(process->exitCode(), 0);
        QCOMPARE(QString::fromUtf8(process->readAllStandardOutput()), u"added %1, already held 0\n"_s.arg(kHours / 2));
    }
    QCOMPARE(IntegrityCheck(Database()), u"ok"_s);
    HistoryDatabase db(Database());
    QVERIFY(db.Open(true));
    const HistorySeries series = db.Values(u"BF2Hub"_s, u"9"_s, {u"scor"_s, u"kill"_s});
    QCOMPARE(series.times.size(), kHours);
    for (int hour = 0; hour < kHours; ++hour) {
        QCOMPARE(series.rows.at(hour).at(0), QString::number(hour));
        // kill changes only every seventh hour: 0 for hours 0 to 6, 1 from hour 7, 171 at hour
        // 1199. Unchanged values must therefore carry over between snapshots written by different
        // processes.
        QCOMPARE(series.rows.at(hour).at(1), QString::number(hour / 7));
    }
}

// Creates a QCoreApplication without any GUI; qWait and QProcess need it. The moc file is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestHistoryCli)
#include "tst_historycli.moc"
