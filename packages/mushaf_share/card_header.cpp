/*
 * Cuts a page's header out of its vector artwork: contours whose bounds touch the box are copied
 * whole, in page units, into one painter path per source path, and background paths or paths with
 * nothing there are left out.
 */
#include "packages/mushaf_share/card_subject.h"

#include "packages/mushaf_share/path_data.h"

namespace sq {

MushafCardHeader MushafCardHeader::fromArtwork(const MushafSvgDocument& artwork, QRectF box)
{
    MushafCardHeader header;
    header.box = box;
    header.pageSize = artwork.size;
    const double w = artwork.size.width();
    const double h = artwork.size.height();
    const double left = box.left() * w;
    const double right = box.right() * w;
    const double top = box.top() * h;
    const double bottom = box.bottom() * h;
    for (const MushafSvgPath& source : artwork.paths) {
        if (source.role == MushafLayerRole::background)
            continue;
        QPainterPath path;
        path.setFillRule(source.evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
        bool any = false;
        try {
            for (const MushafSubpath& contour : splitContours(source.d)) {
                // The box came in as fractions of the page: on a page 1000 wide a left of 0.1
                // becomes 100, so a contour ending at 99 is dropped and one ending at 100 stays.
                if (contour.right < left || contour.left > right || contour.bottom < top || contour.top > bottom)
                    continue;
                writeSubpath(source.d, contour.start, contour.end, contour.relative, path, contour.startX,
                             contour.startY, 0, 0, 1, 1);
                any = true;
            }
        } catch (...) {
            // Drops this source path, with whatever was already gathered from it, and goes on with
            // the next.
            continue;
        }
        if (any)
            header.paths.append({source.literal, path, source.role});
    }
    return header;
}

} // namespace sq
