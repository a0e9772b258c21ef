// The reader screen's zoom, auto-scroll and recitation: the zoom settling and its keys, the
// auto-scroll's level, pauses and column, the followed ayah, a player step under the auto-scroll.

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

class TestReaderScreenZoomScroll : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aNewLeafInViewSettlesTheZoom();
    void aZoomedSpreadReturnsToRestOnAnotherLeaf();
    void zoomKeysStepAndResetThePageInView();
    void autoScrollLevelChangesAreStored();
    void zoomKeysInTheColumnZoomTheSlotInView();
    void theAutoScrollStepsTheReflowColumn();
    void theScreensPauseSourcesStopTheAutoScroll();
    void aNewRecitationForgetsTheFollowedAyah();
    void theScreensRecitationIsComposed();
    void aPlayerStepUnderTheAutoScrollKeepsTheColumn_data();
    void aPlayerStepUnderTheAutoScrollKeepsTheColumn();
};

void TestReaderScreenZoomScroll::init()
{
    installReaderScreenServices();
}

void TestReaderScreenZoomScroll::cleanup()
{
    removeReaderScreenServices();
}

namespace {
QMatrix4x4 scaled(double s)
{
    QMatrix4x4 m;
    m.scale(float(s), float(s), 1);
    return m;
}

} // namespace

void TestReaderScreenZoomScroll::aNewLeafInViewSettlesTheZoom()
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

void TestReaderScreenZoomScroll::aZoomedSpreadReturnsToRestOnAnotherLeaf()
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

void TestReaderScreenZoomScroll::zoomKeysStepAndResetThePageInView()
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

void TestReaderScreenZoomScroll::autoScrollLevelChangesAreStored()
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
void TestReaderScreenZoomScroll::zoomKeysInTheColumnZoomTheSlotInView()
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
void TestReaderScreenZoomScroll::theAutoScrollStepsTheReflowColumn()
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

void TestReaderScreenZoomScroll::theScreensPauseSourcesStopTheAutoScroll()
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

// Playback started from an ayah: the screen forgets the ayah it followed, so the first
// recited ayah is followed afresh (the baseline stays).
void TestReaderScreenZoomScroll::aNewRecitationForgetsTheFollowedAyah()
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

void TestReaderScreenZoomScroll::theScreensRecitationIsComposed()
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
void TestReaderScreenZoomScroll::aPlayerStepUnderTheAutoScrollKeepsTheColumn_data()
{
    QTest::addColumn<bool>("autoScroll");
    QTest::addColumn<int>("page");
    QTest::newRow("the auto-scroll runs: the column stays") << true << 2;
    QTest::newRow("no auto-scroll: the reader follows") << false << 3;
}

void TestReaderScreenZoomScroll::aPlayerStepUnderTheAutoScrollKeepsTheColumn()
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

QTEST_MAIN(TestReaderScreenZoomScroll)
#include "tst_reader_screen_zoom_scroll.moc"
