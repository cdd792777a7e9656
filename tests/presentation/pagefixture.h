#pragma once

#include "fakepresentation.h"
#include "tests/support/fakegameinstall.h"
#include "tests/support/recordingsoundplayer.h"
#include "tools/sampleservice/sampleimagestore.h"

#include "gamedata/picturestore.h"
#include "gamedata/soundcues.h"
#include "widgets/picturewidget.h"

#include <QDir>
#include <QHttpServer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What a page of the window is given, over a temporary folder: pictures from the sample image store on 127.0.0.1,
// a fake game installation and sound cues that play into a recording player.
class PageFixture {
protected:
    /// For initTestCase: fails the test when the image store cannot listen.
    void StartImageStore() {
        QStandardPaths::setTestModeEnabled(true);
        m_imageStore.AddRoutes(m_server);
        const quint16 port = m_server.listen(QHostAddress::LocalHost);
        if (port == 0)
            QFAIL("the sample image store could not listen on 127.0.0.1");
        m_storeUrl = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    }

    /// For init: a new folder, picture store, loader, game and sound cues.
    void ResetServices(SoundCues::RandomSource random = {}) {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_pictures = std::make_unique<PictureStore>(m_dir->filePath(QStringLiteral("pictures")), m_storeUrl,
                                                    [](const QString &key) { return key; });
        m_loader = std::make_unique<WebPictureLoader>(*m_pictures);
        m_game = std::make_unique<FakeGameInstall>(m_dir->path());
        m_game->UseInstallDir(m_dir->filePath(QStringLiteral("game")));
        m_game->WriteSoundArchives(false);
        m_player.Clear();
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("sounds"))));
        m_sounds = std::make_unique<SoundCues>(m_game->InstallDir(), m_dir->filePath(QStringLiteral("sounds")),
                                               m_player, true, std::move(random));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    SampleImageStore m_imageStore;
    QHttpServer m_server;
    QUrl m_storeUrl;
    ValueFormats m_formats = FakeFormats();
    std::unique_ptr<PictureStore> m_pictures;
    std::unique_ptr<WebPictureLoader> m_loader;
    std::unique_ptr<FakeGameInstall> m_game;
    RecordingSoundPlayer m_player;
    std::unique_ptr<SoundCues> m_sounds;
};
