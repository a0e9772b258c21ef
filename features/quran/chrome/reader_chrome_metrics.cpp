/*
 * Computes the sizes of the reader's chrome, page slots and sheets from the window alone, without
 * stored state. The larger measures are built from the smaller ones: the edge base and tablet
 * scale feed the strip, the bands and the header reserve, which in turn feeds the landscape page
 * slot. A change to a base value therefore moves everything above it. Most rules branch on tablet,
 * landscape or height limits, and the order of those tests decides which one wins.
 */
#include "features/quran/chrome/reader_chrome_metrics.h"

#include "core/theme/app_breakpoints.h"

#include <algorithm>

namespace sq {

namespace {

// The page's width over its height in the landscape phone's scroll.
constexpr double kLandscapePageAspect = 0.6728361458900382;

} // namespace

bool ReaderChromeWindow::landscape() const
{
    return AppBreakpoints::isLandscape(size);
}

bool ReaderChromeWindow::tablet() const
{
    return AppBreakpoints::isTablet(size);
}

double ReaderChromeWindow::shortestSide() const
{
    return std::min(size.width(), size.height());
}

QString toString(ReaderChromeLayoutMode mode)
{
    // The starting name covers a value outside the enumerators, which would match no case.
    const char* name = "overlay";
    switch (mode) {
    case ReaderChromeLayoutMode::overlay: name = "overlay"; break;
    case ReaderChromeLayoutMode::portraitOverlayHeader: name = "portraitOverlayHeader"; break;
    case ReaderChromeLayoutMode::landscapeOverlayHeader: name = "landscapeOverlayHeader"; break;
    case ReaderChromeLayoutMode::scrollHeader: name = "scrollHeader"; break;
    case ReaderChromeLayoutMode::scrollFooter: name = "scrollFooter"; break;
    }
    return QStringLiteral("ReaderChromeLayoutMode.") + QLatin1String(name);
}

double readerChromeEdgeBase(const ReaderChromeWindow& window)
{
    return window.android ? 16.0 : 10.0;
}

double readerChromeTabletScale(const ReaderChromeWindow& window)
{
    return window.tablet() ? 1.28 : 1.0;
}

double readerChromeEdgePadding(const ReaderChromeWindow& window)
{
    return readerChromeEdgeBase(window) * readerChromeTabletScale(window);
}

double tabletMushafHorizontalMargin(const ReaderChromeWindow& window)
{
    // The clamp comes before the scale, so a tablet's margin lies between 12.8 and 25.6. A
    // shortest side of 400 gives 6.4, raised to 10; a tablet's 800 gives 12.8 × 1.28 = 16.384.
    return std::clamp(window.shortestSide() * 0.016, 10.0, 20.0) * readerChromeTabletScale(window);
}

double tabletMushafGutterMargin(const ReaderChromeWindow& window)
{
    return tabletMushafHorizontalMargin(window) / 2.0;
}

double readerPageChromeStripHeight(const ReaderChromeWindow& window)
{
    return (readerChromeEdgeBase(window) + 24.0 + 8.0) * readerChromeTabletScale(window);
}

MushafPortraitOverlayBands mushafPortraitOverlayBands(const ReaderChromeWindow& window, bool chromeEnabled)
{
    if (!chromeEnabled)
        return {};
    const double a = readerChromeEdgeBase(window);
    const double s = readerChromeTabletScale(window);
    // Tablets are settled first, so the phone branches below always have a scale of 1. Off Android
    // the strip is (10 + 24 + 8) × 1.28 = 53.76, and the phone's portrait band is 34.
    if (window.tablet()) {
        const double b = readerPageChromeStripHeight(window);
        if (window.landscape())
            return {b, b};
        return {window.safeArea.top() + b, window.safeArea.bottom() + b};
    }
    if (window.landscape())
        return {};
    return {(a + 24.0) * s, (a + 24.0) * s};
}

double landscapeOverlayHeaderReserve(const ReaderChromeWindow& window)
{
    const double s = readerChromeTabletScale(window);
    // The 8 is left unscaled, unlike in the strip height. Off Android with no safe inset this is
    // 60 on a phone and 74.56 on a tablet.
    return window.safeArea.top() + readerChromeEdgeBase(window) * s + 24.0 * s + 8.0 + 18.0 * s;
}

double landscapePhoneMushafPageItemExtent(const ReaderChromeWindow& window, bool chromeEnabled)
{
    if (!window.landscape() || window.tablet())
        return window.size.height();
    // Takes 2 off each side besides the safe insets, and keeps at least 1 so that a very narrow
    // window cannot give a zero or negative page.
    const double w = std::max(1.0, window.size.width() - (window.safeArea.left() + 2) - (window.safeArea.right() + 2));
    const double h = w / kLandscapePageAspect + 8 + 4;
    if (!chromeEnabled)
        return h;
    // For a window 804 wide without insets, w is 800 and h about 1201; the chrome then adds 42
    // below and 60 for the header.
    return h + (readerChromeEdgeBase(window) + 32 + window.safeArea.bottom()) + landscapeOverlayHeaderReserve(window);
}

double readerBottomChromeBandHeight(QSizeF size, double extra)
{
    // The tests run in order, so width matters only from a height of 760 up: 390 × 844 gives 148,
    // 440 × 956 gives 152, but 440 × 720 gives 132.
    if (AppBreakpoints::isLandscape(size) && std::min(size.width(), size.height()) < 600)
        return extra + 60;
    if (size.height() < 700)
        return extra + 124;
    if (size.height() < 760)
        return extra + 132;
    if (size.width() < 360)
        return extra + 140;
    if (size.width() >= 430)
        return extra + 152;
    return extra + 148;
}

double readerAutoScrollChromeExtra(const ReaderChromeWindow& window)
{
    return AppBreakpoints::isCompactLandscape(window.size) ? 40.0 : 52.0;
}

double readerBottomOverlayReserve(const ReaderChromeWindow& window, bool autoScrollRowShown, QSizeF size,
                                  double base)
{
    const double extra = autoScrollRowShown ? readerAutoScrollChromeExtra(window) : 0.0;
    // The same test as the first one in readerBottomChromeBandHeight; keep the two alike, or the
    // safe-area allowance would be paired with a band meant for another shape.
    const bool phoneLandscape =
        AppBreakpoints::isLandscape(size) && std::min(size.width(), size.height()) < 600;
    const double allowance = phoneLandscape ? window.safeArea.bottom() + 12 : 0.0;
    return base + readerBottomChromeBandHeight(size, extra) + allowance;
}

double readerSheetHeightFactor(const ReaderChromeWindow& window, double small, double medium, double large)
{
    if (AppBreakpoints::isCompactLandscape(window.size))
        return 0.96;
    // The limits are exclusive: a height of 700 already takes medium, and 860 takes large.
    if (window.size.height() < 700)
        return small;
    if (window.size.height() < 860)
        return medium;
    return large;
}

double readerSheetMaxContentWidth(const ReaderChromeWindow& window)
{
    const double w = window.size.width();
    // The cap takes over once 0.72 of the width passes 680: a width of 900 gives 648, and 1024
    // gives 680 instead of 737.28.
    if (window.tablet())
        return std::min(w * 0.72, 680.0);
    if (AppBreakpoints::isCompactLandscape(window.size))
        return std::min(w * 0.74, 560.0);
    return w;
}

QMarginsF readerSheetPageInsets(const ReaderChromeWindow& window, double bottom, double top, double horizontalBase)
{
    // The larger value is taken, not the sum: a base of 18 beside a safe inset of 44 gives 44. Top
    // and bottom are used as given.
    return {std::max(horizontalBase, window.safeArea.left()), top,
            std::max(horizontalBase, window.safeArea.right()), bottom};
}

} // namespace sq
