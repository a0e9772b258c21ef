/*
 * Checks the pure geometry under the tray: phone metrics, detent heights, the dock with its page
 * shift, the choice between docking and floating, and the placement on a two-page spread. Most
 * tests pass the metrics of a size on to the detent and dock functions, so a change in the metrics
 * shows up in several of them. Page positions become screen positions by subtracting the shift,
 * and a larger shift therefore moves lines up. The slots share no state and can run in any order.
 */
#include "features/quran/tray/ayah_tray_layout.h"

#include <QtTest/QTest>

#include <cmath>
#include <limits>
#include <vector>

using namespace sq;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Lines `height` tall at a pitch, starting at `top`, 300 wide at x 100.
std::vector<QRectF> lineGrid(double top, int count, double pitch, double height)
{
    std::vector<QRectF> lines;
    for (int i = 0; i < count; ++i)
        lines.emplace_back(100, top + i * pitch, 300, height);
    return lines;
}

// Widens by 4 on each side, so a line at 700 to 760 gives a box from 696 to 764. Tests that
// compare against the bare line must allow for this difference.
QRectF grown(const QRectF& r) { return r.adjusted(-4, -4, 4, 4); }

} // namespace

class TestAyahTrayLayout : public QObject
{
    Q_OBJECT

private slots:
    void phoneMetricsFollowTheUsableHeightAndWidth_data();
    void phoneMetricsFollowTheUsableHeightAndWidth();
    void clampNeverFailsAndTreatsNaNByItsRules_data();
    void clampNeverFailsAndTreatsNaNByItsRules();
    void middleDetentNeverGoesBelowResting();
    void heldHeightIsRaisedToTheDockMinimumNotToResting();
    void snapKeepsTheCutLineWholeOnOneSide_data();
    void snapKeepsTheCutLineWholeOnOneSide();
    void fullModeDockNeverSnaps();
    void compactTrayDocksWhereTheDetailWouldGoAbove();
    void tallAyahDockKeepsTheFocusLinesInTheBand();
    void dockShiftRangeSpansBothAyahEdges();
    void spreadRailFindsAClearSpotOrJoinsTheCarousel();
    void spreadCarouselMirrorsTheAyahWithinItsPage();
    void viewportFractionOnTabletsOnly_data();
    void viewportFractionOnTabletsOnly();
    void wideSpreadLayoutNeedsWidthAndLandscape_data();
    void wideSpreadLayoutNeedsWidthAndLandscape();
};

void TestAyahTrayLayout::phoneMetricsFollowTheUsableHeightAndWidth_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QMarginsF>("insets");
    // The list is compared as a whole, so its order must match the one in which the test collects
    // the metrics.
    QTest::addColumn<QList<double>>("expected"); // rail, railGap, detailGap, detail, detailMax

    QTest::newRow("usable 600, width 375") << QSizeF(375, 600) << QMarginsF() << QList<double>{54, 10, 14, 190, 304};
    QTest::newRow("usable 800, width 700") << QSizeF(700, 800) << QMarginsF() << QList<double>{66, 10, 14, 320, 500};
    // 900 less 150 at the top and 150 at the bottom leaves 600, so this row expects the same list
    // as the first one. QMarginsF takes left, top, right, bottom.
    QTest::newRow("insets count against the height")
        << QSizeF(700, 900) << QMarginsF(0, 150, 0, 150) << QList<double>{54, 10, 14, 190, 304};
    QTest::newRow("narrow phone, middle height")
        << QSizeF(350, 700) << QMarginsF() << QList<double>{56, 8, 10, 230, 384};
    QTest::newRow("tall, 429 wide keeps the smaller detail")
        << QSizeF(429, 900) << QMarginsF() << QList<double>{62, 10, 14, 290, 456};
}

void TestAyahTrayLayout::phoneMetricsFollowTheUsableHeightAndWidth()
{
    QFETCH(QSizeF, size);
    QFETCH(QMarginsF, insets);
    QFETCH(QList<double>, expected);
    const AyahTrayPhoneMetrics m = ayahTrayPhoneMetrics(size, insets);
    // The extra parentheses are needed: without them the preprocessor would split the braced list
    // at its commas into several macro arguments.
    QCOMPARE((QList<double>{m.railHeight, m.railGap, m.detailGap, m.detailHeight, m.detailMaxHeight}), expected);
    QCOMPARE(m.bottomMargin, 12.0);
    QCOMPARE(m.dockMargin, 16.0);
    // The minimum stays at 204 even where the resting detail is 190. It limits a height held by
    // the user, not the resting one.
    QCOMPARE(m.detailMinHeight, 204.0);
}

void TestAyahTrayLayout::clampNeverFailsAndTreatsNaNByItsRules_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("expected");

    // The minimum wins when the range is inverted. std::clamp can't stand in here, since its
    // behaviour is undefined when the lower limit is above the upper one.
    QTest::newRow("below, maximum under minimum") << 100.0 << 50.0 << 80.0 << 100.0;
    QTest::newRow("above, maximum under minimum") << 100.0 << 150.0 << 80.0 << 100.0;
    QTest::newRow("below the minimum") << 100.0 << 90.0 << 200.0 << 100.0;
    QTest::newRow("inside") << 100.0 << 150.0 << 200.0 << 150.0;
    QTest::newRow("above the maximum") << 100.0 << 250.0 << 200.0 << 200.0;
    // Comparisons with NaN are false, so the result depends on how the clamp orders its tests.
    // With a NaN minimum even the maximum is passed over: 42 comes back although the maximum is
    // 10.
    QTest::newRow("NaN minimum keeps the value") << kNaN << 42.0 << 10.0 << 42.0;
    QTest::newRow("NaN minimum and value") << kNaN << kNaN << 10.0 << 0.0;
    QTest::newRow("NaN value gives the minimum") << 100.0 << kNaN << 200.0 << 100.0;
    // A maximum that is not a number acts like one below the minimum: the result is 100 and not
    // the value 150.
    QTest::newRow("NaN maximum caps at the minimum") << 100.0 << 150.0 << kNaN << 100.0;
}

void TestAyahTrayLayout::clampNeverFailsAndTreatsNaNByItsRules()
{
    QFETCH(double, minimum);
    QFETCH(double, value);
    QFETCH(double, maximum);
    QFETCH(double, expected);
    QCOMPARE(clampAyahTrayExtent(minimum, value, maximum), expected);
}

void TestAyahTrayLayout::middleDetentNeverGoesBelowResting()
{
    // 0.52 × 350 = 182 lies below the resting 190.
    const QSizeF size(375, 350);
    const AyahTrayPhoneMetrics m = ayahTrayPhoneMetrics(size, {});
    QCOMPARE(ayahTrayDetentHeight(0, true, m, {}, size), 190.0);
    QCOMPARE(ayahTrayDetentHeight(1, true, m, {}, size), 190.0);
    // An index below the first detent counts as the first one, and further down an index of 5
    // counts as the last.
    QCOMPARE(ayahTrayDetentHeight(-3, true, m, {}, size), 190.0);

    const QSizeF tall(500, 900);
    const AyahTrayPhoneMetrics t = ayahTrayPhoneMetrics(tall, {});
    // On a tall area the shares of the height take over: 0.4 × 900 is 360 and 0.52 × 900 is 468.
    QCOMPARE(ayahTrayDetentHeight(0, true, t, {}, tall), 360.0);
    QCOMPARE(ayahTrayDetentHeight(1, true, t, {}, tall), 468.0);
    // 900 − 6 − 76 − 18 − 64 − 16 − 12 in compact mode; the full mode's gaps are 10 + 14.
    QCOMPARE(ayahTrayDetentHeight(2, true, t, {}, tall), 708.0);
    // The full mode has gaps of 10 + 14 = 24 where the compact mode has 18, so its tallest detail
    // is 6 lower: 702 instead of 708.
    QCOMPARE(ayahTrayDetentHeight(5, false, t, {}, tall), 702.0);
}

void TestAyahTrayLayout::heldHeightIsRaisedToTheDockMinimumNotToResting()
{
    // The metrics are set by hand to keep this test apart from the height and width steps. Fields
    // not set here, such as the minimum of 204, keep their defaults.
    AyahTrayPhoneMetrics m;
    m.railHeight = 54;
    m.railGap = 10;
    m.detailGap = 14;
    m.detailHeight = 230;
    m.detailMaxHeight = 384;
    const QSizeF size(375, 500); // 0.4 × 500 = 200, so resting is the detail's 230
    QCOMPARE(ayahTrayDetentHeight(0, true, m, {}, size), 230.0);
    const QRectF ayah(100, 100, 200, 40);
    const AyahTrayDock held = ayahTrayDockFor(ayah, 0, true, {}, m, 150.0, 0, {}, size, ayah);
    // A held height of 150 is raised to 204 and stops there, below the resting 230. So a tray
    // dragged small keeps its size instead of springing back to rest.
    QCOMPARE(held.detailHeight, 204.0);
    QCOMPARE(held.detailTop, 500 - 12 - 204.0);
    // In compact mode the rail sits on the detail without a gap: the detail starts at 284 and the
    // 54 high rail at 230.
    QCOMPARE(held.railTop, held.detailTop - 54);
    // Too large a height is cut to that of the highest detent, so dragging and detents share one
    // upper limit.
    const AyahTrayDock huge = ayahTrayDockFor(ayah, 0, true, {}, m, 5000.0, 0, {}, size, ayah);
    QCOMPARE(huge.detailHeight, ayahTrayDetentHeight(2, true, m, {}, size));
}

void TestAyahTrayLayout::snapKeepsTheCutLineWholeOnOneSide_data()
{
    QTest::addColumn<double>("firstTop");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("targetTop");
    QTest::addColumn<double>("shift");
    QTest::addColumn<double>("expected");

    // Band 50..220 with the cut at its bottom; lines 40 high every 50.
    QTest::newRow("tie takes the line below the cut") << 100.0 << 4 << 100.0 << 0.0 << -21.0;
    // At a shift of 10 the line from 200 to 240 shows at 190 to 230, across the cut at 220. A
    // shift of 21 lifts it to end at 219, one pixel above the cut, and -21 drops it to start at
    // 221. 21 is 11 away and -21 is 31 away, so 21 wins.
    QTest::newRow("nearer candidate first") << 100.0 << 4 << 100.0 << 10.0 << 21.0;
    // At -21 the top of the target would show at 236, past the band's bottom of 220. At 21 it
    // shows at 194, so that candidate is taken although both are equally near.
    QTest::newRow("target would leave the band: the other one") << 100.0 << 4 << 215.0 << 0.0 << 21.0;
    // The lines end at 190, but the pitch of 50 puts a further one at 200 to 240. It is treated as
    // cut, just like a real line.
    QTest::newRow("phantom line past the last") << 100.0 << 2 << 100.0 << 0.0 << -21.0;
    QTest::newRow("phantom line before the first") << 300.0 << 2 << 100.0 << 0.0 << -21.0;
    // The line from 180 to 220 ends exactly on the cut and counts as whole, and the next starts at
    // 230. So the shift needs no change.
    QTest::newRow("cut in the gap between lines") << 30.0 << 6 << 100.0 << 0.0 << 0.0;
    // Without lines there is no pitch to work from, and the given shift comes back as it is.
    QTest::newRow("no lines") << 100.0 << 0 << 100.0 << 7.0 << 7.0;
}

void TestAyahTrayLayout::snapKeepsTheCutLineWholeOnOneSide()
{
    QFETCH(double, firstTop);
    QFETCH(int, count);
    QFETCH(double, targetTop);
    QFETCH(double, shift);
    QFETCH(double, expected);
    const std::vector<QRectF> lines = lineGrid(firstTop, count, 50, 40);
    const QRectF target(100, targetTop, 300, 40);
    QCOMPARE(ayahTraySnapShift(lines, target, 220, 50, 220, shift), expected);
}

void TestAyahTrayLayout::fullModeDockNeverSnaps()
{
    // The page was shifted past the ayah: the new shift puts its top at the band's top, and in
    // compact mode the line under the cut moves whole below it.
    const QSizeF size(500, 900);
    const AyahTrayPhoneMetrics m = ayahTrayPhoneMetrics(size, {});
    const std::vector<QRectF> lines = lineGrid(300, 10, 50, 40);
    const QRectF ayah(100, 300, 300, 40);
    // At the current shift of 650 the ayah would show at -350, above the screen, so the dock has
    // to pick a new shift. The two docks differ only in the mode.
    const AyahTrayDock compact = ayahTrayDockFor(ayah, 0, true, lines, m, std::nullopt, 650, {}, size, ayah);
    QCOMPARE(ayahTrayShiftFor(ayah, compact.bandTop, compact.bandBottom, 650), 294.0);
    // The line from 700 to 740 is the one at the cut. This shift shows its top at one pixel below
    // the band's bottom, the same pixel that the snap test expects.
    QCOMPARE(compact.shift, 700 - 1 - compact.bandBottom);
    const AyahTrayDock full = ayahTrayDockFor(ayah, 0, false, lines, m, std::nullopt, 650, {}, size, ayah);
    QCOMPARE(full.shift, ayahTrayShiftFor(ayah, full.bandTop, full.bandBottom, 650));
}

void TestAyahTrayLayout::compactTrayDocksWhereTheDetailWouldGoAbove()
{
    const QSizeF size(500, 900);
    const std::vector<QRectF> lines = {QRectF(100, 700, 300, 60)};
    AyahTrayRoomInputs in;
    in.ayahBox = grown(lines.front());
    in.focus = in.ayahBox;
    in.anchor = QRectF(200, 700, 48, 60);
    in.lines = lines;
    in.size = size;

    in.compact = false;
    const AyahTrayRoom full = resolveAyahTrayRoom(in);
    QVERIFY(full.beside.has_value());
    QVERIFY(!full.dock.has_value());
    // The place beside is the anchor, the part of the ayah that the tray points at, and not the
    // box around the whole ayah.
    QCOMPARE(*full.beside, in.anchor);

    in.compact = true;
    const AyahTrayRoom compact = resolveAyahTrayRoom(in);
    QVERIFY(compact.isDock());
    QVERIFY(!compact.beside.has_value());
    // The ayah's line ends at the band's bottom (the snap may move it by the line's pixel).
    QVERIFY(lines.front().bottom() - compact.dock->shift <= compact.dock->bandBottom + 1);

    // A high ayah floats beside in either mode.
    in.ayahBox = grown(QRectF(100, 120, 300, 60));
    in.anchor = QRectF(200, 120, 48, 60);
    in.focus = in.ayahBox;
    // Only the boxes change here; the mode is still compact. So the dock above came from the low
    // position of the ayah and not from the mode alone.
    QVERIFY(resolveAyahTrayRoom(in).beside.has_value());
    // A detent above resting keeps it docked.
    in.detent = 1;
    QVERIFY(resolveAyahTrayRoom(in).isDock());
}

void TestAyahTrayLayout::tallAyahDockKeepsTheFocusLinesInTheBand()
{
    const QSizeF size(500, 900);
    const std::vector<QRectF> lines = lineGrid(50, 12, 66, 50);
    AyahTrayRoomInputs in;
    in.compact = true;
    in.lines = lines;
    in.size = size;
    in.ayahBox = grown(QRectF(100, 50, 300, lines.back().bottom() - 50));
    in.focus = grown(lines[9].united(lines[10]));
    in.anchor = QRectF(220, lines[9].top(), 48, lines[9].height());

    const AyahTrayRoom room = resolveAyahTrayRoom(in);
    // This check has to come before the optional is read: QVERIFY leaves the function when it
    // fails, so the dereference below is never reached without a dock.
    QVERIFY(room.isDock());
    const AyahTrayDock& dock = *room.dock;
    QVERIFY(in.ayahBox.height() > dock.bandBottom - dock.bandTop);
    QVERIFY2(in.focus.top() - dock.shift >= dock.bandTop - 0.5, qPrintable(QString::number(dock.shift)));
    QVERIFY2(in.focus.bottom() - dock.shift <= dock.bandBottom + 0.5, qPrintable(QString::number(dock.shift)));
}

void TestAyahTrayLayout::dockShiftRangeSpansBothAyahEdges()
{
    const QSizeF size(500, 900);
    const AyahTrayPhoneMetrics m = ayahTrayPhoneMetrics(size, {});
    const QRectF ayah(100, 600, 300, 120);
    const AyahTrayDock dock = ayahTrayDockFor(ayah, 0, false, {}, m, std::nullopt, 0, QMarginsF(0, 40, 0, 30), size, ayah);
    // The band starts 6 below the top inset of 40. At the foot, full mode takes off the inset of
    // 30, the margin of 12 and the dock margin of 16, then puts gaps of 14 under the rail and 10
    // above it.
    QCOMPARE(dock.bandTop, 46.0);
    QCOMPARE(dock.detailTop, 900 - 30 - 12 - 16 - dock.detailHeight);
    QCOMPARE(dock.railTop, dock.detailTop - 64 - 14);
    QCOMPARE(dock.bandBottom, dock.railTop - 10);
    // One end of the range puts the ayah's top on the band's top, the other its bottom on the
    // band's bottom. For an ayah shorter than the band the bottom gives the smaller shift, for a
    // taller one the top does, hence min and max.
    QCOMPARE(dock.minShift, std::min(ayah.top() - dock.bandTop, ayah.bottom() - dock.bandBottom));
    QCOMPARE(dock.maxShift, std::max(ayah.top() - dock.bandTop, ayah.bottom() - dock.bandBottom));
    QVERIFY(dock.shift >= dock.minShift && dock.shift <= dock.maxShift);
    QVERIFY(!dock.atTop);
}

void TestAyahTrayLayout::spreadRailFindsAClearSpotOrJoinsTheCarousel()
{
    AyahTraySpreadInputs in;
    in.size = QSizeF(1280, 860);
    in.carouselHeight = 280;
    in.railWidth = 400;

    // One line in the middle of the left page: the rail goes above it on the same page.
    const std::vector<QRectF> one = {QRectF(100, 400, 500, 40)};
    in.lines = one;
    const AyahTraySpreadPlacement clear = resolveAyahTraySpreadPlacement(in);
    // The rail is centred on the line, at x 350, and not on the page. It takes y 322 to 390, which
    // leaves a gap of 10 above the line at 400.
    QCOMPARE(clear.rail, QRectF(150, 400 - 10 - 68, 400, 68));
    QVERIFY(clear.carousel.left() >= 660);

    // Lines from the top to the bottom leave no spot: the rail joins under the carousel.
    const std::vector<QRectF> full = lineGrid(20, 15, 55, 50);
    // The lines run from 20 to 840 with gaps of only 5, too little for a rail of 68. They lie on
    // the left page alone, yet the rail doesn't take a free spot on the empty right page but joins
    // the carousel there.
    in.lines = full;
    const AyahTraySpreadPlacement joined = resolveAyahTraySpreadPlacement(in);
    QCOMPARE(joined.rail.top(), joined.carousel.bottom() + 10);
    QVERIFY(joined.rail.left() >= 660);
    QVERIFY(joined.rail.right() <= 1260);
    QCOMPARE(joined.carousel.width(), 548.0);
    // The stack of 280 + 10 + 68 = 358 has to end above the bottom reserve of 52, so the carousel
    // must be placed with the joined rail counted in.
    QVERIFY(joined.rail.bottom() <= 860 - 52 + 0.5);
    QCOMPARE(joined.carouselRect(), joined.carousel.adjusted(-24, 0, 24, 0));
}

void TestAyahTrayLayout::spreadCarouselMirrorsTheAyahWithinItsPage()
{
    AyahTraySpreadInputs in;
    in.size = QSizeF(1600, 900);
    in.carouselHeight = 280;
    in.railWidth = 400;
    in.ayah = QRectF(1000, 300, 300, 40); // right page, centre x 1150
    const AyahTraySpreadPlacement p = resolveAyahTraySpreadPlacement(in);
    QCOMPARE(p.carousel.width(), 548.0);
    // The centre is mirrored about the fold at 800: 1150 becomes 450. With a width of 548 the
    // carousel spans 176 to 724 and stays inside the left page, so no limit moves it off the
    // mirrored centre.
    QCOMPARE(p.carousel.center().x(), 1600 - 1150.0);
    // The rail stays with the ayah on the right page, at least 20 from the fold.
    QVERIFY(p.rail.left() >= 820);
}

void TestAyahTrayLayout::viewportFractionOnTabletsOnly_data()
{
    QTest::addColumn<bool>("phoneLandscape");
    QTest::addColumn<bool>("tablet");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("expected");
    // The tablet rows agree with 600 over the width, held between 0.22 and 1: 600 / 1200 is 0.5,
    // while 600 / 3000 would be 0.2 and 600 / 500 would be 1.2.
    QTest::newRow("tablet 1200") << false << true << 1200.0 << 0.5;
    QTest::newRow("tablet 3000") << false << true << 3000.0 << 0.22;
    QTest::newRow("tablet 500") << false << true << 500.0 << 1.0;
    QTest::newRow("phone") << false << false << 1200.0 << 1.0;
    QTest::newRow("phone landscape") << true << true << 1200.0 << 1.0;
    // A width of zero, as before the first layout, must give a full page and not the result of a
    // division by zero.
    QTest::newRow("no width") << false << true << 0.0 << 1.0;
}

void TestAyahTrayLayout::viewportFractionOnTabletsOnly()
{
    QFETCH(bool, phoneLandscape);
    QFETCH(bool, tablet);
    QFETCH(double, width);
    QFETCH(double, expected);
    QCOMPARE(ayahTrayCarouselViewportFraction(phoneLandscape, tablet, width), expected);
}

void TestAyahTrayLayout::wideSpreadLayoutNeedsWidthAndLandscape_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<bool>("inSpread");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<bool>("phoneLandscape");
    // Both answers are true for this size, so the two functions don't exclude each other. A caller
    // that picks one form has to ask for the wide layout first.
    QTest::newRow("900 × 850") << QSizeF(900, 850) << false << true << true;
    QTest::newRow("900 × 860") << QSizeF(900, 860) << false << false << true;
    // One pixel short of 900 is not wide, however flat the area is. The width and the ratio must
    // both be met unless the tray is in a spread.
    QTest::newRow("899 × 400") << QSizeF(899, 400) << false << false << true;
    QTest::newRow("portrait") << QSizeF(500, 900) << false << false << false;
    QTest::newRow("spread") << QSizeF(500, 900) << true << true << false;
}

void TestAyahTrayLayout::wideSpreadLayoutNeedsWidthAndLandscape()
{
    QFETCH(QSizeF, size);
    QFETCH(bool, inSpread);
    QFETCH(bool, wide);
    QFETCH(bool, phoneLandscape);
    QCOMPARE(isWideBookSpreadLayout(size, inSpread), wide);
    QCOMPARE(ayahTrayIsPhoneLandscape(size, inSpread), phoneLandscape);
}

QTEST_APPLESS_MAIN(TestAyahTrayLayout)
#include "tst_ayah_tray_layout.moc"
