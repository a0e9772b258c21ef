#pragma once

// The cubic easing curves the rail and the mini player move by, over t in 0..1.

namespace sq::shell_easing {

inline double outCubic(double t)
{
    const double u = 1 - t;
    return 1 - u * u * u;
}

inline double inCubic(double t)
{
    return t * t * t;
}

} // namespace sq::shell_easing
