/*
 * Builds a PrayerPlace from a first run, a picked city or stored values, filling in country code
 * and zone. The functions are free and keep no state but one cached set of names. They look places
 * up in the built-in city list by index: entries below kLibyanCount are taken as Libyan, those
 * from it on as abroad.
 */
#include "features/muslim_tools/controller/prayer_place.h"

#include "features/muslim_tools/location/libya_outline.h"
#include "features/muslim_tools/location/world_cities.h"

#include <QtCore/QSet>

#include <cmath>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double kForeignReachKm = 600;

std::optional<WorldCity> lastAbroadNamed(const QString& name)
{
    std::optional<WorldCity> found;
    const QList<WorldCity>& all = WorldCities::all();
    // Runs to the end instead of stopping at a match, so a later entry of the same name replaces
    // an earlier one.
    for (qsizetype i = WorldCities::kLibyanCount; i < all.size(); ++i) {
        if (all.at(i).nameAr == name)
            found = all.at(i);
    }
    return found;
}

} // namespace

PrayerPlace firstRunPrayerPlace()
{
    return {32.9022, 13.18, u"طرابلس"_s, u"LY"_s, true, {}};
}

PrayerPlace prayerPlaceOf(const WorldCity& city)
{
    return {city.lat, city.lng, city.nameAr, WorldCities::countryCode(city.country), city.isLibya,
            city.isLibya ? QByteArray() : city.timeZoneId};
}

bool isLibyanPlaceName(const QString& name)
{
    // Built on the first call and kept for the later ones.
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (qsizetype i = 0; i < WorldCities::kLibyanCount; ++i)
            set.insert(WorldCities::all().at(i).nameAr);
        return set;
    }();
    return names.contains(name);
}

std::optional<WorldCity> nearestForeignCity(double latitude, double longitude)
{
    std::optional<WorldCity> best;
    double bestKm = 0;
    const QList<WorldCity>& all = WorldCities::all();
    for (qsizetype i = WorldCities::kLibyanCount; i < all.size(); ++i) {
        const double km = WorldCities::distanceKm({latitude, longitude}, all.at(i).position());
        if (!best || km < bestKm) {
            best = all.at(i);
            bestKm = km;
        }
    }
    // The negated comparison also turns away a NaN distance; exactly 600 km is still within reach.
    if (!best || !(bestKm <= kForeignReachKm))
        return std::nullopt;
    return best;
}

PrayerPlace storedPrayerPlace(double latitude, double longitude, const QString& cityName, const QString& countryCode)
{
    PrayerPlace place{latitude, longitude, cityName, countryCode.toUpper(), false, {}};
    // Either test is enough: a Libyan name wins even when the position lies outside the outline.
    place.inLibya = isLibyanPlaceName(cityName) || isInLibya(latitude, longitude);
    if (place.inLibya) {
        place.countryCode = u"LY"_s;
        return place;
    }
    const std::optional<WorldCity> named = lastAbroadNamed(cityName);
    if (named)
        place.timeZoneId = named->timeZoneId;
    // A stored "LY" contradicts a place just settled as abroad, so it is replaced like a missing
    // code; another code is kept.
    if (place.countryCode.isEmpty() || place.countryCode == u"LY"_s) {
        const std::optional<WorldCity> source = named ? named : nearestForeignCity(latitude, longitude);
        place.countryCode = source ? WorldCities::countryCode(source->country) : QString();
    }
    return place;
}

} // namespace sq
