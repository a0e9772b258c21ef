/*
 * Converts the log's days to text and back, and finds the start of a week.
 */
#include "data/reading_stats/reading_log_dates.h"

#include <QtCore/QList>

namespace sq {

QString readingLogDateText(QDate day)
{
    // Without the zero padding "2025-9-30" would sort after "2025-10-01".
    return QStringLiteral("%1-%2-%3")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

std::optional<QDate> readingLogDateOf(QStringView text)
{
    const QList<QStringView> parts = text.split(u'-');
    if (parts.size() != 3)
        return std::nullopt;
    bool okYear = false, okMonth = false, okDay = false;
    const QDate day(parts[0].toInt(&okYear), parts[1].toInt(&okMonth), parts[2].toInt(&okDay));
    // Padding is not required here, so "2025-3-7" reads; "2025-02-30" is refused as no real day.
    if (!okYear || !okMonth || !okDay || !day.isValid())
        return std::nullopt;
    return day;
}

QDate readingWeekStart(QDate day)
{
    // Monday = 1 … Sunday = 7; Saturday (6) goes back 0 days, Friday (5) 6.
    return day.addDays(-((day.dayOfWeek() + 1) % 7));
}

} // namespace sq
