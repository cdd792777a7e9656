/*
 * Starts the game through Wine, first by calling StartGame directly and then by clicking the play
 * buttons of a whole window. StandInWine takes the place of the wine program and records the start
 * it gets, so arguments, prefix and working directory can be compared. That record may turn up
 * after StartGame or the click has returned, so tests that expect a start poll for it before
 * reading it. Tests that expect none check that the record is still empty.
 */
#include "shell/gamelauncher.h"
#include "shell/mainwindow.h"
#include "shell/toolpanel.h"
#include "tests/support/fakegameinstall.h"
#include "tests/support/modalanswer.h"
#include "tests/support/standinwine.h"
#include "tests/support/windowfixture.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

const QStringList kGameParameters = {u"+menu"_s, u"1"_s, u"+fullscreen"_s, u"1"_s};
// Built from kGameParameters, which has to stay above it: constants of one source file are
// initialised from top to bottom.
const QStringList kExpansionParameters =
    kGameParameters + QStringList{u"+modPath"_s, u"mods/xpack"_s, u"+ignoreAsserts"_s, u"1"_s};

// Opening for writing creates an empty file, or empties an existing one. A failed mkpath is not
// checked itself; it shows as a failed open and so as false.
bool Touch(const QString &path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

Q_DECLARE_METATYPE(GameMod)

class TestGameLauncher final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // A prefix inherited from the tester's environment would reach the recorded start, and
        // noPrefixKnown expects none there.
        qunsetenv("WINEPREFIX");
    }

    // The game program goes to wine as one argument, whatever its path holds: no shell reads it.
    void startsThroughWineInTheGamesPrefix_data() {
        QTest::addColumn<QString>("gameFolder");
        QTest::addColumn<QString>("programName");
        QTest::addColumn<GameMod>("mod");
        QTest::addColumn<QStringList>("parameters");
        QTest::addRow("game") << u"Battlefield 2"_s << u"BF2.exe"_s << GameMod::Battlefield2 << kGameParameters;
        QTest::addRow("expansion") << u"Battlefield 2"_s << u"BF2.exe"_s << GameMod::SpecialForces
                                   << kExpansionParameters;
        // The file on disk gets this spelling too, so it must be found despite its case and handed
        // over as it is spelled there.
        QTest::addRow("program in other letter case")
            << u"Battlefield 2"_s << u"bf2.EXE"_s << GameMod::Battlefield2 << kGameParameters;
        // Were a shell to read this path, the command substitution would run touch and leave a
        // file named pwned.
        QTest::addRow("shell characters in the folder")
            << u"BF2 $(touch pwned); `id` \"q\" 'a'"_s << u"BF2.exe"_s << GameMod::Battlefield2 << kGameParameters;
    }

    void startsThroughWineInTheGamesPrefix() {
        QFETCH(QString, gameFolder);
        QFETCH(QString, programName);
        QFETCH(GameMod, mod);
        QFETCH(QStringList, parameters);
        StandInWine wine;
        QVERIFY(wine.IsReady());
        QTemporaryDir dir;
        GameInstall game;
        game.winePrefix = dir.filePath(u"prefix"_s);
        game.installDir = game.winePrefix + u"/drive_c/Games/"_s + gameFolder;
        const QString program = game.installDir + u'/' + programName;
        QVERIFY(Touch(program));

        QVERIFY(StartGame(game, mod));
        // The start is a separate process, so its record is waited for before it is read.
        QTRY_VERIFY(wine.Recorded().has_value());
        const StandInWine::Start start = *wine.Recorded();
        // The whole list is compared: a path split at its spaces would give more elements and
        // fail.
        QCOMPARE(start.arguments, QStringList{program} + parameters);
        QCOMPARE(start.winePrefix, std::optional<QString>(game.winePrefix));
        QCOMPARE(start.workingDirectory, game.installDir);
        // A relative pwned would land in the working directory, which is the install folder.
        QVERIFY(!QFile::exists(game.installDir + u"/pwned"_s));
    }

    // A game copied by hand has no prefix of its own: wine's default is left alone.
    void noPrefixKnown() {
        StandInWine wine;
        QVERIFY(wine.IsReady());
        QTemporaryDir dir;
        GameInstall game;
        game.installDir = dir.filePath(u"game"_s);
        QVERIFY(Touch(game.installDir + u"/BF2.exe"_s));
        QVERIFY(StartGame(game, GameMod::Battlefield2));
        QTRY_VERIFY(wine.Recorded().has_value());
        // nullopt means the variable is not set at all, which differs from one set to an empty
        // string.
        QCOMPARE(wine.Recorded()->winePrefix, std::nullopt);
    }

    void nothingStartsWithout_data() {
        QTest::addColumn<bool>("program");
        QTest::addColumn<bool>("wineOnPath");
        QTest::addColumn<bool>("installed");
        QTest::addRow("the game program") << false << true << true;
        QTest::addRow("wine") << true << false << true;
        QTest::addRow("the game") << false << true << false;
    }

    void nothingStartsWithout() {
        QFETCH(bool, program);
        QFETCH(bool, wineOnPath);
        QFETCH(bool, installed);
        StandInWine wine;
        QVERIFY(wine.IsReady());
        if (!wineOnPath)
            wine.HideWine();
        QTemporaryDir dir;
        GameInstall game;
        if (installed)
            game.installDir = dir.filePath(u"game"_s);
        // The folder exists in every row, so in the first row it is the program alone that is
        // missing, not its folder.
        QVERIFY(QDir().mkpath(dir.filePath(u"game"_s)));
        if (program)
            QVERIFY(Touch(dir.filePath(u"game/BF2.exe"_s)));
        QVERIFY(!StartGame(game, GameMod::Battlefield2));
        QVERIFY(!wine.Recorded().has_value());
    }

    void expansionButtonOnlyWithTheExpansion_data() {
        QTest::addColumn<bool>("expansion");
        QTest::addRow("installed") << true;
        QTest::addRow("absent") << false;
    }

    void expansionButtonOnlyWithTheExpansion() {
        QFETCH(bool, expansion);
        WindowFixture f;
        QVERIFY(f.IsReady());
        if (expansion)
            f.Game().WriteExpansionMarker();
        f.Start();
        // isVisibleTo asks whether the button would show whenever the window does, so the result
        // does not depend on the window being on screen.
        QCOMPARE(f.Button(u"bbtnPlayBF2SF"_s)->isVisibleTo(&f.Window()), expansion);
        QVERIFY(f.Button(u"bbtnPlayBF2"_s)->isVisibleTo(&f.Window()));
    }

    void buttonsAskFirst_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QStringList>("parameters"); // empty: nothing started
        QTest::addRow("game, yes") << u"bbtnPlayBF2"_s << QMessageBox::Yes << kGameParameters;
        QTest::addRow("expansion, yes") << u"bbtnPlayBF2SF"_s << QMessageBox::Yes << kExpansionParameters;
        QTest::addRow("game, no") << u"bbtnPlayBF2"_s << QMessageBox::No << QStringList();
    }

    void buttonsAskFirst() {
        QFETCH(QString, button);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QStringList, parameters);
        StandInWine wine;
        QVERIFY(wine.IsReady());
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Game().WriteExpansionMarker();
        f.Game().WriteFile(u"BF2.exe"_s, QByteArray());
        // Gives the question its text: the capitals of this entry come out as "Launch the game ?"
        // below.
        f.Localization().AddEntry(FakeLocalizationFile::Base, u"ID_STRING30"_s, u"LAUNCH THE GAME"_s);
        f.Start();
        QString question;
        {
            // Set up before the click, because the question opens while mouseClick is still
            // running and has to be answered there.
            const ModalAnswer modal(ModalAnswer::Press(answer, &question));
            QTest::mouseClick(f.Button(button), Qt::LeftButton);
            QVERIFY(modal.Answered());
        }
        QCOMPARE(question, u"Launch the game ?"_s);
        if (parameters.isEmpty()) {
            // Refused: nothing was started, so nothing can turn up later either.
            QVERIFY(!wine.Recorded().has_value());
            return;
        }
        QTRY_VERIFY(wine.Recorded().has_value());
        QCOMPARE(wine.Recorded()->arguments, QStringList{f.Game().InstallDir() + u"/BF2.exe"_s} + parameters);
        QCOMPARE(wine.Recorded()->workingDirectory, f.Game().InstallDir());
    }

    // Without wine the button does not just do nothing: the user learns what is missing and how to get it.
    void withoutWineTheUserIsTold() {
        StandInWine wine;
        QVERIFY(wine.IsReady());
        wine.HideWine();
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Game().WriteFile(u"BF2.exe"_s, QByteArray());
        f.Start();
        // Has to exist before the click so that the message is answered and its text kept.
        MessageBoxAnswers answers;
        QTest::mouseClick(f.Button(u"bbtnPlayBF2"_s), Qt::LeftButton);
        QCOMPARE(answers.Texts().size(), 1);
        QVERIFY2(answers.Texts().constFirst().contains(u"needs Wine"_s), qPrintable(answers.Texts().constFirst()));
        QVERIFY2(answers.Texts().constFirst().contains(u"apt install wine"_s),
                 qPrintable(answers.Texts().constFirst()));
    }

    // Wine is there and BF2.exe is not, so the missing program alone decides: neither a question
    // nor an error message appears.
    void withoutTheProgramNoQuestion() {
        StandInWine wine;
        QVERIFY(wine.IsReady());
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        MessageBoxAnswers answers;
        QTest::mouseClick(f.Button(u"bbtnPlayBF2"_s), Qt::LeftButton);
        QCOMPARE(answers.Texts(), QStringList());
        QVERIFY(!wine.Recorded().has_value());
    }
};

// The class is declared in a .cpp file, so its moc output has to be included here, after the
// class.
QTEST_MAIN(TestGameLauncher)
#include "tst_gamelauncher.moc"
