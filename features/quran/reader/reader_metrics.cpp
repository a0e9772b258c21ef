#include "features/quran/reader/reader_metrics.h"

#include "core/theme/app_breakpoints.h"
#include "features/quran/reader/reader_chrome_sizes.h"

#include <algorithm>
#include <cmath>

namespace sq {

double ReaderMetrics::continuousPageWidth(double listWidth, double windowWidth, double windowHeight)
{
    const double margin = ReaderChromeSizes::tabletHorizontalMargin(QSizeF(windowWidth, windowHeight));
    return std::clamp(listWidth - 2 * margin, kContinuousMinWidth, kContinuousMaxWidth);
}

double ReaderMetrics::continuousSlotHeight(double pageWidth)
{
    // Whole pixels: the list lays its slots out on whole pixels, so offsets stay exact.
    return std::ceil(pageWidth / kContinuousSlotAspect + kContinuousGap);
}

double ReaderMetrics::horizontalMargin(double windowWidth, double windowHeight)
{
    return ReaderChromeSizes::tabletHorizontalMargin(QSizeF(windowWidth, windowHeight));
}

double ReaderMetrics::gutterMargin(double windowWidth, double windowHeight)
{
    return ReaderChromeSizes::tabletGutterMargin(QSizeF(windowWidth, windowHeight));
}

double ReaderMetrics::edgePadding(double windowWidth, double windowHeight)
{
    return ReaderChromeSizes::edgePadding(QSizeF(windowWidth, windowHeight));
}

bool ReaderMetrics::isTablet(double windowWidth, double windowHeight)
{
    return AppBreakpoints::isTablet(QSizeF(windowWidth, windowHeight));
}

} // namespace sq
