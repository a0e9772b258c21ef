#pragma once

// The user's place for prayer times and the rules that settle it from what was stored or
// detected: whether it is Libyan, its country code, its zone.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace sq {

struct WorldCity;

struct PrayerPlace
{
    std::optional<double> latitude;
    std::optional<double> longitude;
    QString cityName;
    // Upper-case ISO code; empty for none.
    QString countryCode;
    bool inLibya = true;
    // The IANA zone the times are shown in; empty: the device's.
    QByteArray timeZoneId;

    bool hasPosition() const { return latitude && longitude; }
    friend bool operator==(const PrayerPlace&, const PrayerPlace&) = default;
};

// The first run's place: Tripoli at (32.9022, 13.18), "طرابلس", Libyan, "LY".
PrayerPlace firstRunPrayerPlace();

// A built-in place as the user's place.
PrayerPlace prayerPlaceOf(const WorldCity& city);

// The stored place with its rules applied: Libyan when the name is one of the Libyan places,
// else by the outline; a Libyan place's code is "LY"; a place abroad stored without a code or
// with "LY" takes the country of the abroad place of that name (the last one), else of the
// nearest abroad place within 600 km, else none. A place abroad of a known name is shown in
// that place's zone.
PrayerPlace storedPrayerPlace(double latitude, double longitude, const QString& cityName, const QString& countryCode);

// Whether the name is one of the 124 Libyan places'.
bool isLibyanPlaceName(const QString& name);

// The nearest place abroad (the first of equally near ones), none beyond 600 km.
std::optional<WorldCity> nearestForeignCity(double latitude, double longitude);

} // namespace sq
