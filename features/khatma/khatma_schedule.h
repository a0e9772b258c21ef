#pragma once

// The plan detail screen's day schedule and month calendar, as rules: which wards are listed,
// what each listed ward's row says, the days of a month with their leading blanks, and what
// each calendar day shows.

#include "data/khatma/khatma_model.h"

#include <QtCore/QDate>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace sq {

// The listed wards [first, end): all of them, or ten from two before the current ward (the last
// ward when every one is done).
struct KhatmaWardWindow
{
    int first = 0;
    int end = 0;
    friend bool operator==(const KhatmaWardWindow&, const KhatmaWardWindow&) = default;
};
KhatmaWardWindow khatmaScheduleWindow(const KhatmaModel& plan, bool showAll);

// Ward i's row: its scheduled date (start + i days), done, current, late (not done, the plan
// active, its day before today).
struct KhatmaDayRow
{
    int number = 1;
    QDate date;
    bool done = false;
    bool current = false;
    bool late = false;
};
KhatmaDayRow khatmaDayRow(const KhatmaModel& plan, int ward, QDate today);

// Days of a Gregorian month (leap Februaries: divisible by 4 and not by 100, or by 400).
int khatmaMonthDays(int year, int month);
// Empty cells before day 1 in Sunday-first weeks (Sunday 0 … Saturday 6).
int khatmaLeadingBlanks(int year, int month);
// "يناير" … "ديسمبر".
QString khatmaMonthName(int month);
std::pair<int, int> khatmaPreviousMonth(int year, int month);
// None on or past today's month: the calendar goes forward only up to it.
std::optional<std::pair<int, int>> khatmaNextMonth(int year, int month, QDate today);

enum class KhatmaDayState { None, Completed, Partial, Missed };
// Completed with a completed row; partly read with pages; missed for a past day of an active
// plan whose day number is in 1..W; else none.
KhatmaDayState khatmaCalendarState(const KhatmaModel& plan, QDate day, const std::optional<KhatmaDayEntry>& entry,
                                   QDate today);

} // namespace sq
