#pragma once

#include <QtCore/QList>

#include <optional>
#include <utility>

namespace sq::sample_assets {

// Breaks a paragraph of unbreakable units into lines. Widths, the gap between units and the
// line width share one unit. A line is [first, end) of the units; a unit wider than the line
// takes a line of its own.
using LineBreaks = QList<std::pair<int, int>>;

// As many units on each line as fit at the least gap: the fewest lines.
LineBreaks greedyBreaks(const QList<double>& widths, double gap, double lineWidth);

// Exactly `count` lines, the space left on every line but the last spread as evenly as the
// units allow (least sum of squared slack, plus `loneLastCost` when the last line holds one
// unit alone). Nothing when the units cannot make that many lines: fewer than the greedy
// breaking needs, or more lines than units.
std::optional<LineBreaks> balancedBreaks(const QList<double>& widths, double gap, double lineWidth, int count,
                                         double loneLastCost = 0);

// The width of units [first, end) set at the least gap.
double naturalWidth(const QList<double>& widths, double gap, int first, int end);

} // namespace sq::sample_assets
