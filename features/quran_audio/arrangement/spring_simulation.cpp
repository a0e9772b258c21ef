/*
 * Solves the damped spring's equation once, in the constructor, and afterwards just evaluates the
 * solution. The sign of the discriminant picks one of three forms, and the four constants mean
 * different things in each, so the constructor, x() and dx() have to change together. Nothing is
 * stepped, so times may be asked for in any order.
 */
#include "features/quran_audio/arrangement/spring_simulation.h"

#include <cmath>

namespace sq {

SpringDescription SpringDescription::withDampingRatio(double mass, double stiffness, double ratio)
{
    return {mass, stiffness, ratio * 2.0 * std::sqrt(mass * stiffness)};
}

SpringSimulation::SpringSimulation(const SpringDescription& spring, double start, double end, double velocity)
    : m_end(end)
{
    const double e0 = start - end;
    const double cmk = spring.damping * spring.damping - 4 * spring.mass * spring.stiffness;
    // The other two forms divide by m_r2 − m_r1 or by m_r2, both of which would be zero here. Mass
    // 1, stiffness 100 and damping 20 give 400 − 400 = 0.
    if (cmk == 0) {
        // e(t) = (c1 + c2·t)·e^(r·t)
        m_kind = Kind::critical;
        m_r1 = -spring.damping / (2 * spring.mass);
        m_c1 = e0;
        // Follows from e'(0) = r·c1 + c2 = velocity. From 0 to 1 at rest with r = −10: e0 = −1 and
        // c2 = −10.
        m_c2 = velocity - m_r1 * e0;
    } else if (cmk > 0) {
        // e(t) = c1·e^(r1·t) + c2·e^(r2·t)
        m_kind = Kind::over;
        m_r1 = (-spring.damping - std::sqrt(cmk)) / (2 * spring.mass);
        m_r2 = (-spring.damping + std::sqrt(cmk)) / (2 * spring.mass);
        m_c2 = (velocity - m_r1 * e0) / (m_r2 - m_r1);
        m_c1 = e0 - m_c2;
    } else {
        // e(t) = e^(r·t)·(c1·cos(w·t) + c2·sin(w·t)), r1 = r, r2 = w
        m_kind = Kind::under;
        m_r1 = -spring.damping / (2 * spring.mass);
        m_r2 = std::sqrt(-cmk) / (2 * spring.mass);
        m_c1 = e0;
        m_c2 = (velocity - m_r1 * e0) / m_r2;
    }
}

double SpringSimulation::x(double t) const
{
    switch (m_kind) {
    case Kind::critical:
        return m_end + (m_c1 + m_c2 * t) * std::exp(m_r1 * t);
    case Kind::over:
        return m_end + m_c1 * std::exp(m_r1 * t) + m_c2 * std::exp(m_r2 * t);
    case Kind::under:
        return m_end + std::exp(m_r1 * t) * (m_c1 * std::cos(m_r2 * t) + m_c2 * std::sin(m_r2 * t));
    }
    return m_end;
}

double SpringSimulation::dx(double t) const
{
    switch (m_kind) {
    case Kind::critical: {
        const double power = std::exp(m_r1 * t);
        return m_r1 * (m_c1 + m_c2 * t) * power + m_c2 * power;
    }
    case Kind::over:
        return m_c1 * m_r1 * std::exp(m_r1 * t) + m_c2 * m_r2 * std::exp(m_r2 * t);
    case Kind::under: {
        const double power = std::exp(m_r1 * t);
        const double cosine = std::cos(m_r2 * t);
        const double sine = std::sin(m_r2 * t);
        return power * (m_c2 * m_r2 * cosine - m_c1 * m_r2 * sine) + m_r1 * power * (m_c2 * sine + m_c1 * cosine);
    }
    }
    return 0;
}

bool SpringSimulation::isDone(double t) const
{
    // Both tests are needed: an underdamped spring crosses its end at speed, and stands still for
    // an instant at each turning point away from it.
    return std::abs(x(t) - m_end) < kTolerance && std::abs(dx(t)) < kTolerance;
}

} // namespace sq
