#pragma once

// The rounded outline of a highlight: any list of rectangles (an ayah's line rectangles, or
// every ayah of a range) joined into one or a few smooth contours with rounded corners, steps
// where a line is shorter and no seams between lines. Pure; nothing is cached.

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtGui/QPainterPath>

namespace sq {

// One closed clockwise contour per stack of pieces, filled with the winding rule so that the
// path paints the union of its stacks. `bridge` is the fraction of the smaller line height by
// which a vertical gap between lines may be bridged.
QPainterPath roundedHighlightPath(const QList<QRectF>& rects, double bridge = 0);

// The shape of every ayah wash: each line stretched to 1.75 times its height, bridged at 0.5.
QPainterPath washPath(const QList<QRectF>& lines);

// 0.24 of the height, within 3..14.
double highlightCornerRadius(double height);

} // namespace sq
