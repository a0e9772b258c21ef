#pragma once

#include <QtCore/QtGlobal>

namespace sq {

// A value moved by one animation at a time, evaluated in closed form at clock time, so the
// value at a moment is the same however often frames come. Kinds: a damped spring, an
// exponential settle, an ease-out over a fixed duration, a linear run. Times in ms.
class TickerMotion
{
public:
    enum class Kind { None, Spring, Settle, Ease, Linear };

    struct Spring
    {
        double mass = 1;
        double stiffness = 100;
        double damping = 20;
        // Done when within this distance of the end and slower than this velocity.
        double distanceTolerance = 0.002;
        double velocityTolerance = 0.02;
    };

    explicit TickerMotion(double value = 0)
        : m_value(value)
    {
    }

    double value() const { return m_value; }
    Kind kind() const { return m_kind; }
    bool isAnimating() const { return m_kind != Kind::None; }
    double end() const { return m_to; }
    double settleTau() const { return m_tau; }

    // Velocity in units per second at time t (0 while still).
    double velocityAt(qint64 t) const;
    // Stops where it stands and takes v.
    void set(double v);
    // Stops at the value last evaluated.
    void stop() { m_kind = Kind::None; }

    void startSpring(double velocity, double to, const Spring& spring, qint64 t0);
    // value(t) = to + (from − to)·e^(−t/τ); done under 0.01 from the end.
    void startSettle(double to, double tauSeconds, qint64 t0);
    void startEase(double to, qint64 durationMs, qint64 t0);
    void startLinear(double to, qint64 durationMs, qint64 t0);

    // Evaluates at t. True when the animation completed there (the value is then its end).
    bool advanceTo(qint64 t);

    // Spring stiffness and damping for a duration and bounce (mass 1).
    static Spring springFor(double durationSeconds, double bounce);

private:
    void begin(Kind kind, double to, qint64 t0);
    double offsetAt(double seconds) const;
    double offsetVelocityAt(double seconds) const;

    Kind m_kind = Kind::None;
    double m_value;
    double m_from = 0;
    double m_to = 0;
    double m_v0 = 0;
    double m_tau = 0;
    qint64 m_t0 = 0;
    qint64 m_duration = 0;
    Spring m_spring;
};

} // namespace sq
