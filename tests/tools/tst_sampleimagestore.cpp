/*
 * Builds one test row per picture key from the award groups and the unlock list, then fetches each
 * key's file from a shared SampleImageStore and decodes it. The data method fixes the key and the
 * expected format; the test method turns the key into a stored file name, undoes the storage form
 * and loads the result as a picture. New awards or unlocks in those lists get rows without a
 * change here.
 */
#include "awards/awardcatalogue.h"
#include "awards/unlocks.h"
#include "gamedata/picturestore.h"
#include "tools/sampleservice/sampleimagestore.h"

#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

// The sample image store stands in for the maker's: every award and unlock picture the window can ask for must be
// there, in the format it is asked in, or the demo shows default pictures.
class TestSampleImageStore final : public QObject {
    Q_OBJECT

private slots:
    void servesEveryAwardAndUnlock_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("png");
        for (const AwardGroup &group : AwardGroups()) {
            for (const QString &id : group.ids) {
                if (group.kind == AwardKind::Badge) {
                    QTest::addRow("%s", qPrintable(BadgePictureKey(id, {}))) << BadgePictureKey(id, {}) << true;
                    for (const QString &level : {u"1"_s, u"2"_s, u"3"_s}) {
                        // Board and latest awards, then the selected award.
                        const QString earned = BadgePictureKey(id, level);
                        // For level 2 this gives "awards/ns/", the id and "_2", a key built by
                        // hand beside the one from BadgePictureKey.
                        const QString selected = u"awards/ns/"_s + id + u'_' + level;
                        QTest::addRow("%s", qPrintable(earned)) << earned << true;
                        QTest::addRow("%s", qPrintable(selected)) << selected << true;
                    }
                } else {
                    for (const QString &key :
                         {AwardPictureKey(id, true), AwardPictureKey(id, false), u"awards/ns/"_s + id})
                        QTest::addRow("%s", qPrintable(key)) << key << true;
                }
            }
        }
        for (const Unlock &unlock : Unlocks()) {
            for (const bool unlocked : {true, false}) {
                const QString key = UnlockPictureKey(unlock, unlocked);
                QTest::addRow("%s", qPrintable(key)) << key << false;
            }
        }
    }

    void servesEveryAwardAndUnlock() {
        QFETCH(QString, key);
        QFETCH(bool, png);
        const PictureFormat format = png ? PictureFormat::Png : PictureFormat::Jpeg;
        // The store is asked by bare file name, so only the part after the last slash of the store
        // path is passed on.
        QByteArray stored = m_store.StoredFile(StorePath(key, format).section(u'/', -1));
        QVERIFY(!stored.isEmpty());
        // Both steps change the bytes in place and must come before loading: first the inversion,
        // then the signature of the expected format.
        InvertStreamBytes(stored);
        RestorePictureSignature(stored, format);
        QImage picture;
        QVERIFY(picture.loadFromData(stored, png ? "PNG" : "JPG"));
        QVERIFY(picture.width() >= 22 && picture.height() >= 22);
    }

private:
    SampleImageStore m_store;
};

QTEST_GUILESS_MAIN(TestSampleImageStore)
#include "tst_sampleimagestore.moc"
