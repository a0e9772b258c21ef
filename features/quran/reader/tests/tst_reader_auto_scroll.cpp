// The auto-scroll over fake ports: the stored level and its writes, the frames timed by a
// manual clock (hitches, the reflow view's speed), the end of the book, the start asked for
// from a pager, the double tap's glyph, availability and the desktop status after the frame.

#include "core/async/clock.h"
#include "core/platform/haptics.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "features/quran/page_view/tests/manual_ticks.h"
#include "features/quran/reader/reader_auto_scroll.h"
#include "features/quran/reader/reader_page_controller.h"

#include <QtTest/QtTest>

#include <memory>
#include <optional>

using namespace sq;
using sq::testing::ManualTicks;

namespace {

// The largest offset the fake column reports, and so the place where a run ends.
constexpr double kColumnEnd = 10000;

// The port lambdas reach the fields through this, so a test changes a flag and the next call sees
// it. For the same reason a rig has to stay where it was built and must not be copied or moved.
struct AutoScrollRig
{
    ManualClock clock{1'000'000};
    // The ticks port wraps this pointer in a unique_ptr, so it may be called once per rig. From
    // then on the receiver owns the object, and the rig only uses it.
    ManualTicks* ticks = new ManualTicks;
    bool mounted = true;
    bool continuous = true;
    bool zoomed = false;
    bool trayOpen = false;
    bool settings = true;
    bool desktop = true;
    // Counts accepted requests only; a refused one returns before the increment.
    int continuousRequests = 0;
    double reflowZoom = 1.0;
    QList<double> reflowSteps;
    // What the reflow view answers to a step: false means that its text has ended.
    bool reflowMore = true;
    QList<double> tracked;
    QList<ToastRequest> toasts;
    QList<std::function<void()>> frameQueue;
    QSizeF window{1200, 800};
    std::unique_ptr<ReaderPageController> scroll = std::make_unique<ReaderPageController>(0);
    // Declared last and so destroyed first, while the fields and the page controller its ports
    // reach still exist.
    std::unique_ptr<ReaderAutoScroll> auto_;

    AutoScrollRig()
    {
        // The column's view: it takes jumps at once.
        scroll->attachView();
        scroll->reportPosition(0, kColumnEnd);
        // Answers a jump at once with the new position, as a real view would after moving. Without
        // it offset() would stay at 0, whatever the auto-scroll asked for.
        QObject::connect(scroll.get(), &ReaderPageController::jumpRequested, scroll.get(),
                         [this](double to) { scroll->reportPosition(to, kColumnEnd); });
        ReaderAutoScroll::Ports p;
        p.mounted = [this] { return mounted; };
        p.continuous = [this] { return continuous; };
        p.zoomed = [this] { return zoomed; };
        p.trayOpen = [this] { return trayOpen; };
        // Accepting does not change continuous: the layout switch comes later, and the test plays
        // it by setting the flag and calling layoutApplied().
        p.requestContinuous = [this] {
            if (!settings)
                return false;
            ++continuousRequests;
            return true;
        };
        p.scroll = [this] { return scroll.get(); };
        p.tracked = [this](double offset) { tracked << offset; };
        p.reflowZoom = [this] { return reflowZoom; };
        p.reflowAdvance = [this](double px) -> std::optional<bool> {
            reflowSteps << px;
            return reflowMore;
        };
        p.toast = [this](const ToastRequest& r) { toasts << r; };
        p.window = [this] { return window; };
        p.isDesktop = [this] { return desktop; };
        // Work is only queued here, so a test can look at the state both before and after the end
        // of a frame.
        p.afterFrame = [this](std::function<void()> fn) { frameQueue << std::move(fn); };
        p.ticks = [this] { return std::unique_ptr<MushafTickSource>(ticks); };
        auto_ = std::make_unique<ReaderAutoScroll>(clock, std::move(p));
    }
    // One frame of ms milliseconds: the clock moves, the ticks fire, the frame's work runs.
    void frame(qint64 ms = 16)
    {
        // The clock moves before the ticks fire, so a tick handler that reads it sees the time of
        // this frame and not of the last one.
        clock.advance(ms);
        ticks->advance(ms);
        endFrame();
    }
    void endFrame()
    {
        // The queue is emptied before its work runs, so anything queued by that work waits for the
        // next frame and does not disturb this loop.
        const auto queued = std::exchange(frameQueue, {});
        for (const auto& fn : queued)
            fn();
    }
    double offset() const { return scroll->position(); }
};

// Several rounds, because handling one event can post another.
void settleAutoScrollEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TestReaderAutoScroll : public QObject
{
    Q_OBJECT

private:
    // Owned by Preferences once installed; init() makes a new store for each test and each data
    // row, so no level carries over.
    MemoryPreferenceStore* m_store = nullptr;

private slots:
    void init()
    {
        auto store = std::make_unique<MemoryPreferenceStore>();
        // Taken before the move, after which the local pointer is empty.
        m_store = store.get();
        Preferences::installForTesting(std::move(store));
    }
    void cleanup() { Preferences::installForTesting(nullptr); }

    void theStoredLevelLoadsWithoutWritingBack_data()
    {
        QTest::addColumn<std::optional<int>>("level");
        QTest::addColumn<std::optional<int>>("speed");
        QTest::addColumn<int>("loaded");
        // An older speed is translated: 0 becomes level 5 and 2 becomes 11, while an unknown 7
        // gives 8, the same as nothing stored.
        QTest::newRow("older fast") << std::optional<int>() << std::optional<int>(2) << 11;
        QTest::newRow("older slow") << std::optional<int>() << std::optional<int>(0) << 5;
        QTest::newRow("older unknown") << std::optional<int>() << std::optional<int>(7) << 8;
        QTest::newRow("level wins") << std::optional<int>(3) << std::optional<int>(2) << 3;
        // Levels run from 0 to 12, so 40 loads as 12 and -4 as 0.
        QTest::newRow("level above range") << std::optional<int>(40) << std::optional<int>() << 12;
        QTest::newRow("level below range") << std::optional<int>(-4) << std::optional<int>() << 0;
        QTest::newRow("nothing stored") << std::optional<int>() << std::optional<int>() << 8;
    }
    void theStoredLevelLoadsWithoutWritingBack()
    {
        QFETCH(std::optional<int>, level);
        QFETCH(std::optional<int>, speed);
        QFETCH(int, loaded);
        if (level)
            m_store->setInt(QStringLiteral("reader_auto_scroll_level"), *level);
        if (speed)
            m_store->setInt(QStringLiteral("reader_auto_scroll_speed"), *speed);
        // Built and loaded only after the store holds the row's values.
        AutoScrollRig rig;
        rig.auto_->loadLevel();
        settleAutoScrollEvents();
        QCOMPARE(rig.auto_->level(), loaded);
        // A level taken from the older speed must not create the new key, and a level out of range
        // stays as stored: 40 is still 40 here, although 12 was loaded.
        QCOMPARE(m_store->getInt(QStringLiteral("reader_auto_scroll_level")).has_value(), level.has_value());
        if (level)
            QCOMPARE(int(*m_store->getInt(QStringLiteral("reader_auto_scroll_level"))), *level);
    }

    void aLevelIsStoredOnlyWhenItChanges_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("written");
        QTest::newRow("faster at the top") << 12 << 1 << 12 << false;
        QTest::newRow("slower at the bottom") << 0 << -1 << 0 << false;
        QTest::newRow("faster") << 8 << 1 << 9 << true;
        QTest::newRow("slower") << 8 << -1 << 7 << true;
    }
    void aLevelIsStoredOnlyWhenItChanges()
    {
        QFETCH(int, from);
        QFETCH(int, delta);
        QFETCH(int, to);
        QFETCH(bool, written);
        m_store->setInt(QStringLiteral("reader_auto_scroll_level"), from);
        AutoScrollRig rig;
        rig.auto_->loadLevel();
        // Lets events left from loading run out before the spy starts counting.
        settleAutoScrollEvents();
        QCOMPARE(rig.auto_->level(), from);
        // A write of the same value would still tell the store's listeners.
        QSignalSpy writes(m_store, &PreferenceStore::changed);
        rig.auto_->changeLevel(delta);
        settleAutoScrollEvents();
        QCOMPARE(rig.auto_->level(), to);
        QCOMPARE(writes.count(), written ? 1 : 0);
        // -1 lies outside the levels, so a missing key cannot pass for a stored one.
        QCOMPARE(int(m_store->getInt(QStringLiteral("reader_auto_scroll_level")).value_or(-1)), to);
    }

    // Level 8 runs at 48 px/s: the first frame after the start moves nothing; a 0.2 s hitch
    // moves nothing; the next ordinary frame goes on at the same speed.
    void framesAdvanceAtTheLevelsSpeedAndSkipHitches()
    {
        AutoScrollRig rig;
        rig.scroll->jumpTo(1000);
        rig.auto_->toggle();
        QVERIFY(rig.auto_->running());
        // The first frame only gives the run a time to measure from.
        rig.frame(16);
        QCOMPARE(rig.offset(), 1000.0);
        rig.frame(20);
        // 48 × 0.020 is 0.96, so the column stands at 1000.96.
        QCOMPARE(rig.offset(), 1000 + 48 * 0.020);
        const double before = rig.offset();
        // The skipped time is not made up: the 100 ms frame after this one adds its own 4.8 px and
        // nothing for the hitch. Together the two frames place the hitch limit somewhere from 100
        // to 200 ms.
        rig.frame(200);
        QCOMPARE(rig.offset(), before);
        rig.frame(100);
        QCOMPARE(rig.offset(), before + 48 * 0.100);
        // Every step runs the page tracking at the new offset.
        QCOMPARE(rig.tracked.last(), rig.offset());
        // Four frames, of which the first and the hitch moved nothing and so tracked nothing.
        QCOMPARE(rig.tracked.size(), 2);
        // Zoomed, or out of the continuous scroll, the frames move nothing.
        const double held = rig.offset();
        rig.zoomed = true;
        rig.frame(16);
        // Zoom is taken back first, so the next frame is held by the layout alone.
        rig.zoomed = false;
        rig.continuous = false;
        rig.frame(16);
        QCOMPARE(rig.offset(), held);
    }

    void theReflowViewAdvancesAtTheSquareOfItsZoom_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("pxPerSec");
        // 48 × 1.5² is 108; at 1.1 it is 48 × 1.21, about 58.1.
        QTest::newRow("1.5") << 1.5 << 108.0;
        QTest::newRow("1.1") << 1.1 << 48 * 1.21;
        // At zoom 1 there is no reflow view. The 0 is no speed but the mark that sends the test
        // into its column branch.
        QTest::newRow("1.0: the column") << 1.0 << 0.0;
    }
    void theReflowViewAdvancesAtTheSquareOfItsZoom()
    {
        QFETCH(double, zoom);
        QFETCH(double, pxPerSec);
        AutoScrollRig rig;
        rig.reflowZoom = zoom;
        rig.auto_->toggle();
        rig.frame(16);
        rig.frame(100);
        if (pxPerSec == 0) {
            QVERIFY(rig.reflowSteps.isEmpty());
            // The column itself moved instead, by 48 × 0.1.
            QCOMPARE(rig.offset(), 4.8);
            return;
        }
        // Two frames but one step, as the first gave only the starting time. At zoom 1.5 that step
        // is 10.8 px.
        QCOMPARE(rig.reflowSteps.size(), 1);
        QVERIFY(qAbs(rig.reflowSteps.first() - pxPerSec * 0.1) < 1e-9);
        // The reflow view does the moving, so the column beneath it must not scroll as well.
        QCOMPARE(rig.offset(), 0.0);
        // The reflow text ends: the auto-scroll stops with the toast of the book's end.
        rig.reflowMore = false;
        rig.frame(16);
        QVERIFY(!rig.auto_->running());
        QCOMPARE(rig.toasts.size(), 1);
    }

    // Within half a pixel of the end the next frame stops with "نهاية المصحف"; an ordinary
    // pause shows nothing.
    void theEndOfTheColumnStopsWithTheToast()
    {
        AutoScrollRig rig;
        rig.scroll->jumpTo(kColumnEnd - 0.3);
        rig.auto_->toggle();
        // Already within half a pixel of the end, but the first frame does not look for it yet.
        rig.frame(16);
        QVERIFY(rig.auto_->running());
        rig.frame(16);
        QVERIFY(!rig.auto_->running());
        QCOMPARE(rig.toasts.size(), 1);
        QCOMPARE(rig.toasts.first().message, QStringLiteral("نهاية المصحف"));
        QCOMPARE(rig.toasts.first().icon, 0xF02D);
        // Stopping a run must also stop the frame ticks.
        QVERIFY(!rig.ticks->isRunning());

        // Short of the end the column moves up to it and stops there on the next frame.
        AutoScrollRig near;
        // 0.6 px short is more than the half pixel that counts as the end, so this run still has a
        // step to take.
        near.scroll->jumpTo(kColumnEnd - 0.6);
        near.auto_->toggle();
        near.frame(16);
        // A 16 ms step is 48 × 0.016 = 0.768 px, more than the 0.6 left, so the offset is held at
        // the end instead of passing it.
        near.frame(16);
        QCOMPARE(near.offset(), kColumnEnd);
        QVERIFY(near.auto_->running());
        near.frame(16);
        QVERIFY(!near.auto_->running());

        AutoScrollRig plain;
        plain.auto_->toggle();
        plain.auto_->pause();
        // Pausing a run that is already paused is allowed and just as quiet.
        plain.auto_->pause();
        QVERIFY(plain.toasts.isEmpty());
    }

    void aStartFromAPagerWaitsForTheLayout_data()
    {
        QTest::addColumn<bool>("zoomed");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("starts");
        QTest::newRow("free") << false << false << true;
        QTest::newRow("zoomed") << true << false << false;
        QTest::newRow("a tray open") << false << true << false;
    }
    void aStartFromAPagerWaitsForTheLayout()
    {
        QFETCH(bool, zoomed);
        QFETCH(bool, tray);
        QFETCH(bool, starts);
        AutoScrollRig rig;
        rig.continuous = false;
        rig.auto_->toggle();
        // The start is only noted as pending; the run begins when layoutApplied(true) reports the
        // switch.
        QCOMPARE(rig.continuousRequests, 1);
        QVERIFY(rig.auto_->startPending());
        QVERIFY(!rig.auto_->running());
        // Frames before the switch lands move nothing.
        rig.frame(16);
        QVERIFY(!rig.ticks->isRunning());
        rig.continuous = true;
        // Zoom and tray are set while the start is waiting, so they have to be looked at again
        // when the layout lands and not only at the toggle.
        rig.zoomed = zoomed;
        rig.trayOpen = tray;
        rig.auto_->layoutApplied(true);
        QCOMPARE(rig.auto_->running(), starts);
        // The request is used up even when zoom or a tray kept it from starting.
        QVERIFY(!rig.auto_->startPending());
        // Once consumed, a later switch starts nothing.
        rig.auto_->pause();
        // With zoom and tray out of the way, only the missing request can explain why the second
        // switch starts nothing.
        rig.zoomed = false;
        rig.trayOpen = false;
        rig.auto_->layoutApplied(true);
        QVERIFY(!rig.auto_->running());
    }

    void aStartNeedsTheSettingsAndAFreePage()
    {
        AutoScrollRig noSettings;
        noSettings.continuous = false;
        noSettings.settings = false;
        noSettings.auto_->toggle();
        // A refused switch must leave nothing pending, or a later change of layout would start the
        // scroll unasked.
        QVERIFY(!noSettings.auto_->startPending());

        AutoScrollRig zoomed;
        zoomed.zoomed = true;
        zoomed.auto_->toggle();
        QVERIFY(!zoomed.auto_->running());

        // Leaving the continuous scroll pauses a run.
        AutoScrollRig leaving;
        leaving.auto_->toggle();
        // The continuous port still answers true here, so it is the argument that pauses the run.
        leaving.auto_->layoutApplied(false);
        QVERIFY(!leaving.auto_->running());
        QVERIFY(leaving.toasts.isEmpty());
    }

    void theDoubleTapTogglesAndFlashesTheGlyph()
    {
        AutoScrollRig rig;
        int clicks = 0;
        // The sink is global and holds a reference to the local counter, so it is taken out again
        // at the end of the test.
        Haptics::setSink([&](HapticKind kind) { clicks += kind == HapticKind::SelectionClick; });
        rig.auto_->handleDoubleTap();
        QVERIFY(rig.auto_->running());
        QVERIFY(rig.auto_->glyphVisible());
        QVERIFY(rig.auto_->glyphShowsRunning());
        // Only the clock moves, not the ticks, so the glyph's time does not depend on frames.
        rig.clock.advance(300);
        // A second tap restarts the 420 ms.
        rig.auto_->handleDoubleTap();
        QVERIFY(!rig.auto_->running());
        QVERIFY(!rig.auto_->glyphShowsRunning());
        rig.clock.advance(300);
        // 600 ms after the first tap but 300 after the second. The 120 that follow make exactly
        // 420, and at that moment the glyph is already gone.
        QVERIFY(rig.auto_->glyphVisible());
        rig.clock.advance(120);
        QVERIFY(!rig.auto_->glyphVisible());
        QCOMPARE(clicks, 2);
        // Zoomed or with a tray open the tap does nothing.
        rig.zoomed = true;
        rig.auto_->handleDoubleTap();
        // One obstacle at a time: the tap before this met only the zoom, the next one meets only
        // the tray.
        rig.zoomed = false;
        rig.trayOpen = true;
        rig.auto_->handleDoubleTap();
        QVERIFY(!rig.auto_->running());
        QVERIFY(!rig.auto_->glyphVisible());
        // A refused tap gives no haptic click either.
        QCOMPARE(clicks, 2);
        Haptics::setSink(nullptr);
    }

    void availabilityFollowsTheLayoutAndTheWindow_data()
    {
        QTest::addColumn<bool>("continuous");
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<bool>("available");
        // The continuous layout is enough by itself; without it the window has to be a phone's in
        // landscape. 1200 by 800 is landscape too, but counts as a tablet.
        QTest::newRow("continuous portrait") << true << QSizeF(400, 800) << true;
        QTest::newRow("paged phone landscape") << false << QSizeF(800, 400) << true;
        QTest::newRow("paged phone portrait") << false << QSizeF(400, 800) << false;
        QTest::newRow("paged tablet landscape") << false << QSizeF(1200, 800) << false;
    }
    void availabilityFollowsTheLayoutAndTheWindow()
    {
        QFETCH(bool, continuous);
        QFETCH(QSizeF, window);
        QFETCH(bool, available);
        AutoScrollRig rig;
        rig.continuous = continuous;
        rig.window = window;
        QCOMPARE(rig.auto_->controlsAvailable(), available);
    }

    // The desktop's status changes after the frame in which running or the level changed,
    // once however often they changed; elsewhere it stays.
    void theStatusIsPublishedAfterTheFrame()
    {
        AutoScrollRig rig;
        QSignalSpy changes(rig.auto_->status(), &ReaderAutoScrollStatusValue::changed);
        rig.auto_->toggle();
        rig.auto_->changeLevel(1);
        // The run has started and the level is 9 by now, but the published status still holds the
        // old pair until the frame ends.
        QCOMPARE(rig.auto_->status()->status(), (ReaderAutoScrollStatus{false, 8}));
        // Runs the queued work without moving clock or ticks, so a change of status can come from
        // nothing else.
        rig.endFrame();
        QCOMPARE(rig.auto_->status()->status(), (ReaderAutoScrollStatus{true, 9}));
        QCOMPARE(changes.count(), 1);
        // A change undone within the frame publishes nothing.
        rig.auto_->changeLevel(1);
        // 9 to 10 and back: when the frame ends the pair equals the published one.
        rig.auto_->changeLevel(-1);
        rig.endFrame();
        QCOMPARE(changes.count(), 1);

        AutoScrollRig phone;
        // The same start and the same end of frame, so the platform flag alone keeps the status as
        // it was.
        phone.desktop = false;
        phone.auto_->toggle();
        phone.endFrame();
        QCOMPARE(phone.auto_->status()->status(), (ReaderAutoScrollStatus{false, 8}));
    }
};

QTEST_GUILESS_MAIN(TestReaderAutoScroll)
#include "tst_reader_auto_scroll.moc"
