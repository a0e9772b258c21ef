#pragma once

// The asynchronous steps of the reader controller: every continuation runs on the context
// object's thread, after the future finished, failed or was cancelled, and never once the
// context is gone (its watcher goes with it). A step that throws is logged, never let into
// the event loop.

#include "core/platform/debug_log.h"
#include "core/platform/error.h"

#include <QtCore/QFuture>
#include <QtCore/QFutureWatcher>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QPromise>

#include <exception>
#include <memory>
#include <optional>

namespace sq::controller_internal {

inline constexpr auto kLogTag = u"[QuranController] ";

// next(context, finished future) runs on the context's thread. The context is handed in rather
// than captured, and only while it lives.
template <class Context, class T, class Fn>
void whenFinished(Context* context, const QFuture<T>& future, Fn next)
{
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, guard = QPointer<Context>(context), next = std::move(next)]() mutable {
                         watcher->deleteLater();
                         if (!guard)
                             return;
                         try {
                             next(*guard, watcher->future());
                         } catch (...) {
                             debugLog(kLogTag, exceptionText(std::current_exception()));
                         }
                     });
    watcher->setFuture(future);
}

// The value of a finished future; none when it failed or was cancelled, with the reason.
template <class T>
std::optional<T> valueOf(QFuture<T> future, QString* why = nullptr)
{
    try {
        future.waitForFinished(); // rethrows the failure
        if (!future.isCanceled() && future.resultCount() > 0)
            return future.result();
        if (why)
            *why = QStringLiteral("cancelled");
    } catch (...) {
        if (why)
            *why = exceptionText(std::current_exception());
    }
    return std::nullopt;
}

inline bool succeeded(QFuture<void> future, QString* why = nullptr)
{
    try {
        future.waitForFinished();
        if (!future.isCanceled())
            return true;
        if (why)
            *why = QStringLiteral("cancelled");
    } catch (...) {
        if (why)
            *why = exceptionText(std::current_exception());
    }
    return false;
}

// A promise that a later step keeps; dropped unfinished, its future is cancelled.
template <class T>
class Reply
{
public:
    Reply()
        : m_promise(std::make_shared<QPromise<T>>())
    {
        m_promise->start();
    }
    QFuture<T> future() const { return m_promise->future(); }
    template <class U = T>
    void finish(U&& value) const
    {
        m_promise->addResult(std::forward<U>(value));
        m_promise->finish();
    }
    // For a Reply<void>.
    void finish() const { m_promise->finish(); }
    void fail(std::exception_ptr error) const
    {
        m_promise->setException(error);
        m_promise->finish();
    }

private:
    std::shared_ptr<QPromise<T>> m_promise;
};

template <class T>
QFuture<T> readyFuture(T value)
{
    return QtFuture::makeReadyFuture(std::move(value));
}

} // namespace sq::controller_internal
