#pragma once

#include "core/json/json_value.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace sq {

// A place in a study tool that a tool can reopen: which tool, which item, how to show it,
// what the tool needs to reopen it, when it was visited and, for a saved place, the user's
// note. Two places with the same id are the same place.
struct StudyPlace
{
    QString tool;
    QString key;
    QString title;
    std::optional<QString> subtitle;
    JsonObject args;
    // Milliseconds since 1970-01-01 UTC.
    qint64 atMs = 0;
    std::optional<QString> note;

    QString id() const { return tool + QLatin1Char('|') + key; }
    QDateTime at() const { return QDateTime::fromMSecsSinceEpoch(atMs); }

    // {"t", "k", "ti", "at"} always; "s" with a subtitle, "a" with arguments, "n" with a
    // note that is not empty.
    JsonValue toJson() const;
    // A place only from an object whose "t", "k" and "ti" are texts and whose "at" is written
    // as a whole number (a text or 3.0 is no place); "s" and "n" only when texts, "a" only
    // when an object.
    static std::optional<StudyPlace> fromJson(const JsonValue& value);

    // The same place with another note: `note` when given, none when `clearNote`, else the
    // note it had.
    StudyPlace copyWith(std::optional<QString> note, bool clearNote = false) const;

    bool operator==(const StudyPlace& other) const = default;
};

} // namespace sq
