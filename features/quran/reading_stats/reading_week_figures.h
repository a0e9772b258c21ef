#pragma once

// The figures of one week of the reading log, as the statistics screen shows them. Pure
// functions of the seven days (and the week before, for the change), so tables test them.

#include "data/reading_stats/reading_stats_repository.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace sq {

struct ReadingWeekFigures
{
    int total = 0;
    int activeDays = 0;
    double average = 0;       // pages a day over the seven, 0 without an active day
    int best = 0;
    double chartTop = 1;      // the value axis' top
    std::optional<double> change; // against the older week's average, when that is known
    int streak = 0;           // the run of reading days that ends the week (or today)
};

// `older`: the next older week's days, when loaded. `today`: the local date now.
ReadingWeekFigures readingWeekFigures(const QList<DayReading>& days, const std::optional<QList<DayReading>>& older,
                                      QDate today);

// Walks the days from the last back, skipping days after today, and counts them until the
// first day without reading.
int readingWeekStreak(const QList<DayReading>& days, QDate today);

// «3 - 9 مارس», «28 مارس - 3 أبريل»: the start and the sixth day after it.
QString fmtWeekRange(QDate start);

// A change is shown when its size is at least 0.05.
bool readingChangeShown(std::optional<double> change);
// "+0.4" for a rise or none, "-1.3" for a fall.
QString readingChangeText(double change);

// The value axis: labels and grid every ⌈top / 4⌉ above a top of 4, else every 1; the
// labels are those steps below the top, then the top itself.
int readingChartInterval(double top);
QList<int> readingChartAxisLabels(double top);

// The page dots: min(weeks, 7) dots, none when there is one week; the wide dot is the one
// at the page's index (none past the seventh page).
int readingWeekDotCount(int weeks);

// The number as the screen writes it: Western digits, `decimals` after the point.
QString readingStatsNumber(double value, int decimals = 0);

} // namespace sq
