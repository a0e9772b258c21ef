/*
 * Computes content widths, insets and centring paddings from the sizes passed in, without any
 * state. The TabLayout methods add the platform's desktop flag and pass QML calls on to the static
 * rules, which take the flag as a parameter and so can be called for either platform.
 */
#include "core/layout/tab_layout.h"

#include "core/layout/content_lane.h"
#include "core/platform/platform_flags.h"
#include "core/theme/app_breakpoints.h"

#include <algorithm>

namespace sq {

bool TabLayoutRules::isCompactLandscape(QSizeF window)
{
    return AppBreakpoints::isCompactLandscape(window);
}

double TabLayoutRules::maxContentWidth(QSizeF window, bool desktop)
{
    const double w = window.width();
    // Tablets are decided first. One 1000 wide gets min(940, 1080) = 940 on the desktop and
    // min(720, 680) = 680 elsewhere.
    if (AppBreakpoints::isTablet(window))
        return desktop ? std::min(0.94 * w, 1080.0) : std::min(0.72 * w, 680.0);
    if (isCompactLandscape(window))
        return std::min(0.66 * w, 620.0);
    return w;
}

double TabLayoutRules::tabBodyWidth(QSizeF window, bool desktop)
{
    const double max = maxContentWidth(window, desktop);
    return max < window.width() - 1 ? max : window.width();
}

QMarginsF TabLayoutRules::pageInsets(QMarginsF safeArea, double top, double bottom, double horizontalBase)
{
    return {std::max(horizontalBase, safeArea.left()), top, std::max(horizontalBase, safeArea.right()), bottom};
}

double TabLayoutRules::centredLaneWidth(double laneWidth, double maxWidth)
{
    // The extra pixel avoids capping for a tiny difference: with a maximum of 1080, a lane of 1081
    // keeps its width and one of 1082 becomes 1080.
    return laneWidth <= maxWidth + 1 ? laneWidth : maxWidth;
}

double TabLayoutRules::centredContentHPad(double available, double base, bool desktop)
{
    const double reference = desktop ? kDesktopLaneReference : kOtherLaneReference;
    // On the desktop, 1280 with a base of 18 gives (1280 - 1080) / 2 + 18 = 118 on each side.
    return available > reference ? (available - reference) / 2 + base : base;
}

int TabLayoutRules::lanesAcross(double width)
{
    return sq::lanesAcross(width);
}

bool TabLayout::isCompactLandscape(double width, double height) const
{
    return TabLayoutRules::isCompactLandscape({width, height});
}

double TabLayout::tabBodyWidth(double width, double height) const
{
    return TabLayoutRules::tabBodyWidth({width, height}, kIsDesktop());
}

double TabLayout::centredContentHPad(double available, double base) const
{
    return TabLayoutRules::centredContentHPad(available, base, kIsDesktop());
}

} // namespace sq
