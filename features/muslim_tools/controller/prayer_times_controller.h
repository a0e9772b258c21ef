#pragma once

// The prayer-times controller, for now with only what
// onboarding and the city choice use: the location (city name, country, in-Libya flag), the
// detecting flag, detection through the location layer and the choice of a built-in city.
// Registered in the service registry as the real one will be; it computes no times yet.

#include "features/muslim_tools/location/location_service.h"
#include "features/muslim_tools/location/world_cities.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>

#include <functional>
#include <memory>

namespace sq {

class PreferenceStore;

class PrayerTimesController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString cityName READ cityName NOTIFY locationChanged)
    Q_PROPERTY(QString countryCode READ countryCode NOTIFY locationChanged)
    Q_PROPERTY(bool inLibya READ inLibya NOTIFY locationChanged)
    Q_PROPERTY(bool detecting READ detecting NOTIFY detectingChanged)

public:
    static constexpr auto kLatKey = "prayer_lat";
    static constexpr auto kLngKey = "prayer_lng";
    static constexpr auto kCityKey = "prayer_city_name";
    static constexpr auto kCountryKey = "prayer_country_code";

    using StoreLookup = std::function<QFuture<PreferenceStore*>()>;

    explicit PrayerTimesController(QObject* parent = nullptr);
    PrayerTimesController(std::shared_ptr<LocationService> location, StoreLookup store, QObject* parent = nullptr);

    QString cityName() const { return m_cityName; }
    QString countryCode() const { return m_countryCode; }
    bool inLibya() const { return m_inLibya; }
    bool detecting() const { return m_detecting; }

    // Asks for the permission (once more when denied), reads the position and takes the
    // nearest city: inside Libya the Libyan city, elsewhere "موقعك الحالي" with the country
    // of the nearest built-in city. Saves it and answers true; false on refusal or error.
    QFuture<bool> detectLocation();
    // Takes a built-in city as the location and saves it.
    void selectCity(const WorldCity& city);

signals:
    void locationChanged();
    void detectingChanged();

private:
    void setDetecting(bool on);
    void setLocation(GeoPosition position, const QString& name, const QString& country);

    std::shared_ptr<LocationService> m_location;
    StoreLookup m_store;
    QString m_cityName;
    QString m_countryCode;
    bool m_inLibya = false;
    bool m_detecting = false;
};

} // namespace sq
