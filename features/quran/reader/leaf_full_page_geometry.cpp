/*
 * Works out the full-page box for one leaf: the placement and image rectangle must exist first,
 * then a fitting rectangle and a frame layout are chosen and turned into a box. A single page may
 * be widened or moved to its spine side, while a spread has its first box replaced by one fitted
 * between the bars and the spine. The result is compared with the previous geometry last, because
 * the caller gets the same shared pointer back when nothing moved.
 */
#include "features/quran/reader/leaf_full_page_geometry.h"

#include "features/quran/chrome/reader_chrome_metrics.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_boxes.h"

#include <algorithm>

namespace sq {

namespace LeafFullPage {

SdqFullPageGeometryPtr compute(const Inputs& in, const SdqFullPageData& data, const SdqFullPageGeometryPtr& previous)
{
    const int page = in.leaf.page;
    const std::optional<SdqPagePlacement> placement = data.placementOf(page);
    const QRectF& image = in.imageRect;
    // The comparisons are negated so that a NaN edge is turned away along with an empty or
    // inverted rectangle.
    if (!placement || !(image.left() < image.right()) || !(image.top() < image.bottom()))
        return nullptr;
    const bool odd = page % 2 == 1;
    const bool spread = in.leaf.twoPageSpread;
    const QSizeF size = in.leaf.size;
    const QMarginsF& insets = in.insets;
    const QMarginsF& safe = in.leaf.safeArea;
    const ReaderChromeWindow window{in.leaf.window, safe};

    // The opening pages fit as a table page of the same leaf would.
    const QRectF r = placement->framed ? image : PageLeafGeometry::imageRect(in.leaf, insets, kOpeningFitAspect);
    // The spine is the left edge of an odd page and the right edge of an even one.
    const double spineX = odd ? 0.0 : size.width();
    const SdqFrameLayout layout = placement->framed ? SdqFrameLayout::of(placement->odd, spread) : SdqFrameLayout::plain();

    // A single page on a tablet may widen into the free side margins, up to the smaller one.
    double room = 0;
    const double margin = tabletMushafHorizontalMargin(window);
    if (PageLeafGeometry::isTablet(in.leaf) && layout.isSinglePage()) {
        // With a leaf 1000 wide, r from 200 to 780, insets of 50, no safe area and a margin of 40,
        // the left side has 200 - 40 = 160 free and the right 1000 - 40 - 780 = 180, so room is
        // 160. A negative result becomes 0.
        room = std::max(0.0, std::min(r.left() - std::min(insets.left(), safe.left() + margin),
                                      size.width() - std::min(insets.right(), safe.right() + margin) - r.right()));
    }
    const std::optional<double> anchor = spread ? std::optional<double>(spineX) : std::nullopt;
    QRectF box = sdqFullPageBox(r, layout.size(), odd, anchor, room);
    // On a leaf 1000 wide, a box of 950 leaves 50, within the limit of 60, and is anchored at the
    // spine.
    if (in.turnsSideways && !layout.isSinglePage() && !spread && size.width() - box.width() <= 0.06 * size.width())
        box = sdqFullPageBox(r, layout.size(), odd, spineX, 0);
    if (spread) {
        const MushafPortraitOverlayBands bands = mushafPortraitOverlayBands(window, in.leaf.pageChromeEnabled);
        SdqSpreadBoxInputs s;
        s.box = box;
        s.layoutSize = layout.size();
        s.safe = SdqExtent{safe.top(), size.height() - safe.bottom()};
        s.odd = odd;
        s.band = SdqExtent{insets.top() + bands.top, size.height() - insets.bottom() - bands.bottom};
        s.span = data.textSpan();
        s.bodyWidth = r.width();
        s.outerLimit = odd ? size.width() - std::min(insets.right(), safe.right() + margin)
                           : std::min(insets.left(), safe.left() + margin);
        s.spineX = spineX;
        s.outerEdge = odd ? size.width() - insets.right() : insets.left();
        // The reach is counted from the layout's own outer side, so the strip of canvas beyond it
        // is subtracted: on an even page with a canvas of 1000 and layout.right() at 940, that is
        // 60.
        s.reach = data.textReach(odd) - (odd ? layout.left() : data.canvas().width() - layout.right());
        box = sdqSpreadFullPageBox(s);
    }

    // The spine is compared too: it is empty for a single page, so switching to or from a spread
    // builds a new geometry even if the box is equal.
    if (previous && previous->placement() == *placement && previous->layout() == layout && previous->bodyRect() == image
        && previous->fullRect() == box && previous->spineX() == anchor)
        return previous;
    if (!spread)
        return std::make_shared<const SdqFullPageGeometry>(image, layout, box, *placement);
    // Page 3 faces page 4 and page 4 faces page 3. The facing placement may be empty and is passed
    // on as such.
    const std::optional<SdqPagePlacement> facing = data.placementOf(odd ? page + 1 : page - 1);
    return std::make_shared<const SdqFullPageGeometry>(image, layout, box, *placement, spineX,
                                                       sdqSpreadStart(*placement, facing, image));
}

} // namespace LeafFullPage

} // namespace sq
