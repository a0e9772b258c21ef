#pragma once

#include <QtCore/QFuture>
#include <QtCore/QFutureWatcher>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <type_traits>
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

// whenFinished, but a future that has already finished runs the step at once, as
// QFuture::then(context, ...) does on the context's own thread.
template <class Context, class T, class Step>
void nowOrWhenFinished(Context* context, const QFuture<T>& future, Step step)
{
    if (future.isFinished()) {
        step(*context, future);
        return;
    }
    whenFinished(context, future, std::move(step));
}

// What QFuture::then(context, step).onFailed(context, failed) does with a value-taking step
// (step(value), or step() of a void future), without its fault: a context gone before the
// future ends runs nothing (the steps' captures are dropped unrun). A failure runs failed()
// (none by default); a cancel, or an end without a value, runs neither. No future is returned.
template <class Context, class T, class Step, class Failed = void (*)()>
void whenResult(Context* context, const QFuture<T>& future, Step step, Failed failed = [] {})
{
    nowOrWhenFinished(context, future,
                      [step = std::move(step), failed = std::move(failed)](Context&, QFuture<T> done) mutable {
                          if (done.isCanceled()) {
                              try {
                                  done.waitForFinished(); // rethrows a failure
                              } catch (...) {
                                  failed();
                              }
                              return;
                          }
                          if constexpr (std::is_void_v<T>) {
                              step();
                          } else {
                              if (done.resultCount() == 0)
                                  return;
                              step(done.result());
                          }
                      });
}

} // namespace sq
