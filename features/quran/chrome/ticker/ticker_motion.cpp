/*
 * Moves one number along a spring, settle, ease or linear curve. A start method records the
 * current value, the target and the start time; advanceTo() then computes the value from the
 * elapsed time alone, without summing frame steps, and returns to None at the end. velocityAt() is
 * the derivative of the same curve, so the two must be changed together.
 */
#include "features/quran/chrome/ticker/ticker_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sq {

namespace {

constexpr double kSettleDone = 0.01;

double easeOutCubic(double t)
{
    const double u = 1 - t;
    return 1 - u * u * u;
}

} // namespace

TickerMotion::Spring TickerMotion::springFor(double durationSeconds, double bounce)
{
    Spring s;
    s.mass = 1;
    // The duration is the undamped period and must not be zero, and the damping ratio comes out as
    // 1 - bounce. For 0.5 s and bounce 0, stiffness is about 157.9 and damping about 25.1, which
    // is critical damping.
    s.stiffness = 4 * std::numbers::pi * std::numbers::pi / (durationSeconds * durationSeconds);
    s.damping = (1 - bounce) * 2 * std::sqrt(s.stiffness);
    return s;
}

void TickerMotion::set(double v)
{
    m_kind = Kind::None;
    m_value = v;
}

void TickerMotion::begin(Kind kind, double to, qint64 t0)
{
    m_kind = kind;
    // The start is the value last evaluated. To interrupt a running animation without a jump,
    // advance it to t0 first.
    m_from = m_value;
    m_to = to;
    m_t0 = t0;
}

void TickerMotion::startSpring(double velocity, double to, const Spring& spring, qint64 t0)
{
    begin(Kind::Spring, to, t0);
    m_v0 = velocity;
    m_spring = spring;
}

void TickerMotion::startSettle(double to, double tauSeconds, qint64 t0)
{
    begin(Kind::Settle, to, t0);
    m_tau = tauSeconds;
}

void TickerMotion::startEase(double to, qint64 durationMs, qint64 t0)
{
    begin(Kind::Ease, to, t0);
    // At least 1 ms, because the duration is a divisor in advanceTo() and velocityAt().
    m_duration = std::max<qint64>(durationMs, 1);
}

void TickerMotion::startLinear(double to, qint64 durationMs, qint64 t0)
{
    startEase(to, durationMs, t0);
    m_kind = Kind::Linear;
}

// The spring's distance from its end, y'' + (c/m) y' + (k/m) y = 0 from y(0) = from − to,
// y'(0) = v0, in each of its three damping regimes.
double TickerMotion::offsetAt(double t) const
{
    const double y0 = m_from - m_to;
    const double w0 = std::sqrt(m_spring.stiffness / m_spring.mass);
    const double zeta = m_spring.damping / (2 * std::sqrt(m_spring.stiffness * m_spring.mass));
    // The narrow band around 1 goes to the critical formula, since wd here and r1 - r2 below
    // shrink to zero there and would be divided by.
    if (zeta < 1 - 1e-9) {
        const double a = zeta * w0;
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        const double c = (m_v0 + a * y0) / wd;
        return std::exp(-a * t) * (y0 * std::cos(wd * t) + c * std::sin(wd * t));
    }
    if (zeta <= 1 + 1e-9)
        return (y0 + (m_v0 + w0 * y0) * t) * std::exp(-w0 * t);
    const double root = w0 * std::sqrt(zeta * zeta - 1);
    const double r1 = -zeta * w0 + root;
    const double r2 = -zeta * w0 - root;
    const double a = (m_v0 - r2 * y0) / (r1 - r2);
    return a * std::exp(r1 * t) + (y0 - a) * std::exp(r2 * t);
}

double TickerMotion::offsetVelocityAt(double t) const
{
    const double y0 = m_from - m_to;
    const double w0 = std::sqrt(m_spring.stiffness / m_spring.mass);
    const double zeta = m_spring.damping / (2 * std::sqrt(m_spring.stiffness * m_spring.mass));
    if (zeta < 1 - 1e-9) {
        const double a = zeta * w0;
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        const double c = (m_v0 + a * y0) / wd;
        const double e = std::exp(-a * t);
        // Product rule on offsetAt(): the first part comes from the decaying exponential, the
        // second from the oscillation.
        return e * (-a * (y0 * std::cos(wd * t) + c * std::sin(wd * t))
                    + (-y0 * wd * std::sin(wd * t) + c * wd * std::cos(wd * t)));
    }
    if (zeta <= 1 + 1e-9) {
        const double b = m_v0 + w0 * y0;
        return (b - w0 * (y0 + b * t)) * std::exp(-w0 * t);
    }
    const double root = w0 * std::sqrt(zeta * zeta - 1);
    const double r1 = -zeta * w0 + root;
    const double r2 = -zeta * w0 - root;
    const double a = (m_v0 - r2 * y0) / (r1 - r2);
    return a * r1 * std::exp(r1 * t) + (y0 - a) * r2 * std::exp(r2 * t);
}

double TickerMotion::velocityAt(qint64 t) const
{
    const double s = std::max<qint64>(t - m_t0, 0) / 1000.0;
    switch (m_kind) {
    case Kind::None:
        return 0;
    case Kind::Spring:
        return offsetVelocityAt(s);
    case Kind::Settle:
        return -(m_from - m_to) * std::exp(-s / m_tau) / m_tau;
    case Kind::Ease: {
        const double u = std::clamp(double(t - m_t0) / double(m_duration), 0.0, 1.0);
        // The derivative of the cubic ease, scaled from milliseconds to seconds. From 0 to 10 over
        // 200 ms it starts at 150 units per second and falls to 0.
        return (m_to - m_from) * 3 * (1 - u) * (1 - u) * 1000.0 / double(m_duration);
    }
    case Kind::Linear:
        return (m_to - m_from) * 1000.0 / double(m_duration);
    }
    return 0;
}

bool TickerMotion::advanceTo(qint64 t)
{
    const double s = std::max<qint64>(t - m_t0, 0) / 1000.0;
    bool done = false;
    switch (m_kind) {
    case Kind::None:
        return false;
    case Kind::Spring: {
        const double y = offsetAt(s);
        m_value = m_to + y;
        // Both limits must hold: a bouncing spring passes through its end at full speed, and at a
        // turning point it is still but away from the end.
        done = std::abs(y) < m_spring.distanceTolerance
            && std::abs(offsetVelocityAt(s)) < m_spring.velocityTolerance;
        break;
    }
    case Kind::Settle: {
        const double y = (m_from - m_to) * std::exp(-s / m_tau);
        m_value = m_to + y;
        done = std::abs(y) < kSettleDone;
        break;
    }
    case Kind::Ease:
    case Kind::Linear: {
        const double u = std::clamp(double(t - m_t0) / double(m_duration), 0.0, 1.0);
        m_value = m_from + (m_to - m_from) * (m_kind == Kind::Ease ? easeOutCubic(u) : u);
        done = u >= 1;
        break;
    }
    }
    if (done) {
        // Snapping removes the remainder within the tolerance, so value() equals end() exactly
        // once this returns true.
        m_value = m_to;
        m_kind = Kind::None;
    }
    return done;
}

} // namespace sq
