/*
 * Computes where a page's image sits inside its leaf and relates points and rectangles of the leaf
 * to the page. imageRect needs an aspect and insets, which aspectOf and pageInsets supply, and
 * normalizedPoint measures points against the rectangle it gives. These functions keep no state.
 * LeafBodyTransform holds optional maps to and from the text body and returns its input when a map
 * is absent or gives no answer.
 */
#include "features/quran/reader/page_leaf_geometry.h"

#include "core/theme/app_breakpoints.h"
#include "features/quran/reader/mushaf_page_fit.h"
#include "features/quran/chrome/reader_chrome_metrics.h"

#include <algorithm>
#include <cmath>

namespace sq {

namespace PageLeafGeometry {

double defaultAspect(int page)
{
    return page <= 2 ? 80.0 / 117.0 : 61.0 / 86.0;
}

double aspectOf(int page, std::optional<QSizeF> metrics)
{
    // NaN fails the comparisons with zero, but infinity passes them and needs the finite test, or
    // the aspect could come out infinite, zero or NaN.
    if (metrics && metrics->width() > 0 && metrics->height() > 0 && std::isfinite(metrics->width())
        && std::isfinite(metrics->height()))
        return metrics->width() / metrics->height();
    return defaultAspect(page);
}

bool isTablet(const LeafInputs& in)
{
    // Judged by the window and not the leaf, so being half of a spread does not change the class.
    return AppBreakpoints::isTablet(in.window);
}

bool isTabletPortrait(const LeafInputs& in)
{
    return isTablet(in) && in.window.height() >= in.window.width();
}

bool isPhoneLandscape(const LeafInputs& in)
{
    return !isTablet(in) && in.size.width() > in.size.height();
}

QMarginsF pageInsets(const LeafInputs& in)
{
    const QMarginsF& s = in.safeArea;
    if (!isTablet(in))
        return {s.left() + 2, s.top() + 12, s.right() + 2, s.bottom() + 4};
    const ReaderChromeWindow window{in.window, in.safeArea};
    const double m = tabletMushafHorizontalMargin(window);
    const double g = tabletMushafGutterMargin(window);
    double left = s.left() + m;
    double right = s.right() + m;
    // In a spread the gutter margin replaces the whole spine side, safe-area inset included. Page
    // 5 gets g on its left and keeps the inset plus m on its right.
    if (in.twoPageSpread) {
        // The gutter side faces the spine: the odd page's left, the even page's right.
        if (in.page % 2 == 1)
            left = g;
        else
            right = g;
    }
    if (isTabletPortrait(in))
        return {left, 12, right, 4};
    return {left, s.top() + 12, right, s.bottom() + 4};
}

QRectF imageRect(const LeafInputs& in, QMarginsF insets, double aspect)
{
    const QSizeF size = in.size;
    if (in.continuousWidth) {
        const double h = std::max(1.0, size.height() - in.continuousReserve);
        const double stretch = in.continuousStretch > 0 ? in.continuousStretch : 1.0;
        // The narrowest of the slot's width, the room between the side insets and the width whose
        // stretched height still fits h. With an aspect of 0.7, a stretch of 1.25 and h of 1000
        // that last is 560, and 560 / 0.7 * 1.25 is 1000 again. The floor of 1 keeps a cramped
        // leaf from giving an empty rectangle.
        const double c = std::max(1.0, std::min({*in.continuousWidth, size.width() - insets.left() - insets.right(),
                                                 h * aspect / stretch}));
        const double height = c / aspect * stretch;
        return QRectF((size.width() - c) / 2.0, (size.height() - height) / 2.0, c, height);
    }
    const MushafPortraitOverlayBands bands =
        mushafPortraitOverlayBands(ReaderChromeWindow{in.window, in.safeArea}, in.pageChromeEnabled);
    if (!isTablet(in) && !isPhoneLandscape(in)) {
        const double scale = MushafPageFit::computeVerticalScale(insets, size, bands.bottom, kPhoneMaxStretch, aspect,
                                                                 bands.top);
        return MushafPageFit::widthFirstVerticalStretch(size, insets, aspect, bands.bottom, bands.top, scale);
    }
    double align = 0;
    double gutter = 0;
    if (in.twoPageSpread) {
        align = in.page % 2 == 1 ? -1 : 1;
        gutter = tabletMushafGutterMargin(ReaderChromeWindow{in.window, in.safeArea});
    }
    return MushafPageFit::containedPage(size, insets, aspect, bands.bottom, bands.top, align, gutter);
}

std::optional<QPointF> normalizedPoint(QPointF point, const QRectF& image, const std::function<QPointF(QPointF)>& toBody)
{
    const QPointF p = toBody ? toBody(point) : point;
    if (!(image.width() > 0 && image.height() > 0))
        return std::nullopt;
    // In an image from x 100 to 300, 150 gives 0.25 and 300 gives none.
    if (p.x() < image.left() || p.x() >= image.right() || p.y() < image.top() || p.y() >= image.bottom())
        return std::nullopt;
    return QPointF(std::clamp((p.x() - image.left()) / image.width(), 0.0, 1.0),
                   std::clamp((p.y() - image.top()) / image.height(), 0.0, 1.0));
}

QRectF stretchRectVertically(const QRectF& rect)
{
    const double grow = rect.height() * 0.3;
    return rect.adjusted(0, -grow, 0, grow);
}

} // namespace PageLeafGeometry

LeafBodyTransform::LeafBodyTransform(PointMap toBody, PointMap fromBody, RectMap rectFromBody)
    : m_toBody(std::move(toBody))
    , m_fromBody(std::move(fromBody))
    , m_rectFromBody(std::move(rectFromBody))
{
}

QPointF LeafBodyTransform::toBody(QPointF point, double amount) const
{
    // The amount is passed on untested, so being the identity at 0 is up to the map, which can
    // answer none. The two methods below fall back the same way.
    if (!m_toBody)
        return point;
    return m_toBody(point, amount).value_or(point);
}

QPointF LeafBodyTransform::fromBody(QPointF point, double amount) const
{
    if (!m_fromBody)
        return point;
    return m_fromBody(point, amount).value_or(point);
}

QRectF LeafBodyTransform::rectFromBody(QRectF rect, double amount) const
{
    if (!m_rectFromBody)
        return rect;
    return m_rectFromBody(rect, amount).value_or(rect);
}

} // namespace sq
