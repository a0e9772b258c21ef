#pragma once

// A damped spring carrying a value from a start to an end, solved in closed form (so a frame
// that comes late lands where the spring would be, not where a step would have taken it).
// Time in seconds from the spring's release. The reciters grid drives its tiles and its drop
// with it on the Clock's time: Qt's own SpringAnimation takes other parameters (a maximum
// velocity and an epsilon) and follows the animation timer, not a clock tests move.

namespace sq {

struct SpringDescription
{
    double mass = 1;
    double stiffness = 100;
    double damping = 20;

    // damping = ratio · 2·√(mass·stiffness).
    static SpringDescription withDampingRatio(double mass, double stiffness, double ratio);
};

class SpringSimulation
{
public:
    // Distances and speeds under these count as at rest.
    static constexpr double kTolerance = 1e-3;

    SpringSimulation(const SpringDescription& spring, double start, double end, double velocity);

    double x(double seconds) const;
    double dx(double seconds) const;
    // At rest on its end: near it and nearly still.
    bool isDone(double seconds) const;
    double end() const { return m_end; }

private:
    enum class Kind { critical, over, under };
    Kind m_kind = Kind::under;
    double m_end = 0;
    // Displacement e(t) = x(t) − end, with these constants of its solution.
    double m_r1 = 0;
    double m_r2 = 0;
    double m_c1 = 0;
    double m_c2 = 0;
};

} // namespace sq
