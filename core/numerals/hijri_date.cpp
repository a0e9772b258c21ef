/*
 * Converts a Gregorian date to the Islamic civil calendar and writes it as Arabic text. The label
 * first asks for the converted date, then joins weekday, day, month and year, and passes the
 * result through the digit formatter. An all-zero date stands for a failed conversion, and the
 * label turns it into an empty string.
 */
#include "core/numerals/hijri_date.h"

#include "core/numerals/numerals.h"

#include <QtCore/QCalendar>

#include <array>

namespace sq {
namespace {

// Monday comes first because QDate::dayOfWeek() numbers Monday 1 and Sunday 7.
constexpr std::array<QStringView, 7> kWeekdays{
    u"الإثنين", u"الثلاثاء", u"الأربعاء", u"الخميس", u"الجمعة", u"السبت", u"الأحد"};

constexpr std::array<QStringView, 12> kMonths{
    u"محرم", u"صفر", u"ربيع الأول", u"ربيع الآخر", u"جمادى الأولى", u"جمادى الآخرة",
    u"رجب", u"شعبان", u"رمضان", u"شوال", u"ذو القعدة", u"ذو الحجة"};

} // namespace

HijriDate HijriDate::of(const QDateTime& date, int correction)
{
    // Whole calendar days rather than correction x 24 h, so that a day of 23 or 25 hours
    // (a daylight-saving change) cannot swallow or double the shift.
    const QDate shifted = date.date().addDays(correction);
    // An invalid input date stays invalid through addDays, so it ends here too.
    if (!shifted.isValid())
        return {};
    static const QCalendar islamic(QCalendar::System::IslamicCivil);
    const QCalendar::YearMonthDay parts = islamic.partsFromDate(shifted);
    if (!parts.isValid())
        return {};
    return {parts.day, parts.month, parts.year};
}

QString HijriDate::label(const QDateTime& date, int correction)
{
    return label(date, correction, numeralsUseEastern());
}

QString HijriDate::label(const QDateTime& date, int correction, bool eastern)
{
    const HijriDate h = of(date, correction);
    if (h.month == 0)
        return {};
    // Taken from the uncorrected date: Monday 11 March 2024 with correction 1 reads 2 Ramadan,
    // still Monday.
    QString text = weekdayName(date.date().dayOfWeek());
    text += u"، ";
    text += QString::number(h.day);
    text += u' ';
    text += monthName(h.month);
    text += u' ';
    text += QString::number(h.year);
    text += u" هـ";
    return formatNumerals(text, eastern);
}

QString HijriDate::correctionLabel(int days)
{
    if (days == 0)
        return QStringLiteral("دون تعديل");
    // Relies on days being within -2..2, since the dual covers each magnitude other than 1.
    const QString magnitude = (days == 1 || days == -1) ? QStringLiteral("يوم واحد") : QStringLiteral("يومان");
    return magnitude + (days < 0 ? QStringLiteral(" قبل التقويم") : QStringLiteral(" بعد التقويم"));
}

QString HijriDate::weekdayName(int weekday)
{
    return (weekday >= 1 && weekday <= 7) ? kWeekdays[weekday - 1].toString() : QString();
}

QString HijriDate::monthName(int month)
{
    return (month >= 1 && month <= 12) ? kMonths[month - 1].toString() : QString();
}

} // namespace sq
