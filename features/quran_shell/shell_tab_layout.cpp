/*
 * Lets QML call the shared layout rules with plain numbers: width and height are packed into a
 * size where a rule wants one, and the result is returned unchanged.
 */
#include "features/quran_shell/shell_tab_layout.h"

#include "core/platform/platform_flags.h"

namespace sq {

bool ShellTabLayout::isCompactLandscape(double width, double height) const
{
    return ShellTabLayoutRules::isCompactLandscape({width, height});
}

double ShellTabLayout::maxContentWidth(double width, double height) const
{
    // The platform flag is supplied here, as in tabBodyWidth and centredContentHPad, so views need
    // not pass it; the other rules do not take it.
    return ShellTabLayoutRules::maxContentWidth({width, height}, kIsDesktop());
}

double ShellTabLayout::tabBodyWidth(double width, double height) const
{
    return ShellTabLayoutRules::tabBodyWidth({width, height}, kIsDesktop());
}

double ShellTabLayout::centredLaneWidth(double laneWidth, double maxWidth) const
{
    return ShellTabLayoutRules::centredLaneWidth(laneWidth, maxWidth);
}

double ShellTabLayout::centredContentHPad(double available, double base) const
{
    return ShellTabLayoutRules::centredContentHPad(available, base, kIsDesktop());
}

int ShellTabLayout::lanesAcross(double width) const
{
    return ShellTabLayoutRules::lanesAcross(width);
}

} // namespace sq
