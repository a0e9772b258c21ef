// Outlines of single contours for the reflow build's geometric tests: a coarse polyline of the
// path data (fixed curve steps, arcs by their chord), and the even-odd containment test.

#include "packages/mushaf_reflow/internal/reflow_analysis.h"
#include "packages/mushaf_reflow/reflow_page.h"

namespace sq {
namespace reflow {
namespace {

// Turns one contour's path data into a flat list of x, y pairs and tests whether a point lies
// inside such a list. flattenInto walks the data with a cursor, keeping the current point, the
// sub-contour start and the last curve control as state between commands, and ends by returning to
// the start. The letter tests above it decide whether a character begins a command, begins a
// number or is skipped. reflowOutlineContains needs only the points, and joins the last to the
// first itself.
bool isAsciiLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isNumberStart(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u'+' || c == u'-';
}

bool isKnownCommand(char16_t c)
{
    switch (c) {
    case u'M': case u'm': case u'L': case u'l': case u'H': case u'h': case u'V': case u'v':
    case u'C': case u'c': case u'S': case u's': case u'Q': case u'q': case u'T': case u't':
    case u'A': case u'a': case u'Z': case u'z':
        return true;
    default:
        return false;
    }
}

// Takes no numbers: repeating it would read nothing.
bool takesNoNumbers(char16_t c)
{
    return c == u'Z' || c == u'z' || !isKnownCommand(c);
}

} // namespace

void flattenInto(std::vector<double>& out, QStringView data, qsizetype start, qsizetype end, bool relative,
                 double x, double y)
{
    MushafPathCursor c(data, start, end);
    out.push_back(x);
    out.push_back(y);
    double cx = x, cy = y;          // the current point
    double sx = x, sy = y;          // the sub-contour start
    double cubicX = 0, cubicY = 0;  // the last cubic control
    double quadX = 0, quadY = 0;    // the last quadratic control
    bool haveCubic = false, haveQuad = false;
    // Numbers that come before any letter are read as line points, relative or absolute as the
    // caller says.
    char16_t command = relative ? u'l' : u'L';
    auto add = [&](double px, double py) {
        out.push_back(px);
        out.push_back(py);
    };
    // Reads cx and cy by reference as the curve's start, so it must run before the current point
    // moves. The start is already in the list, so k begins at 1; k 3 gives weights 0.125, 0.375,
    // 0.375, 0.125.
    auto cubic = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
        for (int k = 1; k <= 6; ++k) {
            const double t = k / 6.0;
            const double u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
            add(a * cx + b * x1 + d * x2 + e * x3, a * cy + b * y1 + d * y2 + e * y3);
        }
    };
    auto quadratic = [&](double x1, double y1, double x2, double y2) {
        for (int k = 1; k <= 4; ++k) {
            const double t = k / 4.0;
            const double u = 1 - t;
            const double a = u * u, b = 2 * u * t, d = t * t;
            add(a * cx + b * x1 + d * x2, a * cy + b * y1 + d * y2);
        }
    };
    while (true) {
        c.skipSeparators();
        if (c.atEnd())
            break;
        const char16_t next = c.peek().unicode();
        bool fresh = false;
        if (isAsciiLetter(next)) {
            command = next;
            ++c.position;
            fresh = true;
        } else if (takesNoNumbers(command) || !isNumberStart(next)) {
            // Numbers after a close or an unknown letter, or a stray character: skipped one
            // character at a time until the next letter, so every turn moves on.
            ++c.position;
            continue;
        }
        // ASCII lower case sorts after upper case. The offsets are fixed before a case moves the
        // current point, so all pairs of one curve are measured from its start.
        const bool rel = command >= u'a';
        const double ox = rel ? cx : 0, oy = rel ? cy : 0;
        bool keepCubic = false, keepQuad = false;
        switch (command) {
        case u'M':
        case u'm': {
            const double px = c.number() + ox;
            const double py = c.number() + oy;
            add(px, py);
            cx = sx = px;
            cy = sy = py;
            // Further pairs after a move are line points: M 0 0 10 0 moves to 0, 0 and draws to
            // 10, 0.
            command = rel ? u'l' : u'L';
            break;
        }
        case u'L':
        case u'l': {
            const double px = c.number() + ox;
            const double py = c.number() + oy;
            add(px, py);
            cx = px;
            cy = py;
            break;
        }
        case u'H':
        case u'h':
            cx = c.number() + ox;
            add(cx, cy);
            break;
        case u'V':
        case u'v':
            cy = c.number() + oy;
            add(cx, cy);
            break;
        case u'C':
        case u'c':
        case u'S':
        case u's': {
            double x1, y1;
            if (command == u'C' || command == u'c') {
                x1 = c.number() + ox;
                y1 = c.number() + oy;
            } else {
                // A smooth curve mirrors the last control through the current point: control 8 and
                // point 10 give 12. Without a cubic just before, the control is the current point
                // itself.
                x1 = haveCubic ? 2 * cx - cubicX : cx;
                y1 = haveCubic ? 2 * cy - cubicY : cy;
            }
            const double x2 = c.number() + ox;
            const double y2 = c.number() + oy;
            const double x3 = c.number() + ox;
            const double y3 = c.number() + oy;
            cubic(x1, y1, x2, y2, x3, y3);
            cubicX = x2;
            cubicY = y2;
            keepCubic = true;
            cx = x3;
            cy = y3;
            break;
        }
        case u'Q':
        case u'q':
        case u'T':
        case u't': {
            double x1, y1;
            if (command == u'Q' || command == u'q') {
                x1 = c.number() + ox;
                y1 = c.number() + oy;
            } else {
                x1 = haveQuad ? 2 * cx - quadX : cx;
                y1 = haveQuad ? 2 * cy - quadY : cy;
            }
            const double x2 = c.number() + ox;
            const double y2 = c.number() + oy;
            quadratic(x1, y1, x2, y2);
            quadX = x1;
            quadY = y1;
            keepQuad = true;
            cx = x2;
            cy = y2;
            break;
        }
        case u'A':
        case u'a': {
            // The radii, rotation and flags are read only to reach the end point. Flags have their
            // own reader because SVG allows them to run into the next number, as in 0110 for 0, 1
            // and 10.
            c.number();
            c.number();
            c.number();
            c.flag();
            c.flag();
            const double px = c.number() + ox;
            const double py = c.number() + oy;
            add(px, py);
            cx = px;
            cy = py;
            break;
        }
        case u'Z':
        case u'z':
            add(sx, sy);
            cx = sx;
            cy = sy;
            break;
        default:
            // An unknown letter goes with the character after it.
            if (fresh && !c.atEnd())
                ++c.position;
            break;
        }
        // Any other command clears the stored control, so S or T mirrors only a curve directly
        // before it.
        haveCubic = keepCubic;
        haveQuad = keepQuad;
    }
    // After a Z this repeats a point, which adds an edge of no length that the containment test
    // ignores.
    add(sx, sy);
}

} // namespace reflow

QList<double> flattenSubpath(QStringView data, qsizetype start, qsizetype end, bool relative, double x, double y)
{
    std::vector<double> points;
    reflow::flattenInto(points, data, start, end, relative, x, y);
    return QList<double>(points.begin(), points.end());
}

bool reflowOutlineContains(const double* points, qsizetype pointCount, double px, double py)
{
    bool inside = false;
    if (pointCount <= 0)
        return false;
    qsizetype j = pointCount - 1;
    for (qsizetype k = 0; k < pointCount; ++k) {
        const double xk = points[2 * k], yk = points[2 * k + 1];
        const double xj = points[2 * j], yj = points[2 * j + 1];
        // Counts edges that cross the horizontal line through the point, to its right; an odd
        // count means inside. A vertex level with the point belongs to one side only, so it is not
        // counted twice, and the two heights must differ, so the division below is never by zero.
        // In a square from 0 to 10, the point 5, 5 has crossings at 0 and 10, and only 10 lies to
        // its right.
        if ((yk > py) != (yj > py)) {
            const double crossing = (xj - xk) * (py - yk) / (yj - yk) + xk;
            if (px < crossing)
                inside = !inside;
        }
        j = k;
    }
    return inside;
}

} // namespace sq
