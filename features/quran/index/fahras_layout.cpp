/*
 * Works out sizes and grid positions for the index screen and paints the star around an index
 * number. FahrasLayoutRules holds the arithmetic; the FahrasLayout methods forward to it and
 * supply the current text scale where one is needed. NumberStar rebuilds its path from the item's
 * size on each paint, and a colour change signals and schedules that paint.
 */
#include "features/quran/index/fahras_layout.h"

#include "core/layout/content_lane.h"
#include "core/layout/layout_utils.h"
#include "core/theme/app_breakpoints.h"

#include <QtGui/QPainter>
#include <QtGui/QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sq {

bool FahrasLayoutRules::isCompactLandscapeSheet(QSizeF window)
{
    return window.width() > window.height() && window.height() < 520;
}

bool FahrasLayoutRules::usesSurahGrid(QSizeF window)
{
    if (window.width() < 600)
        return false;
    if (!AppBreakpoints::isTablet(window) && AppBreakpoints::isLandscape(window))
        return false;
    return window.height() >= 460;
}

double FahrasLayoutRules::surahTileExtent(const TextScaler& scaler)
{
    // Each part is rounded up before adding: at unit scale 36.8 becomes 37 and 13.75 becomes 14,
    // giving 51, which is above the floor of 44.
    const double h = std::ceil(1.6 * scaler.scale(23)) + std::ceil(1.1 * scaler.scale(12.5));
    return std::max(44.0, h) + 26;
}

int FahrasLayoutRules::gridColumns(double laneWidth)
{
    return std::clamp(lanesAcross(laneWidth), 2, 4);
}

int FahrasLayoutRules::gridAnchorStart(int anchor, int columns, int count)
{
    // An empty grid would give the clamp below an upper bound under its lower one, and zero
    // columns would divide by zero.
    if (count <= 0 || columns <= 0)
        return 0;
    // With 10 cells in 3 columns, anchor 7 gives 7 - 1 = 6; an anchor of 50 is first pulled back
    // to 9, which starts its own row.
    const int k = std::clamp(anchor, 0, count - 1);
    return k - k % columns;
}

bool FahrasLayout::isCompactLandscapeSheet(double width, double height) const
{
    return FahrasLayoutRules::isCompactLandscapeSheet({width, height});
}

bool FahrasLayout::usesSurahGrid(double width, double height) const
{
    return FahrasLayoutRules::usesSurahGrid({width, height});
}

double FahrasLayout::surahTileExtent() const
{
    return FahrasLayoutRules::surahTileExtent(TextScaler::current());
}

int FahrasLayout::gridColumns(double laneWidth) const
{
    return FahrasLayoutRules::gridColumns(laneWidth);
}

int FahrasLayout::gridAnchorStart(int anchor, int columns, int count) const
{
    return FahrasLayoutRules::gridAnchorStart(anchor, columns, count);
}

double FahrasLayout::laneWidthOf(QQuickItem* item) const
{
    return ContentLane::widthOf(item);
}

QPainterPath numberStarPath(QSizeF box)
{
    // Pulling the radius in by 1 leaves room for half of the 1.4 wide outline, 0.7, inside the
    // box.
    const double r = std::min(box.width(), box.height()) / 2 - 1;
    const QPointF centre(box.width() / 2, box.height() / 2);
    QPainterPath path;
    for (int i = 0; i < 16; ++i) {
        // Vertices are 22.5 degrees apart. Angle zero points right and y grows downwards, so
        // taking off a quarter turn puts the first one at the top.
        const double theta = i * std::numbers::pi / 8 - std::numbers::pi / 2;
        const double distance = i % 2 == 0 ? r : 0.8 * r;
        const QPointF p = centre + QPointF(std::cos(theta), std::sin(theta)) * distance;
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

NumberStar::NumberStar(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void NumberStar::setOutlineColor(const QColor& color)
{
    if (color == m_outline)
        return;
    m_outline = color;
    emit outlineColorChanged();
    update();
}

void NumberStar::setFillColor(const QColor& color)
{
    if (color == m_fill)
        return;
    m_fill = color;
    emit fillColorChanged();
    update();
}

void NumberStar::paint(QPainter* painter)
{
    const QPainterPath path = numberStarPath(size());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, m_fill);
    QColor outline = m_outline;
    // Scales the colour's own alpha, so a half transparent outline becomes 0.425, not 0.85.
    outline.setAlphaF(outline.alphaF() * 0.85f);
    QPen pen(outline, 1.4);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->strokePath(path, pen);
}

} // namespace sq
