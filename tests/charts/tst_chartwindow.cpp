/*
 * Takes the chart page of the real main window through one whole session against a local sample
 * service. Snapshot files are written first, then dropped on the file list, charted by two keys in
 * both axis modes, and one of them is loaded as the window's document. Each step builds on the
 * state the one before left behind, so the order matters.
 */
#include "charts/charttab.h"
#include "charts/historychartwidget.h"
#include "shell/mainwindow.h"
#include "tests/charts/chartsamples.h"
#include "tests/support/modalanswer.h"
#include "tests/support/windowfixture.h"

#include <QApplication>
#include <QDropEvent>
#include <QGroupBox>
#include <QLineSeries>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

using namespace Qt::StringLiterals;

class TestChartWindow : public QObject {
    Q_OBJECT

private slots:
    void dropFilesAndChartTwoKeys();
};

void TestChartWindow::dropFilesAndChartTwoKeys() {
    WindowFixture fixture;
    QVERIFY2(fixture.IsReady(), "cannot start the sample service on 127.0.0.1");
    const QString document = ChartSamples::FetchSampleDocument(QString::fromLatin1(WindowFixture::kFullPid));
    QVERIFY(!document.isEmpty());
    const QStringList paths = ChartSamples::WriteSnapshots(fixture.Path(u"saves"_s), document, 2);
    QCOMPARE(paths.size(), 2);
    // Works by its lifetime alone: it has to exist before Start() and stays until the test ends.
    const MessageBoxAnswers startWarnings;
    fixture.Start();
    MainWindow &window = fixture.Window();
    // The tab counts as visible only while its page is the current one.
    window.Pages()->setCurrentIndex(MainWindow::kChartPage);
    ChartTab *tab = window.Chart();
    QVERIFY(tab->isVisible());

    // The start-up filled the value lists with names from the game's texts.
    auto *personal = tab->findChild<QTableWidget *>(u"vleBFHQ_1_personalinfo"_s);
    QCOMPARE(personal->rowCount(), 6);
    QCOMPARE(personal->item(0, 1)->text(), u"scor"_s);

    // Dragged from a file manager: file URLs, dropped on the list's viewport.
    auto *files = tab->findChild<QTreeWidget *>(u"lvFilesToChart"_s);
    // The drag and drop events keep only a pointer to this, so it must outlive both.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(paths.at(0)), QUrl::fromLocalFile(paths.at(1))});
    const QPoint at = files->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(files->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(files->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(files->topLevelItemCount(), 2);
    QCOMPARE(window.statusBar()->currentMessage(), u"# = 2"_s);

    // Two keys picked by double-click draw one series per file.
    emit personal->cellDoubleClicked(0, 0);
    auto *combat = tab->findChild<QTableWidget *>(u"vleBFHQ_2_combat"_s);
    emit combat->cellDoubleClicked(1, 0);
    QCOMPARE(tab->QueryKeys(), (QStringList{u"scor"_s, u"kill"_s}));
    HistoryChartWidget *chart = tab->Chart();
    QCOMPARE(chart->SeriesCount(), 2);
    QCOMPARE(chart->Series().at(0)->name(), paths.at(0));
    // Series 1 is the second file and point 0 the first key: its scor is 71842 + 37 = 71879, the
    // number looked for again at the end.
    QCOMPARE(chart->Series().at(1)->at(0).y(), 71842.0 + 37);

    // The other axis mode: one series per key, and the menu sound.
    tab->findChild<QGroupBox *>(u"rgChartAxis"_s)->findChildren<QRadioButton *>().at(1)->click();
    // Two files and two keys give the same count in both modes, so the series name has to show
    // that the axes changed over.
    QCOMPARE(chart->SeriesCount(), 2);
    QCOMPARE(chart->Series().at(0)->name(), u"scor"_s);
    QCOMPARE(chart->ShownCategoryLabels(),
             (QStringList{QFileInfo(paths.at(0)).completeBaseName(), QFileInfo(paths.at(1)).completeBaseName()}));
    QCOMPARE(fixture.Playing(), fixture.SoundFile(u"Sound\\Menu\\menuButtonOpen.wav"_s));

    // A listed snapshot becomes the window's stats document.
    files->topLevelItem(1)->setSelected(true);
    tab->findChild<QAction *>(u"mXMLFileLoad"_s)->trigger();
    // Polls while events are handled, as the text need not be there when trigger() returns.
    QTRY_VERIFY(fixture.XmlView()->toPlainText().contains(u"<scor>71879</scor>"_s));
}

QTEST_MAIN(TestChartWindow)
#include "tst_chartwindow.moc"
