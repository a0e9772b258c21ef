/*
 * Drives StartupSequence and DelayedWork with a ManualClock, so limits and delays pass only when a
 * test calls advance(). Asynchronous steps return futures of promises the test controls: a promise
 * that is started but not finished keeps its step pending. The tests then compare captured locals,
 * and in several cases the entries of StartupTrace, with the exact order expected.
 */
#include "app/startup_sequence.h"
#include "core/platform/error.h"

#include <QtCore/QPromise>
#include <QtTest/QTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

// Gives a future that already holds the exception and is finished when the step returns it. The
// local promise dies here, but the future shares its state and keeps the error.
QFuture<void> failed(const QString& why)
{
    QPromise<void> promise;
    promise.start();
    promise.setException(std::make_exception_ptr(Error(why)));
    promise.finish();
    return promise.future();
}

} // namespace

class StartupSequenceTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function. The trace is reached through static calls, so
    // entries left by one test would break the exact comparisons in the next.
    void init() { StartupTrace::clearForTesting(); }

    void anAwaitedStepHoldsTheNext()
    {
        ManualClock clock;
        QPromise<void> gate;
        gate.start();
        QStringList ran;
        StartupSequence sequence({StartupStep::now(u"a"_s, [&] { ran << u"a"_s; }),
                                  StartupStep::awaited(u"gate"_s, [&] { return gate.future(); }),
                                  StartupStep::now(u"b"_s, [&] { ran << u"b"_s; })},
                                 clock);
        QFuture<void> done = sequence.run();
        // Gives queued continuations a chance to run, so a "b" let through too early would show up
        // in the next check.
        QCoreApplication::processEvents();
        QCOMPARE(ran, QStringList{u"a"_s});
        QVERIFY(!done.isFinished());
        gate.finish();
        // Keeps processing events while it waits, so the test holds whether the sequence resumes
        // inside finish() or from the event loop.
        QTRY_VERIFY(done.isFinished());
        QCOMPARE(ran, (QStringList{u"a"_s, u"b"_s}));
        // An awaited step leaves two entries, its name and then "gate: done"; a step run at once
        // leaves only its name.
        QCOMPARE(StartupTrace::entries(), (QStringList{u"a"_s, u"gate"_s, u"gate: done"_s, u"b"_s}));
    }

    void aStepNotAwaitedRunsOnInTheBackground()
    {
        ManualClock clock;
        QPromise<void> slow;
        slow.start();
        bool after = false;
        StartupSequence sequence({StartupStep::started(u"slow"_s, [&] { return slow.future(); }),
                                  StartupStep::now(u"after"_s, [&] { after = true; })},
                                 clock);
        // No event is processed between run() and this check: the sequence must be finished on
        // return although slow is still pending.
        QVERIFY(sequence.run().isFinished());
        QVERIFY(after);
        // A QPromise destroyed unfinished would cancel its future; this ends it normally.
        slow.finish();
    }

    void aTimeLimitLetsStartUpGoOn()
    {
        ManualClock clock;
        QPromise<void> patch;
        patch.start();
        bool shown = false;
        StartupSequence sequence({StartupStep::awaitedAtMost(u"patch"_s, 1200, [&] { return patch.future(); }),
                                  StartupStep::now(u"show"_s, [&] { shown = true; })},
                                 clock);
        QFuture<void> done = sequence.run();
        // Tests the exact edge: at 1199 the patch still holds the sequence, and one more makes
        // 1200, when "show" must run inside advance() itself.
        clock.advance(1199);
        QVERIFY(!shown);
        clock.advance(1);
        QVERIFY(shown);
        QVERIFY(done.isFinished());
        // Finishing late changes nothing more.
        patch.finish();
        // Lets a late continuation arrive before the trace is read; an extra "patch: done" would
        // fail the comparison.
        QCoreApplication::processEvents();
        QCOMPARE(StartupTrace::entries(), (QStringList{u"patch"_s, u"patch: time limit"_s, u"show"_s}));
    }

    void aStepThatFinishesInTimeCancelsItsLimit()
    {
        ManualClock clock;
        QPromise<void> patch;
        patch.start();
        StartupSequence sequence({StartupStep::awaitedAtMost(u"patch"_s, 1200, [&] { return patch.future(); })}, clock);
        QFuture<void> done = sequence.run();
        clock.advance(500);
        patch.finish();
        QTRY_VERIFY(done.isFinished());
        // At 500 of 1200 the limit is still ahead, so its timer must be removed from the clock,
        // not merely ignored when it fires.
        QCOMPARE(clock.pendingTimers(), 0);
        QCOMPARE(StartupTrace::entries(), (QStringList{u"patch"_s, u"patch: done"_s}));
    }

    void failuresAreLoggedAndStartUpGoesOn()
    {
        ManualClock clock;
        bool last = false;
        // The two ways to fail: an exception thrown by the step's own function, and one carried by
        // the future it returns.
        StartupSequence sequence({StartupStep::now(u"throws"_s, [] { throw Error(u"broken"_s); }),
                                  StartupStep::awaited(u"fails"_s, [] { return failed(u"refused"_s); }),
                                  StartupStep::now(u"last"_s, [&] { last = true; })},
                                 clock);
        // Expected messages must be registered before run(); Qt Test also fails the test if one of
        // them never comes.
        QTest::ignoreMessage(QtDebugMsg, "start-up: throws: broken");
        QTest::ignoreMessage(QtDebugMsg, "start-up: fails: refused");
        QVERIFY(sequence.run().isFinished());
        QVERIFY(last);
    }

    void delayedWorkRunsEachPieceOnceAtItsTime()
    {
        ManualClock clock;
        QStringList ran;
        DelayedWork work(clock);
        work.add(u"now"_s, [&] { ran << u"now"_s; });
        // Added before "soon" but due after it, so the order in ran shows that the delay decides,
        // not the order of adding.
        work.add(u"later"_s, [&] { ran << u"later"_s; }, 2500);
        work.add(u"soon"_s, [&] { ran << u"soon"_s; }, 1200);
        work.add(u"throws"_s, [] { throw Error(u"x"_s); }, 1200);
        QTest::ignoreMessage(QtDebugMsg, "start-up: throws: x");
        work.start();
        // The second start() must schedule nothing again; a repeated piece would appear twice in
        // ran.
        work.start();
        QCOMPARE(ran, QStringList{u"now"_s});
        clock.advance(1200);
        QCOMPARE(ran, (QStringList{u"now"_s, u"soon"_s}));
        // 1200 + 1300 reaches 2500, the delay of "later". The piece that threw at 1200 must not
        // have stopped it.
        clock.advance(1300);
        QCOMPARE(ran, (QStringList{u"now"_s, u"soon"_s, u"later"_s}));
        clock.advance(100000);
        QCOMPARE(ran.size(), 3);
    }
};

// Creates a QCoreApplication without a GUI, which processEvents() and QTRY_VERIFY need.
QTEST_GUILESS_MAIN(StartupSequenceTest)
#include "tst_startup_sequence.moc"
