#pragma once

#include "features/muslim_tools/location/location_service.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace sq {

// A built-in place the user may pick, or that a detected position is matched to. `id` is the
// name the fixed-city location service knows it by ("SQ_LOCATION_CITY").
struct WorldCity
{
    QString nameAr;
    QString nameEn;
    QString country; // the Arabic country name
    double lat = 0;
    double lng = 0;
    bool isLibya = false;
    QString id;
    // The IANA zone of a place abroad; empty for the Libyan places and where Qt's zone database
    // lacks it (its times then follow the device's zone).
    QByteArray timeZoneId = {};

    GeoPosition position() const { return {lat, lng}; }
};

class WorldCities
{
public:
    WorldCities() = delete;

    // The 181 places: the 124 Libyan ones first, then those abroad.
    static const QList<WorldCity>& all();
    static constexpr qsizetype kLibyanCount = 124;

    static std::optional<WorldCity> byId(const QString& id);
    // The nearest place (great-circle distance), optionally only of one country (an ISO code).
    static std::optional<WorldCity> nearest(GeoPosition position, const QString& countryCode = {});
    static double distanceKm(GeoPosition a, GeoPosition b);

    // The upper-case ISO code of an Arabic country name of the list; empty for any other name.
    static QString countryCode(const QString& arabicCountryName);
    // The country names and their codes (39), every country of the list among them.
    static const QList<std::pair<QString, QString>>& countryCodes();

    // The places whose Arabic name or Arabic country name contains the query as typed, or
    // whose English name contains it ignoring letter case; list order. No trimming and no
    // folding of Arabic letters; an empty query gives every place.
    static QList<WorldCity> matching(const QString& query);
};

} // namespace sq
