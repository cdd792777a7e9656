// A season of hourly snapshots on the chart page: 1,000 saved stats files of the full sample player added to the
// chart list at once, with the value lists and the chart refreshed (the redraw laid out before the call returns),
// and the memory the page holds for them; then the same files through `sentrel-cli chart`, process start included.
// Run from a release build: QT_QPA_PLATFORM=offscreen build/release/bench/bench_charts

#include "charts/charttab.h"
#include "charts/historychartwidget.h"
#include "gamedata/builtincatalogue.h"
#include "tests/charts/chartsamples.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <memory>

#include <sys/resource.h>
#include <time.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;

namespace {

constexpr int kFiles = 1000;
constexpr int kRuns = 5;

// Resident memory in kilobytes, with freed memory handed back first so that only what is held counts.
qint64 ResidentKilobytes() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// CPU time of this process (every thread), in milliseconds: what the work costs whatever else runs on the machine.
double ProcessCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// CPU time of the finished child processes, in milliseconds.
double ChildrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

struct Figures {
    QList<double> addMs;
    QList<double> addCpuMs;
    QList<double> paintMs;
    qint64 heldKb = 0;
    int series = 0;
    bool drawnByWidget = false;
};

// Fresh pages, one per run: the files added by one command, as a drop or the file dialog adds them.
Figures AddToPage(const QStringList &paths, const QStringList &keys, ChartAxisMode mode) {
    Figures figures;
    const LocalizationCatalogue catalogue = BuiltInCatalogue();
    for (int run = 0; run < kRuns; ++run) {
        auto tab = std::make_unique<ChartTab>(ChartServices{catalogue, nullptr, [] { return QString(); }, {}});
        tab->resize(1092, 760);
        tab->show();
        tab->RefreshChartValueLists();
        tab->findChild<QGroupBox *>(u"rgChartAxis"_s)->findChildren<QAbstractButton *>().at(int(mode))->click();
        for (const QString &key : keys)
            tab->AddQueryKey(key, QString());
        QApplication::processEvents();
        const qint64 empty = ResidentKilobytes();

        QElapsedTimer timer;
        const double cpu = ProcessCpuMs();
        timer.start();
        const int added = tab->AddChartFiles(paths);
        figures.addMs.append(timer.nsecsElapsed() / 1e6);
        figures.addCpuMs.append(ProcessCpuMs() - cpu);
        timer.restart();
        tab->repaint();
        QApplication::processEvents();
        figures.paintMs.append(timer.nsecsElapsed() / 1e6);
        if (added != paths.size())
            qFatal("only %d of %d files were added", added, int(paths.size()));
        figures.series = tab->Chart()->SeriesCount();
        figures.drawnByWidget = tab->Chart()->DrawsLines();
        figures.heldKb = std::max(figures.heldKb, ResidentKilobytes() - empty);
    }
    return figures;
}

// How busy the machine is: wall times mean little when other work shares the cores.
QString LoadAverage() {
    QFile load(u"/proc/loadavg"_s);
    return load.open(QIODevice::ReadOnly) ? QString::fromLatin1(load.readAll().split(' ').value(0)) : u"?"_s;
}

double Median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

double Best(const QList<double> &values) {
    return values.isEmpty() ? 0 : *std::min_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString document = ChartSamples::FetchSampleDocument(QString::fromLatin1(ChartSamples::kFullPid));
    const QStringList paths = ChartSamples::WriteSnapshots(dir.path(), document, kFiles);
    if (document.isEmpty() || paths.size() != kFiles) {
        out << "cannot make the snapshot files\n";
        return 1;
    }
    out << "load average " << LoadAverage() << "; ";
    out << kFiles << " snapshot files of " << QFileInfo(paths.constFirst()).size() << " bytes each\n";

    const struct {
        const char *name;
        QStringList keys;
        ChartAxisMode mode;
    } cases[] = {
        {"no query yet", {}, ChartAxisMode::XY},
        {"scor,kill in Y/X (a series per key)", {u"scor"_s, u"kill"_s}, ChartAxisMode::YX},
        {"scor,kill in X/Y (a series per file)", {u"scor"_s, u"kill"_s}, ChartAxisMode::XY},
    };
    for (const auto &chart : cases) {
        const Figures figures = AddToPage(paths, chart.keys, chart.mode);
        out << "add 1,000 files, " << chart.name << ": median " << Median(figures.addMs) << " ms, best "
            << Best(figures.addMs) << " ms, CPU " << Median(figures.addCpuMs) << " ms (" << figures.series
            << (figures.drawnByWidget ? " lines drawn by the widget" : " series") << "); first paint after it "
            << Median(figures.paintMs) << " ms; held " << figures.heldKb / 1024.0 << " MB\n";
    }

    const QString program = QCoreApplication::applicationDirPath() + u"/../app/sentrel-cli"_s;
    if (!QFileInfo(program).isExecutable()) {
        out << "sentrel-cli is not built next to the benchmark\n";
        return 1;
    }
    QList<double> cliMs;
    QList<double> cliCpuMs;
    qint64 bytes = 0;
    for (int run = 0; run < kRuns; ++run) {
        QProcess cli;
        QElapsedTimer timer;
        const double cpu = ChildrenCpuMs();
        timer.start();
        cli.start(program, QStringList{u"chart"_s, u"--keys"_s, u"scor,kill"_s, u"--axis"_s, u"yx"_s} + paths);
        if (!cli.waitForFinished(60000) || cli.exitCode() != 0) {
            out << "sentrel-cli chart failed: " << QString::fromUtf8(cli.readAllStandardError()) << "\n";
            return 1;
        }
        cliMs.append(timer.nsecsElapsed() / 1e6);
        cliCpuMs.append(ChildrenCpuMs() - cpu);
        bytes = cli.readAllStandardOutput().size();
    }
    out << "sentrel-cli chart over 1,000 files (process start included): median " << Median(cliMs) << " ms, best "
        << Best(cliMs) << " ms, CPU " << Median(cliCpuMs) << " ms (" << bytes << " bytes out)\n";
    return 0;
}
