/*
 * Checks three parts of the reader: what a page tap does to the bars and the overview, which
 * screen owns the slots of a shared fold, and which page headers and warm-ups the ticker's preview
 * lets through. The tap rule is tested alone as a table, then through ReaderBarsControl, then
 * through a whole screen built by TapsReader. The preview runs over PreviewFixture, whose promises
 * stay open until a test answers them. Time is a ManualClock, so delays pass only when a test
 * advances it. init() installs new in-memory stores before each test function.
 */
#include "core/async/clock.h"
#include "core/platform/app_orientation.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/schedule/frame_scheduler.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "data/reading_stats/reading_stats_repository.h"
#include "features/quran/chrome/reader_fold.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/controller/tests/future_wait.h"
#include "features/quran/controller/tests/small_mushaf.h"
#include "features/quran/reader/mushaf_reader_screen_state.h"
#include "features/quran/reader/reader_bars_control.h"
#include "features/quran/reader/reader_page_art.h"
#include "features/quran/reader/reader_ticker_preview.h"

#include <QtCore/QPromise>
#include <QtTest/QtTest>

#include <map>
#include <memory>

using namespace sq;
using namespace sq::testing;

namespace {

// Answers every precache at once.
class TapsPageArt final : public ReaderPageArt
{
public:
    void focusOn(int) override {}
    void holdPages(int) override {}
    void compileAhead(const QString&) override {}
    QFuture<void> precache(const QString&, const MushafPalette&) override { return QtFuture::makeReadyFuture(); }
};

// One reader screen over the small mushaf, bound to a fold of the test's own.
struct TapsReader
{
    // Held by reference, as the controller, the frames and the screen use the same clock; the test
    // declares it before the reader so that it outlives them.
    ManualClock& clock;
    std::unique_ptr<FrameScheduler> frames;
    TapsPageArt art;
    std::shared_ptr<FakeReaderSources> sources = smallMushaf();
    std::unique_ptr<QuranController> controller;
    std::unique_ptr<MushafReaderScreenState> screen;

    // The fold is borrowed, not owned, so two readers can be given the same one and compete for
    // its slots.
    TapsReader(ManualClock& c, ReaderFold* fold)
        : clock(c)
        , frames(std::make_unique<FrameScheduler>(c))
    {
        controller = std::make_unique<QuranController>(sources, clock);
        controller->onInit();
        finish(controller->bootstrapped());
        MushafReaderScreenState::Ports ports;
        // The port reads the pointer at call time through `this`, and the ports below point into
        // this object, so a TapsReader has to stay where it was built.
        ports.controller = [this] { return controller.get(); };
        ports.art = &art;
        ports.clock = &clock;
        ports.frames = frames.get();
        ports.fold = fold;
        screen = std::make_unique<MushafReaderScreenState>(ports);
    }
    ~TapsReader()
    {
        // The screen goes first because its ports reach into the controller, the art and the
        // frames; the explicit resets keep that order even if the fields are rearranged.
        screen.reset();
        controller.reset();
    }
};

// The ticker's preview over headers asked for and answered when the test says so.
struct PreviewFixture
{
    ManualClock clock{1'000'000};
    // Headers that `peek` can give at once; a page not in the map gives nullopt, and the preview
    // then turns to `resolve`.
    std::map<int, MushafPageChrome> known;
    // The open question for each page, kept so that a test can answer in an order of its choosing.
    // Asking for the same page again replaces its earlier promise.
    std::map<int, std::shared_ptr<QPromise<MushafPageChrome>>> asked;
    QList<int> warmed;
    std::unique_ptr<ReaderTickerPreview> preview;

    PreviewFixture()
    {
        ReaderTickerPreview::Ports p;
        p.clock = &clock;
        p.peek = [this](int page) -> std::optional<MushafPageChrome> {
            const auto it = known.find(page);
            return it == known.end() ? std::nullopt : std::optional(it->second);
        };
        p.resolve = [this](int page) {
            auto promise = std::make_shared<QPromise<MushafPageChrome>>();
            promise->start();
            // The stored pointer keeps the promise alive after the lambda returns; a QPromise
            // destroyed before it finishes would cancel its future.
            asked[page] = promise;
            return promise->future();
        };
        p.warm = [this](int page) { warmed << page; };
        preview = std::make_unique<ReaderTickerPreview>(std::move(p));
    }
    // Answers the question asked for `page`, which must have been asked before: `at` throws for an
    // unknown page. The name carries the page number, so a test can tell whose header is shown.
    void answer(int page)
    {
        auto& promise = asked.at(page);
        promise->addResult(MushafPageChrome{page, QStringLiteral("سورة %1").arg(page), 3});
        promise->finish();
        // Several rounds, so that work queued by the answer, and work which that queues in turn,
        // has run before the test looks.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace

class TestReaderTapsAndPreview : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aTapTogglesOrTurnsTheOverview_data();
    void aTapTogglesOrTurnsTheOverview();
    void theBarsCarryOutTheTap();
    void noTapCountsUnderATrayOrTwoFingers();
    void aNewerScreensFoldSlotsSurviveTheOlderOnesTearDown();
    void aQuickTickerWarmsOnlyTheLastPageAndDropsLateHeaders();
    void aKnownHeaderIsShownWithoutAsking();
};

// Runs before each test function and each data row, so preferences, notes and reading statistics
// written by one do not reach the next.
void TestReaderTapsAndPreview::init()
{
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    QuranNotesRepository::installSharedForTesting(std::make_unique<QuranNotesRepository>(QStringLiteral(":memory:")));
    ReadingStatsRepository::installForTesting(std::make_unique<ReadingStatsRepository>(QStringLiteral(":memory:")));
    AppOrientation::resetForTesting();
}

void TestReaderTapsAndPreview::cleanup()
{
    Preferences::installForTesting(nullptr);
    QuranNotesRepository::installSharedForTesting(nullptr);
}

// The kinds are kept as ints so that the column needs no registered enum type. With the centre at
// 500, x = 880 is 380 away and past the card, while 870 is exactly 370 away and still counts as
// the card.
void TestReaderTapsAndPreview::aTapTogglesOrTurnsTheOverview_data()
{
    QTest::addColumn<bool>("overview");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("turn");
    const int toggle = int(ReaderTapKind::ToggleBars);
    const int turn = int(ReaderTapKind::TurnOverview);
    const int close = int(ReaderTapKind::CloseOverview);
    // A screen 1000 wide: the page card spans 370 either side of the centre.
    QTest::newRow("bars, far right") << false << 880.0 << toggle << 0;
    QTest::newRow("bars, centre") << false << 500.0 << toggle << 0;
    // The sign follows the side: past the card's right edge steps by -1, past its left edge by +1.
    QTest::newRow("380 right of the centre") << true << 880.0 << turn << -1;
    QTest::newRow("371 left of the centre") << true << 129.0 << turn << 1;
    QTest::newRow("360 left of the centre") << true << 140.0 << close << 0;
    QTest::newRow("370 right, on the card's edge") << true << 870.0 << close << 0;
}

void TestReaderTapsAndPreview::aTapTogglesOrTurnsTheOverview()
{
    QFETCH(bool, overview);
    QFETCH(double, x);
    QFETCH(int, kind);
    QFETCH(int, turn);
    const ReaderTapOutcome outcome = readerTapOutcome(overview, x, 1000);
    QCOMPARE(int(outcome.kind), kind);
    QCOMPARE(outcome.turn, turn);
}

void TestReaderTapsAndPreview::theBarsCarryOutTheTap()
{
    ManualClock clock;
    ReaderFold fold;
    bool overview = false;
    QList<int> turns;
    QList<bool> overviewSet;
    ReaderBarsControl::Ports p;
    p.clock = &clock;
    p.fold = &fold;
    p.overviewOpen = [&] { return overview; };
    // The port also applies the value, so that the next tap finds the overview in the state the
    // bars asked for.
    p.setOverview = [&](bool open) {
        overviewSet << open;
        overview = open;
    };
    p.overviewTurn = [&](int step) { turns << step; };
    ReaderBarsControl bars(std::move(p));
    // The bars start out visible, so the first tap hides them.
    bars.tapUp(500, 1000);
    QVERIFY(!bars.controlsVisible());
    // Without settings the page chrome comes in their place.
    QVERIFY(bars.pageChromeVisible());
    // 900 lies 400 from the centre, past the card, yet it still toggles: the side matters only
    // while the overview is open.
    bars.tapUp(900, 1000);
    QVERIFY(bars.controlsVisible() && !bars.pageChromeVisible());
    overview = true;
    bars.tapUp(880, 1000);
    QCOMPARE(turns, QList<int>{-1});
    QVERIFY(bars.controlsVisible());
    // 360 left of the centre is on the card, so this closes the overview through the port and
    // leaves the bars as they are.
    bars.tapUp(140, 1000);
    QCOMPARE(overviewSet, QList<bool>{false});
    // The toggle closes an open overview before it touches the bars.
    overview = true;
    bars.toggleControls();
    QCOMPARE(overviewSet, (QList<bool>{false, false}));
    QVERIFY(bars.controlsVisible());
}

void TestReaderTapsAndPreview::noTapCountsUnderATrayOrTwoFingers()
{
    ManualClock clock{1'000'000};
    ReaderFold fold;
    TapsReader r(clock, &fold);
    r.screen->start();
    r.screen->reconcileLayout(QSizeF(1000, 800));
    QSignalSpy focus(r.screen.get(), &MushafReaderScreenState::keyFocusRequested);
    // A counted tap does two things, toggling the bars and asking for the key focus once; the
    // focus count later shows that ignored taps do neither.
    r.screen->pageTapped();
    QVERIFY(!r.screen->controlsVisible());
    QCOMPARE(focus.count(), 1);
    r.screen->setMultiTouch(true);
    r.screen->pageTapped(QPointF(300, 300));
    QVERIFY(!r.screen->controlsVisible());
    r.screen->setMultiTouch(false);
    r.screen->selection()->selectionChanged(1, true);
    QVERIFY(r.screen->pageTrayOpen());
    // Read after the tray has opened rather than assumed, so the check holds whether or not
    // opening a tray moves the bars itself.
    const bool shown = r.screen->controlsVisible();
    r.screen->pageTapped(QPointF(300, 300));
    QCOMPARE(r.screen->controlsVisible(), shown);
    QCOMPARE(focus.count(), 1);
    r.screen->selection()->selectionChanged(1, false);
    const bool before = r.screen->controlsVisible();
    // The same tap at the same point works again, which shows that the open tray was what held it
    // back.
    r.screen->pageTapped(QPointF(300, 300));
    QCOMPARE(r.screen->controlsVisible(), !before);
}

void TestReaderTapsAndPreview::aNewerScreensFoldSlotsSurviveTheOlderOnesTearDown()
{
    ManualClock clock{1'000'000};
    ReaderFold fold;
    TapsReader first(clock, &fold);
    TapsReader second(clock, &fold);
    // Binding comes with start(), not with construction: the second screen exists already, yet the
    // first one owns the fold here.
    first.screen->start();
    QCOMPARE(fold.boundOwner(), first.screen.get());
    second.screen->start();
    QCOMPARE(fold.boundOwner(), second.screen.get());
    const QString key = fold.tickerHostKey();
    QVERIFY(!key.isEmpty());
    // Tearing down a screen that no longer owns the fold must leave owner, key and callbacks
    // alone, or the newer screen would lose its bars.
    first.screen->tearDown();
    QCOMPARE(fold.boundOwner(), second.screen.get());
    QCOMPARE(fold.tickerHostKey(), key);
    const ReaderFold::Callbacks& filled = fold.callbacks();
    QVERIFY(filled.openSettings && filled.arm && filled.openBand && filled.activity && filled.lower && filled.tasmeeCapsuleTap
            && filled.tasmeeCapsuleAction);
    // The second screen's settings opener is still the one called.
    QSignalSpy settings(second.screen.get(), &MushafReaderScreenState::readerSettingsRequested);
    filled.openSettings();
    QCOMPARE(settings.count(), 1);
    // Inactive, the fold's arm changes nothing.
    filled.arm();
    QVERIFY(!second.screen->bars()->playerArmed());
    QVERIFY(!fold.raised());
    // The owner's own tear-down does empty the fold: no owner, no ticker key and no settings
    // callback.
    second.screen->tearDown();
    QCOMPARE(fold.boundOwner(), nullptr);
    QVERIFY(fold.tickerHostKey().isEmpty());
    QVERIFY(!fold.callbacks().openSettings);
}

// The ticker moved quickly over 40, 41 and 42: only 42 is warmed, 140 ms after the last move,
// and page 40's header arriving after 42 is previewed is dropped.
void TestReaderTapsAndPreview::aQuickTickerWarmsOnlyTheLastPageAndDropsLateHeaders()
{
    PreviewFixture f;
    QSignalSpy chrome(f.preview.get(), &ReaderTickerPreview::chromeChanged);
    f.preview->setPreviewPage(40);
    f.clock.advance(60);
    f.preview->setPreviewPage(41);
    f.clock.advance(60);
    f.preview->setPreviewPage(42);
    // Headers are asked for on each move without delay; only the warm-up waits for the ticker to
    // rest.
    QCOMPARE(f.asked.size(), size_t(3));
    QCOMPARE(f.preview->requests(), quint64(3));
    f.clock.advance(139);
    QVERIFY(f.warmed.isEmpty());
    // The moves came at 0, 60 and 120 ms, and each restarts the wait, so the warm-up falls at 120
    // + 140 = 260 ms.
    f.clock.advance(1);
    QCOMPARE(f.warmed, QList<int>{42});
    f.answer(40);
    QVERIFY(!f.preview->chrome());
    QCOMPARE(chrome.count(), 0);
    f.answer(42);
    QVERIFY(f.preview->chrome());
    QCOMPARE(f.preview->chrome()->page, 42);
    QCOMPARE(f.preview->chromeValue().value<MushafPageChrome>().surahName, QStringLiteral("سورة 42"));
    // The ticker closed: no preview, no header, no warm-up.
    f.preview->setPreviewPage(std::nullopt);
    QVERIFY(!f.preview->chrome());
    // Page 41's question was still open; with no page previewed, its answer has nowhere to go.
    f.answer(41);
    QVERIFY(!f.preview->chrome());
    f.clock.advance(500);
    QCOMPARE(f.warmed, QList<int>{42});
}

void TestReaderTapsAndPreview::aKnownHeaderIsShownWithoutAsking()
{
    PreviewFixture f;
    f.known[300] = MushafPageChrome{300, QStringLiteral("النور"), 18};
    f.preview->setPreviewPageValue(300);
    QCOMPARE(f.preview->chrome()->juz, 18);
    // The header came from `peek`, so `resolve` was not called and the header is there without an
    // event loop round.
    QVERIFY(f.asked.empty());
    QCOMPARE(f.preview->previewPageValue().toInt(), 300);
    // A preview page moving away before its warm-up cancels it; a torn-down preview warms
    // nothing and takes no answers.
    f.preview->setPreviewPage(301);
    // Page 301 is not in `known`, so it has been asked for and its warm-up is pending when the
    // preview is disposed of.
    f.preview->dispose();
    f.answer(301);
    // 200 ms is past the 140 ms wait, so a warm-up left running for 300 or 301 would show here.
    f.clock.advance(200);
    QVERIFY(f.warmed.isEmpty());
    QVERIFY(!f.preview->chrome());
}

QTEST_GUILESS_MAIN(TestReaderTapsAndPreview)
#include "tst_reader_taps_and_preview.moc"
