/*
 * Turns each database call into a closure and appends it to one list, without touching a database.
 * A closure gets its Transaction only when it is run, makes the matching call on it and wraps the
 * outcome in a QVariant, so different kinds of calls fit one list.
 */
#include "core/database/batch.h"

#include "core/database/transaction.h"

namespace sq {

void Batch::rawQuery(const QString& sql, const QVariantList& args)
{
    // The capture must be by value: the closure outlives this call, and references to sql and args
    // would dangle by the time it runs.
    m_operations.append([=](Transaction& t) { return QVariant::fromValue(t.rawQuery(sql, args)); });
}

void Batch::rawInsert(const QString& sql, const QVariantList& args)
{
    m_operations.append([=](Transaction& t) { return QVariant(t.rawInsert(sql, args)); });
}

void Batch::rawUpdate(const QString& sql, const QVariantList& args)
{
    m_operations.append([=](Transaction& t) { return QVariant(t.rawUpdate(sql, args)); });
}

void Batch::execute(const QString& sql, const QVariantList& args)
{
    // Transaction::execute gives nothing to wrap, so an empty QVariant is returned to fit the
    // list's function type.
    m_operations.append([=](Transaction& t) {
        t.execute(sql, args);
        return QVariant();
    });
}

void Batch::query(const QString& table, const QueryOptions& options)
{
    m_operations.append([=](Transaction& t) { return QVariant::fromValue(t.query(table, options)); });
}

void Batch::insert(const QString& table, const QVariantMap& values, Conflict conflict)
{
    m_operations.append([=](Transaction& t) { return QVariant(t.insert(table, values, conflict)); });
}

void Batch::update(const QString& table, const QVariantMap& values, const QString& where,
                   const QVariantList& whereArgs, Conflict conflict)
{
    m_operations.append(
        [=](Transaction& t) { return QVariant(t.update(table, values, where, whereArgs, conflict)); });
}

void Batch::deleteRows(const QString& table, const QString& where, const QVariantList& whereArgs)
{
    m_operations.append([=](Transaction& t) { return QVariant(t.deleteRows(table, where, whereArgs)); });
}

} // namespace sq
