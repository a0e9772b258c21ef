/*
 * Finds the entry under a point by scanning the candidates' segments on the given page.
 * LibyanRegionSegment::contains decides whether a segment accepts the point, using the bounding
 * box, then the polygon, then the distance to its edges. Each accepted segment is offered to one
 * of three Slots chosen by its role, and a Slot keeps the lowest score it has seen. The Slots are
 * read only after the whole scan, so the order of the candidates cannot override the precedence
 * between roles.
 */
#include "data/mushaf_geometry/libyan_ayah_hit_test.h"

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

constexpr double kEpsilon = 0.000001;

// Half-open, so that two boxes that share an edge never both take a point on it.
bool inHalfOpen(const QRectF& r, QPointF p)
{
    return r.left() <= p.x() && p.x() < r.right() && r.top() <= p.y() && p.y() < r.bottom();
}

bool inInflatedHalfOpen(const QRectF& r, QPointF p, double t)
{
    return r.left() - t <= p.x() && p.x() < r.right() + t && r.top() - t <= p.y()
        && p.y() < r.bottom() + t;
}

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    // Two coinciding points would make the divisor below zero, so the distance is taken to the
    // point itself.
    if (std::abs(dx) < kEpsilon && std::abs(dy) < kEpsilon)
        return std::hypot(p.x() - a.x(), p.y() - a.y());
    double s = ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / (dx * dx + dy * dy);
    // Past either end, the nearest point is that end. With a = (0, 0), b = (0.2, 0) and p = (0.3,
    // 0), s is 1.5, is clamped to 1, and the distance is 0.1.
    s = std::clamp(s, 0.0, 1.0);
    return std::hypot(p.x() - (a.x() + s * dx), p.y() - (a.y() + s * dy));
}

struct Slot
{
    const LibyanAyahRegion* entry = nullptr;
    double score = 0;

    void offer(const LibyanAyahRegion* candidate, double candidateScore)
    {
        // The entry check lets the first offer in whatever its score; after that only a strictly
        // lower score replaces it.
        if (!entry || candidateScore < score) {
            entry = candidate;
            score = candidateScore;
        }
    }
};

} // namespace

bool LibyanRegionSegment::insidePolygon(QPointF p) const
{
    const qsizetype n = m_polygon.size();
    const QPointF* pts = m_polygon.constData();
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is tested too. An empty polygon
    // skips the loop and contains nothing.
    for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
        const QPointF& pi = pts[i];
        const QPointF& pj = pts[j];
        // Only edges that cross the point's height count. Using the same strict comparison for
        // both ends skips horizontal edges and stops a vertex at that height from being counted
        // twice where the outline passes through it.
        if ((pi.y() > p.y()) != (pj.y() > p.y())) {
            double d = pj.y() - pi.y();
            if (std::abs(d) < kEpsilon)
                d = kEpsilon;
            const double xc = (pj.x() - pi.x()) * (p.y() - pi.y()) / d + pi.x();
            // Counts crossings to the right of the point. At (0.5, 0.5) in a unit square only the
            // edge at x = 1 qualifies, so one flip leaves it inside.
            if (p.x() < xc)
                inside = !inside;
        }
    }
    return inside;
}

bool LibyanRegionSegment::isNearPolygonEdge(QPointF p, double tolerance) const
{
    const qsizetype n = m_polygon.size();
    const QPointF* pts = m_polygon.constData();
    for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
        if (distanceToSegment(p, pts[j], pts[i]) <= tolerance)
            return true;
    }
    return false;
}

bool LibyanRegionSegment::contains(QPointF point, double tolerance) const
{
    if (tolerance > 0 && !inInflatedHalfOpen(m_bounds, point, tolerance))
        return false;
    if (insidePolygon(point))
        return true;
    if (tolerance <= 0)
        return false;
    if (isNearPolygonEdge(point, tolerance))
        return true;
    return inHalfOpen(m_bounds, point);
}

double libyanAyahHitTolerance(int page)
{
    return page <= 2 ? 0.018 : 0.008;
}

const LibyanAyahRegion* hitTestLibyanAyahs(const QList<LibyanAyahRegion>& candidates, QPointF point,
                                           int page)
{
    const double t = libyanAyahHitTolerance(page);
    Slot marker;
    Slot touchArea;
    Slot text;
    // A candidate listed twice repeats its scores, and a Slot ignores ties, so duplicates do not
    // change which entry wins.
    for (const LibyanAyahRegion& candidate : candidates) {
        for (const LibyanPageRegion& region : candidate.regions) {
            if (region.page != page)
                continue;
            for (const LibyanRegionSegment& segment : region.segments) {
                if (!segment.contains(point, t))
                    continue;
                const QRectF& b = segment.bounds();
                switch (segment.role()) {
                case LibyanRegionSegment::Role::Marker: {
                    const QPointF c = b.center();
                    marker.offer(&candidate, std::hypot(point.x() - c.x(), point.y() - c.y()));
                    break;
                }
                case LibyanRegionSegment::Role::Hit:
                    // The score is the area of the box: 0.2 by 0.04 gives 0.008 and beats 0.5 by
                    // 0.04, which gives 0.02.
                    touchArea.offer(&candidate, b.width() * b.height());
                    break;
                case LibyanRegionSegment::Role::Text:
                case LibyanRegionSegment::Role::Other:
                    text.offer(&candidate, b.width() * b.height());
                    break;
                }
            }
        }
    }
    if (marker.entry)
        return marker.entry;
    if (touchArea.entry)
        return touchArea.entry;
    return text.entry;
}

} // namespace sq
