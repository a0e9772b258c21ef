/*
 * Works out where the main window goes: a centred rectangle from a work area and its dpi, or a
 * remembered rectangle fitted to the screens now present.
 */
#include "core/main_window/window_geometry.h"

#include <algorithm>

namespace sq {

QRect centredWindowGeometry(QRect workAreaPx, int dpi)
{
    // A dpi of zero or less counts as 96, which also keeps the divisions below from dividing by
    // zero.
    const double scale = (dpi > 0 ? dpi : 96) / 96.0;
    // The work area as the system reports it: right and bottom one past the last pixel.
    const int left = workAreaPx.left();
    const int top = workAreaPx.top();
    const int right = left + workAreaPx.width();
    const int bottom = top + workAreaPx.height();
    const int workWidth = static_cast<int>((right - left) / scale);
    const int workHeight = static_cast<int>((bottom - top) / scale);
    const int width = std::min(workWidth, kMaxStartWidth);
    const int height = std::min(workHeight, kMaxStartHeight);
    const int x = static_cast<int>(left / scale) + (workWidth - width) / 2;
    const int y = static_cast<int>(top / scale) + (workHeight - height) / 2;
    return QRect(x, y, width, height);
}

std::optional<QRect> clampToScreens(QRect normal, const QList<QRect>& available)
{
    if (normal.isEmpty())
        return std::nullopt;
    const QRect* best = nullptr;
    qint64 bestArea = 0;
    for (const QRect& screen : available) {
        const QRect common = normal.intersected(screen);
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        // Strictly greater: on a tie the earlier screen wins, and a screen without overlap is not
        // chosen, which leaves `best` null.
        if (area > bestArea) {
            bestArea = area;
            best = &screen;
        }
    }
    if (!best)
        return std::nullopt;
    QRect placed = normal;
    placed.setWidth(std::min(normal.width(), best->width()));
    placed.setHeight(std::min(normal.height(), best->height()));
    // The size must be shrunk first: std::clamp needs its upper bound not to fall below the lower
    // one, and a window wider than the screen would break that.
    placed.moveLeft(std::clamp(placed.left(), best->left(), best->left() + best->width() - placed.width()));
    placed.moveTop(std::clamp(placed.top(), best->top(), best->top() + best->height() - placed.height()));
    return placed;
}

} // namespace sq
