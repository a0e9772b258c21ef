#pragma once

// The calendar rules of the reading log. Everything steps in calendar days (QDate), never in
// 24-hour spans, so a daylight-saving change cannot move a day.

#include <QtCore/QDate>
#include <QtCore/QString>

#include <optional>

namespace sq {

// "2025-03-07": four-digit year, two-digit month and day; comparing texts orders days.
QString readingLogDateText(QDate day);
// The date of such a text; none when it is not one.
std::optional<QDate> readingLogDateOf(QStringView text);
// The Saturday that begins the week of `day` (a Saturday is its own).
QDate readingWeekStart(QDate day);

} // namespace sq
