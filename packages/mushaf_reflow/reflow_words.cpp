// Which text contours belong to which printed word, which contours two words share, and where
// the page's text lines and their writing lines lie. The word data says most of it; two
// geometric corrections (contours enclosed by a shared contour, small counters that carry the
// neighbouring word's entry) and the lines come from the ink itself.

#include "packages/mushaf_reflow/internal/reflow_analysis.h"

#include <QtCore/QMap>

#include <algorithm>
#include <cmath>
#include <limits>

namespace sq::reflow {
namespace {

// Every bit is set, the secondary bit included, so this value must be tested before an entry is
// masked; decoded as a word it would give index 32766.
constexpr quint16 kExcluded = 0xFFFF;
constexpr quint16 kSecondaryBit = 0x8000;
constexpr double kCounterMost = 176.5; // half a pitch
constexpr double kLineDrop = 247.1;    // 0.7 pitch
// How far, in page units, a fitted pitch may differ from the printed one: 0.06 of 353.
constexpr double kCombTolerance = 21.18;
constexpr double kCombKeep = 35.3;
constexpr double kCounterBucket = 64;
constexpr int kScanlines = 89;
// 89 scanlines 4 units apart span 352 units, so a band starting at s - 176.5 ends at s + 175.5,
// about half a pitch on either side.
constexpr double kScanStep = 4;
constexpr double kBandHalf = 176.5;
// The least summed ink width a scanline needs before it can stand for a writing line.
constexpr double kLeastInk = 176.5;
// A contour spanning more 64-unit buckets than this is checked against every small row rather
// than listed under each bucket (only malformed art has one).
constexpr qint64 kMostBuckets = 4096;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Ascending with NaN last, so a sort never sees an inconsistent order.
bool lessTotal(double a, double b)
{
    if (std::isnan(a))
        return false;
    if (std::isnan(b))
        return true;
    return a < b;
}

// Takes the list by value because it sorts it. An even count gives the upper of the two middle
// values, so 10 and 20 give 20; an empty list gives NaN, which callers use as "no position".
double medianOf(QList<double> values)
{
    if (values.isEmpty())
        return kNaN;
    std::sort(values.begin(), values.end(), lessTotal);
    return values[values.size() / 2];
}

// Edges may touch, so two rows with equal bounds contain each other; a NaN bound makes the answer
// false.
bool containsBounds(const MushafSubpath& outer, const MushafSubpath& inner)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top
        && inner.bottom <= outer.bottom;
}

void removeRow(QList<qint32>& list, int row)
{
    list.removeAll(row);
}

// `_nestedIn`: rows enclosed by row c (bounds within its bounds, start point inside its outline).
QList<qint32> nestedIn(const PageAnalysis& a, int c)
{
    QList<qint32> rows;
    const MushafSubpath& outer = a.text[c].sub;
    for (int i = 0; i < a.textRows(); ++i) {
        // Rows owned by no word (entry 0) do count as enclosed; only excluded ones are left out.
        if (i == c || a.owners[i] == kExcluded)
            continue;
        const MushafSubpath& inner = a.text[i].sub;
        if (containsBounds(outer, inner) && a.textContains(c, inner.startX, inner.startY))
            rows.append(i);
    }
    return rows;
}

// A polygon needs whole x, y pairs and at least three points.
bool usableCut(const ReflowPageCut& cut)
{
    return cut.polygon.size() % 2 == 0 && cut.polygon.size() >= 6;
}

// `_counterFollowsLetter`.
void counterFollowsLetter(PageAnalysis& a)
{
    const int n = a.wordCount;
    auto owned = [&](int row) { return a.owners[row] != 0 && a.owners[row] != kExcluded; };
    QMap<qint64, QList<int>> buckets;
    QList<int> wide; // rows listed everywhere
    auto bucketOf = [](double y) { return qint64(std::floor(y / kCounterBucket)); };
    auto listable = [](double y) { return std::isfinite(y) && std::abs(y) < 1e12; };
    for (int i = 0; i < a.textRows(); ++i) {
        if (!owned(i))
            continue;
        const MushafSubpath& s = a.text[i].sub;
        // Converting a huge or infinite double to qint64 is undefined, so such rows skip the
        // buckets. A row with a NaN edge can contain nothing and is dropped.
        if (!listable(s.top) || !listable(s.bottom)) {
            if (!std::isnan(s.top) && !std::isnan(s.bottom))
                wide.append(i);
            continue;
        }
        const qint64 first = bucketOf(s.top), last = bucketOf(s.bottom);
        if (last - first > kMostBuckets) {
            wide.append(i);
            continue;
        }
        // A row is listed under each bucket from its top to its bottom, so whatever encloses a
        // small contour is found by looking up the bucket of that contour's top alone.
        for (qint64 b = first; b <= last; ++b)
            buckets[b].append(i);
    }
    for (int i = 0; i < a.textRows(); ++i) {
        // Rows enclosed by a shared contour have already left the word lists and are split with
        // the cut; moving one here would put it back as a whole row.
        if (!owned(i) || a.nested[i])
            continue;
        const MushafSubpath& s = a.text[i].sub;
        // The negated comparisons also turn away NaN sizes.
        if (!(s.right - s.left <= kCounterMost) || !(s.bottom - s.top <= kCounterMost) || !listable(s.top))
            continue;
        QList<int> candidates = buckets.value(bucketOf(s.top));
        if (!wide.isEmpty()) {
            candidates += wide;
            // Restores ascending row order, so that equal areas below are decided the same way, in
            // favour of the lowest row.
            std::sort(candidates.begin(), candidates.end());
        }
        const quint16 e = a.owners[i];
        bool otherEntry = false;
        QList<int> holding;
        for (int g : candidates) {
            if (g == i || !containsBounds(a.text[g].sub, s))
                continue;
            holding.append(g);
            if (a.owners[g] != e)
                otherEntry = true;
        }
        // When each enclosing row carries the same entry there is nothing to move, and the outline
        // tests are skipped.
        if (!otherEntry)
            continue;
        int letter = -1;
        double letterArea = 0;
        for (int g : holding) {
            const MushafSubpath& gs = a.text[g].sub;
            const double area = (gs.right - gs.left) * (gs.bottom - gs.top);
            if (letter >= 0 && !(area < letterArea))
                continue;
            if (!a.textContains(g, s.startX, s.startY))
                continue;
            letter = g;
            letterArea = area;
        }
        if (letter < 0)
            continue;
        const quint16 f = a.owners[letter];
        if (f == e)
            continue;
        // The low 15 bits are 1-based: entry 0x8005 means index 4, secondary.
        const int k = int(e & 0x7FFF) - 1;
        const int m = int(f & 0x7FFF) - 1;
        if (k < 0 || k >= n || m < 0 || m >= n)
            continue;
        removeRow(a.primary[k], i);
        removeRow(a.secondary[k], i);
        (f & kSecondaryBit ? a.secondary[m] : a.primary[m]).append(i);
    }
}

// `writingBand`: the ink-weighted y of the scanlines of most ink near the snapped position s.
std::optional<double> writingBand(const PageAnalysis& a, int line, double s)
{
    const double first = s - kBandHalf;
    std::vector<std::vector<double>> crossings(kScanlines);
    for (int w = 0; w < a.wordCount; ++w) {
        if (a.wordLine[w] != line)
            continue;
        for (int row : a.primary[w]) {
            const std::vector<double>& pts = a.textOutline(row);
            const size_t count = pts.size() / 2;
            for (size_t p = 0; p + 1 < count; ++p) {
                const double x0 = pts[2 * p], y0 = pts[2 * p + 1];
                const double x1 = pts[2 * p + 2], y1 = pts[2 * p + 3];
                if (!(y0 != y1))
                    continue;
                const double lo = std::min(y0, y1), hi = std::max(y0, y1);
                // Index of the first scanline at or below the segment's upper end; it is negative
                // when the segment starts above the band, hence the clamp in the loop.
                const double from = std::ceil((lo - first) / kScanStep);
                if (!(from < kScanlines))
                    continue;
                for (int k = std::max(int(std::max(from, 0.0)), 0); k < kScanlines; ++k) {
                    const double y = first + kScanStep * k;
                    // The lower end is exclusive and the upper end inclusive, so a corner shared
                    // by two segments running the same way is counted once and crossings still
                    // pair up.
                    if (y >= hi)
                        break;
                    if (y < lo)
                        continue;
                    crossings[k].push_back(x0 + (y - y0) * (x1 - x0) / (y1 - y0));
                }
            }
        }
    }
    double ink[kScanlines];
    int best = 0;
    for (int k = 0; k < kScanlines; ++k) {
        std::vector<double>& xs = crossings[k];
        std::sort(xs.begin(), xs.end(), lessTotal);
        double sum = 0;
        // Sorted crossings pair into ink spans by the even-odd rule. A shape from 0 to 100 with a
        // counter from 40 to 60 crosses at 0, 40, 60 and 100, giving 40 + 40 = 80.
        for (size_t p = 0; p + 1 < xs.size(); p += 2)
            sum += xs[p + 1] - xs[p];
        ink[k] = sum;
        if (sum > ink[best])
            best = k;
    }
    // With too little ink the caller keeps the snapped position. Passing this test also makes the
    // best row's ink positive, so the division at the end has a nonzero weight.
    if (!(ink[best] >= kLeastInk))
        return std::nullopt;
    double weight = 0, weighted = 0;
    // Averages rows within 24 units of the best that hold at least 85% of its ink. Ink 900 at y
    // 100 and 1000 at y 104 give about 102.1.
    for (int k = std::max(best - 6, 0); k <= std::min(kScanlines - 1, best + 6); ++k) {
        if (ink[k] >= 0.85 * ink[best]) {
            weight += ink[k];
            weighted += ink[k] * (first + kScanStep * k);
        }
    }
    return weighted / weight;
}

// Distance to the nearest comb line: with origin 100 and pitch 353, y 480 is nearest to 453, so
// 27.
double combDistance(const Comb& comb, double y)
{
    return std::abs(y - (std::round((y - comb.origin) / comb.pitch) * comb.pitch + comb.origin));
}

} // namespace

// Fills the word lists from the owner table, then records the cuts, and then takes rows enclosed
// by shared contours out of the lists. The word indexes are checked because the table may name
// words the page lacks.
void assignWordContours(PageAnalysis& a, const ReflowPageRequest& request)
{
    const int n = a.wordCount;
    const int rows = a.textRows();
    a.primary.assign(size_t(n), {});
    a.secondary.assign(size_t(n), {});
    a.cuts.assign(size_t(n), {});
    a.nested.assign(size_t(rows), false);

    for (int i = 0; i < rows; ++i) {
        const quint16 e = a.owners[i];
        if (e == 0 || e == kExcluded || a.empty[size_t(i)])
            continue;
        const int k = int(e & 0x7FFF) - 1;
        if (k < 0 || k >= n)
            continue;
        (e & kSecondaryBit ? a.secondary[k] : a.primary[k]).append(i);
    }

    bool anyNested = false;
    for (const ReflowPageCut& entry : request.cuts) {
        if (entry.contour < 0 || entry.contour >= rows || !usableCut(entry))
            continue;
        const QList<qint32> nested = nestedIn(a, entry.contour);
        // The flag is per row, so the row leaves the lists of whichever word owns it, not just the
        // two words of the cut.
        for (int row : nested) {
            a.nested[size_t(row)] = true;
            anyNested = true;
        }
        if (entry.first >= 0 && entry.first < n)
            a.cuts[entry.first].append({entry.contour, true, entry.polygon, nested});
        if (entry.second >= 0 && entry.second < n)
            a.cuts[entry.second].append({entry.contour, false, entry.polygon, nested});
    }
    if (anyNested) {
        for (int w = 0; w < n; ++w) {
            // True here means the row is removed from the list.
            auto keep = [&](int row) { return a.nested[size_t(row)]; };
            a.primary[w].removeIf(keep);
            a.secondary[w].removeIf(keep);
        }
    }

    // Has to come last: it reads the nested flags and moves rows between lists that are already
    // filled.
    counterFollowsLetter(a);
}

// Least-squares fit of y = origin + k * pitch, with k counted from the first position. For 100,
// 455 and 808, k is 0, 1 and 2, giving pitch 354 and origin about 100.3. A fit that is
// undetermined or too far from the printed pitch falls back to the first position and the printed
// pitch.
Comb fitComb(const QList<double>& positions)
{
    if (positions.isEmpty())
        return {0, kPitch};
    const double y0 = positions.first();
    if (positions.size() == 1)
        return {y0, kPitch};
    double sk = 0, skk = 0, sy = 0, sky = 0;
    for (double y : positions) {
        const double k = std::round((y - y0) / kPitch);
        sk += k;
        skk += k * k;
        sy += y;
        sky += k * y;
    }
    const double c = double(positions.size());
    const double den = c * skk - sk * sk;
    // Zero when all positions round to the same k, which leaves the pitch undetermined.
    if (!(std::abs(den) >= 1e-9))
        return {y0, kPitch};
    const double pitch = (c * sky - sk * sy) / den;
    const double origin = (sy - sk * pitch) / c;
    if (!(std::abs(pitch - kPitch) <= kCombTolerance))
        return {y0, kPitch};
    return {origin, pitch};
}

Comb refineComb(const QList<double>& positions)
{
    Comb comb = fitComb(positions);
    for (int pass = 0; pass < 2; ++pass) {
        QList<double> kept;
        // Each pass filters the full list, so a position dropped by the first comb can return
        // under the second.
        for (double y : positions)
            if (combDistance(comb, y) <= kCombKeep)
                kept.append(y);
        if (kept.size() < 3)
            break;
        comb = fitComb(kept);
    }
    return comb;
}

// Needs the lists from assignWordContours, and linePositions and baselines empty on entry, since
// both are only appended to and wordLine indexes them.
void findTextLines(PageAnalysis& a)
{
    const int n = a.wordCount;
    a.wordY.assign(size_t(n), kNaN);
    a.wordX.assign(size_t(n), kNaN);
    a.wordLine.assign(size_t(n), -1);
    for (int w = 0; w < n; ++w) {
        QList<double> ys, xs;
        for (int row : a.primary[w]) {
            ys.append(a.text[row].centreY());
            xs.append(a.text[row].centreX());
        }
        // A word made up only of shared contours is placed by the centres of those whole contours.
        if (a.primary[w].isEmpty()) {
            for (const ReflowCut& cut : a.cuts[w]) {
                ys.append(a.text[cut.contour].centreY());
                xs.append(a.text[cut.contour].centreX());
            }
        }
        a.wordY[size_t(w)] = medianOf(ys);
        a.wordX[size_t(w)] = medianOf(xs);
    }

    QList<double> current;
    double previousX = 0, previousY = 0;
    bool started = false;
    auto close = [&] {
        if (!current.isEmpty())
            a.linePositions.append(medianOf(current));
        current.clear();
    };
    for (int w = 0; w < n; ++w) {
        const double y = a.wordY[size_t(w)], x = a.wordX[size_t(w)];
        if (std::isnan(y))
            continue;
        // Reading runs right to left, so a jump to the right of over a quarter of the page width
        // starts a new line, as does a drop of over 0.7 pitch. On a page 3904 wide the jump is
        // 976.
        if (started && (x > previousX + 0.25 * a.width || y > previousY + kLineDrop))
            close();
        current.append(y);
        // The open line's position is appended only when it closes, so the current size is already
        // its index.
        a.wordLine[size_t(w)] = int(a.linePositions.size());
        previousX = x;
        previousY = y;
        started = true;
    }
    close();

    if (!a.linePositions.isEmpty()) {
        for (int w = 0; w < n; ++w) {
            if (a.wordLine[size_t(w)] != -1)
                continue;
            a.wordLine[size_t(w)] = w > 0 && a.wordLine[size_t(w - 1)] != -1 ? a.wordLine[size_t(w - 1)] : 0;
        }
    }

    a.comb = refineComb(a.linePositions);
    for (int i = 0; i < a.linePositions.size(); ++i) {
        // Snaps the line to the comb before looking for ink: with origin 100 and pitch 353, a
        // position of 470 becomes 453, and the scan covers 276.5 to 628.5.
        const double s = std::round((a.linePositions[i] - a.comb.origin) / a.comb.pitch) * a.comb.pitch + a.comb.origin;
        a.baselines.append(writingBand(a, i, s).value_or(s));
    }
}

} // namespace sq::reflow
