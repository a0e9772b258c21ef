#pragma once

// A blurred fill for the cards' halos: QPainter has no blurred brush, so the shape is painted
// as an alpha mask at the device's own resolution, within its box grown by the blur's reach,
// blurred, and drawn tinted.

#include <QtCore/QRectF>
#include <QtGui/QColor>

#include <functional>

class QPainter;

namespace sq {

// Paints what `draw` fills (in the painter's coordinates, inside `bounds`) in `colour` through a
// Gaussian blur of the given radius (sigma = 0.57735 r + 0.5, in the painter's units). A
// radius of 0 or less fills it unblurred. Nothing is drawn past the device's edges.
void paintBlurredShape(QPainter& painter, const QRectF& bounds, const std::function<void(QPainter&)>& draw,
                       const QColor& colour, double blurRadius);

} // namespace sq
