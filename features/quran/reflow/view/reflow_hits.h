#pragma once

// Which word of a laid-out row lies under a point, and where an ayah runs along a row, in the
// row's own units (x from its left edge, y from the top of its slice). Pure: the view maps its
// pointer and its rectangles through the scroll and scale.

#include "packages/mushaf_reflow/reflow_layout.h"

#include <QtCore/QRectF>

namespace sq {

// How far from its box a word still takes a point (horizontal and vertical distances added),
// in page units: about a third of a printed line.
constexpr double kReflowHitReach = 0.3 * 353;

// The placed index of the word nearest the point, or -1 when the row has no word within reach.
// Of boxes holding the point the smaller wins; on equal distances the earlier in the row.
int reflowHitIndex(const ReflowRow& row, double x, double y);

// The union of the boxes of the ayah's words and roundel in the row, or an empty rectangle.
QRectF reflowAyahBox(const ReflowRow& row, int ayah);

// The row's first word of the ayah (a placed index), or -1.
int reflowFirstWordOf(const ReflowRow& row, int ayah);

} // namespace sq
