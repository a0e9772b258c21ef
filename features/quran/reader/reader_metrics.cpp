/*
 * Gives QML the reader's measures by wrapping the window's width and height in a size and asking
 * the shared chrome and breakpoint rules. Only the continuous scroll's slot is computed here: the
 * page width comes first, and the slot height follows from it.
 */
#include "features/quran/reader/reader_metrics.h"

#include "core/theme/app_breakpoints.h"
#include "features/quran/chrome/reader_chrome_metrics.h"

#include <algorithm>
#include <cmath>

namespace sq {

double ReaderMetrics::continuousPageWidth(double listWidth, double windowWidth, double windowHeight)
{
    const double margin = tabletMushafHorizontalMargin({QSizeF(windowWidth, windowHeight)});
    // The limits win over the margins: a list 900 wide with margins of 20 leaves 860, which is cut
    // to 820. A page 820 wide then needs 1199.25 + 36, so its slot is 1236 high.
    return std::clamp(listWidth - 2 * margin, kContinuousMinWidth, kContinuousMaxWidth);
}

double ReaderMetrics::continuousSlotHeight(double pageWidth)
{
    // Whole pixels: the list lays its slots out on whole pixels, so offsets stay exact.
    return std::ceil(pageWidth / kContinuousSlotAspect + kContinuousGap);
}

double ReaderMetrics::horizontalMargin(double windowWidth, double windowHeight)
{
    return tabletMushafHorizontalMargin({QSizeF(windowWidth, windowHeight)});
}

double ReaderMetrics::gutterMargin(double windowWidth, double windowHeight)
{
    return tabletMushafGutterMargin({QSizeF(windowWidth, windowHeight)});
}

double ReaderMetrics::edgePadding(double windowWidth, double windowHeight)
{
    return readerChromeEdgePadding({QSizeF(windowWidth, windowHeight)});
}

bool ReaderMetrics::isTablet(double windowWidth, double windowHeight)
{
    return AppBreakpoints::isTablet(QSizeF(windowWidth, windowHeight));
}

} // namespace sq
