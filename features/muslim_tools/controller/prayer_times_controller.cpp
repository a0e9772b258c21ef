/*
 * Turns a place and a calculation method into today's prayer times, the next prayer and a ticking
 * countdown. The place comes from the preferences at construction, from the location service or
 * from a picked city; each goes through takePlace and then compute, which tries the timetable
 * first, falls back to the calculator and hands the result to showTimes. The slow steps are
 * coroutines that can overlap, so m_placeGeneration and m_computeGeneration number the requests
 * and an outdated one drops its result. The countdown re-arms itself every second and starts a new
 * computation once the shown prayer's time has passed.
 */
#include "features/muslim_tools/controller/prayer_times_controller.h"

#include "core/app_services/khatma_reminder_hook.h"
#include "core/app_services/widget_service.h"
#include "core/async/on_ui_thread.h"
#include "core/database/database_error.h"
#include "core/platform/debug_log.h"
#include "core/platform/test_mode.h"
#include "core/prefs/preferences.h"
#include "core/time_zone/local_time_zone.h"
#include "data/libya_prayer_times/libya_prayer_times_repository.h"
#include "features/muslim_tools/location/libya_outline.h"
#include "features/muslim_tools/methods/prayer_methods.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString& logTag()
{
    static const QString tag = QString::fromLatin1(PrayerTimesController::kLogTag);
    return tag;
}

// What went wrong, without the texts of the place or the table.
QString errorKind(const std::exception_ptr& error)
{
    // Rethrowing is how an exception_ptr is sorted by type. The empty DatabaseError handler stands
    // before the Error one, so database errors are not reported as "asset error" but go on to
    // failureKind, as unknown exceptions do.
    try {
        std::rethrow_exception(error);
    } catch (const FutureCanceled&) {
        return u"cancelled"_s;
    } catch (const DatabaseError&) {
    } catch (const Error&) {
        return u"asset error"_s;
    } catch (...) {
    }
    return failureKind(error);
}

void logTimetable(const QString& kind)
{
    debugLog(logTag(), u"timetable: "_s + kind);
}

bool granted(LocationPermission p)
{
    return p == LocationPermission::WhileInUse || p == LocationPermission::Always;
}

} // namespace

// Delegates with a deleter that does nothing, so releasing the last shared_ptr does not destroy
// the registered service.
PrayerTimesController::PrayerTimesController(QObject* parent)
    // The registry keeps the location service for the process; the controller only uses it.
    : PrayerTimesController(std::shared_ptr<LocationService>(&LocationService::registered(), [](LocationService*) {}),
                            &Preferences::ready, parent)
{
}

PrayerTimesController::PrayerTimesController(std::shared_ptr<LocationService> location, StoreLookup store,
                                             QObject* parent, Clock& clock,
                                             std::shared_ptr<PrayerTimetable> timetable,
                                             ZoneLookup deviceZone)
    : QObject(parent)
    , m_location(std::move(location))
    , m_store(std::move(store))
    , m_clock(clock)
    , m_timetable(timetable ? std::move(timetable) : std::make_shared<LibyaPrayerTimesRepository>())
    , m_deviceZone(deviceZone ? std::move(deviceZone) : ZoneLookup(&LocalTimeZone::current))
{
    // Called once the members it reads are set. Its future is dropped, so isLoading and
    // loadingChanged are what tells others that the load has ended.
    loadSavedPlace();
}

PrayerTimesController::~PrayerTimesController()
{
    // Ends the lifetime handed to the awaitWhile calls before the members they use are destroyed.
    m_life.end();
    m_tick.cancel();
}

QTimeZone PrayerTimesController::timeZone() const
{
    // A zone id that this system's time zone data does not know gives an invalid QTimeZone; the
    // device's zone then serves, as it does for an empty id.
    if (!m_place.timeZoneId.isEmpty()) {
        const QTimeZone zone(m_place.timeZoneId);
        if (zone.isValid())
            return zone;
    }
    return m_deviceZone();
}

void PrayerTimesController::setLoading(bool on)
{
    if (on == m_loading)
        return;
    m_loading = on;
    emit loadingChanged();
}

void PrayerTimesController::setDetecting(bool on)
{
    if (on == m_detecting)
        return;
    m_detecting = on;
    emit detectingChanged();
}

CoFuture<void> PrayerTimesController::loadSavedPlace()
{
    // The flag starts out true, so at construction this emits nothing; the signal comes with the
    // change to false.
    setLoading(true);
    PreferenceStore* store = nullptr;
    try {
        store = co_await awaitWhile(m_life, onUiThread(m_store()));
    } catch (...) {
    }
    // Without a store nothing is computed here: the default place has no position, and a place
    // chosen meanwhile starts its own computation.
    if (!store) {
        setLoading(false);
        co_return;
    }
    // Tested after the wait for the store, since setCalcMethod may have run during it.
    if (!m_methodChosen) {
        const QString method = store->getString(QString::fromLatin1(kMethodKey)).value_or(u"auto"_s);
        if (method != m_calcMethod) {
            m_calcMethod = method;
            emit calcMethodChanged();
            emit methodLabelChanged();
        }
    }
    if (!m_placeChosen) {
        const std::optional<double> lat = store->getDouble(QString::fromLatin1(kLatKey));
        const std::optional<double> lng = store->getDouble(QString::fromLatin1(kLngKey));
        // Half a position counts as none: with only a latitude stored the place becomes Tripoli,
        // and saving it gives the next start both values.
        if (!lat || !lng) {
            takePlace(firstRunPrayerPlace(), std::nullopt);
            savePlace();
        } else {
            takePlace(storedPrayerPlace(*lat, *lng, store->getString(QString::fromLatin1(kCityKey)).value_or(QString()),
                                        store->getString(QString::fromLatin1(kCountryKey)).value_or(QString())),
                      std::nullopt);
        }
        // The table city has to be known before compute, because tableDay answers none without it
        // and the first times would then come from the calculator.
        if (m_place.inLibya)
            co_await awaitWhile(m_life, resolveLibyaCity(m_placeGeneration).future());
    }
    co_await awaitWhile(m_life, compute().future());
    setLoading(false);
}

void PrayerTimesController::takePlace(const PrayerPlace& place, std::optional<qint64> libyaCityId)
{
    // Counted up even when the place stays the same, so a city lookup still running for the
    // earlier request cannot overwrite the id set here.
    ++m_placeGeneration;
    m_libyaCityId = libyaCityId;
    if (place == m_place)
        return;
    m_place = place;
    emit locationChanged();
    emit methodLabelChanged();
}

void PrayerTimesController::savePlace()
{
    // A copy, because the store may arrive after m_place has changed again. The zone is not saved;
    // storedPrayerPlace finds it again from the city name.
    const PrayerPlace place = m_place;
    m_store().then(this, [place](PreferenceStore* store) {
        if (!store)
            return;
        if (place.latitude)
            store->setDouble(QString::fromLatin1(kLatKey), *place.latitude);
        if (place.longitude)
            store->setDouble(QString::fromLatin1(kLngKey), *place.longitude);
        store->setString(QString::fromLatin1(kCityKey), place.cityName);
        // Removing the key keeps an old country from being read back beside the new position.
        if (place.countryCode.isEmpty())
            store->remove(QString::fromLatin1(kCountryKey));
        else
            store->setString(QString::fromLatin1(kCountryKey), place.countryCode);
    });
}

CoFuture<void> PrayerTimesController::resolveLibyaCity(quint64 placeGeneration)
{
    if (!m_place.hasPosition())
        co_return;
    const PrayerPlace place = m_place;
    std::optional<qint64> id;
    try {
        // The name is tried first and the position only when the name gives no id. An exception
        // from either lookup leaves the id empty, so the times are calculated.
        if (!place.cityName.isEmpty())
            id = co_await awaitWhile(m_life, onUiThread(m_timetable->cityIdByName(place.cityName)));
        if (!id) {
            const std::optional<LibyaTableCity> nearest =
                co_await awaitWhile(m_life, onUiThread(m_timetable->nearestCity(*place.latitude, *place.longitude)));
            if (nearest)
                id = nearest->id;
        }
    } catch (...) {
        logTimetable(errorKind(std::current_exception()));
    }
    // A place chosen meanwhile resolves its own city.
    if (placeGeneration == m_placeGeneration)
        m_libyaCityId = id;
}

QFuture<bool> PrayerTimesController::detectLocation()
{
    return detect();
}

CoFuture<bool> PrayerTimesController::detect()
{
    setDetecting(true);
    try {
        const std::shared_ptr<LocationService> location = m_location;
        LocationPermission permission = co_await awaitWhile(m_life, onUiThread(location->checkPermission()));
        // Only a plain denial leads to a request; another refusing state goes straight to the
        // check below.
        if (permission == LocationPermission::Denied)
            permission = co_await awaitWhile(m_life, onUiThread(location->requestPermission()));
        if (!granted(permission)) {
            debugLog(logTag(), u"location permission refused"_s);
            setDetecting(false);
            co_return false;
        }
        const GeoPosition position = co_await awaitWhile(m_life, onUiThread(location->currentPosition()));
        // Filled in locally while the lookups run, so a failure among them leaves m_place
        // untouched. Its zone stays empty, which means the device's zone.
        PrayerPlace place;
        place.latitude = position.latitude;
        place.longitude = position.longitude;
        place.inLibya = isInLibya(position.latitude, position.longitude);
        std::optional<qint64> cityId;
        if (place.inLibya) {
            place.countryCode = u"LY"_s;
            std::optional<LibyaTableCity> city;
            try {
                city = co_await awaitWhile(m_life, onUiThread(m_timetable->nearestCity(position.latitude, position.longitude)));
            } catch (...) {
                // Without the timetable the built-in list still names the place.
                logTimetable(errorKind(std::current_exception()));
                // The id -1 marks a name without a timetable row: the name is shown, but the test
                // for id >= 0 below keeps it out of cityId.
                if (const std::optional<WorldCity> listed = WorldCities::nearest(position, u"LY"_s))
                    city = LibyaTableCity{-1, listed->nameAr};
            }
            place.cityName = city ? city->name : u"ليبيا"_s;
            if (city && city->id >= 0)
                cityId = city->id;
        } else {
            place.cityName = u"موقعك الحالي"_s;
            const std::optional<WorldCity> nearest = nearestForeignCity(position.latitude, position.longitude);
            place.countryCode = nearest ? WorldCities::countryCode(nearest->country) : QString();
        }
        // Everything is known: the place changes in one step.
        m_placeChosen = true;
        // The city id found above is passed along, so unlike selectCity this path needs no
        // resolveLibyaCity.
        takePlace(place, cityId);
        savePlace();
        debugLog(logTag(), u"location detected"_s);
        co_await awaitWhile(m_life, compute().future());
        setDetecting(false);
        co_return true;
    } catch (...) {
        debugLog(logTag(), u"location could not be read"_s);
    }
    setDetecting(false);
    co_return false;
}

void PrayerTimesController::selectCity(const WorldCity& city)
{
    m_placeChosen = true;
    takePlace(prayerPlaceOf(city), std::nullopt);
    savePlace();
    // The lambda captures nothing and takes what it needs as parameters. Those are copied into the
    // coroutine's frame, whereas captures would be gone with this temporary lambda once the
    // statement ends.
    [](PrayerTimesController* self, quint64 generation, bool libyan) -> CoFuture<void> {
        if (libyan)
            co_await awaitWhile(self->m_life, self->resolveLibyaCity(generation).future());
        // When another place was taken during the lookup, the path that took it computes its
        // times, so this one stops.
        if (generation == self->m_placeGeneration)
            co_await awaitWhile(self->m_life, self->compute().future());
    }(this, m_placeGeneration, city.isLibya);
}

void PrayerTimesController::setCalcMethod(const QString& id)
{
    // Set even when the id is unchanged, so a load still under way cannot replace the user's
    // choice with the stored one.
    m_methodChosen = true;
    if (id != m_calcMethod) {
        m_calcMethod = id;
        emit calcMethodChanged();
        emit methodLabelChanged();
    }
    m_store().then(this, [id](PreferenceStore* store) {
        if (store)
            store->setString(QString::fromLatin1(kMethodKey), id);
    });
    computeTimes();
}

QString PrayerTimesController::methodLabel() const
{
    // Follows the source of the times on show, not the place: a Libyan place whose times were
    // calculated gets the method's label.
    if (m_usingLibyaTable)
        return m_tableLabel.value_or(u"جداول الهيئة العامة للأوقاف (ليبيا)"_s);
    return prayerMethodLabel(m_calcMethod, m_place.countryCode);
}

// The position is dereferenced unchecked, so callers must have tested hasPosition first, as
// compute and timesForDate do.
PrayerDayTimes PrayerTimesController::calculatedDay(QDate day, const QTimeZone& zone) const
{
    return calculatedDayTimes(*m_place.latitude, *m_place.longitude, day,
                              prayerParameters(m_calcMethod, m_place.countryCode, *m_place.latitude), zone);
}

CoFuture<std::optional<PrayerDayTimes>> PrayerTimesController::tableDay(QDate day, QTimeZone zone)
{
    // None here, for a day without a row, for unreadable texts or after an exception means the
    // same to the callers: calculate the day instead.
    if (!m_place.inLibya || !m_libyaCityId)
        co_return std::optional<PrayerDayTimes>();
    try {
        const std::optional<LibyaDayRow> row =
            co_await awaitWhile(m_life, onUiThread(m_timetable->prayerTimesForDate(*m_libyaCityId, day.month(), day.day())));
        if (!row)
            co_return std::optional<PrayerDayTimes>();
        std::optional<PrayerDayTimes> times = tableDayTimes(*row, day, zone);
        if (!times)
            logTimetable(u"format error"_s);
        co_return times;
    } catch (...) {
        logTimetable(errorKind(std::current_exception()));
    }
    co_return std::optional<PrayerDayTimes>();
}

QFuture<void> PrayerTimesController::computeTimes()
{
    return compute();
}

CoFuture<void> PrayerTimesController::compute()
{
    if (!m_place.hasPosition())
        co_return;
    // Makes this the newest computation; an older one notices at its next generation check and
    // leaves without showing anything.
    const quint64 generation = ++m_computeGeneration;
    const QTimeZone zone = timeZone();
    // The day is the place's calendar day, not the device's: 23:30 UTC on 1 May is already 01:30
    // on 2 May in a zone two hours ahead.
    const QDateTime now = m_clock.now().toTimeZone(zone);
    const QDate today = now.date();

    std::optional<PrayerDayTimes> table = co_await tableDay(today, zone);
    // Read once and kept. A failure leaves it empty, so the times are still shown and the next
    // computation from the table tries again.
    if (table && !m_tableLabel) {
        try {
            m_tableLabel = co_await awaitWhile(m_life, onUiThread(m_timetable->label()));
        } catch (...) {
            logTimetable(errorKind(std::current_exception()));
        }
    }
    // Checked after the waits above and again after the one for tomorrow, since a newer
    // computation may have started during each.
    if (generation != m_computeGeneration)
        co_return;
    const bool fromTable = table.has_value();
    const PrayerDayTimes times = fromTable ? *table : calculatedDay(today, zone);

    std::optional<std::pair<SalatName, QDateTime>> next = nextPrayerOfDay(times, now);
    if (!next) {
        // After isha: tomorrow's fajr, tomorrow the next calendar date (not now + 24 h, which
        // misses around a clock change).
        const QDate tomorrow = today.addDays(1);
        std::optional<PrayerDayTimes> tomorrowTimes = co_await tableDay(tomorrow, zone);
        if (generation != m_computeGeneration)
            co_return;
        if (!tomorrowTimes)
            tomorrowTimes = calculatedDay(tomorrow, zone);
        // Fajr can be missing where the sun does not reach its angle that day; there is then no
        // next prayer and the countdown stops.
        if (tomorrowTimes->contains(SalatName::Fajr))
            next = std::pair{SalatName::Fajr, tomorrowTimes->value(SalatName::Fajr)};
    }
    showTimes(times, next ? std::optional(next->first) : std::nullopt,
              next ? std::optional(next->second) : std::nullopt, fromTable);
    // The widget gets today's times even when the next prayer is tomorrow's fajr.
    WidgetService::updatePrayerTimes(prayerWidgetTimes(times), m_place.cityName);
    // A failing reminder hook is swallowed, because the times are already shown and computeTimes
    // must not fail for it.
    try {
        co_await awaitWhile(m_life, onUiThread(KhatmaReminderHook::runIfSet()));
    } catch (...) {
    }
}

QFuture<std::optional<PrayerDayTimes>> PrayerTimesController::timesForDate(QDate date)
{
    // Answers with a finished future holding none, so callers can wait on it in the same way as on
    // a real day.
    if (!m_place.hasPosition() || !date.isValid()) {
        QPromise<std::optional<PrayerDayTimes>> none;
        none.start();
        none.addResult(std::nullopt);
        none.finish();
        return none.future();
    }
    const QTimeZone zone = timeZone();
    // Needs no generation check, as the result goes to the caller and not into the controller. The
    // parameters live in the coroutine's frame, as in selectCity.
    return [](PrayerTimesController* self, QDate day, QTimeZone zone) -> CoFuture<std::optional<PrayerDayTimes>> {
        std::optional<PrayerDayTimes> table = co_await self->tableDay(day, zone);
        if (table)
            co_return table;
        co_return std::optional<PrayerDayTimes>(self->calculatedDay(day, zone));
    }(this, date, zone);
}

QVariantMap PrayerTimesController::prayerTimesMap() const
{
    QVariantMap map;
    if (m_times) {
        for (auto it = m_times->cbegin(); it != m_times->cend(); ++it)
            map.insert(salatKey(it.key()), it.value());
    }
    return map;
}

QString PrayerTimesController::displayTime(SalatName prayer) const
{
    return prayerDisplayTime(m_times, prayer);
}

QString PrayerTimesController::displayTime(const QString& prayer) const
{
    // A key that names no prayer gets the same placeholder text as a missing time.
    const std::optional<SalatName> name = salatFromKey(prayer);
    return name ? displayTime(*name) : prayerClockText(std::nullopt);
}

void PrayerTimesController::showFixedDayForTesting()
{
    if (!isTestMode())
        return;
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs());
    const PrayerDayTimes day = fixedPrayerDayForTesting(now.date());
    // With the fixed day, a clock at 13:00 gives asr at 15:44, and one at 20:00 gives fajr at
    // 05:12 on the following day.
    const auto next = nextPrayerAfter(day, now);
    // A computation still under way must not replace the test's day.
    ++m_computeGeneration;
    showTimes(day, next ? std::optional(next->first) : std::nullopt,
              next ? std::optional(next->second) : std::nullopt);
}

void PrayerTimesController::showTimes(std::optional<PrayerDayTimes> times, std::optional<SalatName> next,
                                      std::optional<QDateTime> nextTime, bool fromLibyaTable)
{
    // Compared before the member is overwritten; methodLabel depends on the source, so a switch
    // between table and calculator must be announced as well.
    const bool tableChanged = fromLibyaTable != m_usingLibyaTable;
    m_times = std::move(times);
    // Shurouq is shown among the times but never counted down to; given as next, it leaves no next
    // prayer and its time is dropped too.
    m_nextPrayer = next == SalatName::Shurouq ? std::nullopt : next;
    m_nextPrayerTime = m_nextPrayer ? nextTime : std::nullopt;
    m_usingLibyaTable = fromLibyaTable;
    emit timesChanged();
    if (tableChanged)
        emit methodLabelChanged();
    // Needed above all when there is no next time: updateCountdown then returns without touching
    // m_tick, and the old timer would go on firing.
    m_tick.cancel();
    updateCountdown();
}

void PrayerTimesController::updateCountdown()
{
    // No timer is armed on this path, so the countdown rests until showTimes brings a next prayer.
    if (!m_nextPrayerTime) {
        const QString none = prayerCountdownText(std::nullopt);
        if (none != m_countdown) {
            m_countdown = none;
            emit countdownChanged();
        }
        return;
    }
    // For a prayer at 15:44:00.0, a tick at 15:43:59.4 leaves 600 ms and is shown as text; the one
    // at 15:44:00.4 gives -400 and leads to the recomputation.
    const qint64 remaining = m_nextPrayerTime->toMSecsSinceEpoch() - m_clock.nowMs();
    // Armed before the branches below, so the ticking goes on while a recomputation runs.
    m_tick = m_clock.singleShot(1000, this, [this] { updateCountdown(); });
    if (remaining < 0) {
        // The prayer has come: the day's times and the next prayer again (once for this time,
        // so a day that names no later one does not ask every second); the countdown stays as
        // it is until they are known.
        if (m_recomputedFor != m_nextPrayerTime) {
            m_recomputedFor = m_nextPrayerTime;
            computeTimes();
        }
        return;
    }
    const QString text = prayerCountdownText(remaining);
    // The signal is sent only when the shown text differs, not on each tick.
    if (text != m_countdown) {
        m_countdown = text;
        emit countdownChanged();
    }
}

} // namespace sq
