/*
 * Pins the arithmetic that turns an ayah's normalised page boxes into highlight outlines. The
 * first half stays with rectangles: text boxes are scaled to the page, inset, merged into lines,
 * then searched by y or stretched. The second half feeds rectangles to the path builders and
 * probes the result by contour count, bounds and single points. Most checks are table driven: Qt
 * Test runs each `_data` slot first, then calls the slot of the same name once per row, so column
 * names and types must match the QFETCH lines.
 */
#include "features/quran/overlays/ayah_ink_lines.h"
#include "features/quran/overlays/rounded_highlight_path.h"
#include "features/quran/overlays/tests/overlay_fixtures.h"

#include <QtTest/QTest>

#include <cmath>
#include <optional>

using namespace sq;
using namespace sq::testing;

// Table columns travel through QVariant, so these types are declared to the meta-type system, at
// global scope and ahead of the addColumn and QFETCH calls that use them.
Q_DECLARE_METATYPE(std::optional<QRectF>)
Q_DECLARE_METATYPE(sq::LibyanAyahRegion)

namespace {

using Rects = QList<QRectF>;

// Order counts as well as size: rectangles are compared pairwise, so a correct set of lines in the
// wrong order fails. Two empty lists are equal.
bool fuzzyRects(const Rects& a, const Rects& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!fuzzyRect(a[i], b[i]))
            return false;
    }
    return true;
}

// A painter path starts every subpath with a move, so the number of moves is the number of
// separate outlines. Tests use it to tell fused shapes (1) from split ones (2 or more).
int contours(const QPainterPath& path)
{
    int n = 0;
    for (int i = 0; i < path.elementCount(); ++i) {
        if (path.elementAt(i).isMoveTo())
            ++n;
    }
    return n;
}

// One cubic is stored as a curve element followed by two data elements. Only the first answers
// isCurveTo, so a rounded corner made of one cubic counts once.
int curves(const QPainterPath& path)
{
    int n = 0;
    for (int i = 0; i < path.elementCount(); ++i) {
        if (path.elementAt(i).isCurveTo())
            ++n;
    }
    return n;
}

} // namespace

// The slots are grouped as rectangles first, then paths. No slot keeps state in the object, so
// each can be run alone.
class TestAyahOverlayGeometry : public QObject
{
    Q_OBJECT

private slots:
    void insetLosesEighteenPercentUpToEight_data();
    void insetLosesEighteenPercentUpToEight();
    void lineRectsOfAnAyah_data();
    void lineRectsOfAnAyah();
    void boxesMergeOnlyWithTheLatestLine_data();
    void boxesMergeOnlyWithTheLatestLine();
    void lineContainingOrNearest_data();
    void lineContainingOrNearest();
    void stretchKeepsTheCentre();

    void cornerRadiusIsClamped_data();
    void cornerRadiusIsClamped();
    void nothingToOutlineGivesAnEmptyPath_data();
    void nothingToOutlineGivesAnEmptyPath();
    void washOfOneRectangleIsARoundedRectangle();
    void shorterLineStepsInHalfwayAcrossTheOverlap();
    void bridgeJoinsLinesAcrossAGap_data();
    void bridgeJoinsLinesAcrossAGap();
    void piecesOfOneLineFuseWhenClose_data();
    void piecesOfOneLineFuseWhenClose();
    void nearlyAlignedEdgesSnap_data();
    void nearlyAlignedEdgesSnap();
    void aSplitBetweenLinesStartsNewStacks();
    void degenerateStackIsARoundedRectangle();
};

void TestAyahOverlayGeometry::insetLosesEighteenPercentUpToEight_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("inset");
    // 0.18 × 20 = 3.6 is below the cap; the next row's 0.18 × 100 = 18 is cut to 8.
    QTest::newRow("20 high: 3.6") << 20.0 << 3.6;
    QTest::newRow("100 high: capped at 8") << 100.0 << 8.0;
    // About 44.44 high, the height at which 18 % comes to exactly 8 and both rules agree.
    QTest::newRow("at the cap") << 8.0 / 0.18 << 8.0;
}

void TestAyahOverlayGeometry::insetLosesEighteenPercentUpToEight()
{
    QFETCH(double, height);
    QFETCH(double, inset);
    // The inset comes off the top and the bottom, while left and right must stay at 5 and 70.
    const QRectF inset_ = insetAyahInkRect(ltrb(5, 50, 70, 50 + height));
    QVERIFY(fuzzyRect(inset_, ltrb(5, 50 + inset, 70, 50 + height - inset)));
}

void TestAyahOverlayGeometry::lineRectsOfAnAyah_data()
{
    QTest::addColumn<LibyanAyahRegion>("region");
    QTest::addColumn<int>("page");
    QTest::addColumn<Rects>("lines");

    // A text box 100..200 high (inset 8) and its marker.
    QTest::newRow("marker only") << ayahOn(3, {box(0.1, 0.1, 0.5, 0.2, u"marker"_qs)}) << 3 << Rects{};
    QTest::newRow("hit only") << ayahOn(3, {box(0.1, 0.1, 0.5, 0.2, u"hit"_qs)}) << 3 << Rects{};
    // The marker reaches further left and lower than the text. Had it been merged in, the line
    // would start at 50 instead of 100 and end below 192.
    QTest::newRow("text with its marker")
        << ayahOn(3, {box(0.1, 0.1, 0.5, 0.2), box(0.05, 0.1, 0.1, 0.3, u"marker"_qs)}) << 3
        << Rects{ltrb(100, 108, 500, 192)};
    // Only the marker and hit kinds are left out in these rows; an unfamiliar kind still yields a
    // line.
    QTest::newRow("another kind counts as text")
        << ayahOn(3, {box(0.1, 0.1, 0.5, 0.2, u"waqf"_qs)}) << 3 << Rects{ltrb(100, 108, 500, 192)};
    // This row and the next three give no line for different reasons: a single point has no
    // extent, level points have width but no height, an empty polygon has no bounds, and page 4 is
    // not the page asked for.
    QTest::newRow("one point") << ayahOn(3, {LibyanRegionSegment({QPointF(0.2, 0.2)})}) << 3 << Rects{};
    QTest::newRow("points on one horizontal line")
        << ayahOn(3, {LibyanRegionSegment({QPointF(0.2, 0.2), QPointF(0.4, 0.2)})}) << 3 << Rects{};
    QTest::newRow("empty polygon") << ayahOn(3, {LibyanRegionSegment(QList<QPointF>())}) << 3 << Rects{};
    QTest::newRow("another page") << ayahOn(4, {box(0.1, 0.1, 0.5, 0.2)}) << 3 << Rects{};
    // 0.020 high: inset 3.6 at each edge.
    QTest::newRow("short box inset by 18 %")
        << ayahOn(3, {box(0.1, 0.1, 0.5, 0.12)}) << 3 << Rects{ltrb(100, 103.6, 500, 116.4)};
    // The two upper boxes share one vertical range and become a single line from 200 to 900,
    // covering the space between 500 and 600. The result runs top to bottom whatever the input
    // order.
    QTest::newRow("two lines, given bottom first")
        << ayahOn(3, {box(0.1, 0.3, 0.9, 0.4), box(0.6, 0.1, 0.9, 0.2), box(0.2, 0.1, 0.5, 0.2)}) << 3
        << Rects{ltrb(200, 108, 900, 192), ltrb(100, 308, 900, 392)};

    // One ayah that runs over a page break. Its page 2 box would show up as a second line at 808
    // to 892 if the page were ignored.
    LibyanAyahRegion twoPages{2, 6, 3,
                              {LibyanPageRegion{2, {box(0.1, 0.8, 0.9, 0.9)}},
                               LibyanPageRegion{3, {box(0.1, 0.1, 0.9, 0.2)}}}};
    QTest::newRow("only the asked page") << twoPages << 3 << Rects{ltrb(100, 108, 900, 192)};
}

void TestAyahOverlayGeometry::lineRectsOfAnAyah()
{
    QFETCH(LibyanAyahRegion, region);
    QFETCH(int, page);
    QFETCH(Rects, lines);
    const Rects got = mergedInkLineRectsForLibyanAyah(region, kPage, page);
    // The actual list is printed on failure, since a bare QVERIFY would say only that the
    // comparison was false.
    QVERIFY2(fuzzyRects(got, lines), qPrintable(QDebug::toString(got)));
}

void TestAyahOverlayGeometry::boxesMergeOnlyWithTheLatestLine_data()
{
    QTest::addColumn<Rects>("boxes");
    QTest::addColumn<Rects>("lines");
    // The ranges 0 to 10 and 10 to 20 share just the edge at 10, which is enough. The lower box
    // comes first, so the merge cannot rely on the input order.
    QTest::newRow("touching ranges merge")
        << Rects{ltrb(50, 10, 90, 20), ltrb(0, 0, 40, 10)} << Rects{ltrb(0, 0, 90, 20)};
    // The third box starts at 25, clear of the first box (0 to 10). It joins because the line has
    // by then grown to 30, so comparison must be with the merged line and not with its first box.
    QTest::newRow("a grown line takes a later box")
        << Rects{ltrb(0, 0, 10, 10), ltrb(20, 9, 30, 30), ltrb(40, 25, 50, 40)} << Rects{ltrb(0, 0, 50, 40)};
    QTest::newRow("half a pixel apart stays two lines")
        << Rects{ltrb(0, 0, 10, 10), ltrb(0, 10.5, 10, 20)} << Rects{ltrb(0, 0, 10, 10), ltrb(0, 10.5, 10, 20)};
    // One box has no width and one has a right edge left of its left edge. Both touch the real box
    // vertically, so keeping either would stretch the line past 10.
    QTest::newRow("empty boxes are dropped")
        << Rects{ltrb(0, 5, 0, 15), ltrb(0, 0, 10, 10), ltrb(5, 10, 4, 30)} << Rects{ltrb(0, 0, 10, 10)};
}

void TestAyahOverlayGeometry::boxesMergeOnlyWithTheLatestLine()
{
    QFETCH(Rects, boxes);
    QFETCH(Rects, lines);
    const Rects got = mergeAyahLineRects(boxes);
    QVERIFY2(fuzzyRects(got, lines), qPrintable(QDebug::toString(got)));
}

void TestAyahOverlayGeometry::lineContainingOrNearest_data()
{
    QTest::addColumn<Rects>("lines");
    QTest::addColumn<double>("y");
    QTest::addColumn<std::optional<QRectF>>("expected");
    const QRectF upper = ltrb(0, 0, 100, 10);
    const QRectF lower = ltrb(0, 20, 100, 30);
    // With no lines the answer is an empty optional, not an empty rectangle.
    QTest::newRow("no lines") << Rects{} << 5.0 << std::optional<QRectF>();
    // 15 is 5 away from both lines. The next row lists them the other way round, so the tie is
    // settled by position on the page and not by list order.
    QTest::newRow("tie: the upper") << Rects{upper, lower} << 15.0 << std::optional(upper);
    QTest::newRow("tie: the upper, listed second") << Rects{lower, upper} << 15.0 << std::optional(upper);
    QTest::newRow("on the bottom edge: inside") << Rects{upper, lower} << 10.0 << std::optional(upper);
    QTest::newRow("on the top edge: inside") << Rects{upper, lower} << 20.0 << std::optional(lower);
    // One step past the tie: 4 from the lower line, 6 from the upper.
    QTest::newRow("nearer the lower") << Rects{upper, lower} << 16.0 << std::optional(lower);
    QTest::newRow("above all") << Rects{lower, upper} << -40.0 << std::optional(upper);
    QTest::newRow("below all") << Rects{upper, lower} << 90.0 << std::optional(lower);
}

void TestAyahOverlayGeometry::lineContainingOrNearest()
{
    QFETCH(Rects, lines);
    QFETCH(double, y);
    QFETCH(std::optional<QRectF>, expected);
    QCOMPARE(mergedLineRectContainingOrNearestDy(lines, y), expected);
}

void TestAyahOverlayGeometry::stretchKeepsTheCentre()
{
    // Height 10 becomes 17.5 about the centre 50, so each edge lies 8.75 away: 41.25 and 58.75.
    // The horizontal edges' x range is unchanged.
    QVERIFY(fuzzyRect(stretchRectVertically(ltrb(3, 45, 9, 55), 1.75), ltrb(3, 41.25, 9, 58.75)));
}

void TestAyahOverlayGeometry::cornerRadiusIsClamped_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("radius");
    // The middle row shows the ratio, 8.4 / 35 = 0.24. The same share would give 1.2 for height 5
    // and 24 for height 100, so those rows land on the limits 3 and 14.
    QTest::newRow("floor") << 5.0 << 3.0;
    QTest::newRow("cap") << 100.0 << 14.0;
    QTest::newRow("between") << 35.0 << 8.4;
}

void TestAyahOverlayGeometry::cornerRadiusIsClamped()
{
    QFETCH(double, height);
    QFETCH(double, radius);
    QCOMPARE(highlightCornerRadius(height), radius);
}

void TestAyahOverlayGeometry::nothingToOutlineGivesAnEmptyPath_data()
{
    QTest::addColumn<Rects>("rects");
    QTest::newRow("no rectangles") << Rects{};
    // Zero width, zero height and a reversed horizontal range, each of which has to be dropped
    // before any outline is built.
    QTest::newRow("only empty rectangles") << Rects{ltrb(0, 0, 0, 10), ltrb(0, 10, 10, 10), ltrb(5, 0, 1, 9)};
}

void TestAyahOverlayGeometry::nothingToOutlineGivesAnEmptyPath()
{
    QFETCH(Rects, rects);
    QVERIFY(roundedHighlightPath(rects, 0.5).isEmpty());
    QVERIFY(washPath(rects).isEmpty());
}

void TestAyahOverlayGeometry::washOfOneRectangleIsARoundedRectangle()
{
    // The wash stretches the line by 1.75 first: 20 becomes 35 about y 10, hence -7.5 to 27.5. The
    // corner radius follows from the stretched height, 0.24 × 35 = 8.4.
    const QPainterPath path = washPath({ltrb(0, 0, 100, 20)});
    // With the winding rule, subpaths that overlap in the same direction stay filled; the odd-even
    // rule would punch a hole where they cross.
    QCOMPARE(path.fillRule(), Qt::WindingFill);
    QCOMPARE(contours(path), 1);
    QCOMPARE(curves(path), 4);
    QVERIFY(fuzzyRect(path.boundingRect(), ltrb(0, -7.5, 100, 27.5)));
    // Radius 8.4: the arc's midpoint lies 8.4 from the centre of its corner circle.
    const QPointF centre(8.4, -7.5 + 8.4);
    // Unit vector towards the top left corner. Probing at 8.3 and 8.5 along it brackets the radius
    // to within a tenth.
    const QPointF diagonal(-std::sqrt(0.5), -std::sqrt(0.5));
    QVERIFY(path.contains(centre + diagonal * 8.3));
    QVERIFY(!path.contains(centre + diagonal * 8.5));
    QVERIFY(path.contains(QPointF(50, 10)));
    // Just past the end of the corner arc and 0.1 below the top edge, so the straight edge must
    // already have begun here.
    QVERIFY(path.contains(QPointF(8.5, -7.4)));
}

void TestAyahOverlayGeometry::shorterLineStepsInHalfwayAcrossTheOverlap()
{
    // The lines overlap from 30 to 35, so the step lies at 32.5. At x 80 the upper line is
    // therefore cut off early: y 32 is inside and y 33 outside, though its rectangle reaches 35.
    const QPainterPath path = roundedHighlightPath({ltrb(0, 0, 100, 35), ltrb(0, 30, 60, 65)}, 0.5);
    QCOMPARE(contours(path), 1);
    QVERIFY(fuzzyRect(path.boundingRect(), ltrb(0, 0, 100, 65)));
    QVERIFY(path.contains(QPointF(80, 32)));
    QVERIFY(!path.contains(QPointF(80, 33)));
    QVERIFY(path.contains(QPointF(30, 60)));
    QVERIFY(!path.contains(QPointF(80, 50)));
    // The inner corner is rounded too: a fillet just outside (60, 32.5).
    QVERIFY(path.contains(QPointF(60.5, 33)));
}

void TestAyahOverlayGeometry::bridgeJoinsLinesAcrossAGap_data()
{
    QTest::addColumn<double>("bridge");
    QTest::addColumn<int>("contourCount");
    // The allowance is bridge × line height, 0.5 × 35 = 17.5, with 1.5 left at bridge 0. The gap
    // is 5, so the first row joins and the second does not.
    QTest::newRow("bridge 0.5: allowance 17.5") << 0.5 << 1;
    QTest::newRow("bridge 0: allowance 1.5") << 0.0 << 2;
}

void TestAyahOverlayGeometry::bridgeJoinsLinesAcrossAGap()
{
    QFETCH(double, bridge);
    QFETCH(int, contourCount);
    const QPainterPath path = roundedHighlightPath({ltrb(0, 0, 100, 35), ltrb(0, 40, 100, 75)}, bridge);
    QCOMPARE(contours(path), contourCount);
    // Joined rows meet halfway across the gap.
    QCOMPARE(path.contains(QPointF(50, 37.5)), contourCount == 1);
}

void TestAyahOverlayGeometry::piecesOfOneLineFuseWhenClose_data()
{
    QTest::addColumn<double>("gap");
    QTest::addColumn<int>("contourCount");
    // The limit itself still fuses; 32 is half a pixel beyond it. A negative gap makes the pieces
    // overlap.
    QTest::newRow("0.9 × 35 apart: fused") << 31.5 << 1;
    QTest::newRow("farther: two pieces") << 32.0 << 2;
    QTest::newRow("overlapping: fused") << -10.0 << 1;
}

void TestAyahOverlayGeometry::piecesOfOneLineFuseWhenClose()
{
    // The right piece is passed first, so pieces have to be ordered by x before their gap is
    // measured.
    QFETCH(double, gap);
    QFETCH(int, contourCount);
    // The right piece sits a little lower: still the same line.
    const QPainterPath path
        = roundedHighlightPath({ltrb(50 + gap, 4, 150 + gap, 39), ltrb(0, 0, 50, 35)}, 0.5);
    QCOMPARE(contours(path), contourCount);
}

void TestAyahOverlayGeometry::nearlyAlignedEdgesSnap_data()
{
    QTest::addColumn<double>("lowerRight");
    QTest::addColumn<double>("right");
    QTest::newRow("1.5 off: one straight edge at 100") << 101.5 << 100.0;
    QTest::newRow("3 off: a step") << 103.0 << 103.0;
}

void TestAyahOverlayGeometry::nearlyAlignedEdgesSnap()
{
    QFETCH(double, lowerRight);
    QFETCH(double, right);
    // Corner radius 8.4: snapping within 2.
    const QPainterPath path = roundedHighlightPath({ltrb(0, 0, 100, 35), ltrb(0, 35, lowerRight, 70)}, 0.5);
    QCOMPARE(contours(path), 1);
    // The bounds show which edge won: a snapped lower line takes the upper line's 100, otherwise
    // its own 103 remains.
    QCOMPARE(path.boundingRect().right(), right);
}

void TestAyahOverlayGeometry::aSplitBetweenLinesStartsNewStacks()
{
    // Two pieces far apart on one line over a single piece below that overlaps both.
    const QPainterPath path
        = roundedHighlightPath({ltrb(0, 0, 40, 35), ltrb(100, 0, 140, 35), ltrb(0, 35, 140, 70)}, 0.5);
    // The upper pieces are 60 apart, beyond 0.9 × 35, so they stay separate. The line below
    // touches both but joins neither, which gives three outlines.
    QCOMPARE(contours(path), 3);
    QVERIFY(path.contains(QPointF(20, 17)));
    QVERIFY(path.contains(QPointF(120, 17)));
    QVERIFY(path.contains(QPointF(70, 50)));
    // The space between the upper pieces must stay clear.
    QVERIFY(!path.contains(QPointF(70, 17)));
}

void TestAyahOverlayGeometry::degenerateStackIsARoundedRectangle()
{
    // Narrower than the tolerance: the outline collapses to two points.
    const QRectF sliver = ltrb(10, 0, 10.005, 35);
    const QPainterPath path = roundedHighlightPath({sliver});
    QCOMPARE(contours(path), 1);
    const QRectF bounds = path.boundingRect();
    // The margin of 1e-6 is far smaller than the sliver's width of 0.005, so a path collapsed to
    // zero width would fail here.
    QVERIFY(std::abs(bounds.left() - 10) < 1e-6 && std::abs(bounds.right() - 10.005) < 1e-6);
    QVERIFY(std::abs(bounds.top()) < 1e-6 && std::abs(bounds.bottom() - 35) < 1e-6);
}

// Pure geometry needs no application object or event loop. The moc output is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_APPLESS_MAIN(TestAyahOverlayGeometry)
#include "tst_ayah_overlay_geometry.moc"
