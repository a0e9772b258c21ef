/*
 * Checks the async helpers: one-shot and message workers, coroutine futures, memos, clocks, the
 * debouncer, heap trimming and whenResult. Failures are mostly compared as text, which failureOf
 * draws out of a future and failedFuture puts into one. Delays are tested on a ManualClock that
 * moves when a test advances it, so deadlines can be checked to the millisecond; the tests with
 * real threads or system timers synchronise through futures, atomics or a polling event loop
 * instead. State captured by reference has to outlive the work that uses it, so such tests wait
 * for or stop that work before they return.
 */
#include "core/async/allocator_arenas.h"
#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "core/async/debouncer.h"
#include "core/async/heap_trim.h"
#include "core/async/memo.h"
#include "core/async/message_worker.h"
#include "core/async/run_in_worker.h"
#include "core/async/when_finished.h"

#include <QtCore/QThread>
#include <QtTest/QtTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace sq;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Freed memory is filled, as a plain allocator's lists overwrite it: a lock taken again on a
// freed future then waits, as it does in the program, instead of passing unseen.
extern "C" const char* __asan_default_options()
{
    // Up to 4096 bytes of a freed block are overwritten with 255, that is 0xFF.
    return "max_free_fill_size=4096:free_fill_byte=255";
}
#endif
#endif

namespace {

// An error type apart from WorkerError, so that a test can tell whether a thrown type came through
// unchanged.
SQ_DECLARE_ERROR(LoadError);

// Waits for the future and returns the text of its failure. An empty string means that nothing was
// thrown, so a comparison with an expected text also fails when the work succeeded.
template <class T>
QString failureOf(QFuture<T> future)
{
    try {
        // Rethrows the stored exception without asking for a value; result() would need one to be
        // there.
        future.waitForFinished();
    } catch (...) {
        return exceptionText(std::current_exception());
    }
    return {};
}

// Builds a future that has already failed with a LoadError. The exception has to go in before
// finish(), because a finished promise accepts nothing more.
template <class T>
QFuture<T> failedFuture(const QString& text)
{
    QPromise<T> promise;
    QFuture<T> future = promise.future();
    promise.start();
    promise.setException(std::make_exception_ptr(LoadError(text)));
    promise.finish();
    return future;
}

// Coroutines whose co_return gives a value of another type than their own.
CoFuture<std::shared_ptr<const int>> noPointer()
{
    // The null pointer is a value like another: the future must end with one result that is null,
    // not with no result.
    co_return nullptr;
}

CoFuture<std::shared_ptr<const int>> pointerAfter(QFuture<int> value)
{
    // Suspends here while the value is pending. The later co_return gives a shared_ptr<int>, which
    // has to convert to the coroutine's shared_ptr<const int>.
    const int v = co_await std::move(value);
    co_return std::make_shared<int>(v);
}

CoFuture<std::optional<QString>> someText(bool some)
{
    if (!some)
        co_return std::nullopt;
    // A const QString, so co_return has to build the optional from a named constant and not from a
    // temporary.
    const QString text = QStringLiteral("text");
    co_return text;
}

// Waits for work that another thread finishes about as the wait begins, then, suspended, for
// `next`.
CoFuture<int> sumAfterRace(QFuture<int> raced, QFuture<int> next)
{
    const int a = co_await std::move(raced);
    // The frame may have been resumed by the thread that finished the first future. A second
    // pending wait suspends it again, so the first wait is over while the frame still exists.
    const int b = co_await std::move(next);
    co_return a + b;
}

} // namespace

// Qt Test runs the private slots as tests in the order declared here; a slot ending in _data is no
// test but fills the table for the slot it is named after. The class has no fields, so tests pass
// nothing to each other through it.
class TestAsync : public QObject
{
    Q_OBJECT

private slots:
    void workerReturnsItsResultFromAnotherThread();
    void workerFailuresKeepTheirTypeOrBecomeText_data();
    void workerFailuresKeepTheirTypeOrBecomeText();
    void inlinePlacementRunsOnTheCallerInTestMode();

    void messageWorkerAnswersInOrderOnItsOwnThread();
    void messageWorkerRepliesWithErrorTextAndGoesOn();
    void messageWorkerPostsMessagesToTheReceiver();
    void stoppedWorkerFailsQueuedRequests();
    void idleWorkerRetiresAndRestartsWithFreshState();
    void failedSetUpFailsEveryRequest();

    void coroutinesReturnValuesOfTheirOwnType();
    void aWaitOnWorkFinishingMeanwhileResumesOnceThenHasReturned();

    void memoSharesOneLoad();
    void memoCallersChainOnOnePendingLoad();
    void memoRetriesAfterFailure();
    void memoKeepsFailureWhenAsked();
    void memoTurnsAThrowingLoaderIntoAFailure();
    void keyedMemoLoadsOncePerKey();

    void manualClockFiresInDeadlineOrder();
    void cancelledOrOrphanedTimersDoNotFire();
    void systemClockTimerFires();

    void debouncerWaitsForQuiet();
    void debouncerRunsByTheMaximumDelay();
    void debouncerFlushRunsAtOnce();

    void heapTrimRunsOnceTheBurstIsOver();
    void heapTrimNowReplacesThePendingOne();
    void largeBlocksStayMappedOnceTheThresholdIsFixed();

    void resultStepsRunOnlyWithAValueAndALiveContext_data();
    void resultStepsRunOnlyWithAValueAndALiveContext();
};

void TestAsync::workerReturnsItsResultFromAnotherThread()
{
    QThread* caller = QThread::currentThread();
    QFuture<QThread*> future = runInWorker(QStringLiteral("test"), [] { return QThread::currentThread(); });
    // result() blocks until the body has run. The pointers are compared but not followed, so it
    // does not matter whether the pool thread still exists.
    QVERIFY(future.result() != caller);

    // A void body takes the branch that adds no result. The wait also keeps this local alive until
    // the worker has written to it.
    std::atomic<bool> ran{false};
    runInWorker(QStringLiteral("test"), [&ran] { ran = true; }).waitForFinished();
    QVERIFY(ran);
}

// kind selects what the body throws, text is the message expected in the future. The first two
// rows keep the thrown text as it is; the last has no text of its own and gets the worker's label
// with "unknown error".
void TestAsync::workerFailuresKeepTheirTypeOrBecomeText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("our error") << 0 << QStringLiteral("not a mushaf pack");
    QTest::newRow("std error") << 1 << QStringLiteral("bad thing");
    QTest::newRow("not an exception class") << 2 << QStringLiteral("json asset: unknown error");
}

void TestAsync::workerFailuresKeepTheirTypeOrBecomeText()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFuture<int> future = runInWorker(QStringLiteral("json asset"), [kind]() -> int {
        if (kind == 0)
            throw LoadError(QStringLiteral("not a mushaf pack"));
        if (kind == 1)
            throw std::runtime_error("bad thing");
        // An int is no std::exception, so it arrives as a WorkerError reading "json asset: unknown
        // error".
        throw 7;
    });
    QCOMPARE(failureOf(future), text);

    // The caller can pick its own error type out of the future.
    bool caughtLoadError = false;
    try {
        // The failure stays in the shared state after failureOf has read it through its copy, so
        // it is thrown again here. Kinds 1 and 2 end in the empty catch and leave the flag false.
        future.result();
    } catch (const LoadError&) {
        caughtLoadError = true;
    } catch (...) {
    }
    QCOMPARE(caughtLoadError, kind == 0);
}

void TestAsync::inlinePlacementRunsOnTheCallerInTestMode()
{
    QThread* caller = QThread::currentThread();
    QFuture<QThread*> inlined = runInWorker(QStringLiteral("test"), [] { return QThread::currentThread(); },
                                            WorkerPlacement::InlineInTestMode);
    // Checked without waiting, since the inline path finishes the promise before it returns. This
    // needs isTestMode() to hold in the process; otherwise the body goes to the pool and may still
    // be running.
    QVERIFY(inlined.isFinished());
    QCOMPARE(inlined.result(), caller);

    // The inline body catches its exception too: the call returns a failed future and does not
    // throw into the caller.
    QFuture<int> failed = runInWorker(QStringLiteral("test"), []() -> int { throw std::runtime_error("inline"); },
                                      WorkerPlacement::InlineInTestMode);
    QVERIFY(failed.isFinished());
    QCOMPARE(failureOf(failed), QStringLiteral("inline"));
}

// Order is proved by a counter: pages 1 to 20 are sent in turn and the handler adds its running
// count to the answer. Page 3 must give "3:3"; had page 4 overtaken it, the answer would be "3:4".
void TestAsync::messageWorkerAnswersInOrderOnItsOwnThread()
{
    // The handler's counter is the worker's own memory: no locking, no sharing.
    MessageWorker<int, QString> worker(QStringLiteral("page compiler"), [] {
        auto count = std::make_shared<int>(0);
        return [count](const int& page, const WorkerOutbox&) {
            return QStringLiteral("%1:%2").arg(page).arg(++*count);
        };
    });
    // The requests are sent before the first answer is awaited, so they can queue up behind one
    // another.
    QList<QFuture<QString>> replies;
    for (int page = 1; page <= 20; ++page)
        replies.append(worker.send(page));
    for (int page = 1; page <= 20; ++page)
        QCOMPARE(replies[page - 1].result(), QStringLiteral("%1:%1").arg(page));
    // One start served the twenty requests; a restart would also have set the counter back.
    QCOMPARE(worker.startCount(), 1);
}

// Requests 2 and 3 throw, between two that succeed. Request 4 still has to answer 40, which shows
// that a throwing handler does not end the worker.
void TestAsync::messageWorkerRepliesWithErrorTextAndGoesOn()
{
    MessageWorker<int, int> worker(QStringLiteral("ink pool"), [] {
        return [](const int& n, const WorkerOutbox&) -> int {
            if (n == 2)
                throw std::runtime_error("page art is truncated");
            if (n == 3)
                throw 3;
            return n * 10;
        };
    });
    QFuture<int> first = worker.send(1);
    QFuture<int> second = worker.send(2);
    QFuture<int> third = worker.send(3);
    QFuture<int> fourth = worker.send(4);
    QCOMPARE(first.result(), 10);
    // Unlike runInWorker, which keeps a std::exception as it was, the message worker puts its
    // label before the text and replies with a WorkerError.
    QCOMPARE(failureOf(second), QStringLiteral("ink pool: page art is truncated"));
    QCOMPARE(failureOf(third), QStringLiteral("ink pool: unknown error"));
    QCOMPARE(fourth.result(), 40);
    bool isWorkerError = false;
    try {
        second.result();
    } catch (const WorkerError&) {
        isWorkerError = true;
    }
    QVERIFY(isWorkerError);
}

void TestAsync::messageWorkerPostsMessagesToTheReceiver()
{
    MessageWorker<int, int> worker(QStringLiteral("progress"), [] {
        return [](const int& n, const WorkerOutbox& outbox) {
            for (int i = 1; i <= n; ++i)
                outbox.post(i);
            return n;
        };
    });
    QStringList received;
    QObject context;
    // The receiver runs on the context's thread. If it ran elsewhere, QCOMPARE would leave the
    // lambda before the append, and the list would stay short as well.
    worker.setReceiver(&context, [&received, &context](const QVariant& message) {
        QCOMPARE(QThread::currentThread(), context.thread());
        received.append(message.toString());
    });
    QCOMPARE(worker.send(3).result(), 3);
    // The reply was awaited by blocking, which runs no events here. The polling comparison turns
    // the event loop, so that messages posted to this thread can arrive.
    QTRY_COMPARE(received, QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

// The handler holds request 1 until release is set, which gives stop() one running and one queued
// request to deal with.
void TestAsync::stoppedWorkerFailsQueuedRequests()
{
    std::atomic<bool> release{false};
    MessageWorker<int, int> worker(QStringLiteral("compiler"), [&release] {
        return [&release](const int& n, const WorkerOutbox&) {
            while (!release)
                QThread::msleep(1);
            return n;
        };
    });
    QFuture<int> running = worker.send(1);
    QFuture<int> queued = worker.send(2);
    // One pending request means that the worker has taken the first and left the second in the
    // queue. Stopping before that point would leave open which of them was running.
    QTRY_COMPARE(worker.pendingCount(), 1);
    // Another thread has to release the handler, because stop() blocks this one until the running
    // request is done.
    std::thread releaser([&release] {
        QThread::msleep(20);
        release = true;
    });
    worker.stop(); // waits for the running request, drops the queued one
    releaser.join();
    QCOMPARE(running.result(), 1);
    QCOMPARE(failureOf(queued), QStringLiteral("compiler: worker stopped"));
    // A request sent after the stop fails with the same text and does not start the worker again.
    QCOMPARE(failureOf(worker.send(3)), QStringLiteral("compiler: worker stopped"));
}

// The answers 1 and 2 show that the handler's state lasts from one request to the next. Once the
// idle worker has retired, the next request answers 1 again, because the factory has built a new
// handler with a new counter.
void TestAsync::idleWorkerRetiresAndRestartsWithFreshState()
{
    std::atomic<int> handlersBuilt{0};
    MessageWorker<int, int> worker(
        QStringLiteral("ink pool"),
        [&handlersBuilt] {
            ++handlersBuilt;
            auto seen = std::make_shared<int>(0);
            return [seen](const int&, const WorkerOutbox&) { return ++*seen; };
        },
        WorkerOptions{20});
    QCOMPARE(worker.send(0).result(), 1);
    QCOMPARE(worker.send(0).result(), 2);
    QTRY_VERIFY(!worker.isRunning());
    QCOMPARE(worker.send(0).result(), 1);
    QCOMPARE(worker.startCount(), 2);
    QCOMPARE(handlersBuilt.load(), 2);
}

void TestAsync::failedSetUpFailsEveryRequest()
{
    // The return type is spelled out because a lambda that does nothing but throw would be deduced
    // as returning void.
    MessageWorker<int, int> worker(QStringLiteral("geometry"), []() -> MessageWorker<int, int>::Handler {
        throw std::runtime_error("no page art");
    });
    QCOMPARE(failureOf(worker.send(1)), QStringLiteral("geometry: set-up failed: no page art"));
    // The second request must fail with the reason too, and not wait for a handler that does not
    // exist.
    QCOMPARE(failureOf(worker.send(2)), QStringLiteral("geometry: set-up failed: no page art"));
}

void TestAsync::coroutinesReturnValuesOfTheirOwnType()
{
    QFuture<std::shared_ptr<const int>> none = noPointer().future();
    QVERIFY(none.isFinished());
    // Tells a null result from a missing one: the future holds one value, and that value is the
    // null pointer.
    QCOMPARE(none.resultCount(), 1);
    QVERIFY(!none.result());

    QPromise<int> later;
    later.start();
    // The promise has no value yet, so the coroutine suspends and hands back a pending future. It
    // goes on after later is finished.
    QFuture<std::shared_ptr<const int>> pointer = pointerAfter(later.future()).future();
    later.addResult(7);
    later.finish();
    QTRY_VERIFY(pointer.isFinished());
    QCOMPARE(*pointer.result(), 7);

    QCOMPARE(someText(false).future().result(), std::nullopt);
    QCOMPARE(someText(true).future().result(), std::optional<QString>(QStringLiteral("text")));
}

void TestAsync::aWaitOnWorkFinishingMeanwhileResumesOnceThenHasReturned()
{
    // Each round a thread finishes the awaited work and drops its promise as the wait begins,
    // a little later each round, so that some rounds finish it inside the wait's then(). The
    // frame must not run on (and drop the future then() still uses) before then() returns:
    // the sanitizer build reports the lock taken on a freed future, the others hang or crash.
    std::atomic<int> go = -1;
    std::atomic<bool> finished = false;
    std::atomic<bool> quit = false;
    // A plain pointer, handed over through go: this thread sets it before the release store of the
    // round, and the finisher reads it after its acquire load. From then on the finisher owns the
    // promise and deletes it.
    QPromise<int>* raced = nullptr;
    std::thread finisher([&] {
        for (;;) {
            int round;
            // A negative go means that no round is waiting. quit is looked at here alone, so a
            // round once begun is completed.
            while ((round = go.load(std::memory_order_acquire)) < 0) {
                if (quit.load())
                    return;
            }
            // Delays the finish by four turns more each round: none in round 0, 796 in round 199,
            // none again in round 200. The 4000 rounds make twenty such sweeps. The volatile
            // counter keeps the empty loop from being optimised away.
            for (volatile int spin = 0; spin < (round % 200) * 4; spin = spin + 1) {
            }
            raced->addResult(round);
            raced->finish();
            delete raced;
            // Has to come before finished is set. This thread starts the next round as soon as it
            // sees finished, and a later reset could wipe out that round's number, leaving both
            // threads waiting.
            go.store(-1);
            finished.store(true, std::memory_order_release);
        }
    });
    // A lock taken on a freed future waits for ever: the round fails the test instead.
    std::atomic<int> roundsDone = 0;
    // Looks every 10 ms whether another round is done. More than 500 looks in a row without
    // progress, about five seconds, end the process; a hung thread could not be joined, so the
    // test could not fail in the ordinary way.
    std::thread watchdog([&] {
        int seen = -1;
        for (int quiet = 0; !quit.load(); std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
            const int now = roundsDone.load();
            quiet = now == seen ? quiet + 1 : 0;
            seen = now;
            if (quiet > 500) {
                std::fprintf(stderr, "FAIL: a wait on work finished meanwhile hung in round %d\n", now);
                std::abort();
            }
        }
    });
    // A flag instead of a QVERIFY in the loop: that macro returns on failure, and leaving with the
    // threads still joinable would terminate the process.
    bool allSummed = true;
    for (int round = 0; round < 4000 && allSummed; ++round, ++roundsDone) {
        raced = new QPromise<int>;
        raced->start();
        QFuture<int> racedFuture = raced->future();
        QPromise<int> next;
        next.start();
        finished.store(false);
        // Lets the finisher go before the coroutine is called, so that the finish can fall before,
        // inside or after the start of the wait.
        go.store(round, std::memory_order_release);
        const QFuture<int> sum = sumAfterRace(std::move(racedFuture), next.future()).future();
        // After this the finisher no longer touches this round's promise, and finished and raced
        // may be set for the next one.
        while (!finished.load(std::memory_order_acquire)) {
        }
        // The frame that resumed on the finishing thread waits on `next`; this thread ends it.
        next.addResult(1);
        next.finish();
        // Round 7 must give 7 + 1 = 8. isFinished() is asked first, so a sum that was not ready
        // fails the test where result() would block.
        allSummed = sum.isFinished() && sum.result() == round + 1;
    }
    quit.store(true);
    finisher.join();
    watchdog.join();
    QVERIFY(allSummed);
}

// Two calls while the load is pending and one after it must share a single loader call. reset()
// drops the stored value, so the next get() calls the loader again and the count becomes 2.
void TestAsync::memoSharesOneLoad()
{
    int loads = 0;
    QPromise<int> promise;
    Memo<int> memo([&] {
        ++loads;
        return promise.future();
    });
    promise.start();
    QFuture<int> a = memo.get();
    QFuture<int> b = memo.get();
    QCOMPARE(loads, 1);
    promise.addResult(42);
    promise.finish();
    QCOMPARE(a.result(), 42);
    QCOMPARE(b.result(), 42);
    QCOMPARE(memo.get().result(), 42);
    QCOMPARE(loads, 1);
    memo.reset();
    memo.get();
    QCOMPARE(loads, 2);
}

void TestAsync::memoCallersChainOnOnePendingLoad()
{
    // Two callers chain on a load still in flight: both continuations run.
    QPromise<int> promise;
    // The loader hands out the future of one pending promise, so both calls for key 3 meet a load
    // in flight. The results 20 and 21 differ, which shows that each continuation ran by itself.
    KeyedMemo<int, int> memo([&](const int&) { return promise.future(); });
    promise.start();
    int first = 0;
    int second = 0;
    QFuture<void> a = memo.get(3).then([&](int v) { first = v; });
    QFuture<void> b = memo.get(3).then([&](int v) { second = v + 1; });
    promise.addResult(20);
    promise.finish();
    a.waitForFinished();
    b.waitForFinished();
    QCOMPARE(first, 20);
    QCOMPARE(second, 21);
}

// By default a failure is not stored: the first get() fails, the second calls the loader again and
// gets 7, the third is served from that. Hence two loads for three calls.
void TestAsync::memoRetriesAfterFailure()
{
    int loads = 0;
    Memo<int> memo([&] {
        ++loads;
        if (loads == 1)
            return failedFuture<int>(QStringLiteral("offline"));
        return QtFuture::makeReadyFuture(7);
    });
    QCOMPARE(failureOf(memo.get()), QStringLiteral("offline"));
    QCOMPARE(memo.get().result(), 7);
    QCOMPARE(memo.get().result(), 7);
    QCOMPARE(loads, 2);
}

// With MemoFailure::Keep the second call gets the stored failure, and the loader is not asked
// again.
void TestAsync::memoKeepsFailureWhenAsked()
{
    int loads = 0;
    Memo<int> memo(
        [&] {
            ++loads;
            return failedFuture<int>(QStringLiteral("not a mushaf pack"));
        },
        MemoFailure::Keep);
    QCOMPARE(failureOf(memo.get()), QStringLiteral("not a mushaf pack"));
    QCOMPARE(failureOf(memo.get()), QStringLiteral("not a mushaf pack"));
    QCOMPARE(loads, 1);
}

// The loader throws before it has a future to return. The exception must come out of get() as a
// failed future, and the next call must try again.
void TestAsync::memoTurnsAThrowingLoaderIntoAFailure()
{
    int loads = 0;
    Memo<int> memo([&]() -> QFuture<int> {
        if (++loads == 1)
            throw LoadError(QStringLiteral("bad path"));
        return QtFuture::makeReadyFuture(1);
    });
    QCOMPARE(failureOf(memo.get()), QStringLiteral("bad path"));
    QCOMPARE(memo.get().result(), 1);
}

void TestAsync::keyedMemoLoadsOncePerKey()
{
    // Counts loader calls by key; a key seen for the first time starts from 0. Key 9 fails on its
    // first call and succeeds on its second, so it ends at 2 while keys 1 and 2 stay at 1, however
    // often they were asked for.
    QHash<int, int> loads;
    KeyedMemo<int, int> memo([&](const int& surah) {
        ++loads[surah];
        if (surah == 9 && loads[surah] == 1)
            return failedFuture<int>(QStringLiteral("stalled"));
        return QtFuture::makeReadyFuture(surah * 2);
    });
    QCOMPARE(memo.get(1).result(), 2);
    QCOMPARE(memo.get(1).result(), 2);
    QCOMPARE(memo.get(2).result(), 4);
    QCOMPARE(failureOf(memo.get(9)), QStringLiteral("stalled"));
    QCOMPARE(memo.get(9).result(), 18);
    QCOMPARE(loads.value(1), 1);
    QCOMPARE(loads.value(2), 1);
    QCOMPARE(loads.value(9), 2);
}

// Within a callback the clock shows that timer's deadline, not the end of the step. From 1000,
// advance(20) fires a and b at 1010, in the order they were started, and the nested timer at 1010
// + 5 = 1015. The timer c is due at 1030 and stays pending.
void TestAsync::manualClockFiresInDeadlineOrder()
{
    ManualClock clock(1000);
    QStringList fired;
    clock.singleShot(30, nullptr, [&] { fired << QStringLiteral("c@%1").arg(clock.nowMs()); });
    clock.singleShot(10, nullptr, [&] {
        fired << QStringLiteral("a@%1").arg(clock.nowMs());
        // Started inside the step, due within it: fires in the same advance.
        clock.singleShot(5, nullptr, [&] { fired << QStringLiteral("nested@%1").arg(clock.nowMs()); });
    });
    clock.singleShot(10, nullptr, [&] { fired << QStringLiteral("b@%1").arg(clock.nowMs()); });
    clock.advance(20);
    QCOMPARE(fired, QStringList({"a@1010", "b@1010", "nested@1015"}));
    QCOMPARE(clock.nowMs(), 1020);
    QCOMPARE(clock.pendingTimers(), 1);
    // Reaches 1030 exactly: a timer due at the very end of a step fires in it.
    clock.advance(10);
    QCOMPARE(fired.last(), QStringLiteral("c@1030"));
    QCOMPARE(clock.pendingTimers(), 0);
}

// A timer can be called off through its handle or by the death of its context. Both handles must
// be inactive at once, before the clock moves.
void TestAsync::cancelledOrOrphanedTimersDoNotFire()
{
    ManualClock clock;
    int fired = 0;
    TimerHandle cancelled = clock.singleShot(10, nullptr, [&] { ++fired; });
    auto context = std::make_unique<QObject>();
    TimerHandle orphaned = clock.singleShot(10, context.get(), [&] { ++fired; });
    QVERIFY(cancelled.isActive() && orphaned.isActive());
    cancelled.cancel();
    context.reset();
    QVERIFY(!cancelled.isActive() && !orphaned.isActive());
    clock.advance(100);
    QCOMPARE(fired, 0);
}

void TestAsync::systemClockTimerFires()
{
    QObject context;
    bool fired = false;
    bool cancelledFired = false;
    TimerHandle handle = Clock::system().singleShot(5, &context, [&] { fired = true; });
    TimerHandle cancelled = Clock::system().singleShot(5, &context, [&] { cancelledFired = true; });
    cancelled.cancel();
    // System timers need a running event loop, which the polling check provides.
    QTRY_VERIFY(fired);
    QVERIFY(!handle.isActive());
    // Waits well past the 5 ms of the cancelled timer, so that it would have fired by now if
    // cancel() had not worked.
    QTest::qWait(20);
    QVERIFY(!cancelledFired);
}

// The second trigger, at 200, moves the run from 250 to 450. So nothing has run at 400, and the
// run comes at 450, far below the maximum delay of 2000.
void TestAsync::debouncerWaitsForQuiet()
{
    ManualClock clock;
    int runs = 0;
    Debouncer debouncer(250, 2000, [&] { ++runs; }, clock);
    debouncer.trigger();
    clock.advance(200);
    debouncer.trigger(); // restarts the quiet delay
    clock.advance(200);
    QCOMPARE(runs, 0);
    clock.advance(50);
    QCOMPARE(runs, 1);
    QVERIFY(!debouncer.isPending());
    clock.advance(1000);
    QCOMPARE(runs, 1);
}

// A trigger every 100 ms keeps the quiet delay of 250 from running out. The maximum delay counts
// from the first trigger, at 0, so the first run comes at 1000 although the triggers go on.
void TestAsync::debouncerRunsByTheMaximumDelay()
{
    ManualClock clock;
    QList<qint64> runsAt;
    Debouncer debouncer(250, 1000, [&] { runsAt.append(clock.nowMs()); }, clock);
    for (int i = 0; i < 30; ++i) {
        debouncer.trigger();
        clock.advance(100);
    }
    QVERIFY(!runsAt.isEmpty());
    QCOMPARE(runsAt.first(), 1000);
}

void TestAsync::debouncerFlushRunsAtOnce()
{
    ManualClock clock;
    int runs = 0;
    {
        Debouncer debouncer(250, 2000, [&] { ++runs; }, clock);
        debouncer.flush();
        QCOMPARE(runs, 0); // nothing pending
        debouncer.trigger();
        // Makes the pending run now and takes its timer away: the 500 ms that follow would
        // otherwise bring a second run.
        debouncer.flush();
        QCOMPARE(runs, 1);
        clock.advance(500);
        QCOMPARE(runs, 1);
        debouncer.trigger();
    }
    // Destroyed with a run pending: the run is dropped, not made on a dead object.
    clock.advance(500);
    QCOMPARE(runs, 1);
}

void TestAsync::heapTrimRunsOnceTheBurstIsOver()
{
    ManualClock clock;
    int trims = 0;
    // The quiet delay is 2000 and the maximum delay 30000. The last of the twenty turns is noted
    // at 9500 and the loop ends at 10000, so 1500 more reach 11500, where the trim is due.
    HeapTrim trim(clock, [&] { ++trims; }, 2000, 30000);
    // Twenty turns half a second apart: no trim while they come.
    for (int turn = 0; turn < 20; ++turn) {
        trim.noteWork();
        clock.advance(500);
    }
    QCOMPARE(trims, 0);
    QVERIFY(trim.isPending());
    clock.advance(1500);
    QCOMPARE(trims, 1);
    QVERIFY(!trim.isPending());
    // Quiet afterwards: nothing more.
    clock.advance(60000);
    QCOMPARE(trims, 1);
    // A burst longer than the maximum delay is trimmed once on the way.
    for (int turn = 0; turn < 70; ++turn) {
        trim.noteWork();
        clock.advance(500);
    }
    // The second burst begins at 71500 and reaches the maximum delay at 101500, after sixty turns.
    // The ten turns left start a new wait, whose quiet delay has not run out when the loop ends at
    // 106500, so one trim is added.
    QCOMPARE(trims, 2);
}

void TestAsync::heapTrimNowReplacesThePendingOne()
{
    ManualClock clock;
    int trims = 0;
    HeapTrim trim(clock, [&] { ++trims; });
    trim.noteWork();
    trim.trimNow();
    QCOMPARE(trims, 1);
    // Goes past the longest time a pending trim could wait, so one left over from noteWork() would
    // show as a second.
    clock.advance(HeapTrim::kMaxDelayMs);
    QCOMPARE(trims, 1);
    QCOMPARE(trim.trims(), 1);
}

void TestAsync::largeBlocksStayMappedOnceTheThresholdIsFixed()
{
#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer by a macro of its own, Clang through __has_feature, so both
// are asked.
#define SQ_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SQ_OWN_ALLOCATOR 1
#endif
#endif
#if defined(SQ_OWN_ALLOCATOR)
    QSKIP("the sanitizer's allocator has no mapping threshold");
#elif !defined(__GLIBC__)
    QSKIP("glibc's allocator only");
#else
    // The threshold would then be fixed from the start, and the test could not show what the call
    // below does.
    if (std::getenv("MALLOC_MMAP_THRESHOLD_"))
        QSKIP("the environment sets the threshold");
    fixAllocatorMmapThreshold(kAllocatorMmapThreshold);
    // A large block freed: left to itself, the allocator would lift its threshold to this size.
    static void* volatile block = nullptr;
    // 8 << 20 is 8 MiB. The pointer is volatile so that the compiler cannot drop a malloc and free
    // whose memory nobody reads.
    block = std::malloc(8 << 20);
    std::memset(block, 1, 8 << 20);
    std::free(block);
    // A page image's size after it: mapped on its own, and the mapping gone once it is freed.
    const size_t mappedBefore = mallinfo2().hblkhd;
    block = std::malloc(2 << 20);
    std::memset(block, 1, 2 << 20);
    // hblkhd counts the bytes in blocks mapped on their own. It may grow by more than 2 MiB, since
    // a mapping is rounded up to whole pages and holds the block's header. A lifted threshold
    // would put the block in the heap and leave the count as it was.
    QVERIFY(mallinfo2().hblkhd >= mappedBefore + (2 << 20));
    std::free(block);
    // An exact comparison, so no other thread may map or free a large block in the meantime.
    QCOMPARE(mallinfo2().hblkhd, mappedBefore);
#endif
}

// whenResult: what QFuture::then(context, step).onFailed(context, failed) runs, and nothing
// once the context has gone
// (then's own continuation asserts on a dead context, and drops its step in a release build).
void TestAsync::resultStepsRunOnlyWithAValueAndALiveContext_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("finishedFirst");
    // Has no effect together with finishedFirst, as the test returns before it would drop the
    // context.
    QTest::addColumn<bool>("contextGoesFirst");
    QTest::addColumn<int>("expected"); // the value the step saw; -1: it did not run
    QTest::addColumn<bool>("failedRuns");
    QTest::newRow("value, already there: at once") << "value" << true << false << 7 << false;
    QTest::newRow("value, later") << "value" << false << false << 7 << false;
    QTest::newRow("value, context gone first") << "value" << false << true << -1 << false;
    QTest::newRow("failure") << "failure" << false << false << -1 << true;
    QTest::newRow("failure, already there") << "failure" << true << false << -1 << true;
    QTest::newRow("failure, context gone first") << "failure" << false << true << -1 << false;
    QTest::newRow("cancel") << "cancel" << false << false << -1 << false;
    // "empty" matches none of the endings that the test knows, so the promise finishes with
    // neither value nor failure, and neither step may run.
    QTest::newRow("no value") << "empty" << false << false << -1 << false;
    QTest::newRow("void, later") << "void" << false << false << 1 << false;
    QTest::newRow("void, context gone first") << "void" << false << true << -1 << false;
}

void TestAsync::resultStepsRunOnlyWithAValueAndALiveContext()
{
    QFETCH(QString, ending);
    QFETCH(bool, finishedFirst);
    QFETCH(bool, contextGoesFirst);
    QFETCH(int, expected);
    QFETCH(bool, failedRuns);

    // Held by pointer so that the context can be destroyed between the call of whenResult and the
    // end of the work.
    auto context = std::make_unique<QObject>();
    int seen = -1;
    bool failed = false;
    QPromise<int> promise;
    QPromise<void> done;
    const auto end = [&] {
        if (ending == "value")
            promise.addResult(7);
        else if (ending == "failure")
            promise.setException(std::make_exception_ptr(std::runtime_error("read failed")));
        else if (ending == "cancel")
            promise.future().cancel();
        // Both promises are finished whatever the ending, so the void rows need no ending of their
        // own.
        promise.finish();
        done.finish();
    };
    promise.start();
    done.start();
    if (finishedFirst)
        end();
    if (ending == "void")
        whenResult(context.get(), done.future(), [&seen] { seen = 1; });
    else
        whenResult(context.get(), promise.future(), [&seen](int value) { seen = value; }, [&failed] { failed = true; });
    if (finishedFirst) {
        // As then() does on the context's thread: no event loop turn.
        QCOMPARE(seen, expected);
        QCOMPARE(failed, failedRuns);
        return;
    }
    // Nothing may have run while the work was pending. This also shows that a value seen later
    // comes from end().
    QCOMPARE(seen, -1);
    if (contextGoesFirst)
        context.reset();
    end();
    QCoreApplication::processEvents();
    // processEvents() leaves deferred deletions alone, so they are sent here by hand: objects
    // given to deleteLater() are gone before the steps are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(seen, expected);
    QCOMPARE(failed, failedRuns);
}

// Gives the tests a QCoreApplication without a GUI. The event loop that the polling checks, the
// receiver's messages and the system timers depend on comes from it.
QTEST_GUILESS_MAIN(TestAsync)
#include "tst_async.moc"
