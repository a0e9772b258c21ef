#include "features/muslim_tools/location/world_cities.h"

#include <cmath>
#include <numbers>

namespace sq {

using namespace Qt::Literals::StringLiterals;

const QList<WorldCity>& WorldCities::all()
{
    static const QList<WorldCity> cities{
        {u"tripoli"_s, u"طرابلس"_s, u"Tripoli"_s, u"LY"_s, {32.8872, 13.1913}},
        {u"benghazi"_s, u"بنغازي"_s, u"Benghazi"_s, u"LY"_s, {32.1167, 20.0667}},
        {u"misrata"_s, u"مصراتة"_s, u"Misrata"_s, u"LY"_s, {32.3754, 15.0925}},
        {u"zawiya"_s, u"الزاوية"_s, u"Zawiya"_s, u"LY"_s, {32.7571, 12.7276}},
        {u"bayda"_s, u"البيضاء"_s, u"Bayda"_s, u"LY"_s, {32.7627, 21.7551}},
        {u"tobruk"_s, u"طبرق"_s, u"Tobruk"_s, u"LY"_s, {32.0836, 23.9764}},
        {u"sabha"_s, u"سبها"_s, u"Sabha"_s, u"LY"_s, {27.0377, 14.4283}},
        {u"tunis"_s, u"تونس"_s, u"Tunis"_s, u"TN"_s, {36.8065, 10.1815}},
        {u"algiers"_s, u"الجزائر"_s, u"Algiers"_s, u"DZ"_s, {36.7538, 3.0588}},
        {u"cairo"_s, u"القاهرة"_s, u"Cairo"_s, u"EG"_s, {30.0444, 31.2357}},
        {u"makkah"_s, u"مكة المكرمة"_s, u"Makkah"_s, u"SA"_s, {21.3891, 39.8579}},
        {u"london"_s, u"لندن"_s, u"London"_s, u"GB"_s, {51.5072, -0.1276}},
    };
    return cities;
}

std::optional<WorldCity> WorldCities::byId(const QString& id)
{
    for (const WorldCity& city : all()) {
        if (city.id == id)
            return city;
    }
    return std::nullopt;
}

double WorldCities::distanceKm(GeoPosition a, GeoPosition b)
{
    constexpr double kEarthKm = 6371.0;
    constexpr double rad = std::numbers::pi / 180.0;
    const double dLat = (b.latitude - a.latitude) * rad;
    const double dLng = (b.longitude - a.longitude) * rad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
                   + std::cos(a.latitude * rad) * std::cos(b.latitude * rad) * std::sin(dLng / 2) * std::sin(dLng / 2);
    return 2 * kEarthKm * std::asin(std::min(1.0, std::sqrt(h)));
}

std::optional<WorldCity> WorldCities::nearest(GeoPosition position, const QString& countryCode)
{
    std::optional<WorldCity> best;
    double bestKm = 0;
    for (const WorldCity& city : all()) {
        if (!countryCode.isEmpty() && city.countryCode != countryCode)
            continue;
        const double km = distanceKm(position, city.position);
        if (!best || km < bestKm) {
            best = city;
            bestKm = km;
        }
    }
    return best;
}

} // namespace sq
