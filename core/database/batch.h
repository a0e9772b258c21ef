#pragma once

#include "core/database/query_options.h"
#include "core/database/sql_row.h"

#include <QtCore/QVariantMap>

#include <functional>

namespace sq {

class Transaction;

// A list of operations recorded on the caller's thread and run later, in order, in one
// transaction (Database::batch): all of them or, when one fails, none. Each operation gives
// one result: a query its SqlRows (QVariant::fromValue), an insert the rowid (qint64), an
// update or delete the changed-row count (int), an execute an invalid QVariant.
class Batch
{
public:
    void rawQuery(const QString& sql, const QVariantList& args = {});
    void rawInsert(const QString& sql, const QVariantList& args = {});
    void rawUpdate(const QString& sql, const QVariantList& args = {});
    void execute(const QString& sql, const QVariantList& args = {});
    void query(const QString& table, const QueryOptions& options = {});
    void insert(const QString& table, const QVariantMap& values, Conflict conflict = Conflict::Abort);
    void update(const QString& table, const QVariantMap& values, const QString& where = {},
                const QVariantList& whereArgs = {}, Conflict conflict = Conflict::Abort);
    void deleteRows(const QString& table, const QString& where = {}, const QVariantList& whereArgs = {});

    qsizetype size() const { return m_operations.size(); }
    bool isEmpty() const { return m_operations.isEmpty(); }

private:
    friend class Transaction;
    QList<std::function<QVariant(Transaction&)>> m_operations;
};

} // namespace sq
