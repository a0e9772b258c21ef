/*
 * Exercises the sheet's motion from finger to rest, with fixed numbers and simulated time instead
 * of an event loop. Snap sizes are worked out first and given to a DraggableSheetExtent, which
 * converts between fractions and pixels. Drags change the extent, and a release is routed either
 * to a settle or away from it. SheetSettleRun then drives a SpringSnappingSimulation, and each
 * tick takes the seconds since the start and writes the new size back into the extent. The height
 * must be set before pixels mean anything. Sizes are fractions of the host, while the simulation
 * works in pixels.
 */
#include "core/kit/sheet_physics.h"

#include <QtTest/QTest>

#include <cmath>

// Lets the sample list travel through a test data column. It specialises a Qt template, so it
// stands at global scope and ahead of the first use.
Q_DECLARE_METATYPE(QList<sq::PointerSample>)

using namespace sq;

namespace {

using Sizes = QList<double>;

// The tolerance is absolute, so callers comparing pixels or speeds pass a wider one than the
// default meant for fractions.
bool near(double a, double b, double eps = 1e-9) { return std::abs(a - b) <= eps; }

bool sameSizes(const Sizes& a, const Sizes& b)
{
    // The length check also keeps the loop from reading past the end of b.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!near(a[i], b[i]))
            return false;
    }
    return true;
}

// A sheet 1000 pixels tall at its maximum (host 1000 high, maximum 1.0 unless given).
DraggableSheetExtent extentOf(double min, double max, double initial, const Sizes& snaps, double host = 1000)
{
    DraggableSheetExtent e(min, max, initial, impliedSnapSizes(min, max, snaps));
    // The available pixels are the height at the maximum size, not the host's. With max 0.9 and
    // host 1000 that is 900, so a size of 0.5 is still 500 pixels.
    e.setAvailablePixels(max * host);
    return e;
}

// For ratio 1 this is one pixel of distance and a speed of 20. The tests below that speak of slow
// or fast are measured against that 20.
const Tolerance kTol = Tolerance::forDevicePixelRatio(1.0);

} // namespace

// Holds no state between tests. Each one builds its own extent or simulation, since ticks and
// drags alter the extent they are given.
class TestSheetPhysics : public QObject
{
    Q_OBJECT

private slots:
    void settleSpringIsCriticallyDampedWithA420msPeriod()
    {
        const SpringDescription& s = sheetSettleSpring();
        QCOMPARE(s.mass, 1.0);
        // With mass 1 the stiffness is the square of 2 * pi / 0.42 = 14.960, and the damping is
        // twice 14.960.
        QVERIFY(std::abs(s.stiffness - 223.8006) < 1e-3);
        QVERIFY(std::abs(s.damping - 29.9199) < 1e-3);
        // A ratio of exactly 1 is critical damping. The closed form checked further down holds
        // only for that case.
        QVERIFY(near(s.damping / (2 * std::sqrt(s.stiffness * s.mass)), 1.0, 1e-12));
        QVERIFY(std::abs(std::sqrt(s.stiffness) - 14.960) < 1e-3);
        QCOMPARE(kTol.distance, 1.0);
        QCOMPARE(kTol.velocity, 20.0);
        // The distance is one physical pixel, so it halves when the ratio is 2.
        QCOMPARE(Tolerance::forDevicePixelRatio(2).distance, 0.5);
    }

    // The minimum and maximum are added to the given sizes only where they are missing, and the
    // result stays in ascending order.
    void impliedSnapSizes_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<Sizes>("snaps");
        QTest::addColumn<Sizes>("implied");
        QTest::newRow("none") << 0.32 << 0.94 << Sizes{} << Sizes{0.32, 0.94};
        QTest::newRow("bounds already there") << 0.46 << 0.7 << Sizes{0.46, 0.7} << Sizes{0.46, 0.7};
        QTest::newRow("one inside") << 0.3 << 0.6 << Sizes{0.42} << Sizes{0.3, 0.42, 0.6};
        QTest::newRow("max given") << 0.3 << 0.9 << Sizes{0.5, 0.9} << Sizes{0.3, 0.5, 0.9};
    }
    void impliedSnapSizes()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(Sizes, snaps);
        QFETCH(Sizes, implied);
        QVERIFY2(sameSizes(sq::impliedSnapSizes(min, max, snaps), implied), "implied snap sizes");
    }

    // What a presenter hands the sheet: the clamped initial size and its default snap sizes.
    void presenterSnapLists_data()
    {
        QTest::addColumn<double>("initial");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<Sizes>("defaults");
        QTest::addColumn<Sizes>("sheet");
        QTest::newRow("0.5 with the defaults") << 0.5 << 0.32 << 0.94 << Sizes{0.5, 0.74, 0.94} << Sizes{0.32, 0.5, 0.74, 0.94};
        QTest::newRow("0.9 in 0.6..0.96") << 0.9 << 0.6 << 0.96 << Sizes{0.74, 0.9, 0.96} << Sizes{0.6, 0.74, 0.9, 0.96};
        // The default 0.74 is left out because the sheet stops at 0.6.
        QTest::newRow("0.74 not below max") << 0.42 << 0.3 << 0.6 << Sizes{0.42, 0.6} << Sizes{0.3, 0.42, 0.6};
        // After clamping, the initial size equals the minimum, and 0.32 must still appear only
        // once in the sheet's list.
        QTest::newRow("0.2 opens at the minimum") << 0.2 << 0.32 << 0.94 << Sizes{0.32, 0.74, 0.94} << Sizes{0.32, 0.74, 0.94};
        QTest::newRow("initial at max") << 0.94 << 0.32 << 0.94 << Sizes{0.74, 0.94} << Sizes{0.32, 0.74, 0.94};
    }
    void presenterSnapLists()
    {
        QFETCH(double, initial);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(Sizes, defaults);
        QFETCH(Sizes, sheet);
        // Clamping comes first because defaultSheetSnapSizes puts the size it receives into its
        // list. An unclamped 0.2 would lie below the minimum.
        const double clamped = std::clamp(initial, min, max);
        const Sizes d = defaultSheetSnapSizes(clamped, min, max);
        QVERIFY2(sameSizes(d, defaults), "default snap sizes");
        QVERIFY2(sameSizes(sq::impliedSnapSizes(min, max, d), sheet), "sheet snap sizes");
    }

    // Slow releases go to the nearest size, and fast ones to the next size in the direction of
    // travel, however far it is. Positive velocity makes the sheet taller.
    void snapTarget_data()
    {
        QTest::addColumn<Sizes>("snaps");
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<double>("target");
        const Sizes s{300, 500, 740, 940};
        QTest::newRow("below the first") << s << 250.0 << 0.0 << 300.0;
        // Already on a snap size, the sheet stays there even at -3000.
        QTest::newRow("on a snap size, flung") << s << 500.0 << -3000.0 << 500.0;
        QTest::newRow("slow, nearer the lower") << s << 560.0 << 10.0 << 500.0;
        QTest::newRow("slow, nearer the upper") << s << 700.0 << -10.0 << 740.0;
        // 620 is 120 from both 500 and 740, and the tie goes to the upper one.
        QTest::newRow("slow, exactly halfway") << s << 620.0 << 0.0 << 740.0;
        // A speed equal to the tolerance still counts as slow, so 560 goes to the nearer 500 and
        // not up to 740.
        QTest::newRow("slow at the tolerance") << s << 560.0 << 20.0 << 500.0;
        // 740 is only 10 away, but the fling is downward and 500 is the next size below.
        QTest::newRow("fast down, upper nearer") << s << 730.0 << -400.0 << 500.0;
        QTest::newRow("fast up, lower nearer") << s << 510.0 << 400.0 << 740.0;
        // A position slightly beyond the last size, as floating point can produce, must not look
        // for a size after it.
        QTest::newRow("rounding past the last") << s << 940.0000001 << 0.0 << 940.0;
    }
    void snapTarget()
    {
        QFETCH(Sizes, snaps);
        QFETCH(double, position);
        QFETCH(double, velocity);
        QFETCH(double, target);
        QCOMPARE(SpringSnappingSimulation::snapTarget(snaps, position, velocity, kTol.velocity), target);
    }

    void initialVelocityIsClampedByDistance_data()
    {
        QTest::addColumn<double>("velocity");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("expected");
        // The limit is twice the spring's angular frequency times the distance to the target: 2 *
        // 14.960 * 100 = 2992. The sign of the velocity is kept.
        const double limit = 2 * std::sqrt(sheetSettleSpring().stiffness) * 100;
        QTest::newRow("5000 over 100 px") << 5000.0 << 400.0 << limit;
        QTest::newRow("1000 over 100 px") << 1000.0 << 400.0 << 1000.0;
        QTest::newRow("-5000 over 100 px down") << -5000.0 << 600.0 << -limit;
    }
    void initialVelocityIsClampedByDistance()
    {
        QFETCH(double, velocity);
        QFETCH(double, start);
        QFETCH(double, expected);
        // Snap sizes 300, 500, 700: from 400 up to 500, from 600 down to 500.
        const SpringSnappingSimulation sim(start, velocity, {300, 500, 700}, kTol);
        QCOMPARE(sim.target(), 500.0);
        QVERIFY(near(sim.initialVelocity(), expected, 1e-6));
        // Checks the number 2992 by itself, since the limit in the rows is derived from the same
        // spring as the code. The row at 1000 lies under the limit and is exempt.
        QVERIFY(std::abs(std::abs(sim.initialVelocity()) - 2992.0) < 1.0 || std::abs(velocity) == 1000.0);
    }

    void criticallyDampedMotionFollowsItsClosedForm()
    {
        const SpringSnappingSimulation sim(400, 1000, {300, 500, 700}, kTol);
        const double w = 2 * M_PI / 0.42;
        // The displacement is measured from the target 500, so starting below it makes D negative.
        const double D = 400 - 500;
        // Below the limit of 2992 for these 100 pixels, so the simulation uses the velocity
        // unchanged.
        const double u = 1000;
        for (double t : {0.0, 0.05, 0.1, 0.2, 0.3}) {
            // At t = 0.1 this is (-100 - 49.6) * exp(-1.496), about -33.5, which puts the sheet
            // near 466.5.
            const double d = (D + (u + w * D) * t) * std::exp(-w * t);
            // The time derivative of d. It has to change with d if the formula above is ever
            // altered.
            const double dd = (u - w * (u + w * D) * t) * std::exp(-w * t);
            QVERIFY2(near(sim.x(t), std::clamp(500 + d, 300.0, 700.0), 1e-6), qPrintable(QString::number(t)));
            QVERIFY2(near(sim.dx(t), dd, 1e-6), qPrintable(QString::number(t)));
        }
        QCOMPARE(sim.x(0), 400.0);
        QVERIFY(!sim.isDone(0.1));
        QVERIFY(sim.isDone(3.0));
        // Once done, the motion reports the target and a zero speed exactly. QCOMPARE with 0.0
        // leaves no room for a small remainder of the exponential.
        QCOMPARE(sim.x(3.0), 500.0);
        QCOMPARE(sim.dx(3.0), 0.0);
    }

    void positionIsClampedToTheSnapRange()
    {
        // A hard fling up to the top snap size overshoots the spring but not the sheet.
        const SpringSnappingSimulation sim(650, 5000, {300, 700}, kTol);
        // Samples two seconds at 60 frames a second. With the start speed limited to about 1496
        // for 50 pixels, the bare spring would peak near 706.8, so a highest value of 700 shows
        // the clamp at work.
        double highest = 0;
        for (int i = 0; i < 120; ++i)
            highest = std::max(highest, sim.x(i / 60.0));
        QCOMPARE(highest, 700.0);
    }

    void extentConvertsAndClamps()
    {
        DraggableSheetExtent e = extentOf(0.3, 0.9, 0.5, {});
        QCOMPARE(e.availablePixels(), 900.0);
        QCOMPARE(e.currentPixels(), 500.0);
        QVERIFY(sameSizes(e.pixelSnapSizes(), {300, 900}));
        QVERIFY(!e.hasDragged());
        // The return value tells whether the size changed. Here 500 + 100 = 600 of 900 pixels,
        // times the maximum 0.9, gives 0.6.
        QVERIFY(e.addPixelDelta(100));
        QVERIFY(near(e.currentSize(), 0.6));
        QVERIFY(e.hasDragged() && e.hasChanged());
        // Still true although the delta is far too large, because the size moved from 0.6 to the
        // clamp at 0.9. The next call starts at the maximum and returns false.
        QVERIFY(e.addPixelDelta(10000));
        QCOMPARE(e.currentSize(), 0.9);
        QVERIFY(e.isAtMax());
        QVERIFY(!e.addPixelDelta(10));
        QVERIFY(!e.updateSize(0.9));
        QVERIFY(e.updateSize(0.1));
        QCOMPARE(e.currentSize(), 0.3);
        QVERIFY(e.isAtMin());

        // No height yet: a drag marks the sheet dragged and moves nothing.
        DraggableSheetExtent zero(0.3, 0.9, 0.5, {0.3, 0.9});
        zero.setAvailablePixels(0);
        QVERIFY(!zero.addPixelDelta(50));
        QVERIFY(zero.hasDragged());
        QCOMPARE(zero.currentSize(), 0.5);
    }

    void currentSnapSizeWithinOnePhysicalPixel_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("onSnap");
        QTest::newRow("exactly") << 0.5 << true;
        // The sheet is 1000 pixels at size 1.0, so 0.5009 is 0.9 pixels away from 0.5 and 0.502 is
        // 2 pixels away.
        QTest::newRow("under one pixel off") << 0.5009 << true;
        QTest::newRow("two pixels off") << 0.502 << false;
    }
    void currentSnapSizeWithinOnePhysicalPixel()
    {
        QFETCH(double, size);
        QFETCH(bool, onSnap);
        DraggableSheetExtent e = extentOf(0.3, 1.0, 0.4, {0.5});
        // Unlike addPixelDelta, updateSize does not mark the sheet as dragged, which the check on
        // shouldSnap below relies on.
        e.updateSize(size);
        QCOMPARE(e.currentSnapSize(kTol.distance).has_value(), onSnap);
        // Never dragged: nothing to snap.
        QVERIFY(!e.shouldSnap(kTol.distance));
        // A zero delta marks the sheet as dragged without moving it. From then on shouldSnap
        // depends only on whether the size is off a snap size.
        e.addPixelDelta(0);
        QCOMPARE(e.shouldSnap(kTol.distance), !onSnap);
    }

    void copyWithKeepsTheUsersSize()
    {
        DraggableSheetExtent fresh = extentOf(0.3, 0.9, 0.5, {});
        DraggableSheetExtent next = fresh.copyWith(0.2, 0.8, 0.6, sq::impliedSnapSizes(0.2, 0.8, {}));
        // An untouched sheet takes the new initial size.
        QCOMPARE(next.currentSize(), 0.6);
        // The copy does not carry the measured height over, so setAvailablePixels has to be called
        // before its pixels are used.
        QVERIFY(std::isinf(next.availablePixels()));

        DraggableSheetExtent dragged = extentOf(0.3, 0.9, 0.5, {});
        dragged.addPixelDelta(360); // to 0.9
        next = dragged.copyWith(0.2, 0.8, 0.6, sq::impliedSnapSizes(0.2, 0.8, {}));
        // The user's size is kept over the new initial 0.6, but cut to the new maximum 0.8.
        QCOMPARE(next.currentSize(), 0.8);
        QVERIFY(next.hasDragged() && next.hasChanged());
    }

    // A positive delta is a downward drag. The sheet moves only while the list is at its top and
    // the sheet has room in that direction; otherwise the list gets the drag.
    void dragRouting_data()
    {
        QTest::addColumn<double>("delta");
        QTest::addColumn<bool>("listScrolled");
        QTest::addColumn<bool>("atMin");
        QTest::addColumn<bool>("atMax");
        QTest::addColumn<bool>("sheet");
        QTest::newRow("list scrolled, down") << 10.0 << true << false << true << false;
        QTest::newRow("between, up") << -10.0 << false << false << false << true;
        QTest::newRow("between, down") << 10.0 << false << false << false << true;
        QTest::newRow("at min, up") << -10.0 << false << true << false << true;
        QTest::newRow("at min, down") << 10.0 << false << true << false << false;
        QTest::newRow("at max, down") << 10.0 << false << false << true << true;
        QTest::newRow("at max, up") << -10.0 << false << false << true << false;
        // At the maximum a zero delta goes to the list. Only a truly downward one moves the sheet.
        QTest::newRow("at max, still") << 0.0 << false << false << true << false;
    }
    void dragRouting()
    {
        QFETCH(double, delta);
        QFETCH(bool, listScrolled);
        QFETCH(bool, atMin);
        QFETCH(bool, atMax);
        QFETCH(bool, sheet);
        QCOMPARE(routeSheetDrag(delta, listScrolled, atMin, atMax) == SheetDragRoute::Sheet, sheet);
    }

    // The sign is the reverse of dragRouting's: here a positive velocity is upward. shouldSnap
    // decides only for a still release, as the row moving down at the maximum settles without it.
    void releaseRouting_data()
    {
        QTest::addColumn<double>("velocity");
        QTest::addColumn<bool>("shouldSnap");
        QTest::addColumn<bool>("listScrolled");
        QTest::addColumn<bool>("atMax");
        QTest::addColumn<bool>("settles");
        QTest::newRow("still, on a snap size") << 0.0 << false << false << false << false;
        QTest::newRow("still, between sizes") << 0.0 << true << false << false << true;
        QTest::newRow("down with the list scrolled") << -500.0 << true << true << false << false;
        QTest::newRow("up at the maximum") << 500.0 << false << false << true << false;
        QTest::newRow("down at the maximum") << -500.0 << false << false << true << true;
        QTest::newRow("up between") << 500.0 << true << false << false << true;
    }
    void releaseRouting()
    {
        QFETCH(double, velocity);
        QFETCH(bool, shouldSnap);
        QFETCH(bool, listScrolled);
        QFETCH(bool, atMax);
        QFETCH(bool, settles);
        QCOMPARE(routeSheetRelease(velocity, shouldSnap, listScrolled, atMax) == SheetReleaseRoute::Settle, settles);
    }

    void settleEndsExactlyOnTheMinimum()
    {
        DraggableSheetExtent e = extentOf(0.32, 0.94, 0.5, {0.5, 0.74});
        // 500 - 150.3 = 349.7 pixels, which is 29.7 above the minimum at 320.
        e.addPixelDelta(-150.3); // between 0.32 and 0.5, nearer the minimum
        SheetSettleRun run(e, 0, kTol);
        QCOMPARE(run.simulation().target(), e.sizeToPixels(0.32));
        SheetSettleRun::Step step;
        int frames = 0;
        do {
            // Time is the total since the release, not the length of a frame. The cap of 600
            // frames keeps a run that does not finish from hanging the test.
            step = run.tick(++frames / 60.0, e);
        } while (step.kind == SheetSettleRun::Step::Continue && frames < 600);
        QCOMPARE(step.kind, SheetSettleRun::Step::Finished);
        // The size must land on the fraction 0.32 itself and not on a nearby value left by
        // converting back from pixels.
        QCOMPARE(e.currentSize(), 0.32);
        QVERIFY(frames < 120);
    }

    void flingThatReachesTheTopCarriesOnInTheList()
    {
        DraggableSheetExtent e = extentOf(0.3, 0.9, 0.85, {});
        // Marks the sheet as dragged and leaves it at 0.85, 50 pixels below the top.
        e.addPixelDelta(0);
        SheetSettleRun run(e, 4000, kTol);
        SheetSettleRun::Step step;
        double seconds = 0;
        do {
            seconds += 1 / 60.0;
            step = run.tick(seconds, e);
        } while (step.kind == SheetSettleRun::Step::Continue && seconds < 5);
        QCOMPARE(step.kind, SheetSettleRun::Step::HandOff);
        QVERIFY(e.isAtMax());
        // Read at the same time as the last tick, so it is the speed at the moment of the
        // hand-off. The list receives it with the tolerance of 20 added in the direction of
        // motion.
        const double v = run.simulation().dx(seconds);
        QVERIFY(near(step.listVelocity, v + kTol.velocity * (v > 0 ? 1 : -1)));
    }

    void aReleaseOnASnapSizeDoesNotMove()
    {
        DraggableSheetExtent e = extentOf(0.3, 0.9, 0.6, {0.6});
        SheetSettleRun run(e, 0, kTol);
        const SheetSettleRun::Step step = run.tick(1 / 60.0, e);
        QCOMPARE(step.kind, SheetSettleRun::Step::Finished);
        // Finishing on the first tick without a change means there is no new size to lay out.
        QVERIFY(!step.sizeChanged);
        QCOMPARE(e.currentSize(), 0.6);
    }

    // A sample is a time in milliseconds and a position that grows downward, while the result is
    // in pixels per second and positive upward. From 500 to 400 in 100 ms is therefore 1000.
    void releaseVelocityFromRecentSamples_data()
    {
        QTest::addColumn<QList<PointerSample>>("samples");
        QTest::addColumn<double>("release");
        QTest::addColumn<double>("velocity");
        QTest::newRow("steady up") << QList<PointerSample>{{0, 500}, {50, 450}, {100, 400}} << 100.0 << 1000.0;
        // The sample at 0 is 200 ms old and ignored. Counting it would give 500 pixels in 200 ms,
        // or 2500. The one exactly 100 ms old still counts.
        QTest::newRow("only the last 100 ms") << QList<PointerSample>{{0, 900}, {100, 500}, {200, 400}} << 200.0 << 1000.0;
        QTest::newRow("down") << QList<PointerSample>{{0, 400}, {40, 480}} << 40.0 << -2000.0;
        // The same movement as the row above, but released 80 ms after the last sample, so its
        // speed of -2000 must not carry over.
        QTest::newRow("rested before release") << QList<PointerSample>{{0, 400}, {40, 480}} << 120.0 << 0.0;
        // A single sample has no time span to divide by, and the result is 0.
        QTest::newRow("one sample") << QList<PointerSample>{{0, 400}} << 0.0 << 0.0;
    }
    void releaseVelocityFromRecentSamples()
    {
        QFETCH(QList<PointerSample>, samples);
        QFETCH(double, release);
        QFETCH(double, velocity);
        QVERIFY(near(releaseVelocity(samples, release), velocity, 1e-6));
    }
};


QTEST_GUILESS_MAIN(TestSheetPhysics)
#include "tst_sheet_physics.moc"
