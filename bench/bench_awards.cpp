// The awards' share of start-up and of ShowStats: building the criteria of every award in the built-in English
// texts, then, for the full sample player fetched from the sample stats service on 127.0.0.1, the award boards,
// the detail of every award as a click shows it, the latest awards and the unlocks; last the awards page's part of
// ShowStats as the window runs it, the page on screen and every picture already in the image cache (drawn by the
// sample image store, in this process too).
//
//   bench_awards [rounds] [--grab picture.png]
//
// With --grab the filled page, translated and in the dark style, is saved as a picture.

#include "awards/awardcatalogue.h"
#include "awards/awardcriteria.h"
#include "awards/awardprogress.h"
#include "awards/awardstab.h"
#include "awards/latestawards.h"
#include "awards/overviewawardswidget.h"
#include "awards/unlocks.h"
#include "gamedata/builtincatalogue.h"
#include "gamedata/localizeform.h"
#include "gamedata/picturestore.h"
#include "gamedata/soundcues.h"
#include "gamedata/soundplayer.h"
#include "presentation/valueformats.h"
#include "stats/statsclient.h"
#include "stats/valueconversions.h"
#include "tools/sampleservice/sampleimagestore.h"
#include "tools/sampleservice/samplestatsservice.h"
#include "widgets/picturewidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHttpServer>
#include <QSaveFile>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kDefaultRounds = 500;
constexpr int kPageFills = 100;
constexpr QSize kPageSize(1092, 780);

class SilentPlayer final : public SoundPlayer {
public:
    SilentPlayer() = default;
    void Play(const QString &, bool) override {}
    void StopAll() override {}
};

double Milliseconds(qint64 nanoseconds) {
    return static_cast<double>(nanoseconds) / 1e6;
}

QString Summary(std::vector<qint64> times) {
    std::sort(times.begin(), times.end());
    qint64 total = 0;
    for (const qint64 time : times)
        total += time;
    return u"mean %1 ms, median %2 ms, fastest %3 ms, slowest %4 ms"_s
        .arg(Milliseconds(total) / static_cast<double>(times.size()), 0, 'f', 3)
        .arg(Milliseconds(times[times.size() / 2]), 0, 'f', 3)
        .arg(Milliseconds(times.front()), 0, 'f', 3)
        .arg(Milliseconds(times.back()), 0, 'f', 3);
}

// Runs the work `rounds` times and prints the timings under the name.
void Measure(QTextStream &out, const QString &name, int rounds, const std::function<void()> &work) {
    std::vector<qint64> times;
    times.reserve(static_cast<std::size_t>(rounds));
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed());
    }
    out << u"%1 (%2 rounds): %3\n"_s.arg(name).arg(rounds).arg(Summary(std::move(times)));
    out.flush();
}

} // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    QString grabFile;
    const qsizetype grabAt = arguments.indexOf(u"--grab"_s);
    if (grabAt >= 0 && grabAt + 1 < arguments.size()) {
        grabFile = arguments.at(grabAt + 1);
        arguments.remove(grabAt, 2);
    }
    const int rounds = arguments.isEmpty() ? kDefaultRounds : std::max(1, arguments.constFirst().toInt());

    SampleStatsService service;
    if (!service.Listen()) {
        err << "cannot start the sample stats service on 127.0.0.1\n";
        return 1;
    }
    TBF2 client(StatsServiceConfig{service.BaseUrl().toString(), {}, 20000});
    client.SetPID(u"45183207"_s);
    client.SetEnabled(true);
    const StatsDocument document = client.Document();
    if (!document.IsActive() || client.PID().isEmpty()) {
        err << "the fetch of the full sample player found nobody\n";
        return 1;
    }

    const LocalizationCatalogue catalogue = BuiltInCatalogue();
    const ValueFormats formats{&UnixTimeToText, &DateTextToUnixTime, &SecondsToTimeText, &TimeTextToSeconds,
                               EpochZeroText()};

    // Start-up: the first build also reads the table from the resources.
    QElapsedTimer first;
    first.start();
    const AwardCriteria criteria = AwardCriteria::Build(catalogue);
    const qint64 firstBuild = first.nsecsElapsed();
    if (!criteria.Problems().isEmpty()) {
        err << "the criteria have problems: " << criteria.Problems().join(u"; "_s) << '\n';
        return 1;
    }
    out << u"criteria: %1 badge, %2 medal and %3 ribbon definitions; first build with the table read %4 ms\n"_s
               .arg(criteria.BadgeCriteria().size())
               .arg(criteria.MedalCriteria().size())
               .arg(criteria.RibbonCriteria().size())
               .arg(Milliseconds(firstBuild), 0, 'f', 3);

    QFile tableFile(u":/awards/awardcriteria.txt"_s);
    if (!tableFile.open(QIODevice::ReadOnly)) {
        err << "cannot read the criteria table\n";
        return 1;
    }
    const QString tableText = QString::fromUtf8(tableFile.readAll());
    Measure(out, u"criteria table, read"_s, rounds, [&tableText] { ParseCriteriaTable(tableText); });
    Measure(out, u"criteria, built from the read table"_s, rounds, [&catalogue] { AwardCriteria::Build(catalogue); });

    // ShowStats: what the award tab shows for the full player, and what each award shows when clicked.
    const AwardDetailSources sources{document, criteria, catalogue, formats};
    const AwardBoard board = ComputeAwardBoard(document, catalogue);
    QStringList controlNames;
    int steps = 0;
    for (const BoardGroup &group : board.groups) {
        for (const BoardPicture &picture : group.pictures) {
            controlNames.append(picture.controlName);
            steps += static_cast<int>(AwardDetailOf(picture.controlName, sources)->nextSteps.size());
        }
    }
    const LatestAwards latest = ComputeLatestAwards(document, catalogue);
    out << u"player: %1 awards on the board, %2 in the latest awards (%3 counted), %4 next-step rows\n"_s
               .arg(controlNames.size())
               .arg(latest.awards.size())
               .arg(latest.total)
               .arg(steps);

    Measure(out, u"award boards"_s, rounds, [&] { ComputeAwardBoard(document, catalogue); });
    Measure(out, u"every award's detail and next steps"_s, rounds, [&] {
        for (const QString &name : controlNames)
            AwardDetailOf(name, sources);
    });
    Measure(out, u"latest awards"_s, rounds, [&] { ComputeLatestAwards(document, catalogue); });
    Measure(out, u"unlock board"_s, rounds, [&] { ComputeUnlockBoard(document, catalogue); });
    Measure(out, u"all of it, as one fill"_s, rounds, [&] {
        const LatestAwards fill = ComputeLatestAwards(document, catalogue);
        if (fill.selected)
            AwardDetailOf(fill.awards.at(*fill.selected).pictureName, sources);
        ComputeUnlockBoard(document, catalogue);
        ComputeAwardBoard(document, catalogue);
    });

    // The awards page's part of ShowStats in the window: pictures read from the image cache, shown, the page on
    // screen and repainted at every gauge step.
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QFile style(u":/shell/sentrel.qss"_s);
    if (style.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(style.readAll()));
    QTemporaryDir folder;
    SampleImageStore images;
    QHttpServer imageServer;
    images.AddRoutes(imageServer);
    const quint16 imagePort = imageServer.listen(QHostAddress::LocalHost);
    if (!folder.isValid() || imagePort == 0) {
        err << "cannot start the sample image store on 127.0.0.1\n";
        return 1;
    }
    const QString cache = folder.filePath(u"sentrel_cache"_s);
    PictureStore store(cache, QUrl(u"http://127.0.0.1:%1/"_s.arg(imagePort)),
                       [&catalogue](const QString &key) { return catalogue.LocalizedTextCapitalized(key); });
    WebPictureLoader pictures(store);
    SilentPlayer player;
    SoundCues sounds(QString(), QString(), player, false);
    int gaugeSteps = 0;
    const QMetaObject::Connection repaint =
        QObject::connect(&pictures, &WebPictureLoader::PictureShown, &pictures, [&gaugeSteps] {
            ++gaugeSteps;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });

    QTabWidget pages;
    pages.setObjectName(u"pcMain"_s);
    pages.setDocumentMode(true);
    auto *overview = new QWidget;
    overview->setObjectName(u"tsInfos"_s);
    auto *slotsWidget = new OverviewAwardsWidget(overview);
    auto *awards = new AwardsTab({catalogue, formats, pictures, sounds, document});
    awards->SetOverviewSlots(slotsWidget);
    pages.addTab(overview, u"BFHQ_1"_s);
    pages.addTab(awards, u"BFHQ_4"_s);
    LocalizeForm(&pages, catalogue);
    awards->BuildCriteria();
    pages.resize(kPageSize);
    pages.setCurrentWidget(awards);
    pages.show();
    QCoreApplication::processEvents();

    const auto fill = [awards] {
        awards->FillLatestAwards();
        awards->FillUnlockBoard();
        awards->FillBadgeBoard();
        awards->FillMedalBoard();
        awards->FillRibbonBoard();
    };
    // The first fill downloads every picture into the cache.
    fill();
    gaugeSteps = 0;
    fill();
    out << u"awards page: %1 pictures cached, %2 gauge steps a fill\n"_s.arg(QDir(cache).entryList(QDir::Files).size())
               .arg(gaugeSteps);
    Measure(out, u"awards part of ShowStats, page shown, pictures cached"_s, std::min(rounds, kPageFills), fill);
    // The same without the repaints, to tell reading and decoding the pictures from painting them.
    QObject::disconnect(repaint);
    pages.setCurrentWidget(overview);
    QCoreApplication::processEvents();
    Measure(out, u"awards part of ShowStats, page hidden, no repaint"_s, std::min(rounds, kPageFills), fill);
    pages.setCurrentWidget(awards);

    if (!grabFile.isEmpty()) {
        QCoreApplication::processEvents();
        QSaveFile file(grabFile);
        if (!file.open(QIODevice::WriteOnly) || !pages.grab().save(&file, "PNG") || !file.commit()) {
            err << "cannot write " << grabFile << '\n';
            return 1;
        }
        out << "page saved as " << grabFile << '\n';
    }
    return 0;
}
