/*
 * Turns one elliptical arc, given by its end points, into cubic segments passed to a callback. The
 * end points are first moved into a frame aligned with the ellipse's axes, where the centre, start
 * angle and signed sweep are found; the sweep is then cut into equal steps, one cubic each. When
 * the ellipse cannot be computed, a single straight cubic still reaches the end point.
 */
#include "packages/vector_stream/svg_arc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sq {

namespace {

// Signed angle from u to v in radians, negative when their cross product is. The clamp keeps
// rounding from pushing the quotient outside acos's domain; a zero vector gives 0.
double signedAngle(double ux, double uy, double vx, double vy)
{
    const double lengths = std::hypot(ux, uy) * std::hypot(vx, vy);
    if (lengths == 0)
        return 0;
    const double a = std::acos(std::clamp((ux * vx + uy * vy) / lengths, -1.0, 1.0));
    return (ux * vy - uy * vx) < 0 ? -a : a;
}

} // namespace

void svgArcToCubics(QPointF from, double rx, double ry, double rotationDegrees, bool largeArc,
                    bool sweep, QPointF to, const CubicSink& cubic)
{
    if (from == to)
        return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 || ry == 0 || !std::isfinite(rx) || !std::isfinite(ry)) {
        cubic(from, to, to);
        return;
    }
    const double phi = rotationDegrees * std::numbers::pi / 180.0;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double dx = (from.x() - to.x()) / 2;
    const double dy = (from.y() - to.y()) / 2;
    const double x1p = cosPhi * dx + sinPhi * dy;
    const double y1p = -sinPhi * dx + cosPhi * dy;

    const double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    // The chord does not fit: with rx = ry = 5 and end points 20 apart, lambda is 4 and both radii
    // double to 10.
    if (lambda > 1) {
        const double s = std::sqrt(lambda);
        rx *= s;
        ry *= s;
    }
    const double p = rx * rx * y1p * y1p;
    const double q = ry * ry * x1p * x1p;
    // After that scaling the numerator may round below zero, hence the max.
    double coef = p + q != 0 ? std::sqrt(std::max(0.0, (rx * rx * ry * ry - p - q) / (p + q))) : 0;
    if (largeArc == sweep)
        coef = -coef;
    const double cxp = coef * rx * y1p / ry;
    const double cyp = -coef * ry * x1p / rx;
    const double cx = cosPhi * cxp - sinPhi * cyp + (from.x() + to.x()) / 2;
    const double cy = sinPhi * cxp + cosPhi * cyp + (from.y() + to.y()) / 2;

    const double theta1 = signedAngle(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry);
    double delta = signedAngle((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry);
    // Turn the way `sweep` asks: -90° with `sweep` set becomes 270°.
    if (!sweep && delta > 0)
        delta -= 2 * std::numbers::pi;
    else if (sweep && delta < 0)
        delta += 2 * std::numbers::pi;
    if (!std::isfinite(theta1) || !std::isfinite(delta) || !std::isfinite(cx) || !std::isfinite(cy)) {
        cubic(from, to, to);
        return;
    }

    // The 1e-9 stops a quarter turn that rounds slightly high from becoming two segments.
    const int segments = std::max(1, int(std::ceil(std::abs(delta) / (std::numbers::pi / 2) - 1e-9)));
    const double step = delta / segments;
    // Control-point distance of a cubic approximating a circular arc of `step` radians.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    auto point = [&](double c, double s) {
        return QPointF(cx + rx * c * cosPhi - ry * s * sinPhi, cy + rx * c * sinPhi + ry * s * cosPhi);
    };
    double angle = theta1;
    double c0 = std::cos(angle), s0 = std::sin(angle);
    for (int i = 0; i < segments; ++i) {
        const double next = angle + step;
        const double c1 = std::cos(next), s1 = std::sin(next);
        const QPointF cp1 = point(c0 - k * s0, s0 + k * c0);
        const QPointF cp2 = point(c1 + k * s1, s1 - k * c1);
        // The last segment ends exactly on the given end point.
        cubic(cp1, cp2, i == segments - 1 ? to : point(c1, s1));
        angle = next;
        c0 = c1;
        s0 = s1;
    }
}

} // namespace sq
