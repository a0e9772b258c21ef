#pragma once

// Page turns from the mouse wheel and from a two-finger trackpad pan. Each answers the step
// of the leaf to turn (+1 forward, toward higher pages; -1 back) or 0. Times are the events'
// own time stamps in milliseconds, so tests feed them directly.

#include <QtCore/QtGlobal>

#include <optional>

namespace sq {

// Vertical wheel travel is summed; 40 logical pixels in one direction turn a leaf (down
// forward, up back). The sum starts over after 600 ms without wheel events, and the wheel
// turns at most one leaf per 350 ms: travel within that time keeps accumulating.
class WheelPageTurner
{
public:
    static constexpr double kTurnTravel = 40.0;
    static constexpr qint64 kResetAfterMs = 600;
    static constexpr qint64 kTurnIntervalMs = 350;

    // dy: logical pixels, positive when the wheel scrolls down.
    int feed(double dy, qint64 timestampMs);
    void reset();

    double travel() const { return m_travel; }

private:
    double m_travel = 0.0;
    qint64 m_lastAt = 0;
    std::optional<qint64> m_turnAt;
};

// One trackpad gesture turns at most one leaf: once its pan reaches 70 pixels vertically and
// is at least 1.5 times its sideways pan. Fingers moving down turn back, up turn forward. A
// pinch (scale off 1 by more than 0.02) never turns.
class TrackpadPageTurner
{
public:
    static constexpr double kTurnPan = 70.0;
    static constexpr double kVerticalDominance = 1.5;
    static constexpr double kPinchTolerance = 0.02;

    void start();
    // pan: the gesture's total pan since its start; scale: its scale since its start.
    int update(double panDx, double panDy, double scale);
    bool turned() const { return m_turned; }

private:
    bool m_turned = false;
};

} // namespace sq
