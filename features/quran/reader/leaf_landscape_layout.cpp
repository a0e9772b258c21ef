/*
 * Works out a landscape leaf's geometry from plain numbers and keeps no state between calls.
 * LeafLandscapeLayout::of sizes the image, the scroll content and the side fit from the leaf's
 * inputs. The scroll and tray functions then take rectangles already brought to the page's current
 * scale: they add the header reserve and the scroll offset, but no scale.
 */
#include "features/quran/reader/leaf_landscape_layout.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>

namespace sq {

QMarginsF LeafLandscapeLayout::pageInsets(QMarginsF safeArea)
{
    return {safeArea.left() + 2, 8, safeArea.right() + 2, 4};
}

LeafLandscapeLayout LeafLandscapeLayout::of(const LeafLandscapeInputs& in)
{
    LeafLandscapeLayout out;
    out.insets = pageInsets(in.safeArea);
    const double width = std::max(0.0, in.size.width() - out.insets.left() - out.insets.right());
    // A zero, negative, infinite or NaN aspect would spoil the division below, so the default
    // ratio takes its place.
    const double aspect = in.aspect > 0 && std::isfinite(in.aspect) ? in.aspect : 61.0 / 86.0;
    out.image = QRectF(out.insets.left(), out.insets.top(), width, width / aspect);
    out.headerReserve = std::max(0.0, in.headerReserve);
    out.layoutSize = QSizeF(in.size.width(), out.image.bottom() + out.insets.bottom());
    out.panMargin = std::max(72.0, 0.18 * std::min(in.size.width(), in.size.height()));
    out.leftGap = out.image.left();
    out.rightGap = in.size.width() - out.image.right();
    out.sideFitAllowed = !in.continuous && !in.spread;
    if (out.sideFitAllowed && width > 0) {
        const double leftReserve = in.safeArea.left() + 12 + kTrayWidth + 14;
        const double rightMargin = std::max(in.safeArea.right(), 8.0);
        const double available = in.size.width() - rightMargin - 6 - leftReserve;
        // An 800-wide leaf without safe areas has a 796-wide page and 800 - 8 - 6 - 386 = 400
        // beside the tray, so the scale is about 0.5. The lower clamp keeps it above 0 even when
        // no room is left, because scaledHeight and sideFitViewport divide by it.
        out.sideFitScale = std::clamp(available / width, kMinScale, kMaxScale);
        // Centres the page in the free room. The image's left inset shrinks with the page, so it
        // is taken off at the fitted scale.
        out.sideShift = leftReserve + (available - width * out.sideFitScale) / 2 - out.image.left() * out.sideFitScale;
    }
    return out;
}

double LeafLandscapeLayout::sideFitViewport(double leafHeight, QMarginsF safeArea) const
{
    return scaledHeight(leafHeight) - (safeArea.top() + headerReserve + safeArea.bottom() + 24) / sideFitScale;
}

QString landscapeSideFitScrollKey(const QString& ayahKey, const QList<int>& words, double width)
{
    QStringList parts;
    for (int w : words)
        parts << QString::number(w);
    return ayahKey + u'|' + parts.join(u',') + u'|' + QString::number(width, 'g', 12);
}

std::optional<double> landscapeScrollTarget(const QList<QRectF>& lines, std::optional<double> wordCentreY,
                                            double offset, double viewport, double current, double extent)
{
    if (lines.isEmpty())
        return std::nullopt;
    QRectF whole = lines.first();
    for (const QRectF& line : lines)
        whole = whole.united(line);
    QRectF focus;
    if (whole.height() <= viewport) {
        focus = whole;
    } else {
        const double reference = wordCentreY.value_or(whole.center().y());
        qsizetype nearest = 0;
        // The strict comparison leaves a tie with the earlier line.
        for (qsizetype i = 1; i < lines.size(); ++i)
            if (std::abs(lines[i].center().y() - reference) < std::abs(lines[nearest].center().y() - reference))
                nearest = i;
        focus = lines[nearest];
        if (lines.size() > 1)
            focus = focus.united(nearest + 1 < lines.size() ? lines[nearest + 1] : lines[nearest - 1]);
    }
    focus.translate(0, offset);
    double target = current;
    // With a viewport of 280 and a current offset of 0, a focus from 400 to 460 gives 460 - 280 +
    // 12 = 192. A focus taller than the viewport is aligned by its top.
    if (focus.height() > viewport || focus.top() < current)
        target = focus.top() - kLandscapeScrollMargin;
    else if (focus.bottom() > current + viewport)
        target = focus.bottom() - viewport + kLandscapeScrollMargin;
    // The extent is negative when the content is shorter than the leaf; std::clamp needs its upper
    // bound not below the lower one.
    target = std::clamp(target, 0.0, std::max(0.0, extent));
    if (std::abs(target - current) < 1)
        return std::nullopt;
    return target;
}

std::optional<LandscapeTrayGeometry> landscapeScrollTrayGeometry(std::optional<QRectF> anchor,
                                                                 std::optional<QPointF> point, QSizeF size,
                                                                 double headerReserve, double scrollOffset)
{
    if (!anchor || !point)
        return std::nullopt;
    const double dy = headerReserve - scrollOffset;
    LandscapeTrayGeometry out;
    // An anchor scrolled wholly out of the leaf becomes an empty rectangle, while the point stays
    // on the nearest edge, so the tray still has a place.
    out.anchor = anchor->translated(0, dy).intersected(QRectF(QPointF(0, 0), size));
    out.point = QPointF(std::clamp(point->x(), 0.0, size.width()), std::clamp(point->y() + dy, 0.0, size.height()));
    out.low = out.point.y() > 0.52 * size.height();
    return out;
}

} // namespace sq
