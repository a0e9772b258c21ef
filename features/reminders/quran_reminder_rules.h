#pragma once

// The pure rules of the Quran reminders: the Friday mornings, the come-back reminder's time
// and text, the surah of a day's ayah. Times are wall-clock times in the given zone.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

#include <optional>

namespace sq {

class AppLocalizations;

class QuranReminderRules
{
public:
    QuranReminderRules() = delete;

    // The first two Fridays at 09:00 that are later than now, looking at most 15 days ahead
    // (today's while it is still ahead).
    static QList<QDateTime> fridaysAt(const QDateTime& now, const QTimeZone& zone);
    // Three days after the last reading day (or after today without one) at 20:00, else today
    // at 20:00, else tomorrow at 20:00: the first that is later than now.
    static QDateTime inactivityFireTime(const QDateTime& now, const std::optional<QDate>& lastRead,
                                        const QTimeZone& zone);
    // The come-back text: the days since the last reading and the page, when both are known
    // and the fire day is after it; else the one-page-a-day line. Numbers pass through the
    // numerals setting.
    static QString readingCopy(const QDateTime& fireTime, const std::optional<QDate>& lastRead,
                               std::optional<int> lastPage, const AppLocalizations& texts);
    // The surah of the ayah of the day on a calendar date: one surah a day from 1 January
    // 2020 (surah 1), round the 114.
    static int ayahOfDaySurah(QDate day);
};

} // namespace sq
