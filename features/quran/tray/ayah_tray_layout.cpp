/*
 * Works out from rectangles, the screen size and the insets where a rail and a detail panel go.
 * For a single page, resolveAyahTrayRoom first asks ayahTrayBesideSpans whether both fit around
 * the selection, and otherwise builds a dock: a height from the detent or held height, then a page
 * shift that is aimed and finally snapped to line edges. Shifts are subtracted from page
 * coordinates to give screen coordinates. Spreads take a separate path through
 * resolveAyahTraySpreadPlacement, which works on screen halves. Nothing is kept between calls, and
 * the map functions at the end only carry a room or a held height through QVariant.
 */
#include "features/quran/tray/ayah_tray_layout.h"

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

double usableHeight(QSizeF size, QMarginsF insets)
{
    return std::max(1.0, size.height() - insets.top() - insets.bottom());
}

// Grown by 24 above and below, kept within [0, H].
QRectF grownVertically(const QRectF& r, double h)
{
    const double top = std::max(0.0, r.top() - 24);
    const double bottom = std::min(h, r.bottom() + 24);
    return QRectF(r.left(), top, r.width(), bottom - top);
}

// Rectangles that merely touch give a dx or dy of 0 and do not count as overlapping.
bool overlapsStrictly(const QRectF& a, const QRectF& b)
{
    const double dx = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    const double dy = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return dx > 0 && dy > 0;
}

// Needs at least one line, because the first one seeds the bounds. resolveAyahTraySpreadPlacement
// ensures this by putting the ayah rectangle in place of an empty list.
QRectF unionOf(std::span<const QRectF> lines)
{
    double l = lines.front().left(), t = lines.front().top(), r = lines.front().right(), b = lines.front().bottom();
    for (const QRectF& line : lines) {
        l = std::min(l, line.left());
        t = std::min(t, line.top());
        r = std::max(r, line.right());
        b = std::max(b, line.bottom());
    }
    return QRectF(QPointF(l, t), QPointF(r, b));
}

} // namespace

// The lower bound wins when the range is inverted: (53, 400, 20) gives 53. Callers lean on this on
// screens too small for the tray, where a bare std::clamp with its upper bound below its lower one
// would be undefined.
double clampAyahTrayExtent(double minimum, double value, double maximum)
{
    if (std::isnan(minimum))
        return std::isnan(value) ? 0.0 : value;
    if (std::isnan(value))
        return minimum;
    const double upper = std::isnan(maximum) ? minimum : std::max(minimum, maximum);
    return std::clamp(value, minimum, upper);
}

// Height is judged after the insets are taken off, width as it stands, and a usable height under
// 620 fixes the rail at 54 whatever the width. A 390 by 844 screen with insets of 47 and 34 has
// 763 usable, which gives a rail of 62, gaps of 10 and 14, and a detail of 290 up to 456.
AyahTrayPhoneMetrics ayahTrayPhoneMetrics(QSizeF size, QMarginsF insets)
{
    const double u = usableHeight(size, insets);
    const double w = size.width();
    AyahTrayPhoneMetrics m;
    if (u < 620)
        m.railHeight = 54;
    else if (w < 360)
        m.railHeight = 56;
    else if (w < 390)
        m.railHeight = 58;
    else if (w < 430)
        m.railHeight = 62;
    else if (w < 600)
        m.railHeight = 64;
    else
        m.railHeight = 66;
    m.railGap = w < 360 ? 8 : 10;
    m.detailGap = w < 360 ? 10 : 14;
    m.detailHeight = u < 620 ? 190 : u < 760 ? 230 : w >= 430 ? 320 : 290;
    m.detailMaxHeight = u < 620 ? 304 : u < 760 ? 384 : w >= 430 ? 500 : 456;
    return m;
}

// Each height is the lower bound of the next, so a higher detent never gives a smaller tray. On
// the 390 by 844 screen with insets of 47 and 34, not compact, resting is 0.4 * 844 = 337.6, the
// middle is 438.88 and the tallest is 567.
double ayahTrayDetentHeight(int detent, bool compact, const AyahTrayPhoneMetrics& metrics, QMarginsF insets,
                            QSizeF size)
{
    const double h = size.height();
    const double resting = clampAyahTrayExtent(metrics.detailHeight, 0.4 * h,
                                               std::max(metrics.detailHeight, metrics.detailMaxHeight));
    const double gaps = compact ? 18 : metrics.railGap + metrics.detailGap;
    const double tallest = std::max(resting, h - insets.top() - insets.bottom() - 6 - 76 - gaps
                                                 - metrics.railHeight - 16 - 12);
    if (detent < 1)
        return resting;
    if (detent == 1)
        return clampAyahTrayExtent(resting, 0.52 * h, tallest);
    return tallest;
}

// The detail takes one side of the anchor and the rail the other if it fits there. With limits of
// 53 and 798, an anchor from 150 to 250, a rail of 62 and gaps of 10 and 14, there is 97 above and
// 548 below: the rail goes to 78, and the detail starts at 264 with min(456, 534) = 456.
AyahTrayPlacement resolveAyahTrayPlacement(const QRectF& anchor, QMarginsF insets, QSizeF size,
                                           const AyahTrayPlacementInputs& in)
{
    const double h = size.height();
    const double topLimit = insets.top() + 6;
    const double bottomLimit = h - insets.bottom() - in.bottomReserve;
    const double lowestRailTop = clampAyahTrayExtent(topLimit, bottomLimit - in.railHeight, h);
    const double above = std::clamp(anchor.top() - topLimit, 0.0, std::max(0.0, h));
    const double below = std::clamp(bottomLimit - anchor.bottom(), 0.0, std::max(0.0, h));

    // Without a preference the roomier side wins, above on a tie. Only a preference for above can
    // be overruled, when too little would be visible there and below offers more; a preference for
    // below stands.
    bool detailAbove = in.preferDetailAbove.value_or(above >= below);
    if (in.preferDetailAbove.value_or(false) && above - in.detailGap < in.detailMinVisibleHeight
        && below > above - in.detailGap)
        detailAbove = false;

    const double railAboveTop = clampAyahTrayExtent(topLimit, anchor.top() - in.railGap - in.railHeight, lowestRailTop);
    const double railBelowTop = clampAyahTrayExtent(topLimit, anchor.bottom() + in.railGap, lowestRailTop);

    const double oppositeSpace = detailAbove ? below : above;
    const double detailSpace = detailAbove ? above : below;
    // The rail's gap is left out of this test, so in a tight spot the clamp above shortens the gap
    // instead of moving the rail. With 58 free, a rail of 54 and a gap of 10, the rail stays at
    // the limit and 4 remains as the gap.
    const bool railOpposite = oppositeSpace >= in.railHeight;
    const bool railAboveAyah = railOpposite ? !detailAbove : detailAbove;
    const double railTop = railAboveAyah ? railAboveTop : railBelowTop;

    const double room = detailSpace - in.detailGap;
    const bool shown = room >= in.detailMinVisibleHeight;
    // When too little room is left the nominal height is returned, which need not fit, so callers
    // have to look at detailShown before using the geometry.
    const double height = shown ? std::min(in.detailMaxHeight, room) : in.detailHeight;

    double top = 0;
    if (railOpposite)
        top = detailAbove ? anchor.top() - in.detailGap - height : anchor.bottom() + in.detailGap;
    else
        top = detailAbove ? railTop - in.detailGap - height : railTop + in.railHeight + in.detailGap;
    // When rail and detail share a side, room does not include the rail's height, so this clamp
    // can push the detail back over the rail. ayahTrayBesideSpans turns such a result down.
    top = clampAyahTrayExtent(topLimit, top, bottomLimit - height);
    return {railTop, top, height, shown, detailAbove};
}

bool spansCover(std::span<const AyahTraySpan> spans, const QRectF& rect)
{
    return std::any_of(spans.begin(), spans.end(), [&](const AyahTraySpan& s) {
        return s.start < rect.bottom() - 2 && s.end > rect.top() + 2;
    });
}

std::optional<AyahTrayBesideSpans> ayahTrayBesideSpans(const QRectF& rect, bool compact,
                                                       const AyahTrayPhoneMetrics& metrics, QMarginsF insets,
                                                       QSizeF size)
{
    AyahTrayPlacementInputs in;
    in.bottomReserve = 12;
    in.detailGap = metrics.detailGap;
    in.detailMaxHeight = metrics.detailMaxHeight;
    in.detailHeight = metrics.detailHeight;
    in.railGap = metrics.railGap;
    in.railHeight = metrics.railHeight;
    const AyahTrayPlacement p = resolveAyahTrayPlacement(grownVertically(rect, size.height()), insets, size, in);
    // A detail squeezed below its nominal height counts as no fit, even though the resolver would
    // still show it. The caller then tries another rectangle or docks.
    if (!p.detailShown || p.detailHeight < metrics.detailHeight || (compact && p.detailAbove))
        return std::nullopt;
    const AyahTraySpan rail{p.railTop, p.railTop + metrics.railHeight};
    // Claims at least 204 of height plus 16 more, so the later clearance tests also cover the
    // strip just below the detail.
    const AyahTraySpan detail{p.detailTop, p.detailTop + std::max(p.detailHeight, 204.0) + 16};
    const AyahTraySpan detailOnly[] = {detail};
    if (spansCover(detailOnly, QRectF(0, rail.start, 1, rail.end - rail.start)))
        return std::nullopt;
    return AyahTrayBesideSpans{rail, detail};
}

// Moves the page as little as needed. A target that is too tall or starts above the band is
// aligned by its top, so its beginning is what stays visible. With a band from 53 to 400 and no
// shift, a target from 500 to 560 gives 160 and lands at 340 to 400.
double ayahTrayShiftFor(const QRectF& target, double bandTop, double bandBottom, double shift)
{
    if (target.height() > bandBottom - bandTop || target.top() - shift < bandTop)
        return target.top() - bandTop;
    if (target.bottom() - shift > bandBottom)
        return target.bottom() - bandBottom;
    return shift;
}

double ayahTraySnapShift(std::span<const QRectF> lines, const QRectF& target, double bandBottom, double bandTop,
                         double cut, double shift)
{
    if (lines.empty())
        return shift;
    const QRectF& first = lines.front();
    const QRectF& last = lines.back();
    // Average distance between line tops, which needs the lines ordered from top to bottom: tops
    // of 100, 140 and 180 give 40. The negated test below also turns away a NaN pitch, and a tiny
    // one that would make the divisions meaningless.
    const double pitch = lines.size() == 1 ? first.height()
                                           : (last.top() - first.top()) / double(lines.size() - 1);
    if (!(pitch > 1))
        return shift;

    // The cut is moved into page coordinates, where the lines are given. The half pixel in the
    // test lets a cut that runs along a line's edge pass as clean.
    const double y = shift + cut;
    auto inside = [y](double top, double bottom) { return top + 0.5 < y && y < bottom - 0.5; };
    std::optional<std::pair<double, double>> cutLine;
    for (const QRectF& line : lines) {
        if (inside(line.top(), line.bottom()))
            cutLine = {line.top(), line.bottom()};
    }
    if (!cutLine) {
        // Past the listed lines the grid is continued by whole pitches. With a pitch of 40, a last
        // line from 180 to 210 and y at 265, floor(85 / 40) = 2 puts a line at 260, and a height
        // of 30 means it is cut. A y between two such lines needs no change.
        std::optional<double> phantomTop;
        if (y > last.bottom())
            phantomTop = last.top() + std::floor((y - last.top()) / pitch) * pitch;
        else if (y < first.top())
            phantomTop = first.top() - std::ceil((first.top() - y) / pitch) * pitch;
        if (phantomTop && inside(*phantomTop, *phantomTop + first.height()))
            cutLine = {*phantomTop, *phantomTop + first.height()};
    }
    if (!cutLine)
        return shift;

    double candidates[] = {cutLine->first - 1 - cut, cutLine->second + 1 - cut};
    if (std::abs(candidates[1] - shift) < std::abs(candidates[0] - shift))
        std::swap(candidates[0], candidates[1]);
    for (double c : candidates) {
        // A snap must not push the target's top out of the band; if neither candidate passes, the
        // line stays cut and the shift is left alone.
        const double onScreen = target.top() - c;
        if (onScreen >= bandTop - 0.5 && onScreen <= bandBottom)
            return c;
    }
    return shift;
}

// Builds the dock from the bottom edge upwards: detail, rail, then the band left for the page. On
// the 390 by 844 screen at detent 0, not compact, the edge is 782, the detail starts at 444.4, the
// rail at 368.4, and the band runs from 53 to 358.4.
AyahTrayDock ayahTrayDockFor(const QRectF& ayahBox, int detent, bool compact, std::span<const QRectF> lines,
                             const AyahTrayPhoneMetrics& metrics, std::optional<double> heldHeight, double shift,
                             QMarginsF insets, QSizeF size, const QRectF& target)
{
    const double h = size.height();
    double height = 0;
    if (!heldHeight) {
        height = ayahTrayDetentHeight(detent, compact, metrics, insets, size);
    } else {
        const double resting = ayahTrayDetentHeight(0, compact, metrics, insets, size);
        const double tallest = ayahTrayDetentHeight(2, compact, metrics, insets, size);
        // A held height may go below resting, down to 204, but not beyond the tallest detent. The
        // min keeps the lower bound valid if resting is itself under 204.
        height = clampAyahTrayExtent(std::min(resting, 204.0), *heldHeight, tallest);
    }
    const double edge = h - insets.bottom() - 12 - (compact ? 0 : 16);

    AyahTrayDock dock;
    dock.atTop = false;
    dock.detailHeight = height;
    dock.detailTop = edge - height;
    dock.railTop = dock.detailTop - metrics.railHeight - (compact ? 0 : metrics.detailGap);
    dock.bandTop = insets.top() + 6;
    // The band keeps a height of at least 1 even when the tray leaves no space, so it is never
    // inverted for the shift functions.
    dock.bandBottom = std::max(dock.bandTop + 1, dock.railTop - (compact ? 22 : metrics.railGap));

    double s = ayahTrayShiftFor(target, dock.bandTop, dock.bandBottom, shift);
    // Snapping runs after aiming, since it corrects the aimed shift. Other than in compact form an
    // empty list is passed, which returns the shift unchanged.
    s = ayahTraySnapShift(compact ? lines : std::span<const QRectF>{}, target, dock.bandBottom, dock.bandTop,
                          dock.bandBottom, s);
    dock.shift = s;
    const double a = ayahBox.top() - dock.bandTop;
    const double b = ayahBox.bottom() - dock.bandBottom;
    // The range spans the shifts that align the box's top with the band top and its bottom with
    // the band bottom. Which one is larger depends on whether the box is taller than the band, and
    // s is included because snapping can carry it past both.
    dock.minShift = std::min({a, b, s});
    dock.maxShift = std::max({a, b, s});
    return dock;
}

AyahTrayRoom resolveAyahTrayRoom(const AyahTrayRoomInputs& in)
{
    const AyahTrayPhoneMetrics metrics = ayahTrayPhoneMetrics(in.size, in.insets);
    // A raised detent or a held height belongs to the docked form, so either one rules out
    // floating just as keepDocked does.
    const bool keepDocked = in.keepDocked || in.detent > 0 || in.heldHeight.has_value();

    auto besideClear = [&](const QRectF& around, const QRectF& keepClear) {
        const auto spans = ayahTrayBesideSpans(around, in.compact, metrics, in.insets, in.size);
        return spans && !spansCover(*spans, keepClear);
    };

    if (!keepDocked) {
        if (besideClear(in.anchor, in.ayahBox))
            return {in.anchor, std::nullopt};
        if (besideClear(in.ayahBox, in.ayahBox))
            return {in.ayahBox, std::nullopt};
    }
    AyahTrayDock dock = ayahTrayDockFor(in.ayahBox, in.detent, in.compact, in.lines, metrics, in.heldHeight, in.shift,
                                        in.insets, in.size, in.ayahBox);
    // The whole box cannot be shown above the dock, so the demand drops to the focus rectangle:
    // first floating at the anchor with only the focus kept clear, then docking again aimed at the
    // focus. The second dock differs only in its shift and shift range, as the target does not
    // affect the band.
    if (in.ayahBox.height() > dock.bandBottom - dock.bandTop) {
        if (!keepDocked && besideClear(in.anchor, in.focus))
            return {in.anchor, std::nullopt};
        dock = ayahTrayDockFor(in.ayahBox, in.detent, in.compact, in.lines, metrics, in.heldHeight, in.shift,
                               in.insets, in.size, in.focus);
    }
    return {std::nullopt, dock};
}

AyahTraySpreadPlacement resolveAyahTraySpreadPlacement(const AyahTraySpreadInputs& in)
{
    const std::span<const QRectF> lines = in.lines.empty() ? std::span<const QRectF>(&in.ayah, 1) : in.lines;
    const QRectF box = unionOf(lines);
    const double w = in.size.width();
    const double h = in.size.height();
    const QPointF centre = box.center();
    // A box centred exactly on the middle counts as being on the right, so its carousel goes to
    // the left half.
    const bool onLeft = centre.x() < w / 2;

    const double leftStart = in.insets.left() + in.sideMargin, leftEnd = w / 2 - in.sideMargin;
    const double rightStart = w / 2 + in.sideMargin, rightEnd = w - in.insets.right() - in.sideMargin;
    const double ownStart = onLeft ? leftStart : rightStart, ownEnd = onLeft ? leftEnd : rightEnd;
    const double oppStart = onLeft ? rightStart : leftStart, oppEnd = onLeft ? rightEnd : leftEnd;

    const double width = std::max(1.0, std::min(548.0, oppEnd - oppStart));
    // The carousel mirrors the box's centre across the middle of the screen. With a width of 1200,
    // no side insets and margins of 20, a centre at 300 mirrors to 900; the width is 548, and the
    // left edge of 626 lies within 620 to 632.
    const double carouselLeft = clampAyahTrayExtent(oppStart, (w - centre.x()) - width / 2, oppEnd - width);
    const double railLeft = clampAyahTrayExtent(ownStart, centre.x() - in.railWidth / 2, ownEnd - in.railWidth);

    const double topLimit = in.insets.top() + 6;
    const double railBottomLimit = std::max(topLimit + 1, h - in.insets.bottom() - 12);
    const double carouselBottomLimit = std::max(topLimit + 1, h - in.insets.bottom() - in.bottomReserve);

    // Above the box is tried before below. A position outside the limits is skipped, not clamped,
    // because clamping would slide the rail onto the text.
    const double candidates[] = {box.top() - in.gap - in.railHeight, box.bottom() + in.gap};
    for (double top : candidates) {
        const QRectF rail(railLeft, top, in.railWidth, in.railHeight);
        if (top < topLimit - 0.5 || rail.bottom() > railBottomLimit + 0.5)
            continue;
        if (std::any_of(lines.begin(), lines.end(), [&](const QRectF& l) { return overlapsStrictly(rail, l); }))
            continue;
        const double carouselTop = clampAyahTrayExtent(topLimit, centre.y() - in.carouselHeight / 2,
                                                       carouselBottomLimit - in.carouselHeight);
        return {QRectF(carouselLeft, carouselTop, width, in.carouselHeight), rail};
    }

    // The rail fits neither above nor below the box, so it joins the carousel on the opposite half
    // and both are centred on the box as one column.
    const double column = in.carouselHeight + in.gap + in.railHeight;
    const double columnTop = clampAyahTrayExtent(topLimit, centre.y() - column / 2, carouselBottomLimit - column);
    const QRectF carousel(carouselLeft, columnTop, width, in.carouselHeight);
    const double joinedRailLeft = clampAyahTrayExtent(oppStart, carousel.center().x() - in.railWidth / 2,
                                                      oppEnd - in.railWidth);
    return {carousel, QRectF(joinedRailLeft, carousel.bottom() + in.gap, in.railWidth, in.railHeight)};
}

bool ayahTrayIsPhoneLandscape(QSizeF size, bool inSpread)
{
    return !inSpread && size.width() > size.height();
}

bool isWideBookSpreadLayout(QSizeF size, bool inSpread)
{
    return inSpread || (size.width() >= 900 && size.width() > 1.05 * size.height());
}

double ayahTrayCarouselViewportFraction(bool phoneLandscape, bool tablet, double width)
{
    if (!(width > 0) || phoneLandscape || !tablet)
        return 1.0;
    // Aims at cards about 600 wide: a width of 1200 gives 0.5, and 3000 gives 0.2, which is raised
    // to 0.22.
    return std::clamp(600.0 / width, 0.22, 1.0);
}

QVariantMap ayahTrayRoomToMap(const std::optional<AyahTrayRoom>& room)
{
    if (!room)
        return {};
    if (const auto& dock = room->dock) {
        const QVariantMap value{
            {QStringLiteral("atTop"), dock->atTop},         {QStringLiteral("detailTop"), dock->detailTop},
            {QStringLiteral("detailHeight"), dock->detailHeight}, {QStringLiteral("railTop"), dock->railTop},
            {QStringLiteral("bandTop"), dock->bandTop},     {QStringLiteral("bandBottom"), dock->bandBottom},
            {QStringLiteral("shift"), dock->shift},         {QStringLiteral("minShift"), dock->minShift},
            {QStringLiteral("maxShift"), dock->maxShift},
        };
        return {{QStringLiteral("dock"), value}};
    }
    if (room->beside)
        return {{QStringLiteral("beside"), *room->beside}};
    return {};
}

std::optional<double> ayahTrayHeldHeightOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double height = value.toDouble(&ok);
    // A successful conversion can still yield NaN or infinity, which would spoil the dock
    // arithmetic, hence the separate finite test.
    if (!ok || !std::isfinite(height) || height <= 0)
        return std::nullopt;
    return height;
}

std::optional<AyahTrayRoom> ayahTrayRoomFromMap(const QVariantMap& map)
{
    // The keys must match those written by ayahTrayRoomToMap. A valid beside rectangle is taken
    // before any dock, and dock fields absent from the map read as 0 or false.
    if (const auto beside = map.value(QStringLiteral("beside")); beside.canConvert<QRectF>() && beside.isValid())
        return AyahTrayRoom{beside.toRectF(), std::nullopt};
    const QVariant dockValue = map.value(QStringLiteral("dock"));
    if (!dockValue.isValid())
        return std::nullopt;
    const QVariantMap value = dockValue.toMap();
    const auto number = [&value](const char* name) { return value.value(QLatin1String(name)).toDouble(); };
    AyahTrayDock dock;
    dock.atTop = value.value(QStringLiteral("atTop")).toBool();
    dock.detailTop = number("detailTop");
    dock.detailHeight = number("detailHeight");
    dock.railTop = number("railTop");
    dock.bandTop = number("bandTop");
    dock.bandBottom = number("bandBottom");
    dock.shift = number("shift");
    dock.minShift = number("minShift");
    dock.maxShift = number("maxShift");
    return AyahTrayRoom{std::nullopt, dock};
}

} // namespace sq
