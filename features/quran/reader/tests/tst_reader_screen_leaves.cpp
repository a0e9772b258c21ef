// The reader screen's leaves and lifetime: the picture cache, registration and tear-down, the
// desktop keys and the sidebar's actions, a leaf's page data, zoom and trays, pooled leaves,
// marks and the page bookmark.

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

class TestReaderScreenLeaves : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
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
    void marksReachTheLeafOfTheirPage();
    void theBookmarkSavesAndUnsavesThePageAtOnce();
};

void TestReaderScreenLeaves::init()
{
    installReaderScreenServices();
}

void TestReaderScreenLeaves::cleanup()
{
    removeReaderScreenServices();
}

// The picture cache holds what the layout shows and builds: one page and two warmed either
// side, a spread and a leaf either side, only the leaf on screen while the neighbours are not
// warmed; nothing once the reader is gone.
void TestReaderScreenLeaves::thePictureCacheFollowsTheLayoutUntilTearDown()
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

void TestReaderScreenLeaves::startRegistersAndTearDownReleasesInOrder()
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

void TestReaderScreenLeaves::desktopKeysReachTheReaderInView()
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
void TestReaderScreenLeaves::theSidebarPlayersHeaderActionsReachTheReader()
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

void TestReaderScreenLeaves::leafLoadsItsPageDataAndDropsStaleAnswers()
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

void TestReaderScreenLeaves::leafMovesItsZoomWithItsPage()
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

void TestReaderScreenLeaves::aLeafShownForAnotherPageTakesTraysOnlyWithItsOwnData()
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

void TestReaderScreenLeaves::aPooledLeafLetsGoOfTheScreenUntilItIsShownAgain()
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

void TestReaderScreenLeaves::marksSavedThroughTheSharedStoreReloadTheScreensMarks()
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

void TestReaderScreenLeaves::withoutAControllerTheScreenShowsAndDoesNothing()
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

void TestReaderScreenLeaves::marksReachTheLeafOfTheirPage()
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

// The page chrome's bookmark: the screen's saved pages follow at once, the store after its
// write, and a second tap restores the list.
void TestReaderScreenLeaves::theBookmarkSavesAndUnsavesThePageAtOnce()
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

QTEST_MAIN(TestReaderScreenLeaves)
#include "tst_reader_screen_leaves.moc"
