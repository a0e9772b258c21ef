#pragma once

// Internals of the database layer that its templates need; nobody else includes this.

#include "core/database/database_error.h"

#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace sq {

class Transaction;

namespace internal {

class Connection;
// The queue of one open database: runs its jobs in order on the database's own thread, or
// at once on the caller's thread in inline mode.
class Channel;

using Job = std::function<void(Connection&)>;

// Queues a job; false when the database is closed, closing or was never opened.
bool post(Channel* channel, Job job);
// Runs `fn` with an executor on the connection, inside a transaction or in autocommit mode.
void withExecutor(Connection& connection, bool inTransaction, const std::function<void(Transaction&)>& fn);
DatabaseError notOpenError();

template <typename R>
QFuture<R> submit(Channel* channel, bool inTransaction, std::function<R(Transaction&)> work)
{
    auto promise = std::make_shared<QPromise<R>>();
    QFuture<R> future = promise->future();
    promise->start();
    Job job = [promise, inTransaction, work = std::move(work)](Connection& connection) {
        try {
            if constexpr (std::is_void_v<R>) {
                withExecutor(connection, inTransaction, [&](Transaction& t) { work(t); });
            } else {
                std::optional<R> result;
                withExecutor(connection, inTransaction, [&](Transaction& t) { result.emplace(work(t)); });
                promise->addResult(std::move(*result));
            }
        } catch (...) {
            // The exception keeps its type: DatabaseError, or whatever a transaction's
            // function threw.
            promise->setException(std::current_exception());
        }
        promise->finish();
    };
    if (!post(channel, std::move(job))) {
        promise->setException(notOpenError());
        promise->finish();
    }
    return future;
}

} // namespace internal
} // namespace sq
