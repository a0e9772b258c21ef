#pragma once

// The full-page frame geometry of one leaf: from its page's placement, its image rectangle,
// its side and layout (single page or spread) to the SdqFullPageGeometry its frame and body
// layers move by. A pure function of the leaf's last layout; the previous geometry comes
// back unchanged when nothing it depends on moved, so the frame layers keep theirs.

#include "features/quran/reader/page_leaf_geometry.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_data.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_geometry.h"

#include <QtCore/QMarginsF>
#include <QtCore/QRectF>

namespace sq {

namespace LeafFullPage {

struct Inputs
{
    PageLeafGeometry::LeafInputs leaf; // page, size, window, safe area, spread, page chrome
    QMarginsF insets;                  // the leaf's insets of that layout
    QRectF imageRect;                  // where the body is drawn at frame amount 0
    // Outside the continuous scroll: a single page whose box nearly fills the width is
    // anchored at its spine side instead.
    bool turnsSideways = false;
};

// The opening pages fit their frame as a 61/86 page would.
inline constexpr double kOpeningFitAspect = 61.0 / 86.0;

// None without a placement for the page or an image rectangle; `previous` when its
// placement, layout, image rectangle and box are all the same.
SdqFullPageGeometryPtr compute(const Inputs& in, const SdqFullPageData& data, const SdqFullPageGeometryPtr& previous);

} // namespace LeafFullPage

} // namespace sq
