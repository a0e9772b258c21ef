#include "features/muslim_tools/controller/prayer_times_controller.h"

#include "core/platform/debug_log.h"
#include "core/platform/test_mode.h"
#include "core/prefs/preferences.h"
#include "features/muslim_tools/methods/prayer_methods.h"

#include <QtCore/QPointer>

namespace sq {

using namespace Qt::Literals::StringLiterals;

PrayerTimesController::PrayerTimesController(QObject* parent)
    // The registry keeps the location service for the process; the controller only uses it.
    : PrayerTimesController(std::shared_ptr<LocationService>(&LocationService::registered(), [](LocationService*) {}),
                            &Preferences::ready, parent)
{
}

PrayerTimesController::PrayerTimesController(std::shared_ptr<LocationService> location, StoreLookup store,
                                             QObject* parent, Clock& clock)
    : QObject(parent)
    , m_location(std::move(location))
    , m_store(std::move(store))
    , m_clock(clock)
{
    loadSaved();
}

void PrayerTimesController::loadSaved()
{
    m_store().then(this, [this](PreferenceStore* store) {
        if (!store)
            return;
        if (!m_methodChosen) {
            const QString method = store->getString(QString::fromLatin1(kMethodKey)).value_or(u"auto"_s);
            if (method != m_calcMethod) {
                m_calcMethod = method;
                emit calcMethodChanged();
                emit methodLabelChanged();
            }
        }
        const std::optional<QString> name = store->getString(QString::fromLatin1(kCityKey));
        if (m_placeChosen || !name || name->isEmpty())
            return;
        m_cityName = *name;
        m_countryCode = store->getString(QString::fromLatin1(kCountryKey)).value_or(QString()).toUpper();
        bool libyan = m_countryCode == u"LY"_s;
        for (qsizetype i = 0; i < WorldCities::kLibyanCount && !libyan; ++i)
            libyan = WorldCities::all().at(i).nameAr == m_cityName;
        m_inLibya = libyan;
        emit locationChanged();
        emit methodLabelChanged();
    });
}

QString PrayerTimesController::methodLabel() const
{
    if (m_usingLibyaTable)
        return u"جداول الهيئة العامة للأوقاف (ليبيا)"_s;
    return prayerMethodLabel(m_calcMethod, m_countryCode);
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

QString prayerDisplayTime(const std::optional<PrayerDayTimes>& times, SalatName prayer)
{
    if (!times || !times->contains(prayer))
        return prayerClockText(std::nullopt);
    const QTime time = times->value(prayer).time();
    return prayerClockText(time.hour() * 60 + time.minute());
}

PrayerDayTimes fixedPrayerDayForTesting(QDate day)
{
    const auto at = [day](int h, int m) { return QDateTime(day, QTime(h, m)); };
    return {{SalatName::Fajr, at(5, 12)},   {SalatName::Shurouq, at(6, 38)}, {SalatName::Dhuhr, at(12, 31)},
            {SalatName::Asr, at(15, 44)},   {SalatName::Maghrib, at(18, 9)}, {SalatName::Isha, at(19, 33)}};
}

std::optional<std::pair<SalatName, QDateTime>> nextPrayerAfter(const PrayerDayTimes& times, const QDateTime& now)
{
    std::optional<std::pair<SalatName, QDateTime>> first;
    for (auto it = times.cbegin(); it != times.cend(); ++it) {
        if (it.key() == SalatName::Shurouq)
            continue;
        if (!first)
            first = {it.key(), it.value().addDays(1)};
        if (it.value() > now)
            return std::pair{it.key(), it.value()};
    }
    return first;
}

QString PrayerTimesController::displayTime(SalatName prayer) const
{
    return prayerDisplayTime(m_times, prayer);
}

void PrayerTimesController::showFixedDayForTesting()
{
    if (!isTestMode())
        return;
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs());
    const PrayerDayTimes day = fixedPrayerDayForTesting(now.date());
    const auto next = nextPrayerAfter(day, now);
    showTimes(day, next ? std::optional(next->first) : std::nullopt,
              next ? std::optional(next->second) : std::nullopt);
}

QString PrayerTimesController::displayTime(const QString& prayer) const
{
    const std::optional<SalatName> name = salatFromKey(prayer);
    return name ? displayTime(*name) : prayerClockText(std::nullopt);
}

void PrayerTimesController::setCalcMethod(const QString& id)
{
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
}

void PrayerTimesController::showTimes(std::optional<PrayerDayTimes> times, std::optional<SalatName> next,
                                      std::optional<QDateTime> nextTime, bool fromLibyaTable)
{
    const bool tableChanged = fromLibyaTable != m_usingLibyaTable;
    m_times = std::move(times);
    m_nextPrayer = next == SalatName::Shurouq ? std::nullopt : next;
    m_nextPrayerTime = m_nextPrayer ? nextTime : std::nullopt;
    m_usingLibyaTable = fromLibyaTable;
    emit timesChanged();
    if (tableChanged)
        emit methodLabelChanged();
    m_tick.cancel();
    updateCountdown();
}

void PrayerTimesController::updateCountdown()
{
    std::optional<qint64> remaining;
    if (m_nextPrayerTime)
        remaining = m_nextPrayerTime->toMSecsSinceEpoch() - m_clock.nowMs();
    const QString text = prayerCountdownText(remaining);
    if (text != m_countdown) {
        m_countdown = text;
        emit countdownChanged();
    }
    // Moving on to the following prayer belongs to the computing of times; until then the
    // countdown rests at zero once the time has passed.
    if (remaining && *remaining > 0)
        m_tick = m_clock.singleShot(1000, this, [this] { updateCountdown(); });
}

void PrayerTimesController::setDetecting(bool on)
{
    if (on == m_detecting)
        return;
    m_detecting = on;
    emit detectingChanged();
}

void PrayerTimesController::setLocation(GeoPosition position, const QString& name, const QString& country)
{
    m_placeChosen = true;
    m_cityName = name;
    m_countryCode = country;
    m_inLibya = country == u"LY"_s;
    emit locationChanged();
    emit methodLabelChanged();
    m_store().then(this, [position, name, country](PreferenceStore* store) {
        if (!store)
            return;
        store->setDouble(QString::fromLatin1(kLatKey), position.latitude);
        store->setDouble(QString::fromLatin1(kLngKey), position.longitude);
        store->setString(QString::fromLatin1(kCityKey), name);
        if (country.isEmpty())
            store->remove(QString::fromLatin1(kCountryKey));
        else
            store->setString(QString::fromLatin1(kCountryKey), country);
    });
}

void PrayerTimesController::selectCity(const WorldCity& city)
{
    setLocation(city.position(), city.nameAr, WorldCities::countryCode(city.country));
}

QFuture<bool> PrayerTimesController::detectLocation()
{
    setDetecting(true);
    QPointer<PrayerTimesController> self(this);
    std::shared_ptr<LocationService> location = m_location;
    auto granted = [](LocationPermission p) {
        return p == LocationPermission::WhileInUse || p == LocationPermission::Always;
    };
    return location->checkPermission()
        .then(this,
              [location](LocationPermission p) {
                  if (p == LocationPermission::Denied)
                      return location->requestPermission();
                  return QtFuture::makeReadyFuture(p);
              })
        .unwrap()
        .then(this,
              [location, granted](LocationPermission p) {
                  if (!granted(p))
                      return QtFuture::makeReadyFuture(std::optional<GeoPosition>());
                  return location->currentPosition().then([](GeoPosition pos) { return std::optional(pos); });
              })
        .unwrap()
        .then(this,
              [self](std::optional<GeoPosition> position) {
                  if (!self)
                      return false;
                  self->setDetecting(false);
                  if (!position) {
                      debugLog(u"[PrayerTimes] "_s, u"location permission refused"_s);
                      return false;
                  }
                  const std::optional<WorldCity> nearest = WorldCities::nearest(*position);
                  const bool libya = nearest && nearest->isLibya;
                  if (libya) {
                      const std::optional<WorldCity> city = WorldCities::nearest(*position, u"LY"_s);
                      self->setLocation(*position, city ? city->nameAr : u"ليبيا"_s, u"LY"_s);
                  } else {
                      self->setLocation(*position, u"موقعك الحالي"_s, nearest ? WorldCities::countryCode(nearest->country) : QString());
                  }
                  debugLog(u"[PrayerTimes] "_s, u"location detected"_s);
                  return true;
              })
        .onFailed(this, [self] {
            if (self)
                self->setDetecting(false);
            debugLog(u"[PrayerTimes] "_s, u"location could not be read"_s);
            return false;
        });
}

} // namespace sq
