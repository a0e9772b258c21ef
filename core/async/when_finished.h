#pragma once

#include <QtCore/QFuture>
#include <QtCore/QFutureWatcher>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <utility>

namespace sq {

// Runs step(context, finished future) on the context's thread once the future has finished
// with a value, a failure or a cancel, and never once the context is gone: the watcher is
// the context's child and goes with it. Unlike QFuture::then(context, ...), a context that
// dies first is no fault, and the future's own continuation stays free for others. The
// context is handed to the step, not captured; the step must not throw.
template <class Context, class T, class Step>
void whenFinished(Context* context, const QFuture<T>& future, Step step)
{
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, guard = QPointer<Context>(context), step = std::move(step)]() mutable {
                         watcher->deleteLater();
                         if (guard)
                             step(*guard, watcher->future());
                     });
    watcher->setFuture(future);
}

} // namespace sq
