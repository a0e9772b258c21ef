/*
 * Works out when the Quran reminders fire, which surah a day gets and what the come-back text
 * says. That text takes the fire time as input, so the days it counts are those at firing, not at
 * planning.
 */
#include "features/reminders/quran_reminder_rules.h"

#include "core/numerals/numerals.h"
#include "packages/qirfa_l10n/app_localizations.h"

namespace sq {

namespace {

// The first day of the daily content.
QDate dailyContentEpoch()
{
    return QDate(2020, 1, 1);
}

} // namespace

QList<QDateTime> QuranReminderRules::fridaysAt(const QDateTime& now, const QTimeZone& zone)
{
    const QDateTime local = now.toTimeZone(zone);
    QList<QDateTime> out;
    // Offsets 0 to 14 are needed: on a Friday after 09:00 today's is dropped, and the two found
    // are 7 and 14 days on.
    for (int i = 0; i < 15 && out.size() < 2; ++i) {
        const QDateTime candidate(local.date().addDays(i), QTime(9, 0), zone);
        if (candidate.date().dayOfWeek() == Qt::Friday && candidate > now)
            out.append(candidate);
    }
    return out;
}

QDateTime QuranReminderRules::inactivityFireTime(const QDateTime& now, const std::optional<QDate>& lastRead,
                                                 const QTimeZone& zone)
{
    const QDate today = now.toTimeZone(zone).date();
    const QDate base = lastRead.value_or(today);
    // The order is the preference: last read on the 1st gives the 4th, and only once that evening
    // has passed is today's tried.
    for (const QDate day : {base.addDays(3), today}) {
        const QDateTime at(day, QTime(20, 0), zone);
        if (at > now)
            return at;
    }
    return QDateTime(today.addDays(1), QTime(20, 0), zone);
}

QString QuranReminderRules::readingCopy(const QDateTime& fireTime, const std::optional<QDate>& lastRead,
                                        std::optional<int> lastPage, const AppLocalizations& texts)
{
    if (lastRead && lastPage) {
        const qint64 days = lastRead->daysTo(fireTime.date());
        if (days > 0) {
            const QString count = formatNumerals(QString::number(days));
            return texts.reminderInactivityBody(texts.notifDays(int(days), count),
                                                formatNumerals(QString::number(*lastPage)));
        }
    }
    return texts.reminderDailyPage();
}

int QuranReminderRules::ayahOfDaySurah(QDate day)
{
    // Dates before the epoch count as 0 and give surah 1, since a negative remainder would fall
    // below it. 24 April 2020 is 114 days on, so it gives surah 1 again.
    const qint64 n = std::max<qint64>(0, dailyContentEpoch().daysTo(day));
    return int(n % 114) + 1;
}

} // namespace sq
