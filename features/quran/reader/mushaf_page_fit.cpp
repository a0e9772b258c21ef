/*
 * Works out page rectangles and stretch from a leaf's size, margins and chrome bands, in the
 * leaf's own coordinates. Both rectangle functions start from the two floored room helpers and
 * centre the page vertically between the bands, while the spread test refuses a leaf with no room
 * instead of flooring it.
 */
#include "features/quran/reader/mushaf_page_fit.h"

#include <algorithm>

namespace sq::MushafPageFit {

namespace {

// Every length has a floor of 1, so no room gives a one-unit page rather than a division
// by zero.
double roomWidth(QSizeF size, QMarginsF insets)
{
    return std::max(1.0, size.width() - insets.left() - insets.right());
}

double roomBetweenBands(QSizeF size, QMarginsF insets, double bottomBand, double topBand)
{
    return std::max(1.0, size.height() - insets.bottom() - bottomBand - (insets.top() + topBand));
}

} // namespace

bool prefersSpread(QSizeF size, QMarginsF insets, double reserve, double gutter)
{
    const double w = size.width() - insets.left() - insets.right();
    // Written as a negated test so that a NaN width is refused along with zero and negative ones.
    if (!(w > 0))
        return false;
    const double h = size.height() - insets.top() - insets.bottom() - reserve;
    if (!(h > 0))
        return false;
    // A 600 × 800 leaf without margins, reserve or gutter gives a lone page of 567.4 and a half of
    // 300, under the 482.3 needed, so no spread; at 1000 × 700 both are 496.5, so a spread.
    const double fitWidth = std::min(h * kPageArtAspect, kMaxPageWidth);
    const double single = std::min(w, fitWidth);
    const double half = std::min((w - 2.0 * gutter) / 2.0, fitWidth);
    return half >= kSpreadWidthShare * single;
}

double computeVerticalScale(QMarginsF insets, QSizeF size, double bottomBand, double maxStretch, double aspect,
                            double topBand)
{
    const double w = roomWidth(size, insets);
    const double h = std::max(1.0, size.height() - insets.top() - insets.bottom());
    const double natural = w / aspect;
    const double f = std::max(1.0, h - topBand - bottomBand) / natural;
    // With a natural height of 571 and 720 between the bands, f is 1.26 and the result 1.247, or
    // 1.2 if maxStretch is 1.2. The upper bound is raised to at least 1 because std::clamp
    // requires it not to be below the lower one.
    if (f >= 1.0)
        return std::clamp(0.99 * f, 1.0, std::max(1.0, maxStretch));
    return 1.0;
}

QRectF widthFirstVerticalStretch(QSizeF size, QMarginsF insets, double aspect, double bottomBand, double topBand,
                                 double verticalScale)
{
    const double w = roomWidth(size, insets);
    const double avail = roomBetweenBands(size, insets, bottomBand, topBand);
    const double h = w / aspect * verticalScale;
    // The page is centred on the room, so one taller than the room overhangs both bands equally.
    const QPointF centre(insets.left() + w / 2.0, insets.top() + topBand + avail / 2.0);
    return QRectF(centre.x() - w / 2.0, centre.y() - h / 2.0, w, h);
}

QRectF containedPage(QSizeF size, QMarginsF insets, double aspect, double bottomBand, double topBand, double align,
                     double gutter)
{
    const double w = roomWidth(size, insets);
    const double avail = roomBetweenBands(size, insets, bottomBand, topBand);
    // The third term is the width at which the page's height just fills the room between the
    // bands.
    const double e = std::min({w, kMaxPageWidth, avail * aspect});
    const double slack = std::max(0.0, w - e);
    const double a = std::clamp(align, -1.0, 1.0);
    // With 100 of slack and a gutter of 10, align -1 gives 10, 0 gives 50 and +1 gives 90. The
    // clamp keeps the page inside the room when the slack is smaller than the gutter.
    const double offset = std::clamp((1.0 + a) * slack / 2.0 - gutter * a, 0.0, slack);
    const double height = e / aspect;
    return QRectF(insets.left() + offset, insets.top() + topBand + (avail - height) / 2.0, e, height);
}

} // namespace sq::MushafPageFit
