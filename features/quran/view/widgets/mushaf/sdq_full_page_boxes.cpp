/*
 * Computes the rectangle a page is drawn in, in two passes that share one ratio of vertical to
 * horizontal scale. The first fits the layout into the text body's rectangle; the second takes
 * that result and enlarges it outward from the spine. Both return a rectangle without area
 * unchanged and keep no state between calls.
 */
#include "features/quran/view/widgets/mushaf/sdq_full_page_boxes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sq {

namespace {

constexpr double kBodyWidth = SdqPagePlacement::kBodyWidth;
constexpr double kBodyHeight = SdqPagePlacement::kBodyHeight;
// The text body's width over the frame canvas's.
constexpr double kBodyOverCanvas = 3904.0 / 5220.0;

// A scale limit; a divisor of zero or less (odd tables, a cut beyond the text) sets none.
double boxLimit(double room, double extent)
{
    // Infinity drops out of the std::min calls below, so an absent limit cannot decide the scale.
    return extent > 0 && std::isfinite(extent) ? room / extent : std::numeric_limits<double>::infinity();
}

} // namespace

QRectF sdqFullPageBox(const QRectF& r, const QSizeF& layoutSize, bool odd, std::optional<double> anchor, double room)
{
    if (!(r.left() < r.right()) || !(r.top() < r.bottom()))
        return r;
    room = std::max(room, 0.0);
    const double w = layoutSize.width(), h = layoutSize.height();
    double k = (r.width() + 2 * room) / w;
    // How much more the body is stretched vertically than horizontally; 1 when it keeps its
    // proportions.
    const double aspect = (r.height() / kBodyHeight) / (r.width() / kBodyWidth);
    k = std::min(k, r.height() / (h * aspect));
    const double top = r.top() + (r.height() - h * k * aspect) / 2;
    double left = r.left() + (r.width() - w * k) / 2;
    // An odd leaf starts at the anchor, an even one ends there.
    if (anchor)
        left = odd ? *anchor : *anchor - w * k;
    return QRectF(QPointF(left, top), QPointF(left + w * k, top + h * k * aspect));
}

QRectF sdqSpreadFullPageBox(const SdqSpreadBoxInputs& in)
{
    const QRectF& box = in.box;
    if (!(box.left() < box.right()) || !(box.top() < box.bottom()))
        return box;
    const double w = in.layoutSize.width(), h = in.layoutSize.height();
    const double k0 = box.width() / w;
    const double aspect = (box.height() / h) / k0;
    const SdqExtent& band = in.band;
    const SdqExtent& safe = in.safe;
    const SdqTextSpan& span = in.span;
    // Together these four limits keep low <= high below: each lower bound for top must stay under
    // each upper one.
    const double v = std::min({boxLimit(band.bottom - band.top, span.bottom - span.top),
                               boxLimit(safe.bottom - safe.top, h), boxLimit(safe.bottom - band.top, h - span.top),
                               boxLimit(band.bottom - safe.top, span.bottom)});
    // The first limit is the body's own scale: when k0 is not the smaller, a bodyWidth of 390.4
    // gives 390.4 / 3904 = 0.1.
    const double k = std::min({std::min(k0, in.bodyWidth / 5220.0) / kBodyOverCanvas,
                               std::abs(in.outerLimit - in.spineX) / w, boxLimit(std::abs(in.outerEdge - in.spineX), in.reach),
                               v / aspect});
    // Negated so that a NaN scale also keeps the box; the factor ignores growth that is mere
    // rounding.
    if (!(k > k0 * 1.000001))
        return box;
    const double vs = k * aspect;
    const double low = std::max(band.top - span.top * vs, safe.top);
    const double high = std::min(band.bottom - span.bottom * vs, safe.bottom - h * vs);
    const double centred = (band.top + band.bottom) / 2 - (span.top + span.bottom) / 2 * vs;
    // std::clamp is undefined when low exceeds high, which rounding can cause at the limiting
    // scale.
    const double top = low <= high ? std::clamp(centred, low, high) : low;
    const double left = in.odd ? in.spineX : in.spineX - w * k;
    return QRectF(QPointF(left, top), QPointF(left + w * k, top + h * vs));
}

} // namespace sq
