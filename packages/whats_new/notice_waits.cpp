/*
 * Turns clock timers and futures into waits that settle once: a plain pause, and a race between an
 * answer and a time limit. In the race, the timer callback and the success, failure and
 * cancellation continuations share one BoundedAnswer, which lives as long as one of them holds it.
 * The first to call finish settles the promise; later calls return at the `done` check.
 */
#include "packages/whats_new/notice_waits.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPromise>

#include <memory>

namespace sq {

namespace {

struct BoundedAnswer
{
    QPromise<std::optional<bool>> promise;
    bool done = false;
    TimerHandle timer;

    void finish(std::optional<bool> answer)
    {
        if (done)
            return;
        done = true;
        timer.cancel();
        promise.addResult(answer);
        promise.finish();
    }
};

} // namespace

QFuture<void> noticePause(Clock& clock, QObject* context, qint64 ms)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> done = promise->future();
    if (ms <= 0) {
        promise->finish();
        return done;
    }
    clock.singleShot(ms, context, [promise] { promise->finish(); });
    return done;
}

QFuture<std::optional<bool>> noticeAnswerWithin(Clock& clock, QObject* context, QFuture<bool> answer, qint64 limitMs)
{
    auto wait = std::make_shared<BoundedAnswer>();
    wait->promise.start();
    QFuture<std::optional<bool>> result = wait->promise.future();
    if (answer.isFinished()) {
        std::optional<bool> value;
        try {
            // A future can finish with no result, as a cancelled one does; the count keeps
            // result() from being read then, and the answer stays nullopt.
            if (answer.resultCount() > 0)
                value = answer.result();
        } catch (...) {
        }
        wait->finish(value);
        return result;
    }
    wait->timer = clock.singleShot(limitMs, context, [wait] { wait->finish(std::nullopt); });
    QObject* receiver = context ? context : QCoreApplication::instance();
    answer
        .then(receiver, [wait](bool value) { wait->finish(value); })
        .onFailed(receiver, [wait] { wait->finish(std::nullopt); })
        .onCanceled(receiver, [wait] { wait->finish(std::nullopt); });
    return result;
}

} // namespace sq
