/*
 * Turns calls on a database handle into jobs for the connection's channel and returns a future for
 * each. open() builds the connection and channel and posts the first job, which opens the file;
 * the handle reaches the caller only if that job succeeds. Single statements go through run() in
 * autocommit mode, while batch() asks submit() for a transaction. Copies of a handle share one
 * channel, so the state getters read the live connection and closing one copy closes them all.
 */
#include "core/database/database.h"

#include "core/database/internal/sqlite_connection.h"
#include "core/platform/test_mode.h"

namespace sq {


QFuture<Database> Database::open(const QString& path, OpenOptions options)
{
    // Only Auto consults isTestMode(); an explicit Worker keeps its thread even in test mode.
    const bool inlineMode = options.execution == DatabaseExecution::Inline
        || (options.execution == DatabaseExecution::Auto && isTestMode());
    auto connection = std::make_shared<internal::Connection>(path, options, inlineMode);
    auto channel = std::make_shared<internal::Channel>(connection, inlineMode);
    Database database(channel);

    // Shared because a Job is a std::function, which must be copyable, while QPromise can only be
    // moved.
    auto promise = std::make_shared<QPromise<Database>>();
    QFuture<Database> future = promise->future();
    promise->start();
    // The job keeps the only reference until it hands the database over, so a failed open
    // lets the worker go at once.
    auto pending = std::make_shared<Database>(std::move(database));
    const bool queued = channel->post([promise, pending, options](internal::Connection& c) mutable {
        try {
            c.open(options);
            promise->addResult(std::move(*pending));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        // If open() has already returned, a failed open drops the last handle here, on the worker
        // itself, and ~Channel then detaches the thread instead of joining it.
        pending.reset();
        promise->finish();
    });
    channel.reset();
    if (!queued) {
        promise->setException(internal::notOpenError());
        promise->finish();
    }
    return future;
}

// onDowngrade stays unset, so a file newer than `version` opens unchanged; handling that case
// takes the overload with OpenOptions.
QFuture<Database> Database::open(const QString& path, int version, OpenOptions::CreateHook onCreate,
                                 OpenOptions::UpgradeHook onUpgrade, bool readOnly)
{
    OpenOptions options;
    options.version = version;
    options.onCreate = std::move(onCreate);
    options.onUpgrade = std::move(onUpgrade);
    options.readOnly = readOnly;
    return open(path, std::move(options));
}

QFuture<Database> Database::openReadOnly(const QString& path)
{
    OpenOptions options;
    options.readOnly = true;
    return open(path, std::move(options));
}

// False for a default-constructed handle, and from the moment close() is called, even while
// earlier jobs are still queued.
bool Database::isOpen() const
{
    return m_channel && m_channel->isAccepting();
}

QString Database::path() const
{
    return m_channel ? m_channel->connection().path() : QString();
}

bool Database::isReadOnly() const
{
    return m_channel && m_channel->connection().readOnly();
}

// Keeps its last value after close(), which does not reset it.
int Database::version() const
{
    return m_channel ? m_channel->connection().version() : 0;
}

QFuture<SqlRows> Database::rawQuery(const QString& sql, const QVariantList& args) const
{
    // Captures by value because the job may run after this call has returned, when the caller's
    // arguments may be gone.
    return run<SqlRows>([=](Transaction& t) { return t.rawQuery(sql, args); });
}

QFuture<qint64> Database::rawInsert(const QString& sql, const QVariantList& args) const
{
    return run<qint64>([=](Transaction& t) { return t.rawInsert(sql, args); });
}

QFuture<int> Database::rawUpdate(const QString& sql, const QVariantList& args) const
{
    return run<int>([=](Transaction& t) { return t.rawUpdate(sql, args); });
}

QFuture<void> Database::execute(const QString& sql, const QVariantList& args) const
{
    return run<void>([=](Transaction& t) { t.execute(sql, args); });
}

QFuture<SqlRows> Database::query(const QString& table, const QueryOptions& options) const
{
    return run<SqlRows>([=](Transaction& t) { return t.query(table, options); });
}

QFuture<qint64> Database::insert(const QString& table, const QVariantMap& values, Conflict conflict) const
{
    return run<qint64>([=](Transaction& t) { return t.insert(table, values, conflict); });
}

QFuture<int> Database::update(const QString& table, const QVariantMap& values, const QString& where,
                              const QVariantList& whereArgs, Conflict conflict) const
{
    return run<int>([=](Transaction& t) { return t.update(table, values, where, whereArgs, conflict); });
}

QFuture<int> Database::deleteRows(const QString& table, const QString& where, const QVariantList& whereArgs) const
{
    return run<int>([=](Transaction& t) { return t.deleteRows(table, where, whereArgs); });
}

QFuture<QVariantList> Database::batch(const Batch& batch) const
{
    // Passing true puts all operations in one transaction, so an exception from apply() undoes the
    // earlier ones.
    return internal::submit<QVariantList>(m_channel.get(), true,
                                          [batch](Transaction& t) { return t.apply(batch); });
}

QFuture<void> Database::close() const
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    // The closing job runs behind the queued work, so the future finishes once the handle is
    // closed. When postFinal() refuses, the job never runs, and the branch below finishes the
    // promise instead.
    if (!m_channel || !m_channel->postFinal([promise](internal::Connection& c) {
            c.close();
            promise->finish();
        })) {
        // Already closed or closing: nothing more to do.
        promise->finish();
    }
    return future;
}

} // namespace sq
