// Fills the overview page with the full sample player, every picture already in the image cache: the part of
// ShowStats that the first page costs after the first fetch. The player comes from a fetch against the sample stats
// service and the pictures from the sample image store, both in this process on 127.0.0.1.
//
//   bench_showstats [fills] [--grab picture.png] [--pid sample-pid]
//
// With --grab the filled page, translated and in the dark style, is saved as a picture; --pid takes another sample
// player than the full one.

#include "gamedata/builtincatalogue.h"
#include "gamedata/localizeform.h"
#include "gamedata/picturestore.h"
#include "presentation/overviewtab.h"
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
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kDefaultFills = 200;
constexpr QSize kPageSize(1092, 780);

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
    QString pid = u"45183207"_s;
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

    QTemporaryDir folder;
    SampleStatsService service;
    SampleImageStore images;
    QHttpServer imageServer;
    images.AddRoutes(imageServer);
    const quint16 imagePort = imageServer.listen(QHostAddress::LocalHost);
    if (!folder.isValid() || !service.Listen() || imagePort == 0) {
        err << "cannot start the sample services on 127.0.0.1\n";
        return 1;
    }

    TBF2 client(StatsServiceConfig{service.BaseUrl().toString(), {}, 20000});
    client.SetPID(pid);
    client.SetEnabled(true);
    const StatsDocument document = client.Document();
    if (!document.IsActive() || client.PID().isEmpty()) {
        err << "the demo fetch found nobody\n";
        return 1;
    }

    const LocalizationCatalogue catalogue = BuiltInCatalogue();
    const ValueFormats formats{&UnixTimeToText, &DateTextToUnixTime, &SecondsToTimeText, &TimeTextToSeconds,
                               EpochZeroText()};
    const QString cache = folder.filePath(u"sentrel_cache"_s);
    PictureStore store(cache, QUrl(u"http://127.0.0.1:%1/"_s.arg(imagePort)),
                       [&catalogue](const QString &key) { return catalogue.LocalizedTextCapitalized(key); });
    WebPictureLoader pictures(store);
    int gaugeSteps = 0;
    QObject::connect(&pictures, &WebPictureLoader::PictureShown, &pictures, [&gaugeSteps] { ++gaugeSteps; });
    const PresentationServices services{catalogue, formats, pictures, nullptr, [&gaugeSteps] {
                                            ++gaugeSteps;
                                        }};

    QTabWidget pages;
    pages.setObjectName(u"pcMain"_s);
    pages.setDocumentMode(true);
    auto *overview = new OverviewTab;
    pages.addTab(overview, u"BFHQ_1"_s);
    pages.addTab(new QWidget, u"BFHQ_2"_s);
    pages.addTab(new QWidget, u"BFHQ_4"_s);
    LocalizeForm(&pages, catalogue);
    pages.resize(kPageSize);

    // The first fill downloads every picture into the cache.
    overview->Fill(document, services);
    const int cached = static_cast<int>(QDir(cache).entryList(QDir::Files).size());
    out << u"document: %1 infos values; %2 pictures cached; %3 gauge steps a fill\n"_s
               .arg(document.Section(piInfos).childNodes().size())
               .arg(cached)
               .arg(gaugeSteps);

    std::vector<qint64> hidden;
    QElapsedTimer timer;
    for (int i = 0; i < fills; ++i) {
        timer.start();
        overview->Fill(document, services);
        hidden.push_back(timer.nsecsElapsed());
    }
    out << u"fill, page hidden      (%1 fills): %2\n"_s.arg(fills).arg(Summary(hidden));

    // As in the window: the page is on screen and every gauge step lets it repaint.
    pages.show();
    QCoreApplication::processEvents();
    const PresentationServices repainting{catalogue, formats, pictures, nullptr, [] {
                                              QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                          }};
    const QMetaObject::Connection repaint = QObject::connect(&pictures, &WebPictureLoader::PictureShown, &pictures, [] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    std::vector<qint64> shown;
    for (int i = 0; i < fills; ++i) {
        timer.start();
        overview->Fill(document, repainting);
        shown.push_back(timer.nsecsElapsed());
    }
    QObject::disconnect(repaint);
    out << u"fill, page shown, repaint per gauge step (%1 fills): %2\n"_s.arg(fills).arg(Summary(shown));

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
