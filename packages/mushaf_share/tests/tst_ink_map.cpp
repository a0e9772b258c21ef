/*
 * Checks how a flat ink payload becomes a page map, and how that map finds lines and ayahs and
 * draws outlines. The payload is a set of parallel number arrays plus two path strings, and
 * contours and roundel pieces refer to those strings by character range. Most tests start from the
 * same four squares, change a few numbers, call toMap() and look at the result. The last one
 * follows the outline stores, which are shared between copies of a map and must not serve outlines
 * for other text or another range.
 */
#include "packages/mushaf_share/ink_map.h"

#include <QtTest/QTest>

#include <cmath>
#include <limits>

using namespace sq;

namespace {

// Four square contours of 10 units on a 100 × 100 canvas, at x 10, 30, 50, 70 (y 10).
const QString kPathData = QStringLiteral("M10 10H20V20H10ZM30 10H40V20H30ZM50 10H60V20H50ZM70 10H80V20H70Z");
// Contour i is characters [16i, 16i + 16); its commands follow the 6-character moveto.
int startOf(int i)
{
    return i * 16 + 6;
}

// Fills three parallel arrays that must stay in step: four bounds, six integers (kind, line, ayah,
// start, end, relative flag) and two start coordinates per contour. For i = 1 the square starts at
// x = 30 and its commands are characters 22 to 32, end excluded.
void addContour(MushafInkPayload& p, int i, qint32 kind, qint32 line, qint32 ayah)
{
    const double x = 10 + 20 * i;
    p.bounds << x / 100 << 0.1 << (x + 10) / 100 << 0.2;
    p.contourInts << kind << line << ayah << startOf(i) << startOf(i) + 10 << 0;
    p.startPoints << x << 10;
}

MushafInkPayload fourSquares()
{
    MushafInkPayload p;
    p.page = 3;
    p.width = 100;
    p.height = 100;
    p.linePitch = 0.1;
    p.lineCentres = {0.15, 0.5};
    p.ayahKeys = {QStringLiteral("2:5"), QStringLiteral("2:50")};
    p.pathData = kPathData;
    for (int i = 0; i < 4; ++i)
        addContour(p, i, 0, 0, i % 2);
    return p;
}

void addPiece(MushafInkPayload& p, double ayah, bool gold, double l, double t, double r, double b)
{
    // The string has no moveto; the start point goes into the table instead, as it does for
    // contours.
    const QString d = QStringLiteral("H%1V%2H%3Z").arg(r * 100).arg(b * 100).arg(l * 100);
    // The start must be read before the data is appended and the end after it. A record is eleven
    // numbers: ayah, gold flag, start, end, relative flag, start x and y, then the four bounds.
    const double start = double(p.roundelPathData.size());
    p.roundelPathData += d;
    p.roundelTable << ayah << (gold ? 1.0 : 0.0) << start << double(p.roundelPathData.size()) << 0.0 << l * 100
                   << t * 100 << l << t << r << b;
}

} // namespace

class TestInkMap : public QObject
{
    Q_OBJECT

private slots:
    void countsWholeRecordsOnly_data();
    void countsWholeRecordsOnly();
    void trustsNothingInThePayload();
    void findsTheNearestLineCentre_data();
    void findsTheNearestLineCentre();
    void findsAyahKeysWhole();
    void drawsContoursOntoTheRectangle();
    void drawsRoundelsByLayer();
    void roundelDigitsUseHalfOpenBounds_data();
    void roundelDigitsUseHalfOpenBounds();
    void readsEachContourOnce();
};

void TestInkMap::countsWholeRecordsOnly_data()
{
    QTest::addColumn<int>("contourInts");
    QTest::addColumn<int>("roundelNumbers");
    QTest::addColumn<int>("contours");
    QTest::addColumn<int>("pieces");
    // 24 / 6 = 4 contours and 22 / 11 = 2 pieces.
    QTest::newRow("whole") << 24 << 22 << 4 << 2;
    // 23 integers hold three whole records and five left over; 27 numbers hold two and five left
    // over. The remainder is ignored.
    QTest::newRow("trailing part records") << 23 << 27 << 3 << 2;
    QTest::newRow("empty") << 0 << 10 << 0 << 0;
}

void TestInkMap::countsWholeRecordsOnly()
{
    QFETCH(int, contourInts);
    QFETCH(int, roundelNumbers);
    QFETCH(int, contours);
    QFETCH(int, pieces);
    MushafInkPayload p = fourSquares();
    p.contourInts.resize(contourInts);
    addPiece(p, 0, true, 0.1, 0.1, 0.2, 0.2);
    addPiece(p, 0, false, 0.3, 0.1, 0.4, 0.2);
    addPiece(p, 1, true, 0.5, 0.1, 0.6, 0.2);
    // The three pieces above fill 33 numbers, so each row cuts the table short.
    p.roundelTable.resize(roundelNumbers);
    const MushafInkMapPtr map = p.toMap();
    QCOMPARE(map->contours.size(), contours);
    QCOMPARE(map->roundelPieces.size(), pieces);
}

void TestInkMap::trustsNothingInThePayload()
{
    MushafInkPayload p = fourSquares();
    // The index is six times the contour plus the field: 0 kind, 1 line, 2 ayah, 3 start, 4 end, 5
    // relative flag.
    p.contourInts[6 * 0 + 4] = qint32(kPathData.size() + 1); // past the string: dropped
    p.contourInts[6 * 1 + 3] = -1;                           // before it: dropped
    p.contourInts[6 * 2 + 1] = 2;                            // no third line
    p.contourInts[6 * 2 + 2] = -7;                           // no such ayah
    p.contourInts[6 * 2 + 0] = 9;                            // unknown kind
    p.contourInts[6 * 3 + 2] = 2;                            // no third key
    p.contourInts[6 * 3 + 5] = 7;                            // relative only when 1
    // An ayah index stored as a double may be no whole number. The piece is kept, but without an
    // ayah.
    addPiece(p, 1.5, true, 0.1, 0.1, 0.2, 0.2);
    // Converting NaN to an integer is undefined in C++, so it has to be ruled out before the cast.
    addPiece(p, std::numeric_limits<double>::quiet_NaN(), true, 0.1, 0.1, 0.2, 0.2);
    addPiece(p, 1, false, 0.1, 0.1, 0.2, 0.2);
    p.roundelTable[2 * kMushafRoundelStride + 3] = 1e9; // range past its string: dropped
    addPiece(p, 3, false, 0.1, 0.1, 0.2, 0.2);          // no fourth key

    const MushafInkMapPtr map = p.toMap();
    // A bad range drops the contour, while a bad label is only reset. Squares 0 and 1 are gone, so
    // entries 0 and 1 of the map are squares 2 and 3.
    QCOMPARE(map->contours.size(), 2);
    QCOMPARE(map->contours[0].kind, MushafInkKind::other);
    QCOMPARE(map->contours[0].line, -1);
    QCOMPARE(map->contours[0].ayah, -1);
    QCOMPARE(map->contours[1].ayah, -1);
    QCOMPARE(map->contours[1].relative, false);
    // Four pieces went in and the one with the bad range is missing.
    QCOMPARE(map->roundelPieces.size(), 3);
    for (const MushafRoundelPiece& piece : map->roundelPieces) {
        QCOMPARE(piece.contour.ayah, -1);
        QCOMPARE(piece.contour.line, -1);
        QCOMPARE(piece.contour.kind, MushafInkKind::other);
    }
    // Short arrays: only what all three hold.
    MushafInkPayload shortArrays = fourSquares();
    // Five numbers hold two whole start points, so two contours remain although the other arrays
    // still describe four.
    shortArrays.startPoints.resize(5);
    QCOMPARE(shortArrays.toMap()->contours.size(), 2);
    shortArrays.bounds.clear();
    QCOMPARE(shortArrays.toMap()->contours.size(), 0);
}

void TestInkMap::findsTheNearestLineCentre_data()
{
    QTest::addColumn<QList<double>>("centres");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("line");
    // The answer is 0 even without lines, so it must not be used as an index before checking that
    // the list has entries.
    QTest::newRow("no lines") << QList<double>{} << 0.4 << 0;
    QTest::newRow("a tie goes to the first") << QList<double>{0.25, 0.75} << 0.5 << 0;
    // 0.51 is 0.26 from the first centre and 0.24 from the second.
    QTest::newRow("nearer the second") << QList<double>{0.25, 0.75} << 0.51 << 1;
    QTest::newRow("above every line") << QList<double>{0.25, 0.5, 0.75} << -3.0 << 0;
    QTest::newRow("below every line") << QList<double>{0.25, 0.5, 0.75} << 2.0 << 2;
}

void TestInkMap::findsTheNearestLineCentre()
{
    QFETCH(QList<double>, centres);
    QFETCH(double, y);
    QFETCH(int, line);
    MushafPageInkMap map;
    map.lineCentres = centres;
    QCOMPARE(map.lineOfCentreNearest(y), line);
}

void TestInkMap::findsAyahKeysWhole()
{
    MushafPageInkMap map;
    // The order matters: looking for 2:5 by prefix would stop at 2:50, and by suffix it would also
    // fit 12:5.
    map.ayahKeys = {QStringLiteral("2:50"), QStringLiteral("2:5"), QStringLiteral("12:5")};
    QCOMPARE(map.indexOfAyah(2, 5), 1);
    QCOMPARE(map.indexOfAyah(2, 50), 0);
    QCOMPARE(map.indexOfAyah(12, 5), 2);
    QCOMPARE(map.indexOfAyah(1, 5), -1);
}

void TestInkMap::drawsContoursOntoTheRectangle()
{
    const MushafInkMapPtr map = fourSquares().toMap();
    // The target is twice as wide and half as tall as the canvas: x from 10 to 80 becomes 20 to
    // 160, y from 10 to 20 becomes 5 to 10.
    const QPainterPath all = map->pathWhere(QRectF(0, 0, 200, 50), [](const MushafInkContour&) { return true; });
    QCOMPARE(all.fillRule(), Qt::OddEvenFill);
    QCOMPARE(all.boundingRect(), QRectF(20, 5, 140, 5));
    const QPainterPath odd =
        map->pathWhere(QRectF(100, 100, 100, 100), [](const MushafInkContour& c) { return c.ayah == 1; });
    // Squares 1 and 3 span x from 30 to 80. The scale is 1, so only the target's corner at 100,
    // 100 is added.
    QCOMPARE(odd.boundingRect(), QRectF(130, 110, 50, 10));
    QVERIFY(map->pathWhere(QRectF(0, 0, 100, 100), [](const MushafInkContour&) { return false; }).isEmpty());
}

void TestInkMap::drawsRoundelsByLayer()
{
    MushafInkPayload p = fourSquares();
    addPiece(p, 1, true, 0.1, 0.1, 0.3, 0.3);
    addPiece(p, 1, false, 0.15, 0.15, 0.25, 0.25);
    const MushafInkMapPtr map = p.toMap();
    const QRectF page(0, 0, 100, 100);
    QCOMPARE(map->roundelPath(1, page, true).boundingRect(), QRectF(10, 10, 20, 20));
    QCOMPARE(map->roundelPath(1, page, false).boundingRect(), QRectF(15, 15, 10, 10));
    QCOMPARE(map->roundelPath(1, page, false).fillRule(), Qt::OddEvenFill);
    QVERIFY(map->roundelPath(0, page, true).isEmpty());
    QVERIFY(!map->roundelBounds(0));
    QVERIFY(map->roundelDigits(0, page).isEmpty());
    // The fill rule is set even when nothing is drawn.
    QCOMPARE(map->roundelDigits(0, page).fillRule(), Qt::OddEvenFill);
    const std::optional<MushafInkRect> bounds = map->roundelBounds(1);
    QVERIFY(bounds);
    // The bounds cover both layers; here the gold square encloses the other one.
    QCOMPARE(*bounds, (MushafInkRect{0.1, 0.1, 0.3, 0.3}));
}

void TestInkMap::roundelDigitsUseHalfOpenBounds_data()
{
    QTest::addColumn<double>("right");
    QTest::addColumn<double>("bottom");
    QTest::addColumn<bool>("drawn");
    // The roundel spans 0.1..0.4 across and 0.05..0.25 down; the first square (0.1..0.2) is
    // tested with its right and bottom edges moved.
    QTest::newRow("inside") << 0.2 << 0.2 << true;
    // The edge and the roundel's right side are the same literal, so the comparison is exact and
    // equality counts as outside.
    QTest::newRow("right edge on the roundel's right") << 0.4 << 0.2 << false;
    QTest::newRow("bottom edge on the roundel's bottom") << 0.2 << 0.25 << false;
    QTest::newRow("just inside both") << 0.3999 << 0.2499 << true;
}

void TestInkMap::roundelDigitsUseHalfOpenBounds()
{
    QFETCH(double, right);
    QFETCH(double, bottom);
    QFETCH(bool, drawn);
    MushafInkPayload p = fourSquares();
    // Entries 2 and 3 are the right and bottom of the first square. Only the bounds move; its path
    // data stays as it was.
    p.bounds[2] = right;
    p.bounds[3] = bottom;
    addPiece(p, 0, true, 0.1, 0.05, 0.4, 0.25);
    const MushafInkMapPtr map = p.toMap();
    const QPainterPath digits = map->roundelDigits(0, QRectF(0, 0, 100, 100));
    // Only the first square can be drawn (the second starts at 0.3 but ends at 0.4 = right).
    QCOMPARE(!digits.isEmpty(), drawn);
    // The outline comes from the path data, so it is still the square from 10 to 20 whatever the
    // bounds say.
    if (drawn)
        QCOMPARE(digits.boundingRect(), QRectF(10, 10, 10, 10));
}

void TestInkMap::readsEachContourOnce()
{
    MushafInkPayload p = fourSquares();
    addPiece(p, 1, true, 0.1, 0.1, 0.3, 0.3);
    const MushafInkMapPtr map = p.toMap();
    const auto all = [](const MushafInkContour&) { return true; };
    const QPainterPath first = map->pathWhere(QRectF(0, 0, 100, 100), all);
    // The first drawing reads the four outlines from the path text.
    QCOMPARE(map->outlines->stats().reads, 4);
    // Drawn again, elsewhere and at another scale: from what was read.
    const QPainterPath again = map->pathWhere(QRectF(10, 20, 200, 50), all);
    QCOMPARE(map->outlines->stats().reads, 4);
    // Scaled by 2 across and 0.5 down, then moved: 10 + 10 × 2 = 30 and 20 + 10 × 0.5 = 25.
    QCOMPARE(again.boundingRect(), QRectF(30, 25, 140, 5));
    QCOMPARE(map->outlines->stats().contours, 4);
    QVERIFY(map->outlines->stats().bytes > 0);
    // Roundel pieces have a store of their own, and two target sizes cost one read.
    map->roundelPath(1, QRectF(0, 0, 100, 100), true);
    map->roundelPath(1, QRectF(0, 0, 50, 50), true);
    QCOMPARE(map->roundelOutlines->stats().reads, 1);

    // A copy shares what was read...
    const MushafPageInkMap copy = *map;
    QCOMPARE(copy.pathWhere(QRectF(0, 0, 100, 100), all), first);
    QCOMPARE(map->outlines->stats().reads, 4);
    // ...but one given path data of its own draws that, not the outlines of the old text.
    MushafPageInkMap moved = *map;
    // (The same contours, half as big.)
    moved.pathData = QStringLiteral("M10 10H15V15H10ZM30 10H35V15H30ZM50 10H55V15H50ZM70 10H75V15H70Z");
    // The new text is as long as the old and has its commands at the same places, so ranges and
    // length cannot reveal the change; the text itself has to be compared or identified.
    QCOMPARE(moved.pathWhere(QRectF(0, 0, 100, 100), all).boundingRect(), QRectF(10, 10, 65, 5));
    // A contour at a start already read with another range draws its own range.
    MushafPageInkMap shorter = *map;
    shorter.contours = {map->contours.first()};
    shorter.contours[0].end -= 4; // "H10Z" left out: the square's left side is the closing line
    // Without "H10Z" the path is a move, two lines and the closing line, four elements. The stored
    // full square would give five.
    QCOMPARE(shorter.pathWhere(QRectF(0, 0, 100, 100), all).elementCount(), 4);
    // The shortened contour is not added to the shared store, which still holds the four squares.
    QCOMPARE(map->outlines->stats().contours, 4);
}

QTEST_GUILESS_MAIN(TestInkMap)
#include "tst_ink_map.moc"
