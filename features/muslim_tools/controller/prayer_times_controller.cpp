#include "features/muslim_tools/controller/prayer_times_controller.h"

#include "core/platform/debug_log.h"
#include "core/prefs/preferences.h"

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
                                             QObject* parent)
    : QObject(parent)
    , m_location(std::move(location))
    , m_store(std::move(store))
{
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
    m_cityName = name;
    m_countryCode = country;
    m_inLibya = country == u"LY"_s;
    emit locationChanged();
    m_store().then(this, [position, name, country](PreferenceStore* store) {
        if (!store)
            return;
        store->setDouble(QString::fromLatin1(kLatKey), position.latitude);
        store->setDouble(QString::fromLatin1(kLngKey), position.longitude);
        store->setString(QString::fromLatin1(kCityKey), name);
        store->setString(QString::fromLatin1(kCountryKey), country);
    });
}

void PrayerTimesController::selectCity(const WorldCity& city)
{
    setLocation(city.position, city.arabicName, city.countryCode);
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
                  const bool libya = nearest && nearest->countryCode == u"LY"_s;
                  if (libya) {
                      const std::optional<WorldCity> city = WorldCities::nearest(*position, u"LY"_s);
                      self->setLocation(*position, city ? city->arabicName : u"ليبيا"_s, u"LY"_s);
                  } else {
                      self->setLocation(*position, u"موقعك الحالي"_s, nearest ? nearest->countryCode : QString());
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
