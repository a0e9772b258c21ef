#pragma once

// The door of the database room: an asynchronous layer over SQLite. Each open database has
// its own worker thread that runs its work one item at a time, in the order it was asked
// for; every operation answers with a QFuture that finishes on that thread, so continuations
// that touch objects must be given a context: `future.then(this, ...)`. In test mode the work
// runs inline and the futures come back finished. Values are always bound to "?"
// placeholders, never pasted into SQL; table and column names given to the helpers must be
// plain identifiers. Failures are DatabaseError (sqlite code and message) in the future.

#include "core/database/batch.h"
#include "core/database/database_error.h"
#include "core/database/internal/connection.h"
#include "core/database/query_options.h"
#include "core/database/sql_row.h"
#include "core/database/transaction.h"

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <functional>
#include <memory>

namespace sq {

// Where the work of a database runs. Auto: inline in test mode, else on the worker.
enum class DatabaseExecution { Auto, Inline, Worker };

struct OpenOptions
{
    using CreateHook = std::function<void(Transaction&, int version)>;
    using UpgradeHook = std::function<void(Transaction&, int oldVersion, int newVersion)>;

    // The schema version, kept in PRAGMA user_version; 0 leaves the version alone.
    int version = 0;
    // Called when the stored version is 0 (a new file).
    CreateHook onCreate;
    // Called when the stored version is below `version`.
    UpgradeHook onUpgrade;
    // Called when the stored version is above `version`; without it the database opens as
    // it is and keeps its version.
    UpgradeHook onDowngrade;
    // Opens an existing file for reading only (packaged databases); writes then fail with
    // SQLITE_READONLY and the version is neither checked nor changed.
    bool readOnly = false;
    DatabaseExecution execution = DatabaseExecution::Auto;
    int busyTimeoutMs = 5000;
};

// A shared handle to one open database; copies refer to the same connection. The worker
// thread ends, after finishing the work already asked for, when close() is called or the
// last copy goes away.
class Database
{
public:
    Database() = default;

    // Opens (creating a writable file and its folder when missing). When the stored version
    // differs from options.version, the create, upgrade or downgrade hook and the version
    // bump run in one transaction: a hook that throws leaves the file as it was, and the
    // future fails with the hook's error.
    static QFuture<Database> open(const QString& path, OpenOptions options = {});
    static QFuture<Database> open(const QString& path, int version, OpenOptions::CreateHook onCreate,
                                  OpenOptions::UpgradeHook onUpgrade, bool readOnly = false);
    static QFuture<Database> openReadOnly(const QString& path);

    // Opened and not closed (nor closing).
    bool isOpen() const;
    QString path() const;
    bool isReadOnly() const;
    // The schema version after opening.
    int version() const;

    QFuture<SqlRows> rawQuery(const QString& sql, const QVariantList& args = {}) const;
    QFuture<qint64> rawInsert(const QString& sql, const QVariantList& args = {}) const;
    QFuture<int> rawUpdate(const QString& sql, const QVariantList& args = {}) const;
    QFuture<int> rawDelete(const QString& sql, const QVariantList& args = {}) const { return rawUpdate(sql, args); }
    QFuture<void> execute(const QString& sql, const QVariantList& args = {}) const;

    QFuture<SqlRows> query(const QString& table, const QueryOptions& options = {}) const;
    QFuture<qint64> insert(const QString& table, const QVariantMap& values,
                           Conflict conflict = Conflict::Abort) const;
    QFuture<int> update(const QString& table, const QVariantMap& values, const QString& where = {},
                        const QVariantList& whereArgs = {}, Conflict conflict = Conflict::Abort) const;
    QFuture<int> deleteRows(const QString& table, const QString& where = {},
                            const QVariantList& whereArgs = {}) const;

    // Runs fn(Transaction&) on the database thread inside one transaction: committed when
    // it returns (the future carries its result), rolled back when it throws (the future
    // carries that exception).
    template <typename F>
    auto transaction(F fn) const -> QFuture<std::invoke_result_t<F&, Transaction&>>
    {
        using R = std::invoke_result_t<F&, Transaction&>;
        return internal::submit<R>(m_channel.get(), true, std::function<R(Transaction&)>(std::move(fn)));
    }

    // Runs every operation of the batch in one transaction; the results in order.
    QFuture<QVariantList> batch(const Batch& batch) const;

    // Finishes the work already asked for, then closes. Work asked for afterwards fails
    // with SQLITE_MISUSE. A second close finishes at once.
    QFuture<void> close() const;

private:
    explicit Database(std::shared_ptr<internal::Channel> channel) : m_channel(std::move(channel)) {}

    template <typename R>
    QFuture<R> run(std::function<R(Transaction&)> work) const
    {
        return internal::submit<R>(m_channel.get(), false, std::move(work));
    }

    std::shared_ptr<internal::Channel> m_channel;
};

} // namespace sq
