/*
 * Turns the state of the prayer controller and the settings into finished text for a QML sheet. A
 * signal from either leads to rebuild(), which gathers what it needs into one TodaySheetInputs,
 * passes that to buildTodaySheet and stores the result before emitting changed(). buildTodaySheet
 * asks no controller itself, so a sheet can be built from plain values alone; the property getters
 * only read the stored content.
 */
#include "features/quran/chrome/today_sheet_model.h"

#include "core/numerals/hijri_date.h"
#include "core/numerals/numerals.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"

#include <array>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr std::array<SalatName, 6> kDayTimes{SalatName::Fajr,    SalatName::Shurouq, SalatName::Dhuhr,
                                             SalatName::Asr,     SalatName::Maghrib, SalatName::Isha};

} // namespace

QString gregorianMonthName(int month)
{
    static const std::array<QStringView, 12> names{u"يناير", u"فبراير", u"مارس",   u"أبريل",  u"مايو",   u"يونيو",
                                                   u"يوليو", u"أغسطس",  u"سبتمبر", u"أكتوبر", u"نوفمبر", u"ديسمبر"};
    // QDate::month() is 0 for an invalid date, which ends here as an empty name instead of an
    // index outside the array; month 12 reads names[11].
    if (month < 1 || month > 12)
        return {};
    return names[size_t(month - 1)].toString();
}

TodaySheetContent buildTodaySheet(const TodaySheetInputs& in)
{
    TodaySheetContent out;
    const bool hasCountdown = !in.countdown.isEmpty() && !in.countdown.startsWith(u'-');
    // Both days in local time: a next prayer the controller gives in UTC late in the evening
    // may fall on tomorrow's date here.
    const bool nextIsToday
        = in.nextPrayerTime && in.nextPrayerTime->toLocalTime().date() == in.now.toLocalTime().date();

    out.hijriLine = HijriDate::label(in.now, in.hijriCorrection);
    const QDate today = in.now.toLocalTime().date();
    out.gregorianLine = formatNumerals(QString::number(today.day()) + u' ' + gregorianMonthName(today.month())
                                       + u' ' + QString::number(today.year()));
    // Added after formatNumerals has run, so digits in a city's name stay as they came.
    if (!in.city.isEmpty())
        out.gregorianLine += u" · "_s + in.city;

    if (!in.times) {
        out.hint = u"لم تُحسب مواقيت اليوم بعد. اختر مدينتك من الإعدادات."_s;
    } else {
        for (const SalatName prayer : kDayTimes) {
            TodaySheetRow row;
            row.prayer = prayer;
            row.name = salatLabel(prayer);
            row.time = prayerDisplayTime(in.times, prayer);
            // Without nextIsToday, a next prayer that falls tomorrow, such as Fajr after Isha,
            // would mark today's row of the same name. An empty nextPrayer equals no row.
            row.next = nextIsToday && in.nextPrayer == prayer;
            if (row.next && hasCountdown)
                row.countdown = in.countdown;
            row.spokenLabel = row.name + u' ' + row.time;
            if (row.next)
                row.spokenLabel += u"، الصلاة التالية"_s;
            out.rows << row;
        }
    }
    // Asking for in.times keeps this line from appearing together with the hint.
    if (!nextIsToday && in.nextPrayer && in.times && hasCountdown)
        out.tomorrowLine = u"التالية "_s + salatLabel(*in.nextPrayer) + u" غداً · بعد "_s + in.countdown;
    return out;
}

TodaySheetModel::TodaySheetModel(QObject* parent)
    : TodaySheetModel(ServiceRegistry::global().tryFind<PrayerTimesController>(),
                      ServiceRegistry::global().tryFind<SettingsController>(), parent)
{
}

TodaySheetModel::TodaySheetModel(PrayerTimesController* prayer, SettingsController* settings, QObject* parent)
    : QObject(parent)
    , m_prayer(prayer)
    , m_settings(settings)
{
    if (m_prayer) {
        // One loop serves the three signals because their member pointers share one type; a signal
        // with other parameters would need its own connect.
        for (auto signal : {&PrayerTimesController::timesChanged, &PrayerTimesController::countdownChanged,
                            &PrayerTimesController::locationChanged})
            connect(m_prayer, signal, this, &TodaySheetModel::rebuild);
    }
    if (m_settings)
        connect(m_settings, &SettingsController::hijriCorrectionChanged, this, &TodaySheetModel::rebuild);
    // Fills the content before the first getter call; nothing can be connected to changed() yet.
    rebuild();
}

QVariantList TodaySheetModel::rows() const
{
    QVariantList list;
    for (const TodaySheetRow& row : m_content.rows) {
        list << QVariantMap{{u"name"_s, row.name},
                            {u"time"_s, row.time},
                            {u"next"_s, row.next},
                            {u"countdown"_s, row.countdown},
                            {u"spokenLabel"_s, row.spokenLabel}};
    }
    return list;
}

void TodaySheetModel::rebuild()
{
    // m_prayer becomes null when the controller is destroyed. A rebuild set off by the settings
    // then takes the system clock and leaves the times empty, which yields the hint.
    TodaySheetInputs in;
    // The controller's clock, so a test's fixed clock gives a fixed day.
    in.now = m_prayer ? m_prayer->clock().now().toLocalTime() : QDateTime::currentDateTime();
    if (m_prayer) {
        in.times = m_prayer->prayerTimes();
        in.nextPrayer = m_prayer->nextPrayer();
        in.nextPrayerTime = m_prayer->nextPrayerTime();
        in.countdown = m_prayer->countdown();
        in.city = m_prayer->cityName();
    }
    in.hijriCorrection = m_settings ? m_settings->hijriCorrection() : 0;
    // The content is replaced whole before the signal, so slots of changed() read lines that
    // belong together.
    m_content = buildTodaySheet(in);
    emit changed();
}

} // namespace sq
