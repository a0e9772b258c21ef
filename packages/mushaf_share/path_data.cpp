/*
 * Reads SVG path text and turns it into contours with bounding boxes, baked absolute text, painter
 * paths or recorded outlines. The path readers share walkPath, which takes numbers from a
 * MushafPathCursor and hands a visitor segments in absolute coordinates, so the repeat, relative
 * and smooth-curve rules live in one place. Drawing takes two passes: splitContours finds each
 * contour's range and start point, then traceSubpath walks that range again from that start, so
 * both need the same text. Drawing skips unknown commands and baking gives up on them, but a
 * malformed number throws in either.
 */
#include "packages/mushaf_share/path_data.h"

#include "packages/vector_stream/svg_arc.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>

namespace sq {

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// Accepts every ASCII letter, known command or not; walkPath's default case deals with the unknown
// ones.
bool isCommandLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
// A comma counts like a space and runs of separators are skipped whole, so "1,,2" reads as 1 and
// 2.
bool isSeparator(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u','; }
bool isNumberStart(char16_t c) { return isDigit(c) || c == u'.' || c == u'+' || c == u'-'; }

// Integers of at most this many digits, and these powers of ten, are exact doubles.
constexpr int kExactDigits = 15;
// Indexed by exponent. 10^22 is the last entry because 5^22 still fits a double's 53-bit
// significand and 5^23 does not.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Checks `s` against the decimal grammar (sign, digits with at most one point and at least one
// digit, optional exponent with digits) and converts it; nothing when it does not match.
std::optional<double> convertDecimal(const char* s, size_t n)
{
    size_t i = 0;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    // The slow path starts after the sign, since std::from_chars does not take a leading plus.
    // Both paths apply the sign themselves.
    const size_t mantissa = i;
    size_t digits = 0;
    bool point = false;
    bool leadingNonZero = false; // a non-zero digit before the point
    // The digits as one integer (the point left out) while they fit a double exactly.
    std::uint64_t whole = 0;
    int significant = 0;  // digits of `whole` from its first non-zero one
    int fractionDigits = 0;
    for (; i < n; ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            ++digits;
            if (!point && s[i] != '0')
                leadingNonZero = true;
            // Leading zeros do not count: "0.00125" has 3 significant digits and 5 fraction
            // digits, so it becomes 125 / 10^5.
            if (significant > 0 || s[i] != '0')
                ++significant;
            // Stops adding at the sixteenth significant digit, so the integer cannot overflow. The
            // count goes on, which keeps such a number off the short path below.
            if (significant <= kExactDigits)
                whole = whole * 10 + std::uint64_t(s[i] - '0');
            if (point)
                ++fractionDigits;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Turns down an empty text, a lone sign and a lone point.
    if (digits == 0)
        return std::nullopt;
    bool negativeExponent = false;
    bool exponent = false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        exponent = true;
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            negativeExponent = s[i++] == '-';
        size_t expDigits = 0;
        for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i)
            ++expDigits;
        if (expDigits == 0)
            return std::nullopt;
    }
    // Anything left over means the text is not one number: "1.2.3" stops at its second point and
    // "10px" at the p.
    if (i != n)
        return std::nullopt;
    // Most numbers of the page art have few digits: an integer below 2^53 divided by an exact
    // power of ten is the correctly rounded value, the same the full conversion gives.
    if (!exponent && significant <= kExactDigits && fractionDigits < int(std::size(kExactPowersOfTen))) {
        // "12.5" becomes 125 / 10. One division of two exact values rounds once, which is what
        // makes the result correct.
        const double value = double(whole) / kExactPowersOfTen[fractionDigits];
        return negative ? -value : value;
    }
    double value = 0;
    // On a range error from_chars leaves the value as it was, so the result has to be chosen by
    // hand: "1e400" gives infinity and "1e-400" gives zero.
    const auto result = std::from_chars(s + mantissa, s + n, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Overflow reads as infinity, underflow as zero, as a decimal conversion would round.
        const bool huge = exponent ? !negativeExponent : leadingNonZero;
        value = huge ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc() || result.ptr != s + n) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// Narrows the text to bytes for the conversion above. Texts of up to 63 characters use the stack
// buffer and longer ones a heap string.
std::optional<double> convertDecimal(QStringView text)
{
    char small[64] = {};
    std::string large;
    char* buffer = small;
    if (text.size() >= qsizetype(sizeof small)) {
        large.resize(size_t(text.size()));
        buffer = large.data();
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Must come before the narrowing cast, which keeps only the low byte: U+0130 would
        // otherwise turn into the digit 0.
        if (c > 0x7f)
            return std::nullopt;
        buffer[i] = char(c);
    }
    return convertDecimal(buffer, size_t(text.size()));
}

// Least and greatest that ignore a value that is not a number.
void extend(double& least, double& greatest, double v)
{
    if (v < least)
        least = v;
    if (v > greatest)
        greatest = v;
}

struct Point
{
    double x = 0;
    double y = 0;
};

// Contour splitting and drawing use Skip, to show as much of a path as can be read. Baking uses
// Reject, because rewritten text must not lose part of its source.
enum class Failure { Skip, Reject };

// One segment of path data with absolute coordinates, as the walker hands it on.
struct Segment
{
    char16_t letter = 0;     // the command as written (its case says whether it was relative)
    Point from;              // the current point before the segment
    Point c1;                // C, S (reflected for S), Q, T (reflected for T)
    Point c2;                // C, S
    Point to;                // the end point (for Z: the contour start)
    double rx = 0, ry = 0, rotation = 0;
    bool largeArc = false, sweep = false;
    qsizetype letterPosition = -1; // where the letter stood, -1 when the command was repeated
    qsizetype endPosition = 0;     // the cursor after the segment's numbers
};

// Walks path data segment by segment, applying the command-repeat and smooth-curve rules.
// With Failure::Skip unknown letters and stray characters are skipped one at a time (every
// step advances); with Failure::Reject they end the walk with false.
template <typename Visit>
bool walkPath(MushafPathCursor& c, char16_t command, Point current, Failure failure, Visit&& visit)
{
    // Where the open contour began. A close moves the current point back here, so a relative
    // command after Z counts from the contour's start.
    Point start = current;
    Point lastCubic, lastQuad;
    bool cubicBefore = false, quadBefore = false;
    while (true) {
        c.skipSeparators();
        if (c.atEnd())
            return true;
        const qsizetype before = c.position;
        qsizetype letterPosition = -1;
        if (isCommandLetter(c.peek().unicode())) {
            command = c.peek().unicode();
            letterPosition = c.position++;
        } else if (command == 0 || command == u'Z' || command == u'z' || !isNumberStart(c.peek().unicode())) {
            // Numbers with no command to repeat, numbers after a close, or a stray character.
            if (failure == Failure::Reject)
                return false;
            // Moves one character and tries again, so digits after a close are passed over one by
            // one until a letter appears.
            ++c.position;
            continue;
        }
        // In ASCII the lower-case letters all come after the upper-case ones, so one comparison
        // tells relative from absolute.
        const bool rel = command >= u'a';
        Segment s;
        s.letter = command;
        s.from = current;
        s.letterPosition = letterPosition;
        // Reads x and then y. The current point does not move until the segment is complete, so
        // all three points of a relative cubic count from the same place. A missing number reads
        // as 0.
        auto readPoint = [&] {
            Point p;
            p.x = c.number();
            p.y = c.number();
            if (rel) {
                p.x += current.x;
                p.y += current.y;
            }
            return p;
        };
        bool cubic = false, quad = false;
        switch (command) {
        case u'M':
        case u'm':
            s.to = readPoint();
            start = s.to;
            // Further pairs after a moveto are lines: "M0 0 10 0" gives a move to 0,0 and a line
            // to 10,0. The segment keeps its own letter, which was stored before this change.
            command = rel ? u'l' : u'L';
            break;
        case u'L':
        case u'l':
            s.to = readPoint();
            break;
        case u'H':
        case u'h':
            s.to = {c.number() + (rel ? current.x : 0), current.y};
            break;
        case u'V':
        case u'v':
            s.to = {current.x, c.number() + (rel ? current.y : 0)};
            break;
        case u'C':
        case u'c':
            s.c1 = readPoint();
            s.c2 = readPoint();
            s.to = readPoint();
            cubic = true;
            break;
        case u'S':
        case u's':
            // Mirrors the last control point through the current point: from 8,3 around 10,0 it
            // gives 12,-3. After anything but a cubic the control point is the current point
            // itself.
            s.c1 = cubicBefore ? Point{2 * current.x - lastCubic.x, 2 * current.y - lastCubic.y} : current;
            s.c2 = readPoint();
            s.to = readPoint();
            cubic = true;
            break;
        case u'Q':
        case u'q':
            s.c1 = readPoint();
            s.to = readPoint();
            quad = true;
            break;
        case u'T':
        case u't':
            // The mirrored point is remembered as the last quadratic control, so a chain of T
            // commands goes on mirroring from one to the next.
            s.c1 = quadBefore ? Point{2 * current.x - lastQuad.x, 2 * current.y - lastQuad.y} : current;
            s.to = readPoint();
            quad = true;
            break;
        case u'A':
        case u'a':
            s.rx = c.number();
            s.ry = c.number();
            s.rotation = c.number();
            // Flags need their own reader because they may be written with no separator between
            // them and the next number.
            s.largeArc = c.flag();
            s.sweep = c.flag();
            s.to = readPoint();
            break;
        case u'Z':
        case u'z':
            s.to = start;
            break;
        default:
            // An unknown letter: it and the character after it are skipped.
            if (failure == Failure::Reject)
                return false;
            // A letter at the very end has nothing after it to skip. When the unknown command is
            // being repeated, the cursor stands on a number's character, which is passed instead.
            // No visit takes place and the current point stays.
            if (letterPosition < 0 || !c.atEnd())
                ++c.position;
            continue;
        }
        s.endPosition = c.position;
        // The visitor sees the segment before the current point moves, and can end the walk by
        // returning false.
        if (!visit(s))
            return false;
        current = s.to;
        // Only the segment directly before counts: a line between two cubics clears this, so an S
        // after the line mirrors nothing.
        cubicBefore = cubic;
        quadBefore = quad;
        if (cubic)
            lastCubic = s.c2;
        if (quad)
            lastQuad = s.c1;
        if (c.position == before)
            ++c.position; // unreachable with the checks above; kept so no step can repeat
    }
}

// Writes at most two decimals without trailing zeros: 12.50 becomes "12.5" and 3.00 becomes "3".
// Zeros are cut only when there is a point, or 100 could shrink to 1.
QString formatBakedNumber(double v)
{
    QString s = QString::number(v, 'f', 2);
    if (s.contains(u'.')) {
        qsizetype n = s.size();
        while (n > 0 && s[n - 1] == u'0')
            --n;
        if (n > 0 && s[n - 1] == u'.')
            --n;
        s.truncate(n);
    }
    // A small negative such as -0.001 prints as "-0.00" and is cut to "-0", which is written as
    // plain zero.
    if (s == u"-0")
        return QStringLiteral("0");
    return s;
}

} // namespace

// The whole trimmed text must be one number. Unlike the cursor's number(), which reads an absent
// number as 0, this gives nothing for an empty text.
std::optional<double> parseMushafDecimal(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return convertDecimal(text);
}

// A negative end stands for the end of the source. Both limits are clamped so that no later index
// can leave the text. Inside the parentheses the names mean the parameters, not the members.
MushafPathCursor::MushafPathCursor(QStringView source, qsizetype start, qsizetype end)
    : source(source), position(std::clamp<qsizetype>(start, 0, source.size())),
      end(end < 0 ? source.size() : std::clamp<qsizetype>(end, 0, source.size()))
{
}

void MushafPathCursor::skipSeparators()
{
    while (position < end && isSeparator(source[position].unicode()))
        ++position;
}

double MushafPathCursor::number()
{
    skipSeparators();
    const qsizetype first = position;
    qsizetype i = position;
    if (i < end && (source[i] == u'+' || source[i] == u'-'))
        ++i;
    // Takes the longest run that could be a number. A sign not directly after an e ends the run,
    // so "10-5" reads as 10 and then -5.
    while (i < end) {
        const char16_t ch = source[i].unicode();
        if (isDigit(ch) || ch == u'.') {
            ++i;
        } else if (ch == u'e' || ch == u'E') {
            ++i;
            if (i < end && (source[i] == u'+' || source[i] == u'-'))
                ++i;
        } else {
            break;
        }
    }
    // No number here: gives 0 and does not move past the character. In "L5Z" the y is therefore 0
    // and the Z is still read as the next command.
    if (i == first)
        return 0;
    const QStringView run = source.sliced(first, i - first);
    const std::optional<double> value = convertDecimal(run);
    // A run that began but does not convert, such as a lone minus, is an error. The position moves
    // only after success, and the message quotes at most 32 characters.
    if (!value)
        throw MushafFormatError(QStringLiteral("path data: invalid number \"%1\"").arg(run.left(32)));
    position = i;
    return *value;
}

// Reads one character when it is 0 or 1, so the packed "0110" gives the flags 0 and 1 and leaves
// 10 for the x. Reading it with number() would take all four digits at once. Any other number
// counts as set unless it is zero.
bool MushafPathCursor::flag()
{
    skipSeparators();
    if (atEnd())
        return false;
    const QChar ch = peek();
    if (ch == u'0' || ch == u'1') {
        ++position;
        return ch == u'1';
    }
    return number() != 0;
}

// The inner transform applies first and this one to its result. A translate by 10 combined with an
// inner scale of 2 sends x = 3 to 16, while the other order would give 26.
MushafAffine MushafAffine::combined(const MushafAffine& inner) const
{
    return {scaleX * inner.scaleX, scaleY * inner.scaleY, scaleX * inner.translateX + translateX,
            scaleY * inner.translateY + translateY};
}

// Reads a transform list made of scales and translations, the only ones this type can hold.
// Anything else gives nothing, so the caller never gets a transform that is partly applied.
std::optional<MushafAffine> MushafAffine::parse(QStringView text)
{
    static const QRegularExpression entry(QStringLiteral("([a-zA-Z]+)\\s*\\(([^)]*)\\)"));
    static const QRegularExpression argumentSeparators(QStringLiteral("[\\s,]+"));
    auto blank = [](QStringView gap) {
        for (QChar ch : gap)
            if (!ch.isSpace() && ch != u',')
                return false;
        return true;
    };
    MushafAffine result;
    qsizetype previousEnd = 0;
    auto it = entry.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The match search jumps over text that is not an entry, so the gap before each match is
        // checked here. Only spaces and commas may stand in it.
        if (!blank(text.sliced(previousEnd, m.capturedStart() - previousEnd)))
            return std::nullopt;
        previousEnd = m.capturedEnd();
        QList<double> args;
        for (const QStringView piece : m.capturedView(2).split(argumentSeparators, Qt::SkipEmptyParts)) {
            const std::optional<double> v = parseMushafDecimal(piece);
            if (!v)
                return std::nullopt;
            args.append(*v);
        }
        const QStringView name = m.capturedView(1);
        MushafAffine t;
        if (name == u"translate" && (args.size() == 1 || args.size() == 2)) {
            t = {1, 1, args[0], args.size() == 2 ? args[1] : 0};
        } else if (name == u"scale" && (args.size() == 1 || args.size() == 2)) {
            // One argument scales both axes alike, whereas a translate with one argument leaves y
            // at 0.
            t = {args[0], args.size() == 2 ? args[1] : args[0], 0, 0};
        } else if (name == u"matrix" && args.size() == 6 && args[1] == 0 && args[2] == 0) {
            // The second and third arguments are the skew terms, tested to be zero above, so the
            // fourth is the y scale and the last two are the translation.
            t = {args[0], args[3], args[4], args[5]};
        } else {
            return std::nullopt;
        }
        // Entries apply from right to left, so each later one goes inside the result so far.
        result = result.combined(t);
    }
    if (!text.sliced(previousEnd).trimmed().isEmpty())
        return std::nullopt;
    return result;
}

// The least and greatest value of a cubic on one axis. They lie at an end point or where the
// derivative is zero, so the box fits the curve and not its control points.
std::pair<double, double> cubicExtrema(double p0, double p1, double p2, double p3)
{
    double least = std::min(p0, p3);
    double greatest = std::max(p0, p3);
    // These are the coefficients of the derivative divided by 3: a·t² + b·t + c. For 0, 10, 10, 0
    // they are 0, -20 and 10, which gives t = 0.5 and a greatest value of 7.5.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 2 * (p0 - 2 * p1 + p2);
    const double c = p1 - p0;
    double roots[2];
    int count = 0;
    // With a near zero the quadratic formula would divide by almost nothing, so the equation is
    // solved as a linear one. If b is near zero too, there is no turning point to add.
    if (std::abs(a) >= 1e-12) {
        const double disc = b * b - 4 * a * c;
        if (disc >= 0) {
            const double root = std::sqrt(disc);
            roots[count++] = (-b - root) / (2 * a);
            roots[count++] = (-b + root) / (2 * a);
        }
    } else if (std::abs(b) > 1e-12) {
        roots[count++] = -c / b;
    }
    for (int i = 0; i < count; ++i) {
        const double t = roots[i];
        // Roots outside the open interval are not on the drawn piece, and the end points are
        // already counted.
        if (t > 0 && t < 1) {
            const double u = 1 - t;
            extend(least, greatest, u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
        }
    }
    return {least, greatest};
}

// The box of an elliptical arc: starts from the box of its two end points, finds the ellipse's
// centre and angles, then adds the points where the ellipse turns in x or y and which lie on the
// arc.
QRectF arcBounds(bool largeArc, bool sweep, double x1, double y1, double rx, double ry,
                 double rotationDegrees, double x2, double y2)
{
    double left = std::min(x1, x2), right = std::max(x1, x2);
    double top = std::min(y1, y2), bottom = std::max(y1, y2);
    auto rect = [&] { return QRectF(QPointF(left, top), QPointF(right, bottom)); };
    // A zero radius or equal end points leave no ellipse to solve, and the divisions below would
    // fail, so the box of the end points is returned.
    if (rx == 0 || ry == 0 || (x1 == x2 && y1 == y2))
        return rect();
    rx = std::abs(rx);
    ry = std::abs(ry);
    const double phi = rotationDegrees * std::numbers::pi / 180.0;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double dx = (x1 - x2) / 2, dy = (y1 - y2) / 2;
    // Half the chord, turned into the ellipse's own axes.
    const double xp = cosPhi * dx + sinPhi * dy;
    const double yp = -sinPhi * dx + cosPhi * dy;
    const double lambda = xp * xp / (rx * rx) + yp * yp / (ry * ry);
    // Radii too small to span the chord grow by one common factor until they just do. For a chord
    // of 10 with both radii 2, lambda is 6.25 and the radii become 5.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double p = rx * rx * yp * yp;
    const double q = ry * ry * xp * xp;
    // After such growth the fraction is zero in theory, and rounding can make it slightly
    // negative, so it is held at zero before the root.
    double coef = p + q != 0 ? std::sqrt(std::max(0.0, (rx * rx * ry * ry - p - q) / (p + q))) : 0;
    // Two centres fit the same ends and radii, one on each side of the chord. The two flags
    // together choose the side.
    if (largeArc == sweep)
        coef = -coef;
    const double cxp = coef * rx * yp / ry;
    const double cyp = -coef * ry * xp / rx;
    const double cx = cosPhi * cxp - sinPhi * cyp + (x1 + x2) / 2;
    const double cy = sinPhi * cxp + cosPhi * cyp + (y1 + y2) / 2;
    auto angle = [](double ux, double uy, double vx, double vy) {
        const double lengths = std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy);
        if (lengths == 0)
            return 0.0;
        // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp. The
        // sign of the cross product then gives the direction of the turn.
        const double a = std::acos(std::clamp((ux * vx + uy * vy) / lengths, -1.0, 1.0));
        return ux * vy - uy * vx < 0 ? -a : a;
    };
    const double ux = (xp - cxp) / rx, uy = (yp - cyp) / ry;
    const double theta1 = angle(1, 0, ux, uy);
    double delta = angle(ux, uy, (-xp - cxp) / rx, (-yp - cyp) / ry);
    // The angle comes back within half a turn either way. A full turn is added or taken off when
    // its sign goes against the sweep flag, which also yields the long arcs.
    if (!sweep && delta > 0)
        delta -= 2 * std::numbers::pi;
    else if (sweep && delta < 0)
        delta += 2 * std::numbers::pi;
    if (delta != 0) {
        // The first angle is where x stops changing and the second where y does. With no rotation
        // they are 0 and a quarter turn.
        const double candidates[2] = {std::atan2(-ry * sinPhi, rx * cosPhi), std::atan2(ry * cosPhi, rx * sinPhi)};
        for (const double base : candidates) {
            for (int k = -2; k <= 2; ++k) {
                const double theta = base + k * std::numbers::pi;
                // How far along the sweep the angle lies. Dividing by the signed sweep makes 0..1
                // mean "on the arc" in both directions.
                const double fraction = (theta - theta1) / delta;
                if (fraction >= 0 && fraction <= 1) {
                    const double px = rx * std::cos(theta) * cosPhi - ry * std::sin(theta) * sinPhi + cx;
                    const double py = rx * std::cos(theta) * sinPhi + ry * std::sin(theta) * cosPhi + cy;
                    extend(left, right, px);
                    extend(top, bottom, py);
                }
            }
        }
    }
    return rect();
}

// Cuts the data at its movetos. For "M0 0L10 0M5 5h1" the ranges are 4..9 and 13..15: each begins
// after the moveto's numbers and ends before the next moveto letter, and the start point is kept
// beside it.
QList<MushafSubpath> splitContours(QStringView pathData)
{
    QList<MushafSubpath> contours;
    MushafPathCursor c(pathData);
    MushafSubpath open;
    bool isOpen = false;
    auto grow = [&](double x, double y) {
        extend(open.left, open.right, x);
        extend(open.top, open.bottom, y);
    };
    walkPath(c, 0, {}, Failure::Skip, [&](const Segment& s) {
        switch (s.letter) {
        case u'M':
        case u'm':
            if (isOpen) {
                // This position is never -1 here, because the repeated pairs of a moveto arrive as
                // lines.
                open.end = s.letterPosition;
                contours.append(open);
            }
            isOpen = true;
            // The box begins as the start point alone and can only grow from there. The last field
            // records whether the moveto was relative, which decides how pairs without a letter
            // are read later.
            open = MushafSubpath{s.to.x, s.to.y, s.to.x, s.to.y, s.endPosition, 0, s.to.x, s.to.y, s.letter == u'm'};
            return true;
        default:
            break;
        }
        // Segments before the first moveto change nothing that is emitted.
        if (!isOpen)
            return true;
        switch (s.letter) {
        case u'C':
        case u'c':
        case u'S':
        case u's': {
            const auto [xl, xg] = cubicExtrema(s.from.x, s.c1.x, s.c2.x, s.to.x);
            const auto [yl, yg] = cubicExtrema(s.from.y, s.c1.y, s.c2.y, s.to.y);
            grow(xl, yl);
            grow(xg, yg);
            break;
        }
        case u'Q':
        case u'q':
        case u'T':
        case u't': {
            // The quadratic turns at t = (p0 - p1) / (p0 - 2·p1 + p2). For 0, 10, 0 that is t =
            // 0.5 with the value 5. A denominator near zero means there is no turn inside.
            auto extent = [](double p0, double p1, double p2, double& least, double& greatest) {
                extend(least, greatest, p0);
                extend(least, greatest, p2);
                const double denominator = p0 - 2 * p1 + p2;
                if (std::abs(denominator) > 1e-12) {
                    const double t = (p0 - p1) / denominator;
                    if (t > 0 && t < 1)
                        extend(least, greatest, (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * p1 + t * t * p2);
                }
            };
            extent(s.from.x, s.c1.x, s.to.x, open.left, open.right);
            extent(s.from.y, s.c1.y, s.to.y, open.top, open.bottom);
            break;
        }
        case u'A':
        case u'a': {
            const QRectF r = arcBounds(s.largeArc, s.sweep, s.from.x, s.from.y, s.rx, s.ry, s.rotation, s.to.x, s.to.y);
            grow(r.left(), r.top());
            grow(r.right(), r.bottom());
            break;
        }
        // The closing line runs to the start point, which is in the box already.
        case u'Z':
        case u'z':
            break;
        default:
            grow(s.to.x, s.to.y);
            break;
        }
        return true;
    });
    if (isOpen) {
        open.end = pathData.size();
        contours.append(open);
    }
    return contours;
}

// Rewrites the data with the transform applied, as absolute commands with a letter for each
// segment and numbers rounded to two decimals. Gives nothing where the result could not be written
// as the same kind of commands.
std::optional<QString> bakeAffine(QStringView pathData, const MushafAffine& t)
{
    // True when exactly one axis is flipped. Flipping both is a half turn, which keeps the
    // direction of arcs.
    const bool mirroring = (t.scaleX < 0) != (t.scaleY < 0);
    QString out;
    out.reserve(pathData.size() + pathData.size() / 4);
    // A number that is not finite (read past double's range, or scaled past it) has no
    // written form that reads back, so such data is not baked.
    bool finite = true;
    auto number = [&](double v) {
        finite = finite && std::isfinite(v);
        out += formatBakedNumber(v);
    };
    auto point = [&](const Point& p) {
        number(t.mapX(p.x));
        out += u' ';
        number(t.mapY(p.y));
    };
    MushafPathCursor c(pathData);
    const bool complete = walkPath(c, 0, {}, Failure::Reject, [&](const Segment& s) {
        // Segments already hold absolute coordinates, so the letter must become upper case to
        // match. The two cases lie 32 apart in ASCII.
        const char16_t upper = s.letter >= u'a' ? char16_t(s.letter - 32) : s.letter;
        out += QChar(upper);
        switch (upper) {
        case u'M':
        case u'L':
        case u'T':
            point(s.to);
            return true;
        // H and V can stay as they are because the transform has no rotation or skew.
        case u'H':
            number(t.mapX(s.to.x));
            return true;
        case u'V':
            number(t.mapY(s.to.y));
            return true;
        case u'C':
            point(s.c1);
            out += u' ';
            point(s.c2);
            out += u' ';
            point(s.to);
            return true;
        // The first control point is left out, as the reader mirrors it again. Scaling and moving
        // keep a mirrored point mirrored, and the same holds for T.
        case u'S':
            point(s.c2);
            out += u' ';
            point(s.to);
            return true;
        case u'Q':
            point(s.c1);
            out += u' ';
            point(s.to);
            return true;
        case u'A': {
            // Turning a circle changes nothing, so its rotation is dropped and it passes the
            // quarter-turn test.
            const double rotation = s.rx == s.ry ? 0.0 : s.rotation;
            const double quarter = rotation / 90;
            const bool quarterTurn = std::abs(quarter - std::round(quarter)) < 1e-9;
            // An unequal scale keeps the ellipse's axes only when they lie along x and y. A
            // rotation of 30 under scale(2,1) would need new radii and a new angle, so baking
            // gives up.
            if (!(std::abs(t.scaleX) == std::abs(t.scaleY) || quarterTurn))
                return false;
            // After an odd quarter turn rx lies along y and takes the y scale: a rotation of 90
            // under scale(2,3) turns the radii 4 and 5 into 12 and 10.
            const bool oddQuarter = quarterTurn && (std::llround(quarter) % 2 != 0);
            const double rx = oddQuarter ? s.rx * std::abs(t.scaleY) : s.rx * std::abs(t.scaleX);
            const double ry = oddQuarter ? s.ry * std::abs(t.scaleX) : s.ry * std::abs(t.scaleY);
            number(rx);
            out += u' ';
            number(ry);
            out += u' ';
            // A mirror reverses the sense of turning, so the rotation changes sign and the sweep
            // flag below is inverted. The large-arc flag is unaffected.
            number(mirroring ? -rotation : rotation);
            out += s.largeArc ? u" 1" : u" 0";
            out += (s.sweep != mirroring) ? u" 1 " : u" 0 ";
            point(s.to);
            return true;
        }
        case u'Z':
            return true;
        default:
            return false;
        }
    });
    if (!complete || !finite)
        return std::nullopt;
    return out;
}

namespace {

// Hands a contour's drawing to `sink` in the data's own units: its start, then each segment
// (arcs as cubics), then the close every contour ends with.
template <typename Sink>
void traceSubpath(QStringView pathData, qsizetype start, qsizetype end, bool relative, double startX, double startY,
                  Sink& sink)
{
    // The range begins after the moveto's numbers, so the start point has to be passed in and
    // drawn here.
    sink.moveTo({startX, startY});
    MushafPathCursor c(pathData, start, end);
    // Seeded with a lineto in the moveto's case, so that leading pairs without a letter are read
    // as lines, relative or absolute as in the full data.
    walkPath(c, relative ? u'l' : u'L', {startX, startY}, Failure::Skip, [&](const Segment& s) {
        switch (s.letter) {
        case u'M':
        case u'm':
            sink.moveTo(s.to);
            break;
        case u'C':
        case u'c':
        case u'S':
        case u's':
            // The segment already carries the mirrored control point, so S draws like C, and T
            // below like Q.
            sink.cubicTo(s.c1, s.c2, s.to);
            break;
        case u'Q':
        case u'q':
        case u'T':
        case u't':
            sink.quadTo(s.c1, s.to);
            break;
        case u'A':
        case u'a':
            // The arc is converted in the data's own units and its points mapped, which keeps
            // it exact under any scale (a mirrored or unequal scale included).
            svgArcToCubics({s.from.x, s.from.y}, s.rx, s.ry, s.rotation, s.largeArc, s.sweep, {s.to.x, s.to.y},
                           [&](QPointF c1, QPointF c2, QPointF to) {
                               sink.cubicTo({c1.x(), c1.y()}, {c2.x(), c2.y()}, {to.x(), to.y()});
                           });
            break;
        case u'Z':
        case u'z':
            sink.close();
            break;
        default:
            sink.lineTo(s.to);
            break;
        }
        return true;
    });
    // Data that itself ended in Z gives the sink a second close.
    sink.close();
}

// Draws into a painter path, every point mapped.
struct PathSink
{
    QPainterPath& path;
    double offsetX, offsetY, scaleX, scaleY;

    // Scales first and then shifts, so the offsets are in target units.
    QPointF map(const Point& p) const { return QPointF(p.x * scaleX + offsetX, p.y * scaleY + offsetY); }
    void moveTo(const Point& p) { path.moveTo(map(p)); }
    void lineTo(const Point& p) { path.lineTo(map(p)); }
    void cubicTo(const Point& c1, const Point& c2, const Point& to) { path.cubicTo(map(c1), map(c2), map(to)); }
    void quadTo(const Point& c1, const Point& to) { path.quadTo(map(c1), map(to)); }
    void close() { path.closeSubpath(); }
};

// Records the commands of a contour.
struct OutlineSink
{
    MushafOutline& outline;

    // Appends one command and its points as x, y pairs. MushafOutline::draw relies on these
    // counts: one point for a move or line, two for a quad, three for a cubic, none for a close.
    void add(MushafOutline::Op op, std::initializer_list<Point> points)
    {
        outline.ops.append(op);
        for (const Point& p : points)
            outline.points << p.x << p.y;
    }
    void moveTo(const Point& p) { add(MushafOutline::Move, {p}); }
    void lineTo(const Point& p) { add(MushafOutline::Line, {p}); }
    void cubicTo(const Point& c1, const Point& c2, const Point& to) { add(MushafOutline::Cubic, {c1, c2, to}); }
    void quadTo(const Point& c1, const Point& to) { add(MushafOutline::Quad, {c1, to}); }
    void close() { add(MushafOutline::Close, {}); }
};

} // namespace

void writeSubpath(QStringView pathData, qsizetype start, qsizetype end, bool relative,
                  QPainterPath& path, double startX, double startY, double offsetX, double offsetY,
                  double scaleX, double scaleY)
{
    PathSink sink{path, offsetX, offsetY, scaleX, scaleY};
    traceSubpath(pathData, start, end, relative, startX, startY, sink);
}

// Records a contour unmapped, so that it can be drawn at different scales and offsets without
// reading the text again.
MushafOutline readSubpath(QStringView pathData, qsizetype start, qsizetype end, bool relative, double startX,
                          double startY)
{
    MushafOutline outline;
    OutlineSink sink{outline};
    traceSubpath(pathData, start, end, relative, startX, startY, sink);
    // Releases the spare capacity that the appends left behind.
    outline.ops.squeeze();
    outline.points.squeeze();
    return outline;
}

// Replays a recorded outline through the same mapping that writeSubpath uses. Commands and
// coordinates are two parallel lists, and one pointer moves through the coordinates as commands
// use them up.
void MushafOutline::draw(QPainterPath& path, double offsetX, double offsetY, double scaleX, double scaleY) const
{
    PathSink sink{path, offsetX, offsetY, scaleX, scaleY};
    const double* p = points.constData();
    const double* const pointsEnd = p + points.size();
    // Whether `n` more points are there; a short list (never read so) ends the drawing.
    auto take = [&](int n) { return pointsEnd - p >= 2 * n; };
    auto point = [&] {
        const Point q{p[0], p[1]};
        p += 2;
        return q;
    };
    for (const quint8 op : ops) {
        switch (op) {
        case Move:
            if (!take(1))
                return;
            sink.moveTo(point());
            break;
        case Line:
            if (!take(1))
                return;
            sink.lineTo(point());
            break;
        case Cubic: {
            if (!take(3))
                return;
            // The points are read in separate statements because C++ leaves the order of argument
            // evaluation open, and three calls in one argument list could swap them.
            const Point c1 = point();
            const Point c2 = point();
            sink.cubicTo(c1, c2, point());
            break;
        }
        case Quad: {
            if (!take(2))
                return;
            const Point c1 = point();
            sink.quadTo(c1, point());
            break;
        }
        // A close takes no points, so nothing is checked before it.
        default:
            sink.close();
            break;
        }
    }
}

void writeSvgPath(QStringView pathData, QPainterPath& path, double offsetX, double offsetY,
                  double scaleX, double scaleY)
{
    // Every contour goes into the same painter path, so the fill rule sees them together and an
    // inner contour can cut a hole. Empty data has no contours and leaves the path as it was.
    for (const MushafSubpath& contour : splitContours(pathData))
        writeSubpath(pathData, contour.start, contour.end, contour.relative, path, contour.startX,
                     contour.startY, offsetX, offsetY, scaleX, scaleY);
}

} // namespace sq
