#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace sq {

// How long before `now` the instant `at` was, in Arabic: "الآن" under a minute, then
// minutes, hours, and from a day on calendar days between the two local dates (in the
// application's time zone, so a day across a clock change is still one day), weeks, months,
// and "منذ أكثر من سنة" from 365 days. Numbers are Western digits; callers pass the phrase
// through formatNumerals and take `now` from their Clock.
QString studyAgoArabic(const QDateTime& at, const QDateTime& now);

} // namespace sq
