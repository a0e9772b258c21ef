/*
 * Keeps asynchronous actions in lists by key and runs the list of one key in sequence behind a
 * single future. GuideActions::run puts the list into a Run, whose step method calls one action
 * after another, waits for a pending one through guideWhenFinished and stops at the first failure.
 * Callers can turn a failed future into text with guideFailureOf.
 */
#include "core/guide/guide_actions.h"

#include "core/guide/internal/keyed_lists.h"

#include "core/platform/error.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFutureWatcher>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QPromise>

#include <memory>

namespace sq {

namespace {

guide_internal::KeyedLists<GuideActions::Action>& actions()
{
    static guide_internal::KeyedLists<GuideActions::Action> lists;
    return lists;
}

// While an action is pending, only the callback's shared pointer keeps the run alive, so a Run
// must be created with make_shared.
struct Run : std::enable_shared_from_this<Run>
{
    QList<std::shared_ptr<GuideActions::Action>> list;
    qsizetype next = 0;
    QPromise<void> promise;

    void step()
    {
        // Finished futures are handled in this loop without deepening the stack. If the second of
        // three actions is pending, step returns with next at 2, and the callback settles that
        // action and calls step for the third. An empty list finishes at once.
        while (next < list.size()) {
            QFuture<void> f;
            try {
                f = (*list[next++])();
            } catch (...) {
                fail(std::current_exception());
                return;
            }
            if (!f.isFinished()) {
                auto self = shared_from_this();
                guideWhenFinished(QCoreApplication::instance(), f, [self](QFuture<void> done) {
                    if (self->settle(done))
                        self->step();
                });
                return;
            }
            if (!settle(f))
                return;
        }
        promise.finish();
    }

    // False when the finished future failed (the run ends with its failure).
    bool settle(QFuture<void> done)
    {
        try {
            // The future has already finished, so this does not block; it is called because it
            // rethrows the stored exception.
            done.waitForFinished();
        } catch (...) {
            fail(std::current_exception());
            return false;
        }
        return true;
    }

    void fail(std::exception_ptr error)
    {
        // Must come before finish, since a finished promise ignores an exception.
        promise.setException(error);
        promise.finish();
    }
};

} // namespace

QFuture<void> guideDone()
{
    QPromise<void> p;
    p.start();
    p.finish();
    return p.future();
}

void guideWhenFinished(QObject* context, const QFuture<void>& future, std::function<void(QFuture<void>)> then)
{
    if (future.isFinished()) {
        // Runs then before this function returns, so callers must be ready for both an immediate
        // and a later call.
        then(future);
        return;
    }
    // The context owns the watcher: if it is destroyed first, then is not called.
    auto* watcher = new QFutureWatcher<void>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, then = std::move(then)] {
        watcher->deleteLater();
        then(watcher->future());
    });
    // Set after connecting, so that the finished signal cannot be missed.
    watcher->setFuture(future);
}

QString guideFailureOf(QFuture<void> future)
{
    try {
        future.waitForFinished();
    } catch (...) {
        const QString text = exceptionText(std::current_exception());
        // An empty result means success, so a failure without text needs some words of its own.
        return text.isEmpty() ? QStringLiteral("unknown error") : text;
    }
    return {};
}

GuideRemover GuideActions::provide(const QString& key, Action action)
{
    return actions().add(key, std::move(action));
}

int GuideActions::count(const QString& key)
{
    return actions().count(key);
}

QFuture<void> GuideActions::run(const QString& key)
{
    auto run = std::make_shared<Run>();
    run->list = actions().list(key);
    run->promise.start();
    QFuture<void> result = run->promise.future();
    run->step();
    return result;
}

} // namespace sq
