// The history database over a long season: 10,000 snapshot files of the full sample player (hourly sessions of
// play, made by the sample season) imported by `sentrel-cli history import`, the size of the database,
// `sentrel-cli history export` of three keys over all of them (process start included), the history page's chart of
// three keys over them (read, drawn and painted), and what recording one more fetch costs the window's thread (its
// text handed over, what changed since the snapshot before) and the recorder's. Wall times count what the shared
// machine lets the process run; CPU times what the work costs. Run from a release build: QT_QPA_PLATFORM=offscreen
// build/release/bench/bench_history

#include "gamedata/builtincatalogue.h"
#include "history/historydatabase.h"
#include "history/historyrecorder.h"
#include "history/snapshotchanges.h"
#include "history/timechartwidget.h"
#include "profile/statsarchive.h"
#include "stats/statsdocument.h"
#include "tests/charts/chartsamples.h"
#include "tools/sampleservice/sampleseason.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kFiles = 10000;
constexpr int kRuns = 5;
const QString kServer = u"http://127.0.0.1:8080/"_s;

double Median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

double ChildrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

struct CliResult {
    bool ok = false;
    double ms = 0;
    double cpuMs = 0;
    QByteArray out;
    QString error;
};

CliResult RunCli(const QString &program, const QStringList &arguments) {
    CliResult result;
    QProcess cli;
    QElapsedTimer timer;
    const double cpu = ChildrenCpuMs();
    timer.start();
    cli.start(program, arguments);
    const bool finished = cli.waitForFinished(600000);
    result.ms = timer.nsecsElapsed() / 1e6;
    result.cpuMs = ChildrenCpuMs() - cpu;
    result.out = cli.readAllStandardOutput();
    result.error = QString::fromUtf8(cli.readAllStandardError());
    result.ok = finished && cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0;
    return result;
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QString program = QCoreApplication::applicationDirPath() + u"/../app/sentrel-cli"_s;
    if (!QFileInfo(program).isExecutable()) {
        out << "sentrel-cli is not built next to the benchmark\n";
        return 1;
    }
    const QString latest = ChartSamples::FetchSampleDocument(QString::fromLatin1(ChartSamples::kFullPid));
    const QStringList season = SampleSeason(latest, kFiles);
    if (season.size() != kFiles) {
        out << "no sample season\n";
        return 1;
    }
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"saves"_s);
    QDir().mkpath(folder);
    const QDateTime start = QDateTime::currentDateTime().addSecs(-3600LL * kFiles);
    qint64 fileBytes = 0;
    for (int i = 0; i < kFiles; ++i) {
        const QString path = QDir(folder).filePath(ArchiveFileName(u"Vargr_Tallon"_s, start.addSecs(3600LL * i)));
        if (!WriteArchiveFile(path, season.at(i)).ok) {
            out << "cannot write " << path << "\n";
            return 1;
        }
        fileBytes += QFileInfo(path).size();
    }
    out << kFiles << " snapshot files, " << fileBytes / kFiles << " bytes each on average\n";

    const QString database = dir.filePath(u"history.sqlite"_s);
    const CliResult imported =
        RunCli(program, {u"history"_s, u"import"_s, u"--history"_s, database, u"--server"_s, kServer, folder});
    if (!imported.ok) {
        out << "import failed: " << imported.error << "\n";
        return 1;
    }
    out << "sentrel-cli history import of " << kFiles << " files (process start included): " << imported.ms << " ms; "
        << QString::fromUtf8(imported.out).trimmed() << "\n";
    out << "database: " << QFileInfo(database).size() / (1024.0 * 1024.0) << " MB\n";

    QList<double> exportMs;
    QList<double> exportCpuMs;
    QByteArray table;
    for (int run = 0; run < kRuns; ++run) {
        const CliResult exported =
            RunCli(program, {u"history"_s, u"export"_s, u"--history"_s, database, u"--server"_s, kServer, u"--pid"_s,
                             QString::fromLatin1(ChartSamples::kFullPid), u"--keys"_s, u"scor,kill,time"_s});
        if (!exported.ok) {
            out << "export failed: " << exported.error << "\n";
            return 1;
        }
        exportMs.append(exported.ms);
        exportCpuMs.append(exported.cpuMs);
        table = exported.out;
    }
    out << "sentrel-cli history export of 3 keys over " << kFiles << " snapshots (process start included): median "
        << Median(exportMs) << " ms, CPU " << Median(exportCpuMs) << " ms (" << table.count('\n') << " lines)\n";

    // The history page's chart: the keys read from the database, drawn over the time axis and painted.
    TimeChartWidget chart;
    chart.resize(1100, 450);
    chart.show();
    QList<double> chartMs;
    int points = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        HistoryDatabase reader(database);
        if (!reader.Open(true)) {
            out << "cannot read the database: " << reader.Error() << "\n";
            return 1;
        }
        const QStringList keys{u"scor"_s, u"kill"_s, u"time"_s};
        const HistorySeries series = reader.Values(kServer, QString::fromLatin1(ChartSamples::kFullPid), keys);
        QList<TimeSeriesData> lines;
        for (int column = 0; column < keys.size(); ++column) {
            TimeSeriesData line{keys.at(column), {}};
            line.points.reserve(series.times.size());
            for (qsizetype row = 0; row < series.times.size(); ++row)
                line.points.append(
                    QPointF(double(series.times.at(row)) * 1000.0, series.rows.at(row).at(column).toDouble()));
            lines.append(line);
        }
        chart.SetSeries(lines);
        chart.grab();
        chartMs.append(timer.nsecsElapsed() / 1e6);
        points = int(series.times.size()) * int(keys.size());
    }
    out << "history page chart of 3 keys over " << kFiles << " snapshots (read, drawn, painted): median "
        << Median(chartMs) << " ms (" << points << " points)\n";

    // One more fetch recorded: what the window's thread spends on it (the document's text handed over, then what
    // changed since the snapshot before, told on the overview), and the recorder's thread writing it.
    HistoryRecorder recorder(database);
    const LocalizationCatalogue catalogue = BuiltInCatalogue();
    StatsDocument shown;
    if (!shown.Load(season.constLast())) {
        out << "the sample document does not load\n";
        return 1;
    }
    int compared = 0;
    QObject::connect(&recorder, &HistoryRecorder::Recorded, &recorder, [&](const HistoryRecorded &recorded) {
        StatsDocument before;
        if (!before.Load(recorded.previousText))
            return;
        const QStringList lines = SnapshotChangesText(CompareSnapshots(before, shown), catalogue);
        Q_UNUSED(lines)
        ++compared;
    });
    QList<double> windowMs;
    QList<double> writeMs;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (int run = 0; run < 20; ++run) {
        QElapsedTimer timer;
        timer.start();
        recorder.Record(kServer, shown.Text(), now + run);
        double spent = timer.nsecsElapsed() / 1e6;
        recorder.WaitForIdle();
        writeMs.append(timer.nsecsElapsed() / 1e6 - spent);
        QElapsedTimer handling;
        handling.start();
        QCoreApplication::processEvents(); // the Recorded signal, queued to this thread
        spent += handling.nsecsElapsed() / 1e6;
        windowMs.append(spent);
    }
    out << "recording one fetch: the window's thread " << Median(windowMs)
        << " ms (text handed over, changes told), written by the recorder's thread in " << Median(writeMs)
        << " ms (medians of 20, the changes told " << compared << " times)\n";
    return 0;
}
