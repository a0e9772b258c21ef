/*
 * Turns painter paths into compact integer path text with bounding boxes. outlineOf walks a path's
 * elements, rounds the points it writes, and keeps each contour as a start point plus relative
 * commands, while InkBox gathers the extent of the rounded curves with the help of quadExtrema and
 * cubicExtrema. appendOutline then places such an outline by shifting only its start points and
 * boxes, so one outline can be used at many origins without rewriting its segments.
 */
#include "tools/sample_assets/path_data.h"

#include "packages/mushaf_share/path_data.h"

#include <algorithm>
#include <cmath>

namespace sq::sample_assets {

void InkBox::add(double x, double y)
{
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
}

void InkBox::unite(const InkBox& other)
{
    // An empty box holds infinities the wrong way round. Passing its corners to add would stretch
    // this box to infinity on all four sides.
    if (other.isEmpty())
        return;
    add(other.left, other.top);
    add(other.right, other.bottom);
}

InkBox InkBox::translated(double dx, double dy) const
{
    if (isEmpty())
        return *this;
    InkBox box = *this;
    box.left += dx;
    box.right += dx;
    box.top += dy;
    box.bottom += dy;
    return box;
}

std::pair<double, double> quadExtrema(double p0, double p1, double p2)
{
    double least = std::min(p0, p2);
    double greatest = std::max(p0, p2);
    const double denominator = p0 - 2 * p1 + p2;
    // With a denominator near zero the three values are evenly spaced and the coordinate runs
    // straight from p0 to p2, so the ends are the extremes. Otherwise the derivative is zero at t:
    // for 0, 10, 0, t is -10 / -20 = 0.5 and v is 5, which gives {0, 5}.
    if (std::abs(denominator) > 1e-12) {
        const double t = (p0 - p1) / denominator;
        if (t > 0 && t < 1) {
            const double v = (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * p1 + t * t * p2;
            least = std::min(least, v);
            greatest = std::max(greatest, v);
        }
    }
    return {least, greatest};
}

void appendNumber(QByteArray& data, int value)
{
    char buffer[12];
    int n = 0;
    // Negating in unsigned arithmetic also works for the lowest int, whose magnitude does not fit
    // an int. The loop below runs at least once so that 0 gives "0", and it yields the last digit
    // first, which is why the buffer is read backwards.
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
        buffer[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        data += '-';
    while (n)
        data += buffer[--n];
}

namespace {

IntPoint rounded(const QPointF& p, double scale)
{
    return {int(std::lround(p.x() * scale)), int(std::lround(p.y() * scale))};
}

void appendPair(QByteArray& data, int x, int y)
{
    appendNumber(data, x);
    data += ' ';
    appendNumber(data, y);
}

} // namespace

Outline outlineOf(const QPainterPath& path, double scale)
{
    Outline outline;
    Contour current;
    IntPoint at;
    bool open = false;
    auto finish = [&] {
        if (open && !current.segments.isEmpty()) {
            current.segments += 'Z';
            outline.bounds.unite(current.bounds);
            outline.contours.append(current);
        }
        // The reset also runs for a contour that was not kept, so the point of a bare move does
        // not stretch the box of the next contour.
        current = Contour();
        open = false;
    };
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            finish();
            at = rounded(e, scale);
            current.start = at;
            current.bounds.add(at.x, at.y);
            open = true;
        } else if (e.isLineTo()) {
            const IntPoint to = rounded(e, scale);
            current.segments += 'l';
            // The step is the difference of two rounded points, so rounding errors do not add up:
            // x values 0, 0.4 and 0.8 at scale 1 give steps 0 and 1, which end on the rounded 1.
            appendPair(current.segments, to.x - at.x, to.y - at.y);
            current.bounds.add(to.x, to.y);
            at = to;
        } else if (e.isCurveTo() && i + 2 < count) {
            const QPointF p0 = path.elementAt(i - 1);
            const QPointF c1 = e;
            const QPointF c2 = path.elementAt(i + 1);
            const QPointF p3 = path.elementAt(i + 2);
            const IntPoint end = rounded(p3, scale);
            // A quadratic stored as a cubic has both cubic controls at 2/3 of the way to its
            // one control point.
            const QPointF q1 = (3 * c1 - p0) / 2;
            const QPointF q2 = (3 * c2 - p3) / 2;
            // With ends 0 and 6 and control 3, c1 is 2 and c2 is 4, and both formulas return 3.
            // The tolerance is relative for values above 1 and absolute below, and the test uses
            // the unrounded points because rounding could spoil the match.
            if (std::abs(q1.x() - q2.x()) < 1e-6 * std::max(1.0, std::abs(q1.x())) &&
                std::abs(q1.y() - q2.y()) < 1e-6 * std::max(1.0, std::abs(q1.y()))) {
                const IntPoint q = rounded(q1, scale);
                current.segments += 'q';
                appendPair(current.segments, q.x - at.x, q.y - at.y);
                current.segments += ' ';
                appendPair(current.segments, end.x - at.x, end.y - at.y);
                // The extremes come from the rounded points, so the box fits the curve as written
                // and not the original one. The same holds for cubics.
                const auto [x0, x1] = quadExtrema(at.x, q.x, end.x);
                const auto [y0, y1] = quadExtrema(at.y, q.y, end.y);
                current.bounds.add(x0, y0);
                current.bounds.add(x1, y1);
            } else {
                const IntPoint k1 = rounded(c1, scale);
                const IntPoint k2 = rounded(c2, scale);
                current.segments += 'c';
                appendPair(current.segments, k1.x - at.x, k1.y - at.y);
                current.segments += ' ';
                appendPair(current.segments, k2.x - at.x, k2.y - at.y);
                current.segments += ' ';
                appendPair(current.segments, end.x - at.x, end.y - at.y);
                const auto [x0, x1] = sq::cubicExtrema(at.x, k1.x, k2.x, end.x);
                const auto [y0, y1] = sq::cubicExtrema(at.y, k1.y, k2.y, end.y);
                current.bounds.add(x0, y0);
                current.bounds.add(x1, y1);
            }
            at = end;
            // A curve fills three elements. The loop's own step passes the first control, and this
            // passes the second control and the end point.
            i += 2;
        }
    }
    finish();
    return outline;
}

// Both pointers may be null. The box and the list are added to and not cleared, so a caller can
// gather several outlines into one path with one box.
void appendOutline(QByteArray& data, const Outline& outline, IntPoint origin, InkBox* bounds,
                   QList<IntPoint>* starts)
{
    for (const Contour& contour : outline.contours) {
        const IntPoint start{contour.start.x + origin.x, contour.start.y + origin.y};
        data += 'M';
        appendPair(data, start.x, start.y);
        data += contour.segments;
        if (bounds)
            bounds->unite(contour.bounds.translated(origin.x, origin.y));
        if (starts)
            starts->append(start);
    }
}

} // namespace sq::sample_assets
