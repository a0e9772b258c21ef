#pragma once

// The maker's catalogue's verdict on the order of voices: the ranked ids, the ids marked new
// until a moment, and the ids kept out of the list.

#include "core/json/json_value.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <optional>

namespace sq {

struct ReciterRanking
{
    QStringList popular;
    QList<QPair<QString, QDateTime>> newUntil; // insertion order, one entry per id
    QSet<QString> hidden;

    bool isEmpty() const { return popular.isEmpty() && newUntil.isEmpty() && hidden.isEmpty(); }
    // None when the value is not an object; JsonFormatError when "popular", "new" or
    // "hidden" is of another type than an array (which fails the catalogue carrying it).
    static std::optional<ReciterRanking> fromJson(const JsonValue& value);
    // Until the end moment itself.
    bool isNew(const QString& id, const QDateTime& moment) const;
    // The position of the id among the new entries, or -1.
    qsizetype newIndexOf(const QString& id) const;

    bool operator==(const ReciterRanking& other) const = default;
};

// A date or date-time in ISO 8601 form; without a zone it is local time. Invalid when it
// does not parse.
QDateTime parseIsoMoment(const QString& text);

} // namespace sq
