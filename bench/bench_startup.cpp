// Start-up to a shown main window, without network: the services, the settings, a game's localization files of
// realistic size (about 30,000 lines), the translation of the window and its first paint.
// Run from a release build: QT_QPA_PLATFORM=offscreen build/release/bench/bench_startup

#include "gamedata/gamesettingskeys.h"
#include "shell/mainwindow.h"
#include "shell/servicehost.h"
#include "tests/support/fakelocalization.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString install = dir.filePath(u"game"_s);
    constexpr int kLines = 30000;
    if (!dir.isValid() || !FakeLocalization::Large(kLines).Write(install)) {
        out << "cannot write the localization files\n";
        return 1;
    }
    ServiceOptions options;
    options.settingsFile = dir.filePath(u"sentrel.conf"_s);
    options.cacheFolder = dir.filePath(u"cache"_s);
    {
        // The block ends the life of this QSettings before the first run: its destructor writes
        // pending changes to the file, which the services are then pointed to.
        QSettings settings(options.settingsFile, QSettings::IniFormat);
        settings.setValue(kGameFolderKey.toString(), install);
        settings.setValue(kGameLanguageKey.toString(), u"English"_s);
    }

    constexpr int kRuns = 15;
    QList<qint64> times;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The services are declared before the window that is built on them, so they are destroyed
        // after it at the end of each run.
        ServiceHost services(options);
        MainWindow window(services.Get());
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            out << "the window was not shown\n";
            return 1;
        }
        // Taken before the window closes, so neither closing nor the destructors count as start-up
        // time.
        times.append(timer.nsecsElapsed());
        window.close();
    }
    // The first run is reported by itself and left out of the sorted list. Of the 15 runs 14
    // remain, and index 7, the upper of the two middle values, is printed as their median.
    const qint64 first = times.constFirst();
    QList<qint64> warm = times.mid(1);
    std::sort(warm.begin(), warm.end());
    out << "start-up to a shown window, first run: " << first / 1000000.0 << " ms\n";
    out << "later runs: median " << warm.at(warm.size() / 2) / 1000000.0 << " ms, best "
        << warm.constFirst() / 1000000.0 << " ms (" << warm.size() << " runs)\n";
    return 0;
}
