/*
 * Computes the menu card's rectangle, the point it grows from and its easing, all as pure
 * functions. GlassMenuRules wraps them for QML, unpacking maps and variants on the way in and
 * packing the layout into a map on the way out. The growth point is found in the window's
 * alignment space first, and glassMenuScaleOrigin then maps it onto the card.
 */
#include "features/quran/share/glass_menu_layout.h"

#include <algorithm>
#include <cmath>

namespace sq {

QMarginsF glassMenuMargins(const QMarginsF& safeArea)
{
    const double m = GlassMenuLayout::kMargin;
    return {safeArea.left() + m, safeArea.top() + m, safeArea.right() + m, safeArea.bottom() + m};
}

GlassMenuLayout layOutGlassMenu(QSizeF window, const QMarginsF& safeArea, double naturalHeight)
{
    const QMarginsF m = glassMenuMargins(safeArea);
    // A window 360 wide without insets leaves 336 between the margins, so the card takes the full
    // 300 and place puts it at x = 12 + 36 / 2 = 30.
    const double width = std::max(0.0, std::min(GlassMenuLayout::kMaxWidth, window.width() - m.left() - m.right()));
    const double room = std::max(0.0, window.height() - m.top() - m.bottom());
    const double height = std::min(std::max(0.0, naturalHeight), room);
    const auto place = [](double start, double end, double extent, double size) {
        const double centred = start + (extent - start - end - size) / 2;
        // The upper bound is never below start, as std::clamp needs ordered bounds; in an area
        // that is too small both equal start.
        return std::clamp(centred, start, std::max(start, extent - end - size));
    };
    GlassMenuLayout out;
    out.card = QRectF(place(m.left(), m.right(), window.width(), width), place(m.top(), m.bottom(), window.height(), height),
                      width, height);
    // Tests the uncut height, since the card's own height never exceeds the room.
    out.scrolls = naturalHeight > room;
    return out;
}

QPointF glassMenuGrowthPoint(QSizeF window, std::optional<QRectF> anchor)
{
    // The negated comparisons turn away NaN sizes as well as zero and negative ones.
    if (!anchor || !(window.width() > 0) || !(window.height() > 0))
        return {0, 0};
    const QPointF c = anchor->center();
    // An anchor centred at x = 270 in a window 360 wide gives 270 / 360 * 2 - 1 = 0.5.
    return {std::clamp(c.x() / window.width() * 2 - 1, -1.0, 1.0), std::clamp(c.y() / window.height() * 2 - 1, -1.0, 1.0)};
}

QPointF glassMenuScaleOrigin(const QRectF& card, QPointF alignment)
{
    // An alignment of 0.5 on a card 300 wide gives 300 * 1.5 / 2 = 225.
    return {card.width() * (alignment.x() + 1) / 2, card.height() * (alignment.y() + 1) / 2};
}

double glassMenuCurve(double t)
{
    // At t = 0.5, u is 0.5 and the result 1 - 0.125 = 0.875.
    const double u = 1 - std::clamp(t, 0.0, 1.0);
    return 1 - u * u * u;
}

QVariantMap GlassMenuRules::layout(double width, double height, const QVariantMap& insets, double naturalHeight) const
{
    // A side missing from the map reads as 0.
    const QMarginsF safe(insets.value(QStringLiteral("left")).toDouble(), insets.value(QStringLiteral("top")).toDouble(),
                         insets.value(QStringLiteral("right")).toDouble(), insets.value(QStringLiteral("bottom")).toDouble());
    const GlassMenuLayout l = layOutGlassMenu(QSizeF(width, height), safe, naturalHeight);
    return {{QStringLiteral("x"), l.card.x()},
            {QStringLiteral("y"), l.card.y()},
            {QStringLiteral("width"), l.card.width()},
            {QStringLiteral("height"), l.card.height()},
            {QStringLiteral("scrolls"), l.scrolls}};
}

QPointF GlassMenuRules::growth(double width, double height, const QVariant& anchor) const
{
    std::optional<QRectF> rect;
    if (anchor.isValid() && !anchor.isNull() && anchor.canConvert<QRectF>())
        rect = anchor.toRectF();
    return glassMenuGrowthPoint(QSizeF(width, height), rect);
}

ShareStudioTheme GlassMenuRules::readerTheme() const
{
    return readerShareTheme();
}

QPointF GlassMenuRules::origin(const QRectF& card, QPointF alignment) const
{
    return glassMenuScaleOrigin(card, alignment);
}

} // namespace sq
