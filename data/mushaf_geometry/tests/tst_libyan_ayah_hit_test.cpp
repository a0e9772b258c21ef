/*
 * Checks the geometry behind a tap on a page, from the tolerance per page, through the test of a
 * point against one polygon, to the choice of one ayah among many candidates. Small builders turn
 * rectangles into segments of a given kind and wrap them into one-page ayahs, so a table row can
 * state a whole scene. Most tests come in pairs: the _data slot fills a table and the slot of the
 * same name runs for each of its rows. The last tests cover the start page of an entry and how a
 * map treats repeated keys.
 */
#include "data/mushaf_geometry/libyan_ayah_hit_test.h"

#include <QtTest/QtTest>

using namespace sq;

namespace {

// Corners run top left, top right, bottom right, bottom left, with y growing downwards; the edge
// back to the first corner is left implicit.
QList<QPointF> rect(double left, double top, double right, double bottom)
{
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

// Passes no kind at all, which is how plain text is expressed, whereas the two builders below name
// theirs.
LibyanRegionSegment text(QList<QPointF> polygon)
{
    return LibyanRegionSegment(std::move(polygon));
}

LibyanRegionSegment marker(QList<QPointF> polygon)
{
    return LibyanRegionSegment(std::move(polygon), QStringLiteral("marker"));
}

LibyanRegionSegment touch(QList<QPointF> polygon)
{
    return LibyanRegionSegment(std::move(polygon), QStringLiteral("hit"));
}

// The entry and its single region share the page number, so a row that wants a region on another
// page passes that page for the whole ayah.
LibyanAyahRegion ayah(int surah, int number, int page, QList<LibyanRegionSegment> segments)
{
    return LibyanAyahRegion{surah, number, page, {LibyanPageRegion{page, std::move(segments)}}};
}

// An L: the box is 0.1..0.5 x 0.1..0.5, the polygon leaves out its upper right part.
const QList<QPointF> kLShape = {{0.1, 0.1}, {0.2, 0.1}, {0.2, 0.4}, {0.5, 0.4}, {0.5, 0.5}, {0.1, 0.5}};

} // namespace

// Qt Test calls the slots in the order they are declared and builds new fetched values for each
// row, so no state passes from one row to the next.
class TestLibyanAyahHitTest : public QObject
{
    Q_OBJECT

private slots:
    void toleranceIsWiderOnTheOpeningPages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<double>("tolerance");
        // The step lies between pages 2 and 3; page 0 is pinned as well, so the wider value holds
        // for anything up to 2 that is listed here.
        QTest::newRow("page 0") << 0 << 0.018;
        QTest::newRow("page 1") << 1 << 0.018;
        QTest::newRow("page 2") << 2 << 0.018;
        QTest::newRow("page 3") << 3 << 0.008;
        QTest::newRow("page 602") << 602 << 0.008;
    }
    void toleranceIsWiderOnTheOpeningPages()
    {
        QFETCH(int, page);
        QFETCH(double, tolerance);
        QCOMPARE(libyanAyahHitTolerance(page), tolerance);
    }

    void segmentAcceptsPointsWithinTheBand_data()
    {
        QTest::addColumn<QList<QPointF>>("polygon");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<bool>("accepted");
        const QList<QPointF> box = rect(0.2, 0.3, 0.4, 0.35);
        QTest::newRow("inside") << box << QPointF(0.3, 0.32) << 0.008 << true;
        // The right side is at 0.4, so this point is 0.007 away and falls under 0.008; the next
        // row, 0.009 away, does not.
        QTest::newRow("0.007 right of the right side") << box << QPointF(0.407, 0.32) << 0.008 << true;
        QTest::newRow("0.009 right of the right side") << box << QPointF(0.409, 0.32) << 0.008 << false;
        QTest::newRow("0.017 right, opening-page tolerance") << box << QPointF(0.417, 0.32) << 0.018 << true;
        QTest::newRow("0.007 above the top") << box << QPointF(0.3, 0.293) << 0.008 << true;
        // Both offsets are 0.007, each within 0.008, but the distance to the corner is about
        // 0.0099. The band is therefore round at the corners, not a box grown by the tolerance.
        QTest::newRow("near the corner, within the box band, beyond the radius")
            << box << QPointF(0.407, 0.357) << 0.008 << false;
        QTest::newRow("on the right edge") << box << QPointF(0.4, 0.32) << 0.008 << true;
        // With zero tolerance the right and bottom edges count as outside, while the same edge
        // point is taken as soon as there is a band to measure in.
        QTest::newRow("on the right edge, no tolerance") << box << QPointF(0.4, 0.32) << 0.0 << false;
        QTest::newRow("on the bottom edge, no tolerance") << box << QPointF(0.3, 0.35) << 0.0 << false;
        QTest::newRow("inside, no tolerance") << box << QPointF(0.3, 0.32) << 0.0 << true;
        // A negative tolerance has to act like none: the point is 0.001 outside, and squaring -1.0
        // as a radius would wrongly let it in.
        QTest::newRow("just outside, negative tolerance") << box << QPointF(0.401, 0.32) << -1.0 << false;
        // The point is 0.2 from the nearest edge of the L, far beyond 0.008, yet it is accepted:
        // with a positive tolerance, lying inside the bounding box is enough. The next row shows
        // that with no tolerance the polygon itself decides.
        QTest::newRow("concave: in the box, outside the polygon") << kLShape << QPointF(0.4, 0.2) << 0.008 << true;
        QTest::newRow("concave: same point, no tolerance") << kLShape << QPointF(0.4, 0.2) << 0.0 << false;
        // On the box's right edge the box no longer vouches for the point, so the distance
        // decides: the nearest part of the L is the corner (0.5, 0.4), 0.2 away.
        QTest::newRow("concave: on the box's right edge, far from the polygon")
            << kLShape << QPointF(0.5, 0.2) << 0.008 << false;
        QTest::newRow("concave: on the box's bottom edge, on the polygon's edge")
            << kLShape << QPointF(0.3, 0.5) << 0.008 << true;
        // An empty polygon has no edge to be near to, so even the origin with the widest tolerance
        // must miss.
        QTest::newRow("empty polygon at the origin") << QList<QPointF>() << QPointF(0, 0) << 0.018 << false;
        // Polygons of one or two points enclose nothing and are reached by distance alone: 0.005
        // here and 0.004 in the next row, both under 0.008.
        QTest::newRow("single point, within the radius") << QList<QPointF>{{0.5, 0.5}} << QPointF(0.505, 0.5) << 0.008 << true;
        QTest::newRow("degenerate horizontal edge") << QList<QPointF>{{0.1, 0.5}, {0.3, 0.5}} << QPointF(0.2, 0.504) << 0.008 << true;
    }
    void segmentAcceptsPointsWithinTheBand()
    {
        QFETCH(QList<QPointF>, polygon);
        QFETCH(QPointF, point);
        QFETCH(double, tolerance);
        QFETCH(bool, accepted);
        QCOMPARE(text(polygon).contains(point, tolerance), accepted);
    }

    // The expected column holds the key of the winner as "surah:ayah", and an empty string stands
    // for no hit.
    void choosesBySlotAndScore_data()
    {
        QTest::addColumn<QList<LibyanAyahRegion>>("candidates");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("expected");

        const QPointF p(0.5, 0.5);
        // The marker is listed second, so list order cannot explain its win.
        QTest::newRow("a marker beats the large text polygon around it")
            << QList<LibyanAyahRegion>{ayah(2, 5, 3, {text(rect(0.1, 0.1, 0.9, 0.9))}),
                                       ayah(2, 4, 3, {marker(rect(0.48, 0.48, 0.53, 0.53))})}
            << p << 3 << "2:4";
        // The box areas are 0.64 and 0.04, and the smaller one wins although it comes later.
        QTest::newRow("overlapping text: the smaller box")
            << QList<LibyanAyahRegion>{ayah(2, 5, 3, {text(rect(0.1, 0.1, 0.9, 0.9))}),
                                       ayah(2, 6, 3, {text(rect(0.4, 0.4, 0.6, 0.6))})}
            << p << 3 << "2:6";
        // The centres are (0.485, 0.485) and (0.505, 0.505), about 0.021 and 0.007 from the point,
        // so the second marker wins.
        QTest::newRow("two markers: the nearer centre")
            << QList<LibyanAyahRegion>{ayah(2, 7, 3, {marker(rect(0.46, 0.46, 0.51, 0.51))}),
                                       ayah(2, 8, 3, {marker(rect(0.495, 0.495, 0.515, 0.515))})}
            << p << 3 << "2:8";
        // With equal scores a later candidate must not displace the one already held, so the
        // comparison has to be strict.
        QTest::newRow("two markers at equal distance: the first listed")
            << QList<LibyanAyahRegion>{ayah(2, 9, 3, {marker(rect(0.49, 0.49, 0.51, 0.51))}),
                                       ayah(2, 10, 3, {marker(rect(0.49, 0.49, 0.51, 0.51))})}
            << p << 3 << "2:9";
        QTest::newRow("equal text boxes: the first listed")
            << QList<LibyanAyahRegion>{ayah(3, 1, 3, {text(rect(0.4, 0.4, 0.6, 0.6))}),
                                       ayah(3, 2, 3, {text(rect(0.4, 0.4, 0.6, 0.6))})}
            << p << 3 << "3:1";
        // The kind is ranked before any size: the touch area covers 0.64 and the text 0.0004, yet
        // the touch area wins.
        QTest::newRow("a touch area beats text, however tight")
            << QList<LibyanAyahRegion>{ayah(3, 3, 3, {text(rect(0.49, 0.49, 0.51, 0.51))}),
                                       ayah(3, 4, 3, {touch(rect(0.1, 0.1, 0.9, 0.9))})}
            << p << 3 << "3:4";
        QTest::newRow("a marker beats a touch area")
            << QList<LibyanAyahRegion>{ayah(3, 5, 3, {touch(rect(0.45, 0.45, 0.55, 0.55))}),
                                       ayah(3, 6, 3, {marker(rect(0.2, 0.2, 0.9, 0.9))})}
            << p << 3 << "3:6";
        // Were the "glyph" segment ignored or ranked below text, 3:7 would win; as text it takes
        // part by box area, 0.01 against 0.64.
        QTest::newRow("an unknown kind counts as text")
            << QList<LibyanAyahRegion>{ayah(3, 7, 3, {text(rect(0.1, 0.1, 0.9, 0.9))}),
                                       ayah(3, 8, 3, {LibyanRegionSegment(rect(0.45, 0.45, 0.55, 0.55), QStringLiteral("glyph"))})}
            << p << 3 << "3:8";
        // The marker on page 4 would win by rank, so this row fails if the page filter is dropped.
        QTest::newRow("regions on other pages are skipped")
            << QList<LibyanAyahRegion>{ayah(4, 1, 4, {marker(rect(0.4, 0.4, 0.6, 0.6))}),
                                       ayah(4, 2, 3, {text(rect(0.1, 0.1, 0.9, 0.9))})}
            << p << 3 << "4:2";
        QTest::newRow("only other pages: nothing")
            << QList<LibyanAyahRegion>{ayah(4, 1, 4, {marker(rect(0.4, 0.4, 0.6, 0.6))})}
            << p << 3 << "";
        QTest::newRow("no candidates: nothing") << QList<LibyanAyahRegion>{} << p << 3 << "";
        QTest::newRow("empty polygons are never hit")
            << QList<LibyanAyahRegion>{ayah(5, 1, 3, {marker({}), text({})})} << QPointF(0, 0) << 3 << "";
        QTest::newRow("an entry without regions")
            << QList<LibyanAyahRegion>{LibyanAyahRegion{5, 2, 3, {}}} << p << 3 << "";
        QTest::newRow("outside everything")
            << QList<LibyanAyahRegion>{ayah(5, 3, 3, {text(rect(0.1, 0.1, 0.2, 0.2))})} << p << 3 << "";
    }
    void choosesBySlotAndScore()
    {
        QFETCH(QList<LibyanAyahRegion>, candidates);
        QFETCH(QPointF, point);
        QFETCH(int, page);
        QFETCH(QString, expected);
        const LibyanAyahRegion* hit = hitTestLibyanAyahs(candidates, point, page);
        // A null result is turned into a null QString, which compares equal to the empty string in
        // the table.
        QCOMPARE(hit ? hit->key() : QString(), expected);
        // The result must point into the caller's list, not at a copy. constData() is used because
        // a detaching access could move the elements and leave the pointer behind.
        if (hit)
            QVERIFY(hit >= candidates.constData() && hit < candidates.constData() + candidates.size());
    }

    void laterSegmentsOfOneCandidateCompeteToo()
    {
        // The second region of the same entry on the same page holds the marker.
        LibyanAyahRegion withMarker{6, 1, 3, {LibyanPageRegion{3, {text(rect(0.1, 0.1, 0.9, 0.9))}},
                                              LibyanPageRegion{3, {marker(rect(0.45, 0.45, 0.55, 0.55))}}}};
        // By text alone 6:2 would win, 0.04 against 0.64. The search must go on to the second
        // region of 6:1, where the marker outranks both.
        const QList<LibyanAyahRegion> candidates{ayah(6, 2, 3, {text(rect(0.4, 0.4, 0.6, 0.6))}), withMarker};
        QCOMPARE(hitTestLibyanAyahs(candidates, {0.5, 0.5}, 3)->key(), QStringLiteral("6:1"));
    }

    void startPageSkipsSliversAndMarkers_data()
    {
        QTest::addColumn<QList<LibyanPageRegion>>("regions");
        QTest::addColumn<int>("startPage");
        QTest::newRow("no earlier region") << QList<LibyanPageRegion>{{5, {text(rect(0.1, 0.1, 0.9, 0.2))}}} << 5;
        QTest::newRow("only a marker on page 4")
            << QList<LibyanPageRegion>{{4, {marker(rect(0.1, 0.9, 0.2, 0.95))}}, {5, {text(rect(0.1, 0.1, 0.9, 0.2))}}} << 5;
        // Text 0.02 wide on an earlier page is too narrow to move the start and 0.04 is wide
        // enough, so the limit lies between these two rows.
        QTest::newRow("a 0.02 wide text piece on page 4")
            << QList<LibyanPageRegion>{{4, {text(rect(0.10, 0.9, 0.12, 0.95))}}, {5, {}}} << 5;
        QTest::newRow("a 0.04 wide text piece on page 4")
            << QList<LibyanPageRegion>{{4, {text(rect(0.10, 0.9, 0.14, 0.95))}}, {5, {}}} << 4;
        QTest::newRow("a touch area counts as text")
            << QList<LibyanPageRegion>{{4, {touch(rect(0.10, 0.9, 0.14, 0.95))}}} << 4;
        QTest::newRow("a later page never moves it")
            << QList<LibyanPageRegion>{{6, {text(rect(0.1, 0.1, 0.9, 0.2))}}} << 5;
        QTest::newRow("the earliest of two earlier pages, in order")
            << QList<LibyanPageRegion>{{4, {text(rect(0.1, 0.1, 0.9, 0.2))}}, {3, {text(rect(0.1, 0.1, 0.9, 0.2))}}} << 3;
        // Each region is measured against the start found so far: once page 3 is taken, page 4 is
        // no longer earlier, though it is before the entry's own page 5.
        QTest::newRow("an earlier page listed after a later one is still checked against the current start")
            << QList<LibyanPageRegion>{{3, {text(rect(0.1, 0.1, 0.9, 0.2))}}, {4, {text(rect(0.1, 0.1, 0.9, 0.2))}}} << 3;
    }
    void startPageSkipsSliversAndMarkers()
    {
        QFETCH(QList<LibyanPageRegion>, regions);
        QFETCH(int, startPage);
        // The entry's own page is 5 in every row, so an expected 5 means that no region moved the
        // start.
        const LibyanAyahRegion entry{2, 1, 5, regions};
        QCOMPARE(entry.startPage(), startPage);
    }

    void laterEntryOfAKeyReplacesTheEarlierInItsPlace()
    {
        // No count is declared, so the map has to supply its own: three entries with two distinct
        // keys give 2.
        const LibyanMushafMap map(true, std::nullopt, {},
                                  {LibyanAyahRegion{2, 6, 3, {}}, LibyanAyahRegion{2, 5, 3, {}},
                                   LibyanAyahRegion{2, 6, 4, {}}});
        QCOMPARE(map.ayahs().size(), 2);
        QCOMPARE(map.ayahs().at(0).key(), QStringLiteral("2:6"));
        // The later 2:6 keeps the first one's position but brings its own page, 4 in place of 3,
        // and find() must lead to that same entry.
        QCOMPARE(map.ayahs().at(0).page, 4);
        QCOMPARE(map.declaredAyahCount(), 2);
        QVERIFY(map.find(2, 5));
        QCOMPARE(map.find(2, 6)->page, 4);
        QVERIFY(!map.find(2, 7));
        // A default map must count as unverified, since that is what stands in when no good file
        // was read.
        QVERIFY(!LibyanMushafMap().isVerified());
    }
};

QTEST_GUILESS_MAIN(TestLibyanAyahHitTest)
#include "tst_libyan_ayah_hit_test.moc"
