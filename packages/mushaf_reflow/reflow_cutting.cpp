// Cutting the page into units: a roundel for each ayah-end marker, a header for each surah
// header band, a basmala unit for each group of unowned text away from the lines and a word
// unit for each printed word; then the page's tilt, the ink profiles the layout stacks rows
// with, and the reading order. Unowned text that none of these takes (rules, decorations on
// frames, stray marks near the lines) is not drawn.

#include "packages/mushaf_reflow/internal/reflow_analysis.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace sq::reflow {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Shares of the marker's longer side f, used to find its ring. With f = 100, a gold contour
// qualifies when its width and height are both 60 to 160 and its centre is less than 120 from the
// marker's.
constexpr double kRoundelLeast = 0.6, kRoundelMost = 1.6, kRoundelReach = 1.2;
constexpr double kFramedMargin = 0.08, kBareMargin = 0.3;
// The fixed lengths from here on are shares of kPitch (353): 211.8 is 0.6 of it, 811.9 is 2.3 and
// 52.95 is 0.15. They are written out, so they follow neither a change of kPitch nor the page's
// fitted comb.
constexpr double kHeaderLeast = 211.8, kHeaderMost = 811.9;
// The least width of a header frame as a share of the page: the opening pages' frames, drawn
// on a wider canvas, are 0.48 of it; the other pages' more than 0.9.
constexpr double kHeaderWidest = 0.4;
constexpr double kWideFrameLeast = 353;
constexpr double kRuleHeight = 52.95;
constexpr double kAboveFrame = 176.5, kIntoFrame = 7.06;
constexpr double kNearLine = 158.85;
constexpr double kBasmalaGap = 211.8;
constexpr double kBasmalaLeastHeight = 105.9;
constexpr double kMarkBelow = 35.3, kMarkReach = 123.55, kMarkWidest = 141.2;
constexpr int kLeastTiltPoints = 20;
constexpr double kProfileRow = 8;
// Words and roundels are a line or two tall; a profile of more rows than this only comes
// from malformed art and is left empty.
constexpr double kMostProfileRows = 4096;

// Grows the box to cover another. The caller must first set the box to the inverted infinities, or
// the default bounds would count as ink. A NaN edge compares false and leaves the box as it is.
void add(ReflowUnitGeom& unit, double l, double t, double r, double b)
{
    if (l < unit.left)
        unit.left = l;
    if (t < unit.top)
        unit.top = t;
    if (r > unit.right)
        unit.right = r;
    if (b > unit.bottom)
        unit.bottom = b;
}

// Resolves the shared row numbering: rows below textRows() are text, later ones index `taken`.
// With 500 text rows, row 503 reads other[taken[3]], so entries of `taken` must not be reordered
// or removed once units hold their rows.
const MushafSubpath& rowOf(const PageAnalysis& a, int row)
{
    return row < a.textRows() ? a.text[row].sub : a.other[a.taken[row - a.textRows()]].sub;
}

// `_extend`: the unit's bounds from its rows and its parts of shared contours.
void extend(const PageAnalysis& a, ReflowUnitGeom& unit)
{
    // Inverted bounds let the first box replace them whole. A unit with no contours and no cuts
    // keeps them, which later steps must allow for.
    unit.left = unit.top = kInf;
    unit.right = unit.bottom = -kInf;
    for (int row : unit.contours) {
        const MushafSubpath& s = rowOf(a, row);
        add(unit, s.left, s.top, s.right, s.bottom);
    }
    for (const ReflowCut& cut : unit.cuts) {
        const MushafSubpath& s = a.text[cut.contour].sub;
        // A shared contour counts only on the unit's side of the cut. For a contour from 100 to
        // 300 with x at 180, a first cut covers 180 to 300 and another cut covers 100 to 180. The
        // full height counts in both cases.
        const double x = cutX(cut, s);
        if (cut.first)
            add(unit, x, s.top, s.right, s.bottom);
        else
            add(unit, s.left, s.top, x, s.bottom);
    }
}

// Line, ayah and baseline are not set here; cutRoundels fills them in afterwards for its units.
ReflowUnitGeom blockUnit(const PageAnalysis& a, ReflowUnitKind kind, QList<qint32> rows)
{
    ReflowUnitGeom unit;
    unit.kind = kind;
    unit.contours = std::move(rows);
    extend(a, unit);
    return unit;
}

// Owner 0 means that no word claims the row. Taking a row into a roundel or header does not change
// its owner, so later steps must exclude such rows by position.
bool unownedText(const PageAnalysis& a, int row)
{
    return a.owners[row] == 0 && !a.empty[size_t(row)];
}

double centreDistance(const Contour& c, double x, double y)
{
    return std::hypot(c.centreX() - x, c.centreY() - y);
}

// `_nearest`: the line whose position is nearest y; -1 without lines.
int nearestLine(const PageAnalysis& a, double y)
{
    int best = -1;
    double distance = 0;
    for (int i = 0; i < a.linePositions.size(); ++i) {
        const double d = std::abs(a.linePositions[i] - y);
        // The strict comparison keeps the earlier line on a tie.
        if (best < 0 || d < distance) {
            best = i;
            distance = d;
        }
    }
    return best;
}

// For each marker, finds the nearest ring-sized gold contour, grows its box (or the marker's own
// box when there is none) by a margin, and gathers the decoration and unowned text in it. The ring
// itself joins through the same gathering pass, not separately.
void cutRoundels(PageAnalysis& a)
{
    for (int m = 0; m < a.markers.size(); ++m) {
        const Marker& marker = a.markers[m];
        const double f = std::max(marker.right - marker.left, marker.bottom - marker.top);
        const double mx = (marker.left + marker.right) / 2, my = (marker.top + marker.bottom) / 2;
        int frame = -1;
        double frameDistance = 0;
        for (int i = 0; i < a.other.size(); ++i) {
            const Contour& c = a.other[i];
            if (c.role != MushafLayerRole::gold)
                continue;
            // Written as a negated conjunction so that a NaN size is rejected too.
            if (!(c.width() >= kRoundelLeast * f && c.width() <= kRoundelMost * f && c.height() >= kRoundelLeast * f
                  && c.height() <= kRoundelMost * f))
                continue;
            const double d = centreDistance(c, mx, my);
            if (!(d < kRoundelReach * f) || (frame >= 0 && !(d < frameDistance)))
                continue;
            frame = i;
            frameDistance = d;
        }
        double l = marker.left, t = marker.top, r = marker.right, b = marker.bottom;
        double share = kBareMargin;
        if (frame >= 0) {
            const MushafSubpath& s = a.other[frame].sub;
            l = s.left;
            t = s.top;
            r = s.right;
            b = s.bottom;
            share = kFramedMargin;
        }
        // A ring 100 wide gives a margin of 8; a bare marker 100 wide gives 30, since its own box
        // may be smaller than the art around it.
        const double hm = share * (r - l), vm = share * (b - t);
        // Stored before the check for members, because inMarker later tests the reach of markers
        // that yield no roundel as well.
        a.markers[m].reachLeft = l - hm;
        a.markers[m].reachTop = t - vm;
        a.markers[m].reachRight = r + hm;
        a.markers[m].reachBottom = b + vm;
        auto inside = [&](const Contour& c) {
            return c.centreX() >= l - hm && c.centreX() <= r + hm && c.centreY() >= t - vm && c.centreY() <= b + vm;
        };
        QList<qint32> members;
        for (int i = 0; i < a.other.size(); ++i) {
            const Contour& c = a.other[i];
            if (c.role != MushafLayerRole::gold && c.role != MushafLayerRole::ornament)
                continue;
            // With a ring, a contour must lie wholly inside the grown box. Without one, its centre
            // is enough, but the width limit keeps out large ornaments that merely happen to be
            // centred there.
            const bool within = frame >= 0 ? c.sub.left >= l - hm && c.sub.right <= r + hm && c.sub.top >= t - vm
                                                 && c.sub.bottom <= b + vm
                                           : inside(c) && c.width() <= 2 * (r - l);
            if (within)
                members.append(a.take(i));
        }
        for (int row = 0; row < a.textRows(); ++row)
            if (unownedText(a, row) && inside(a.text[row]))
                members.append(row);
        // A marker without art yields no roundel, which is why roundelMarker has to record the
        // marker index beside each roundel.
        if (members.isEmpty())
            continue;
        ReflowUnitGeom unit = blockUnit(a, ReflowUnitKind::roundel, members);
        // The line comes from the middle of the ring or marker box, not from the gathered
        // contours, so stray members cannot shift it. Without lines it is -1, and that middle then
        // serves as the baseline.
        unit.line = nearestLine(a, (t + b) / 2);
        unit.surah = marker.surah;
        unit.ayah = marker.ayah;
        unit.baseline = a.validLine(unit.line) ? a.baselines[unit.line] : (t + b) / 2;
        a.roundels.append(unit);
        a.roundelMarker.append(m);
    }
}

bool inBand(const PageAnalysis& a, double y)
{
    for (const auto& [top, bottom] : a.headerBands)
        if (y >= top && y <= bottom)
            return true;
    return false;
}

// First builds vertical bands from wide gold frames, then gathers one header per band. Bands are
// complete before any header is filled, so a frame drawn as several overlapping contours gives a
// single header.
void cutHeaders(PageAnalysis& a)
{
    for (const Contour& c : std::as_const(a.other)) {
        if (c.role != MushafLayerRole::gold || !(c.width() >= kHeaderWidest * a.width) || !(c.height() >= kHeaderLeast)
            || !(c.height() <= kHeaderMost))
            continue;
        bool merged = false;
        for (auto& band : a.headerBands) {
            // Only a real overlap merges: a frame ending at 900 and another starting at 900 keep
            // separate bands. The frame joins the first band it overlaps.
            if (c.sub.top < band.second && c.sub.bottom > band.first) {
                band.first = std::min(band.first, c.sub.top);
                band.second = std::max(band.second, c.sub.bottom);
                merged = true;
                break;
            }
        }
        if (!merged)
            a.headerBands.append({c.sub.top, c.sub.bottom});
    }
    // Bound by reference because the band's edges are widened below, and inBand reads the widened
    // values later.
    for (auto& [top, bottom] : a.headerBands) {
        QList<qint32> members;
        for (int i = 0; i < a.other.size(); ++i) {
            const double y = a.other[i].centreY();
            // Contours of the other layers join by vertical centre alone, whatever their role or
            // horizontal place.
            if (y >= top && y <= bottom)
                members.append(a.take(i));
        }
        ReflowUnitGeom name;
        // If the band holds no text, this box stays inverted: no remaining row can fall inside it,
        // and the comparisons below leave the band unchanged.
        name.left = name.top = kInf;
        name.right = name.bottom = -kInf;
        QList<int> rest;
        for (int row = 0; row < a.textRows(); ++row) {
            if (!unownedText(a, row))
                continue;
            const MushafSubpath& s = a.text[row].sub;
            if (a.text[row].centreY() >= top && a.text[row].centreY() <= bottom) {
                members.append(row);
                add(name, s.left, s.top, s.right, s.bottom);
            } else {
                rest.append(row);
            }
        }
        // A surah name's dots may stand a little above the frame's ring: text whose centre lies
        // within the name's box belongs to it, and the band grows to the name.
        for (int row : std::as_const(rest)) {
            // The name's box is not grown by the rows added here, so the result does not depend on
            // row order.
            const Contour& c = a.text[row];
            if (c.centreX() >= name.left && c.centreX() <= name.right && c.centreY() >= name.top
                && c.centreY() <= name.bottom)
                members.append(row);
        }
        // Without this growth, sortUnownedText could sort the dots just taken into the near or far
        // rows and offer them to a basmala as well.
        if (name.top < top)
            top = name.top;
        if (name.bottom > bottom)
            bottom = name.bottom;
        a.headers.append(blockUnit(a, ReflowUnitKind::header, members));
    }
}

// Whether the point lies where some marker's roundel takes its digits from. Only there: the
// basmala's lowest dots sit within a third of a marker's size above the ring of the next
// line's first ayah, and a wider box would drop them.
bool inMarker(const PageAnalysis& a, double x, double y)
{
    for (const Marker& m : a.markers)
        if (x >= m.reachLeft && x <= m.reachRight && y >= m.reachTop && y <= m.reachBottom)
            return true;
    return false;
}

// Splits the unowned text left over into rows near a line and rows far from all lines, dropping
// borders and whatever headers and roundels cover. The wide frames are collected in a pass of
// their own because the border test needs all of them, whatever the row order.
void sortUnownedText(PageAnalysis& a)
{
    for (int row = 0; row < a.textRows(); ++row) {
        const Contour& c = a.text[row];
        if (a.owners[row] == 0 && c.width() > 0.4 * a.width && c.height() >= kWideFrameLeast && c.height() <= kHeaderMost)
            a.wideFrames.append(row);
    }
    for (int row = 0; row < a.textRows(); ++row) {
        if (!unownedText(a, row))
            continue;
        const Contour& c = a.text[row];
        bool border = c.width() > 0.4 * a.width && c.height() < kRuleHeight;
        for (int frameRow : std::as_const(a.wideFrames)) {
            if (border)
                break;
            const MushafSubpath& f = a.text[frameRow].sub;
            // Catches decoration sitting on a frame's top edge. For a frame whose top is at 1000,
            // the contour's bottom must lie from 823.5 to 1007.06, with its centre between the
            // frame's sides widened by 5 % of the page width.
            border = c.sub.bottom >= f.top - kAboveFrame && c.sub.bottom <= f.top + kIntoFrame
                  && c.centreX() >= f.left - 0.05 * a.width && c.centreX() <= f.right + 0.05 * a.width;
        }
        // Rows already taken by headers and roundels still have owner 0; these two position tests
        // are what keeps them out of a second unit.
        if (border || inBand(a, c.centreY()) || inMarker(a, c.centreX(), c.centreY()))
            continue;
        // On a page without lines this stays false, so every remaining row counts as far.
        bool near = false;
        for (double position : std::as_const(a.linePositions))
            if (std::abs(c.centreY() - position) < kNearLine)
                near = true;
        (near ? a.nearLine : a.far).append(row);
    }
}

// Walks the far rows from top to bottom, starts a new group at each large vertical gap, and keeps
// a group only if it is wide and tall enough.
void groupBasmala(PageAnalysis& a)
{
    // Sorts a copy, so a.far keeps its row order; equal centres keep that order too.
    QList<int> far = a.far;
    std::stable_sort(far.begin(), far.end(),
                     [&](int x, int y) { return a.text[x].centreY() < a.text[y].centreY(); });
    QList<qint32> pending;
    auto close = [&] {
        if (pending.isEmpty())
            return;
        ReflowUnitGeom unit = blockUnit(a, ReflowUnitKind::basmala, pending);
        // A group no wider than a quarter of the page, or no taller than 105.9, is dropped whole.
        if (unit.width() > 0.25 * a.width && unit.height() > kBasmalaLeastHeight) {
            QList<qint32> marks;
            for (int row : std::as_const(a.nearLine)) {
                const Contour& c = a.text[row];
                // Picks up low marks that came close enough to the next line to be sorted as near
                // it. With the unit's bottom at 1000, a narrow mark from 1030 to 1110 is taken,
                // while one starting at 1040 is not. Each mark is tested against the box as it was
                // before marks were added.
                if (c.centreX() >= unit.left && c.centreX() <= unit.right && c.sub.top >= unit.top
                    && c.sub.top <= unit.bottom + kMarkBelow && c.sub.bottom <= unit.bottom + kMarkReach
                    && c.width() < kMarkWidest)
                    marks.append(row);
            }
            if (!marks.isEmpty())
                unit = blockUnit(a, ReflowUnitKind::basmala, pending + marks);
            a.basmalas.append(unit);
        }
        pending.clear();
    };
    for (int i = 0; i < far.size(); ++i) {
        // The gap is measured between neighbouring centres, not from the group's start: centres at
        // 500, 700 and 950 split only before 950, as 250 exceeds 211.8.
        if (i > 0 && a.text[far[i]].centreY() > a.text[far[i - 1]].centreY() + kBasmalaGap)
            close();
        pending.append(far[i]);
    }
    // The last group has no gap after it, so it must be closed here.
    close();
}

// Every word gets a unit, even one without ink, so that an index into wordUnits equals the word's
// index; orderUnits leaves the inkless ones out.
void cutWords(PageAnalysis& a)
{
    for (int w = 0; w < a.wordCount; ++w) {
        ReflowUnitGeom unit;
        unit.kind = ReflowUnitKind::word;
        unit.contours = a.primary[w] + a.secondary[w];
        unit.line = a.wordLine[size_t(w)];
        unit.wordIndex = w;
        // `words` is flat, with three numbers per word: word 2 reads entries 6, 7 and 8.
        unit.surah = a.words[3 * w];
        unit.ayah = a.words[3 * w + 1];
        unit.word = a.words[3 * w + 2];
        unit.cuts = a.cuts[w];
        extend(a, unit);
        if (a.validLine(unit.line))
            unit.baseline = a.baselines[unit.line];
        a.wordUnits.append(unit);
    }
}

// Guards the subscripts into `baselines`. validLine checks against linePositions, so both lists
// must have the same length.
bool onLineWithInk(const PageAnalysis& a, const ReflowUnitGeom& unit)
{
    return a.validLine(unit.line) && unit.hasInk();
}

// Fits a straight line to the height of word centres above or below their baselines, against their
// distance from the page's middle, then slants the baselines by its slope.
void correctTilt(PageAnalysis& a)
{
    QList<std::pair<double, double>> points;
    for (const ReflowUnitGeom& unit : std::as_const(a.wordUnits))
        if (onLineWithInk(a, unit))
            points.append({unit.centreX() - a.width / 2, unit.centreY() - a.baselines[unit.line]});
    double s = 0, intercept = 0;
    // The first round uses all points. The next two refit from the full list, keeping only points
    // within 52.95 and then 35.3 of the previous line, so words with unusually high or low centres
    // lose their pull.
    for (double limit : {kInf, 52.95, 35.3}) {
        double c = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (const auto& [x, y] : std::as_const(points)) {
            if (!(std::abs(y - (s * x + intercept)) <= limit))
                continue;
            ++c;
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
        }
        const double den = c * sxx - sx * sx;
        // Too few points, or points with no horizontal spread, would make the fit meaningless or
        // divide by zero. The previous round's line then stands; if the first round stops, the
        // slope is 0 and baselines stay level.
        if (c < kLeastTiltPoints || !(std::abs(den) >= 1e-6))
            break;
        s = (c * sxy - sx * sy) / den;
        intercept = (sy - sx * s) / c;
    }
    a.tiltSlope = s;
    a.tiltIntercept = intercept;
    for (QList<ReflowUnitGeom>* list : {&a.wordUnits, &a.roundels})
        for (ReflowUnitGeom& unit : *list)
            if (onLineWithInk(a, unit))
                unit.baseline = a.baselines[unit.line] + (unit.centreX() - a.width / 2) * s;
}

// `_profile`.
class ProfileBuilder
{
public:
    // Sizes the profile in rows of 8 counted from the baseline. With baseline 1000, top 900 and
    // bottom 1010, the rows run from -13 to 1, so 15 rows and 30 floats: the least and greatest x
    // of each row, NaN where there is no ink. The baseline must be final by now.
    explicit ProfileBuilder(ReflowUnitGeom& unit) : m_unit(unit)
    {
        const double first = std::floor((unit.top - unit.baseline) / kProfileRow);
        const double last = std::floor((unit.bottom - unit.baseline) / kProfileRow);
        // Infinite bounds fail here, and the limit on `first` keeps the conversions to int below
        // in range.
        m_ok = std::isfinite(first) && std::isfinite(last) && last >= first && last - first < kMostProfileRows
            && std::abs(first) < 1e9;
        if (!m_ok)
            return;
        m_first = int(first);
        m_rows = int(last - first) + 1;
        unit.profileStart = m_first;
        unit.profile = QList<float>(2 * m_rows, std::numeric_limits<float>::quiet_NaN());
    }

    bool ok() const { return m_ok; }

    // Records ink between x0 and x1 in two passes. The vertices catch extremes that lie between
    // row centres; the segment crossings fill rows that a long segment passes through without a
    // vertex.
    void walk(const std::vector<double>& pts, double x0, double x1)
    {
        const size_t count = pts.size() / 2;
        const double base = m_unit.baseline;
        for (size_t p = 0; p < count; ++p) {
            const double x = pts[2 * p], y = pts[2 * p + 1];
            if (x >= x0 && x <= x1)
                hit(x, y);
        }
        for (size_t p = 0; p + 1 < count; ++p) {
            const double xa = pts[2 * p], ya = pts[2 * p + 1];
            const double xb = pts[2 * p + 2], yb = pts[2 * p + 3];
            // A horizontal segment would divide by zero below, and its ends were already recorded
            // as vertices.
            if (!(ya != yb))
                continue;
            const double lo = std::min(ya, yb), hi = std::max(ya, yb);
            // Rows whose centre base + 8j + 4 lies in [lo, hi], limited to the profile's rows.
            const double from = std::max(std::ceil((lo - base - 4) / kProfileRow), double(m_first));
            const double to = std::min(std::floor((hi - base - 4) / kProfileRow), double(m_first + m_rows - 1));
            if (!(from <= to))
                continue;
            for (int j = int(from); j <= int(to); ++j) {
                const double yc = base + kProfileRow * j + 4;
                // Rounding in the bounds above can admit a centre just off the segment; skipping
                // it keeps x between the segment's ends.
                if (yc < lo || yc > hi)
                    continue;
                const double x = xa + (yc - ya) * (xb - xa) / (yb - ya);
                if (x >= x0 && x <= x1)
                    hit(x, yc);
            }
        }
    }

private:
    void hit(double x, double y)
    {
        const double row = std::floor((y - m_unit.baseline) / kProfileRow);
        // Also rejects NaN, before the conversion to int.
        if (!(row >= m_first && row < m_first + m_rows))
            return;
        const int k = int(row) - m_first;
        // Measured from the unit's left edge, so the unit's bounds must be set before the walk.
        const float v = float(x - m_unit.left);
        float& least = m_unit.profile[2 * k];
        float& most = m_unit.profile[2 * k + 1];
        if (std::isnan(least) || v < least)
            least = v;
        if (std::isnan(most) || v > most)
            most = v;
    }

    ReflowUnitGeom& m_unit;
    bool m_ok = false;
    int m_first = 0;
    int m_rows = 0;
};

const std::vector<double>& outlineOfRow(const PageAnalysis& a, int row)
{
    return row < a.textRows() ? a.textOutline(row) : a.otherOutline(a.taken[row - a.textRows()]);
}

// Only words and roundels that have ink and a valid line get a profile; headers and basmalas get
// none.
void buildProfiles(PageAnalysis& a)
{
    for (QList<ReflowUnitGeom>* list : {&a.wordUnits, &a.roundels}) {
        for (ReflowUnitGeom& unit : *list) {
            if (!onLineWithInk(a, unit))
                continue;
            ProfileBuilder profile(unit);
            if (!profile.ok())
                continue;
            for (int row : std::as_const(unit.contours))
                profile.walk(outlineOfRow(a, row), -kInf, kInf);
            for (const ReflowCut& cut : std::as_const(unit.cuts)) {
                // The same cut position as in extend, so the profile covers the same side of the
                // shared contour as the unit's bounds.
                const double x = cutX(cut, a.text[cut.contour].sub);
                if (cut.first)
                    profile.walk(a.textOutline(cut.contour), x, kInf);
                else
                    profile.walk(a.textOutline(cut.contour), -kInf, x);
            }
        }
    }
}

// Keeps words in page order, puts each roundel after its ayah's last word here, and slips headers
// and basmalas in by height.
void orderUnits(PageAnalysis& a)
{
    QHash<std::pair<int, int>, int> lastWordOf;
    // A later insert replaces the earlier value, which leaves the index of the ayah's last word on
    // the page.
    for (int w = 0; w < a.wordUnits.size(); ++w)
        lastWordOf.insert({a.wordUnits[w].surah, a.wordUnits[w].ayah}, w);
    std::vector<QList<int>> roundelsAfter(size_t(a.wordUnits.size()));
    for (int r = 0; r < a.roundels.size(); ++r) {
        const auto word = lastWordOf.constFind({a.roundels[r].surah, a.roundels[r].ayah});
        // A roundel whose ayah has no word on the page does not enter the reading order.
        if (word != lastWordOf.cend())
            roundelsAfter[size_t(word.value())].append(r);
    }
    QList<ReflowUnitGeom> blocks = a.headers + a.basmalas;
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const ReflowUnitGeom& x, const ReflowUnitGeom& y) { return x.top < y.top; });
    qsizetype next = 0;
    for (int w = 0; w < a.wordUnits.size(); ++w) {
        const ReflowUnitGeom& unit = a.wordUnits[w];
        const double y = a.validLine(unit.line) ? a.linePositions[unit.line] : unit.top;
        // A block goes before the first word whose line lies below the block's bottom. A header
        // from 400 to 700 with lines at 300 and 800 lands before the first word of the line at
        // 800.
        while (next < blocks.size() && blocks[next].bottom < y)
            a.units.append(blocks[next++]);
        if (unit.hasInk())
            a.units.append(unit);
        for (int r : roundelsAfter[size_t(w)])
            a.units.append(a.roundels[r]);
    }
    // Places blocks below the last line, and all blocks on a page without words.
    while (next < blocks.size())
        a.units.append(blocks[next++]);
}

} // namespace

// The order is binding. Sorting text needs the roundels' reach and the headers' bands, basmalas
// need the sorted rows, the tilt needs words and roundels, and profiles need the tilted baselines.
// orderUnits copies the units, so later changes to them would be lost. The steps append without
// clearing, so run this once per analysis, after the lines and baselines are set.
void cutUnits(PageAnalysis& a)
{
    cutRoundels(a);
    cutHeaders(a);
    sortUnownedText(a);
    groupBasmala(a);
    cutWords(a);
    correctTilt(a);
    buildProfiles(a);
    orderUnits(a);
}

} // namespace sq::reflow
