#pragma once

// The prayer-times controller: where the user is (a position, a city name, a country code,
// whether it is in Libya, saved under the "prayer_*" keys and read back at start; Tripoli on
// a first run), the calculation method ("prayer_calc_method") and its label, and today's six
// times with the next prayer and a countdown to it that ticks every second. Inside Libya the
// times come from the packaged timetable when it has the day, elsewhere (or when it fails)
// from the calculator. Registered in the service registry at start-up; onboarding, the
// settings, the reader's prayer pill and day sheet and the reminder scheduler read it.

#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "features/muslim_tools/controller/prayer_countdown.h"
#include "features/muslim_tools/controller/prayer_day_times.h"
#include "features/muslim_tools/controller/prayer_place.h"
#include "features/muslim_tools/location/location_service.h"
#include "features/muslim_tools/location/world_cities.h"

#include <QtCore/QDateTime>
#include <QtCore/QFuture>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QTimeZone>
#include <QtCore/QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class PrayerTimetable;
class PreferenceStore;

class PrayerTimesController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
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
    static constexpr auto kLogTag = "[PrayerTimes] ";

    using StoreLookup = std::function<QFuture<PreferenceStore*>()>;
    // The device's zone, which places without a zone of their own (the Libyan ones, a detected
    // position) show their times in.
    using ZoneLookup = std::function<QTimeZone()>;

    explicit PrayerTimesController(QObject* parent = nullptr);
    // A null timetable: the packaged one; an empty zone lookup: the application's local zone.
    PrayerTimesController(std::shared_ptr<LocationService> location, StoreLookup store, QObject* parent = nullptr,
                          Clock& clock = Clock::system(), std::shared_ptr<PrayerTimetable> timetable = {},
                          ZoneLookup deviceZone = {});
    ~PrayerTimesController() override;

    // Set while the saved place is read and its first times computed.
    bool isLoading() const { return m_loading; }
    const PrayerPlace& place() const { return m_place; }
    std::optional<double> lat() const { return m_place.latitude; }
    std::optional<double> lng() const { return m_place.longitude; }
    QString cityName() const { return m_place.cityName; }
    QString countryCode() const { return m_place.countryCode; }
    bool inLibya() const { return m_place.inLibya; }
    // The Libyan timetable's city of the place; none abroad or until resolved.
    std::optional<qint64> libyaCityId() const { return m_libyaCityId; }
    // The zone the place's times are shown in.
    QTimeZone timeZone() const;
    bool detecting() const { return m_detecting; }
    QString calcMethod() const { return m_calcMethod; }
    // On the Libyan table the timetable's own label (the packaged authority's name for a table
    // without one); otherwise the method's label, for "auto" "تلقائي · " and the label of the
    // country's method.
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

    // Asks for the permission (once more when denied), reads the position and settles the
    // whole place before taking it: inside Libya the timetable's nearest city, elsewhere
    // "موقعك الحالي" with the country of the nearest place abroad within 600 km. Saves it,
    // computes the times and answers true; false on refusal or error, the place unchanged.
    QFuture<bool> detectLocation();
    // Takes a built-in city as the place (its country code from its Arabic country name, its
    // zone when it has one), saves it and computes the times.
    void selectCity(const WorldCity& city);
    // Stores the method id (an id outside the list is kept and labelled as "auto") and
    // computes the times.
    void setCalcMethod(const QString& id);

    // Today's times in the place's zone, the next prayer and its countdown, then the plan
    // reminders planned again. Only the newest computation's result is taken. Never fails.
    QFuture<void> computeTimes();
    // The six times of that calendar date at the place (the table's when it has the day);
    // none without a position. Changes nothing.
    QFuture<std::optional<PrayerDayTimes>> timesForDate(QDate date);

    // Shows a day as given (a computation's result, or a test's); the countdown then follows
    // the next prayer's time every second.
    void showTimes(std::optional<PrayerDayTimes> times, std::optional<SalatName> next,
                   std::optional<QDateTime> nextTime, bool fromLibyaTable = false);
    // Test hook: shows the fixed day of times of the controller's clock's local date, with the
    // next prayer after the clock's now. Test mode only; does nothing otherwise.
    Q_INVOKABLE void showFixedDayForTesting();
    Clock& clock() const { return m_clock; }

signals:
    void loadingChanged();
    void locationChanged();
    void detectingChanged();
    void calcMethodChanged();
    void methodLabelChanged();
    void timesChanged();
    void countdownChanged();

private:
    CoFuture<void> loadSavedPlace();
    CoFuture<bool> detect();
    CoFuture<void> resolveLibyaCity(quint64 placeGeneration);
    CoFuture<void> compute();
    // The table's day for the place, none off the table or on any failure (logged).
    CoFuture<std::optional<PrayerDayTimes>> tableDay(QDate day, QTimeZone zone);
    PrayerDayTimes calculatedDay(QDate day, const QTimeZone& zone) const;
    void setLoading(bool on);
    void setDetecting(bool on);
    // Takes the place and its table city at once, a new place generation.
    void takePlace(const PrayerPlace& place, std::optional<qint64> libyaCityId);
    void savePlace();
    void updateCountdown();

    std::shared_ptr<LocationService> m_location;
    StoreLookup m_store;
    Clock& m_clock;
    std::shared_ptr<PrayerTimetable> m_timetable;
    ZoneLookup m_deviceZone;
    CoLifetime m_life;
    bool m_loading = true;
    PrayerPlace m_place;
    std::optional<qint64> m_libyaCityId;
    bool m_detecting = false;
    // Set once the place or the method is chosen, so a late load does not undo it.
    bool m_placeChosen = false;
    bool m_methodChosen = false;
    QString m_calcMethod = QStringLiteral("auto");
    // The timetable's own label, once read.
    std::optional<QString> m_tableLabel;
    bool m_usingLibyaTable = false;
    std::optional<PrayerDayTimes> m_times;
    std::optional<SalatName> m_nextPrayer;
    std::optional<QDateTime> m_nextPrayerTime;
    QString m_countdown;
    TimerHandle m_tick;
    std::optional<QDateTime> m_recomputedFor;
    quint64 m_placeGeneration = 0;
    quint64 m_computeGeneration = 0;
};

} // namespace sq
