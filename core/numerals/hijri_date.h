#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace sq {

// A date of the tabular Islamic civil calendar (QCalendar's IslamicCivil system), with the
// labels of the date screen, the today sheet and the settings screen.
struct HijriDate
{
    int day = 0;
    int month = 0; // 1..12
    int year = 0;

    // The Hijri date of the local calendar date of `date` moved by `correction` days (the
    // "hijri_correction" setting, -2..2).
    static HijriDate of(const QDateTime& date, int correction);

    // "<weekday of the uncorrected date>، <day> <month name> <year> هـ", through the numerals
    // formatter.
    static QString label(const QDateTime& date, int correction);
    static QString label(const QDateTime& date, int correction, bool eastern);

    // "دون تعديل" for 0, else "يوم واحد"/"يومان" and "قبل التقويم"/"بعد التقويم".
    static QString correctionLabel(int days);

    // Names by Gregorian weekday 1 (Monday)..7 (Sunday) and Hijri month 1..12; empty outside.
    static QString weekdayName(int weekday);
    static QString monthName(int month);

    friend bool operator==(const HijriDate&, const HijriDate&) = default;
};

} // namespace sq
