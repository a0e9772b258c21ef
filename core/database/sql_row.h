#pragma once

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <optional>

namespace sq {

// SQLite's storage classes. In rows and arguments they are QVariants of these types:
// NULL = an invalid QVariant, INTEGER = qint64, REAL = double, TEXT = QString,
// BLOB = QByteArray; integers and reals are never folded into one another.
enum class SqlType { Null, Integer, Real, Text, Blob, Other };
SqlType sqlTypeOf(const QVariant& value);

// One result row: the column names in statement order (shared by all rows of a result)
// and one value per column.
class SqlRow
{
public:
    SqlRow() = default;
    SqlRow(QStringList columns, QVariantList values);

    qsizetype size() const { return m_values.size(); }
    const QStringList& columns() const { return m_columns; }
    const QVariantList& values() const { return m_values; }
    const QVariant& at(qsizetype index) const { return m_values.at(index); }

    bool contains(QStringView column) const { return indexOf(column) >= 0; }
    // The column's value; an invalid QVariant when the column is NULL or absent.
    QVariant value(QStringView column) const;
    QVariant operator[](QStringView column) const { return value(column); }
    // True when the column is absent or NULL.
    bool isNull(QStringView column) const;

    // The value when it has exactly that storage class, none otherwise (absent, NULL or
    // another class: 3.0 is not an integer, "3" is not a number).
    std::optional<qint64> integer(QStringView column) const;
    std::optional<double> real(QStringView column) const;
    std::optional<QString> text(QStringView column) const;
    std::optional<QByteArray> blob(QStringView column) const;

    // The row as a map (duplicate column names keep the last value).
    QVariantMap toMap() const;

    bool operator==(const SqlRow& other) const = default;

private:
    qsizetype indexOf(QStringView column) const;

    QStringList m_columns;
    QVariantList m_values;
};

using SqlRows = QList<SqlRow>;

} // namespace sq
