#include "features/quran/reader/leaf_landscape_layout.h"

#include <QtTest/QtTest>

using namespace sq;

namespace {

// Ten lines of 40 from the top of the page, or the given ones.
QList<QRectF> landscapeTestLines(int count, double top = 0)
{
    QList<QRectF> lines;
    for (int i = 0; i < count; ++i)
        lines << QRectF(20, top + 40 * i, 900, 40);
    return lines;
}

} // namespace

class TestLeafLandscapeLayout : public QObject
{
    Q_OBJECT

private slots:
    void theShortWindowTakesTheLayout_data();
    void theShortWindowTakesTheLayout();
    void thePageSpansTheWidthAndScrolls();
    void theSideFitCentresThePageRightOfTheTray_data();
    void theSideFitCentresThePageRightOfTheTray();
    void noSideFitInASpreadOrAContinuousSlot();
    void theScrollKeyChangesWithTheWords();
    void theSelectionIsScrolledIntoView_data();
    void theSelectionIsScrolledIntoView();
    void theTrayFollowsTheScrolledPage();
};

void TestLeafLandscapeLayout::theShortWindowTakesTheLayout_data()
{
    QTest::addColumn<QSizeF>("leaf");
    QTest::addColumn<bool>("tablet");
    QTest::addColumn<bool>("applies");
    QTest::newRow("1000 by 560") << QSizeF(1000, 560) << false << true;
    QTest::newRow("portrait") << QSizeF(560, 1000) << false << false;
    QTest::newRow("square") << QSizeF(700, 700) << false << false;
    QTest::newRow("a tablet sideways") << QSizeF(1300, 900) << true << false;
}

void TestLeafLandscapeLayout::theShortWindowTakesTheLayout()
{
    QFETCH(QSizeF, leaf);
    QFETCH(bool, tablet);
    QFETCH(bool, applies);
    QCOMPARE(LeafLandscapeLayout::applies(leaf, tablet), applies);
}

void TestLeafLandscapeLayout::thePageSpansTheWidthAndScrolls()
{
    LeafLandscapeInputs in;
    in.size = QSizeF(1000, 560);
    in.safeArea = QMarginsF(10, 0, 6, 0);
    in.aspect = 0.7;
    in.headerReserve = 44;
    const LeafLandscapeLayout l = LeafLandscapeLayout::of(in);
    QCOMPARE(l.insets, QMarginsF(12, 8, 8, 4));
    QCOMPARE(l.image, QRectF(12, 8, 980, 1400));
    QCOMPARE(l.layoutSize, QSizeF(1000, 1412));
    QCOMPARE(l.headerReserve, 44.0);
    QCOMPARE(l.leftGap, 12.0);
    QCOMPARE(l.rightGap, 8.0);
    // The larger of 72 and 0.18 of the shorter side.
    QCOMPARE(l.panMargin, 100.8);
    in.size = QSizeF(600, 300);
    QCOMPARE(LeafLandscapeLayout::of(in).panMargin, 72.0);
}

void TestLeafLandscapeLayout::theSideFitCentresThePageRightOfTheTray_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("shift");
    // Left reserve 12 + 360 + 14 = 386, right margin 8, a 6 gap; the image 4 narrower than
    // the leaf, 2 from its left.
    QTest::newRow("1000 wide") << 1000.0 << 600.0 / 996 << 386 - 2 * (600.0 / 996);
    QTest::newRow("800 wide") << 800.0 << 400.0 / 796 << 386 - 2 * (400.0 / 796);
    // Too narrow: held at 0.3 and still centred in the room right of the column.
    QTest::newRow("500 wide") << 500.0 << 0.3 << 386 + (100 - 496 * 0.3) / 2 - 2 * 0.3;
}

void TestLeafLandscapeLayout::theSideFitCentresThePageRightOfTheTray()
{
    QFETCH(double, width);
    QFETCH(double, scale);
    QFETCH(double, shift);
    LeafLandscapeInputs in;
    in.size = QSizeF(width, width * 0.56);
    const LeafLandscapeLayout l = LeafLandscapeLayout::of(in);
    QVERIFY(l.sideFitAllowed);
    QCOMPARE(l.sideFitScale, scale);
    QCOMPARE(l.sideShift, shift);
    // The scaled page's left edge, shifted, sits at least at the column's end less the
    // centring slack; its right edge never passes the right margin when it fits.
    const double right = l.image.right() * l.sideFitScale + l.sideShift;
    if (scale > 0.3)
        QVERIFY(std::abs(right - (width - 8 - 6)) < 1e-9);
    QCOMPARE(l.scaledHeight(560), 560 / scale);
}

void TestLeafLandscapeLayout::noSideFitInASpreadOrAContinuousSlot()
{
    for (const auto& [continuous, spread] : {std::pair{true, false}, std::pair{false, true}}) {
        LeafLandscapeInputs in;
        in.size = QSizeF(1000, 560);
        in.continuous = continuous;
        in.spread = spread;
        const LeafLandscapeLayout l = LeafLandscapeLayout::of(in);
        QVERIFY(!l.sideFitAllowed);
        QCOMPARE(l.sideFitScale, 1.0);
        QCOMPARE(l.sideShift, 0.0);
    }
}

void TestLeafLandscapeLayout::theScrollKeyChangesWithTheWords()
{
    const QString key = landscapeSideFitScrollKey(QStringLiteral("2:255"), {3, 4}, 1000);
    QCOMPARE(key, QStringLiteral("2:255|3,4|1000"));
    QCOMPARE(landscapeSideFitScrollKey(QStringLiteral("2:255"), {3, 4}, 1000), key);
    QVERIFY(landscapeSideFitScrollKey(QStringLiteral("2:255"), {5}, 1000) != key);
    QVERIFY(landscapeSideFitScrollKey(QStringLiteral("2:255"), {3, 4}, 1000.5) != key);
    QCOMPARE(landscapeSideFitScrollKey(QStringLiteral("2:256"), {}, 900), QStringLiteral("2:256||900"));
}

void TestLeafLandscapeLayout::theSelectionIsScrolledIntoView_data()
{
    QTest::addColumn<QList<QRectF>>("lines");
    QTest::addColumn<double>("word");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("viewport");
    QTest::addColumn<double>("current");
    QTest::addColumn<double>("extent");
    QTest::addColumn<double>("target");
    // -1: no word; target -1: no move.
    // A short ayah near the bottom comes in whole, its bottom 12 above the viewport's.
    QTest::newRow("whole ayah below") << landscapeTestLines(3, 1000) << -1.0 << 50.0 << 300.0 << 0.0 << 5000.0
                                      << 1170.0 - 300 + 12;
    // A tall ayah: the word's line and the next one.
    QTest::newRow("word's line and next") << landscapeTestLines(10) << 220.0 << 0.0 << 100.0 << 0.0 << 5000.0
                                          << 280.0 - 100 + 12;
    // The last line goes with the one before it, the target held to the extent.
    QTest::newRow("last line, clamped") << landscapeTestLines(10) << 390.0 << 0.0 << 100.0 << 0.0 << 250.0 << 250.0;
    // Above the viewport: its top 12 below the viewport's top.
    QTest::newRow("above") << landscapeTestLines(10) << 220.0 << 0.0 << 100.0 << 500.0 << 5000.0 << 188.0;
    QTest::newRow("already in view") << landscapeTestLines(10) << 220.0 << 0.0 << 100.0 << 190.0 << 5000.0 << -1.0;
    // Held by the extent half a pixel from where it stands: no move.
    QTest::newRow("under a pixel") << landscapeTestLines(10) << 390.0 << 0.0 << 100.0 << 249.5 << 250.0 << -1.0;
    QTest::newRow("no lines") << QList<QRectF>() << -1.0 << 0.0 << 100.0 << 0.0 << 5000.0 << -1.0;
    QTest::newRow("one line") << landscapeTestLines(1, 600) << 620.0 << 0.0 << 30.0 << 0.0 << 5000.0 << 588.0;
}

void TestLeafLandscapeLayout::theSelectionIsScrolledIntoView()
{
    QFETCH(QList<QRectF>, lines);
    QFETCH(double, word);
    QFETCH(double, offset);
    QFETCH(double, viewport);
    QFETCH(double, current);
    QFETCH(double, extent);
    QFETCH(double, target);
    const std::optional<double> got = landscapeScrollTarget(lines, word < 0 ? std::nullopt : std::optional(word), offset,
                                                            viewport, current, extent);
    if (target < 0) {
        QVERIFY(!got);
        return;
    }
    QVERIFY(got);
    QCOMPARE(*got, target);
}

void TestLeafLandscapeLayout::theTrayFollowsTheScrolledPage()
{
    const QSizeF size(1000, 560);
    QVERIFY(!landscapeScrollTrayGeometry(std::nullopt, QPointF(1, 1), size, 40, 0));
    const auto g = landscapeScrollTrayGeometry(QRectF(100, 300, 200, 40), QPointF(150, 320), size, 50, 100);
    QVERIFY(g);
    QCOMPARE(g->anchor, QRectF(100, 250, 200, 40));
    QCOMPARE(g->point, QPointF(150, 270));
    QVERIFY(!g->low);
    // Scrolled back up, the point lies low, kept inside the leaf.
    const auto low = landscapeScrollTrayGeometry(QRectF(100, 540, 200, 40), QPointF(1200, 560), size, 50, 0);
    QCOMPARE(low->point, QPointF(1000, 560));
    QCOMPARE(low->anchor, QRectF(100, 590, 200, 40).intersected(QRectF(QPointF(0, 0), size)));
    QVERIFY(low->low);
}

QTEST_APPLESS_MAIN(TestLeafLandscapeLayout)
#include "tst_leaf_landscape_layout.moc"
