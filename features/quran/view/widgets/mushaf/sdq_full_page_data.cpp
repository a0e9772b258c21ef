/*
 * Turns a decoded JSON table into per-page placements and answers lookups on the result.
 * SdqFullPageData::parse passes page entries to SdqPagePlacement::fromJson, which passes its "md"
 * items on to SdqMedallion::fromJson; the helpers in the unnamed namespace read single values. Bad
 * input goes one of two ways: a JsonFormatError ends the whole parse, while a wrong count or range
 * gives nullopt and drops just that item or field. Once the pages are in, measure() derives the
 * text span and both reaches from their corners, so it has to run after the last insert.
 */
#include "features/quran/view/widgets/mushaf/sdq_full_page_data.h"

#include "core/json/json_value.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sq {

namespace {

// Being noreturn, it lets callers dereference the checked optional right after the test, with no
// return of their own. Both arguments go in through one arg() call, so a "%2" inside the key is
// not substituted again.
[[noreturn]] void wrongType(QStringView key, const char* expected)
{
    throw JsonFormatError(QStringLiteral("\"%1\": expected %2").arg(key, QLatin1String(expected)));
}

// The numbers of an array; none when the value is no array. A non-number inside is a type
// error.
std::optional<QList<double>> placementNumbers(const JsonValue& value, QStringView key)
{
    const JsonArray* array = value.toArray();
    if (!array)
        return std::nullopt;
    QList<double> out;
    out.reserve(array->size());
    for (const JsonValue& item : *array) {
        if (!item.isNumber())
            wrongType(key, "numbers");
        out.append(*item.toDouble());
    }
    return out;
}

// A number truncated toward zero; none when it lies outside the range of an int (converting
// such a value would be undefined), so it counts as absent.
std::optional<int> placementInt(const JsonValue& value)
{
    // Both limits fit a double exactly, so the comparisons below are not blurred by rounding.
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // Integers are compared as 64-bit values and never pass through a double. The caller must
    // already know that the value is a number, since both branches dereference the conversion
    // unchecked.
    if (value.isInteger()) {
        const qint64 v = *value.toInt64();
        if (v < qint64(lowest) || v > qint64(highest))
            return std::nullopt;
        return int(v);
    }
    // Truncating before the range test lets 2147483647.5 pass as 2147483647, while 2147483648
    // gives none. 2.9 becomes 2 and -2.9 becomes -2.
    const double d = std::trunc(*value.toDouble());
    if (!std::isfinite(d) || d < lowest || d > highest)
        return std::nullopt;
    return int(d);
}

// An optional whole number ("t", "h", "i"): absent or null gives none, a non-number is a
// type error.
std::optional<int> optionalInt(const JsonValue& object, QStringView key)
{
    const JsonValue& value = object[key];
    if (value.isNull())
        return std::nullopt;
    if (!value.isNumber())
        wrongType(key, "a number");
    return placementInt(value);
}

// Follows the same rule as optionalInt: absent or null gives none, and anything else that is not a
// string throws. An empty string is a value here, not an absence.
std::optional<QString> optionalText(const JsonValue& object, QStringView key)
{
    const JsonValue& value = object[key];
    if (value.isNull())
        return std::nullopt;
    if (!value.isString())
        wrongType(key, "a text");
    return value.toString();
}

// A (surah, ayah) pair: exactly two numbers, each within range; else none.
std::optional<std::pair<int, int>> intPair(const JsonValue& object, QStringView key)
{
    const JsonArray* array = object[key].toArray();
    if (!array)
        return std::nullopt;
    // Types are checked before the count, so a non-number throws even in an array of the wrong
    // length: [2, "x", 5] is an error, [2, 255, 5] merely none. The check also meets
    // placementInt's precondition.
    for (const JsonValue& item : *array) {
        if (!item.isNumber())
            wrongType(key, "numbers");
    }
    if (array->size() != 2)
        return std::nullopt;
    const auto first = placementInt(array->at(0));
    const auto second = placementInt(array->at(1));
    if (!first || !second)
        return std::nullopt;
    return std::pair(*first, *second);
}

// The four numbers are two corner points (left, top, right, bottom), not an origin and a size:
// [100, 200, 300, 500] gives a rectangle 200 wide and 300 high. Any other count gives none; the
// corners are not reordered.
std::optional<QRectF> ltrb(const JsonValue& object, QStringView key)
{
    const auto numbers = placementNumbers(object[key], key);
    if (!numbers || numbers->size() != 4)
        return std::nullopt;
    return QRectF(QPointF(numbers->at(0), numbers->at(1)), QPointF(numbers->at(2), numbers->at(3)));
}

} // namespace

std::optional<SdqMedallion> SdqMedallion::fromJson(const JsonValue& object)
{
    if (!object.isObject())
        throw JsonFormatError(QStringLiteral("a medallion: expected an object"));
    // Every field read here comes before the test of the bounds, so a type error in "t" or "p"
    // throws even when the medallion would be dropped for want of a valid "b".
    const auto bounds = ltrb(object, u"b");
    const auto dot = ltrb(object, u"d");
    const auto at = intPair(object, u"o");
    const auto sajdaAt = intPair(object, u"sj");
    const auto thumn = optionalInt(object, u"t");
    const auto hizb = optionalInt(object, u"h");
    const auto index = optionalInt(object, u"i");
    const auto printed = optionalText(object, u"p");
    const auto plain = optionalText(object, u"l");
    if (!bounds)
        return std::nullopt;
    SdqMedallion m;
    m.bounds = *bounds;
    m.dot = dot.value_or(*bounds);
    // Either sign is enough: the kind in "k" or a valid pair in "sj".
    m.sajda = object.stringAt(u"k") == QStringLiteral("sajda") || sajdaAt.has_value();
    m.thumn = thumn;
    m.hizb = hizb;
    m.indexInHizb = index;
    // "o" takes precedence over "sj". Surah and ayah are set together or not at all.
    if (const auto pair = at ? at : sajdaAt) {
        m.surah = pair->first;
        m.ayah = pair->second;
    }
    // The printed text wins. Without it, a sajda that has no thumn gets the fixed word, and
    // everything else, including a sajda that does have a thumn, takes the plain text, which may
    // itself be none.
    if (printed)
        m.label = printed;
    else if (!thumn && m.sajda)
        m.label = QStringLiteral("سجدة");
    else
        m.label = plain;
    return m;
}

SdqPagePlacement SdqPagePlacement::opening(int page)
{
    // 7291 / 7020 on both axes, centred across the 5220-unit canvas.
    constexpr double scale = 1.0386039886039886;
    // (5220 - 4800 × 1.0386039886) / 2 = (5220 - 4985.299) / 2 = 117.350, the equal margin left
    // and right. There is no vertical offset, because 7020 × scale already fills the height of
    // 7291.
    constexpr double left = 117.35042735042725;
    SdqPagePlacement p;
    p.matrix = SdqMat3({scale, 0, left, 0, scale, 0, 0, 0, 1});
    p.odd = page % 2 == 1;
    p.bodySize = QSizeF(4800, 7020);
    p.framed = false;
    return p;
}

// Reads everything first and judges the shape afterwards, so a type error among the medallions
// throws even if "m" or "c" would have dropped the page anyway. A medallion that gives none is
// skipped without affecting its page.
std::optional<SdqPagePlacement> SdqPagePlacement::fromJson(const JsonValue& object)
{
    if (!object.isObject())
        throw JsonFormatError(QStringLiteral("a page: expected an object"));
    const auto m = placementNumbers(object[u"m"], u"m");
    const auto c = placementNumbers(object[u"c"], u"c");
    QList<SdqMedallion> medallions;
    const JsonValue& md = object[u"md"];
    if (!md.isNull()) {
        const JsonArray* items = md.toArray();
        if (!items)
            wrongType(u"md", "an array");
        for (const JsonValue& item : *items) {
            if (auto medallion = SdqMedallion::fromJson(item))
                medallions.append(std::move(*medallion));
        }
    }
    if (!m || m->size() != 9 || !c || c->size() != 8)
        return std::nullopt;
    SdqPagePlacement p;
    std::array<double, 9> values{};
    // The count of 9 was checked above; the fixed-size target relies on it.
    std::copy(m->cbegin(), m->cend(), values.begin());
    p.matrix = SdqMat3(values);
    // The eight numbers are x, y pairs: entries 0 and 1 make the first corner, 6 and 7 the last.
    for (int k = 0; k < 8; k += 2)
        p.corners.append(QPointF(c->at(k), c->at(k + 1)));
    // Only "e" makes a page even; any other text counts as odd.
    p.odd = object.stringAt(u"s") != QStringLiteral("e");
    p.medallions = std::move(medallions);
    return p;
}

std::optional<SdqMedallion> SdqPagePlacement::medallionAt(QPointF point) const
{
    const SdqMedallion* best = nullptr;
    double bestDistance = 0;
    for (const SdqMedallion& m : medallions) {
        const QRectF& b = m.bounds;
        const double margin = SdqMedallion::kHitMargin;
        // The grown box is half-open. With bounds from x = 1000 to 1100, a point at 910 is a hit
        // and one at 1190 is not.
        if (point.x() < b.left() - margin || point.x() >= b.right() + margin || point.y() < b.top() - margin
            || point.y() >= b.bottom() + margin)
            continue;
        const QPointF d = m.dot.center() - point;
        // The squared distance ranks the same as the distance itself, so no root is needed. The
        // strict comparison below keeps the earlier medallion on a tie.
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (!best || distance < bestDistance) {
            best = &m;
            bestDistance = distance;
        }
    }
    return best ? std::optional<SdqMedallion>(*best) : std::nullopt;
}

// Measuring the empty table fills in the fallbacks: a text span of 0 to 7291 and a reach of 5220
// on both sides.
SdqFullPageData::SdqFullPageData()
    : m_canvas(5220, 7291)
{
    measure();
}

SdqFullPageData SdqFullPageData::parse(const JsonValue& root)
{
    if (!root.isObject())
        throw JsonFormatError(QStringLiteral("the placement table: expected an object"));
    SdqFullPageData data;
    // A canvas of the wrong shape leaves the default size in place. It must be settled before
    // measure(), which takes the even side's reach from the canvas width.
    if (const auto canvas = placementNumbers(root[u"canvas"], u"canvas"); canvas && canvas->size() == 2)
        data.m_canvas = QSizeF(canvas->at(0), canvas->at(1));
    if (const JsonObject* pages = root.objectAt(u"pages")) {
        for (const auto& [key, value] : *pages) {
            bool ok = false;
            const int page = key.toInt(&ok);
            // Keys that are no number, or below 3, are skipped before their value is looked at, so
            // even a malformed entry under "1" does not throw. Pages 1 and 2 get their placement
            // from opening() instead.
            if (!ok || page < 3)
                continue;
            if (auto placement = SdqPagePlacement::fromJson(value))
                data.m_placements.insert(page, std::move(*placement));
        }
    }
    data.measure();
    return data;
}

// Pages 1 and 2 are never stored; their placement is built on request, and only when the table
// holds at least one other page.
std::optional<SdqPagePlacement> SdqFullPageData::placementOf(int page) const
{
    if (page == 1 || page == 2) {
        if (m_placements.isEmpty())
            return std::nullopt;
        return SdqPagePlacement::opening(page);
    }
    const auto it = m_placements.constFind(page);
    if (it == m_placements.cend())
        return std::nullopt;
    return *it;
}

void SdqFullPageData::measure()
{
    bool anyCorner = false;
    double top = 0, bottom = 0;
    double odd = 0, even = 0;
    // as_const keeps the loop from detaching the shared map.
    for (const SdqPagePlacement& p : std::as_const(m_placements)) {
        for (const QPointF& corner : p.corners) {
            top = anyCorner ? std::min(top, corner.y()) : corner.y();
            bottom = anyCorner ? std::max(bottom, corner.y()) : corner.y();
            anyCorner = true;
            // Reach is measured from the spine: an odd page has it at x = 0, an even page at the
            // canvas's right edge. On a 5220 canvas an even corner at x = 600 reaches 4620.
            if (p.odd)
                odd = std::max(odd, corner.x());
            else
                even = std::max(even, m_canvas.width() - corner.x());
        }
    }
    // Without corners, or with all of them at one height, the span falls back to the full canvas,
    // so bottom minus top stays positive for a canvas of positive height. A side without a
    // positive reach likewise falls back to the canvas width.
    m_textSpan = anyCorner && bottom > top ? SdqTextSpan{top, bottom} : SdqTextSpan{0, m_canvas.height()};
    m_reachOdd = odd > 0 ? odd : m_canvas.width();
    m_reachEven = even > 0 ? even : m_canvas.width();
}

} // namespace sq
