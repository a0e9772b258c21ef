/*
 * Works out what the day list and the month calendar show from a plan and the dates handed in. No
 * function here reads the clock: today is an argument. Wards count from 0 and day numbers from 1,
 * so ward + 1 is the day a ward belongs to.
 */
#include "features/khatma/khatma_schedule.h"

#include "packages/khatma_plan/khatma_progress.h"

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

KhatmaWardWindow khatmaScheduleWindow(const KhatmaModel& plan, bool showAll)
{
    const int count = plan.wardCount();
    if (showAll)
        return {0, count};
    // With 30 wards and ward 12 current the window is [10, 20); with ward 28 current it is [26,
    // 30). max(count, 0) keeps the upper bound from falling below the lower, which std::clamp does
    // not allow.
    const int anchor = plan.currentWard().value_or(count - 1);
    const int first = std::clamp(anchor - 2, 0, std::max(count, 0));
    return {first, std::clamp(first + 10, 0, std::max(count, 0))};
}

KhatmaDayRow khatmaDayRow(const KhatmaModel& plan, int ward, QDate today)
{
    KhatmaDayRow row;
    row.number = ward + 1;
    row.date = khatmaAddDays(plan.startDateTime(), ward);
    const KhatmaDoneSet done = plan.done();
    // The size is checked first, so a ward past the end of the done set reads as not done.
    row.done = ward < done.size() && done[ward];
    row.current = plan.currentWard() == ward;
    // Ward 4 belongs to day 5 and turns late on day 6, not on day 5 itself.
    row.late = !row.done && plan.isActive && ward + 1 < plan.dayNumberFor(today);
    return row;
}

int khatmaMonthDays(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The remainder turns Sunday's 7 into 0 and leaves the other days alone, so a month starting on a
// Wednesday gets 3 blanks.
int khatmaLeadingBlanks(int year, int month)
{
    // Qt numbers Monday 1 … Sunday 7.
    return QDate(year, month, 1).dayOfWeek() % 7;
}

QString khatmaMonthName(int month)
{
    static const QString names[] = {u"يناير"_s,  u"فبراير"_s, u"مارس"_s,  u"أبريل"_s,  u"مايو"_s,   u"يونيو"_s,
                                    u"يوليو"_s,  u"أغسطس"_s,  u"سبتمبر"_s, u"أكتوبر"_s, u"نوفمبر"_s, u"ديسمبر"_s};
    return month >= 1 && month <= 12 ? names[month - 1] : QString();
}

std::pair<int, int> khatmaPreviousMonth(int year, int month)
{
    return month <= 1 ? std::pair(year - 1, 12) : std::pair(year, month - 1);
}

std::optional<std::pair<int, int>> khatmaNextMonth(int year, int month, QDate today)
{
    if (year > today.year() || (year == today.year() && month >= today.month()))
        return std::nullopt;
    return month >= 12 ? std::pair(year + 1, 1) : std::pair(year, month + 1);
}

KhatmaDayState khatmaCalendarState(const KhatmaModel& plan, QDate day, const std::optional<KhatmaDayEntry>& entry,
                                   QDate today)
{
    // The order decides: a completed entry wins over its page count, and a past day with pages
    // read is Partial, not Missed.
    if (entry && entry->completed)
        return KhatmaDayState::Completed;
    if (entry && entry->pagesRead >= 1)
        return KhatmaDayState::Partial;
    if (day < today && plan.isActive) {
        const int number = khatmaDayNumber(plan.startDate, day);
        if (number >= 1 && number <= plan.wardCount())
            return KhatmaDayState::Missed;
    }
    return KhatmaDayState::None;
}

} // namespace sq
