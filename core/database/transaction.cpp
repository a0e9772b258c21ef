/*
 * Builds the SQL for the table helpers and runs it on the transaction's connection. Names are
 * checked and quoted into the text, because SQL cannot bind identifiers, while values travel as
 * bound arguments. The where, groupBy, having and orderBy fragments are pasted in as given, so
 * outside data belongs in whereArgs. Nothing here begins or commits a transaction; that is up to
 * the caller.
 */
#include "core/database/transaction.h"

#include "core/database/internal/sqlite_connection.h"

namespace sq {

namespace {

constexpr int kMisuse = DatabaseError::kMisuse;

QString quoted(const QString& name, const char* what)
{
    // An accepted name holds no quote character, so it can be wrapped without escaping. The quotes
    // also let keywords such as order serve as names.
    if (!isSqlIdentifier(name))
        throw DatabaseError(kMisuse, QStringLiteral("invalid %1 name \"%2\"").arg(QLatin1String(what), name.left(64)));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString conflictClause(Conflict conflict)
{
    switch (conflict) {
    // ABORT is SQLite's default, so no clause is needed.
    case Conflict::Abort: return {};
    case Conflict::Rollback: return QStringLiteral(" OR ROLLBACK");
    case Conflict::Fail: return QStringLiteral(" OR FAIL");
    case Conflict::Ignore: return QStringLiteral(" OR IGNORE");
    case Conflict::Replace: return QStringLiteral(" OR REPLACE");
    }
    return {};
}

} // namespace

bool isSqlIdentifier(QStringView name)
{
    if (name.isEmpty() || name.size() > 128)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        // A digit may not come first: "v2" passes, "2v" does not.
        if (!(letter || (digit && i > 0)))
            return false;
    }
    return true;
}

SqlRows Transaction::rawQuery(const QString& sql, const QVariantList& args)
{
    return m_connection.query(sql, args);
}

qint64 Transaction::rawInsert(const QString& sql, const QVariantList& args)
{
    const internal::StepResult r = m_connection.run(sql, args);
    // SQLite's last row id survives from earlier inserts, so the change count has to decide. An
    // ignored insert gives 0, not an old id.
    return r.changes > 0 ? r.lastRowId : 0;
}

int Transaction::rawUpdate(const QString& sql, const QVariantList& args)
{
    return int(m_connection.run(sql, args).changes);
}

void Transaction::execute(const QString& sql, const QVariantList& args)
{
    // Only a call without arguments may hold several statements.
    if (args.isEmpty())
        m_connection.script(sql);
    else
        m_connection.run(sql, args);
}

SqlRows Transaction::query(const QString& table, const QueryOptions& options)
{
    QString sql = options.distinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    if (options.columns.isEmpty()) {
        sql += QLatin1Char('*');
    } else {
        for (qsizetype i = 0; i < options.columns.size(); ++i) {
            if (i)
                sql += QStringLiteral(", ");
            sql += quoted(options.columns.at(i), "column");
        }
    }
    sql += QStringLiteral(" FROM ") + quoted(table, "table");
    if (!options.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + options.where;
    if (!options.groupBy.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + options.groupBy;
    if (!options.having.isEmpty())
        sql += QStringLiteral(" HAVING ") + options.having;
    if (!options.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + options.orderBy;
    // SQLite has no OFFSET without LIMIT, and a negative limit means none: offset 1 alone gives
    // LIMIT -1 OFFSET 1.
    if (options.limit || options.offset)
        sql += QStringLiteral(" LIMIT %1").arg(options.limit.value_or(-1));
    if (options.offset)
        sql += QStringLiteral(" OFFSET %1").arg(*options.offset);
    return m_connection.query(sql, options.whereArgs);
}

qint64 Transaction::insert(const QString& table, const QVariantMap& values, Conflict conflict)
{
    QString sql = QStringLiteral("INSERT") + conflictClause(conflict) + QStringLiteral(" INTO ") + quoted(table, "table");
    // SQLite does not accept empty column and value lists, so a row of defaults needs its own
    // form.
    if (values.isEmpty())
        return rawInsert(sql + QStringLiteral(" DEFAULT VALUES"));
    QString names;
    QString marks;
    QVariantList args;
    args.reserve(values.size());
    // Names, marks and arguments grow together in the map's key order, so {id: 5, body: "a"}
    // becomes ("body", "id") VALUES (?, ?) with "a", 5.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!args.isEmpty()) {
            names += QStringLiteral(", ");
            marks += QStringLiteral(", ");
        }
        names += quoted(it.key(), "column");
        marks += QLatin1Char('?');
        args.append(it.value());
    }
    return rawInsert(sql + QStringLiteral(" (") + names + QStringLiteral(") VALUES (") + marks + QLatin1Char(')'), args);
}

int Transaction::update(const QString& table, const QVariantMap& values, const QString& where,
                        const QVariantList& whereArgs, Conflict conflict)
{
    if (values.isEmpty())
        throw DatabaseError(kMisuse, QStringLiteral("update needs at least one column"));
    QString sql = QStringLiteral("UPDATE") + conflictClause(conflict) + QLatin1Char(' ') + quoted(table, "table")
        + QStringLiteral(" SET ");
    QVariantList args;
    args.reserve(values.size() + whereArgs.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!args.isEmpty())
            sql += QStringLiteral(", ");
        sql += quoted(it.key(), "column") + QStringLiteral(" = ?");
        args.append(it.value());
    }
    // Without a condition every row is updated.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // Marks are bound from left to right, so the SET values must come before those of the
    // condition.
    args += whereArgs;
    return rawUpdate(sql, args);
}

int Transaction::deleteRows(const QString& table, const QString& where, const QVariantList& whereArgs)
{
    QString sql = QStringLiteral("DELETE FROM ") + quoted(table, "table");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return rawUpdate(sql, whereArgs);
}

QVariantList Transaction::apply(const Batch& batch)
{
    QVariantList results;
    results.reserve(batch.size());
    // An operation that throws ends the loop and drops the results so far; undoing the earlier
    // operations is left to the enclosing transaction.
    for (const auto& operation : batch.m_operations)
        results.append(operation(*this));
    return results;
}

} // namespace sq
