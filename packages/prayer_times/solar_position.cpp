/*
 * Computes the sun's declination and the equation of time from a Julian day. The mean longitude is
 * corrected to the apparent one, which the obliquity turns into declination and right ascension;
 * the equation of time is what the mean longitude exceeds the right ascension by, slightly
 * corrected. Angles stay in degrees until a trigonometric call needs radians.
 */
#include "packages/prayer_times/solar_position.h"

#include <cmath>
#include <numbers>

namespace sq {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

double normalizedDegrees(double degrees)
{
    // fmod keeps the sign of its argument, so -30 comes back as -30 and needs 360 added to become
    // 330.
    const double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}

} // namespace

double julianDayAtMidnight(int year, int month, int day)
{
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (month <= 2) {
        year -= 1;
        month += 12;
    }
    const int a = year / 100;
    const int b = 2 - a + a / 4;
    return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b - 1524.5;
}

SolarPosition solarPosition(double julianDay)
{
    // Julian centuries since noon of 2000 January 1, the epoch of the series below.
    const double t = (julianDay - 2451545.0) / 36525.0;
    const double meanLongitude = normalizedDegrees(280.46646 + 36000.76983 * t + 0.0003032 * t * t);
    const double meanAnomaly = 357.52911 + 35999.05029 * t - 0.0001537 * t * t;
    const double m = meanAnomaly * kRadiansPerDegree;
    const double centre = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(m)
                        + (0.019993 - 0.000101 * t) * std::sin(2 * m) + 0.000289 * std::sin(3 * m);
    const double trueLongitude = meanLongitude + centre;
    const double omega = (125.04 - 1934.136 * t) * kRadiansPerDegree;
    // Nutation in longitude and the aberration, to this accuracy one term each.
    const double apparentLongitude = (trueLongitude - 0.00569 - 0.00478 * std::sin(omega)) * kRadiansPerDegree;
    const double meanObliquity = 23.0 + (26.0 + (21.448 - t * (46.8150 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0;
    const double obliquity = (meanObliquity + 0.00256 * std::cos(omega)) * kRadiansPerDegree;

    const double declination = std::asin(std::sin(obliquity) * std::sin(apparentLongitude));
    const double rightAscension =
        normalizedDegrees(std::atan2(std::cos(obliquity) * std::sin(apparentLongitude), std::cos(apparentLongitude)) / kRadiansPerDegree);
    const double nutationInLongitude = -0.00478 * std::sin(omega);
    double equation = meanLongitude - 0.0057183 - rightAscension + nutationInLongitude * std::cos(obliquity);
    // Both angles lie in one turn but may sit on either side of 0: a difference of -358 becomes
    // 182, and less 180 that is 2.
    equation = std::fmod(equation + 540.0, 360.0) - 180.0;
    if (equation < -180.0)
        equation += 360.0;
    // A degree of rotation takes 4 minutes, so 3.4275 degrees are 13.71 minutes.
    return {declination / kRadiansPerDegree, equation * 4.0};
}

} // namespace sq
