// The reader screen's turns: its start, leaf turns, swipes, the wheel and the trackpad, jumps,
// the spread as the width changes, a pager attached again.

#include "core/async/clock.h"
#include "core/platform/app_orientation.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/schedule/frame_scheduler.h"
#include "data/bookmarks/page_bookmark_store.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/controller/tests/future_wait.h"
#include "features/quran/controller/tests/small_mushaf.h"
#include "features/quran/reader/mushaf_page_leaf_state.h"
#include "features/quran/reader/mushaf_reader_screen_state.h"
#include "features/quran/reader/reader_selection.h"
#include "features/quran/reader/reader_tray_walk.h"
#include "features/quran/reader/reader_recitation_commands.h"
#include "features/quran/reader/reader_recitation_follower.h"
#include "features/quran/reader/reader_resume_offers.h"
#include "features/quran/reader/tests/reader_screen_fixture.h"
#include "features/quran/reader/tests/scripted_recitation_audio.h"
#include "features/quran/reader/reader_page_art.h"
#include "features/quran/page_view/mushaf_transformation_controller.h"
#include "features/quran/page_view/tests/manual_ticks.h"
#include "features/quran_shell/desktop_commands/desktop_reader_commands.h"
#include "core/guide/guide_actions.h"
#include "core/guide/guide_service.h"
#include "features/quran/chrome/reader_fold.h"
#include "features/quran/reader/stand_ins/reader_services.h"
#include "features/quran/chrome/reader_auto_scroll.h"
#include "features/quran/reflow/reflow_column.h"
#include "features/quran/reflow/reflow_prefs.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtGui/QColor>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;
using namespace Qt::Literals::StringLiterals;

// Most tests follow one order: build a Reader on a page, start the screen, give it a size that
// picks one page or the spread, then attach a fake view to the matching controller. Pager
// positions count from 0: page p is at p - 1 on the single pager and at (p - 1) / 2, rounded down,
// on the spread's, so page 40 is at 39 and at 19.
class TestMushafReaderScreen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startOpensOnTheCurrentPageAndWarmsItFirst();
    void leafTurnsFollowTheLayout_data();
    void leafTurnsFollowTheLayout();
    void swipeAtRestNavigatesLogsAndSettles();
    void programmaticMovesAndLocksIgnorePagerReports();
    void wheelTurnsOnlyAPagedUnzoomedReader();
    void trackpadGestureTurnsOnce();
    void farJumpSlidesFromTheNearPage();
    void jumpGoesOnWhenTheWarmUpIsSlow();
    void jumpToTheCurrentPageDoesNothing();
    void jumpWithinTheShownLeafStillNavigates();
    void tearDownDuringAJumpSkipsTheNavigation();
    void wideWindowShowsTheSpreadAndWidthChangesHoldThePage();
    void aReattachedPagerStartsWhereTheLastOneStood();
    void aPageChangeThatClosesTheTrayFreesTheSwipe();
};

// Runs before each test and each data row. The tests that expect an exact logCalls() count on the
// services being installed afresh here.
void TestMushafReaderScreen::init()
{
    installReaderScreenServices();
}

// Qt Test calls this after a failed test too, so the services of one test do not stay for the
// next.
void TestMushafReaderScreen::cleanup()
{
    removeReaderScreenServices();
}

void TestMushafReaderScreen::startOpensOnTheCurrentPageAndWarmsItFirst()
{
    Reader r(40);
    r.screen->start();
    QCOMPARE(r.art.focus.first(), 40);
    QCOMPARE(r.art.precached.first(), 40);
    QCOMPARE(r.screen->ensurePageController()->initialPosition(), 39.0);
    // Pages 39 and 40 share this leaf. Both controllers get their start position from the current
    // page, whichever layout comes to be used.
    QCOMPARE(r.screen->ensureSpreadController()->initialPosition(), 19.0);
    // Drops what start() requested, so the order checked below is that of the work done at the
    // next frame.
    r.art.precached.clear();
    r.frame();
    // The neighbours, the next page before the previous one.
    QCOMPARE(r.art.precached.mid(0, 5), (QList<int>{40, 41, 39, 42, 38}));
}

// In a spread a turn moves two pages: 5 goes to 7 and 6 goes to 4, so the reader stays on the same
// side of the leaf. A turn past either end leaves page and pager where they are.
void TestMushafReaderScreen::leafTurnsFollowTheLayout_data()
{
    QTest::addColumn<bool>("spread");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("pagerAt");

    QTest::newRow("next page") << false << 5 << 1 << 6 << 5.0;
    QTest::newRow("previous page") << false << 5 << -1 << 4 << 3.0;
    QTest::newRow("before the first page") << false << 1 << -1 << 1 << 0.0;
    QTest::newRow("after the last page") << false << 602 << 1 << 602 << 601.0;
    QTest::newRow("next leaf of a spread") << true << 5 << 1 << 7 << 3.0;
    QTest::newRow("previous leaf from an even page") << true << 6 << -1 << 4 << 1.0;
    QTest::newRow("past the last leaf") << true << 601 << 1 << 601 << 300.0;
}

void TestMushafReaderScreen::leafTurnsFollowTheLayout()
{
    QFETCH(bool, spread);
    QFETCH(int, from);
    QFETCH(int, step);
    Reader r(from);
    r.screen->start();
    // The size alone chooses the layout, and it has to be given before the view is attached, since
    // the view must sit on the controller of that layout.
    r.screen->reconcileLayout(spread ? QSizeF(1600, 1000) : QSizeF(900, 1100));
    QCOMPARE(r.screen->spreadMode(), spread);
    FakePagerView view;
    view.attach(spread ? r.screen->ensureSpreadController() : r.screen->ensurePageController());
    r.screen->turnLeaf(step);
    r.settle();
    QTEST(r.controller->currentPage(), "to");
    // The pager follows without animation.
    QTEST(view.controller->position(), "pagerAt");
    QVERIFY(view.animations.isEmpty());
}

void TestMushafReaderScreen::swipeAtRestNavigatesLogsAndSettles()
{
    Reader r(10);
    r.screen->start();
    QSignalSpy settled(r.screen.get(), &MushafReaderScreenState::pageSettled);
    // The argument is a pager index, not a page number: 10 means page 11.
    r.screen->pageChanged(10);
    QCOMPARE(r.controller->currentPage(), 11);
    QCOMPARE(ReadingStatsRepository::instance().logCalls(), 1);
    QVERIFY(!r.screen->arrivedByJump());
    // The turn is logged at once, but the page counts as settled after resting for 600 ms: nothing
    // at 599, one signal at 600.
    r.clock.advance(599);
    QCOMPARE(settled.count(), 0);
    r.clock.advance(1);
    QCOMPARE(settled.count(), 1);
    QCOMPARE(settled.first().first().toInt(), 11);
}

void TestMushafReaderScreen::programmaticMovesAndLocksIgnorePagerReports()
{
    Reader r(300);
    r.screen->start();
    r.screen->reconcileLayout(QSizeF(900, 1100));
    FakePagerView view;
    view.attach(r.screen->ensurePageController());
    // A width change holds the pager on page 300: reports made by the relayout are ignored.
    r.screen->reconcileLayout(QSizeF(950, 1100));
    QVERIFY(r.screen->viewportLocked());
    // While the lock holds, the report is dropped; otherwise the relayout would move the reader to
    // page 311.
    r.screen->pageChanged(310);
    QCOMPARE(r.controller->currentPage(), 300);
    // The pager has drifted to 305. The next frame puts it back on 299, which is page 300, and a
    // second drift is put right when the lock ends after 250 ms.
    view.controller->reportPosition(305, 601);
    r.frame();
    QCOMPARE(view.controller->position(), 299.0);
    view.controller->reportPosition(303, 601);
    r.clock.advance(250);
    QCOMPARE(view.controller->position(), 299.0);
    QVERIFY(!r.screen->viewportLocked());
    // The same kind of report counts again once the lock is gone.
    r.screen->pageChanged(300);
    QCOMPARE(r.controller->currentPage(), 301);
}

void TestMushafReaderScreen::wheelTurnsOnlyAPagedUnzoomedReader()
{
    Reader r(10);
    r.screen->start();
    r.screen->reconcileLayout(QSizeF(900, 1100));
    // True means that the screen has used the event, not that it turned: 30 is too little and is
    // kept towards the next one.
    QVERIFY(r.screen->wheel(30));
    QCOMPARE(r.controller->currentPage(), 10);
    r.clock.advance(200);
    // 30 + 15 = 45 is enough to turn, so the sum survives a pause of 200 ms.
    QVERIFY(r.screen->wheel(15));
    QCOMPARE(r.controller->currentPage(), 11);
    // Back, and within 350 ms of the last turn nothing more.
    r.clock.advance(100);
    // 100 ms after the turn even a large movement is swallowed without effect, which keeps the
    // tail of a long scroll from turning again.
    QVERIFY(r.screen->wheel(-100));
    QCOMPARE(r.controller->currentPage(), 11);
    // This makes 400 ms since the last turn, past the 350 ms pause.
    r.clock.advance(300);
    QVERIFY(r.screen->wheel(-100));
    QCOMPARE(r.controller->currentPage(), 10);
    // A zoomed page keeps the wheel for its own panning.
    r.screen->leafZoomChanged(10, true);
    // Long enough for the pause between turns to be over, so the zoom is the one reason left for
    // the refusal.
    r.clock.advance(1000);
    // False leaves the event to the page, unlike the swallowed ones above.
    QVERIFY(!r.screen->wheel(100));
    QCOMPARE(r.controller->currentPage(), 10);
    QVERIFY(!r.screen->swipeEnabled());
    // A short window wider than tall scrolls its page with the wheel.
    r.screen->leafZoomChanged(10, false);
    // The zoom has been cleared just before, so the refusal below comes from the shape of the
    // window alone.
    r.screen->reconcileLayout(QSizeF(1000, 560));
    QVERIFY(r.screen->landscapeScrollMode());
    r.clock.advance(1000);
    QVERIFY(!r.screen->wheel(100));
    QCOMPARE(r.controller->currentPage(), 10);
}

void TestMushafReaderScreen::trackpadGestureTurnsOnce()
{
    Reader r(10);
    r.screen->start();
    r.screen->panZoomStart();
    // Here the result tells whether this update turned the page: -40 is too little, -90 turns. The
    // -400 that follows belongs to the same gesture, which has already had its turn.
    QVERIFY(!r.screen->panZoomUpdate(0, -40, 1));
    QVERIFY(r.screen->panZoomUpdate(0, -90, 1));
    QVERIFY(!r.screen->panZoomUpdate(0, -400, 1));
    QCOMPARE(r.controller->currentPage(), 11);
    r.screen->panZoomStart();
    // A scale of 1.2 marks the movement as a pinch, so even 300 does not turn. With the scale back
    // at 1 the same movement does, and being positive it goes back a page.
    QVERIFY(!r.screen->panZoomUpdate(0, 300, 1.2));
    QVERIFY(r.screen->panZoomUpdate(0, 300, 1));
    QCOMPARE(r.controller->currentPage(), 10);
}

void TestMushafReaderScreen::farJumpSlidesFromTheNearPage()
{
    Reader r(10);
    r.screen->start();
    r.screen->reconcileLayout(QSizeF(900, 1100));
    FakePagerView view;
    view.attach(r.screen->ensurePageController());
    r.art.precached.clear();
    QFuture<void> jump = r.screen->jumpTo(500);
    // Set as soon as the jump is asked for, before any warm-up has finished, so pager reports are
    // ignored from the start.
    QVERIFY(r.screen->programmaticMove());
    r.settle();
    // These are page numbers while the pager takes indexes: page 499 is index 498, where the pager
    // is placed without animation, and page 500 is index 499, to which it slides. Both are warmed
    // first so that the slide has something to show.
    QCOMPARE(r.art.precached.mid(0, 2), (QList<int>{499, 500}));
    QCOMPARE(view.jumps, QList<double>{498});
    QCOMPARE(view.animations, QList<double>{499});
    QCOMPARE(view.durations, QList<int>{260});
    // The pager's own report during the slide is the jump's, not the user's.
    r.screen->pageChanged(498);
    QCOMPARE(r.controller->currentPage(), 10);
    // The jump waits for the slide to end and navigates after it, which is why the page was still
    // 10 above.
    view.finishAnimation();
    QVERIFY(finish(jump));
    QCOMPARE(r.controller->currentPage(), 500);
    QVERIFY(!r.screen->programmaticMove());
    QVERIFY(r.screen->arrivedByJump());
    // The report sent during the slide was not logged, so the whole jump counts once.
    QCOMPARE(ReadingStatsRepository::instance().logCalls(), 1);
    // The controller's new page does not move the pager again.
    QCOMPARE(view.jumps, QList<double>{498});
}

void TestMushafReaderScreen::jumpGoesOnWhenTheWarmUpIsSlow()
{
    Reader r(10);
    r.screen->start();
    r.screen->reconcileLayout(QSizeF(900, 1100));
    FakePagerView view;
    view.attach(r.screen->ensurePageController());
    // Keeps the warm-up unfinished, so what starts the slide below can only be the time limit.
    r.art.hold = true;
    QFuture<void> jump = r.screen->jumpTo(11);
    r.settle();
    QVERIFY(view.animations.isEmpty());
    // The jump waits at most 220 ms for the art: no slide at 219, and one a millisecond later.
    r.clock.advance(219);
    r.settle();
    QVERIFY(view.animations.isEmpty());
    r.clock.advance(1);
    r.settle();
    QCOMPARE(view.animations, QList<double>{10});
    view.finishAnimation();
    QVERIFY(finish(jump));
    QCOMPARE(r.controller->currentPage(), 11);
    r.art.releaseAll();
}

void TestMushafReaderScreen::jumpToTheCurrentPageDoesNothing()
{
    Reader r(10);
    r.screen->start();
    QSignalSpy settled(r.screen.get(), &MushafReaderScreenState::pageSettled);
    QVERIFY(finish(r.screen->jumpTo(10)));
    // Well past the 600 ms a page needs to settle, so a late signal would have been seen.
    r.clock.advance(1000);
    QCOMPARE(ReadingStatsRepository::instance().logCalls(), 0);
    QCOMPARE(settled.count(), 0);
    QVERIFY(!r.screen->programmaticMove());
}

void TestMushafReaderScreen::jumpWithinTheShownLeafStillNavigates()
{
    Reader r(300);
    r.screen->start();
    r.screen->reconcileLayout(QSizeF(1600, 1000));
    FakePagerView view;
    view.attach(r.screen->ensureSpreadController());
    // (300 - 1) / 2 rounds down to 149, the leaf that also holds page 299.
    QCOMPARE(view.controller->position(), 149.0);
    // Finishes without finishAnimation(), as the pager has nowhere to go, yet the page still
    // changes and is logged.
    QVERIFY(finish(r.screen->jumpTo(299)));
    QCOMPARE(r.controller->currentPage(), 299);
    QVERIFY(view.jumps.isEmpty() && view.animations.isEmpty());
    QCOMPARE(ReadingStatsRepository::instance().logCalls(), 1);
    // Page 0 and 900 clamp to the book.
    QFuture<void> jump = r.screen->jumpTo(900);
    r.settle();
    // 900 becomes 602, whose leaf is (602 - 1) / 2 = 300. The pager is placed on the neighbour 299
    // and slides one leaf from there.
    QCOMPARE(view.jumps, QList<double>{299});
    QCOMPARE(view.animations, QList<double>{300});
    view.finishAnimation();
    QVERIFY(finish(jump));
    QCOMPARE(r.controller->currentPage(), 602);
}

void TestMushafReaderScreen::tearDownDuringAJumpSkipsTheNavigation()
{
    Reader r(10);
    r.screen->start();
    r.screen->reconcileLayout(QSizeF(900, 1100));
    FakePagerView view;
    view.attach(r.screen->ensurePageController());
    r.art.hold = true;
    QFuture<void> jump = r.screen->jumpTo(20);
    // Has to come while the art is still held. The jump then wakes up in a screen that is already
    // torn down, and it must finish its future without navigating or starting a slide.
    r.screen->tearDown();
    r.art.releaseAll();
    r.settle();
    QVERIFY(finish(jump));
    QCOMPARE(r.controller->currentPage(), 10);
    QVERIFY(view.animations.isEmpty());
    QVERIFY(!r.screen->programmaticMove());
}

void TestMushafReaderScreen::wideWindowShowsTheSpreadAndWidthChangesHoldThePage()
{
    Reader r(21);
    r.screen->start();
    r.screen->reconcileLayout(QSizeF(1600, 1000));
    QVERIFY(r.screen->spreadMode());
    QCOMPARE(r.controller->returnAnchor().leafSpan(), 2);
    FakePagerView view;
    view.attach(r.screen->ensureSpreadController());
    // The ticker reads 2p + 1 on the spread pager.
    QCOMPARE(r.screen->pagerPosition().value_or(0), 21.0);
    r.screen->reconcileLayout(QSizeF(1000, 1000));
    QVERIFY(!r.screen->spreadMode());
    QCOMPARE(r.controller->returnAnchor().leafSpan(), 1);
    // The spread's view is let go before another view is attached to the single pager, as a
    // rebuilt layout would do.
    view.controller->detachView();
    FakePagerView single;
    single.attach(r.screen->ensurePageController());
    r.frame();
    // Waits out the 250 ms for which a width change holds the pager.
    r.clock.advance(250);
    QCOMPARE(single.controller->position(), 20.0);
    // Still 21, now from position 20 plus 1 where the spread gave 2 × 10 + 1: the reading does not
    // jump when the layout changes.
    QCOMPARE(r.screen->pagerPosition().value_or(0), 21.0);
    // Page 22 shared the leaf with 21 in the spread and is hidden now.
    QVERIFY(!r.screen->pageOnScreen(22));
    QVERIFY(r.screen->leafInReader(20));

    // A page chosen while a resize holds the pager (a key, a jump) is where the pager ends.
    r.screen->reconcileLayout(QSizeF(1600, 1000));
    single.controller->detachView();
    FakePagerView wide;
    wide.attach(r.screen->ensureSpreadController());
    QVERIFY(r.screen->viewportLocked());
    // Navigates during the hold, which was begun for page 21.
    finish(r.controller->navigateToPage(50));
    r.frame();
    r.clock.advance(250);
    QVERIFY(!r.screen->viewportLocked());
    QCOMPARE(r.controller->currentPage(), 50);
    // (50 - 1) / 2 rounds down to 24. Going back to the page held at the resize would have given
    // 10.
    QCOMPARE(wide.controller->position(), 24.0);
}

void TestMushafReaderScreen::aReattachedPagerStartsWhereTheLastOneStood()
{
    Reader r(10);
    r.screen->start();
    r.screen->reconcileLayout(QSizeF(900, 1100));
    ReaderPageController* pager = r.screen->ensurePageController();
    FakePagerView first;
    first.attach(pager);
    r.screen->turnLeaf(1);
    r.screen->turnLeaf(1);
    r.settle();
    QCOMPARE(pager->position(), 11.0);
    // Without a view the controller has to remember where it stood; its start position, for page
    // 10, would be 9.
    pager->detachView();
    // The view rebuilt (a layout pass, a tab shown again) opens on page 12, not page 10.
    QCOMPARE(pager->position(), 11.0);
    // The extents belong to the view and go with it, while the position stays.
    QVERIFY(!pager->hasExtents());
    FakePagerView second;
    second.attach(pager);
    QCOMPARE(pager->position(), 11.0);
    QCOMPARE(r.screen->pagerPosition().value_or(0), 12.0);
}

void TestMushafReaderScreen::aPageChangeThatClosesTheTrayFreesTheSwipe()
{
    Reader r(10);
    r.screen->start();
    r.screen->leafSelectionChanged(10, true);
    QVERIFY(!r.screen->swipeEnabled());
    // Attached after the selection has blocked the swipe, so the single signal expected is the one
    // that frees it.
    QSignalSpy swipe(r.screen.get(), &MushafReaderScreenState::swipeEnabledChanged);
    // Index 10 is page 11, so this leaves the page that holds the selection.
    r.screen->pageChanged(10);
    QVERIFY(!r.screen->pageTrayOpen());
    QVERIFY(r.screen->swipeEnabled());
    QCOMPARE(swipe.count(), 1);
}

QTEST_MAIN(TestMushafReaderScreen)
#include "tst_mushaf_reader_screen.moc"
