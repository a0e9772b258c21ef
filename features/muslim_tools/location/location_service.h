#pragma once

// The location layer: whether the device can tell where it is, the permission to ask, and
// the position. The platform's service where there is one; elsewhere a service that reports
// location as off, so the user picks the city by hand. A fixed-city service answers one
// city's position (test mode, and places that set one). Positions are never logged.

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <memory>

namespace sq {

enum class LocationPermission { Denied, DeniedForever, WhileInUse, Always, Unknown };

struct GeoPosition
{
    double latitude = 0;
    double longitude = 0;
};

class LocationService
{
public:
    virtual ~LocationService() = default;
    // Whether location services are on; false on any failure.
    virtual QFuture<bool> servicesEnabled() = 0;
    virtual QFuture<LocationPermission> checkPermission() = 0;
    virtual QFuture<LocationPermission> requestPermission() = 0;
    // Fails when no position can be read.
    virtual QFuture<GeoPosition> currentPosition() = 0;

    // The service of this platform. None of the platforms built here offers one to us, so
    // location reads as off; in test mode "SQ_LOCATION_CITY" (a built-in city id such as
    // "tripoli") stands in a fixed city.
    static std::unique_ptr<LocationService> platform();
    // The service registered for the process (the platform's, registered on first use).
    static LocationService& registered();
};

// Location off: the user chooses the city.
class UnavailableLocationService final : public LocationService
{
public:
    QFuture<bool> servicesEnabled() override;
    QFuture<LocationPermission> checkPermission() override;
    QFuture<LocationPermission> requestPermission() override;
    QFuture<GeoPosition> currentPosition() override;
};

// Always at one place, with permission granted.
class FixedCityLocationService final : public LocationService
{
public:
    explicit FixedCityLocationService(GeoPosition position);
    QFuture<bool> servicesEnabled() override;
    QFuture<LocationPermission> checkPermission() override;
    QFuture<LocationPermission> requestPermission() override;
    QFuture<GeoPosition> currentPosition() override;

private:
    GeoPosition m_position;
};

} // namespace sq
