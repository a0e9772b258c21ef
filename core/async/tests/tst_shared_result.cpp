/*
 * Checks that one source future can serve many callers through SharedResult. A test holds the
 * promise, lets callers ask before or after it ends, and then compares what their own futures
 * deliver. Values, failures and cancellation are covered, as are waiters on other threads.
 */
#include "core/async/shared_result.h"

#include "core/async/run_in_worker.h"
#include "core/platform/error.h"

#include <QtTest/QtTest>

#include <atomic>

using namespace sq;

class TestSharedResult : public QObject
{
    Q_OBJECT

private slots:
    // The fault it exists for: two then() on one pending QFuture lose the first chain.
    void everyWaiterGetsTheValue()
    {
        QPromise<int> promise;
        promise.start();
        auto shared = SharedResult<int>::follow(promise.future());
        QFuture<int> a = shared->future().then([](int v) { return v + 1; });
        QFuture<int> b = shared->future().then([](int v) { return v + 2; });
        QVERIFY(!shared->isFinished());
        promise.addResult(40);
        promise.finish();
        // Asked without waiting: finish() runs the chain from the source to both waiters on this
        // thread.
        QVERIFY(a.isFinished() && b.isFinished());
        QCOMPARE(a.result(), 41);
        QCOMPARE(b.result(), 42);
        QCOMPARE(shared->future().result(), 40); // a late caller: finished at once
        QCOMPARE(shared->value(), std::optional<int>(40));
    }

    void everyWaiterGetsTheFailure()
    {
        QPromise<int> promise;
        promise.start();
        auto shared = SharedResult<int>::follow(promise.future());
        // The value step is skipped on failure, and onFailed receives the original Error with its
        // message.
        QFuture<QString> a = shared->future().then([](int) { return QString(); }).onFailed([](const Error& e) {
            return e.message();
        });
        promise.setException(std::make_exception_ptr(Error("no database")));
        promise.finish();
        QCOMPARE(a.result(), QStringLiteral("no database"));
        QVERIFY(shared->hasFailed());
        bool threw = false;
        try {
            shared->future().waitForFinished();
        } catch (const Error& e) {
            threw = e.message() == QStringLiteral("no database");
        }
        QVERIFY(threw);
    }

    void aCancelledSourceIsAFailure()
    {
        QFuture<int> cancelled;
        {
            // The promise ends and dies before follow() is called, so the source is already
            // cancelled and the failure must be recorded by the time follow() returns.
            QPromise<int> promise;
            cancelled = promise.future();
            promise.start();
            promise.future().cancel();
            promise.finish();
        }
        auto shared = SharedResult<int>::follow(cancelled);
        QVERIFY(shared->hasFailed());
    }

    void readyIsFinished()
    {
        auto shared = SharedResult<QString>::ready(QStringLiteral("x"));
        QVERIFY(shared->isFinished());
        QCOMPARE(shared->future().result(), QStringLiteral("x"));
    }

    void waitersFromManyThreads()
    {
        QPromise<int> promise;
        promise.start();
        auto shared = SharedResult<int>::follow(promise.future());
        std::atomic<int> sum{0};
        QList<QFuture<void>> waiters;
        // Each job blocks a pool thread until the value is there, but the promise is finished by
        // this thread, so a small pool cannot lock up. Some jobs may ask only after the finish;
        // either way 16 times 2 gives 32.
        for (int i = 0; i < 16; ++i)
            waiters.append(runInWorker("waiter", [shared, &sum] { sum += shared->future().result(); }));
        promise.addResult(2);
        promise.finish();
        for (QFuture<void>& w : waiters)
            w.waitForFinished();
        QCOMPARE(sum.load(), 32);
    }
};

QTEST_GUILESS_MAIN(TestSharedResult)
#include "tst_shared_result.moc"
