/*
 * Turns the time between two instants into an Arabic phrase by trying ever larger units. Minutes
 * and hours come from elapsed time; from 24 hours on, local calendar dates decide.
 */
#include "core/study_marks/study_ago_arabic.h"

#include "core/time_zone/local_time_zone.h"

namespace sq {

namespace {

// The forms of one unit: alone (1), dual (2), plural (3..10 by the last two digits) and the
// form after larger numbers.
struct UnitForms
{
    const char16_t* one;
    const char16_t* two;
    const char16_t* plural;
    const char16_t* many;
};

constexpr UnitForms kMinute{u"دقيقة", u"دقيقتين", u"دقائق", u"دقيقة"};
constexpr UnitForms kHour{u"ساعة", u"ساعتين", u"ساعات", u"ساعة"};
constexpr UnitForms kDay{u"يوم", u"يومين", u"أيام", u"يومًا"};
constexpr UnitForms kWeek{u"أسبوع", u"أسبوعين", u"أسابيع", u"أسبوعًا"};
constexpr UnitForms kMonth{u"شهر", u"شهرين", u"أشهر", u"شهرًا"};

QString ago(const UnitForms& unit, qint64 count)
{
    QString phrase;
    if (count == 1) {
        phrase = QString::fromUtf16(unit.one);
    } else if (count == 2) {
        phrase = QString::fromUtf16(unit.two);
    } else {
        // The last two digits choose the form: 5 and 103 take the plural, 11 and 100 the form for
        // larger numbers.
        const qint64 lastTwo = count % 100;
        const bool plural = lastTwo >= 3 && lastTwo <= 10;
        phrase = QString::number(count) + QLatin1Char(' ') + QString::fromUtf16(plural ? unit.plural : unit.many);
    }
    return QStringLiteral("منذ ") + phrase;
}

} // namespace

QString studyAgoArabic(const QDateTime& at, const QDateTime& now)
{
    const qint64 elapsedMs = now.toMSecsSinceEpoch() - at.toMSecsSinceEpoch();
    // An instant later than `now` gives a negative difference and also lands here.
    if (elapsedMs < 60'000)
        return QStringLiteral("الآن");
    const qint64 minutes = elapsedMs / 60'000;
    if (minutes < 60)
        return ago(kMinute, minutes);
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return ago(kHour, hours);
    const QTimeZone zone = LocalTimeZone::current();
    // Dates are compared, not hours: Monday 10:00 to Wednesday 09:00 is 47 hours but two days.
    const qint64 days = at.toTimeZone(zone).date().daysTo(now.toTimeZone(zone).date());
    // Zero is possible too: on a 25-hour day, 24 hours can pass within one date.
    if (days <= 1)
        return QStringLiteral("أمس");
    if (days < 7)
        return ago(kDay, days);
    // Division rounds down, so 13 days is still one week and 14 is two.
    if (days < 30)
        return ago(kWeek, days / 7);
    // Months count as 30 days, so 364 days gives 12.
    if (days < 365)
        return ago(kMonth, days / 30);
    return QStringLiteral("منذ أكثر من سنة");
}

} // namespace sq
