/*
 * Drives the tray's fitting through drags, taps, layouts and scroll reports, and checks what it
 * asks of its host: a height, a detent or a close. The host here records the asks and does not act
 * on them unless a test gives it a callback, so a test plays the host's part by laying the next
 * frame itself. Time and frames are manual too: the clock moves only when advanced, and a queued
 * fit runs only when the scheduler is told that a frame is done.
 */
#include "features/quran/tray/ayah_tray_cards.h"
#include "features/quran/tray/ayah_tray_fitting.h"
#include "features/quran/tray/ayah_tray_state.h"

#include "core/async/clock.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/schedule/frame_scheduler.h"
#include "data/quran_notes/quran_notes_repository.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <functional>
#include <memory>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// A host that notes each request in order. Nothing changes in the tray as a result, which lets a
// test decide whether, when and how a request is answered.
class FittingHost : public AyahTrayHost
{
public:
    // Tests turn this off to stand for a tray that cannot be made taller.
    bool hasWantHeight() const override { return wants; }
    void wantHeight(std::optional<double> height) override
    {
        asked << height.value_or(-1);
        // Runs inside the ask, so a callback that lays a new frame re-enters the fitting before
        // wantHeight has returned.
        if (onAsk)
            onAsk(height);
    }
    bool hasDetent() const override { return true; }
    void detent(int detent, bool above) override
    {
        detents << detent;
        lastAbove = above;
    }
    void close() override { ++closes; }

    bool wants = true;
    QList<double> asked; // -1: the hold released
    QList<int> detents;
    bool lastAbove = false;
    int closes = 0;
    std::function<void(std::optional<double>)> onAsk;
};

// A frame at rest: the planned, current and base heights are all the same, so no height change is
// under way. An empty tallest means the frame sets no such limit, and a default dock is enough to
// mark the frame as docked.
AyahTrayFrame fittingFrame(double card, bool above = false, std::optional<double> tallest = 600.0, bool docked = false)
{
    AyahTrayFrame f;
    f.cardHeight = card;
    f.cardHeightNow = card;
    f.baseHeight = card;
    f.tallestHeight = tallest;
    f.cardAbove = above;
    if (docked)
        f.dock = AyahTrayDock{};
    return f;
}

// Member order matters: the tray and the fitting hold on to the content, host, clock and
// scheduler, so those are declared first, built first and destroyed last.
struct FittingRig
{
    FittingRig()
        : tray(host, &content)
        , fitting(tray, host, clock, scheduler)
    {
        AyahTrayInputs in;
        in.surah = 2;
        in.ayah = 255;
        in.areaSize = QSizeF(500, 900);
        tray.setCardToolCount(8);
        tray.setInputs(in);
    }
    // Stands for the view reporting a finished layout. Tests call it before a gesture, since the
    // fitting takes the detent, the side of the ayah and the heights from here.
    void lay(const AyahTrayFrame& frame, int detent = 1) { fitting.takeLayout(frame, true, detent); }

    EmptyTrayStudyContent content;
    FittingHost host;
    ManualClock clock;
    FrameScheduler scheduler{clock};
    AyahTrayState tray;
    AyahTrayFitting fitting;
};

} // namespace

class TstAyahTrayFitting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
        QuranNotesRepository::installSharedForTesting(std::make_unique<QuranNotesRepository>(u":memory:"_s));
    }
    void cleanupTestCase() { QuranNotesRepository::installSharedForTesting(nullptr); }
    // Runs before each test and each data row. The cards and the exit values are shared by the
    // whole process, so without this a dismissal in one row would leave its speed to the next.
    void init()
    {
        AyahTrayCards::resetForTesting();
        AyahTrayExit::docked() = false;
        AyahTrayExit::velocity() = 0;
    }

    void grabberEndChoosesTheDetent_data()
    {
        QTest::addColumn<int>("detent");
        QTest::addColumn<bool>("above");
        QTest::addColumn<double>("drag");     // down positive
        QTest::addColumn<double>("velocity"); // down positive
        QTest::addColumn<int>("next");        // -1: no detent asked
        QTest::addColumn<bool>("dismissed");
        // A tray below the ayah grows upwards.
        QTest::newRow("50 px slow steps up") << 1 << false << -50.0 << 0.0 << 2 << false;
        // Distance and speed both count: 40 px steps at 600 px/s but, as the next row shows, not
        // at 100, while 50 px steps with no speed at all.
        QTest::newRow("40 px at 600 px/s steps up") << 1 << false << -40.0 << -600.0 << 2 << false;
        QTest::newRow("40 px slow stays") << 1 << false << -40.0 << -100.0 << -1 << false;
        // Detent 2 is the largest, so a grow there asks for nothing, however fast.
        QTest::newRow("a grow at 2 keeps 2") << 2 << false << -100.0 << -900.0 << -1 << false;
        QTest::newRow("a shrink at 1 steps down") << 1 << false << 60.0 << 0.0 << 0 << false;
        // Detent 0 is the smallest: a shrinking flick has no detent left to go to and closes the
        // tray.
        QTest::newRow("a shrinking flick at 0 dismisses") << 0 << false << 10.0 << 900.0 << -1 << true;
        // Above the ayah the signs turn round: the same +60 that shrank the tray two rows up now
        // grows it from 0 to 1.
        QTest::newRow("above the ayah, down grows") << 0 << true << 60.0 << 0.0 << 1 << false;
        QTest::newRow("above the ayah, an upward flick at 0 dismisses") << 0 << true << -5.0 << -700.0 << -1 << true;
    }
    void grabberEndChoosesTheDetent()
    {
        QFETCH(int, detent);
        QFETCH(bool, above);
        QFETCH(double, drag);
        QFETCH(double, velocity);
        QFETCH(int, next);
        QFETCH(bool, dismissed);
        FittingRig rig;
        rig.lay(fittingFrame(260, above), detent);
        rig.fitting.onGrabberDrag(drag);
        QVERIFY(rig.fitting.dragging());
        rig.fitting.onGrabberEnd(velocity);
        QVERIFY(!rig.fitting.dragging());
        QCOMPARE(rig.host.detents, next < 0 ? QList<int>{} : QList<int>{next});
        if (next >= 0)
            QCOMPARE(rig.host.lastAbove, above);
        QCOMPARE(rig.host.closes, dismissed ? 1 : 0);
        // A release is pending even when the detent stays, as the tray still has to settle from
        // where the finger left it. Only a dismissal leaves none.
        QCOMPARE(rig.fitting.releasePending(), !dismissed);
        QCOMPARE(rig.fitting.dragOffset(), 0.0);
        // A grabber gesture marks the shown page as sized by hand whatever its outcome; here that
        // is page 0, as the test never turns the card.
        QCOMPARE(rig.fitting.handSizedPage(), std::optional<int>(0));
    }

    void dockedDismissalLeavesWithTheFling_data()
    {
        QTest::addColumn<bool>("docked");
        QTest::addColumn<bool>("above");
        QTest::addColumn<double>("exitVelocity");
        QTest::newRow("docked") << true << false << 1200.0;
        QTest::newRow("floating") << false << false << 0.0;
        QTest::newRow("above the ayah") << true << true << 0.0;
    }
    void dockedDismissalLeavesWithTheFling()
    {
        QFETCH(bool, docked);
        QFETCH(bool, above);
        FittingRig rig;
        // The docked state is set twice, in the shared exit values and in the frame laid next, and
        // the two have to agree.
        AyahTrayExit::docked() = docked;
        rig.lay(fittingFrame(260, above, 600.0, docked), 0);
        // The direction that shrinks the tray: downwards below the ayah, upwards above it. Each
        // row is thus a dismissal from detent 0, and only the way it leaves differs.
        const double down = above ? -1 : 1;
        rig.fitting.onGrabberDrag(30 * down);
        rig.fitting.onGrabberEnd(1200 * down);
        QCOMPARE(rig.host.closes, 1);
        QTEST(AyahTrayExit::velocity(), "exitVelocity");
        // Only a docked dismissal leaves from where the finger let go.
        QCOMPARE(rig.fitting.dragOffset(), docked && !above ? 30.0 : 0.0);
    }

    void tapCyclesTheDetents()
    {
        FittingRig rig;
        for (int detent : {0, 1, 2}) {
            // The host only records, so each detent is laid by hand before its tap; the last tap
            // wraps from 2 back to 0.
            rig.lay(fittingFrame(260), detent);
            rig.fitting.onGrabberTap();
        }
        QCOMPARE(rig.host.detents, (QList<int>{1, 2, 0}));
    }

    void releaseSpringsWithTheFingersSpeedFor450ms()
    {
        FittingRig rig;
        rig.lay(fittingFrame(260), 1);
        rig.fitting.onGrabberDrag(-60);
        rig.fitting.onGrabberEnd(-1000);
        QVERIFY(rig.fitting.releasePending());
        // Wherever the host puts the new detent, the height change continues the finger.
        AyahTrayFrame grown = fittingFrame(460);
        // The frame that answers the release takes it up: the spring starts with the growth of 460
        // - 260 = 200 px and the finger's speed. The upward -1000 becomes +1000 because this tray
        // grows upwards.
        rig.lay(grown, 2);
        QVERIFY(!rig.fitting.releasePending());
        QCOMPARE(rig.fitting.motionNow(), AyahTraySpringCurve::from(200, 1000));
        // Checks both sides of the limit: at 449 ms the finger's spring still holds, and one more
        // millisecond brings back the resting curve.
        rig.clock.advance(449);
        QCOMPARE(rig.fitting.motionNow(), AyahTraySpringCurve::from(200, 1000));
        rig.clock.advance(1);
        QCOMPARE(rig.fitting.motionNow(), kAyahTrayRestingCurve);
    }

    void bodyOverscrollHandsTheDragOver()
    {
        FittingRig rig;
        rig.lay(fittingFrame(260), 1);
        // A pointer that never pulls past the top hands nothing over.
        rig.fitting.bodyPointerDown(100, 0);
        // The body moves but no bodyPulled follows, so ending the handoff finds no drag and asks
        // for no detent.
        rig.fitting.bodyPointerMove(80, 10);
        rig.fitting.endBodyHandoff();
        QVERIFY(!rig.fitting.dragging());
        QVERIFY(rig.host.detents.isEmpty());

        rig.fitting.bodyPointerDown(100, 100);
        // Each pull adds to the drag: six of 10 px make the offset 60, which at detent 1 is enough
        // to step down to 0.
        for (int i = 1; i <= 6; ++i) {
            rig.fitting.bodyPointerMove(100 + 10 * i, 100 + 10 * i);
            rig.fitting.bodyPulled(10);
        }
        QVERIFY(rig.fitting.dragging());
        QCOMPARE(rig.fitting.dragOffset(), 60.0);
        rig.fitting.endBodyHandoff();
        QVERIFY(!rig.fitting.dragging());
        QCOMPARE(rig.host.detents, QList<int>{0});
    }

    void toolCardAsksOnceForFiveLines()
    {
        FittingRig rig;
        // A host that replans on every ask.
        rig.host.onAsk = [&rig](std::optional<double> h) { rig.lay(fittingFrame(h ? std::min(*h, 600.0) : 260)); };
        rig.lay(fittingFrame(260));
        // The wished height is capped by the tallest the frame allows, 600 here.
        const double target = std::min(600.0, AyahTrayFitting::toolCardFloor());
        // Six fits over three pages, but a single ask: the callback has laid the tray at the
        // target by the time the first ask returns, so the later fits find it tall enough.
        for (int page = 1; page <= 3; ++page) {
            rig.tray.setCardIndex(page);
            rig.fitting.fitReadingCard();
            rig.fitting.fitReadingCard();
        }
        QCOMPARE(rig.host.asked, QList<double>{target});
        QVERIFY(rig.fitting.grewForReading());
    }

    void aTrayAlreadyTallEnoughAsksNothing()
    {
        FittingRig rig;
        // One pixel over the floor, so the tool page has no reason to ask.
        rig.lay(fittingFrame(AyahTrayFitting::toolCardFloor() + 1));
        rig.tray.setCardIndex(1);
        rig.fitting.fitReadingCard();
        QVERIFY(rig.host.asked.isEmpty());
    }

    void handSizedPageIsLeftAloneUntilAnotherShows()
    {
        FittingRig rig;
        rig.lay(fittingFrame(260));
        rig.tray.setCardIndex(1);
        // The tap marks page 1 as sized by hand, and the fit then leaves it alone although 260 px
        // was short enough to make the previous tests' tray ask.
        rig.fitting.onGrabberTap();
        rig.fitting.fitReadingCard();
        QVERIFY(rig.host.asked.isEmpty());
        rig.tray.setCardIndex(2);
        rig.fitting.fitReadingCard();
        QCOMPARE(rig.host.asked.size(), 1);
        // Showing another page clears the mark as well as allowing the ask.
        QCOMPARE(rig.fitting.handSizedPage(), std::nullopt);
    }

    void eightCardReleasesAGrowthOnlyWhileItHasNotAsked_data()
    {
        QTest::addColumn<bool>("eightAskedFirst");
        QTest::addColumn<bool>("docked");
        QTest::addColumn<QList<double>>("asks");
        // The tool card asks for its floor; back on the first card with 200 px to spare:
        QTest::newRow("never asked: released") << false << false << QList<double>{-2, -1};
        // The negative numbers are codes: -2 is the tool card's floor, -3 the first card's own ask
        // and -1 a released hold. The floor is computed, so the table cannot hold its value.
        QTest::newRow("asked, docked: the smaller height") << true << true << QList<double>{-3, -2, 261};
        QTest::newRow("asked, beside the ayah: kept") << true << false << QList<double>{-3, -2};
    }
    void eightCardReleasesAGrowthOnlyWhileItHasNotAsked()
    {
        QFETCH(bool, eightAskedFirst);
        QFETCH(bool, docked);
        QFETCH(QList<double>, asks);
        FittingRig rig;
        const double floor = std::min(600.0, AyahTrayFitting::toolCardFloor());
        QList<double> expected;
        // Turns the codes into heights. The 401 is the 260 px tray plus the 140 px hidden plus 1.
        for (double a : asks)
            expected << (a == -2 ? floor : a == -3 ? 401.0 : a);
        if (eightAskedFirst) {
            // The first card with 140 px hidden asks to show them.
            rig.lay(fittingFrame(260, false, 600.0, docked));
            // The card's content comes first and the room it has second: 400 in 260 leaves 140
            // hidden.
            rig.fitting.setEightMeasure(400, 260);
            rig.fitting.fitReadingCard();
        }
        // Lays 260 again, as if the host had not granted the first ask, so that the tool page
        // still finds the tray short and asks for its floor.
        rig.lay(fittingFrame(260, false, 600.0, docked));
        rig.tray.setCardIndex(1);
        rig.fitting.fitReadingCard();
        // Plays the host's answer to the tool page, a tray grown to 460.
        rig.lay(fittingFrame(460, false, 600.0, docked));
        rig.tray.setCardIndex(0);
        // Content of 260 in 460 leaves 200 spare. Docked, the last ask is therefore 460 - 200 + 1
        // = 261; beside the ayah the height is kept and nothing more is asked.
        rig.fitting.setEightMeasure(260, 460);
        rig.fitting.fitReadingCard();
        QCOMPARE(rig.host.asked, expected);
    }

    void selfSizedToolPageFitsItself()
    {
        FittingRig rig;
        AyahTrayFrame frame = fittingFrame(240, false, std::nullopt);
        // A self-sizing frame changes its own height: the fitting keeps a fit height and asks for
        // a rebuild, where it would otherwise ask the host.
        frame.selfSizing = true;
        frame.fitMaxHeight = 500;
        rig.lay(frame);
        QSignalSpy rebuilds(&rig.fitting, &AyahTrayFitting::rebuildRequested);
        rig.tray.setCardIndex(1);
        rig.fitting.fitReadingCard();
        // The floor, but never less than the present 240 nor more than the 500 the frame allows.
        const double wanted = std::min(500.0, std::max(240.0, AyahTrayFitting::toolCardFloor()));
        QCOMPARE(rig.fitting.fitHeight(), wanted);
        QCOMPARE(rebuilds.count(), 1);
        QVERIFY(rig.fitting.selfCanGrow() == false || rig.fitting.fitGrown());
        // The layout kept its own height: the fit grows it once.
        rig.fitting.fitReadingCard();
        // No new layout came between the two fits, so the second takes the first as not followed
        // and grows it. The third changes nothing, which keeps rebuilds from repeating without
        // end.
        QVERIFY(rig.fitting.fitGrown());
        QCOMPARE(rebuilds.count(), 2);
        rig.fitting.fitReadingCard();
        QCOMPARE(rebuilds.count(), 2);
        // Back on the first card off a spread the fit goes.
        rig.tray.setCardIndex(0);
        rig.fitting.fitReadingCard();
        // The fit height belongs to the tool page and is dropped on return. Through all of this
        // the host was never asked.
        QCOMPARE(rig.fitting.fitHeight(), std::nullopt);
        QVERIFY(rig.host.asked.isEmpty());
    }

    void scrollMetricsScheduleOnlyShallowerOrChanged()
    {
        FittingRig rig;
        rig.lay(fittingFrame(260));
        auto reported = [&rig](int depth, double viewport) {
            rig.fitting.recordScrollMetrics(1, depth, viewport);
            // Read before the frame is done, because frameDone runs the queued fit and leaves the
            // next report a clean start.
            const bool scheduled = rig.fitting.fitScheduled();
            rig.scheduler.frameDone();
            return scheduled;
        };
        QVERIFY(reported(1, 300));
        QVERIFY(!reported(1, 300.5));
        // The comparison is with the 300 that last scheduled a fit, not with the 300.5 that was
        // passed over: 301 is a whole pixel from the first but only half a pixel from the second.
        QVERIFY(reported(1, 301));
        // A deeper scroller is ignored even though its viewport differs widely; the shallower one
        // in the next check takes over.
        QVERIFY(!reported(2, 100));
        QVERIFY(reported(0, 290));
    }

    void aQueuedFitNeverTouchesAClosedTray()
    {
        FittingRig rig;
        rig.lay(fittingFrame(260));
        rig.tray.setCardIndex(1);
        rig.fitting.scheduleFit();
        rig.fitting.scheduleFit();
        // A second request joins the fit already queued.
        QCOMPARE(rig.scheduler.pendingCount(), 1);
        // The tray closes while its fit still waits, so the frame that follows must find nothing
        // to do.
        rig.tray.dispose();
        rig.scheduler.frameDone();
        QVERIFY(rig.host.asked.isEmpty());

        // A fitting that goes with its fit queued leaves nothing behind.
        FittingHost host;
        auto fitting = std::make_unique<AyahTrayFitting>(rig.tray, host, rig.clock, rig.scheduler);
        fitting->scheduleFit();
        // The scheduler outlives this fitting, so the queued fit must not reach back into it once
        // it is destroyed.
        fitting.reset();
        rig.scheduler.frameDone();
        QVERIFY(host.asked.isEmpty());
    }
    // The compact tafsir card (page 2 here) turns tight when fewer than five passage lines
    // fit its viewport and the tray cannot grow, and stays so until the offer moves by a
    // pixel: then the next fit decides again.
    void tafsirCardTurnsTightBelowFiveLines_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("canGrow");
        QTest::addColumn<double>("linesShort"); // the viewport: 16 + five lines less this many px
        QTest::addColumn<bool>("tight");
        QTest::newRow("a pixel short of five lines") << 2 << false << 1.0 << true;
        // Half a pixel is forgiven, so rounding in the layout does not turn the card tight.
        QTest::newRow("half a pixel short: five lines fit") << 2 << false << 0.5 << false;
        QTest::newRow("room to spare") << 2 << false << -40.0 << false;
        QTest::newRow("short, but the tray can still grow") << 2 << true << 40.0 << false;
        QTest::newRow("short, on another tool's page") << 1 << false << 40.0 << false;
    }
    void tafsirCardTurnsTightBelowFiveLines()
    {
        QFETCH(int, page);
        QFETCH(bool, canGrow);
        QFETCH(double, linesShort);
        QFETCH(bool, tight);
        FittingRig rig;
        // The host's answer decides whether the tray can grow; it is set before the frame is laid.
        rig.host.wants = canGrow;
        rig.fitting.setTafsirPageTest([](int p) { return p == 2; });
        QSignalSpy rebuilds(&rig.fitting, &AyahTrayFitting::rebuildRequested);
        QSignalSpy changes(&rig.fitting, &AyahTrayFitting::tafsirTightChanged);
        rig.lay(fittingFrame(300));
        rig.tray.setCardIndex(page);
        // The 16 px go on top of five body lines. A negative shortfall makes the viewport taller:
        // -40 gives 40 px to spare.
        const double viewport = 16 + 5 * AyahTrayState::bodyLine().lineHeight - linesShort;
        rig.fitting.setTafsirOffered(300);
        rig.fitting.recordScrollMetrics(page, 0, viewport);
        // The report only queues the fit; the card's tightness is decided when the frame is done.
        rig.scheduler.frameDone();
        QCOMPARE(rig.fitting.tafsirTight(), tight);
        QCOMPARE(changes.count(), tight ? 1 : 0);
        if (!canGrow)
            QCOMPARE(rebuilds.count(), tight ? 1 : 0);
        if (!tight)
            return;

        // Tight holds while the offer moves by less than a pixel, whatever the viewport now.
        rig.fitting.setTafsirOffered(300.6);
        // The viewport now has room for five lines, 29 px over, yet the card stays tight: the
        // offer moved by only 0.6. Deciding by the viewport alone could make the card flip back
        // and forth, as being tight itself changes the layout.
        rig.fitting.recordScrollMetrics(page, 0, viewport + 30);
        rig.scheduler.frameDone();
        QVERIFY(rig.fitting.tafsirTight());
        // A pixel more: not tight, and the next fit decides again over the new viewport.
        rig.fitting.setTafsirOffered(301.5);
        // 301.5 is measured from the 300 at which the card turned tight, a move of 1.5. From the
        // 300.6 in between it would be 0.9 and not enough.
        QVERIFY(!rig.fitting.tafsirTight());
        rig.fitting.recordScrollMetrics(page, 0, viewport);
        rig.scheduler.frameDone();
        QVERIFY(rig.fitting.tafsirTight());
        // A tray that may grow again draws the card loose; so does the next ayah.
        rig.host.wants = true;
        // Laying the frame is enough to switch here, with no scroll report and no frame done. The
        // same goes for the way back two steps on, once the tray can no longer grow.
        rig.lay(fittingFrame(300));
        QVERIFY(!rig.fitting.tafsirTight());
        rig.host.wants = false;
        rig.lay(fittingFrame(300));
        QVERIFY(rig.fitting.tafsirTight());
        rig.fitting.resetForNewAyah();
        QVERIFY(!rig.fitting.tafsirTight());
        // The six changes in turn: tight, loose at 301.5, tight again, loose when the tray may
        // grow, tight when it may not, loose for the new ayah.
        QCOMPARE(changes.count(), 6);
    }
};

QTEST_GUILESS_MAIN(TstAyahTrayFitting)
#include "tst_ayah_tray_fitting.moc"
