/*
 * Drives a reader screen through the states in which its page overview, the zoomed-out row of
 * cards, may open, turn and close, and checks what each move does to the reading log and the
 * reading plan. Time comes from two hand-moved sources: the overview's ticks move its animation,
 * while the reader's clock moves settling and dwelling. Page turns reach the screen through a fake
 * pager or by calling pageChanged directly, which takes a zero-based index, so 10 means page 11.
 * The overview, the reflow zoom and the statistics are read through shared instances.
 */
#include "core/guide/guide_actions.h"
#include "data/reading_stats/reading_stats_repository.h"
#include "features/quran/chrome/reader_overview.h"
#include "features/quran/controller/tests/future_wait.h"
#include "features/quran/reader/mushaf_reader_screen_state.h"
#include "features/quran/reader/stand_ins/reader_services.h"
#include "features/quran/reflow/reflow_prefs.h"
#include "features/quran/reader/tests/reader_screen_fixture.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;

namespace {

// A started reader of a phone's portrait window, its single pager attached to a fake view,
// the current page's paper reported by its leaf.
struct OverviewReader
{
    // Members initialise in declaration order, so the plan below is seeded after the reader is
    // built but before the constructor body starts the screen.
    Reader r;
    FakePagerView view;

    explicit OverviewReader(int page = 10, QSizeF window = QSizeF(400, 800))
        : r(page)
    {
        // The layout has to be reconciled before the view attaches, because the window size
        // decides between the spread's pager and the single one.
        r.screen->start();
        r.screen->reconcileLayout(window);
        view.attach(r.screen->spreadMode() ? r.screen->ensureSpreadController() : r.screen->ensurePageController());
        r.screen->notePaperRect(page, QRectF(40, 60, 340, 680));
    }
    MushafReaderScreenState& s() { return *r.screen; }
    // Runs from 0 when closed to 1 when fully open.
    double t() const { return r.screen->overview()->t(); }
    // Moves the overview's animation alone; settling and dwelling wait for r.clock.
    void frames(qint64 ms) { r.overviewTicks.advance(ms); }
    int logs() const { return ReadingStatsRepository::instance().logCalls(); }
    // A plan of a page a day read to page 9, so that page 10 is the one it expects.
    qint64 plan = seedKhatmaPagePlan(9);
    int readThrough() const { return khatmaReadThrough(plan); }
};

} // namespace

class TestReaderScreenOverview : public QObject
{
    Q_OBJECT

private slots:
    void init() { installReaderScreenServices(); }
    void cleanup() { removeReaderScreenServices(); }

    void zoomOutOpensInFourHundredMsAndZoomInCloses();
    void escapeResetAndTheGuideClose();
    void noOverviewInTheContinuousScrollOrALandscapePhone();
    void aWidthChangeOrALandscapeTurnDropsIt();
    void arrowsFlipTheCardsAsJumpsNeitherLoggedNorCredited();
    void leavingTheOverviewStartsTheDwell();
    void aReadingTurnIsLoggedAndCreditedOnceSettled();
    void tearDownCreditsThePendingTurnAndStartsNothing();
    void leavingTheForegroundSettlesAndStopsTheDwell();
};

void TestReaderScreenOverview::zoomOutOpensInFourHundredMsAndZoomInCloses()
{
    OverviewReader o;
    o.s().zoomStep(MushafReaderScreenState::kZoomOutStep);
    QVERIFY(o.s().overviewOpen());
    QVERIFY(o.r.controller->returnAnchor().browsing());
    // The binding of page 10 (even) is on its right: 400 − 380 = 20 from the edge.
    QVERIFY(std::abs(o.s().overview()->shift().side - (10 + 0.95 * 20) * 0.74) < 1e-9);
    // Half of the 400 ms run; the range leaves room for an easing curve.
    o.frames(200);
    QVERIFY(o.t() > 0.4 && o.t() < 0.6);
    o.frames(200);
    QCOMPARE(o.t(), 1.0);
    QCOMPARE(ReaderOverview::instance().t(), 1.0);
    // The bars stay while it is open.
    QVERIFY(o.s().controlsVisible());
    QVERIFY(!o.s().bars()->autoHidePending());
    // A second step out does nothing; a step in closes.
    o.s().zoomStep(MushafReaderScreenState::kZoomOutStep);
    QVERIFY(o.s().overviewOpen());
    o.s().zoomStep(MushafReaderScreenState::kZoomInStep);
    QVERIFY(!o.s().overviewOpen());
    // Browsing ends as soon as the close is asked for, while the cards still need their 400 ms to
    // return to 0.
    QVERIFY(!o.r.controller->returnAnchor().browsing());
    o.frames(400);
    QCOMPARE(o.t(), 0.0);
    QCOMPARE(ReaderOverview::instance().t(), 0.0);
    QVERIFY(o.s().bars()->autoHidePending());
}

void TestReaderScreenOverview::escapeResetAndTheGuideClose()
{
    OverviewReader o;
    o.s().setOverview(true);
    QVERIFY(o.s().dismissTopmost());
    QVERIFY(!o.s().overviewOpen());
    o.s().toggleOverview();
    QVERIFY(o.s().overviewOpen());
    o.s().zoomReset();
    QVERIFY(!o.s().overviewOpen());
    QVERIFY(GuideActions::run(QStringLiteral("reader.overview.show")).isFinished());
    QVERIFY(o.s().overviewOpen());
    QVERIFY(GuideActions::run(QStringLiteral("reader.zoom.reset")).isFinished());
    QVERIFY(!o.s().overviewOpen());
    // A tap on the middle card closes it; one beside it turns.
    o.s().setOverview(true);
    // The centre of the 400 by 800 window, hence the middle card.
    o.s().pageTapped(QPointF(200, 400));
    QVERIFY(!o.s().overviewOpen());
    o.s().setOverview(true);
    o.s().pageTapped(QPointF(20, 400));
    QVERIFY(o.s().overviewOpen());
    // The tap at the left edge goes forward: index 10 is page 11.
    QCOMPARE(o.view.animations, QList<double>{10});
}

void TestReaderScreenOverview::noOverviewInTheContinuousScrollOrALandscapePhone()
{
    {
        // The inner scope destroys this reader before the portrait one below is built.
        OverviewReader o(10, QSizeF(800, 400));
        QVERIFY(!o.s().overviewAvailable());
        o.s().zoomStep(MushafReaderScreenState::kZoomOutStep);
        o.s().setOverview(true);
        QVERIFY(!o.s().overviewOpen());
    }
    ReflowPrefs::instance().setZoom(1.5);
    OverviewReader o;
    QVERIFY(o.s().continuousMode());
    QVERIFY(!o.s().overviewAvailable());
    o.s().setOverview(true);
    QVERIFY(!o.s().overviewOpen());
    // The preference is a shared instance that outlives the reader, so it goes back to 1.0, where
    // the pager is used.
    ReflowPrefs::instance().setZoom(1.0);
}

void TestReaderScreenOverview::aWidthChangeOrALandscapeTurnDropsIt()
{
    OverviewReader o;
    o.s().setOverview(true);
    o.frames(400);
    // The height alone keeps it.
    o.s().reconcileLayout(QSizeF(400, 760));
    QVERIFY(o.s().overviewOpen());
    o.s().reconcileLayout(QSizeF(420, 760));
    QVERIFY(!o.s().overviewOpen());
    // No frames were advanced since the resize, so the overview drops at once instead of animating
    // shut.
    QCOMPARE(o.t(), 0.0);
    o.s().reconcileLayout(QSizeF(400, 800));
    o.s().setOverview(true);
    o.s().reconcileLayout(QSizeF(800, 400));
    QVERIFY(!o.s().overviewOpen());
    QCOMPARE(o.t(), 0.0);
}

void TestReaderScreenOverview::arrowsFlipTheCardsAsJumpsNeitherLoggedNorCredited()
{
    OverviewReader o;
    o.r.clock.advance(1000);
    o.s().setOverview(true);
    // Taken after opening, so the later comparison covers the card turn alone.
    const int logs = o.logs();
    o.s().turnLeaf(1);
    QCOMPARE(o.view.animations, QList<double>{10});
    QCOMPARE(o.view.durations, QList<int>{300});
    // The controller has not moved: the pager does, and its arrival is the page change.
    QCOMPARE(o.r.controller->currentPage(), 10);
    o.view.finishAnimation();
    QTRY_COMPARE(o.r.controller->currentPage(), 11);
    QVERIFY(o.s().arrivedByJump());
    QCOMPARE(o.logs(), logs);
    o.r.clock.advance(600);
    // The jump does settle on page 11, yet the plan stays at 9: settling alone earns no credit
    // here.
    QCOMPARE(o.s().lastSettledPage(), std::optional<int>(11));
    QCOMPARE(o.readThrough(), 9);
    // No dwell while browsing.
    o.r.clock.advance(ReaderSettledPage::kDwellMs);
    QCOMPARE(o.readThrough(), 9);
}

void TestReaderScreenOverview::leavingTheOverviewStartsTheDwell()
{
    OverviewReader o;
    o.s().setOverview(true);
    o.s().setOverview(false);
    // The dwell is pending before a single closing frame has run, so it does not wait for the
    // animation.
    QVERIFY(o.s().settledPage()->dwellPending());
    o.r.clock.advance(ReaderSettledPage::kDwellMs);
    QCOMPARE(o.readThrough(), 10);
}

void TestReaderScreenOverview::aReadingTurnIsLoggedAndCreditedOnceSettled()
{
    OverviewReader o;
    o.s().pageChanged(9);
    o.r.clock.advance(600);
    // Page 10 has settled but is not credited yet: it is still the page being read.
    QCOMPARE(o.readThrough(), 9);
    o.s().pageChanged(10);
    // Both changes are logged immediately, the second before it settles.
    QCOMPARE(o.logs(), 2);
    o.r.clock.advance(600);
    // The credit goes to page 10, the page left behind, and not to page 11, where the turn
    // arrived.
    QCOMPARE(o.readThrough(), 10);
}

void TestReaderScreenOverview::tearDownCreditsThePendingTurnAndStartsNothing()
{
    OverviewReader o;
    o.s().pageChanged(9);
    o.r.clock.advance(600);
    // Created after page 10 has settled, so it counts signals from the second turn and the
    // teardown.
    QSignalSpy settled(o.r.screen.get(), &MushafReaderScreenState::pageSettled);
    o.s().pageChanged(10);
    o.s().tearDown();
    // The clock has not moved since the turn, so the teardown itself gave the credit.
    QCOMPARE(o.readThrough(), 10);
    QVERIFY(!o.s().settledPage()->dwellPending());
    QVERIFY(!o.s().settledPage()->warmPending());
    QVERIFY(!o.s().pageCue()->cue());
    // Twice the dwell time shows that no timer survived to add page 11 or to emit a late settle.
    o.r.clock.advance(2 * ReaderSettledPage::kDwellMs);
    QCOMPARE(o.readThrough(), 10);
    QCOMPARE(settled.count(), 0);
}

void TestReaderScreenOverview::leavingTheForegroundSettlesAndStopsTheDwell()
{
    OverviewReader o;
    o.s().pageChanged(10);
    QVERIFY(o.s().settledPage()->pendingPage());
    // Minimising takes the place of the settle delay; the clock is not advanced in this test.
    o.s().keepAwake()->noteLifecycle(Qt::ApplicationInactive, QWindow::Minimized);
    // The page noted a moment ago settles now, and no dwell runs while away.
    QVERIFY(!o.s().settledPage()->pendingPage());
    QCOMPARE(o.s().lastSettledPage(), std::optional<int>(11));
    QVERIFY(!o.s().settledPage()->dwellPending());
    QVERIFY(!o.r.controller->pendingLastRead());
    o.s().keepAwake()->noteLifecycle(Qt::ApplicationActive, QWindow::Windowed);
    QVERIFY(o.s().keepAwake()->inForeground());
}

QTEST_MAIN(TestReaderScreenOverview)
#include "tst_reader_screen_overview.moc"
