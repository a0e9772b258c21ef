/*
 * Turns page art markup into a page size and a list of paths, each with a role, a fill rule and
 * contours with exact bounds. scanPage walks the tags and keeps the open groups' attributes on two
 * stacks, so that a path can inherit from them. It passes each path's data to splitContours, which
 * reads it through a Cursor and grows the current contour's box. Curves go through quadRange and
 * cubicRange, because control points may lie outside the curve they shape.
 */
#include "svg_scanner.h"

#include <algorithm>
#include <cmath>

namespace sq::sample_assets::testing {
namespace {

// A position in bytes it does not own: the array must outlive it, and end is one past the last
// byte.
struct Cursor
{
    const char* p;
    const char* end;

    void skipSeparators()
    {
        while (p < end && (*p == ' ' || *p == ',' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
    }
    // Leaves the letter unread; the caller takes it.
    bool atCommand()
    {
        skipSeparators();
        return p < end && ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'));
    }
    // A sign ends the number unless it follows an exponent letter, so "10-5" reads as 10 and then
    // -5, while "1e-3" is one number.
    double number()
    {
        skipSeparators();
        const char* start = p;
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
        while (p < end && ((*p >= '0' && *p <= '9') || *p == '.' || *p == 'e' || *p == 'E')) {
            if ((*p == 'e' || *p == 'E') && p + 1 < end && (p[1] == '-' || p[1] == '+'))
                ++p;
            ++p;
        }
        return QByteArray(start, int(p - start)).toDouble();
    }
};

void extend(ScannedContour& c, double x, double y)
{
    c.left = std::min(c.left, x);
    c.right = std::max(c.right, x);
    c.top = std::min(c.top, y);
    c.bottom = std::max(c.bottom, y);
}

// The extent of one coordinate of a quadratic curve: its ends, plus the turning point where the
// derivative is zero. For 0, 10, 0, d is -20 and t is 0.5, which gives 5, so the range is 0 to 5
// although the control point is at 10.
std::pair<double, double> quadRange(double p0, double p1, double p2)
{
    double lo = std::min(p0, p2), hi = std::max(p0, p2);
    const double d = p0 - 2 * p1 + p2;
    // With d near zero the coordinate changes at a constant rate, so the ends are the extremes,
    // and the division is avoided.
    if (std::abs(d) > 1e-12) {
        const double t = (p0 - p1) / d;
        if (t > 0 && t < 1) {
            const double v = (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * p1 + t * t * p2;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    return {lo, hi};
}

// Does the same for a cubic curve; a, b and c are the derivative's coefficients divided by 3. For
// 0, 10, 10, 0, a is 0 and b is -20, so the linear branch gives t = 0.5 and the range is 0 to 7.5.
std::pair<double, double> cubicRange(double p0, double p1, double p2, double p3)
{
    double lo = std::min(p0, p3), hi = std::max(p0, p3);
    const double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
    QList<double> roots;
    if (std::abs(a) >= 1e-12) {
        const double disc = b * b - 4 * a * c;
        // A negative discriminant means no turning point, so the ends already give the range.
        if (disc >= 0)
            roots = {(-b - std::sqrt(disc)) / (2 * a), (-b + std::sqrt(disc)) / (2 * a)};
    } else if (std::abs(b) > 1e-12) {
        roots = {-c / b};
    }
    for (double t : roots) {
        if (t > 0 && t < 1) {
            const double u = 1 - t;
            const double v = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    return {lo, hi};
}

} // namespace

std::optional<QByteArray> attributeOf(const QByteArray& tag, const QByteArray& name)
{
    const QByteArray needle = name + "=\"";
    qsizetype at = 0;
    while ((at = tag.indexOf(needle, at)) >= 0) {
        // Stops a match inside a longer name: looking for d in id="p" d="M0 0" passes over the end
        // of id and finds the real d.
        if (at == 0 || tag[at - 1] == ' ') {
            const qsizetype start = at + needle.size();
            const qsizetype close = tag.indexOf('"', start);
            if (close < 0)
                return std::nullopt;
            return tag.mid(start, close - start);
        }
        ++at;
    }
    return std::nullopt;
}

// No fill, or a plain value that is not a # colour, counts as Text; a # colour or an unknown
// variable counts as Literal.
ScannedRole roleOfFill(const std::optional<QByteArray>& fill)
{
    if (!fill)
        return ScannedRole::Text;
    const QByteArray value = fill->trimmed();
    if (!value.startsWith("var(--"))
        return value.startsWith('#') ? ScannedRole::Literal : ScannedRole::Text;
    const qsizetype end = value.indexOf(',');
    // The prefix "var(--" is 6 characters long. In "var(--mushaf-gold,#c90)" the comma is at 17,
    // so 11 characters are taken: "mushaf-gold".
    const QByteArray name = value.mid(6, (end < 0 ? value.indexOf(')') : end) - 6);
    if (name == "mushaf-bg")
        return ScannedRole::Background;
    if (name == "mushaf-gold")
        return ScannedRole::Gold;
    if (name == "mushaf-ink")
        return ScannedRole::Ornament;
    if (name == "mushaf-green")
        return ScannedRole::Green;
    if (name == "mushaf-text")
        return ScannedRole::Text;
    if (name == "mushaf-rule")
        return ScannedRole::Rule;
    if (name == "mushaf-tint")
        return ScannedRole::Tint;
    if (name == "mushaf-mark")
        return ScannedRole::Mark;
    if (name == "mushaf-sajda")
        return ScannedRole::Sajda;
    return ScannedRole::Literal;
}

QList<ScannedContour> splitContours(const QByteArray& data)
{
    QList<ScannedContour> contours;
    Cursor cur{data.constData(), data.constData() + data.size()};
    double x = 0, y = 0, sx = 0, sy = 0;
    char command = 0;
    while (true) {
        cur.skipSeparators();
        if (cur.p >= cur.end)
            break;
        // Without a new letter the last command stays in force, so "L1 1 2 2" draws two lines.
        if (cur.atCommand())
            command = *cur.p++;
        const bool rel = command >= 'a';
        switch (command) {
        case 'M':
        case 'm': {
            // Declarators are evaluated left to right, so x is read before y; as arguments of one
            // call their order would not be fixed.
            const double nx = cur.number(), ny = cur.number();
            x = rel ? x + nx : nx;
            y = rel ? y + ny : ny;
            sx = x;
            sy = y;
            // The box starts as the single point of the move, which is also kept as the start
            // point.
            contours.append({x, y, x, y, x, y});
            // Further pairs after a move are lines, so "M0 0 5 0" is one contour with a line to 5,
            // 0.
            command = rel ? 'l' : 'L';
            break;
        }
        case 'L':
        case 'l': {
            const double nx = cur.number(), ny = cur.number();
            x = rel ? x + nx : nx;
            y = rel ? y + ny : ny;
            extend(contours.last(), x, y);
            break;
        }
        case 'H':
        case 'h':
            x = rel ? x + cur.number() : cur.number();
            extend(contours.last(), x, y);
            break;
        case 'V':
        case 'v':
            y = rel ? y + cur.number() : cur.number();
            extend(contours.last(), x, y);
            break;
        case 'Q':
        case 'q': {
            double qx = cur.number(), qy = cur.number(), ex = cur.number(), ey = cur.number();
            if (rel) {
                // Control and end points are all relative to the point before the curve, so x and
                // y must not change until the ranges are taken.
                qx += x, qy += y, ex += x, ey += y;
            }
            const auto [x0, x1] = quadRange(x, qx, ex);
            const auto [y0, y1] = quadRange(y, qy, ey);
            extend(contours.last(), x0, y0);
            extend(contours.last(), x1, y1);
            x = ex;
            y = ey;
            break;
        }
        case 'C':
        case 'c': {
            double ax = cur.number(), ay = cur.number(), bx = cur.number(), by = cur.number();
            double ex = cur.number(), ey = cur.number();
            if (rel) {
                ax += x, ay += y, bx += x, by += y, ex += x, ey += y;
            }
            const auto [x0, x1] = cubicRange(x, ax, bx, ex);
            const auto [y0, y1] = cubicRange(y, ay, by, ey);
            extend(contours.last(), x0, y0);
            extend(contours.last(), x1, y1);
            x = ex;
            y = ey;
            break;
        }
        case 'Z':
        case 'z':
            // Closing returns to the contour's start, from which a following relative move counts:
            // "m10 10h5zm1 1" starts its second contour at 11, 11.
            x = sx;
            y = sy;
            break;
        default:
            ++cur.p; // unknown: skip a character so the scan always moves on
            break;
        }
    }
    return contours;
}

std::optional<ScannedPage> scanPage(const QByteArray& svg)
{
    ScannedPage page;
    const qsizetype box = svg.indexOf("viewBox=\"");
    if (box < 0)
        return std::nullopt;
    // The 9 skips viewBox=" itself. The values must be separated by white space; the third and
    // fourth are the width and height.
    const QList<QByteArray> numbers =
        svg.mid(box + 9, svg.indexOf('"', box + 9) - box - 9).simplified().split(' ');
    if (numbers.size() < 4)
        return std::nullopt;
    page.width = numbers[2].toDouble();
    page.height = numbers[3].toDouble();

    // One entry per open group in both stacks. A group without the attribute still pushes an empty
    // one, so that each closing tag removes the right entry.
    QList<std::optional<QByteArray>> fills;
    QList<std::optional<QByteArray>> rules;
    qsizetype at = 0;
    while (true) {
        const qsizetype open = svg.indexOf('<', at);
        const qsizetype close = open < 0 ? -1 : svg.indexOf('>', open);
        if (close < 0)
            break;
        const QByteArray tag = svg.mid(open + 1, close - open - 1);
        at = close + 1;
        if (tag.startsWith("/g")) {
            // A closing tag with no open group is ignored.
            if (!fills.isEmpty()) {
                fills.removeLast();
                rules.removeLast();
            }
        } else if (tag == "g" || tag.startsWith("g ")) {
            // A self-closed group has no closing tag to pop it, so it is not pushed.
            if (!tag.endsWith('/')) {
                fills.append(attributeOf(tag, "fill"));
                rules.append(attributeOf(tag, "fill-rule"));
            }
        } else if (tag.startsWith("path")) {
            const std::optional<QByteArray> d = attributeOf(tag, "d");
            if (!d || d->isEmpty())
                continue;
            std::optional<QByteArray> fill = attributeOf(tag, "fill");
            // Runs from the innermost group outwards and stops at the first one that has a fill;
            // the path's own fill comes before them all.
            for (qsizetype i = fills.size() - 1; !fill && i >= 0; --i)
                fill = fills[i];
            std::optional<QByteArray> rule = attributeOf(tag, "fill-rule");
            for (qsizetype i = rules.size() - 1; !rule && i >= 0; --i)
                rule = rules[i];
            // Any rule other than exactly "nonzero", or none, is recorded as even-odd.
            page.paths.append({roleOfFill(fill), !(rule && *rule == "nonzero"), splitContours(*d)});
        }
    }
    return page;
}

} // namespace sq::sample_assets::testing
