// Loads a catalogue of realistic size (about 30,000 lines over the five files) and times 1,000 lookups.
// Run from a release build: build/release/bench/bench_localization

#include "gamedata/localizationcatalogue.h"
#include "tests/support/fakelocalization.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    QTemporaryDir install;
    constexpr int kLines = 30000;
    // The folder is checked first, so nothing is written when the temporary directory could not be
    // made.
    if (!install.isValid() || !FakeLocalization::Large(kLines).Write(install.path())) {
        out << "cannot write the localization files\n";
        return 1;
    }

    constexpr int kRuns = 10;
    qint64 bestLoad = std::numeric_limits<qint64>::max();
    LocalizationLoadResult result;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Each run replaces the result, so the check and the lookups below work on the catalogue
        // of the last run.
        result = LoadLocalizationCatalogue(install.path(), u"English"_s);
        bestLoad = std::min(bestLoad, timer.nsecsElapsed());
    }
    if (result.warning || result.filesRead.size() != 5) {
        out << "loading failed\n";
        return 1;
    }

    // Keys as callers write them: found ones in another letter case, and some missing ones.
    QStringList keys;
    for (int i = 0; i < 1000; ++i) {
        // Every tenth key, where i ends in 9, is a missing one: 100 of the 1,000. The others
        // spread over the five prefixes, so i = 8 asks for generated_3_56 and i = 200 for
        // generated_0_200 (1400 % 1200).
        keys << (i % 10 == 9 ? u"MISSING_KEY_%1"_s.arg(i) : u"generated_%1_%2"_s.arg(i % 5).arg(i * 7 % 1200));
    }
    qint64 bestLookups = std::numeric_limits<qint64>::max();
    qsizetype found = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Reset in each run, so the printed count is that of one pass and not the sum of ten.
        found = 0;
        QElapsedTimer timer;
        timer.start();
        // A lookup counts as found when the text that comes back differs from the key.
        for (const QString &key : std::as_const(keys))
            found += result.catalogue.LocalizedText(key) != key;
        bestLookups = std::min(bestLookups, timer.nsecsElapsed());
    }

    out << "entries: " << result.catalogue.Size() << ", found: " << found << " of " << keys.size() << '\n';
    out << "load (5 files, " << kLines << " lines): " << bestLoad / 1000 << " us (best of " << kRuns << ")\n";
    out << "1000 lookups: " << bestLookups / 1000 << " us (best of " << kRuns << ")\n";
    return 0;
}
