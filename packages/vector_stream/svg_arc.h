#pragma once

#include <QtCore/QPointF>

#include <functional>

namespace sq {

// Receives one cubic Bézier segment (two control points and the end point).
using CubicSink = std::function<void(QPointF c1, QPointF c2, QPointF end)>;

// Converts an SVG elliptical arc from `from` to `to` into cubic segments of at most 90°, by
// the endpoint-to-centre conversion of SVG (radii too small for the chord are scaled up, a
// zero radius is a straight line). The segments are handed to `cubic` in order; an arc whose
// end points coincide yields nothing.
void svgArcToCubics(QPointF from, double rx, double ry, double rotationDegrees, bool largeArc,
                    bool sweep, QPointF to, const CubicSink& cubic);

} // namespace sq
