/*
 * Runs an ink worker pool whose builds are held at a gate, so a test decides when each page's job
 * may end. Jobs enter through build() with a page number and an urgent flag. As the work is
 * asynchronous, a test first waits with a retrying check for a page to start or a job to end, then
 * compares the queues, worker counts and results. A manual clock stands in for time, so idle
 * closing needs no real waiting.
 */
#include "ink_test_gate.h"

#include "core/async/clock.h"
#include "data/mushaf_ink/mushaf_ink_workers.h"

#include <QtTest/QTest>

#include <algorithm>

using namespace sq;
using sq::testing::InkBuildGate;

namespace {

// The gate opens before the pool goes, so that no worker is left waiting on it.
struct Pool
{
    explicit Pool(int size)
        : gate(std::make_shared<InkBuildGate>())
        , pool(std::make_unique<MushafInkWorkers>(size, clock, InkBuildGate::buildOf(gate)))
    {
    }
    ~Pool()
    {
        gate->openAll();
        pool.reset();
    }
    MushafInkWorkers* operator->() { return pool.get(); }

    // Members are built in this order and destroyed in reverse: the pool is handed the clock and
    // the gate, so both must come before it.
    ManualClock clock;
    std::shared_ptr<InkBuildGate> gate;
    std::unique_ptr<MushafInkWorkers> pool;
};

MushafInkRequest requestFor(int page)
{
    return {page, QByteArray("art"), {}, {QStringLiteral("1:1")}};
}

} // namespace

class TestMushafInkWorkers : public QObject
{
    Q_OBJECT

private slots:
    void sizesThePoolFromTheCores_data()
    {
        // The expected size is half the cores rounded down, kept between 1 and 4: 5 cores give 2,
        // 1 core still gives 1, and 16 give 4 rather than 8.
        QTest::addColumn<int>("cores");
        QTest::addColumn<int>("size");
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("3") << 3 << 1;
        QTest::newRow("4") << 4 << 2;
        QTest::newRow("5") << 5 << 2;
        QTest::newRow("6") << 6 << 3;
        QTest::newRow("7") << 7 << 3;
        QTest::newRow("8") << 8 << 4;
        QTest::newRow("16") << 16 << 4;
    }
    void sizesThePoolFromTheCores()
    {
        QFETCH(int, cores);
        QFETCH(int, size);
        QCOMPARE(MushafInkWorkers::poolSizeFor(cores), size);
    }

    void aPoolOfTwoServesFiveJobsTwoAtATime()
    {
        Pool p(2);
        QList<QFuture<MushafInkWorkers::Payload>> jobs;
        for (int page = 1; page <= 5; ++page)
            jobs << p->build(requestFor(page), page, true);
        QCOMPARE(p->workerCount(), 2);
        // Two workers start at once: compare the pages started, not their order.
        auto startedPages = [&p] {
            QList<int> started = p.gate->started();
            std::sort(started.begin(), started.end());
            return started;
        };
        QTRY_COMPARE(startedPages(), (QList<int>{1, 2}));
        QCOMPARE(p->queuedPages(true), (QList<int>{3, 4, 5}));

        // Letting page 2 go frees one worker, which takes page 3 from the head of the queue. The
        // list is 0-based, so jobs[1] is page 2, and jobs[0] is still held.
        p.gate->open(2);
        QTRY_VERIFY(jobs[1].isFinished());
        QCOMPARE(jobs[1].result()->page, 2);
        QTRY_COMPARE(startedPages(), (QList<int>{1, 2, 3}));
        QCOMPARE(p->queuedPages(true), (QList<int>{4, 5}));
        QVERIFY(!jobs[0].isFinished());

        p.gate->openAll();
        for (auto& job : jobs)
            QTRY_VERIFY(job.isFinished());
        QCOMPARE(p->createdCount(), 2);
        QCOMPARE(startedPages(), (QList<int>{1, 2, 3, 4, 5}));
    }

    void servesUrgentJobsFirstAndPromotesOnlyQueuedOnes()
    {
        Pool p(1);
        auto first = p->build(requestFor(1), 1, true);
        // Once the only worker is held on page 1, the four later jobs can do nothing but queue.
        QTRY_COMPARE(p.gate->started(), QList<int>{1});
        auto b2 = p->build(requestFor(2), 2, false);
        auto b3 = p->build(requestFor(3), 3, false);
        auto b4 = p->build(requestFor(4), 4, false);
        auto u5 = p->build(requestFor(5), 5, true);
        QCOMPARE(p->queuedPages(false), (QList<int>{2, 3, 4}));

        // Promotion moves a page to the end of the urgent queue, so 3 lands behind 5 and does not
        // overtake it.
        p->promote(3);
        QCOMPARE(p->queuedPages(true), (QList<int>{5, 3}));
        QCOMPARE(p->queuedPages(false), (QList<int>{2, 4}));
        p->promote(1); // already with the worker
        p->promote(9); // not queued
        QCOMPARE(p->queuedPages(true), (QList<int>{5, 3}));
        QCOMPARE(p->queuedPages(false), (QList<int>{2, 4}));

        p.gate->openAll();
        // Page 4 is last in line for the single worker, so once it ends the whole start order is
        // known and needs no sorting.
        QTRY_VERIFY(b4.isFinished());
        QCOMPARE(p.gate->started(), (QList<int>{1, 5, 3, 2, 4}));
    }

    void aFailedBuildFailsOnlyItsJob()
    {
        Pool p(1);
        p.gate->openAll();
        auto bad = p->build(requestFor(-1), -1, true);
        auto none = p->build(requestFor(0), 0, true);
        auto good = p->build(requestFor(4), 4, true);
        // One worker serves the three jobs in order, so waiting for the last is enough. Page 0
        // ends with an empty result, which is not a failure.
        QTRY_VERIFY(good.isFinished());
        QVERIFY(bad.isFinished());
        QCOMPARE(sq::testing::inkFailureOf(bad), u"ink map: bad art"_qs);
        QCOMPARE(none.result(), std::nullopt);
        QCOMPARE(good.result()->page, 4);
        QCOMPARE(p->createdCount(), 1);
        QCOMPARE(p->workerCount(), 1);
    }

    void closesAWorkerFreeForThirtySecondsAndStartsANewOneOnDemand()
    {
        Pool p(2);
        p.gate->openAll();
        auto first = p->build(requestFor(1), 1, true);
        QTRY_VERIFY(first.isFinished());
        QCOMPARE(p->workerCount(), 1);
        // One millisecond short of the limit the worker must still be there; reaching the limit
        // exactly closes it.
        p.clock.advance(MushafInkWorkers::kIdleMs - 1);
        QCOMPARE(p->workerCount(), 1);
        p.clock.advance(1);
        QCOMPARE(p->workerCount(), 0);

        auto second = p->build(requestFor(2), 2, true);
        QTRY_VERIFY(second.isFinished());
        QCOMPARE(second.result()->page, 2);
        // createdCount adds up over the pool's life, so it reaches 2 while only one worker is
        // live.
        QCOMPARE(p->createdCount(), 2);
        QCOMPARE(p->workerCount(), 1);
    }

    void aBusyWorkerIsNotClosed()
    {
        Pool p(1);
        // Page 2 stays shut, so the worker falls idle once after page 1 and is then held in a job
        // while the clock passes the limit.
        p.gate->open(1);
        auto first = p->build(requestFor(1), 1, true);
        QTRY_VERIFY(first.isFinished());
        auto second = p->build(requestFor(2), 2, true); // held
        QTRY_COMPARE(p.gate->started(), (QList<int>{1, 2}));
        p.clock.advance(MushafInkWorkers::kIdleMs * 2);
        QCOMPARE(p->workerCount(), 1);
        p.gate->open(2);
        QTRY_VERIFY(second.isFinished());
        QCOMPARE(p->createdCount(), 1);
    }

    void warmsUpToThePoolSizeWithoutIdleTimers()
    {
        Pool p(3);
        // The gate is still closed, so warming up cannot depend on a build getting through.
        QFuture<void> warm = p->warmUp();
        QVERIFY(warm.isFinished());
        QCOMPARE(p->workerCount(), 3);
        QCOMPARE(p.clock.pendingTimers(), 0);
        p.gate->openAll();
        auto job = p->build(requestFor(1), 1, true);
        QTRY_VERIFY(job.isFinished());
        QCOMPARE(p->createdCount(), 3);
    }
};

QTEST_GUILESS_MAIN(TestMushafInkWorkers)
#include "tst_mushaf_ink_workers.moc"
