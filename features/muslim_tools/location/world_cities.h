#pragma once

#include "features/muslim_tools/location/location_service.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace sq {

// A built-in city the user may pick, or that a detected position is matched to.
struct WorldCity
{
    QString id;
    QString arabicName;
    QString englishName;
    QString countryCode; // upper-case, two letters
    GeoPosition position;
};

class WorldCities
{
public:
    WorldCities() = delete;
    static const QList<WorldCity>& all();
    static std::optional<WorldCity> byId(const QString& id);
    // The nearest city (great-circle distance), optionally only of one country.
    static std::optional<WorldCity> nearest(GeoPosition position, const QString& countryCode = {});
    static double distanceKm(GeoPosition a, GeoPosition b);
};

} // namespace sq
