#pragma once

#include <QtCore/QMarginsF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

namespace sq {

// Where a printed page fits in a leaf, and whether a window is wide enough for two pages
// side by side. Pure; insets are the leaf's (left, top, right, bottom) margins, bands the
// heights the page chrome overlays at the top and the bottom.
namespace MushafPageFit {

// The page art's width over its height (3904 / 5504).
inline constexpr double kPageArtAspect = 0.7093023255813954;
// A height-fitted page is never wider than this.
inline constexpr double kMaxPageWidth = 1100.0;
// Each page of a spread must be at least this share of a lone page's width.
inline constexpr double kSpreadWidthShare = 0.85;

// A spread is preferred when each of its two pages (the width less twice the gutter, halved)
// is at least 85 % as wide as a lone page would be; false when no room is left.
bool prefersSpread(QSizeF size, QMarginsF insets, double reserve, double gutter);

// The stretch of a width-first page: 0.99 × the spare height ratio between the bands,
// clamped to 1..maxStretch; 1 when the page is taller than the room (it keeps its height).
double computeVerticalScale(QMarginsF insets, QSizeF size, double bottomBand, double maxStretch, double aspect,
                            double topBand);

// A page as wide as the leaf between its insets, centred in the room between the bands,
// verticalScale times its natural height.
QRectF widthFirstVerticalStretch(QSizeF size, QMarginsF insets, double aspect, double bottomBand, double topBand,
                                 double verticalScale);

// A page that fits whole between the bands, at most 1100 wide; align -1 hugs the left (less
// the gutter), +1 the right, 0 centres.
QRectF containedPage(QSizeF size, QMarginsF insets, double aspect, double bottomBand, double topBand,
                     double align = 0, double gutter = 0);

} // namespace MushafPageFit
} // namespace sq
