// The whole ShowStats of the main window for the full sample player, every picture already in the image cache: the
// overview, the statistics lists and tables with their charts, the detail view it ends with, each gauge step
// letting the shown window repaint. The player comes from a fetch against the sample stats service and the
// pictures from the sample image store, both in this process on 127.0.0.1; the window is the real one over
// temporary settings, with the built-in English texts as the game's.
//
//   QT_QPA_PLATFORM=offscreen bench_showstats [fills] [--grab folder] [--pid sample-pid]
//
// With --grab the filled pages are saved as pictures in that folder; --pid takes another sample player than the
// full one.

#include "base/services.h"
#include "gamedata/builtincatalogue.h"
#include "shell/mainwindow.h"
#include "stats/statsdocument.h"
#include "tests/support/windowfixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kDefaultFills = 200;

double Milliseconds(qint64 nanoseconds) {
    return static_cast<double>(nanoseconds) / 1e6;
}

QString Summary(std::vector<qint64> times) {
    std::sort(times.begin(), times.end());
    qint64 total = 0;
    for (const qint64 time : times)
        total += time;
    return u"median %1 ms, mean %2 ms, fastest %3 ms, slowest %4 ms"_s
        .arg(Milliseconds(times[times.size() / 2]), 0, 'f', 3)
        .arg(Milliseconds(total) / static_cast<double>(times.size()), 0, 'f', 3)
        .arg(Milliseconds(times.front()), 0, 'f', 3)
        .arg(Milliseconds(times.back()), 0, 'f', 3);
}

bool Grab(QWidget &window, const QString &file) {
    QCoreApplication::processEvents();
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && window.grab().save(&out, "PNG") && out.commit();
}

} // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList arguments = QCoreApplication::arguments().mid(1);
    QString grabFolder;
    const qsizetype grabAt = arguments.indexOf(u"--grab"_s);
    if (grabAt >= 0 && grabAt + 1 < arguments.size()) {
        grabFolder = arguments.at(grabAt + 1);
        arguments.remove(grabAt, 2);
    }
    QString pid = QString::fromLatin1(WindowFixture::kFullPid);
    const qsizetype pidAt = arguments.indexOf(u"--pid"_s);
    if (pidAt >= 0 && pidAt + 1 < arguments.size()) {
        pid = arguments.at(pidAt + 1);
        arguments.remove(pidAt, 2);
    }
    const int fills = arguments.isEmpty() ? kDefaultFills : std::max(1, arguments.constFirst().toInt());

    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QFile style(u":/shell/sentrel.qss"_s);
    if (style.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(style.readAll()));

    WindowFixture fixture;
    if (!fixture.IsReady()) {
        err << "cannot start the sample services on 127.0.0.1\n";
        return 1;
    }
    // Texts of realistic length in the lists and tables.
    const LocalizationCatalogue builtIn = BuiltInCatalogue();
    for (const LocalizationEntry &entry : builtIn.Entries())
        fixture.Localization().AddEntry(FakeLocalizationFile::Base, entry.key, entry.text);
    fixture.Start();
    MainWindow &window = fixture.Window();
    if (!QTest::qWaitForWindowExposed(&window)) {
        err << "the window was not shown\n";
        return 1;
    }

    // The first fetch shows the player and downloads every picture into the cache.
    fixture.Type(fixture.PidField(), pid);
    fixture.ClickGet();
    if (!fixture.GetServices().current.IsActive()) {
        err << "the fetch found nobody\n";
        return 1;
    }
    const int cached = static_cast<int>(QDir(fixture.CacheFolder()).entryList(QDir::Files).size());
    out << u"player %1: %2 files in the image cache (pictures and sounds)\n"_s.arg(pid).arg(cached);

    // A fill ends on the overview (the soldier view brings it to the front); it may start from either page.
    const QList<std::pair<int, QString>> starts{{MainWindow::kInfosPage, u"from the overview"_s},
                                                {MainWindow::kStatisticsPage, u"from the statistics page"_s}};
    for (const auto &[page, name] : starts) {
        window.Pages()->setCurrentIndex(page);
        window.ShowStats();
        std::vector<qint64> times;
        QElapsedTimer timer;
        for (int i = 0; i < fills; ++i) {
            window.Pages()->setCurrentIndex(page);
            QCoreApplication::processEvents();
            timer.start();
            window.ShowStats();
            times.push_back(timer.nsecsElapsed());
        }
        out << u"ShowStats, window shown, %1 (%2 fills): %3\n"_s.arg(name).arg(fills).arg(Summary(times));
    }

    if (!grabFolder.isEmpty()) {
        QDir().mkpath(grabFolder);
        const QDir folder(grabFolder);
        window.Pages()->setCurrentIndex(MainWindow::kInfosPage);
        bool saved = Grab(window, folder.filePath(u"overview.png"_s));
        window.Pages()->setCurrentIndex(MainWindow::kStatisticsPage);
        saved = saved && Grab(window, folder.filePath(u"statistics.png"_s));
        if (!saved) {
            err << "cannot write the pictures into " << grabFolder << '\n';
            return 1;
        }
        out << "pages saved in " << grabFolder << '\n';
    }
    return 0;
}
