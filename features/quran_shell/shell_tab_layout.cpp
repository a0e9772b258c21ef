#include "features/quran_shell/shell_tab_layout.h"

#include "core/platform/platform_flags.h"
#include "core/theme/app_breakpoints.h"

#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cmath>

namespace sq {

bool ShellTabLayoutRules::isCompactLandscape(QSizeF window)
{
    return AppBreakpoints::isCompactLandscape(window);
}

double ShellTabLayoutRules::maxContentWidth(QSizeF window, bool desktop)
{
    const double w = window.width();
    if (AppBreakpoints::isTablet(window))
        return desktop ? std::min(0.94 * w, 1080.0) : std::min(0.72 * w, 680.0);
    if (isCompactLandscape(window))
        return std::min(0.66 * w, 620.0);
    return w;
}

double ShellTabLayoutRules::tabBodyWidth(QSizeF window, bool desktop)
{
    const double max = maxContentWidth(window, desktop);
    return max < window.width() - 1 ? max : window.width();
}

QMarginsF ShellTabLayoutRules::pageInsets(QMarginsF safeArea, double top, double bottom, double horizontalBase)
{
    return {std::max(horizontalBase, safeArea.left()), top, std::max(horizontalBase, safeArea.right()), bottom};
}

double ShellTabLayoutRules::centredLaneWidth(double laneWidth, double maxWidth)
{
    return laneWidth <= maxWidth + 1 ? laneWidth : maxWidth;
}

double ShellTabLayoutRules::centredContentHPad(double available, double base, bool desktop)
{
    const double reference = desktop ? kDesktopLaneReference : kOtherLaneReference;
    return available > reference ? (available - reference) / 2 + base : base;
}

int ShellTabLayoutRules::lanesAcross(double width)
{
    return sq::lanesAcross(width);
}

bool ShellTabLayout::isCompactLandscape(double width, double height) const
{
    return ShellTabLayoutRules::isCompactLandscape({width, height});
}

double ShellTabLayout::maxContentWidth(double width, double height) const
{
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
