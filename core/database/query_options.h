#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include <optional>

namespace sq {

// The parts of a SELECT that query() assembles. Table and column names are checked as
// identifiers; `where`, `groupBy`, `having` and `orderBy` are SQL written in our code, with
// "?" for every value, and the values go in `whereArgs` (bound, never pasted).
struct QueryOptions
{
    QStringList columns{};  // empty: every column
    QString where{};
    QVariantList whereArgs{};
    QString groupBy{};
    QString having{};
    QString orderBy{};
    std::optional<qint64> limit{};
    std::optional<qint64> offset{};
    bool distinct = false;
};

// What an insert or update does when it meets a constraint (SQLite's "OR ..." clause).
enum class Conflict { Abort, Rollback, Fail, Ignore, Replace };

// True for a plain SQL identifier: a letter or "_", then letters, digits or "_"
// (at most 128 characters). Only such names are accepted for tables and columns.
bool isSqlIdentifier(QStringView name);

} // namespace sq
