#include "gamedata/qtsoundplayer.h"
#include "tests/support/fakegameinstall.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Whether a sound is heard cannot be checked here; what matters is that playing, cutting off, looping and
// stopping return at once and never crash, with or without an audio device.
class TestQtSoundPlayer : public QObject {
    Q_OBJECT

private slots:
    void PlaysWithoutBlockingOrCrashing();
};

void TestQtSoundPlayer::PlaysWithoutBlockingOrCrashing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.path() + u"/first"_s;
    const QString second = dir.path() + u"/second"_s;
    FakeGameInstall::WriteAbsoluteFile(first, FakeGameInstall::WaveBytes(u"first"));
    FakeGameInstall::WriteAbsoluteFile(second, FakeGameInstall::WaveBytes(u"second"));
    FakeGameInstall::WriteAbsoluteFile(dir.path() + u"/broken"_s, "not a wave file");

    {
        QtSoundPlayer player;
        player.Play(first, true);
        QTest::qWait(50);
        player.Play(second, false);
        player.Play(dir.path() + u"/broken"_s, false);
        player.Play(dir.path() + u"/missing"_s, true);
        QTest::qWait(50);
        player.Play(first, true);
        player.StopAll();
        player.StopAll();
        player.Play(second, true);
        // Destroyed while playing.
    }
    QTest::qWait(50);
}

QTEST_GUILESS_MAIN(TestQtSoundPlayer)
#include "tst_qtsoundplayer.moc"
