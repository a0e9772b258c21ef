/*
 * Looks up a result row's values by column name and sorts them by SQLite storage class. The typed
 * getters fetch through value(), which searches with indexOf(), and let sqlTypeOf() decide whether
 * the stored type matches exactly; a mismatch gives an empty optional, not a conversion.
 */
#include "core/database/sql_row.h"

namespace sq {

SqlType sqlTypeOf(const QVariant& value)
{
    // In Qt 6 isNull() does not look inside the value, so a default QString still counts as Text.
    if (!value.isValid() || value.isNull())
        return SqlType::Null;
    // The match is exact: QVariant(qint64(3)) is Integer, but QVariant(3) holds an int and lands
    // in Other.
    switch (value.typeId()) {
    case QMetaType::LongLong: return SqlType::Integer;
    case QMetaType::Double: return SqlType::Real;
    case QMetaType::QString: return SqlType::Text;
    case QMetaType::QByteArray: return SqlType::Blob;
    default: return SqlType::Other;
    }
}

SqlRow::SqlRow(QStringList columns, QVariantList values)
    : m_columns(std::move(columns)), m_values(std::move(values))
{
}

// With duplicate names the first match wins, whereas toMap() keeps the last.
qsizetype SqlRow::indexOf(QStringView column) const
{
    // Rows are narrow; a scan beats hashing every result's column names.
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i) == column)
            return i;
    return -1;
}

QVariant SqlRow::value(QStringView column) const
{
    const qsizetype i = indexOf(column);
    // Relies on the row having as many values as column names.
    return i < 0 ? QVariant() : m_values.at(i);
}

bool SqlRow::isNull(QStringView column) const
{
    return sqlTypeOf(value(column)) == SqlType::Null;
}

std::optional<qint64> SqlRow::integer(QStringView column) const
{
    const QVariant v = value(column);
    if (sqlTypeOf(v) != SqlType::Integer)
        return std::nullopt;
    return v.toLongLong();
}

std::optional<double> SqlRow::real(QStringView column) const
{
    const QVariant v = value(column);
    if (sqlTypeOf(v) != SqlType::Real)
        return std::nullopt;
    return v.toDouble();
}

std::optional<QString> SqlRow::text(QStringView column) const
{
    const QVariant v = value(column);
    if (sqlTypeOf(v) != SqlType::Text)
        return std::nullopt;
    return v.toString();
}

std::optional<QByteArray> SqlRow::blob(QStringView column) const
{
    const QVariant v = value(column);
    if (sqlTypeOf(v) != SqlType::Blob)
        return std::nullopt;
    return v.toByteArray();
}

QVariantMap SqlRow::toMap() const
{
    QVariantMap map;
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        map.insert(m_columns.at(i), m_values.at(i));
    return map;
}

} // namespace sq
