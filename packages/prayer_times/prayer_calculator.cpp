/*
 * Finds each of the day's six times by solving for the moment the sun stands at a given altitude.
 * Hours are counted from 0h UTC of the date and may be negative or pass 24. Each solver hands
 * refined a first guess and a function from sun position to hours, and an empty result travels up
 * when the altitude is not reached. Only after the high-latitude bounds are the hours turned into
 * milliseconds, rounded, adjusted and shown in the zone.
 */
#include "packages/prayer_times/prayer_times.h"
#include "packages/prayer_times/solar_position.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace sq {

namespace {

constexpr double kRad = std::numbers::pi / 180.0;
constexpr double kSunriseAltitude = -0.833;
// Each event's sun is taken at the event's own instant: a first estimate and three passes.
constexpr int kRefinements = 3;

using HoursOf = std::function<std::optional<double>(const SolarPosition&)>;

struct Place
{
    double latitude;
    double longitude;
};

// Hours after 0h UTC of the date.
std::optional<double> refined(double midnightJd, double estimate, const HoursOf& hoursOf)
{
    double hours = estimate;
    for (int i = 0; i < kRefinements; ++i) {
        const std::optional<double> next = hoursOf(solarPosition(midnightJd + hours / 24.0));
        // A pass without an answer ends the search, as there is no hour to take the next sun from.
        if (!next || !std::isfinite(*next))
            return std::nullopt;
        hours = *next;
    }
    return hours;
}

double transitHours(const Place& place, const SolarPosition& sun)
{
    // The sun moves 15 degrees an hour: longitude 15 east and an equation of time of 12 minutes
    // give 12 - 1 - 0.2 = 10.8 h UTC.
    return 12.0 - place.longitude / 15.0 - sun.equationOfTimeMinutes / 60.0;
}

// The hours from the transit to the sun at that altitude; none when it never gets there.
std::optional<double> hourAngleHours(const Place& place, double altitude, double declination)
{
    const double phi = place.latitude * kRad;
    const double delta = declination * kRad;
    const double cosH = (std::sin(altitude * kRad) - std::sin(phi) * std::sin(delta)) / (std::cos(phi) * std::cos(delta));
    // Above 1 the sun stays below the altitude all day, below -1 it stays above it. The negated
    // range also turns NaN away, since NaN fails both comparisons.
    if (!(cosH >= -1.0 && cosH <= 1.0))
        return std::nullopt;
    return std::acos(cosH) / kRad / 15.0;
}

std::optional<double> atAltitude(const Place& place, double midnightJd, double altitude, bool morning)
{
    const double side = morning ? -1.0 : 1.0;
    // Six hours either side of mean noon is only the starting guess; side also gives the hour
    // angle its sign.
    return refined(midnightJd, 12.0 - place.longitude / 15.0 + side * 6.0,
                   [&](const SolarPosition& sun) -> std::optional<double> {
                       const std::optional<double> h = hourAngleHours(place, altitude, sun.declinationDegrees);
                       if (!h)
                           return std::nullopt;
                       return transitHours(place, sun) + side * *h;
                   });
}

std::optional<double> asrHours(const Place& place, double midnightJd, int shadowFactor)
{
    return refined(midnightJd, 12.0 - place.longitude / 15.0 + 3.0, [&](const SolarPosition& sun) -> std::optional<double> {
        const double zenithGap = std::abs(place.latitude - sun.declinationDegrees) * kRad;
        // The tangent is the noon shadow of an object of length 1. With the sun overhead at noon
        // it is 0, so factor 1 gives atan(1) = 45 degrees.
        const double altitude = std::atan(1.0 / (shadowFactor + std::tan(zenithGap))) / kRad;
        const std::optional<double> h = hourAngleHours(place, altitude, sun.declinationDegrees);
        if (!h)
            return std::nullopt;
        return transitHours(place, sun) + *h;
    });
}

qint64 roundedMs(qint64 ms, PrayerRounding rounding)
{
    constexpr qint64 kMinute = 60'000;
    // C++ division truncates towards zero, but a negative value must go down: -61,000 ms is minute
    // -2, not -1.
    const auto floorDiv = [](qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
    // The floor of the negated value, negated back, is the ceiling: 61,000 ms becomes 120,000, and
    // an exact 60,000 stays.
    if (rounding == PrayerRounding::Up)
        return -floorDiv(-ms, kMinute) * kMinute;
    return floorDiv(ms + kMinute / 2, kMinute) * kMinute;
}

} // namespace

CalculatedPrayerTimes calculatePrayerTimes(double latitude, double longitude, QDate date,
                                           const PrayerParameters& parameters, const QTimeZone& zone)
{
    CalculatedPrayerTimes result;
    if (!date.isValid() || !std::isfinite(latitude) || !std::isfinite(longitude))
        return result;
    const Place place{latitude, longitude};
    const double jd = julianDayAtMidnight(date.year(), date.month(), date.day());

    std::array<std::optional<double>, kPrayerEventCount> hours;
    const auto at = [&hours](PrayerEvent e) -> std::optional<double>& { return hours[size_t(e)]; };
    at(PrayerEvent::Dhuhr) = refined(jd, 12.0 - longitude / 15.0,
                                     [&](const SolarPosition& sun) { return std::optional(transitHours(place, sun)); });
    at(PrayerEvent::Sunrise) = atAltitude(place, jd, kSunriseAltitude, true);
    // Kept unrounded, because an isha by interval and the high-latitude bounds are counted from
    // it.
    const std::optional<double> sunset = atAltitude(place, jd, kSunriseAltitude, false);
    at(PrayerEvent::Maghrib) = sunset;
    at(PrayerEvent::Fajr) = atAltitude(place, jd, -parameters.fajrAngle, true);
    at(PrayerEvent::Asr) = asrHours(place, jd, parameters.asrShadowFactor);
    if (parameters.ishaAngle)
        at(PrayerEvent::Isha) = atAltitude(place, jd, -*parameters.ishaAngle, false);
    else if (sunset)
        at(PrayerEvent::Isha) = *sunset + parameters.ishaIntervalMinutes / 60.0;

    // Without both a sunrise and a sunset there is no night to halve, so no bound applies.
    if (parameters.highLatitudeRule == HighLatitudeRule::MiddleOfTheNight && sunset && at(PrayerEvent::Sunrise)) {
        const std::optional<double> nextSunrise = atAltitude(place, jd + 1.0, kSunriseAltitude, true);
        if (nextSunrise) {
            // The next sunrise counts from the next midnight, hence the 24. Sunset at 20 and
            // sunrises at 4 give (4 + 24 - 20) / 2 = 4 hours: fajr no earlier than 0, isha no
            // later than 24.
            const double halfNight = (*nextSunrise + 24.0 - *sunset) / 2.0;
            const double earliestFajr = *at(PrayerEvent::Sunrise) - halfNight;
            if (!at(PrayerEvent::Fajr) || *at(PrayerEvent::Fajr) < earliestFajr)
                at(PrayerEvent::Fajr) = earliestFajr;
            // An isha by interval follows sunset whatever the night.
            const double latestIsha = *sunset + halfNight;
            if (parameters.ishaAngle && (!at(PrayerEvent::Isha) || *at(PrayerEvent::Isha) > latestIsha))
                at(PrayerEvent::Isha) = latestIsha;
        }
    }

    const qint64 midnightMs = QDateTime(date, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    for (int i = 0; i < kPrayerEventCount; ++i) {
        if (!hours[size_t(i)])
            continue;
        // Negative hours land on the UTC day before: -4.5 is 19:30 of the previous date.
        const qint64 ms = midnightMs + std::llround(*hours[size_t(i)] * 3'600'000.0);
        const qint64 shown = roundedMs(ms, parameters.rounding) + qint64(parameters.adjustments.minutes[size_t(i)]) * 60'000;
        result.times[size_t(i)] = QDateTime::fromMSecsSinceEpoch(shown, zone);
    }
    return result;
}

} // namespace sq
