/*
 * Checks the pictures built into the program: single ones loaded by type and name, the complete
 * list of names for each type, and the image lists. The tests share no state; most are driven by
 * data tables, and the loaders are judged by their return value and by what they leave in the
 * image passed to them. The exact names, counts and sizes are fixed here, so adding or removing a
 * picture means changing these expectations too.
 */
#include "gamedata/resourcepictures.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

class TestResourcePictures final : public QObject {
    Q_OBJECT

private slots:
    void namedResources_data() {
        QTest::addColumn<bool>("png");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");

        QTest::newRow("flag FR") << true << u"FR"_s << QSize(16, 11);
        // Lookup ignores letter case, so "FR", "fr" and a mixed "Us" all have to load. The rows
        // for GAMESPY and M110 test the same for a logo and for a JPEG.
        QTest::newRow("flag fr in lower case") << true << u"fr"_s << QSize(16, 11);
        QTest::newRow("flag Us mixed case") << true << u"Us"_s << QSize(16, 11);
        QTest::newRow("logo battlefield2") << true << u"battlefield2"_s << QSize(160, 48);
        QTest::newRow("logo GAMESPY") << true << u"GAMESPY"_s << QSize(160, 48);
        QTest::newRow("logo tamsel") << true << u"tamsel"_s << QSize(160, 48);
        QTest::newRow("logo alphacontrol") << true << u"alphacontrol"_s << QSize(160, 48);
        QTest::newRow("background") << false << u"background"_s << QSize(480, 270);
        QTest::newRow("army a9") << false << u"a9"_s << QSize(128, 96);
        QTest::newRow("kit k0") << false << u"k0"_s << QSize(128, 96);
        QTest::newRow("map m601") << false << u"m601"_s << QSize(128, 96);
        QTest::newRow("map M110") << false << u"M110"_s << QSize(128, 96);
        QTest::newRow("expansion sf2") << false << u"sf2"_s << QSize(128, 96);
        QTest::newRow("teamwork t8") << false << u"t8"_s << QSize(128, 96);
        QTest::newRow("vehicle v6") << false << u"v6"_s << QSize(128, 96);
        QTest::newRow("weapon w12") << false << u"w12"_s << QSize(128, 96);
    }
    void namedResources() {
        QFETCH(bool, png);
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QImage image;
        QVERIFY(png ? LoadResourcePng(name, image) : LoadResourceJpeg(name, image));
        QCOMPARE(image.size(), size);
    }

    void missingResources_data() {
        QTest::addColumn<bool>("png");
        QTest::addColumn<QString>("name");
        QTest::newRow("no weapon 13") << false << u"w13"_s;
        // Numbers in a series can have gaps: vehicles 4 and 6 exist but 5 does not. A loader that
        // only checked a range would wrongly accept this name.
        QTest::newRow("no vehicle 5") << false << u"v5"_s;
        QTest::newRow("no map 7") << false << u"m7"_s;
        QTest::newRow("a flag is not a JPG") << false << u"fr"_s;
        QTest::newRow("a thumbnail is not a PNG") << true << u"m0"_s;
        QTest::newRow("empty name") << true << QString();
        // M0 does exist among the JPEGs, so a name used as a plain path would find it. The name
        // must be looked up within its own type only.
        QTest::newRow("path out of the type") << true << u"../JPG/M0"_s;
    }
    void missingResources() {
        QFETCH(bool, png);
        QFETCH(QString, name);
        // Starts as a filled red image instead of a null one, so the comparison at the end shows
        // that a failed load leaves the caller's image untouched. The copy keeps the old pixels
        // because QImage separates shared data on writing.
        QImage image(3, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QImage before = image;
        QVERIFY(!(png ? LoadResourcePng(name, image) : LoadResourceJpeg(name, image)));
        QCOMPARE(image, before);
    }

    void everyFlagAndThumbnail() {
        const QStringList png = ResourceNames(u"PNG");
        // Flags are the names made of exactly two capital letters. The four PNGs left over are the
        // logos that namedResources loads, so the total must be 241 plus 4.
        const QStringList flags = png.filter(QRegularExpression(u"^[A-Z]{2}$"_s));
        QCOMPARE(flags.size(), 241);
        QCOMPARE(png.size(), flags.size() + 4);
        for (const QString &flag : flags) {
            QImage image;
            // The name is part of the failure output; otherwise a broken flag among the 241 would
            // be hard to find.
            QVERIFY2(LoadResourcePng(flag, image), qPrintable(flag));
        }

        QStringList expected = {u"background"_s};
        for (int i = 0; i < 10; ++i)
            expected << u"A%1"_s.arg(i);
        for (int i = 0; i < 7; ++i)
            expected << u"K%1"_s.arg(i);
        for (const int map : {0,   1,   2,   3,   4,   5,   6,   10,  11,  12,  100, 101, 102,
                              103, 105, 110, 300, 301, 302, 303, 304, 305, 306, 307, 601})
            expected << u"M%1"_s.arg(map);
        expected << u"SF0"_s << u"SF1"_s << u"SF2"_s << u"T5"_s << u"T6"_s << u"T7"_s << u"T8"_s;
        for (const int vehicle : {0, 1, 2, 3, 4, 6})
            expected << u"V%1"_s.arg(vehicle);
        for (int i = 0; i < 13; ++i)
            expected << u"W%1"_s.arg(i);
        // Sorting is by character code, not by number: M10 and M100 come before M2, and the
        // lower-case "background" comes after all the capital names. ResourceNames has to return
        // the same order.
        expected.sort();
        QCOMPARE(ResourceNames(u"JPG"), expected);
        for (const QString &name : expected) {
            QImage image;
            QVERIFY2(LoadResourceJpeg(name, image), qPrintable(name));
        }
    }

    void imageLists_data() {
        QTest::addColumn<ImageList>("list");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("used");
        QTest::addColumn<QSize>("size");

        // The icon list has 49 places but only 30 pictures: 27 at indexes 13 to 39 and three at 46
        // to 48. The rest stay in the list as null images.
        QList<int> icons;
        for (int i = 13; i <= 39; ++i)
            icons << i;
        icons << 46 << 47 << 48;
        QList<int> ranks;
        for (int i = 0; i < 22; ++i)
            ranks << i;
        QTest::newRow("icons") << ImageList::Icons << 49 << icons << QSize(16, 16);
        QTest::newRow("ranks") << ImageList::Ranks << 22 << ranks << QSize(16, 16);
        // Places 4 and 5 are empty, yet the picture after them keeps index 6. Code that picks a
        // picture by number depends on such gaps not being closed up.
        QTest::newRow("menu") << ImageList::Menu << 7 << QList<int>{0, 1, 2, 3, 6} << QSize(16, 16);
        QTest::newRow("default picture") << ImageList::DefaultImages << 1 << QList<int>{0} << QSize(64, 64);
        QTest::newRow("pixel") << ImageList::Pixel << 1 << QList<int>{0} << QSize(1, 1);
    }
    void imageLists() {
        QFETCH(ImageList, list);
        QFETCH(int, count);
        QFETCH(QList<int>, used);
        QFETCH(QSize, size);
        const QList<QImage> images = LoadImageList(list);
        QCOMPARE(images.size(), count);
        for (int i = 0; i < count; ++i) {
            // Works in both directions: a used place must hold a picture, and an unused one must
            // be null. A list shifted by one place fails even though its length is right.
            QCOMPARE(images.at(i).isNull(), !used.contains(i));
            if (used.contains(i))
                QCOMPARE(images.at(i).size(), size);
        }
    }

    // An alpha of 0 means fully transparent. The size of this picture is covered by imageLists.
    void pixelIsTransparent() { QCOMPARE(qAlpha(LoadImageList(ImageList::Pixel).value(0).pixel(0, 0)), 0); }
};

QTEST_GUILESS_MAIN(TestResourcePictures)
#include "tst_resourcepictures.moc"
