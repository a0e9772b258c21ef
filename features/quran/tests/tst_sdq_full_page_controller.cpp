/*
 * Checks the controller that moves a value t between 0, the text body, and 1, the full page, by
 * zoom steps, pinches and a setting. Rig replaces the clock and the frame ticks with manual ones,
 * so timers fire and springs move only when a test advances them. The clock drives the 180 ms
 * pause after a zoom step, and the ticks drive the spring. A zoom factor s moves t by log(s) /
 * log(kR), and since kR is below 1, zooming in lowers t. Tests use holdAt to place t before a
 * gesture.
 */
#include "features/quran/view/widgets/mushaf/sdq_full_page_controller.h"

#include "features/quran/page_view/tests/manual_ticks.h"

#include <QtTest/QtTest>

#include <cmath>

using namespace sq;
using sq::testing::ManualTicks;

namespace {

constexpr double kR = SdqFullPageController::kRatio;

struct Rig
{
    ManualClock clock;
    // The controller owns the tick source, and this plain pointer stays valid only while the
    // controller lives. The clock and this pointer must be declared before the controller, whose
    // construction uses both.
    ManualTicks* ticks = new ManualTicks;
    SdqFullPageController controller;

    explicit Rig(bool always = false)
        : controller(always, std::unique_ptr<MushafTickSource>(ticks), clock)
    {
    }
    // Frames of 16 ms until the spring rests (at most 3 s).
    void settle()
    {
        // The limit of 190 frames, 3040 ms, ends the loop even if a spring never rests. Callers
        // check the final value themselves.
        for (int frame = 0; frame < 190 && controller.animating(); ++frame)
            ticks->advance(16);
    }
};

} // namespace

class TestSdqFullPageController : public QObject
{
    Q_OBJECT

private slots:
    void startsAtTheSetting();
    void nudges_data();
    void nudges();
    void nudgeOutToTheFullPageSettles();
    void twoStepsSettleOnce();
    void springReachesTheEnd();
    void animateToWhereItIs();
    void pinchFromAStep();
    void pinchEnds_data();
    void pinchEnds();
    void pinchWants_data();
    void pinchWants();
    void alwaysRefusesGestures();
    void setAlwaysSprings();
    void nothingAfterDispose();
};

void TestSdqFullPageController::startsAtTheSetting()
{
    Rig off;
    QCOMPARE(off.controller.value(), 0.0);
    QVERIFY(!off.controller.target());
    Rig on(true);
    QCOMPARE(on.controller.value(), 1.0);
    QVERIFY(on.controller.target());
    QVERIFY(on.controller.always());
}

// Each row gives the start, the zoom factor, whether the step is accepted and where t ends. A step
// is refused for a factor of 1, zero or below, for any factor on the body, and for zooming out on
// the full page.
void TestSdqFullPageController::nudges_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<double>("to");
    QTest::newRow("scale 1") << 0.5 << 1.0 << false << 0.5;
    QTest::newRow("scale 0") << 0.5 << 0.0 << false << 0.5;
    QTest::newRow("negative") << 0.5 << -2.0 << false << 0.5;
    QTest::newRow("on the body, out") << 0.0 << 0.8 << false << 0.0;
    QTest::newRow("on the body, in") << 0.0 << 1.25 << false << 0.0;
    QTest::newRow("full page, out") << 1.0 << 0.8 << false << 1.0;
    // log(1.25) / log(kR) is about -0.768, so one such step leaves the full page for about 0.232.
    QTest::newRow("full page, in") << 1.0 << 1.25 << true << 1.0 + std::log(1.25) / std::log(kR);
    QTest::newRow("half, out") << 0.5 << 0.8 << true << 1.0; // 0.5 + 0.768, clamped
    QTest::newRow("half, in") << 0.5 << 1.1 << true << 0.5 + std::log(1.1) / std::log(kR);
    // Zooming in by exactly 1 / kR moves t by -1, the whole way from the full page to the body.
    QTest::newRow("by r, in") << 1.0 << 1 / kR << true << 0.0;
}

void TestSdqFullPageController::nudges()
{
    QFETCH(double, from);
    QFETCH(double, scale);
    QFETCH(bool, taken);
    QFETCH(double, to);
    Rig rig;
    rig.controller.holdAt(from);
    QCOMPARE(rig.controller.nudge(scale), taken);
    QVERIFY(std::abs(rig.controller.value() - to) < 1e-12);
    // An accepted step starts the settling timer; a refused one must not leave a timer behind.
    QCOMPARE(rig.clock.pendingTimers(), taken ? 1 : 0);
}

void TestSdqFullPageController::nudgeOutToTheFullPageSettles()
{
    Rig rig;
    rig.controller.holdAt(0.5);
    QSignalSpy rest(&rig.controller, &SdqFullPageController::restSignalChanged);
    // 0.5 + 0.768 passes the end and is clamped to 1, so t is already at the full page while the
    // target still says body. The target follows when the pause of 180 ms is over, and as t is in
    // place no spring starts and no second rest signal comes.
    QVERIFY(rig.controller.nudge(0.8));
    QCOMPARE(rig.controller.value(), 1.0);
    QCOMPARE(rest.size(), 1); // at rest at the full page
    rig.clock.advance(179);
    QVERIFY(!rig.controller.target());
    rig.clock.advance(1);
    QVERIFY(rig.controller.target());
    QCOMPARE(rig.controller.value(), 1.0);
    QVERIFY(!rig.controller.animating());
    QCOMPARE(rest.size(), 1);
}

void TestSdqFullPageController::twoStepsSettleOnce()
{
    Rig rig;
    rig.controller.holdAt(0.6);
    QSignalSpy target(&rig.controller, &SdqFullPageController::targetChanged);
    // Each step lowers t by about 0.168, from 0.6 to 0.432 and then to 0.264. The second one, at
    // 100 ms, restarts the pause, so settling is due at 280 ms, not at 180.
    QVERIFY(rig.controller.nudge(1.05));
    rig.clock.advance(100);
    QVERIFY(rig.controller.nudge(1.05));
    QCOMPARE(rig.clock.pendingTimers(), 1);
    rig.clock.advance(179);
    QVERIFY(!rig.controller.animating());
    rig.clock.advance(1);
    // Two zoom-in steps head for the body: one spring there.
    QVERIFY(rig.controller.animating());
    QVERIFY(!rig.controller.target());
    // The target was the body from the start, so springing there is not a change and gives no
    // signal.
    QCOMPARE(target.size(), 0);
    rig.settle();
    QCOMPARE(rig.controller.value(), 0.0);
    QCOMPARE(rig.clock.pendingTimers(), 0);
}

void TestSdqFullPageController::springReachesTheEnd()
{
    Rig rig;
    QSignalSpy ticks(&rig.controller, &SdqFullPageController::valueChanged);
    QSignalSpy rest(&rig.controller, &SdqFullPageController::restSignalChanged);
    rig.controller.animateTo(true);
    QVERIFY(rig.controller.target());
    QVERIFY(rig.controller.animating());
    rig.ticks->advance(16);
    const double early = rig.controller.value();
    // After one frame the spring has only begun to move; a jump or a linear start would be larger.
    QVERIFY(early > 0 && early < 0.1);
    rig.ticks->advance(84);
    QVERIFY(rig.controller.value() > early);
    rig.settle();
    QVERIFY(!rig.controller.animating());
    QCOMPARE(rig.controller.value(), 1.0);
    // One rest signal for the whole trip, however many ticks it took.
    QCOMPARE(rest.size(), 1);
    QVERIFY(ticks.size() > 10);
    // Critically damped: t never passes the end on the way.
    Rig back;
    back.controller.holdAt(1.0);
    back.controller.animateTo(false);
    for (int frame = 0; frame < 60; ++frame) {
        back.ticks->advance(16);
        QVERIFY(back.controller.value() >= 0);
    }
    back.settle();
    QCOMPARE(back.controller.value(), 0.0);
    QVERIFY(!back.ticks->isRunning());
}

void TestSdqFullPageController::animateToWhereItIs()
{
    Rig rig;
    rig.controller.holdAt(1.0);
    QSignalSpy rest(&rig.controller, &SdqFullPageController::restSignalChanged);
    // Already at its end and with no velocity: the target is taken over, but no tick runs and no
    // rest signal is sent.
    rig.controller.animateTo(true);
    QVERIFY(rig.controller.target());
    QVERIFY(!rig.controller.animating());
    QVERIFY(!rig.ticks->isRunning());
    QCOMPARE(rest.size(), 0);
    // With a velocity it springs, even from its end.
    rig.controller.animateTo(true, -2);
    QVERIFY(rig.controller.animating());
    rig.settle();
    QCOMPARE(rig.controller.value(), 1.0);
}

void TestSdqFullPageController::pinchFromAStep()
{
    Rig rig;
    rig.controller.holdAt(0.3);
    QSignalSpy rest(&rig.controller, &SdqFullPageController::restSignalChanged);
    QVERIFY(rig.controller.pinchWants(1.1));
    rig.controller.pinchBegin();
    QCOMPARE(rest.size(), 1);
    // zoom0 × 1.1 is past the body's zoom: clamped from about −0.028.
    rig.controller.pinchUpdate(1.1);
    QCOMPARE(rig.controller.value(), 0.0);
    // Scales are measured from the start of the pinch, not from the last update. The result is 0.3
    // + 0.363 = 0.663, although the update before had been clamped to 0.
    rig.controller.pinchUpdate(0.9);
    QVERIFY(std::abs(rig.controller.value() - (0.3 + std::log(0.9) / std::log(kR))) < 1e-12);
    // Zero has no logarithm, so the update is dropped and t stays where it was.
    rig.controller.pinchUpdate(0); // ignored
    QVERIFY(rig.controller.value() > 0.3);
}

void TestSdqFullPageController::pinchEnds_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("at");
    QTest::addColumn<double>("scaleVelocity");
    QTest::addColumn<bool>("full");
    QTest::addColumn<double>("velocity"); // t per second at release
    // The zoom is kR to the power t, so a zoom speed turns into t per second when divided by kR^t
    // × log(kR). At t = 0.5 a speed of -0.5 gives about +1.99, which heads for the full page.
    const double fling = -0.5 / (std::pow(kR, 0.5) * std::log(kR));
    QTest::newRow("fling out at 0.5") << 0.5 << 0.5 << -0.5 << true << fling;
    QTest::newRow("fling in") << 0.5 << 0.5 << 0.5 << false << -fling;
    // A slow release is judged by where the pinch began: from the body, passing 0.22 is enough for
    // the full page, while from the full page t must stay above 0.78. That is why 0.3 ends
    // differently in these two rows.
    QTest::newRow("slow from 0: past 0.22") << 0.0 << 0.3 << 0.0 << true << 0.0;
    QTest::newRow("slow from 1: not past 0.78") << 1.0 << 0.3 << 0.0 << false << 0.0;
    QTest::newRow("slow from 1: past 0.78") << 1.0 << 0.8 << 0.0 << true << 0.0;
    QTest::newRow("slow from 0: not past 0.22") << 0.0 << 0.2 << 0.0 << false << 0.0;
    // -40 would come to about 159 t per second; the spring starts with no more than 8.
    QTest::newRow("a wild fling is capped") << 0.5 << 0.5 << -40.0 << true << 8.0;
}

void TestSdqFullPageController::pinchEnds()
{
    QFETCH(double, start);
    QFETCH(double, at);
    QFETCH(double, scaleVelocity);
    QFETCH(bool, full);
    QFETCH(double, velocity);
    Rig rig;
    rig.controller.holdAt(start);
    rig.controller.pinchBegin();
    // kR to the power (at - start) is the scale that moves t by exactly that difference.
    rig.controller.pinchUpdate(std::pow(kR, at - start));
    QVERIFY(std::abs(rig.controller.value() - at) < 1e-12);
    // Ties the formula in the data to a plain number, so a changed kR shows up here and not just
    // in the comparison below.
    if (!qFuzzyIsNull(scaleVelocity) && std::abs(velocity) < 8)
        QVERIFY(std::abs(std::abs(velocity) - 1.99) < 0.01);
    rig.controller.pinchEnd(scaleVelocity);
    QCOMPARE(rig.controller.target(), full);
    // The spring's first millisecond leaves with the release speed (less its own pull).
    const double before = rig.controller.value();
    rig.ticks->advance(1);
    const double speed = (rig.controller.value() - before) / 0.001;
    // The second condition covers a spring that reaches its end within this millisecond, where the
    // measured speed says nothing.
    QVERIFY2(std::abs(speed - velocity) < 0.15 || rig.controller.value() == (full ? 1.0 : 0.0),
             qPrintable(QStringLiteral("%1 vs %2").arg(speed).arg(velocity)));
    rig.settle();
    QCOMPARE(rig.controller.value(), full ? 1.0 : 0.0);
    // A second end is ignored.
    rig.controller.pinchEnd(-9);
    QVERIFY(!rig.controller.animating());
}

void TestSdqFullPageController::pinchWants_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("wants");
    QTest::newRow("body") << 0.0 << 0.9 << false;
    // A t of 0.002 already counts as off the body, so the pinch belongs to the controller.
    QTest::newRow("just off the body") << 0.002 << 0.9 << true;
    QTest::newRow("between") << 0.5 << 1.2 << true;
    QTest::newRow("full page, out") << 1.0 << 0.9 << false;
    QTest::newRow("full page, in") << 1.0 << 1.1 << true;
}

void TestSdqFullPageController::pinchWants()
{
    QFETCH(double, t);
    QFETCH(double, scale);
    QFETCH(bool, wants);
    Rig rig;
    rig.controller.holdAt(t);
    QCOMPARE(rig.controller.pinchWants(scale), wants);
}

void TestSdqFullPageController::alwaysRefusesGestures()
{
    Rig rig(true);
    for (double t : {1.0, 0.5}) {
        // Even held halfway, where a pinch or step would otherwise be accepted, the setting keeps
        // t in place.
        rig.controller.holdAt(t);
        QVERIFY(!rig.controller.pinchWants(1.2));
        QVERIFY(!rig.controller.pinchWants(0.8));
        QVERIFY(!rig.controller.nudge(1.25));
        QVERIFY(!rig.controller.nudge(0.8));
        QCOMPARE(rig.controller.value(), t);
    }
}

void TestSdqFullPageController::setAlwaysSprings()
{
    Rig rig;
    QSignalSpy always(&rig.controller, &SdqFullPageController::alwaysChanged);
    // Setting the value it already has gives no signal.
    rig.controller.setAlways(false);
    QCOMPARE(always.size(), 0);
    rig.controller.setAlways(true);
    QCOMPARE(always.size(), 1);
    QVERIFY(rig.controller.target());
    rig.settle();
    QCOMPARE(rig.controller.value(), 1.0);
    rig.controller.setAlways(false);
    QVERIFY(!rig.controller.target());
    rig.settle();
    QCOMPARE(rig.controller.value(), 0.0);
}

void TestSdqFullPageController::nothingAfterDispose()
{
    Rig rig;
    rig.controller.holdAt(0.5);
    // Leaves a settling timer pending, which dispose has to cancel.
    QVERIFY(rig.controller.nudge(1.1));
    rig.controller.dispose();
    QCOMPARE(rig.clock.pendingTimers(), 0);
    // Read after dispose: every call below must leave this value as it is. The ticks are still
    // used, so the tick source has to outlive dispose.
    const double t = rig.controller.value();
    QSignalSpy changed(&rig.controller, &SdqFullPageController::valueChanged);
    rig.controller.animateTo(true);
    rig.ticks->advance(100);
    rig.controller.setAlways(true);
    QVERIFY(!rig.controller.nudge(0.8));
    rig.controller.pinchBegin();
    rig.controller.pinchUpdate(0.5);
    rig.controller.pinchEnd(3);
    rig.controller.settleNudge();
    QCOMPARE(rig.controller.value(), t);
    QCOMPARE(changed.size(), 0);
    QVERIFY(!rig.controller.target());
    QVERIFY(!rig.ticks->isRunning());
}

// No GUI is needed here, as time and frames are both advanced by hand.
QTEST_GUILESS_MAIN(TestSdqFullPageController)
#include "tst_sdq_full_page_controller.moc"
