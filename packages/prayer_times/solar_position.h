#pragma once

// The sun's low-accuracy position (Meeus, "Astronomical Algorithms", chapter 25: about 0.01
// degree), and the equation of time that goes with it.

namespace sq {

struct SolarPosition
{
    double declinationDegrees = 0;
    // Apparent solar time less mean solar time.
    double equationOfTimeMinutes = 0;
};

// At a Julian day (UT; the difference to dynamical time moves the sun by less than this
// method's own error).
SolarPosition solarPosition(double julianDay);

// The Julian day of 0h UTC of a Gregorian calendar date.
double julianDayAtMidnight(int year, int month, int day);

} // namespace sq
