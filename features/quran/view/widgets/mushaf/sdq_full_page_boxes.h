#pragma once

// Where a leaf draws its whole printed page at frame amount 1 (the geometry's fullRect):
// fitted into the rectangle its text body fills at frame amount 0, then, for the narrow
// leaves of a two-page spread, enlarged as far as the screen allows. Pure functions.

#include "features/quran/view/widgets/mushaf/sdq_full_page_data.h"

#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <optional>

namespace sq {

// A vertical extent, page space.
struct SdqExtent
{
    double top = 0;
    double bottom = 0;
};

// The layout (w by h) fitted into the body rectangle, its vertical scale following the body's
// own; centred, or growing away from the spine at `anchor` (a spread's spine x). `room` is
// extra width the page may take on each side. An empty body rectangle comes back unchanged.
QRectF sdqFullPageBox(const QRectF& bodyRect, const QSizeF& layoutSize, bool odd, std::optional<double> anchor,
                      double room = 0);

struct SdqSpreadBoxInputs
{
    QRectF box;         // sdqFullPageBox of the leaf, anchored at the spine
    QSizeF layoutSize;  // w by 7291
    SdqExtent safe;     // the view inside the safe-area margins
    bool odd = true;
    SdqExtent band;     // where the text block may stand: the insets less the chrome bands
    SdqTextSpan span;   // the table's text span, canvas units
    double bodyWidth = 0;
    double outerLimit = 0; // the x the page may not pass on its outer side
    double spineX = 0;
    double outerEdge = 0;  // the x the text may not pass on its outer side
    double reach = 0;      // the side's text reach less the layout's cut at the spine
};

// The spread leaf's box grown as far as the band, the safe extent, the outer limits and the
// body's own scale allow; it only ever grows.
QRectF sdqSpreadFullPageBox(const SdqSpreadBoxInputs& in);

} // namespace sq
