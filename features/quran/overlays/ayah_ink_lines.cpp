/*
 * Reduces the polygons of an ayah on one page to one rectangle per text line. Points are scaled
 * onto the page rectangle, boxed per segment, inset at top and bottom, then sorted and merged.
 * Because the inset comes before the merge, boxes of neighbouring lines whose edges overlap
 * slightly stay apart. Two further helpers find the line for a vertical position and stretch a
 * rectangle about its centre.
 */
#include "features/quran/overlays/ayah_ink_lines.h"
#include "features/quran/overlays/overlay_rects.h"

#include <algorithm>
#include <limits>

namespace sq {

namespace {

using overlay_rects::isEmptyRect;
using overlay_rects::unite;

} // namespace

// Boxes join the most recently opened line only, so a box never reaches back to an
// earlier line.
QList<QRectF> mergeAyahLineRects(QList<QRectF> rects)
{
    rects.removeIf(isEmptyRect);
    // The merge below looks at the last line only, so it depends on this order.
    std::stable_sort(rects.begin(), rects.end(), [](const QRectF& a, const QRectF& b) {
        if (a.top() != b.top())
            return a.top() < b.top();
        return a.left() < b.left();
    });
    QList<QRectF> lines;
    for (const QRectF& r : rects) {
        if (!lines.isEmpty()) {
            QRectF& line = lines.last();
            // The test uses the grown line, so boxes can chain: 0 to 20, 15 to 40 and 35 to 60
            // become one line from 0 to 60, though the first and third never meet.
            if (line.bottom() >= r.top() && r.bottom() >= line.top()) {
                line = unite(line, r);
                continue;
            }
        }
        lines.append(r);
    }
    return lines;
}

QList<QRectF> mergedInkLineRectsForLibyanAyah(const LibyanAyahRegion& region, const QRectF& pageRect,
                                              int page)
{
    QList<QRectF> boxes;
    for (const LibyanPageRegion& pageRegion : region.regions) {
        if (pageRegion.page != page)
            continue;
        for (const LibyanRegionSegment& segment : pageRegion.segments) {
            const auto role = segment.role();
            if (role == LibyanRegionSegment::Role::Marker || role == LibyanRegionSegment::Role::Hit)
                continue;
            const QList<QPointF>& points = segment.polygon();
            // Without a point the box would keep its infinite starting edges.
            if (points.isEmpty())
                continue;
            double minX = std::numeric_limits<double>::infinity(), minY = minX;
            double maxX = -minX, maxY = -minX;
            for (const QPointF& p : points) {
                // Polygon points are taken as fractions of the page: x = 0.25 on a rectangle with
                // left 10 and width 400 lands at 110.
                const double x = pageRect.left() + p.x() * pageRect.width();
                const double y = pageRect.top() + p.y() * pageRect.height();
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
            boxes.append(insetAyahInkRect(QRectF(QPointF(minX, minY), QPointF(maxX, maxY))));
        }
    }
    return mergeAyahLineRects(std::move(boxes));
}

QRectF insetAyahInkRect(const QRectF& rect)
{
    // A box 20 high loses 3.6 at each edge and keeps 12.8; above a height of about 44.4 the cap of
    // 8 applies.
    const double d = std::min(0.18 * rect.height(), 8.0);
    return QRectF(QPointF(rect.left(), rect.top() + d), QPointF(rect.right(), rect.bottom() - d));
}

std::optional<QRectF> mergedLineRectContainingOrNearestDy(const QList<QRectF>& lines, double y)
{
    if (lines.isEmpty())
        return std::nullopt;
    for (const QRectF& r : lines) {
        if (r.top() <= y && y <= r.bottom())
            return r;
    }
    std::optional<QRectF> best;
    double bestDistance = 0;
    for (const QRectF& r : lines) {
        const double distance = y < r.top() ? r.top() - y : y - r.bottom();
        if (!best || distance < bestDistance || (distance == bestDistance && r.top() < best->top())) {
            best = r;
            bestDistance = distance;
        }
    }
    return best;
}

QRectF stretchRectVertically(const QRectF& rect, double factor)
{
    // With factor 1.75 a line from 20 to 40 has a half height of 17.5 about 30 and becomes 12.5 to
    // 47.5.
    const double half = rect.height() * factor / 2;
    const double centre = rect.center().y();
    return QRectF(QPointF(rect.left(), centre - half), QPointF(rect.right(), centre + half));
}

} // namespace sq
