/*
 * Supplies the position of a fixed city, or reports location as off, behind one asynchronous
 * interface. The platform factory picks between the two, and the registry holds the picked service
 * for the process. Both answer with futures that are already finished, so a caller never waits on
 * them.
 */
#include "features/muslim_tools/location/location_service.h"

#include "core/platform/error.h"
#include "core/platform/test_mode.h"
#include "core/registry/service_registry.h"
#include "features/muslim_tools/location/world_cities.h"

namespace sq {

SQ_DECLARE_ERROR(LocationError);

std::unique_ptr<LocationService> LocationService::platform()
{
    // The variable is read only in test mode; an id that matches no city falls through to the
    // unavailable service.
    if (isTestMode()) {
        if (auto city = WorldCities::byId(qEnvironmentVariable("SQ_LOCATION_CITY")))
            return std::make_unique<FixedCityLocationService>(city->position());
    }
    return std::make_unique<UnavailableLocationService>();
}

LocationService& LocationService::registered()
{
    ServiceRegistry& registry = ServiceRegistry::global();
    // The factory has to be registered before the lookup, or the first call would have nothing to
    // find.
    registry.lazyPut<LocationService>([] { return LocationService::platform(); });
    return registry.find<LocationService>();
}

QFuture<bool> UnavailableLocationService::servicesEnabled()
{
    return QtFuture::makeReadyFuture(false);
}

QFuture<LocationPermission> UnavailableLocationService::checkPermission()
{
    return QtFuture::makeReadyFuture(LocationPermission::Unknown);
}

QFuture<LocationPermission> UnavailableLocationService::requestPermission()
{
    return QtFuture::makeReadyFuture(LocationPermission::Unknown);
}

QFuture<GeoPosition> UnavailableLocationService::currentPosition()
{
    // The failure travels inside the future and is raised when the caller takes the result;
    // nothing is thrown here.
    return QtFuture::makeExceptionalFuture<GeoPosition>(LocationError(QStringLiteral("location is off")));
}

FixedCityLocationService::FixedCityLocationService(GeoPosition position)
    : m_position(position)
{
}

QFuture<bool> FixedCityLocationService::servicesEnabled()
{
    return QtFuture::makeReadyFuture(true);
}

QFuture<LocationPermission> FixedCityLocationService::checkPermission()
{
    return QtFuture::makeReadyFuture(LocationPermission::WhileInUse);
}

QFuture<LocationPermission> FixedCityLocationService::requestPermission()
{
    return QtFuture::makeReadyFuture(LocationPermission::WhileInUse);
}

QFuture<GeoPosition> FixedCityLocationService::currentPosition()
{
    return QtFuture::makeReadyFuture(m_position);
}

} // namespace sq
