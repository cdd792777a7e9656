/*
 * Checks the scrolling label and the about window that uses it. The label is tested first on its
 * own: a table of positions goes through its static position function, then one short run is
 * followed through its signals. The last test opens the real window by a click on the main
 * window's button, examines it from a callback while it is open, and lets a click on its text
 * close it. Pages it opens go to a recorder that is compared after the window has closed.
 */
#include "base/services.h"
#include "gamedata/localizationcatalogue.h"
#include "shell/aboutdialog.h"
#include "shell/mainwindow.h"
#include "shell/runlabel.h"
#include "shell/versioninfo.h"
#include "shell/webpages.h"
#include "tests/support/modalanswer.h"
#include "tests/support/urlrecorder.h"
#include "tests/support/windowfixture.h"
#include "widgets/picturewidget.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

// Lets the enum be a column type in the test table and be read back by QFETCH.
Q_DECLARE_METATYPE(TRunLabel::TRDirection)

class TestAboutDialog final : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests and sends QStandardPaths to test locations, away from the user's
    // own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A text of 50 x 14 pixels in the label's default 105 x 20, at the start, the middle and the end of 66 steps.
    void textPosition_data() {
        QTest::addColumn<TRunLabel::TRDirection>("direction");
        QTest::addColumn<int>("step");
        QTest::addColumn<QSize>("text");
        QTest::addColumn<QPoint>("expected");
        const QSize text(50, 14);
        QTest::addRow("right to left, start") << TRunLabel::rdRightToLeft << 0 << text << QPoint(105, 3);
        // The text travels 105 + 50 = 155 pixels in 66 steps, so half way is 77.5 pixels and 105 -
        // 77.5 = 27.5, expected as 28. The height is centred: (20 - 14) / 2 = 3.
        QTest::addRow("right to left, middle") << TRunLabel::rdRightToLeft << 33 << text << QPoint(28, 3);
        QTest::addRow("right to left, end") << TRunLabel::rdRightToLeft << 66 << text << QPoint(-50, 3);
        QTest::addRow("left to right, start") << TRunLabel::rdLeftToRight << 0 << text << QPoint(-50, 3);
        // One step is 155 / 66, about 2.3 pixels, so -50 becomes -48.
        QTest::addRow("left to right, one step") << TRunLabel::rdLeftToRight << 1 << text << QPoint(-48, 3);
        // In this direction y goes from 20, just below the label, to -14, just above it. The x
        // stays centred, 55 / 2 cut down to 27.
        QTest::addRow("top to bottom, start") << TRunLabel::rdTopToBottom << 0 << text << QPoint(27, 20);
        QTest::addRow("top to bottom, end") << TRunLabel::rdTopToBottom << 66 << text << QPoint(27, -14);
        QTest::addRow("bottom to top, end") << TRunLabel::rdBottomToTop << 66 << text << QPoint(27, 20);
        QTest::addRow("static") << TRunLabel::rdStatic << 10 << text << QPoint(27, 3);
        // Centring would give (105 - 200) / 2, a negative offset; the expected position stops at
        // 0, so the start of the text stays visible.
        QTest::addRow("static, wider than the label") << TRunLabel::rdStatic << 0 << QSize(200, 30) << QPoint(0, 0);
    }

    void textPosition() {
        QFETCH(TRunLabel::TRDirection, direction);
        QFETCH(int, step);
        QFETCH(QSize, text);
        QTEST(TRunLabel::TextPosition(direction, step, 66, text, QSize(105, 20)), "expected");
    }

    void aRunAndItsEvents() {
        TRunLabel label;
        QCOMPARE(label.Speed(), 200);
        QCOMPARE(label.Steps(), 66);
        QCOMPARE(label.Direction(), TRunLabel::rdRightToLeft);
        // Speeds outside the range are pulled to the nearest limit, not refused.
        label.SetSpeed(0);
        QCOMPARE(label.Speed(), TRunLabel::kMinSpeed);
        label.SetSpeed(5000);
        QCOMPARE(label.Speed(), TRunLabel::kMaxSpeed);

        label.SetSpeed(1);
        label.SetSteps(3);
        QSignalSpy begin(&label, &TRunLabel::OnBegin);
        QSignalSpy step(&label, &TRunLabel::OnStep);
        QSignalSpy end(&label, &TRunLabel::OnEnd);
        QList<int> stepsSeen;
        // The slot runs directly inside the signal, so it reads the step that is current at that
        // moment: 1, 2, 3, without a 0.
        connect(&label, &TRunLabel::OnStep, &label, [&] { stepsSeen.append(label.Step()); });
        label.Run(0);
        label.Run(2); // running already: changes nothing
        QTRY_COMPARE(end.count(), 1);
        QCOMPARE(begin.count(), 1);
        QCOMPARE(stepsSeen, (QList<int>{1, 2, 3}));
        // The end of a run puts the step back to 0.
        QCOMPARE(label.Step(), 0);
        QVERIFY(!label.IsRunning());
    }

    void aboutWindow() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        // These entries must exist before Start, because the credits shown later are built from
        // them.
        f.Localization().AddEntry(FakeLocalizationFile::Base, u"CREDITS_DICE_art"_s, u"ARTWORK"_s);
        f.Localization().AddEntry(FakeLocalizationFile::Base, u"CREDITS_DICE_specialthanks"_s, u"SPECIAL THANKS"_s);
        f.Start();
        UrlRecorder browser;
        bool closedByItsText = false;
        // The click further down returns only once the window is closed, so the answer has to be
        // in place first. A check that fails in here leaves only this callback, and
        // closedByItsText then stays false.
        const ModalAnswer answer([&](QWidget *dialog) {
            QCOMPARE(dialog->objectName(), u"frmAboutSentrel"_s);
            QCOMPARE(dialog->windowTitle(), u"FIELD MANUAL"_s);
            QVERIFY(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            const QString infos = dialog->findChild<QLabel *>(u"lblInfos"_s)->text();
            QVERIFY(infos.startsWith(QString::fromUtf8(SENTREL_PRODUCT_NAME) + u' ' +
                                     QString::fromUtf8(SENTREL_PRODUCT_VERSION) + u"\n\n"_s +
                                     QString::fromUtf8(SENTREL_LEGAL_COPYRIGHT) + u"\n\nArtwork : "_s));

            auto *run = dialog->findChild<TRunLabel *>(u"RunLabel1"_s);
            QVERIFY(run->RText().startsWith(u"Special thanks : "_s));
            QVERIFY(run->RText().endsWith(u"       "_s));
            QCOMPARE(run->Speed(), 150);
            QCOMPARE(run->Direction(), TRunLabel::rdRightToLeft);
            QVERIFY(run->IsRunning());
            // Endless: every run that ends starts the next.
            QSignalSpy ends(run, &TRunLabel::OnEnd);
            // Two runs have to end within the five seconds QTRY_VERIFY waits by default, hence the
            // change from 150.
            run->SetSpeed(1);
            QTRY_VERIFY(ends.count() >= 2);
            QVERIFY(run->IsRunning());

            for (const QString &name :
                 {u"imgLogo"_s, u"imgPaypal1"_s, u"imgPaypal2"_s, u"imgAlphaControl1"_s, u"imgAlphaControl2"_s})
                QTest::mouseClick(dialog->findChild<PictureWidget *>(name), Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QLabel *>(u"lblInfos"_s), Qt::LeftButton);
            // Noted here, while the dialog is at hand, and checked after the click has returned.
            closedByItsText = !dialog->isVisible();
        });
        QTest::mouseClick(f.Button(u"bbtnAbout"_s), Qt::LeftButton);
        QVERIFY(answer.Answered());
        QVERIFY(closedByItsText);
        // The logo leads to the product page and the other four pictures to the donation page, in
        // the order they were clicked.
        const QUrl donation = WebPageUrl(WebPage::Donation);
        QCOMPARE(browser.Opened(), (QList<QUrl>{WebPageUrl(WebPage::Product), donation, donation, donation, donation}));
    }
};

// The class is declared in this .cpp, so its moc output has to be included below it.
QTEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"
