#pragma once

#include <QtCore/QFuture>
#include <QtCore/QObject>

#include <functional>

namespace sq::l10n_internal {

// Runs `next` on `context`'s thread once `future` has finished, failed or been cancelled;
// at once when it already has. Failures are the caller's to read from the future.
inline void whenFinished(QFuture<void> future, QObject* context, std::function<void(QFuture<void>)> next)
{
    if (future.isFinished()) {
        next(future);
        return;
    }
    future.then(context, [next](QFuture<void> done) { next(done); })
        .onCanceled(context, [next, future] { next(future); });
}

} // namespace sq::l10n_internal
