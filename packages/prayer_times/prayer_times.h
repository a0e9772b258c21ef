#pragma once

// The door of the prayer-times calculator: the six day times of a place and a date from the
// sun's position, for the parameters of a calculation method. Pure and synchronous; Qt Core
// only, so the sample asset builder computes its sample timetable with the same code.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>

#include <array>
#include <optional>

namespace sq {

// The six times in the order the day has them.
enum class PrayerEvent { Fajr, Sunrise, Dhuhr, Asr, Maghrib, Isha };
inline constexpr int kPrayerEventCount = 6;

enum class HighLatitudeRule {
    None,
    // Fajr no earlier than sunrise less half the night, isha no later than sunset plus half the
    // night (the night from sunset to the next sunrise); the bound is taken where the angle is
    // never reached.
    MiddleOfTheNight,
};

enum class PrayerRounding {
    Nearest, // to the nearest minute, 30 s up
    Up,      // any seconds make the next minute
};

// Minutes added to one time after rounding, each to its own prayer only.
struct PrayerAdjustments
{
    std::array<int, kPrayerEventCount> minutes{};

    int& operator[](PrayerEvent event) { return minutes[size_t(event)]; }
    int operator[](PrayerEvent event) const { return minutes[size_t(event)]; }
    friend bool operator==(const PrayerAdjustments&, const PrayerAdjustments&) = default;
};

struct PrayerParameters
{
    double fajrAngle = 18;
    // Isha at this angle below the horizon; none: isha ishaIntervalMinutes after sunset (the
    // interval counts from maghrib before maghrib's adjustment).
    std::optional<double> ishaAngle = 17;
    int ishaIntervalMinutes = 0;
    PrayerAdjustments adjustments;
    // Asr when a shadow is this many times an object's length plus its noon shadow: 1, or 2
    // (the Hanafi rule).
    int asrShadowFactor = 1;
    HighLatitudeRule highLatitudeRule = HighLatitudeRule::None;
    PrayerRounding rounding = PrayerRounding::Nearest;

    friend bool operator==(const PrayerParameters&, const PrayerParameters&) = default;
};

// The day's times as instants in the zone asked for; a time the sun never reaches that day
// (fajr or isha in a summer far north without the high-latitude rule, any of them at the
// poles) is none.
struct CalculatedPrayerTimes
{
    std::array<std::optional<QDateTime>, kPrayerEventCount> times;

    const std::optional<QDateTime>& operator[](PrayerEvent event) const { return times[size_t(event)]; }
    std::optional<QDateTime>& operator[](PrayerEvent event) { return times[size_t(event)]; }
};

// The times of that calendar date at (latitude, longitude), in degrees (north and east
// positive), shown in the zone.
CalculatedPrayerTimes calculatePrayerTimes(double latitude, double longitude, QDate date,
                                           const PrayerParameters& parameters, const QTimeZone& zone);

} // namespace sq
