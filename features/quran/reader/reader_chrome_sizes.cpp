/*
 * Derives each chrome size from the window and one tablet factor, so the margins, strip and tablet
 * bands grow together. The functions keep no state and can be called in any order.
 */
#include "features/quran/reader/reader_chrome_sizes.h"

#include "core/theme/app_breakpoints.h"

#include <algorithm>

namespace sq::ReaderChromeSizes {

double tabletScale(QSizeF window)
{
    return AppBreakpoints::isTablet(window) ? 1.28 : 1.0;
}

double edgePadding(QSizeF window, bool android)
{
    return (android ? 16.0 : 10.0) * tabletScale(window);
}

double tabletHorizontalMargin(QSizeF window)
{
    // The clamp comes before the scale, so a tablet's margin runs from 12.8 to 25.6: a shortest
    // side of 800 gives 12.8, then 16.384.
    const double shortest = std::min(window.width(), window.height());
    return std::clamp(shortest * 0.016, 10.0, 20.0) * tabletScale(window);
}

double tabletGutterMargin(QSizeF window)
{
    return tabletHorizontalMargin(window) / 2.0;
}

double pageChromeStripHeight(QSizeF window, bool android)
{
    const double s = tabletScale(window);
    // edgePadding is already scaled, so only 24 and 8 are multiplied here.
    return edgePadding(window, android) + 24.0 * s + 8.0 * s;
}

ReaderOverlayBands portraitOverlayBands(QSizeF window, QMarginsF safeArea, bool pageChromeEnabled)
{
    if (!pageChromeEnabled)
        return {};
    const bool tablet = AppBreakpoints::isTablet(window);
    if (!tablet) {
        if (AppBreakpoints::isLandscape(window))
            return {};
        return {34.0, 34.0};
    }
    const double band = 42.0 * tabletScale(window);
    if (!AppBreakpoints::isLandscape(window))
        return {band + safeArea.top(), band + safeArea.bottom()};
    return {band, band};
}

} // namespace sq::ReaderChromeSizes
