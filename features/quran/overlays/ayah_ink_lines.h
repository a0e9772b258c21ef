#pragma once

// An ayah's ink on one printed page reduced to one rectangle per printed line, in the
// caller's pixel space. Pure functions without state or cache: every overlay recomputes them
// on each paint.

#include "data/mushaf_geometry/libyan_mushaf_map.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <optional>

namespace sq {

// The line rectangles, top to bottom, of the ayah's text on `page` (1-based), with the page
// image mapped onto `pageRect`. Marker and hit segments are left out; a segment of any other
// kind counts as text. Empty when the ayah has no text on the page.
QList<QRectF> mergedInkLineRectsForLibyanAyah(const LibyanAyahRegion& region, const QRectF& pageRect,
                                              int page);

// The vertical inset of one segment's box: 18 % of its height at each edge, at most 8.
QRectF insetAyahInkRect(const QRectF& rect);

// Merges inset boxes into lines: empty boxes dropped, sorted by top then left, each box
// joining the line opened last when their vertical ranges overlap or touch (the line grows
// to the union), else opening a new line.
QList<QRectF> mergeAyahLineRects(QList<QRectF> boxes);

// The first line holding y (ends included), else the nearest one (the upper on a tie); none
// for an empty list.
std::optional<QRectF> mergedLineRectContainingOrNearestDy(const QList<QRectF>& lines, double y);

// The rectangle with its height multiplied by `factor` about its vertical centre.
QRectF stretchRectVertically(const QRectF& rect, double factor);

// Every ayah wash stretches its lines by this factor.
inline constexpr double kWashStretch = 1.75;

} // namespace sq
