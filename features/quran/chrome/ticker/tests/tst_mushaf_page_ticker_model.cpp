/*
 * Drives MushafPageTickerModel through touches, taps, pager moves and cues, and checks where its
 * position ends, which pages it asks the reader to jump to and when it closes. A Rig supplies the
 * model with a manual clock, so time moves just when a test runs it and a limit can be checked one
 * millisecond before and at its end. The usual path is a drag, a release, frames until the settle
 * lands, then a look at the position and the recorded jumps. The cue timetable is checked through
 * static functions, and TickerMotion directly, without a model.
 */
#include "core/async/clock.h"
#include "core/platform/haptics.h"
#include "core/schedule/frame_scheduler.h"
#include "features/quran/chrome/ticker/mushaf_page_ticker_model.h"
#include "features/quran/chrome/ticker/ticker_motion.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <cmath>
#include <memory>

using namespace sq;

namespace {

constexpr double kPx = MushafPageTickerModel::kSpacing;
// Drags below add this to the distance they want, because the model takes the dead zone off the
// travel before it moves the position. The rows of 17.9 and -18 px must lie inside it, so a dead
// zone under 18 px would break them.
constexpr double kDead = MushafPageTickerModel::kDeadZone;

// A ticker on a manual clock whose frames come every 16 ms of that clock, measured at a
// fixed capsule in a fixed lane.
struct Rig
{
    // The order of the members matters: they are destroyed from last to first, so the spy goes
    // before the model, and the model before the scheduler and the clock it points to.
    ManualClock clock{1'000'000};
    FrameScheduler frames{clock};
    bool reduced = false;
    int clicks = 0;
    std::unique_ptr<MushafPageTickerModel> model;
    std::unique_ptr<QSignalSpy> jumps;

    explicit Rig(int page = 10, bool reducedMotion = false)
        : reduced(reducedMotion)
    {
        MushafPageTickerModel::Ports ports;
        ports.clock = &clock;
        ports.frames = &frames;
        ports.reducedMotion = [this] { return reduced; };
        ports.measure = [](QRectF* capsule) {
            *capsule = QRectF(100, 500, 200, 38);
            // The lane is 360 wide, which is the width the ruler tap test passes, with its centre
            // at 180.
            return std::optional<TickerLane>(TickerLane{QRectF(20, 495, 360, 48), 4, 4});
        };
        model = std::make_unique<MushafPageTickerModel>(std::move(ports));
        model->setPage(page);
        // Created after setPage, so the jump list starts empty whatever setting the first page
        // does.
        jumps = std::make_unique<QSignalSpy>(model.get(), &MushafPageTickerModel::jumpRequested);
        // The sink is shared by the whole process and captures this rig. The rig built last
        // receives the clicks, and the destructor of any rig clears the sink, so clicks can be
        // counted reliably with just one rig alive.
        Haptics::setSink([this](HapticKind) { ++clicks; });
        // Two frames pass here, so work left over from the setup does not fall into the first step
        // of a test.
        run(32);
    }
    ~Rig() { Haptics::setSink({}); }

    void run(qint64 ms) { clock.advance(ms); }
    // Runs frames until the settle ends (at most 3 s); the clock time then.
    qint64 runUntilLanded()
    {
        // The cap on the steps ends the loop even if the model never lands; the position check of
        // the caller then fails instead of the test hanging. The time returned lies on a 16 ms
        // step, so it can be later than the landing itself.
        for (int i = 0; i < 200 && model->settling(); ++i)
            run(16);
        return clock.nowMs();
    }
    // A finger down on the capsule, a drag of dx in steps of at most 6 px.
    void dragBy(double dx)
    {
        model->pointerDown();
        model->dragStart();
        // A dx of 17.9 gives 3 steps of about 5.97 px. A dx of 0 still gives one step, so a drag
        // that does not move also sends an update.
        const int steps = std::max(1, int(std::ceil(std::abs(dx) / 6)));
        for (int i = 0; i < steps; ++i) {
            run(8);
            model->dragUpdate(dx / steps);
        }
    }
    // The finger's up comes before the drag recogniser's end, as on the screen.
    void releaseAt(double pxPerSec)
    {
        model->pointerUp();
        model->dragEnd(pxPerSec);
    }
    QList<int> jumped() const
    {
        QList<int> out;
        for (const QList<QVariant>& args : *jumps)
            out.append(args.at(0).toInt());
        return out;
    }
};

// The first event is a Sajda and the later ones are Divisions; 0 gives a cue with no events, which
// the model must not play.
PageCue cueOf(int events)
{
    PageCue cue;
    cue.page = 10;
    cue.surahName = QStringLiteral("البقرة");
    for (int i = 0; i < events; ++i)
        cue.events.append(PageCueEvent{i == 0 ? PageCueKind::Sajda : PageCueKind::Division,
                                       QStringLiteral("الحزب %1").arg(i + 1), 2, 10 + i});
    return cue;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot once for each row that the slot of the
// same name ending in _data adds. The pairs must keep matching names, or the rows are lost.
class TestMushafPageTickerModel : public QObject
{
    Q_OBJECT

private slots:
    void touchInsideDeadZoneClosesAfterLiftWithoutJump_data();
    void touchInsideDeadZoneClosesAfterLiftWithoutJump();
    void dragPastAnEndStretchesAndSettlesOnIt_data();
    void dragPastAnEndStretchesAndSettlesOnIt();
    void releaseSettlesWithItsTimeConstant_data();
    void releaseSettlesWithItsTimeConstant();
    void landingOnCurrentPageMakesNoJumpAndClosesAfter900ms();
    void landingSpringsBackUnlessTheReaderArrives_data();
    void landingSpringsBackUnlessTheReaderArrives();
    void rulerTapSettlesOnTheTappedPage_data();
    void rulerTapSettlesOnTheTappedPage();
    void openPanelFollowsThePager_data();
    void openPanelFollowsThePager();
    void newPageDuringDragIsNotApplied();
    void scrubClicksAndPreviewsEachNewPageOnce();
    void cueLastsItsLength_data();
    void cueLastsItsLength();
    void cueEventsFollowTheirTimes_data();
    void cueEventsFollowTheirTimes();
    void cueIsNotPlayedWithoutEventsOrWhileOpen();
    void leavingClosesAtOnceWithoutLanding_data();
    void leavingClosesAtOnceWithoutLanding();
    void reducedMotionSetsEveryValueAtOnce();
    void tickerOpenSpansOpeningToEndOfClosing();
    void accessibilityStepsStayInsideTheBook_data();
    void accessibilityStepsStayInsideTheBook();
    void headlessCallsScrubLikeTouches_data();
    void headlessCallsScrubLikeTouches();
    void motionDoesNotDependOnFrameRate_data();
    void motionDoesNotDependOnFrameRate();
};

void TestMushafPageTickerModel::touchInsideDeadZoneClosesAfterLiftWithoutJump_data()
{
    QTest::addColumn<double>("dx");
    QTest::addColumn<bool>("drags");
    QTest::newRow("tap") << 0.0 << false;
    QTest::newRow("still drag") << 0.0 << true;
    QTest::newRow("10 px") << 10.0 << true;
    QTest::newRow("17.9 px") << 17.9 << true;
    QTest::newRow("-18 px") << -18.0 << true;
}

void TestMushafPageTickerModel::touchInsideDeadZoneClosesAfterLiftWithoutJump()
{
    QFETCH(double, dx);
    QFETCH(bool, drags);
    Rig rig(100);
    if (drags) {
        rig.dragBy(dx);
        // Travel inside the dead zone does not engage the scrub, so the lift counts as a plain tap
        // and the position stays on 100.
        QVERIFY(!rig.model->engaged());
        rig.releaseAt(0);
    } else {
        rig.model->pointerDown();
        rig.model->pointerUp();
    }
    QVERIFY(rig.model->expanded());
    QCOMPARE(rig.model->previewPage(), std::optional<int>(100));
    // The panel stays for 2600 ms after the lift: still expanded at 2599, closing at 2600. This is
    // longer than the 900 ms after a landing, since here no page was chosen.
    rig.run(2599);
    QVERIFY(rig.model->expanded());
    rig.run(1);
    QVERIFY(!rig.model->expanded());
    // Closing is a motion of its own, so the open value, tickerOpen and the preview page are
    // checked after it has had time to finish.
    rig.run(1500);
    QCOMPARE(rig.model->openValue(), 0.0);
    QVERIFY(!rig.model->tickerOpen());
    QCOMPARE(rig.model->previewPage(), std::nullopt);
    QCOMPARE(rig.model->position(), 100.0);
    QVERIFY(rig.jumped().isEmpty());
}

void TestMushafPageTickerModel::dragPastAnEndStretchesAndSettlesOnIt_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<double>("dx");
    QTest::addColumn<int>("end");
    QTest::newRow("below 1 from 1") << 1 << -4000.0 << 1;
    QTest::newRow("below 1 from 3") << 3 << -4000.0 << 1;
    QTest::newRow("past 602 from 602") << 602 << 4000.0 << 602;
    QTest::newRow("past 602 from 598") << 598 << 4000.0 << 602;
}

void TestMushafPageTickerModel::dragPastAnEndStretchesAndSettlesOnIt()
{
    QFETCH(int, page);
    QFETCH(double, dx);
    QFETCH(int, end);
    Rig rig(page);
    double lowest = 1e9, highest = -1e9;
    rig.model->pointerDown();
    rig.model->dragStart();
    // 400 updates of 10 px each, much more travel than the few pages left, so the drag runs hard
    // against the end.
    for (int i = 0; i < 400; ++i) {
        rig.run(4);
        rig.model->dragUpdate(dx / 400);
        lowest = std::min(lowest, rig.model->position());
        highest = std::max(highest, rig.model->position());
    }
    // The position may pass an end, but by less than 0.9 page: it stays above 0.1 and below 602.9.
    // The third check makes sure that it does stretch and is not simply stopped at the end.
    QVERIFY(lowest > 1 - 0.9);
    QVERIFY(highest < 602 + 0.9);
    QVERIFY(dx < 0 ? lowest < 1 : highest > 602);
    rig.releaseAt(0);
    rig.runUntilLanded();
    QCOMPARE(rig.model->position(), double(end));
    // From 1 or 602 the settle returns to the page the reader already shows, so no jump is asked
    // for; from 3 or 598 there is exactly one.
    QCOMPARE(rig.jumped(), end == page ? QList<int>{} : QList<int>{end});
}

// The destinations fit the release point plus about 0.12 s of travel at the release velocity,
// rounded to a page: 10.2 - 40 × 0.12 = 5.4 gives 5. The time constant is the way left divided by
// the velocity, so the settle starts at the speed of the finger. When the destination lies behind
// the motion, or the motion is slow, it is 0.085 instead.
void TestMushafPageTickerModel::releaseSettlesWithItsTimeConstant_data()
{
    QTest::addColumn<double>("offset");      // pages past 10 at release
    QTest::addColumn<double>("velocity");    // pages per second
    QTest::addColumn<int>("destination");
    QTest::addColumn<double>("tau");
    QTest::newRow("behind the motion") << 0.3 << 0.6 << 10 << 0.085;
    QTest::newRow("slow") << 0.3 << 0.5 << 10 << 0.085;
    // Destination and motion agree here, and 0.3 / 0.4 would be 0.75, yet 0.085 is expected
    // because the release is slow.
    QTest::newRow("slow backwards") << 0.3 << -0.4 << 10 << 0.085;
    // 0.8 page left at 8 pages per second gives 0.8 / 8 = 0.1.
    QTest::newRow("with the motion") << 0.2 << 8.0 << 11 << 0.1;
    QTest::newRow("against the projection") << 0.2 << 2.0 << 10 << 0.085;
    // 10.4 + 0.12 = 10.52 rounds to 11. The way left is 0.6 page, and 0.6 / 1 is cut to the upper
    // limit of 0.22.
    QTest::newRow("clamped up") << 0.4 << 1.0 << 11 << 0.22;
    // 10.2 + 12 = 22.2 rounds to 22, and 11.8 / 100 = 0.118 is used as it is.
    QTest::newRow("clamped down") << 0.2 << 100.0 << 22 << 0.118;
    // 5.2 pages back at 40 pages per second gives 0.13; the signs of way and velocity agree, so
    // the quotient is positive.
    QTest::newRow("fling back") << 0.2 << -40.0 << 5 << 0.13;
}

void TestMushafPageTickerModel::releaseSettlesWithItsTimeConstant()
{
    QFETCH(double, offset);
    QFETCH(double, velocity);
    QFETCH(int, destination);
    QFETCH(double, tau);
    Rig rig(10);
    rig.dragBy(kDead + offset * kPx);
    // The drag adds up many rounded steps, hence a tolerance instead of an exact match.
    QVERIFY(std::abs(rig.model->position() - (10 + offset)) < 1e-9);
    rig.releaseAt(velocity * kPx);
    QVERIFY(rig.model->settling());
    QCOMPARE(rig.model->target(), double(destination));
    QVERIFY(std::abs(rig.model->lastSettleTau() - tau) < 1e-9);
    const qint64 start = rig.clock.nowMs();
    const qint64 landed = rig.runUntilLanded();
    // Done under 0.01 page: τ·ln(|Δ| / 0.01), to the frame.
    const double delta = std::abs(destination - (10 + offset));
    // The distance shrinks as e^(-t/τ), which gives the formula. For 0.8 page and τ = 0.1 it is
    // 0.1 × ln 80, about 438 ms. Two frames of tolerance cover the frame grid and the 16 ms steps
    // of runUntilLanded.
    QVERIFY(std::abs(double(landed - start) - 1000 * tau * std::log(delta / 0.01)) <= 32);
    QCOMPARE(rig.model->position(), double(destination));
    QCOMPARE(rig.jumped(), destination == 10 ? QList<int>{} : QList<int>{destination});
}

void TestMushafPageTickerModel::landingOnCurrentPageMakesNoJumpAndClosesAfter900ms()
{
    Rig rig(10);
    rig.dragBy(kDead + 0.3 * kPx);
    rig.releaseAt(0);
    rig.runUntilLanded();
    QCOMPARE(rig.model->previewPage(), std::optional<int>(10));
    // Nothing was asked of the reader, so there is no arrival to wait for; the 900 ms below just
    // keep the landed page visible before closing.
    QVERIFY(!rig.model->pendingPage());
    rig.run(899);
    QVERIFY(rig.model->expanded());
    rig.run(1);
    QVERIFY(!rig.model->expanded());
    QVERIFY(rig.jumped().isEmpty());
}

void TestMushafPageTickerModel::landingSpringsBackUnlessTheReaderArrives_data()
{
    QTest::addColumn<bool>("arrives");
    QTest::newRow("reader arrives") << true;
    QTest::newRow("reader does not arrive") << false;
}

void TestMushafPageTickerModel::landingSpringsBackUnlessTheReaderArrives()
{
    QFETCH(bool, arrives);
    Rig rig(10);
    rig.dragBy(kDead + 2 * kPx);
    rig.releaseAt(0);
    rig.runUntilLanded();
    QCOMPARE(rig.jumped(), QList<int>{12});
    QCOMPARE(rig.model->pendingPage(), std::optional<int>(12));
    QCOMPARE(rig.model->state(), MushafPageTickerModel::LandingPending);
    // The wait for the reader is 900 ms in all, split as 400, 499 and 1. An arrival at 400 ends it
    // early, while without one page 12 is still pending at 899 and given up at 900.
    rig.run(400);
    if (arrives)
        rig.model->setPage(12);
    rig.run(499);
    QCOMPARE(rig.model->pendingPage(), arrives ? std::nullopt : std::optional<int>(12));
    rig.run(1);
    QVERIFY(!rig.model->pendingPage());
    if (!arrives) {
        QCOMPARE(rig.model->positionMotion(), TickerMotion::Kind::Spring);
        QCOMPARE(rig.model->previewPage(), std::optional<int>(10));
    }
    rig.run(1500);
    QCOMPARE(rig.model->position(), arrives ? 12.0 : 10.0);
    QVERIFY(!rig.model->expanded());
    // Springing back to 10 must not ask for another jump, or the reader would be sent to the page
    // it never left.
    QCOMPARE(rig.jumped(), QList<int>{12});
}

void TestMushafPageTickerModel::rulerTapSettlesOnTheTappedPage_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("destination");
    // Pages grow towards the left, so a tap 3 spacings left of the centre means 10 + 3 = 13. To
    // the right they fall: 10 - 2.4 = 7.6 rounds to 8, and 10 - 40 is held at 1.
    QTest::newRow("left of centre goes forward") << 180.0 - 3 * kPx << 13;
    QTest::newRow("right of centre goes back") << 180.0 + 2.4 * kPx << 8;
    QTest::newRow("centre stays") << 183.0 << 10;
    QTest::newRow("far right stops at 1") << 180.0 + 40 * kPx << 1;
}

void TestMushafPageTickerModel::rulerTapSettlesOnTheTappedPage()
{
    QFETCH(double, x);
    QFETCH(int, destination);
    Rig rig(10);
    rig.model->open();
    rig.model->rulerTap(x, 360);
    QCOMPARE(rig.model->target(), double(destination));
    // A tap has no release velocity to match, so it settles with the same 0.085 as a slow release.
    QVERIFY(std::abs(rig.model->lastSettleTau() - 0.085) < 1e-9);
    rig.runUntilLanded();
    QCOMPARE(rig.model->position(), double(destination));
    QCOMPARE(rig.jumped(), destination == 10 ? QList<int>{} : QList<int>{destination});
}

void TestMushafPageTickerModel::openPanelFollowsThePager_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<double>("pager");
    QTest::addColumn<int>("motion");
    QTest::addColumn<double>("rest");
    // A fractional pager position is a swipe under way and is followed with a short ease. A whole
    // page, even the next one, or a far one is reached by a spring. With the panel closed there is
    // no motion and the value is rounded, 10.5 to 11.
    QTest::newRow("swipe eases") << true << 10.4 << int(TickerMotion::Kind::Ease) << 10.4;
    QTest::newRow("swipe back eases") << true << 9.2 << int(TickerMotion::Kind::Ease) << 9.2;
    QTest::newRow("whole page springs") << true << 11.0 << int(TickerMotion::Kind::Spring) << 11.0;
    QTest::newRow("far springs") << true << 40.0 << int(TickerMotion::Kind::Spring) << 40.0;
    QTest::newRow("closed sets rounded") << false << 10.5 << int(TickerMotion::Kind::None) << 11.0;
}

void TestMushafPageTickerModel::openPanelFollowsThePager()
{
    QFETCH(bool, open);
    QFETCH(double, pager);
    QFETCH(int, motion);
    QFETCH(double, rest);
    Rig rig(10);
    if (open) {
        rig.model->open();
        rig.run(600);
    }
    rig.model->setPagerPosition(pager);
    QCOMPARE(int(rig.model->positionMotion()), motion);
    if (motion == int(TickerMotion::Kind::Ease)) {
        // The ease is still under way after 80 ms and must have arrived by 120 ms.
        rig.run(80);
        QVERIFY(rig.model->position() != rest);
        rig.run(40);
        QCOMPARE(rig.model->position(), rest);
    }
    rig.run(1500);
    QVERIFY(std::abs(rig.model->position() - rest) < 1e-9);
    // Following the pager must never ask for a jump, since the reader is the one moving.
    QVERIFY(rig.jumped().isEmpty());
}

void TestMushafPageTickerModel::newPageDuringDragIsNotApplied()
{
    Rig rig(10);
    rig.dragBy(kDead + 2 * kPx);
    // While the finger is down the drag owns the position: page 30 changes neither the position
    // nor the preview, and the release still lands on 12 and asks for it.
    rig.model->setPage(30);
    rig.run(100);
    QCOMPARE(rig.model->position(), 12.0);
    QCOMPARE(rig.model->previewPage(), std::optional<int>(12));
    rig.releaseAt(0);
    rig.runUntilLanded();
    QCOMPARE(rig.model->position(), 12.0);
    QCOMPARE(rig.jumped(), QList<int>{12});
}

void TestMushafPageTickerModel::scrubClicksAndPreviewsEachNewPageOnce()
{
    Rig rig(10);
    QSignalSpy previews(rig.model.get(), &MushafPageTickerModel::previewPageChanged);
    rig.dragBy(kDead + 3.2 * kPx); // 10 → 13.2: pages 11, 12, 13
    // The previewed page is the rounded position, so 13.2 has passed three page changes. Opening
    // announces page 10 as a preview but makes no click, hence 3 clicks against 4 previews.
    QCOMPARE(rig.clicks, 3);
    QCOMPARE(previews.count(), 4); // 10 on opening, then each page
    // A tenth of a pixel stays on page 13, so an update without a new page must not announce it
    // again.
    rig.model->dragUpdate(0.1);
    QCOMPARE(previews.count(), 4);
}

void TestMushafPageTickerModel::cueLastsItsLength_data()
{
    QTest::addColumn<int>("events");
    QTest::addColumn<qint64>("length");
    // The length is a lead of 150 ms, 2600 ms for each event and 600 ms at the end: 150 + 2600 +
    // 600 = 3350, and 150 + 3 × 2600 + 600 = 8550.
    QTest::newRow("one event") << 1 << qint64(3350);
    QTest::newRow("three events") << 3 << qint64(8550);
}

void TestMushafPageTickerModel::cueLastsItsLength()
{
    QFETCH(int, events);
    QFETCH(qint64, length);
    Rig rig(10);
    QCOMPARE(MushafPageTickerModel::cueLengthMs(events), length);
    rig.model->setCue(cueOf(events));
    QVERIFY(rig.model->cuePlaying());
    QCOMPARE(rig.model->state(), MushafPageTickerModel::CuePlaying);
    QVERIFY(rig.model->overlayShown());
    // The last 250 ms fade out evenly, so 20 ms before the end the opacity is near 20 / 250 =
    // 0.08. The last frame may be some milliseconds older and thus a little higher, still under
    // 0.1.
    rig.run(length - 20);
    QVERIFY(rig.model->cuePlaying());
    QVERIFY(rig.model->cueOpacity() > 0 && rig.model->cueOpacity() < 0.1);
    rig.run(40);
    QVERIFY(!rig.model->cuePlaying());
    QCOMPARE(rig.model->state(), MushafPageTickerModel::Closed);
}

void TestMushafPageTickerModel::cueEventsFollowTheirTimes_data()
{
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<int>("events");
    QTest::addColumn<int>("shown");
    QTest::addColumn<double>("opacity");
    // The index is the number of whole 2600 ms slots since the lead of 150 ms, and -1 means that
    // no event is shown. At 2750 one slot has passed, so 1; at 7950 three have, which is past the
    // last index of 2.
    QTest::newRow("before the lead") << qint64(149) << 3 << -1 << 1.0;
    QTest::newRow("first") << qint64(150) << 3 << 0 << 1.0;
    QTest::newRow("second") << qint64(2750) << 3 << 1 << 1.0;
    QTest::newRow("last") << qint64(7949) << 3 << 2 << 1.0;
    QTest::newRow("after the last") << qint64(7950) << 3 << -1 << 1.0;
    // 125 ms are left of the 250 ms fade, so the opacity is 0.5; in the last row 50 ms are left,
    // which gives 0.2.
    QTest::newRow("fading") << qint64(8425) << 3 << -1 << 0.5;
    QTest::newRow("one, fading") << qint64(3300) << 1 << -1 << 0.2;
}

void TestMushafPageTickerModel::cueEventsFollowTheirTimes()
{
    QFETCH(qint64, elapsed);
    QFETCH(int, events);
    QFETCH(int, shown);
    QFETCH(double, opacity);
    QCOMPARE(MushafPageTickerModel::cueEventAt(elapsed, events), shown);
    QVERIFY(std::abs(MushafPageTickerModel::cueOpacityAt(elapsed, MushafPageTickerModel::cueLengthMs(events)) - opacity)
            < 1e-9);
}

void TestMushafPageTickerModel::cueIsNotPlayedWithoutEventsOrWhileOpen()
{
    Rig rig(10);
    rig.model->setCue(cueOf(0));
    QVERIFY(!rig.model->cuePlaying());
    // Shows that this rig does play a cue with events, so the refusals before and after it come
    // from the empty cue and the open panel.
    rig.model->setCue(cueOf(2));
    QVERIFY(rig.model->cuePlaying());
    // A new page ends it.
    rig.model->setPage(11);
    QVERIFY(!rig.model->cuePlaying());
    rig.model->open();
    rig.model->setCue(cueOf(1));
    QVERIFY(!rig.model->cuePlaying());
    // Opening ends a cue that plays.
    Rig other(10);
    other.model->setCue(cueOf(1));
    other.model->open();
    QVERIFY(!other.model->cuePlaying());
}

void TestMushafPageTickerModel::leavingClosesAtOnceWithoutLanding_data()
{
    QTest::addColumn<bool>("fling");
    QTest::newRow("open idle") << false;
    QTest::newRow("settling") << true;
}

void TestMushafPageTickerModel::leavingClosesAtOnceWithoutLanding()
{
    QFETCH(bool, fling);
    Rig rig(10);
    if (fling) {
        rig.dragBy(kDead + 0.2 * kPx);
        rig.releaseAt(20 * kPx);
        rig.run(16);
        QVERIFY(rig.model->settling());
    } else {
        rig.model->open();
        rig.run(100);
    }
    // Read before leaving, because the position must end on the rounded destination of the settle
    // and not where the settle was cut off.
    const double target = rig.model->target();
    rig.model->setActive(false);
    rig.run(16);
    QVERIFY(!rig.model->expanded());
    QVERIFY(!rig.model->settling());
    QVERIFY(!rig.model->tickerOpen());
    QVERIFY(!rig.model->overlayShown());
    QCOMPARE(rig.model->openValue(), 0.0);
    QCOMPARE(rig.model->previewPage(), std::nullopt);
    QCOMPARE(rig.model->position(), double(MushafPageTickerModel::roundPage(target)));
    // 3 s outlast both closing waits, 900 and 2600 ms, so a timer still running after leaving
    // would show up here as a jump.
    rig.run(3000);
    QVERIFY(rig.jumped().isEmpty());
    // Back again: nothing plays until touched.
    rig.model->setActive(true);
    rig.run(32);
    QVERIFY(rig.model->overlayShown());
    QVERIFY(!rig.model->expanded());
}

void TestMushafPageTickerModel::reducedMotionSetsEveryValueAtOnce()
{
    Rig rig(10, true);
    rig.model->pointerDown();
    // With reduced motion the panel is fully open in the call itself, without a frame in between.
    QCOMPARE(rig.model->openValue(), 1.0);
    rig.model->dragStart();
    rig.model->dragUpdate(kDead + 0.2 * kPx);
    rig.releaseAt(30 * kPx);
    QVERIFY(!rig.model->settling());
    // 10.2 + 30 × 0.12 = 13.8 rounds to 14. The release sets it and asks for the jump at once, so
    // the 900 ms wait for the reader starts there.
    QCOMPARE(rig.model->position(), 14.0);
    QCOMPARE(rig.jumped(), QList<int>{14});
    rig.run(900);
    // The landing was not reached: the position returns at once.
    QCOMPARE(rig.model->position(), 10.0);
    QCOMPARE(rig.model->openValue(), 0.0);
    QVERIFY(!rig.model->tickerOpen());
    rig.model->open();
    rig.model->setPagerPosition(10.6);
    // The same call would ease to 10.6 with motion on; here it goes straight to the nearest page.
    QCOMPARE(rig.model->position(), 11.0);
    QVERIFY(!rig.model->positionAnimating());
}

void TestMushafPageTickerModel::tickerOpenSpansOpeningToEndOfClosing()
{
    Rig rig(10);
    QSignalSpy open(rig.model.get(), &MushafPageTickerModel::tickerOpenChanged);
    QSignalSpy needs(rig.model.get(), &MushafPageTickerModel::marksNeeded);
    rig.model->open();
    QVERIFY(rig.model->tickerOpen());
    // The marks are asked for once, at the opening.
    QCOMPARE(needs.count(), 1);
    rig.run(50);
    QVERIFY(rig.model->openValue() > 0 && rig.model->openValue() < 1);
    rig.run(1000);
    // The opening spring overshoots on its way.
    QCOMPARE(rig.model->openValue(), 1.0);
    rig.model->outsidePointerDown();
    QVERIFY(!rig.model->expanded());
    rig.run(50);
    // expanded turns false as soon as closing begins, while tickerOpen holds until the closing
    // motion ends, so whatever depends on it stays through the animation. That makes two changes
    // in all, one at the start and one at the end.
    QVERIFY(rig.model->tickerOpen());
    QVERIFY(rig.model->openValue() > 0);
    rig.run(1000);
    QVERIFY(!rig.model->tickerOpen());
    QCOMPARE(open.count(), 2);
}

void TestMushafPageTickerModel::accessibilityStepsStayInsideTheBook_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QList<int>>("jumps");
    QTest::newRow("first page") << 1 << QList<int>{2};
    // Both steps count from the page of the reader, which never moves in this test: 301 and then
    // 299, not 301 and 300. At an end the step out of the book asks for nothing.
    QTest::newRow("middle") << 300 << QList<int>{301, 299};
    QTest::newRow("last page") << 602 << QList<int>{601};
}

void TestMushafPageTickerModel::accessibilityStepsStayInsideTheBook()
{
    QFETCH(int, page);
    QFETCH(QList<int>, jumps);
    Rig rig(page);
    rig.model->increase();
    rig.model->decrease();
    QCOMPARE(rig.jumped(), jumps);
    QVERIFY(rig.model->accessibleValue().startsWith(QStringLiteral("الصفحة ")));
    rig.model->setSurahName(QString());
    // Without a surah name the accessible name is empty and not the bare prefix.
    QCOMPARE(rig.model->accessibleName(), QString());
    rig.model->setSurahName(QStringLiteral("البقرة"));
    QCOMPARE(rig.model->accessibleName(), QStringLiteral("سورة البقرة"));
}

void TestMushafPageTickerModel::headlessCallsScrubLikeTouches_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<int>("destination");
    QTest::newRow("release with a fling") << false << 10.0 << 16;
    QTest::newRow("release at rest") << false << 0.0 << 15;
    // The velocity is not used in this row: a cancel lands on the nearest page, 15, and still asks
    // for the jump. The fling of the first row gives 15 + 10 × 0.12 = 16.2, so 16.
    QTest::newRow("cancel") << true << 10.0 << 15;
}

void TestMushafPageTickerModel::headlessCallsScrubLikeTouches()
{
    QFETCH(bool, cancel);
    QFETCH(double, velocity);
    QFETCH(int, destination);
    Rig rig(10);
    rig.model->setHeadless(true);
    rig.model->open();
    QVERIFY(rig.model->expanded());
    for (int i = 0; i < 10; ++i) {
        rig.run(16);
        // Ten equal parts that together cover the dead zone and 5 pages. No pointer or drag start
        // is sent; the calls to drag begin the scrub themselves.
        rig.model->drag((kDead + 5 * kPx) / 10);
    }
    QVERIFY(rig.model->dragging());
    QCOMPARE(rig.model->position(), 15.0);
    if (cancel)
        rig.model->cancel();
    else
        rig.model->release(velocity * kPx);
    rig.runUntilLanded();
    QCOMPARE(rig.model->position(), double(destination));
    QCOMPARE(rig.jumped(), QList<int>{destination});
    rig.run(900);
    QVERIFY(!rig.model->expanded());
}

void TestMushafPageTickerModel::motionDoesNotDependOnFrameRate_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("position spring") << 0;
    QTest::newRow("open spring") << 1;
    QTest::newRow("close spring") << 2;
    QTest::newRow("settle") << 3;
}

void TestMushafPageTickerModel::motionDoesNotDependOnFrameRate()
{
    QFETCH(int, kind);
    const auto start = [kind](TickerMotion& m) {
        switch (kind) {
        case 0:
            m.startSpring(3, 14, TickerMotion::Spring{0.8, 260, 26, 0.002, 0.02}, 0);
            break;
        case 1:
            m.startSpring(0, 1, TickerMotion::springFor(0.34, 0.14), 0);
            break;
        case 2:
            m.startSpring(-2, 0, TickerMotion::springFor(0.26, 0), 0);
            break;
        default:
            m.startSettle(14, 0.1, 0);
        }
    };
    TickerMotion coarse(kind == 1 ? 0 : 10), fine(kind == 1 ? 0 : 10);
    start(coarse);
    start(fine);
    // One motion takes 41 small steps and the other a single one to 120 ms. They can agree only if
    // the value follows from the elapsed time and not from adding up frame by frame.
    for (qint64 t = 0; t <= 120; t += 3)
        fine.advanceTo(t);
    coarse.advanceTo(120);
    QCOMPARE(coarse.value(), fine.value());
    // Springs of the panel have the stated constants.
    const TickerMotion::Spring open = TickerMotion::springFor(0.34, 0.14);
    // The constants are those of a unit mass with ω = 2π / 0.34: the stiffness is ω² = 341.51 and
    // the damping 2 × (1 - 0.14) × ω = 31.79. With 0.26 and 0 they are 584.0 and 48.33, which is
    // critical damping, so closing does not swing past its end.
    QVERIFY(std::abs(open.stiffness - 341.51) < 0.01 && std::abs(open.damping - 31.79) < 0.01);
    const TickerMotion::Spring close = TickerMotion::springFor(0.26, 0);
    QVERIFY(std::abs(close.stiffness - 584.0) < 0.05 && std::abs(close.damping - 48.33) < 0.01);
    // Every motion ends on its end value.
    for (qint64 t = 0; t < 5000 && coarse.isAnimating(); t += 16)
        coarse.advanceTo(t);
    // Tells a motion that has ended from one that merely ran into the 5 s limit of the loop.
    QVERIFY(!coarse.isAnimating());
    QCOMPARE(coarse.value(), coarse.end());
}

// The test class is declared in a .cpp file, so the moc output has to be included after it for its
// slots to be found. The tests need an event loop but no GUI.
QTEST_GUILESS_MAIN(TestMushafPageTickerModel)
#include "tst_mushaf_page_ticker_model.moc"
