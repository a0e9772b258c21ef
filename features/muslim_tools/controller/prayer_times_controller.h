#pragma once

// The prayer-times controller, for now with what onboarding and the settings' prayer section
// use: the place (city name, country, in-Libya flag, saved under the four "prayer_*" keys and
// read back at start), the detecting flag, detection through the location layer, the choice
// of a built-in city, the calculation method ("prayer_calc_method") and its label, and today's
// times with the next prayer and its countdown. Registered in the service registry as the
// complete one will be. It computes no times yet: until that part exists nobody calls
// showTimes, so the times read "--:--".

#include "core/async/clock.h"
#include "features/muslim_tools/controller/prayer_countdown.h"
#include "features/muslim_tools/location/location_service.h"
#include "features/muslim_tools/location/world_cities.h"

#include <QtCore/QDateTime>
#include <QtCore/QFuture>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class PreferenceStore;

// Today's times, each a local date and time.
using PrayerDayTimes = QMap<SalatName, QDateTime>;

// That prayer's time of the day as prayerClockText gives it; "--:--" without times or without
// that prayer among them.
QString prayerDisplayTime(const std::optional<PrayerDayTimes>& times, SalatName prayer);

// A fixed day of times for tests and test screens: fajr 05:12, shurouq 06:38, dhuhr 12:31,
// asr 15:44, maghrib 18:09 and isha 19:33 on that date.
PrayerDayTimes fixedPrayerDayForTesting(QDate day);
// The next prayer at `now` among a day's times, shurouq passed over; after the day's last one
// the first prayer of the following day, at the same time of day one day later.
std::optional<std::pair<SalatName, QDateTime>> nextPrayerAfter(const PrayerDayTimes& times, const QDateTime& now);

class PrayerTimesController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString cityName READ cityName NOTIFY locationChanged)
    Q_PROPERTY(QString countryCode READ countryCode NOTIFY locationChanged)
    Q_PROPERTY(bool inLibya READ inLibya NOTIFY locationChanged)
    Q_PROPERTY(bool detecting READ detecting NOTIFY detectingChanged)
    Q_PROPERTY(QString calcMethod READ calcMethod NOTIFY calcMethodChanged)
    Q_PROPERTY(QString methodLabel READ methodLabel NOTIFY methodLabelChanged)
    Q_PROPERTY(bool usingLibyaTable READ usingLibyaTable NOTIFY timesChanged)
    Q_PROPERTY(QString nextPrayer READ nextPrayerKey NOTIFY timesChanged)
    Q_PROPERTY(QVariantMap prayerTimes READ prayerTimesMap NOTIFY timesChanged)
    Q_PROPERTY(QString countdown READ countdown NOTIFY countdownChanged)
    // The next prayer's time; null when there is none.
    Q_PROPERTY(QDateTime nextPrayerTime READ nextPrayerTimeValue NOTIFY timesChanged)

public:
    static constexpr auto kLatKey = "prayer_lat";
    static constexpr auto kLngKey = "prayer_lng";
    static constexpr auto kCityKey = "prayer_city_name";
    static constexpr auto kCountryKey = "prayer_country_code";
    static constexpr auto kMethodKey = "prayer_calc_method";

    using StoreLookup = std::function<QFuture<PreferenceStore*>()>;

    explicit PrayerTimesController(QObject* parent = nullptr);
    PrayerTimesController(std::shared_ptr<LocationService> location, StoreLookup store, QObject* parent = nullptr,
                          Clock& clock = Clock::system());

    QString cityName() const { return m_cityName; }
    QString countryCode() const { return m_countryCode; }
    bool inLibya() const { return m_inLibya; }
    bool detecting() const { return m_detecting; }
    QString calcMethod() const { return m_calcMethod; }
    // "جداول الهيئة العامة للأوقاف (ليبيا)" on the Libyan table; otherwise the method's
    // label, for "auto" "تلقائي · " and the label of the country's method.
    QString methodLabel() const;
    bool usingLibyaTable() const { return m_usingLibyaTable; }
    std::optional<SalatName> nextPrayer() const { return m_nextPrayer; }
    QString nextPrayerKey() const { return m_nextPrayer ? salatKey(*m_nextPrayer) : QString(); }
    const std::optional<PrayerDayTimes>& prayerTimes() const { return m_times; }
    // Keyed by salatKey; empty while there are no times.
    QVariantMap prayerTimesMap() const;
    QString countdown() const { return m_countdown; }
    const std::optional<QDateTime>& nextPrayerTime() const { return m_nextPrayerTime; }
    QDateTime nextPrayerTimeValue() const { return m_nextPrayerTime.value_or(QDateTime()); }
    // Today's time of that prayer ("fajr", ...) as two-digit hour and minute; "--:--" without.
    Q_INVOKABLE QString displayTime(const QString& prayer) const;
    QString displayTime(SalatName prayer) const;

    // Asks for the permission (once more when denied), reads the position and takes the
    // nearest city: inside Libya the Libyan city, elsewhere "موقعك الحالي" with the country
    // of the nearest built-in city. Saves it and answers true; false on refusal or error.
    QFuture<bool> detectLocation();
    // Takes a built-in city as the location (its country code from its Arabic country name)
    // and saves it.
    void selectCity(const WorldCity& city);
    // Stores the method id; an id outside the list is kept and labelled as "auto".
    void setCalcMethod(const QString& id);

    // Today's times, the next prayer and its time, as the computing of times hands them over;
    // the countdown then follows the next prayer's time every second.
    void showTimes(std::optional<PrayerDayTimes> times, std::optional<SalatName> next,
                   std::optional<QDateTime> nextTime, bool fromLibyaTable = false);
    // Test hook: shows the fixed day of times of the controller's clock's local date, with the
    // next prayer after the clock's now. Test mode only; does nothing otherwise.
    Q_INVOKABLE void showFixedDayForTesting();
    Clock& clock() const { return m_clock; }

signals:
    void locationChanged();
    void detectingChanged();
    void calcMethodChanged();
    void methodLabelChanged();
    void timesChanged();
    void countdownChanged();

private:
    void loadSaved();
    void setDetecting(bool on);
    void setLocation(GeoPosition position, const QString& name, const QString& country);
    void updateCountdown();

    std::shared_ptr<LocationService> m_location;
    StoreLookup m_store;
    Clock& m_clock;
    QString m_cityName;
    QString m_countryCode;
    bool m_inLibya = false;
    bool m_detecting = false;
    // Set once the place or the method is chosen, so a late load does not undo it.
    bool m_placeChosen = false;
    bool m_methodChosen = false;
    QString m_calcMethod = QStringLiteral("auto");
    bool m_usingLibyaTable = false;
    std::optional<PrayerDayTimes> m_times;
    std::optional<SalatName> m_nextPrayer;
    std::optional<QDateTime> m_nextPrayerTime;
    QString m_countdown;
    TimerHandle m_tick;
};

} // namespace sq
