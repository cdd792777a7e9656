/*
 * Checks two jobs of ThumbnailPlacement: choosing the picture name, if any, for a key, and
 * deciding where and when the panel showing it appears. The static ResourceName and PanelPosition
 * are tested through tables of inputs and expected results. The last three tests keep one object
 * across several calls, because the answer of Hover depends on whether AutoHidden or Hidden came
 * before it. The panel is 128 x 96 in a client area of 800 x 600 throughout, so the expected
 * coordinates can be worked out by hand.
 */
#include "gamedata/thumbnailplacement.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestThumbnailPlacement final : public QObject {
    Q_OBJECT

private slots:
    void resourceName_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("showHint");
        QTest::addColumn<QString>("expected"); // empty: nothing shown

        QTest::newRow("hints off") << u"m601"_s << false << QString();
        QTest::newRow("hints off, w13") << u"w13"_s << false << QString();
        QTest::newRow("map") << u"m601"_s << true << u"m601"_s;
        // Only the whole key w13 is replaced, in either letter case; the w12 and w130 rows guard
        // against matching a neighbour or a prefix.
        QTest::newRow("w13 is the third expansion item") << u"w13"_s << true << u"sf2"_s;
        QTest::newRow("W13 in capitals") << u"W13"_s << true << u"sf2"_s;
        QTest::newRow("w12 unchanged") << u"w12"_s << true << u"w12"_s;
        QTest::newRow("w130 unchanged") << u"w130"_s << true << u"w130"_s;
    }
    void resourceName() {
        QFETCH(QString, key);
        QFETCH(bool, showHint);
        QFETCH(QString, expected);
        const std::optional<QString> name = ThumbnailPlacement::ResourceName(key, showHint);
        // An empty expected text stands for no value at all, so a name that is present but empty
        // fails here too.
        QCOMPARE(name.has_value(), !expected.isEmpty());
        if (name)
            QCOMPARE(*name, expected);
    }

    void panelPosition_data() {
        QTest::addColumn<QPoint>("mouse");
        QTest::addColumn<QPoint>("expected");
        // Panel 128 x 96 in a client area of 800 x 600.
        QTest::newRow("room everywhere: right of and below the mouse") << QPoint(100, 100) << QPoint(110, 110);
        // The gap to the pointer is 10 on either side. 700 + 10 + 128 = 838 does not fit in 800,
        // so the left edge becomes 700 - 10 - 128 = 562.
        QTest::newRow("right edge: left of the mouse") << QPoint(700, 100) << QPoint(562, 110);
        QTest::newRow("bottom edge: above the mouse") << QPoint(100, 550) << QPoint(110, 444);
        // The axes flip independently; here both do, giving 790 - 10 - 128 = 652 and 590 - 10 - 96
        // = 484.
        QTest::newRow("bottom-right corner") << QPoint(790, 590) << QPoint(652, 484);
        // Touching the edge still counts as fitting: 662 + 10 + 128 = 800. From 663 on the panel
        // flips, to 663 - 10 - 128 = 525.
        QTest::newRow("exactly fits on the right") << QPoint(662, 100) << QPoint(672, 110);
        QTest::newRow("one pixel too wide") << QPoint(663, 100) << QPoint(525, 110);
        QTest::newRow("exactly fits below") << QPoint(100, 494) << QPoint(110, 504);
    }
    void panelPosition() {
        QFETCH(QPoint, mouse);
        QFETCH(QPoint, expected);
        QCOMPARE(ThumbnailPlacement::PanelPosition(mouse, QSize(128, 96), QSize(800, 600)), expected);
    }

    // A hovered row is never covered: the panel goes past its edge, below or, without room there, above.
    void panelPositionClearOfTheRow_data() {
        QTest::addColumn<QPoint>("mouse");
        QTest::addColumn<int>("rowTop");
        QTest::addColumn<int>("rowBottom");
        QTest::addColumn<QPoint>("expected");
        // The gap counts from the row's bottom, 111 + 10 = 121. Counted from the pointer, the top
        // would be 102, inside the row.
        QTest::newRow("pointer at the row's top: below the row") << QPoint(100, 92) << 92 << 111 << QPoint(110, 121);
        QTest::newRow("pointer at the row's bottom") << QPoint(100, 111) << 92 << 111 << QPoint(110, 121);
        // 559 + 10 + 96 = 665 is past 600, so the panel goes above the row's top: 540 - 10 - 96 =
        // 434.
        QTest::newRow("bottom edge: above the row") << QPoint(100, 555) << 540 << 559 << QPoint(110, 434);
    }
    void panelPositionClearOfTheRow() {
        QFETCH(QPoint, mouse);
        QFETCH(int, rowTop);
        QFETCH(int, rowBottom);
        QFETCH(QPoint, expected);
        const QPoint position = ThumbnailPlacement::PanelPosition(mouse, QSize(128, 96), QSize(800, 600),
                                                                  ThumbnailPlacement::RowBand{rowTop, rowBottom});
        QCOMPARE(position, expected);
        // The band includes its bottom pixel, hence the + 1: 92 to 111 is 20 pixels high.
        QVERIFY(!QRect(position, QSize(128, 96)).intersects(QRect(0, rowTop, 800, rowBottom - rowTop + 1)));
    }

    // Once the panel has hidden itself, Hover refuses a position that shares its left or its top
    // with the remembered one. The pointer at {150, 100} gives (160, 110), whose top matches 110;
    // {150, 180} gives (160, 190), which matches neither.
    void doesNotPopUpWhereItHidItself() {
        const QSize panel(128, 96);
        const QSize client(800, 600);
        ThumbnailPlacement placement;
        ThumbnailPlacement::Move move = placement.Hover({100, 100}, panel, client);
        QVERIFY(move.show);
        QCOMPARE(move.position, QPoint(110, 110));

        placement.AutoHidden();
        QVERIFY(!placement.Visible());
        QCOMPARE(placement.RememberedPosition(), QPoint(110, 110));

        QVERIFY(!placement.Hover({100, 100}, panel, client).show); // the same spot
        QVERIFY(!placement.Hover({150, 100}, panel, client).show); // same top
        QVERIFY(!placement.Hover({100, 180}, panel, client).show); // same left
        QVERIFY(placement.Hover({150, 180}, panel, client).show);  // elsewhere
        QVERIFY(placement.Visible());
        QCOMPARE(placement.RememberedPosition(), QPoint(110, 110)); // only the timer remembers
    }

    void visiblePanelKeepsHidingItself() {
        const QSize panel(128, 96);
        const QSize client(800, 600);
        ThumbnailPlacement placement;
        placement.Hover({100, 100}, panel, client);
        placement.AutoHidden();
        QVERIFY(placement.Hover({150, 180}, panel, client).show);
        // Sliding to where the top matches the remembered one: the panel is showing, so its timer must run again.
        QVERIFY(placement.Hover({150, 100}, panel, client).show);
    }

    // Unlike AutoHidden, Hidden leaves the remembered position at its initial (0, 0), so the panel
    // may return to the same spot at once.
    void hiddenByTheUserIsNotRemembered() {
        const QSize panel(128, 96);
        const QSize client(800, 600);
        ThumbnailPlacement placement;
        placement.Hover({300, 300}, panel, client);
        placement.Hidden();
        QVERIFY(!placement.Visible());
        QCOMPARE(placement.RememberedPosition(), QPoint(0, 0));
        QVERIFY(placement.Hover({300, 300}, panel, client).show);
    }
};

// The tests need no windows, so a main without a GUI application is enough. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestThumbnailPlacement)
#include "tst_thumbnailplacement.moc"
