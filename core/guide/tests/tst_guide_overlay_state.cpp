/*
 * Runs GuideOverlayState through whole tours on a clock that the tests advance by hand, so delays
 * are checked to the step without real waiting. A test registers fake targets, actions and states
 * through Fixture, opens the state, sends keys, pointer events or calls, lets it become idle and
 * then compares the index, the frame and the log of actions. The registrations are process-wide,
 * so Fixture takes them back at its end. Fixture and clock are declared before the state, which is
 * therefore destroyed first.
 */
#include "core/guide/guide_actions.h"
#include "core/guide/guide_overlay_state.h"
#include "core/guide/guide_targets.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <vector>

using namespace sq;

namespace {

// step({}) gives a step with an empty target, for which hasTarget() is false.
GuideStep step(const QString& target, GuideGesture gesture = GuideGesture::None)
{
    GuideStep s;
    s.target = target;
    s.title = target.isEmpty() ? QStringLiteral("جولة") : target;
    s.gesture = gesture;
    return s;
}

GuideTour tourOf(QList<GuideStep> steps)
{
    return GuideTour{QStringLiteral("test"), 1, std::move(steps)};
}

// A movable fake target, and the actions and states a test registers, all removed at the end.
struct Fixture
{
    std::vector<GuideRemover> removers;
    QStringList log;

    ~Fixture()
    {
        // The registered actions capture this Fixture and write to its log, so they must be
        // unregistered before its members go.
        for (auto& r : removers)
            r();
        // Also process-wide: left in place, it would clip the targets of later lookups outside
        // this Fixture.
        GuideTargets::setWindowRectForTesting(std::nullopt);
    }
    Fixture() { GuideTargets::setWindowRectForTesting(QRectF(0, 0, 800, 600)); }

    std::shared_ptr<std::optional<QRectF>> target(const QString& key, std::optional<QRectF> rect)
    {
        // The source shares the holder and reads it at each lookup. Writing to the holder moves
        // the target without a new registration, and std::nullopt makes it absent while its key
        // stays registered.
        auto holder = std::make_shared<std::optional<QRectF>>(rect);
        removers.push_back(GuideTargets::provide(key, [holder] { return *holder; }));
        return holder;
    }
    void action(const QString& key, std::function<QFuture<void>()> fn = {})
    {
        removers.push_back(GuideActions::provide(key, [this, key, fn] {
            // Logged before the function runs, so an action that throws or never completes appears
            // in the log too.
            log << key;
            return fn ? fn() : guideDone();
        }));
    }
    std::shared_ptr<QVariant> state(const QString& key, QVariant initial)
    {
        // Shared like a target's holder: a test changes the value in place to play the user's
        // success.
        auto holder = std::make_shared<QVariant>(initial);
        removers.push_back(GuideTargets::provideState(key, [holder] { return *holder; }));
        return holder;
    }
};

// Opens the state and runs its clock until the opening has finished.
void openAndSettle(GuideOverlayState& state, ManualClock& clock)
{
    state.setWindowSize(QSizeF(800, 600));
    state.open();
    // The bound of 200 rounds, 4000 ms of clock time, ends the loop even if the state stays busy;
    // the test's own checks then fail instead of hanging.
    for (int i = 0; i < 200 && state.busy(); ++i)
        clock.advance(20);
    // After busy() has turned false, one more morph length and a tick bring the frame up to date
    // for the checks that follow.
    clock.advance(GuideOverlayState::kMorphMs);
    state.tick();
}

void runUntilIdle(GuideOverlayState& state, ManualClock& clock)
{
    // Up to 8000 ms, which leaves room for an action that is given up only after 2000 ms.
    for (int i = 0; i < 400 && state.busy(); ++i)
        clock.advance(20);
    clock.advance(GuideOverlayState::kMorphMs);
    state.tick();
}

} // namespace

// Each slot builds its own clock and state, so no tour carries over into the next test. A slot
// ending in _data supplies the rows for the slot of the same name.
class TestGuideOverlayState : public QObject
{
    Q_OBJECT

private slots:
    void targetsSettleBeforeTheSpotlightMoves_data()
    {
        QTest::addColumn<int>("kind"); // 0 still, 1 absent, 2 without target, 3 always moving
        QTest::addColumn<int>("settleMs");
        QTest::newRow("a still target settles in 180 ms") << 0 << 180;
        QTest::newRow("an absent target is given up after 240 ms") << 1 << 240;
        QTest::newRow("a step without target waits 240 ms") << 2 << 240;
        QTest::newRow("a moving target waits at most 1.2 s") << 3 << 1200;
    }
    void targetsSettleBeforeTheSpotlightMoves()
    {
        QFETCH(int, kind);
        QFETCH(int, settleMs);
        Fixture fx;
        ManualClock clock;
        // Kind 1 registers the key with no rectangle, which is how a hidden item looks to a
        // lookup. Kind 2 registers a target too, but its step does not name it.
        auto rect = fx.target("t.page", kind == 1 ? std::nullopt : std::optional<QRectF>(QRectF(100, 100, 200, 100)));
        GuideOverlayState state(tourOf({step(kind == 2 ? QString() : QStringLiteral("t.page"))}), clock);
        state.setWindowSize(QSizeF(800, 600));
        state.open();
        // Stops one step short of the limit: for 180 ms it makes 8 rounds and reaches 160 ms, and
        // the advance after the loop is the one that must start the morph.
        for (int t = 20; t < settleMs; t += 20) {
            clock.advance(20);
            // Over the 59 rounds of the 1200 ms row the target moves 295 to the right, from 100 to
            // 395. Its right edge ends at 595, inside the 800 wide window, so clipping never
            // changes its size.
            if (kind == 3)
                *rect = rect->value().translated(5, 0);
            QVERIFY2(!state.morphRunning(), qPrintable(QString::number(t)));
        }
        clock.advance(20);
        QVERIFY(state.morphRunning());
    }

    void aFirstStepWithoutTargetShowsACentredCard()
    {
        // No Fixture is needed, as the steps name no target, action or state.
        ManualClock clock;
        GuideOverlayState state(tourOf({step({}), step({})}), clock);
        openAndSettle(state, clock);
        QVERIFY(!state.busy());
        QVERIFY(!state.frame().spotlight);
        QVERIFY(!state.frame().cardTarget);
        QCOMPARE(state.frame().card, 1.0);
    }

    void keysMoveCloseAndRepeatNothing()
    {
        Fixture fx;
        fx.action("t.after0");
        ManualClock clock;
        GuideStep first = step({});
        first.after = "t.after0";
        GuideOverlayState state(tourOf({first, step({}), step({})}), clock);
        QSignalSpy done(&state, &GuideOverlayState::done);
        openAndSettle(state, clock);
        // Right goes back. At index 0 there is no earlier step, so neither the index nor the log
        // may change.
        state.keyPressed(Qt::Key_Right, false);
        runUntilIdle(state, clock);
        QCOMPARE(state.index(), 0);
        state.keyPressed(Qt::Key_Left, true); // an auto-repeat
        runUntilIdle(state, clock);
        QCOMPARE(state.index(), 0);
        state.keyPressed(Qt::Key_Space, false);
        // Enter during the change is dropped, not queued.
        state.keyPressed(Qt::Key_Return, false);
        runUntilIdle(state, clock);
        QCOMPARE(state.index(), 1);
        QCOMPARE(fx.log, QStringList{"t.after0"});
        state.keyPressed(Qt::Key_Right, false);
        runUntilIdle(state, clock);
        QCOMPARE(state.index(), 0);
        // Closing runs the `after` of the step on screen, which is step 0 again. That makes the
        // second "t.after0" in the log, the first being from the move with Space.
        state.keyPressed(Qt::Key_Escape, false);
        clock.advance(1000);
        QCOMPARE(done.count(), 1);
        QCOMPARE(fx.log, (QStringList{"t.after0", "t.after0"}));
    }

    void stepsWithMissingTargetsArePassedOver()
    {
        Fixture fx;
        fx.action("t.gone1.after");
        fx.action("t.gone2.after");
        fx.target("t.here", QRectF(100, 100, 100, 50));
        ManualClock clock;
        // Neither "t.gone1" nor "t.gone2" is registered. Moving on from 0 must land on 3, yet
        // still run the `after` of both skipped steps in tour order.
        GuideStep gone1 = step("t.gone1");
        gone1.after = "t.gone1.after";
        GuideStep gone2 = step("t.gone2");
        gone2.after = "t.gone2.after";
        GuideOverlayState state(tourOf({step({}), gone1, gone2, step("t.here")}), clock);
        openAndSettle(state, clock);
        state.next();
        runUntilIdle(state, clock);
        QCOMPARE(state.index(), 3);
        QCOMPARE(fx.log, (QStringList{"t.gone1.after", "t.gone2.after"}));
        // Back over them to the first, whose `before` does not run again.
        state.back();
        runUntilIdle(state, clock);
        QCOMPARE(state.index(), 0);
    }

    void passingBackBelowTheFirstShowsStepZero()
    {
        Fixture fx;
        fx.target("t.here", QRectF(100, 100, 100, 50));
        ManualClock clock;
        // Step 0 has a target that is never registered. Going back from 1 passes over it and runs
        // out of steps, and the state must then settle on 0 and not stay busy.
        GuideOverlayState state(tourOf({step("t.gone"), step("t.here")}), clock);
        openAndSettle(state, clock);
        state.next();
        runUntilIdle(state, clock);
        QCOMPARE(state.index(), 1);
        state.back();
        runUntilIdle(state, clock);
        QCOMPARE(state.index(), 0);
        QVERIFY(!state.busy());
    }

    void aGestureWithoutEffectReArmsAfterTwelvePolls()
    {
        Fixture fx;
        fx.target("t.page", QRectF(100, 100, 200, 100));
        ManualClock clock;
        // LongPress is live by default, so the hole is open without setting `live`. The step has
        // no stateKey, so there is no state value to show that the gesture worked.
        GuideOverlayState state(tourOf({step("t.page", GuideGesture::LongPress), step({})}), clock);
        openAndSettle(state, clock);
        QVERIFY(state.passing());
        QVERIFY(state.frame().hole);
        QVERIFY(state.frame().pose);
        // Inside the target, which spans 100 to 300 across and 100 to 200 down.
        state.holePointerDown(1, QPointF(150, 150));
        state.tick();
        QVERIFY(state.engaged());
        QVERIFY(!state.frame().pose);
        state.holePointerUp(1, QPointF(150, 150));
        // Eleven polls must leave the gesture engaged and the twelfth must release it, with the
        // tour still on step 0 for another try.
        clock.advance(11 * GuideOverlayState::kWatchPollMs);
        QVERIFY(state.engaged());
        clock.advance(GuideOverlayState::kWatchPollMs);
        QVERIFY(!state.engaged());
        QCOMPARE(state.index(), 0);
    }

    void aNewStateSeenOnFourPollsMovesOn()
    {
        Fixture fx;
        fx.target("t.page", QRectF(100, 100, 200, 100));
        auto value = fx.state("t.state", 1);
        ManualClock clock;
        GuideStep s = step("t.page", GuideGesture::SwipeForward);
        s.stateKey = "t.state";
        GuideOverlayState state(tourOf({s, step({})}), clock);
        openAndSettle(state, clock);
        // The value changes from 1 to 2 between press and release, so it already differs when the
        // polls after the release are counted.
        state.holePointerDown(1, QPointF(150, 150));
        *value = 2;
        state.holePointerUp(1, QPointF(250, 150));
        // Three polls are not enough; the fourth starts the step change, which shows as busy().
        clock.advance(3 * GuideOverlayState::kWatchPollMs);
        QVERIFY(!state.busy());
        clock.advance(GuideOverlayState::kWatchPollMs);
        QVERIFY(state.busy());
        runUntilIdle(state, clock);
        QCOMPARE(state.index(), 1);
    }

    void aLostTargetKeepsItsSpotlightForFortyFrames()
    {
        Fixture fx;
        auto rect = fx.target("t.page", QRectF(100, 100, 200, 100));
        ManualClock clock;
        GuideOverlayState state(tourOf({step("t.page"), step({})}), clock);
        openAndSettle(state, clock);
        // Copied, because later ticks replace the frame it is read from.
        const QRectF shown = *state.frame().spotlight;
        *rect = std::nullopt;
        for (int i = 0; i < GuideOverlayState::kLostFrames; ++i)
            QCOMPARE(state.tick().spotlight, std::optional<QRectF>(shown));
        // The first tick past the limit drops the spotlight and the card's target together.
        QVERIFY(!state.tick().spotlight);
        QVERIFY(!state.frame().cardTarget);
    }

    void aMovingTargetIsFollowed()
    {
        Fixture fx;
        auto rect = fx.target("t.page", QRectF(100, 100, 200, 100));
        ManualClock clock;
        GuideStep s = step("t.page");
        // With no spread the spotlight's edges equal the target's, so the numbers below can be
        // read directly.
        s.spread = 0;
        GuideOverlayState state(tourOf({s}), clock);
        openAndSettle(state, clock);
        *rect = QRectF(200, 100, 200, 100);
        // One tick covers 30 of the 100 between the old left edge and the new one, so the
        // spotlight glides and does not jump.
        QCOMPARE(state.tick().spotlight->left(), 130.0);
        for (int i = 0; i < 40; ++i)
            state.tick();
        // By the 42nd tick it must have arrived at 200, not merely come close.
        QCOMPARE(state.tick().spotlight->left(), 200.0);
    }

    // A failing or hanging action counts as done, so the overlay never stays busy.
    void failedAndHangingActionsCountAsDone_data()
    {
        QTest::addColumn<bool>("hangs");
        QTest::newRow("fails") << false;
        QTest::newRow("never completes") << true;
    }
    void failedAndHangingActionsCountAsDone()
    {
        QFETCH(bool, hangs);
        Fixture fx;
        auto never = std::make_shared<QPromise<void>>();
        // Started but not finished, so its future stays pending for as long as the test needs.
        never->start();
        fx.action("t.bad", [hangs, never]() -> QFuture<void> {
            if (hangs)
                return never->future();
            throw std::runtime_error("no tray");
        });
        ManualClock clock;
        GuideStep second = step({});
        second.before = "t.bad";
        GuideOverlayState state(tourOf({step({}), second, step({})}), clock);
        openAndSettle(state, clock);
        // Must be set up before the action runs. The test also fails if the message never comes,
        // so this checks the reported reason as well.
        if (!hangs)
            QTest::ignoreMessage(QtDebugMsg, "guide: action t.bad failed (no tray)");
        else
            QTest::ignoreMessage(QtDebugMsg, "guide: action t.bad failed (not done within 2000 ms)");
        state.next();
        clock.advance(GuideOverlayState::kCardMs);
        if (hangs) {
            // Stops 20 ms short of the limit, where the change must still be waiting for the
            // action.
            clock.advance(GuideOverlayState::kActionLimitMs - 20);
            QVERIFY(state.busy());
        }
        runUntilIdle(state, clock);
        QVERIFY(!state.busy());
        QCOMPARE(state.index(), 1);
        // A further move shows that the failed action left the tour usable.
        state.next();
        runUntilIdle(state, clock);
        QCOMPARE(state.index(), 2);
        // Finished by hand, since destroying an unfinished QPromise cancels its future.
        never->finish();
    }

    void escapeClosesEvenDuringAStepChange()
    {
        Fixture fx;
        auto pending = std::make_shared<QPromise<void>>();
        pending->start();
        fx.action("t.slow", [pending] { return pending->future(); });
        fx.action("t.after1");
        ManualClock clock;
        GuideStep second = step({});
        second.before = "t.slow";
        second.after = "t.after1";
        GuideOverlayState state(tourOf({step({}), second, step({})}), clock);
        QSignalSpy done(&state, &GuideOverlayState::done);
        openAndSettle(state, clock);
        state.next();
        clock.advance(GuideOverlayState::kCardMs + 20); // waiting on t.slow now
        QVERIFY(state.busy());
        state.keyPressed(Qt::Key_Escape, false);
        clock.advance(GuideOverlayState::kAppearMs);
        // The closing waits for the pending `before` action, even after the time for fading out
        // has passed.
        QCOMPARE(done.count(), 0);
        pending->finish();
        // Retries while the event loop runs, because the news of the finished future may be
        // delivered through it.
        QTRY_COMPARE(done.count(), 1);
        // Runs past the 2000 ms action limit, so a late timeout of "t.slow" would show up as a
        // second done().
        clock.advance(3000);
        QCoreApplication::processEvents();
        QCOMPARE(done.count(), 1);
        // The `after` of step 1 runs although its `before` was still pending when Escape came, and
        // it runs once.
        QCOMPARE(fx.log, (QStringList{"t.slow", "t.after1"}));
        QCOMPARE(state.index(), 1);
    }

    void theSkipButtonClosesDuringTheOpening()
    {
        Fixture fx;
        fx.action("t.after0");
        ManualClock clock;
        GuideStep first = step({});
        first.after = "t.after0";
        GuideOverlayState state(tourOf({first, step({})}), clock);
        QSignalSpy done(&state, &GuideOverlayState::done);
        state.setWindowSize(QSizeF(800, 600));
        state.open();
        // A step without target settles for 240 ms, so at 100 ms the opening is still under way.
        clock.advance(100); // settling
        state.close();
        clock.advance(2000);
        QCOMPARE(done.count(), 1);
        // The first step's `after` runs even though its opening never finished.
        QCOMPARE(fx.log, QStringList{"t.after0"});
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its generated moc code has to be included
// after it.
QTEST_MAIN(TestGuideOverlayState)
#include "tst_guide_overlay_state.moc"
