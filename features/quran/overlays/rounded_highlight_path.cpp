/*
 * Turns loose rectangles into rounded outlines in three stages. Rectangles are first grouped into
 * text lines and joined sideways into pieces, then pieces of successive lines are chained into
 * unbranched stacks, and last each stack is traced as one closed contour with its corners rounded.
 * One radius, taken from the lowest piece, serves the whole path. The stages depend on order:
 * grouping needs the rectangles sorted by centre, and stacking needs the lines from top to bottom.
 */
#include "features/quran/overlays/rounded_highlight_path.h"

#include "features/quran/overlays/ayah_ink_lines.h"
#include "features/quran/overlays/overlay_rects.h"

#include <QtCore/QPointF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace sq {

namespace {

// In the units of the input rectangles: points this close count as one, and edges this close as
// aligned.
constexpr double kTolerance = 0.01;
// The outline's corners are right angles, so each circular quarter arc is one cubic whose
// handles lie at this fraction of the radius from its ends.
constexpr double kQuarterArcHandle = 0.5522847498307936;

using overlay_rects::isEmptyRect;
using overlay_rects::unite;

// Both tests must hold. Two boxes 40 high and offset by 15 overlap by 25 (at least 20) with
// centres 15 apart (at most 18), so they share a line; offset by 19 they still overlap enough, but
// the centres are too far apart.
bool onSameLine(const QRectF& a, const QRectF& b)
{
    const double overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    const double centres = std::abs(a.center().y() - b.center().y());
    return overlap >= 0.5 * std::min(a.height(), b.height())
        && centres <= 0.45 * std::max(a.height(), b.height());
}

using Line = QList<QRectF>;

QList<Line> highlightLines(QList<QRectF> rects)
{
    rects.removeIf(isEmptyRect);
    // With the centres ascending, a rectangle needs comparing only with the latest group.
    std::stable_sort(rects.begin(), rects.end(),
                     [](const QRectF& a, const QRectF& b) { return a.center().y() < b.center().y(); });
    QList<Line> grouped;
    for (const QRectF& r : rects) {
        if (!grouped.isEmpty()) {
            Line& line = grouped.last();
            if (std::any_of(line.cbegin(), line.cend(), [&](const QRectF& o) { return onSameLine(o, r); })) {
                line.append(r);
                continue;
            }
        }
        grouped.append(Line{r});
    }
    QList<Line> lines;
    lines.reserve(grouped.size());
    for (Line& line : grouped) {
        std::stable_sort(line.begin(), line.end(),
                         [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
        Line pieces;
        for (const QRectF& r : line) {
            if (!pieces.isEmpty()) {
                QRectF& piece = pieces.last();
                // Word gaps up to 0.9 of the lower height close: at height 40 a gap of 36 joins
                // and 37 starts a new piece. Overlapping rectangles give a negative gap and join
                // too.
                if (r.left() - piece.right() <= 0.9 * std::min(r.height(), piece.height())) {
                    piece = unite(piece, r);
                    continue;
                }
            }
            pieces.append(r);
        }
        lines.append(pieces);
    }
    return lines;
}

bool continues(const QRectF& upper, const QRectF& lower, double bridge)
{
    const double allowance = std::max(bridge * std::min(upper.height(), lower.height()), 1.5);
    const double overlap = std::min(upper.right(), lower.right()) - std::max(upper.left(), lower.left());
    return lower.top() <= upper.bottom() + allowance && overlap > 0;
}

// A merge or a split between lines always starts new stacks, so every stack is a simple
// column of pieces whose outline never branches.
QList<Line> highlightStacks(const QList<Line>& lines, double bridge)
{
    QList<Line> stacks;
    // Indices of the stacks that end in the previous line. A stack that gets no piece from the
    // current line drops out and can't be extended again, so no stack skips a line.
    QList<qsizetype> open;
    for (const Line& line : lines) {
        QList<qsizetype> extended;
        QList<qsizetype> nextOpen;
        for (const QRectF& piece : line) {
            qsizetype chosen = -1;
            int candidates = 0;
            for (qsizetype s : open) {
                if (!extended.contains(s) && continues(stacks[s].last(), piece, bridge)) {
                    ++candidates;
                    chosen = s;
                }
            }
            // Two candidates mean that two pieces above merge into this one, so it starts its own
            // stack.
            if (candidates == 1) {
                const QRectF& last = stacks[chosen].last();
                // The same test seen from above: if the stack's last piece has two pieces of this
                // line under it, the line splits and both start new stacks.
                const auto under = std::count_if(line.cbegin(), line.cend(),
                                                 [&](const QRectF& p) { return continues(last, p, bridge); });
                if (under == 1) {
                    stacks[chosen].append(piece);
                    extended.append(chosen);
                    nextOpen.append(chosen);
                    continue;
                }
            }
            stacks.append(Line{piece});
            nextOpen.append(stacks.size() - 1);
        }
        open = nextOpen;
    }
    return stacks;
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

QList<QPointF> withoutRedundantPoints(const QList<QPointF>& points)
{
    QList<QPointF> kept;
    for (const QPointF& p : points) {
        if (kept.isEmpty() || distance(p, kept.last()) > kTolerance)
            kept.append(p);
    }
    // The contour is closed, so a last point lying on the first is a duplicate as well.
    if (kept.size() >= 2 && distance(kept.first(), kept.last()) <= kTolerance)
        kept.removeLast();
    // Dropping a point can bring others into line, so passes repeat until one removes nothing or
    // fewer than four points remain.
    while (kept.size() >= 4) {
        QList<QPointF> next;
        next.reserve(kept.size());
        const qsizetype n = kept.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF& p = kept[(i + n - 1) % n];
            const QPointF& v = kept[i];
            const QPointF& q = kept[(i + 1) % n];
            // Of (10, 0), (10, 20), (10, 40) the middle point goes. Left in, it would be treated
            // as a corner and shorten the rounding of its neighbours.
            const bool midVertical = std::abs(v.x() - p.x()) < kTolerance && std::abs(v.x() - q.x()) < kTolerance;
            const bool midHorizontal = std::abs(v.y() - p.y()) < kTolerance && std::abs(v.y() - q.y()) < kTolerance;
            if (!midVertical && !midHorizontal)
                next.append(v);
        }
        const bool dropped = next.size() != kept.size();
        kept = std::move(next);
        if (!dropped)
            break;
    }
    return kept;
}

void addRoundedStack(QPainterPath& path, const Line& pieces, double radius)
{
    const qsizetype n = pieces.size();
    QList<double> ys(n + 1);
    ys[0] = pieces.first().top();
    ys[n] = pieces.last().bottom();
    // Neighbouring lines meet halfway, whether they leave a gap or overlap: a bottom at 40 and a
    // top at 50 both become 45, so no seam is left.
    for (qsizetype i = 1; i < n; ++i)
        ys[i] = (pieces[i - 1].bottom() + pieces[i].top()) / 2;

    QList<double> ls(n), rs(n);
    // Side edges that differ by no more than this are aligned, which avoids tiny steps. Each edge
    // is compared with the already aligned one above: with a snap of 2, lefts of 10, 11.5 and 13
    // become 10, 10 and 13.
    const double snap = std::min(radius / 2, 2.0);
    for (qsizetype i = 0; i < n; ++i) {
        ls[i] = pieces[i].left();
        rs[i] = pieces[i].right();
        if (i > 0) {
            if (std::abs(ls[i] - ls[i - 1]) <= snap)
                ls[i] = ls[i - 1];
            if (std::abs(rs[i] - rs[i - 1]) <= snap)
                rs[i] = rs[i - 1];
        }
    }

    QList<QPointF> outline;
    outline.reserve(4 * n + 2);
    outline.append(QPointF(ls[0], ys[0]));
    outline.append(QPointF(rs[0], ys[0]));
    // Down the right side, with a second point at each boundary where the next piece's edge
    // begins; the left side then runs back up. Where there is no step the two points coincide and
    // are removed below.
    for (qsizetype j = 0; j < n; ++j) {
        outline.append(QPointF(rs[j], ys[j + 1]));
        if (j + 1 < n)
            outline.append(QPointF(rs[j + 1], ys[j + 1]));
    }
    for (qsizetype a = n - 1; a >= 0; --a) {
        outline.append(QPointF(ls[a], ys[a + 1]));
        outline.append(QPointF(ls[a], ys[a]));
    }

    const QList<QPointF> points = withoutRedundantPoints(outline);
    // Too few corners for an outline: the pieces' common bounds are drawn instead.
    if (points.size() < 4) {
        QRectF bounds = pieces.first();
        for (const QRectF& p : pieces)
            bounds = unite(bounds, p);
        path.addRoundedRect(bounds, radius, radius);
        return;
    }
    const qsizetype m = points.size();
    for (qsizetype i = 0; i < m; ++i) {
        const QPointF p = points[(i + m - 1) % m];
        const QPointF v = points[i];
        const QPointF q = points[(i + 1) % m];
        const double in = distance(v, p);
        const double out = distance(q, v);
        // At most half of either adjoining edge, so the arcs at both ends of a short step can't
        // overlap. Radius 10 between edges of 12 and 40 gives 6.
        const double l = std::min(radius, std::min(in, out) / 2);
        const QPointF a = in > 0 ? v + (p - v) * (l / in) : v;
        const QPointF b = out > 0 ? v + (q - v) * (l / out) : v;
        if (i == 0)
            path.moveTo(a);
        else
            path.lineTo(a);
        // The same formula rounds outer and inner corners, since the handles point at the corner
        // either way.
        path.cubicTo(a + (v - a) * kQuarterArcHandle, b + (v - b) * kQuarterArcHandle, b);
    }
    path.closeSubpath();
}

} // namespace

QPainterPath roundedHighlightPath(const QList<QRectF>& rects, double bridge)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const QList<Line> lines = highlightLines(rects);
    if (lines.isEmpty())
        return path;
    // The lowest piece decides, so the radius suits every line.
    double smallest = std::numeric_limits<double>::infinity();
    for (const Line& line : lines) {
        for (const QRectF& piece : line)
            smallest = std::min(smallest, piece.height());
    }
    const double radius = highlightCornerRadius(smallest);
    for (const Line& stack : highlightStacks(lines, bridge))
        addRoundedStack(path, stack, radius);
    return path;
}

QPainterPath washPath(const QList<QRectF>& lines)
{
    // Stretched before grouping, so line grouping, bridging and the radius all work on the taller
    // rectangles.
    QList<QRectF> stretched;
    stretched.reserve(lines.size());
    for (const QRectF& r : lines)
        stretched.append(stretchRectVertically(r, kWashStretch));
    return roundedHighlightPath(stretched, 0.5);
}

double highlightCornerRadius(double height)
{
    // Height 40 gives 9.6; height 10 gives 2.4, raised to 3; height 60 gives 14.4, cut to 14.
    return std::clamp(0.24 * height, 3.0, 14.0);
}

} // namespace sq
