/*
 * Computes what the screen shows for one week: readingWeekFigures() sums the days, derives the
 * average, the axis top and the change, and leaves the run of days to readingWeekStreak(). The
 * other functions turn such results into axis steps, labels and texts. They keep no state, and the
 * current date comes in as an argument.
 */
#include "features/quran/reading_stats/reading_week_figures.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

const char16_t* const kReadingMonthNames[12] = {
    u"يناير", u"فبراير", u"مارس", u"أبريل", u"مايو", u"يونيو",
    u"يوليو", u"أغسطس", u"سبتمبر", u"أكتوبر", u"نوفمبر", u"ديسمبر",
};

QString readingMonthName(int month)
{
    // An invalid QDate has month 0; the clamp makes that January instead of reading outside the
    // table.
    return QString::fromUtf16(kReadingMonthNames[std::clamp(month, 1, 12) - 1]);
}

int readingWeekTotal(const QList<DayReading>& days)
{
    int total = 0;
    for (const DayReading& day : days)
        total += day.pagesRead;
    return total;
}

} // namespace

ReadingWeekFigures readingWeekFigures(const QList<DayReading>& days, const std::optional<QList<DayReading>>& older,
                                      QDate today)
{
    ReadingWeekFigures figures;
    for (const DayReading& day : days) {
        figures.total += day.pagesRead;
        if (day.pagesRead > 0)
            ++figures.activeDays;
        figures.best = std::max(figures.best, day.pagesRead);
    }
    // Divided by all seven days, not by the active ones, so 7 pages on a single day average 1.
    figures.average = figures.activeDays > 0 ? figures.total / 7.0 : 0.0;
    // Leaves room above the average line: seven days of 5 have a best of 5 but a top of 1.4 * 5 =
    // 7. The 1 keeps an empty week's axis from having no height.
    figures.chartTop = std::max({1.0, double(figures.best), 1.4 * figures.average});
    if (older)
        figures.change = figures.average - readingWeekTotal(*older) / 7.0;
    figures.streak = readingWeekStreak(days, today);
    return figures;
}

int readingWeekStreak(const QList<DayReading>& days, QDate today)
{
    int streak = 0;
    for (auto it = days.crbegin(); it != days.crend(); ++it) {
        // Only a valid date can be skipped as future; a row without one is judged by its pages.
        const QDate day = it->dateTime();
        if (day.isValid() && day > today)
            continue;
        if (it->pagesRead < 1)
            break;
        ++streak;
    }
    return streak;
}

QString fmtWeekRange(QDate start)
{
    const QDate end = start.addDays(6);
    if (start.month() == end.month() && start.year() == end.year())
        return QStringLiteral("%1 - %2 %3").arg(start.day()).arg(end.day()).arg(readingMonthName(start.month()));
    return QStringLiteral("%1 %2 - %3 %4")
        .arg(start.day())
        .arg(readingMonthName(start.month()))
        .arg(end.day())
        .arg(readingMonthName(end.month()));
}

bool readingChangeShown(std::optional<double> change)
{
    // Averages are sevenths: a change meant as 0.05 may come out a hair below it.
    return change && std::abs(*change) >= 0.05 - 1e-9;
}

QString readingChangeText(double change)
{
    const QString number = readingStatsNumber(change, 1);
    return change >= 0 ? QStringLiteral("+") + number : number;
}

int readingChartInterval(double top)
{
    return top > 4 ? int(std::ceil(top / 4.0)) : 1;
}

QList<int> readingChartAxisLabels(double top)
{
    const int step = readingChartInterval(top);
    QList<int> labels;
    // With a top of 7 the step is 2, giving 0, 2, 4, 6 and then 7. The tolerance lets a top of
    // 3.9999999999 end in 4 and not in 3.
    for (int value = 0; value < top - 1e-9; value += step)
        labels.append(value);
    labels.append(int(top + 1e-9));
    return labels;
}

int readingWeekDotCount(int weeks)
{
    return weeks > 1 ? std::min(weeks, 7) : 0;
}

QString readingStatsNumber(double value, int decimals)
{
    return QLocale::c().toString(value, 'f', decimals);
}

} // namespace sq
