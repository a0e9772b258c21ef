/*
 * Tests the frame and idle schedulers with a ManualClock, so timers fire only when a test advances
 * it. Idle work and drawn frames do not come from that clock: those tests run a real event loop,
 * through spinEventLoop or QTRY_VERIFY. Callbacks record what ran in local variables, which are
 * then compared with the expected order.
 */
#include "core/schedule/frame_scheduler.h"
#include "core/schedule/idle_scheduler.h"

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <stdexcept>

using namespace sq;

namespace {

void spinEventLoop(int ms)
{
    // exec() waits for events, so the loop really goes idle (processEvents alone never does).
    QEventLoop loop;
    // This is a real timer and bounds the spin; the idle turns happen while exec() waits for it.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// Qt Test runs the private slots as test functions. As the class is declared in a .cpp file, its
// moc output has to be included at the end of the file.
class TestSchedule : public QObject
{
    Q_OBJECT

private slots:
    void withoutAWindowATimerIsTheFrame();
    void workAskedDuringABatchWaitsForTheNextFrame();
    void droppedContextsAndFailuresDoNotStopTheBatch();
    void frameTaskRunsOncePerFrame();
    void aShownWindowsFrameRunsTheBatch();

    void idleWorkRunsInOrderWhenTheLoopWaits();
    void idleTimeoutRunsWithoutIdling();
    void idleWorkOfADeadContextIsDropped();
};

void TestSchedule::withoutAWindowATimerIsTheFrame()
{
    ManualClock clock;
    FrameScheduler scheduler(clock);
    QStringList ran;
    scheduler.runAfterFrame(nullptr, [&] { ran << "a"; });
    scheduler.runAfterFrame(nullptr, [&] { ran << "b"; });
    scheduler.runAfterFrame(nullptr, [&] { ran << "c"; });
    QCOMPARE(clock.pendingTimers(), 1); // coalesced into one frame
    // After 15 ms nothing may have run; the one further millisecond completes the 16 ms interval.
    clock.advance(FrameScheduler::kFallbackFrameMs - 1);
    QVERIFY(ran.isEmpty());
    clock.advance(1);
    QCOMPARE(ran, QStringList({"a", "b", "c"}));
    QCOMPARE(scheduler.pendingCount(), 0);
}

void TestSchedule::workAskedDuringABatchWaitsForTheNextFrame()
{
    ManualClock clock;
    FrameScheduler scheduler(clock);
    QStringList ran;
    scheduler.runAfterFrame(nullptr, [&] {
        ran << QStringLiteral("first@%1").arg(clock.nowMs());
        // Queued while the batch runs at 16, this gets a timer of its own and is due at 16 + 16 =
        // 32.
        scheduler.runAfterFrame(nullptr, [&] { ran << QStringLiteral("second@%1").arg(clock.nowMs()); });
    });
    clock.advance(FrameScheduler::kFallbackFrameMs);
    QCOMPARE(ran, QStringList{"first@16"});
    clock.advance(FrameScheduler::kFallbackFrameMs);
    QCOMPARE(ran, QStringList({"first@16", "second@32"}));
}

void TestSchedule::droppedContextsAndFailuresDoNotStopTheBatch()
{
    ManualClock clock;
    FrameScheduler scheduler(clock);
    QStringList ran;
    auto screen = std::make_unique<QObject>();
    scheduler.runAfterFrame(screen.get(), [&] { ran << "closed screen"; });
    scheduler.runAfterFrame(nullptr, [] { throw std::runtime_error("layout failed"); });
    scheduler.runAfterFrame(nullptr, [&] { ran << "after"; });
    // The context dies after the request, so its entry is still queued but its pointer is null
    // when the batch reaches it.
    screen.reset();
    // Has to be set up before the batch runs. It also makes the test fail if the message never
    // comes, so the logging is checked as well.
    QTest::ignoreMessage(QtDebugMsg, "frame scheduler: callback failed: layout failed");
    clock.advance(FrameScheduler::kFallbackFrameMs);
    QCOMPARE(ran, QStringList{"after"});
}

void TestSchedule::frameTaskRunsOncePerFrame()
{
    ManualClock clock;
    FrameScheduler scheduler(clock);
    int runs = 0;
    {
        FrameTask repaint([&] { ++runs; }, scheduler);
        for (int i = 0; i < 5; ++i)
            repaint.request();
        // The first request sets the task's flag and the other four return early, which leaves one
        // entry.
        QCOMPARE(scheduler.pendingCount(), 1);
        clock.advance(FrameScheduler::kFallbackFrameMs);
        QCOMPARE(runs, 1);
        QVERIFY(!repaint.isRequested());
        // Running the task cleared its flag, so this request counts as a new one and brings the
        // total to 2.
        repaint.request();
        clock.advance(FrameScheduler::kFallbackFrameMs);
        QCOMPARE(runs, 2);
        repaint.request();
    }
    // Destroyed with a request pending: nothing runs on the dead task.
    clock.advance(FrameScheduler::kFallbackFrameMs);
    QCOMPARE(runs, 2);
}

void TestSchedule::aShownWindowsFrameRunsTheBatch()
{
    ManualClock clock; // never advanced: only a drawn frame can run the batch
    FrameScheduler scheduler(clock);
    QQuickWindow window;
    window.resize(64, 64);
    window.show();
    // The scheduler asks the window for an update only if it is exposed; otherwise it would rely
    // on the clock, which stands still here.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    scheduler.setWindow(&window);
    bool ran = false;
    scheduler.runAfterFrame(nullptr, [&] { ran = true; });
    // Keeps processing events while it waits, which delivers the queued frameSwapped connection.
    QTRY_VERIFY(ran);
}

void TestSchedule::idleWorkRunsInOrderWhenTheLoopWaits()
{
    ManualClock clock;
    IdleScheduler scheduler(clock);
    QStringList ran;
    scheduler.runWhenIdle(nullptr, [&] { ran << "warm printed ayahs"; });
    scheduler.runWhenIdle(nullptr, [&] { ran << "warm openings"; });
    QVERIFY(ran.isEmpty()); // never inline
    // One piece runs per idle turn, so the spin has to last for at least two turns.
    spinEventLoop(50);
    QCOMPARE(ran, QStringList({"warm printed ayahs", "warm openings"}));
    QCOMPARE(scheduler.pendingCount(), 0);
}

void TestSchedule::idleTimeoutRunsWithoutIdling()
{
    ManualClock clock;
    IdleScheduler scheduler(clock);
    QStringList ran;
    // Asked for first but due last, so the deadlines and not the queue order decide what runs
    // while the clock advances.
    scheduler.runWhenIdle(nullptr, [&] { ran << "late"; }, 500);
    scheduler.runWhenIdle(nullptr, [&] { ran << "soon"; }, 100);
    scheduler.runWhenIdle(nullptr, [&] { ran << "whenever"; });
    // No event loop is entered here, so pieces can run only through their deadlines.
    clock.advance(100);
    QCOMPARE(ran, QStringList{"soon"});
    // 100 + 400 reaches the 500 ms deadline; "whenever" has none and waits for the spin below.
    clock.advance(400);
    QCOMPARE(ran, QStringList({"soon", "late"}));
    spinEventLoop(30);
    QCOMPARE(ran, QStringList({"soon", "late", "whenever"}));
}

void TestSchedule::idleWorkOfADeadContextIsDropped()
{
    ManualClock clock;
    IdleScheduler scheduler(clock);
    bool ran = false;
    bool otherRan = false;
    auto screen = std::make_unique<QObject>();
    scheduler.runWhenIdle(screen.get(), [&] { ran = true; }, 100);
    scheduler.runWhenIdle(nullptr, [&] { otherRan = true; });
    screen.reset();
    // The deadline passes with the context already gone: the piece leaves the list without its
    // callback being called. The spin then gives the other piece its idle turn.
    clock.advance(100);
    spinEventLoop(30);
    QVERIFY(!ran);
    QVERIFY(otherRan);
}

// Supplies main() with the application object that the window and the event loops need.
QTEST_MAIN(TestSchedule)
#include "tst_schedule.moc"
