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
    void thePictureCacheFollowsTheLayoutUntilTearDown();
    void startRegistersAndTearDownReleasesInOrder();
    void desktopKeysReachTheReaderInView();
    void theSidebarPlayersHeaderActionsReachTheReader();
    void leafLoadsItsPageDataAndDropsStaleAnswers();
    void leafMovesItsZoomWithItsPage();
    void aLeafShownForAnotherPageTakesTraysOnlyWithItsOwnData();
    void aPooledLeafLetsGoOfTheScreenUntilItIsShownAgain();
    void marksSavedThroughTheSharedStoreReloadTheScreensMarks();
    void withoutAControllerTheScreenShowsAndDoesNothing();
    void aNewLeafInViewSettlesTheZoom();
    void aZoomedSpreadReturnsToRestOnAnotherLeaf();
    void zoomKeysStepAndResetThePageInView();
    void zoomKeysInTheColumnZoomTheSlotInView();
    void marksReachTheLeafOfTheirPage();
    void aReattachedPagerStartsWhereTheLastOneStood();
    void autoScrollLevelChangesAreStored();
    void theScreensPauseSourcesStopTheAutoScroll();
    void theAutoScrollStepsTheReflowColumn();
    void aPageChangeThatClosesTheTrayFreesTheSwipe();
    void theBookmarkSavesAndUnsavesThePageAtOnce();
    void aNewRecitationForgetsTheFollowedAyah();
    void theScreensRecitationIsComposed();
    void aPlayerStepUnderTheAutoScrollKeepsTheColumn_data();
    void aPlayerStepUnderTheAutoScrollKeepsTheColumn();
};

void TestMushafReaderScreen::init()
{
    installReaderScreenServices();
}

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
    QCOMPARE(r.screen->ensureSpreadController()->initialPosition(), 19.0);
    r.art.precached.clear();
    r.frame();
    // The neighbours, the next page before the previous one.
    QCOMPARE(r.art.precached.mid(0, 5), (QList<int>{40, 41, 39, 42, 38}));
}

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
    r.screen->pageChanged(10);
    QCOMPARE(r.controller->currentPage(), 11);
    QCOMPARE(ReadingStatsRepository::instance().logCalls(), 1);
    QVERIFY(!r.screen->arrivedByJump());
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
    r.screen->pageChanged(310);
    QCOMPARE(r.controller->currentPage(), 300);
    view.controller->reportPosition(305, 601);
    r.frame();
    QCOMPARE(view.controller->position(), 299.0);
    view.controller->reportPosition(303, 601);
    r.clock.advance(250);
    QCOMPARE(view.controller->position(), 299.0);
    QVERIFY(!r.screen->viewportLocked());
    r.screen->pageChanged(300);
    QCOMPARE(r.controller->currentPage(), 301);
}

void TestMushafReaderScreen::wheelTurnsOnlyAPagedUnzoomedReader()
{
    Reader r(10);
    r.screen->start();
    r.screen->reconcileLayout(QSizeF(900, 1100));
    QVERIFY(r.screen->wheel(30));
    QCOMPARE(r.controller->currentPage(), 10);
    r.clock.advance(200);
    QVERIFY(r.screen->wheel(15));
    QCOMPARE(r.controller->currentPage(), 11);
    // Back, and within 350 ms of the last turn nothing more.
    r.clock.advance(100);
    QVERIFY(r.screen->wheel(-100));
    QCOMPARE(r.controller->currentPage(), 11);
    r.clock.advance(300);
    QVERIFY(r.screen->wheel(-100));
    QCOMPARE(r.controller->currentPage(), 10);
    // A zoomed page keeps the wheel for its own panning.
    r.screen->leafZoomChanged(10, true);
    r.clock.advance(1000);
    QVERIFY(!r.screen->wheel(100));
    QCOMPARE(r.controller->currentPage(), 10);
    QVERIFY(!r.screen->swipeEnabled());
    // A short window wider than tall scrolls its page with the wheel.
    r.screen->leafZoomChanged(10, false);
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
    QVERIFY(!r.screen->panZoomUpdate(0, -40, 1));
    QVERIFY(r.screen->panZoomUpdate(0, -90, 1));
    QVERIFY(!r.screen->panZoomUpdate(0, -400, 1));
    QCOMPARE(r.controller->currentPage(), 11);
    r.screen->panZoomStart();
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
    QVERIFY(r.screen->programmaticMove());
    r.settle();
    QCOMPARE(r.art.precached.mid(0, 2), (QList<int>{499, 500}));
    QCOMPARE(view.jumps, QList<double>{498});
    QCOMPARE(view.animations, QList<double>{499});
    QCOMPARE(view.durations, QList<int>{260});
    // The pager's own report during the slide is the jump's, not the user's.
    r.screen->pageChanged(498);
    QCOMPARE(r.controller->currentPage(), 10);
    view.finishAnimation();
    QVERIFY(finish(jump));
    QCOMPARE(r.controller->currentPage(), 500);
    QVERIFY(!r.screen->programmaticMove());
    QVERIFY(r.screen->arrivedByJump());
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
    r.art.hold = true;
    QFuture<void> jump = r.screen->jumpTo(11);
    r.settle();
    QVERIFY(view.animations.isEmpty());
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
    QCOMPARE(view.controller->position(), 149.0);
    QVERIFY(finish(r.screen->jumpTo(299)));
    QCOMPARE(r.controller->currentPage(), 299);
    QVERIFY(view.jumps.isEmpty() && view.animations.isEmpty());
    QCOMPARE(ReadingStatsRepository::instance().logCalls(), 1);
    // Page 0 and 900 clamp to the book.
    QFuture<void> jump = r.screen->jumpTo(900);
    r.settle();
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
    view.controller->detachView();
    FakePagerView single;
    single.attach(r.screen->ensurePageController());
    r.frame();
    r.clock.advance(250);
    QCOMPARE(single.controller->position(), 20.0);
    QCOMPARE(r.screen->pagerPosition().value_or(0), 21.0);
    QVERIFY(!r.screen->pageOnScreen(22));
    QVERIFY(r.screen->leafInReader(20));

    // A page chosen while a resize holds the pager (a key, a jump) is where the pager ends.
    r.screen->reconcileLayout(QSizeF(1600, 1000));
    single.controller->detachView();
    FakePagerView wide;
    wide.attach(r.screen->ensureSpreadController());
    QVERIFY(r.screen->viewportLocked());
    finish(r.controller->navigateToPage(50));
    r.frame();
    r.clock.advance(250);
    QVERIFY(!r.screen->viewportLocked());
    QCOMPARE(r.controller->currentPage(), 50);
    QCOMPARE(wide.controller->position(), 24.0);
}

// The picture cache holds what the layout shows and builds: one page and two warmed either
// side, a spread and a leaf either side, only the leaf on screen while the neighbours are not
// warmed; nothing once the reader is gone.
void TestMushafReaderScreen::thePictureCacheFollowsTheLayoutUntilTearDown()
{
    Reader r(21);
    QVERIFY(r.art.heldPages.isEmpty());
    r.screen->start();
    r.screen->reconcileLayout(QSizeF(1000, 1000));
    QCOMPARE(r.art.heldPages.last(), 5);
    r.screen->reconcileLayout(QSizeF(1600, 1000));
    QVERIFY(r.screen->spreadMode());
    QCOMPARE(r.art.heldPages.last(), 6);
    r.screen->setWarmNeighbours(false);
    QCOMPARE(r.art.heldPages.last(), 2);
    r.screen->setWarmNeighbours(true);
    QCOMPARE(r.art.heldPages.last(), 6);
    r.screen->reconcileLayout(QSizeF(1000, 1000));
    QCOMPARE(r.art.heldPages.last(), 5);
    r.screen->tearDown();
    QCOMPARE(r.art.heldPages.last(), 0);
    const qsizetype told = r.art.heldPages.size();
    r.screen->setWarmNeighbours(false);
    QCOMPARE(r.art.heldPages.size(), told);
}

void TestMushafReaderScreen::startRegistersAndTearDownReleasesInOrder()
{
    Reader r(10);
    r.screen->setIsDesktop(true);
    r.screen->start();
    for (const char* id : {"reader.bars.show", "reader.bars.hide", "reader.closeTray", "reader.overview.show",
                           "reader.overview.hide", "reader.zoom.reset", "reader.clearPassage", "reader.autoScroll.stop"})
        QCOMPARE(GuideActions::count(QString::fromLatin1(id)), 1);
    QVERIFY(GuideTargets::hasState(QStringLiteral("reader.state")));
    QVERIFY(GuideTargets::hasState(QStringLiteral("tray.card")));
    QVERIFY(DesktopReaderCommands::instance().hasReader());
    QCOMPARE(AppOrientation::requests(), 1);
    QCOMPARE(ReaderFold::instance().boundOwner(), r.screen.get());
    // The bars hide after 30 s; the guide's bars action shows them again.
    QVERIFY(r.screen->controlsVisible());
    r.clock.advance(30000);
    QVERIFY(!r.screen->controlsVisible());
    QVERIFY(r.screen->pageChromeVisible());
    QVERIFY(GuideActions::run(QStringLiteral("reader.bars.show")).isFinished());
    QVERIFY(r.screen->controlsVisible());

    r.screen->tearDown();
    QCOMPARE(GuideActions::count(QStringLiteral("reader.bars.show")), 0);
    QVERIFY(!GuideTargets::hasState(QStringLiteral("reader.state")));
    QVERIFY(!DesktopReaderCommands::instance().hasReader());
    QCOMPARE(AppOrientation::requests(), 0);
    QCOMPARE(ReaderFold::instance().boundOwner(), nullptr);
    QVERIFY(!DesktopReaderFlags::instance().selectionActive());
    // No timer of the screen fires afterwards.
    const bool visible = r.screen->controlsVisible();
    r.clock.advance(60000);
    QCOMPARE(r.screen->controlsVisible(), visible);
    QCOMPARE(r.clock.pendingTimers(), 0);
}

void TestMushafReaderScreen::desktopKeysReachTheReaderInView()
{
    Reader r(10);
    r.screen->start();
    DesktopReaderCommands::instance().nextLeaf();
    QCOMPARE(r.controller->currentPage(), 11);
    r.screen->setInView(false);
    DesktopReaderCommands::instance().nextLeaf();
    QCOMPARE(r.controller->currentPage(), 11);
    r.screen->setInView(true);
    DesktopReaderCommands::instance().previousLeaf();
    QCOMPARE(r.controller->currentPage(), 10);
    // Nothing open: dismiss reports so, and the key travels on.
    QVERIFY(!DesktopReaderCommands::instance().dismiss());
}

// The sidebar card's headphones and gear go through the desktop commands: the set-up and the
// settings are asked of the reader; once it is gone they reach nothing.
void TestMushafReaderScreen::theSidebarPlayersHeaderActionsReachTheReader()
{
    Reader r(10);
    r.screen->setIsDesktop(true);
    r.screen->start();
    DesktopReaderCommands& commands = DesktopReaderCommands::instance();
    QSignalSpy settings(r.screen.get(), &MushafReaderScreenState::readerSettingsRequested);
    QSignalSpy setUp(r.screen->selection(), &ReaderSelection::audioDownloadsSheetAsked);
    QVERIFY(commands.openReaderSettings().has_value());
    QCOMPARE(settings.count(), 1);
    QVERIFY(commands.openAudioDownloads().has_value());
    QCOMPARE(setUp.count(), 1);
    QCOMPARE(r.screen->selection()->downloadsSheets(), 1);
    r.screen->tearDown();
    QVERIFY(!commands.openReaderSettings().has_value());
    QVERIFY(!commands.openAudioDownloads().has_value());
    QCOMPARE(settings.count(), 1);
    QCOMPARE(setUp.count(), 1);
}

void TestMushafReaderScreen::leafLoadsItsPageDataAndDropsStaleAnswers()
{
    Reader r(3);
    r.screen->start();
    r.sources->holdPageAnswers = true;
    MushafPageLeafState leaf;
    leaf.setController(r.controller.get());
    leaf.setScreen(r.screen.get());
    leaf.setPage(3);
    leaf.setSize(QSizeF(900, 1100));
    leaf.componentComplete();
    QCOMPARE(leaf.aspect(), 61.0 / 86.0);
    // The leaf is shown for page 4 before page 3's answers arrive.
    leaf.setPage(4);
    // The chrome's resolution asks in steps: release each as it comes.
    for (int i = 0; i < 5 && !leaf.dataLoaded(); ++i) {
        r.sources->releasePage(4);
        r.settle();
    }
    QVERIFY(leaf.dataLoaded());
    QCOMPARE(leaf.regionCount(), 9);
    for (int i = 0; i < 5; ++i) {
        r.sources->releasePage(3);
        r.settle();
    }
    QCOMPARE(leaf.page(), 4);
    QCOMPARE(leaf.regionCount(), 9);
    // The metrics decide the aspect once they are in.
    QCOMPARE(leaf.aspect(), 1000.0 / 1400.0);
    QVERIFY(!leaf.imageRect().isEmpty());
    QVERIFY(std::abs(leaf.imageRect().width() / leaf.imageRect().height() - 1000.0 / 1400.0) < 1e-9);
    QVERIFY(leaf.normalizedPoint(leaf.imageRect().topLeft()).toPointF() == QPointF(0, 0));
    QVERIFY(!leaf.normalizedPoint(leaf.imageRect().bottomRight()).isValid());
}

void TestMushafReaderScreen::leafMovesItsZoomWithItsPage()
{
    Reader r(3);
    r.screen->start();
    MushafTransformationController zoom;
    {
        MushafPageLeafState leaf;
        leaf.setScreen(r.screen.get());
        leaf.setZoom(&zoom);
        leaf.setPage(5);
        leaf.componentComplete();
        QCOMPARE(r.screen->leafZoom(5), &zoom);
        leaf.setPage(6);
        QCOMPARE(r.screen->leafZoom(5), nullptr);
        QCOMPARE(r.screen->leafZoom(6), &zoom);
        // A newer leaf of the same page keeps its registration when the old one goes.
        MushafTransformationController newer;
        r.screen->registerZoom(6, &newer, true);
        r.screen->registerZoom(6, &zoom, false);
        QCOMPARE(r.screen->leafZoom(6), &newer);
        r.screen->registerZoom(6, &newer, false);
        r.screen->registerZoom(6, &zoom, true);
    }
    QCOMPARE(r.screen->leafZoom(6), nullptr);
}

void TestMushafReaderScreen::aLeafShownForAnotherPageTakesTraysOnlyWithItsOwnData()
{
    Reader r(3);
    r.screen->start();
    MushafPageLeafState leaf;
    leaf.setController(r.controller.get());
    leaf.setScreen(r.screen.get());
    leaf.setPage(3);
    leaf.setSize(QSizeF(900, 1100));
    leaf.componentComplete();
    QTRY_VERIFY(leaf.dataLoaded());
    QCOMPARE(leaf.regionCount(), 7);

    // Turned to page 4, whose answers are held: page 3's ayahs are no answer for it.
    r.sources->holdPageAnswers = true;
    leaf.setPage(4);
    QVERIFY(!leaf.dataLoaded());
    QCOMPARE(leaf.regionCount(), 0);
    // A tray handed to page 4 meanwhile waits for the page's own ayahs, and is taken with them.
    ReaderSelection* selection = r.screen->selection();
    selection->handTo({4, 2, 15, {}});
    r.settle();
    QVERIFY(selection->handed().has_value());
    for (int i = 0; i < 5 && !leaf.dataLoaded(); ++i) {
        r.sources->releasePage(4);
        r.settle();
    }
    QVERIFY(leaf.dataLoaded());
    QCOMPARE(leaf.regionCount(), 9);
    QVERIFY(!selection->handed().has_value());
}

void TestMushafReaderScreen::aPooledLeafLetsGoOfTheScreenUntilItIsShownAgain()
{
    Reader r(3);
    r.screen->start();
    MushafTransformationController zoom;
    MushafPageLeafState leaf;
    leaf.setController(r.controller.get());
    leaf.setScreen(r.screen.get());
    leaf.setZoom(&zoom);
    leaf.setPage(3);
    leaf.setSize(QSizeF(900, 1100));
    leaf.componentComplete();
    QTRY_VERIFY(leaf.dataLoaded());
    QMatrix4x4 zoomed;
    zoomed.scale(2.0f);
    zoom.setValue(zoomed);

    leaf.setPooled(true);
    QCOMPARE(r.screen->leafZoom(3), nullptr);
    QVERIFY(zoom.value().isIdentity());
    // Hidden, it takes no tray handed to the page it showed, nor to the page it is given.
    ReaderSelection* selection = r.screen->selection();
    selection->handTo({3, 2, 8, {}});
    r.settle();
    QVERIFY(selection->handed().has_value());
    leaf.setPage(5);
    QVERIFY(!leaf.dataLoaded());
    QCOMPARE(r.screen->leafZoom(5), nullptr);
    selection->handTo({5, 3, 2, {}});
    r.settle();
    QVERIFY(!leaf.dataLoaded());
    QVERIFY(selection->handed().has_value());

    // Shown again: its zoom under its new page, that page's ayahs, and the tray handed to it.
    leaf.setPooled(false);
    QCOMPARE(r.screen->leafZoom(5), &zoom);
    QTRY_VERIFY(leaf.dataLoaded());
    QCOMPARE(leaf.regionCount(), 5);
    QVERIFY(!selection->handed().has_value());
    // Pooled and shown again for the same page, it keeps what it has.
    leaf.setPooled(true);
    leaf.setPooled(false);
    QVERIFY(leaf.dataLoaded());
    QCOMPARE(r.screen->leafZoom(5), &zoom);
}

void TestMushafReaderScreen::marksSavedThroughTheSharedStoreReloadTheScreensMarks()
{
    QuranNotesRepository& notes = QuranNotesRepository::shared();
    notes.saveMark(2, 255, 1, QStringLiteral("قبل")).waitForFinished();
    Reader r(40);
    QSignalSpy reloaded(r.screen.get(), &MushafReaderScreenState::ayahMarksChanged);
    r.screen->start();
    QTRY_COMPARE(reloaded.count(), 1);
    QCOMPARE(r.screen->ayahMarks().value(QStringLiteral("2:255")).note, QStringLiteral("قبل"));

    const int revision = notes.revision();
    notes.saveMark(18, 10, 4, QStringLiteral("الكهف")).waitForFinished();
    QCOMPARE(notes.revision(), revision + 1);
    QTRY_COMPARE(reloaded.count(), 2);
    QCOMPARE(r.screen->ayahMarks().size(), 2);
    QCOMPARE(r.screen->ayahMarks().value(QStringLiteral("18:10")).colour, 4);

    notes.deleteMark(2, 255).waitForFinished();
    QTRY_COMPARE(reloaded.count(), 3);
    QVERIFY(!r.screen->ayahMarks().contains(QStringLiteral("2:255")));

    // A torn-down screen no longer follows the store.
    r.screen->tearDown();
    notes.saveMark(1, 1, 0, QString()).waitForFinished();
    r.settle();
    QCOMPARE(reloaded.count(), 3);
}

void TestMushafReaderScreen::withoutAControllerTheScreenShowsAndDoesNothing()
{
    ManualClock clock{1'000'000};
    FrameScheduler frames(clock);
    FakePageArt art;
    MushafReaderScreenState::Ports ports;
    ports.controller = []() -> QuranController* { return nullptr; };
    ports.art = &art;
    ports.clock = &clock;
    ports.frames = &frames;
    MushafReaderScreenState screen(ports);
    screen.setIsDesktop(true);
    screen.start();
    QVERIFY(screen.started());
    QVERIFY(!screen.mounted());
    QCOMPARE(screen.controller(), nullptr);
    // Every path of the first layout pass and of the user's input.
    screen.reconcileLayout(QSizeF(900, 1100));
    screen.reconcileLayout(QSizeF(1600, 1000));
    screen.applyLayoutSwitch(true);
    screen.applyLayoutSwitch(false);
    screen.pageChanged(4);
    screen.spreadLeafChanged(2);
    screen.turnLeaf(1);
    QVERIFY(!screen.wheel(100));
    QVERIFY(!screen.panZoomUpdate(0, -200, 1));
    screen.continuousScroll(500, true);
    QVERIFY(finish(screen.jumpTo(40)));
    QVERIFY(!screen.dismissTopmost());
    screen.pageTapped();
    screen.syncPageControllerToPage(30, true);
    frames.frameDone();
    clock.advance(60000);
    QCOMPARE(screen.currentPage(), 1);
    QVERIFY(!DesktopReaderCommands::instance().hasReader());
    QCOMPARE(AppOrientation::requests(), 0);
    screen.tearDown();
    QCOMPARE(AppOrientation::requests(), 0);
    QVERIFY(art.precached.isEmpty());
}

namespace {
QMatrix4x4 scaled(double s)
{
    QMatrix4x4 m;
    m.scale(float(s), float(s), 1);
    return m;
}
} // namespace

void TestMushafReaderScreen::aNewLeafInViewSettlesTheZoom()
{
    Reader r(10);
    r.screen->start();
    r.screen->reconcileLayout(QSizeF(900, 1100));
    FakePagerView view;
    view.attach(r.screen->ensurePageController());
    MushafTransformationController ten, eleven, twelve;
    r.screen->registerZoom(10, &ten, true);
    r.screen->registerZoom(11, &eleven, true);
    r.screen->registerZoom(12, &twelve, true);
    QSignalSpy zoomed(r.screen.get(), &MushafReaderScreenState::zoomedChanged);
    ten.setValue(scaled(2));
    r.screen->leafZoomChanged(10, true);
    QVERIFY(r.screen->zoomed());
    QVERIFY(!r.screen->swipeEnabled());
    // A leaf built ahead does not count.
    r.screen->leafZoomChanged(11, false);
    QVERIFY(r.screen->zoomed());

    // A key turns the leaf: the new page is at rest, so turns work again.
    r.screen->turnLeaf(1);
    r.settle();
    QCOMPARE(r.controller->currentPage(), 11);
    QVERIFY(!r.screen->zoomed());
    QCOMPARE(zoomed.count(), 2);
    QVERIFY(r.screen->swipeEnabled());
    r.clock.advance(1000);
    QVERIFY(r.screen->wheel(100));
    QCOMPARE(r.controller->currentPage(), 12);
    // The page left zoomed keeps its zoom, and freezes the pager again on the way back.
    QCOMPARE(ten.zoom(), 2.0);
    QFuture<void> back = r.screen->jumpTo(10);
    r.settle();
    view.finishAnimation();
    QVERIFY(finish(back));
    QCOMPARE(r.controller->currentPage(), 10);
    QVERIFY(r.screen->zoomed());

    // The zoomed leaf in view is destroyed: the zoom has ended.
    r.screen->registerZoom(10, &ten, false);
    QVERIFY(!r.screen->zoomed());
    {
        MushafTransformationController doomed;
        r.screen->registerZoom(10, &doomed, true);
        doomed.setValue(scaled(3));
        r.screen->leafZoomChanged(10, true);
        QVERIFY(r.screen->zoomed());
    }
    QVERIFY(!r.screen->zoomed());
}

void TestMushafReaderScreen::aZoomedSpreadReturnsToRestOnAnotherLeaf()
{
    Reader r(21);
    r.screen->start();
    r.screen->reconcileLayout(QSizeF(1600, 1000));
    QVERIFY(r.screen->spreadMode());
    FakePagerView view;
    view.attach(r.screen->ensureSpreadController());
    // Every leaf of the spread shares the screen's one zoom.
    MushafTransformationController* spread = r.screen->spreadZoom();
    spread->setValue(scaled(1.5));
    QVERIFY(r.screen->zoomed());
    QVERIFY(!r.screen->swipeEnabled());
    DesktopReaderCommands::instance().nextLeaf();
    r.settle();
    QCOMPARE(r.controller->currentPage(), 23);
    QCOMPARE(spread->zoom(), 1.0);
    QVERIFY(!r.screen->zoomed());
    QVERIFY(r.screen->swipeEnabled());
}

void TestMushafReaderScreen::zoomKeysStepAndResetThePageInView()
{
    Reader r(10);
    r.screen->setIsDesktop(true);
    r.screen->start();
    r.screen->reconcileLayout(QSizeF(900, 1100));
    FakePagerView view;
    view.attach(r.screen->ensurePageController());
    MushafTransformationController ten;
    ten.noteViewport(QSizeF(900, 1100));
    // The leaf reports its zoom as the view does.
    QObject::connect(&ten, &MushafTransformationController::valueChanged, r.screen.get(),
                     [&] { r.screen->leafZoomChanged(10, ten.zoom() > 1.01); });
    r.screen->registerZoom(10, &ten, true);
    QCOMPARE(r.screen->activeZoom(), &ten);

    DesktopReaderCommands& keys = DesktopReaderCommands::instance();
    QVERIFY(keys.zoomIn());
    r.ticks->advance(300);
    QVERIFY(std::abs(ten.zoom() - 1.25) < 1e-4);
    QVERIFY(r.screen->zoomed());
    QVERIFY(keys.zoomIn());
    r.ticks->advance(300);
    QVERIFY(std::abs(ten.zoom() - 1.5625) < 1e-4);
    QVERIFY(keys.zoomOut());
    r.ticks->advance(300);
    QVERIFY(std::abs(ten.zoom() - 1.25) < 1e-4);
    QVERIFY(keys.zoomReset());
    r.ticks->advance(150);
    QVERIFY(r.screen->zoomed());
    r.ticks->advance(150);
    QCOMPARE(ten.value(), QMatrix4x4());
    QVERIFY(!r.screen->zoomed());
    // Zooming out of a page at rest leaves it at rest.
    QVERIFY(keys.zoomOut());
    r.ticks->advance(300);
    QCOMPARE(ten.zoom(), 1.0);
    r.screen->tearDown();
    QVERIFY(!keys.zoomIn());
}

void TestMushafReaderScreen::marksReachTheLeafOfTheirPage()
{
    QuranNotesRepository& notes = QuranNotesRepository::shared();
    notes.saveMark(2, 13, 2, QStringLiteral("ومن الناس")).waitForFinished();
    notes.saveMark(3, 1, 1, QString()).waitForFinished();
    Reader r(4);
    QSignalSpy loaded(r.screen.get(), &MushafReaderScreenState::ayahMarksChanged);
    r.screen->start();
    QTRY_COMPARE(loaded.count(), 1);
    MushafPageLeafState leaf;
    leaf.setController(r.controller.get());
    leaf.setScreen(r.screen.get());
    leaf.setPage(4);
    leaf.componentComplete();
    QTRY_VERIFY(leaf.dataLoaded());
    // Page 4 holds 2:12 to 2:20: only their marks reach it.
    QCOMPARE(leaf.pageMarks().size(), 1);
    QCOMPARE(leaf.pageMarks().first().id(), QStringLiteral("2:13"));
    const QVariantMap shown = leaf.ayahMarksValue().first().toMap();
    QCOMPARE(shown.value("colour").toInt(), 2);
    QCOMPARE(shown.value("note").toString(), QStringLiteral("ومن الناس"));
    QCOMPARE(shown.value("wash").value<QColor>(), QColor::fromRgba(AyahMarkPalette::at(2).wash));

    QSignalSpy changed(&leaf, &MushafPageLeafState::ayahMarksChanged);
    notes.saveMark(2, 20, 5, QString()).waitForFinished();
    QTRY_COMPARE(leaf.pageMarks().size(), 2);
    notes.deleteMark(2, 13).waitForFinished();
    QTRY_COMPARE(leaf.pageMarks().size(), 1);
    QCOMPARE(leaf.pageMarks().first().id(), QStringLiteral("2:20"));
    // A mark on another page changes nothing here.
    const int before = changed.count();
    notes.saveMark(1, 1, 0, QString()).waitForFinished();
    QTRY_COMPARE(loaded.count(), 4);
    QCOMPARE(changed.count(), before);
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
    pager->detachView();
    // The view rebuilt (a layout pass, a tab shown again) opens on page 12, not page 10.
    QCOMPARE(pager->position(), 11.0);
    QVERIFY(!pager->hasExtents());
    FakePagerView second;
    second.attach(pager);
    QCOMPARE(pager->position(), 11.0);
    QCOMPARE(r.screen->pagerPosition().value_or(0), 12.0);
}

void TestMushafReaderScreen::autoScrollLevelChangesAreStored()
{
    PreferenceStore& store = *Preferences::ready().result();
    store.setInt(QStringLiteral("reader_auto_scroll_level"), 11);
    Reader r(10);
    r.screen->setIsDesktop(true);
    r.screen->start();
    DesktopReaderCommands& commands = DesktopReaderCommands::instance();
    QTRY_COMPARE(r.screen->autoScroll()->level(), 11);
    // The desktop's status follows after the frame.
    QCOMPARE(commands.autoScroll()->level(), 8);
    r.frame();
    QCOMPARE(commands.autoScroll()->level(), 11);
    commands.changeAutoScrollLevel(1);
    r.frame();
    QCOMPARE(commands.autoScroll()->level(), 12);
    QTRY_COMPARE(store.getInt(QStringLiteral("reader_auto_scroll_level")).value_or(0), 12);
    // Past the top the level stays, and so does the stored one.
    commands.changeAutoScrollLevel(1);
    commands.changeAutoScrollLevel(-3);
    QTRY_COMPARE(store.getInt(QStringLiteral("reader_auto_scroll_level")).value_or(0), 9);
    r.frame();
    QCOMPARE(commands.autoScroll()->level(), 9);
}

// In the continuous scroll (here the reflow zoom's), each of the screen's pause sources stops
// a run: a tray opening, the tab leaving view, the guide's stop, a layout away from the column.
// A window wide enough for the spread, switched to the continuous column: the keys zoom the
// column's slot of the page in view, not the spread kept for the way back nor the pager's
// leaf still standing behind the column.
void TestMushafReaderScreen::zoomKeysInTheColumnZoomTheSlotInView()
{
    Reader r(21);
    r.screen->setIsDesktop(true);
    r.screen->start();
    r.screen->reconcileLayout(QSizeF(1600, 1000));
    QVERIFY(r.screen->spreadMode());
    MushafTransformationController pager;
    r.screen->registerZoom(21, &pager, true);
    ReflowPrefs::instance().setZoom(1.2);
    QVERIFY(r.screen->continuousMode());
    MushafTransformationController slot;
    slot.noteViewport(QSizeF(800, 1000));
    QObject::connect(&slot, &MushafTransformationController::valueChanged, r.screen.get(),
                     [&] { r.screen->leafZoomChanged(21, slot.zoom() > 1.01, &slot); });
    r.screen->registerZoom(21, &slot, true, true);
    // The pager's leaf registers again after the slot (a relayout): the slot still counts.
    r.screen->registerZoom(21, &pager, false);
    r.screen->registerZoom(21, &pager, true);
    QCOMPARE(r.screen->activeZoom(), &slot);

    DesktopReaderCommands& keys = DesktopReaderCommands::instance();
    QVERIFY(keys.zoomIn());
    r.ticks->advance(300);
    QVERIFY(std::abs(slot.zoom() - 1.25) < 1e-4);
    QCOMPARE(r.screen->spreadZoom()->zoom(), 1.0);
    QCOMPARE(pager.zoom(), 1.0);
    QVERIFY(r.screen->zoomed());
    QVERIFY(keys.zoomReset());
    r.ticks->advance(300);
    QCOMPARE(slot.zoom(), 1.0);
    QVERIFY(!r.screen->zoomed());
    ReflowPrefs::instance().setZoom(1.0);
    QVERIFY(!r.screen->continuousMode());
    QCOMPARE(r.screen->activeZoom(), r.screen->spreadZoom());
}

namespace {

// A reflow column that takes the auto-scroll's steps and says when the book has ended.
class FakeReflowColumn : public QObject, public ReflowColumn
{
    Q_OBJECT
    Q_INTERFACES(sq::ReflowColumn)
public:
    QList<double> steps;
    bool more = true;
    bool advance(double dy) override
    {
        steps.append(dy);
        return more;
    }
    std::optional<ReflowWordHit> wordAt(QPointF) const override { return std::nullopt; }
    std::optional<QRectF> wordRect(const MushafWordKey&) const override { return std::nullopt; }
    QList<QRectF> ayahLines(int, int) const override { return {}; }
    CoFuture<void> showAyah(int, int) override { co_return; }
    void setSelection(const ReflowSelection&) override {}
};

} // namespace

// At a reflow zoom the auto-scroll steps the registered reflow column by its speed × zoom²,
// ends as at the end of the book when the column can go no further, and the column's page
// changes navigate the reader.
void TestMushafReaderScreen::theAutoScrollStepsTheReflowColumn()
{
    Reader r(3);
    r.screen->start();
    r.screen->reconcileLayout(QSizeF(900, 1100));
    ReflowPrefs::instance().setZoom(1.5);
    QVERIFY(r.screen->continuousMode());
    FakeReflowColumn column;
    r.screen->registerReflowColumn(&column);
    r.screen->toggleAutoScroll();
    ReaderAutoScroll* autoScroll = r.screen->autoScroll();
    QVERIFY(autoScroll->running());
    const auto step = [&r](qint64 ms) {
        r.clock.advance(ms);
        r.autoScrollTicks->advance(ms);
    };
    step(16);
    step(100);
    QCOMPARE(column.steps.size(), 1);
    QCOMPARE(column.steps.first(), readerAutoScrollPxPerSec(autoScroll->level()) * 1.5 * 1.5 * 0.1);
    column.more = false;
    step(100);
    QVERIFY(!autoScroll->running());
    // Without a column the steps go nowhere and the run goes on.
    r.screen->registerReflowColumn(nullptr);
    r.screen->toggleAutoScroll();
    step(16);
    step(100);
    QVERIFY(autoScroll->running());
    QCOMPARE(column.steps.size(), 2);
    r.screen->pauseAutoScroll();

    r.screen->continuous()->reflowPageChanged(5);
    QCOMPARE(r.screen->currentPage(), 5);
    // Where the text begins: the header band of the portrait page chrome, none without it.
    QVERIFY(r.screen->reflowTextTop(QSizeF(500, 900), 0, true) > 0);
    QCOMPARE(r.screen->reflowTextTop(QSizeF(500, 900), 24, false), 24.0);
    ReflowPrefs::instance().setZoom(1.0);
}

void TestMushafReaderScreen::theScreensPauseSourcesStopTheAutoScroll()
{
    Reader r(10);
    r.screen->start();
    r.screen->reconcileLayout(QSizeF(900, 1100));
    ReflowPrefs::instance().setZoom(1.2);
    QVERIFY(r.screen->continuousMode());
    ReaderAutoScroll* autoScroll = r.screen->autoScroll();
    const auto run = [&] {
        r.screen->toggleAutoScroll();
        QVERIFY(autoScroll->running());
        QVERIFY(r.autoScrollTicks->isRunning());
    };
    run();
    r.screen->leafSelectionChanged(10, true);
    QVERIFY(!autoScroll->running());
    r.screen->leafSelectionChanged(10, false);
    // With the tray open nothing starts.
    r.screen->leafSelectionChanged(10, true);
    r.screen->toggleAutoScroll();
    QVERIFY(!autoScroll->running());
    r.screen->leafSelectionChanged(10, false);
    run();
    r.screen->setInView(false);
    QVERIFY(!autoScroll->running());
    r.screen->setInView(true);
    run();
    QVERIFY(GuideActions::run(QStringLiteral("reader.autoScroll.stop")).isFinished());
    QVERIFY(!autoScroll->running());
    run();
    ReflowPrefs::instance().setZoom(1.0);
    QVERIFY(!r.screen->continuousMode());
    QVERIFY(!autoScroll->running());
    QVERIFY(!r.autoScrollTicks->isRunning());
}

void TestMushafReaderScreen::aPageChangeThatClosesTheTrayFreesTheSwipe()
{
    Reader r(10);
    r.screen->start();
    r.screen->leafSelectionChanged(10, true);
    QVERIFY(!r.screen->swipeEnabled());
    QSignalSpy swipe(r.screen.get(), &MushafReaderScreenState::swipeEnabledChanged);
    r.screen->pageChanged(10);
    QVERIFY(!r.screen->pageTrayOpen());
    QVERIFY(r.screen->swipeEnabled());
    QCOMPARE(swipe.count(), 1);
}

// The page chrome's bookmark: the screen's saved pages follow at once, the store after its
// write, and a second tap restores the list.
void TestMushafReaderScreen::theBookmarkSavesAndUnsavesThePageAtOnce()
{
    const QString key = QString::fromLatin1(PageBookmarkStore::kKey);
    Preferences::instance().setStringList(key, {"3"});
    Reader r(40);
    r.screen->start();
    QTRY_VERIFY(r.screen->bookmarkedPages().contains(3));
    r.screen->togglePageBookmark(40);
    QVERIFY(r.screen->bookmarkedPages().contains(40));
    QTRY_COMPARE(Preferences::instance().getStringList(key).value_or(QStringList()), (QStringList{"3", "40"}));
    r.screen->togglePageBookmark(40);
    QVERIFY(!r.screen->bookmarkedPages().contains(40));
    QTRY_COMPARE(Preferences::instance().getStringList(key).value_or(QStringList()), QStringList{"3"});
    QCOMPARE(r.screen->bookmarkedPages(), QSet<int>{3});
}

// Playback started from an ayah: the screen forgets the ayah it followed, so the first
// recited ayah is followed afresh (the baseline stays).
void TestMushafReaderScreen::aNewRecitationForgetsTheFollowedAyah()
{
    Reader r(40);
    r.screen->start();
    RecitationFollowState& follow = r.screen->trayWalk()->follow();
    follow.followedSurah = 2;
    follow.followedAyah = 30;
    follow.followedPages = QSet<int>{5};
    follow.followTrayGeneration = 3;
    r.screen->selection()->followNewRecitation();
    QVERIFY(!follow.followedSurah && !follow.followedAyah && !follow.followedPages);
    QCOMPARE(follow.followTrayGeneration, 3);
    QCOMPARE(r.screen->selection()->followResets(), 1);
}

void TestMushafReaderScreen::theScreensRecitationIsComposed()
{
    ScriptedRecitationAudio audio;
    ReaderResumeOffers::resetForTesting();
    Reader r(2, &audio);
    r.screen->start();
    // The desktop play command plays the page's surah through the screen's commands.
    const std::optional<QFuture<void>> play = DesktopReaderCommands::instance().playCurrentSurah();
    QVERIFY(play && finish(*play));
    QCOMPARE(audio.calls, (QStringList{u"refresh 2"_s, u"setReciter voice"_s, u"resumeOrPlay 2"_s}));
    // The recited ayah's page is followed, its region kept for the bars' rule, and the bars
    // wait while audio plays.
    audio.publish(scriptedState(QuranPlaybackStatus::playing, 3, 1));
    QTRY_COMPARE(r.controller->currentPage(), 5);
    QTRY_VERIFY(r.screen->recitationFollower()->recitedRegion());
    QCOMPARE(r.screen->recitationFollower()->recitedRegion()->page, 5);
    QVERIFY(!r.screen->bars()->autoHidePending());
    QVERIFY(r.screen->trayWalk()->follow().followsAyah(3, 1));
    // An ayah's recitation check goes through the screen's commands (the names are read).
    QVERIFY(!r.screen->recitation()->surahNamesKept());
    r.screen->selection()->startTasmeeForAyah(2, 1);
    QTRY_VERIFY(r.screen->recitation()->surahNamesKept());
    // Tear-down ends the offers' timers.
    QVERIFY(r.screen->resumeOffers()->resumePending());
    r.screen->tearDown();
    QVERIFY(!r.screen->resumeOffers()->resumePending());
    QVERIFY(!r.screen->resumeOffers()->leftoverPending());
}

// A step from the player in the continuous scroll: the recitation steps through the screen's
// engine; the reader follows the recited ayah onto its page unless the auto-scroll leads the
// column.
void TestMushafReaderScreen::aPlayerStepUnderTheAutoScrollKeepsTheColumn_data()
{
    QTest::addColumn<bool>("autoScroll");
    QTest::addColumn<int>("page");
    QTest::newRow("the auto-scroll runs: the column stays") << true << 2;
    QTest::newRow("no auto-scroll: the reader follows") << false << 3;
}

void TestMushafReaderScreen::aPlayerStepUnderTheAutoScrollKeepsTheColumn()
{
    QFETCH(bool, autoScroll);
    QFETCH(int, page);
    ScriptedRecitationAudio audio;
    ReaderResumeOffers::resetForTesting();
    Reader r(2, &audio);
    r.screen->start();
    r.screen->reconcileLayout(QSizeF(900, 1100));
    ReflowPrefs::instance().setZoom(1.2);
    QVERIFY(r.screen->continuousMode());
    QuranAudioPlaybackState playing = scriptedState(QuranPlaybackStatus::playing, 2, 5);
    playing.canStepForward = true;
    audio.publish(playing);
    r.settle();
    if (autoScroll) {
        r.screen->toggleAutoScroll();
        QVERIFY(r.screen->autoScroll()->running());
    }
    audio.calls.clear();
    audio.step = [](int delta) { return std::optional(QuranStepPlace{5 + delta, 2}); };
    QVERIFY(r.screen->stepRecitationFromPlayer(1));
    QTRY_VERIFY(r.screen->trayWalk()->follow().followsAyah(2, 6));
    r.settle();
    QCOMPARE(audio.calls, QStringList{u"stepAyah 1"_s});
    QTRY_COMPARE(r.controller->currentPage(), page);
    r.settle();
    QCOMPARE(r.controller->currentPage(), page);
    ReflowPrefs::instance().setZoom(1.0);
}

QTEST_MAIN(TestMushafReaderScreen)
#include "tst_mushaf_reader_screen.moc"
