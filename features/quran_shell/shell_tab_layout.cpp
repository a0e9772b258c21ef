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
    if (!std::isfinite(width))
        return 1;
    return std::clamp(int(std::floor(width / kLaneWidth)), 1, 4);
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

ContentLane* ContentLane::of(const QQuickItem* item)
{
    for (const QQuickItem* it = item; it; it = it->parentItem()) {
        if (auto* lane = qobject_cast<ContentLane*>(const_cast<QQuickItem*>(it)))
            return lane;
    }
    return nullptr;
}

double ContentLane::widthOf(const QQuickItem* item)
{
    if (ContentLane* lane = of(item))
        return lane->width();
    return item && item->window() ? item->window()->width() : 0;
}

ContentLaneAttached* ContentLane::qmlAttachedProperties(QObject* object)
{
    return new ContentLaneAttached(object);
}

ContentLaneAttached::ContentLaneAttached(QObject* attachee)
    : QObject(attachee)
    , m_item(qobject_cast<QQuickItem*>(attachee))
    , m_lane(this, m_item, &QQuickItem::widthChanged, [this] { followWindow(); })
{
    if (m_item)
        connect(m_item, &QQuickItem::windowChanged, this, &ContentLaneAttached::followWindow);
    m_lane.resolve();
}

void ContentLaneAttached::followWindow()
{
    QWindow* window = !m_lane.get() && m_item ? m_item->window() : nullptr;
    if (window != m_window) {
        disconnect(m_windowWidth);
        m_window = window;
        if (window)
            m_windowWidth = connect(window, &QWindow::widthChanged, this, &ContentLaneAttached::refresh);
    }
    refresh();
}

void ContentLaneAttached::refresh()
{
    const double w = m_lane.get() ? m_lane.get()->width() : (m_window ? m_window->width() : 0);
    // A width that is not a number always counts as changed.
    if (w == m_width && !std::isnan(w))
        return;
    m_width = w;
    emit widthChanged();
}

} // namespace sq
