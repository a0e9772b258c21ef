/*
 * Turns the text of SVG attributes into numbers, colours, transforms and path commands. Most
 * parsers rest on scanSvgNumber(), which moves a cursor past one number or leaves it in place, so
 * callers loop until it fails and then judge what remains. Parsers of a single value return
 * nullopt for text they cannot read, while path data keeps the segments before its first error.
 * Shapes are worked out in their own coordinates, and points pass through the transform only on
 * their way into PathData.
 */
#include "packages/vector_stream/internal/svg_syntax.h"

#include "packages/vector_stream/svg_arc.h"

#include <QtGui/QColor>

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

namespace sq::vector_stream {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

void skipSeparators(QStringView s, qsizetype& i)
{
    while (i < s.size() && (isSpace(s[i]) || s[i] == u','))
        ++i;
}

// Kappa: control-point distance of a quarter circle of radius 1 drawn as one cubic.
constexpr double kKappa = 0.5522847498307936;

} // namespace

// Reads one number after any separators and leaves `at` just behind it, so "10-5" gives 10 and
// then -5, and "1.5.5" gives 1.5 and then .5. On failure neither `at` nor `value` changes, even if
// separators were passed.
bool scanSvgNumber(QStringView s, qsizetype& at, double& value)
{
    const QChar* c = s.data();
    const qsizetype n = s.size();
    qsizetype i = at;
    skipSeparators(s, i);
    const qsizetype first = i;
    if (i < n && (c[i] == u'+' || c[i] == u'-'))
        ++i;
    // The digits as a whole number while they fit, and how many follow the point.
    qint64 whole = 0;
    int digits = 0;
    int fraction = 0;
    auto digit = [&] {
        // Eighteen digits fit a qint64. Beyond that only the count goes on, which is enough to
        // send the number to from_chars below.
        if (digits < 18)
            whole = whole * 10 + (c[i].unicode() - u'0');
        ++digits;
        ++i;
    };
    while (i < n && isDigit(c[i]))
        digit();
    if (i < n && c[i] == u'.') {
        ++i;
        while (i < n && isDigit(c[i])) {
            digit();
            ++fraction;
        }
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, a lone sign or point does
    // not.
    if (digits == 0)
        return false;
    bool exponent = false;
    // An exponent only when digits follow it; otherwise the "e" belongs to what comes next.
    if (i < n && (c[i] == u'e' || c[i] == u'E')) {
        // j looks ahead while i stays before the "e": "2em" reads as 2 and leaves "em" to the
        // caller.
        qsizetype j = i + 1;
        if (j < n && (c[j] == u'+' || c[j] == u'-'))
            ++j;
        if (j < n && isDigit(c[j])) {
            while (j < n && isDigit(c[j]))
                ++j;
            i = j;
            exponent = true;
        }
    }
    // Path data is mostly short decimals: their digits as a whole number over a power of ten
    // (both exact in a double) give, in one correctly rounded division, what from_chars gives.
    if (!exponent && digits <= 15) {
        static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        // For "-12.75", whole is 1275 and fraction 2, so 1275 / 100 is negated to -12.75. The
        // fraction is at most 15 here, the last index of the table.
        const double magnitude = fraction > 0 ? double(whole) / kPowers[fraction] : double(whole);
        value = c[first] == u'-' ? -magnitude : magnitude;
        at = i;
        return true;
    }
    char small[64] = {};
    std::string large;
    char* buffer = small;
    const qsizetype length = i - first;
    if (length >= qsizetype(sizeof small)) {
        large.resize(size_t(length));
        buffer = large.data();
    }
    qsizetype k = 0;
    // from_chars takes no leading plus, and "1e+5" means the same as "1e5", so every plus is
    // dropped. The scan let only ASCII through, so narrowing to char loses nothing.
    for (qsizetype j = first; j < i; ++j)
        if (s[j] != u'+')
            buffer[k++] = char(s[j].unicode());
    double v = 0;
    const auto result = std::from_chars(buffer, buffer + k, v);
    if (result.ec == std::errc::result_out_of_range)
        v = 0; // too large or too small to draw: treated as nothing
    else if (result.ec != std::errc())
        return false;
    value = v;
    // A number out of range still counts as read, so the numbers after it in a list keep their
    // places.
    at = i;
    return true;
}

// Stops at the first thing that is no number and keeps what came before: "1 2 x 3" gives 1 and 2.
QList<double> parseNumberList(QStringView text)
{
    QList<double> numbers;
    qsizetype i = 0;
    double v;
    while (scanSvgNumber(text, i, v))
        numbers.append(v);
    return numbers;
}

// Converts to pixels at 96 to the inch: 12pt is 16 and 25.4mm is 96. Other units, percentages
// among them, give nullopt, so the caller has to deal with those itself.
std::optional<double> parseSvgLength(QStringView text)
{
    qsizetype i = 0;
    double v;
    if (!scanSvgNumber(text, i, v))
        return std::nullopt;
    const QStringView unit = text.sliced(i).trimmed();
    if (unit.isEmpty() || unit == u"px")
        return v;
    if (unit == u"pt")
        return v * 4 / 3;
    if (unit == u"in")
        return v * 96;
    if (unit == u"cm")
        return v * 96 / 2.54;
    if (unit == u"mm")
        return v * 96 / 25.4;
    return std::nullopt;
}

// "50%" gives 0.5, and values outside the range are clamped, so 1.7 becomes 1.
std::optional<double> parseSvgOpacity(QStringView text)
{
    qsizetype i = 0;
    double v;
    if (!scanSvgNumber(text, i, v))
        return std::nullopt;
    const QStringView rest = text.sliced(i).trimmed();
    if (rest == u"%")
        v /= 100;
    else if (!rest.isEmpty())
        return std::nullopt;
    return std::clamp(v, 0.0, 1.0);
}

// The result has straight alpha, not premultiplied. Text starting with "#" or "rgb" is settled in
// its own branch and never reaches the lookup by name.
std::optional<QRgb> parseSvgColour(QStringView text)
{
    text = text.trimmed();
    if (text.startsWith(u'#')) {
        const QStringView hex = text.sliced(1);
        bool ok = false;
        const uint v = hex.toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        // Repeats a hex digit: 0xa × 17 is 0xaa, so "#fa0" means the same as "#ffaa00".
        auto twice = [](uint nibble) { return nibble * 17; };
        switch (hex.size()) {
        case 3:
            return qRgb(twice(v >> 8 & 0xf), twice(v >> 4 & 0xf), twice(v & 0xf));
        case 4:
            return qRgba(twice(v >> 12 & 0xf), twice(v >> 8 & 0xf), twice(v >> 4 & 0xf), twice(v & 0xf));
        case 6:
            return 0xFF000000u | v;
        case 8:
            // 0x11223344 becomes 0x44112233, as QRgb keeps alpha in the top byte.
            return (v >> 8) | ((v & 0xff) << 24); // CSS writes the alpha last
        default:
            return std::nullopt;
        }
    }
    // This takes "rgba" as well; the number of parts, not the name, decides whether there is an
    // alpha.
    if (text.startsWith(u"rgb")) {
        const qsizetype open = text.indexOf(u'('), close = text.lastIndexOf(u')');
        if (open < 0 || close < open)
            return std::nullopt;
        const QStringView inside = text.sliced(open + 1, close - open - 1);
        int channels[4] = {0, 0, 0, 255};
        int count = 0;
        for (QStringView part : inside.split(u',')) {
            part = part.trimmed();
            // The count check also keeps the index into channels within its four entries.
            if (count >= 4 || part.isEmpty())
                return std::nullopt;
            qsizetype i = 0;
            double v;
            if (!scanSvgNumber(part, i, v))
                return std::nullopt;
            const bool percent = part.sliced(i).trimmed() == u"%";
            // Alpha runs from 0 to 1 where colours run to 255, so 0.5 gives 127.5, rounded to 128.
            // Percentages scale alike for both: 20% is 51.
            if (count == 3)
                v = percent ? v * 2.55 : v * 255;
            else if (percent)
                v *= 2.55;
            channels[count++] = int(std::lround(std::clamp(v, 0.0, 255.0)));
        }
        if (count < 3)
            return std::nullopt;
        return qRgba(channels[0], channels[1], channels[2], channels[3]);
    }
    const QColor named = QColor::fromString(text);
    if (named.isValid())
        return named.rgba();
    return std::nullopt;
}

// Reads the whole list or nothing: one unknown name or wrong argument count gives nullopt, while
// empty text gives the identity. "translate(10) scale(2)" sends x = 1 to 12, scaling first.
std::optional<QTransform> parseSvgTransform(QStringView text)
{
    QTransform result;
    qsizetype i = 0;
    while (true) {
        skipSeparators(text, i);
        if (i >= text.size())
            return result;
        const qsizetype nameStart = i;
        while (i < text.size() && text[i].isLetter())
            ++i;
        const QStringView name = text.sliced(nameStart, i - nameStart);
        while (i < text.size() && isSpace(text[i]))
            ++i;
        if (name.isEmpty() || i >= text.size() || text[i] != u'(')
            return std::nullopt;
        ++i;
        QList<double> args;
        double v;
        while (scanSvgNumber(text, i, v))
            args.append(v);
        // A failed scan leaves i before any trailing blanks, so they are skipped here. Whatever
        // then stands before the bracket, such as the "deg" of "rotate(45deg)", refuses the list.
        skipSeparators(text, i);
        if (i >= text.size() || text[i] != u')')
            return std::nullopt;
        ++i;
        QTransform t;
        const qsizetype n = args.size();
        auto radians = [](double degrees) { return degrees * std::numbers::pi / 180; };
        if (name == u"matrix" && n == 6) {
            t = QTransform(args[0], args[1], args[2], args[3], args[4], args[5]);
        } else if (name == u"translate" && (n == 1 || n == 2)) {
            t = QTransform::fromTranslate(args[0], n == 2 ? args[1] : 0);
        } else if (name == u"scale" && (n == 1 || n == 2)) {
            // A single factor scales both axes, whereas a missing second argument of translate is
            // 0.
            t = QTransform::fromScale(args[0], n == 2 ? args[1] : args[0]);
        } else if (name == u"rotate" && (n == 1 || n == 3)) {
            const double a = radians(args[0]);
            // With y pointing down, a positive angle turns clockwise: 90 degrees takes (1, 0) to
            // (0, 1).
            t = QTransform(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0);
            // QTransform applies the left factor first: the centre moves to the origin, the turn
            // is made, and the centre moves back, so it stays fixed.
            if (n == 3)
                t = QTransform::fromTranslate(-args[1], -args[2]) * t * QTransform::fromTranslate(args[1], args[2]);
        } else if (name == u"skewX" && n == 1) {
            t = QTransform(1, 0, std::tan(radians(args[0])), 1, 0, 0);
        } else if (name == u"skewY" && n == 1) {
            t = QTransform(1, std::tan(radians(args[0])), 0, 1, 0, 0);
        } else {
            return std::nullopt;
        }
        // The rightmost transform applies first.
        result = t * result;
    }
}

// Each round of the loop draws one segment. The current point, the subpath's start and the last
// control point stay untransformed, because relative coordinates and reflections are measured from
// them. An error ends the path, and the segments already appended remain.
void appendSvgPathData(QStringView s, const QTransform& t, PathData& out)
{
    QPointF current, start, lastControl;
    QChar command, previous;
    bool needMove = false; // a segment after a close starts a new subpath at the start point
    qsizetype i = 0;
    double v[7];
    // A failed read may leave v partly overwritten, so callers return at once without using it.
    auto read = [&](int count) {
        for (int k = 0; k < count; ++k)
            if (!scanSvgNumber(s, i, v[k]))
                return false;
        return true;
    };
    // A flag is a single character and may touch what follows: "0110" holds the flags 0 and 1 and
    // then the number 10, which scanSvgNumber() would take as one number.
    auto readFlag = [&](double& flag) {
        skipSeparators(s, i);
        if (i < s.size() && (s[i] == u'0' || s[i] == u'1')) {
            flag = s[i++] == u'1';
            return true;
        }
        return false;
    };
    // The move waits until a segment is really drawn, so a path ending in a close gets no stray
    // move, and an explicit moveto after a close is not doubled.
    auto begin = [&] {
        if (needMove) {
            out.moveTo(t.map(start));
            needMove = false;
        }
    };
    auto cubic = [&](QPointF c1, QPointF c2, QPointF end) {
        begin();
        out.cubicTo(t.map(c1), t.map(c2), t.map(end));
    };
    while (true) {
        skipSeparators(s, i);
        if (i >= s.size())
            return;
        const QChar c = s[i];
        if (c.isLetter()) {
            if (!QStringView(u"MmLlHhVvCcSsQqTtAaZz").contains(c))
                return;
            // The letter stays in force for further groups of numbers: "L 1 1 2 2" draws two
            // lines. A close reads no numbers, so numbers after it must end the path, or the loop
            // would never advance.
            command = c;
            ++i;
        } else if (command.isNull() || command == u'Z' || command == u'z') {
            return;
        }
        if (out.isEmpty() && command != u'M' && command != u'm')
            return; // path data must begin with a moveto
        const bool rel = command.isLower();
        // Absolute commands get the origin as base, so the same sums serve both kinds.
        const QPointF base = rel ? current : QPointF();
        const char16_t upper = command.toUpper().unicode();
        switch (upper) {
        case u'M':
            if (!read(2))
                return;
            current = start = base + QPointF(v[0], v[1]);
            out.moveTo(t.map(current));
            needMove = false;
            // Further pairs after a moveto are lines, relative if the move was: "M 0 0 10 0" draws
            // one.
            command = rel ? u'l' : u'L';
            break;
        case u'L':
            if (!read(2))
                return;
            current = base + QPointF(v[0], v[1]);
            begin();
            out.lineTo(t.map(current));
            break;
        case u'H':
            if (!read(1))
                return;
            // Only x changes, but the whole point is mapped, since under a rotation a horizontal
            // line is no longer level.
            current.setX(base.x() + v[0]);
            begin();
            out.lineTo(t.map(current));
            break;
        case u'V':
            if (!read(1))
                return;
            current.setY(base.y() + v[0]);
            begin();
            out.lineTo(t.map(current));
            break;
        case u'C':
        case u'S': {
            QPointF c1;
            if (upper == u'C') {
                if (!read(6))
                    return;
                c1 = base + QPointF(v[0], v[1]);
                // Moves the second control point and the end to the front, where the shorter form
                // has them, so the code below serves both.
                std::copy(v + 2, v + 6, v);
            } else {
                if (!read(4))
                    return;
                const char16_t p = previous.toUpper().unicode();
                // Mirrors the last control point in the current one: (8, 3) about (10, 0) gives
                // (12, -3). After any other command lastControl may be stale, so the current point
                // stands in.
                c1 = (p == u'C' || p == u'S') ? 2 * current - lastControl : current;
            }
            const QPointF c2 = base + QPointF(v[0], v[1]);
            const QPointF end = base + QPointF(v[2], v[3]);
            cubic(c1, c2, end);
            lastControl = c2;
            current = end;
            break;
        }
        case u'Q':
        case u'T': {
            QPointF q;
            QPointF end;
            if (upper == u'Q') {
                if (!read(4))
                    return;
                q = base + QPointF(v[0], v[1]);
                end = base + QPointF(v[2], v[3]);
            } else {
                if (!read(2))
                    return;
                const char16_t p = previous.toUpper().unicode();
                q = (p == u'Q' || p == u'T') ? 2 * current - lastControl : current;
                end = base + QPointF(v[0], v[1]);
            }
            // The cubic equal to a quadratic has its control points two thirds of the way from
            // each end to q: from (0, 0) by (3, 3) to (6, 0) they are (2, 2) and (4, 2).
            cubic(current + (q - current) * 2.0 / 3.0, end + (q - end) * 2.0 / 3.0, end);
            // Keeps q, not a control point of the cubic, because a following T mirrors the
            // quadratic's own point, even one that was itself mirrored.
            lastControl = q;
            current = end;
            break;
        }
        case u'A': {
            double large = 0, sweep = 0;
            if (!read(3) || !readFlag(large) || !readFlag(sweep))
                return;
            // Copied out before the next read, which overwrites v[0] and v[1].
            const double rx = v[0], ry = v[1], rotation = v[2];
            if (!read(2))
                return;
            const QPointF end = base + QPointF(v[0], v[1]);
            // The arc's cubics go straight to out instead of through cubic(), so the pending move
            // has to be made here. The arc is computed before mapping, as its radii and rotation
            // are in untransformed units.
            begin();
            svgArcToCubics(current, rx, ry, rotation, large != 0, sweep != 0, end,
                           [&](QPointF c1, QPointF c2, QPointF to) { out.cubicTo(t.map(c1), t.map(c2), t.map(to)); });
            current = end;
            break;
        }
        case u'Z':
            out.close();
            // A relative command after the close counts from the subpath's start.
            current = start;
            needMove = true;
            break;
        }
        previous = QChar(upper);
    }
}

// Runs from the top left towards the top right, with square corners if either radius is not
// positive. Radii are not limited here: they should be at most half the sides, or the straight
// parts run backwards.
void appendSvgRect(const QRectF& r, double rx, double ry, const QTransform& t, PathData& out)
{
    if (rx <= 0 || ry <= 0) {
        out.moveTo(t.map(r.topLeft()));
        out.lineTo(t.map(r.topRight()));
        out.lineTo(t.map(r.bottomRight()));
        out.lineTo(t.map(r.bottomLeft()));
        out.close();
        return;
    }
    // Distance of a control point from its end of the quarter, along the tangent: a radius of 10
    // gives about 5.52.
    const double kx = rx * kKappa, ky = ry * kKappa;
    const double l = r.left(), tp = r.top(), rt = r.right(), b = r.bottom();
    // An affine transform of a cubic is the cubic of its transformed points, so mapping just these
    // points loses no accuracy.
    auto m = [&](double x, double y) { return t.map(QPointF(x, y)); };
    out.moveTo(m(l + rx, tp));
    out.lineTo(m(rt - rx, tp));
    out.cubicTo(m(rt - rx + kx, tp), m(rt, tp + ry - ky), m(rt, tp + ry));
    out.lineTo(m(rt, b - ry));
    out.cubicTo(m(rt, b - ry + ky), m(rt - rx + kx, b), m(rt - rx, b));
    out.lineTo(m(l + rx, b));
    out.cubicTo(m(l + rx - kx, b), m(l, b - ry + ky), m(l, b - ry));
    out.lineTo(m(l, tp + ry));
    out.cubicTo(m(l, tp + ry - ky), m(l + rx - kx, tp), m(l + rx, tp));
    out.close();
}

// Four quarters starting at (rx, 0) and going through (0, ry), the same direction as the
// rectangle's outline. The last one ends on the first point, so the close adds no edge of any
// length.
void appendSvgEllipse(QPointF c, double rx, double ry, const QTransform& t, PathData& out)
{
    const double kx = rx * kKappa, ky = ry * kKappa;
    auto m = [&](double x, double y) { return t.map(QPointF(c.x() + x, c.y() + y)); };
    out.moveTo(m(rx, 0));
    out.cubicTo(m(rx, ky), m(kx, ry), m(0, ry));
    out.cubicTo(m(-kx, ry), m(-rx, ky), m(-rx, 0));
    out.cubicTo(m(-rx, -ky), m(-kx, -ry), m(0, -ry));
    out.cubicTo(m(kx, -ry), m(rx, -ky), m(rx, 0));
    out.close();
}

} // namespace sq::vector_stream
