#pragma once

#include "core/database/query_options.h"
#include "core/database/sql_row.h"

#include <QtCore/QVariantMap>

namespace sq {

class Batch;
namespace internal { class Connection; }

// Synchronous access to an open database, handed to transaction functions and to the
// create/upgrade hooks. It runs on the database's own thread (inline in test mode), inside
// a transaction that commits when the function returns and rolls back when it throws.
// Valid only during that call; do not use the asynchronous Database API from inside it.
// Every method throws DatabaseError.
class Transaction
{
public:
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // One statement; `args` bind to its "?" placeholders, as many as it has.
    SqlRows rawQuery(const QString& sql, const QVariantList& args = {});
    // Returns the new row's rowid (0 when nothing was inserted).
    qint64 rawInsert(const QString& sql, const QVariantList& args = {});
    // UPDATE or DELETE; returns the number of rows changed.
    int rawUpdate(const QString& sql, const QVariantList& args = {});
    int rawDelete(const QString& sql, const QVariantList& args = {}) { return rawUpdate(sql, args); }
    // Without args the SQL may hold several statements (a schema script); with args, one.
    void execute(const QString& sql, const QVariantList& args = {});

    SqlRows query(const QString& table, const QueryOptions& options = {});
    qint64 insert(const QString& table, const QVariantMap& values, Conflict conflict = Conflict::Abort);
    int update(const QString& table, const QVariantMap& values, const QString& where = {},
               const QVariantList& whereArgs = {}, Conflict conflict = Conflict::Abort);
    int deleteRows(const QString& table, const QString& where = {}, const QVariantList& whereArgs = {});

    // Runs the batch's operations in order; one result per operation (see Batch).
    QVariantList apply(const Batch& batch);

private:
    friend class internal::Connection;
    explicit Transaction(internal::Connection& connection) : m_connection(connection) {}

    internal::Connection& m_connection;
};

} // namespace sq
