/*
 * Turns a stream of wheel deltas or pan updates into single leaf steps: the wheel side sums travel
 * across calls, while the trackpad side latches after its first turn until start() opens the next
 * gesture.
 */
#include "features/quran/reader/page_turn_gestures.h"

#include <cmath>

namespace sq {

int WheelPageTurner::feed(double dy, qint64 timestampMs)
{
    if (dy == 0.0 || !std::isfinite(dy))
        return 0;
    if (timestampMs - m_lastAt > kResetAfterMs)
        m_travel = 0.0;
    m_lastAt = timestampMs;
    m_travel += dy;
    if (std::abs(m_travel) < kTurnTravel)
        return 0;
    // Travel is kept here: 40 pixels at 0 ms turn, 40 more at 200 ms don't, and another delta the
    // same way at 350 ms does.
    if (m_turnAt && timestampMs - *m_turnAt < kTurnIntervalMs)
        return 0;
    const int step = m_travel > 0 ? 1 : -1;
    m_turnAt = timestampMs;
    m_travel = 0.0;
    return step;
}

void WheelPageTurner::reset()
{
    m_travel = 0.0;
    m_lastAt = 0;
    m_turnAt.reset();
}

void TrackpadPageTurner::start()
{
    m_turned = false;
}

int TrackpadPageTurner::update(double panDx, double panDy, double scale)
{
    if (m_turned)
        return 0;
    if (std::abs(scale - 1.0) > kPinchTolerance)
        return 0;
    if (std::abs(panDy) < kTurnPan)
        return 0;
    if (std::abs(panDy) < kVerticalDominance * std::abs(panDx))
        return 0;
    m_turned = true;
    return panDy >= 0 ? -1 : 1;
}

} // namespace sq
