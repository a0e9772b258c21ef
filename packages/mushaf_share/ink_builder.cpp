/*
 * Turns a page's SVG and its table of ayah regions into arrays that say, for each contour of the
 * text, its kind, line and ayah. buildInkPayload() reads the art, cuts the text paths into
 * contours and hands them with the regions to Owner, which fits evenly spaced lines to the regions
 * and then places the contours step by step. emitRoundels() adds the gold and ornament contours
 * around each ayah marker. Boxes are fractions of the page's width and height throughout, while
 * path data and start points stay in page units.
 */
#include "packages/mushaf_share/ink_builder.h"

#include "packages/mushaf_share/inflate.h"
#include "packages/mushaf_share/path_data.h"
#include "packages/mushaf_share/svg_document.h"

#include <QtCore/QStringDecoder>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <vector>

namespace sq {
namespace {

// Everything iterates in index or key order (std::map, std::set, vectors), never in hash
// order, and every sort that can meet equal keys is stable: two builds of one request, on any
// compiler, give the same arrays.

constexpr double kFirstClusterGap = 0.02;
constexpr double kSmallestSpacing = 0.0001;
// A fitted pitch is accepted only within 6% of the page's default pitch.
constexpr double kPitchTolerance = 0.06;
constexpr int kLeastSquaresRounds = 4;
constexpr double kDegenerate = 1e-9;
// The bins split the page's height, so each covers 0.0005 of it.
constexpr int kBins = 2000;
constexpr double kInkLineShare = 0.05;
constexpr double kCoreShare = 0.35;
constexpr double kBlockMargin = 0.3;
constexpr double kTallest = 1.3;
constexpr double kWidest = 0.5;
constexpr double kReachAcross = 0.3;
constexpr double kReachUpDown = 0.6;
constexpr double kGapWeight = 1.5;
constexpr double kSpanTolerance = 0.002;
constexpr double kNearestSpan = 0.5;
constexpr double kFrameMinWidth = 0.6;
constexpr double kFrameMaxSize = 1.5;
constexpr double kPieceMargin = 0.02;
// Bounds the comb index, and with it the number of lines that cores() can create.
constexpr int kFarthestLine = 4096;

// One contour of the text art and what has been worked out about it. The bounds are normalised,
// the start point is in page units, and start and end are offsets into the payload's joined path
// data. A line or ayah of -1 means not assigned.
struct Raw
{
    MushafInkRect bounds;
    int start = 0;
    int end = 0;
    double startX = 0;
    double startY = 0;
    bool relative = false;
    bool relayered = false;
    MushafInkKind kind = MushafInkKind::ayah;
    int line = -1;
    int ayah = -1;
};

// One row of the region table: a box that belongs to an ayah's text, or to its end marker when
// marker is set. The ayah is a position, -1 when the table's value was not usable.
struct Record
{
    int ayah = -1;
    bool marker = false;
    MushafInkRect box;
};

// A whole-number position from the region table; -1 for anything else.
int ayahPosition(double value)
{
    // The range is checked before the cast, because converting a double that does not fit an int
    // is undefined. 2.0 gives 2; 2.5, -1 and NaN give -1.
    if (!std::isfinite(value) || value != std::floor(value) || value < 0
        || value > double(std::numeric_limits<int>::max()))
        return -1;
    return int(value);
}

// A uniform index over the unit square.
class Grid
{
public:
    explicit Grid(int n)
        : m_n(n)
        , m_cells(size_t(n) * size_t(n))
    {
    }

    // Clamps to the border cells, so a box that hangs off the page is still stored and found
    // there. With 48 cells, 0.5 gives 24, 1.0 gives 47 and -0.2 gives 0.
    int cell(double x) const
    {
        const double c = std::floor(x * m_n);
        if (!(c >= 0)) // NaN included
            return 0;
        return c >= m_n - 1 ? m_n - 1 : int(c);
    }

    // Lists the value in every cell the box touches, so over() can hand the same value to its
    // visitor several times.
    void add(int value, const MushafInkRect& r)
    {
        for (int y = cell(r.top); y <= cell(r.bottom); ++y)
            for (int x = cell(r.left); x <= cell(r.right); ++x)
                m_cells[size_t(y) * m_n + x].push_back(value);
    }

    const std::vector<int>& at(int x, int y) const { return m_cells[size_t(y) * m_n + x]; }

    // The non-empty cells over the rectangle, row by row from the top, left to right.
    template <class Visit>
    void over(const MushafInkRect& r, Visit visit) const
    {
        for (int y = cell(r.top); y <= cell(r.bottom); ++y)
            for (int x = cell(r.left); x <= cell(r.right); ++x) {
                const std::vector<int>& values = m_cells[size_t(y) * m_n + x];
                if (!values.empty())
                    visit(values);
            }
    }

private:
    int m_n;
    std::vector<std::vector<int>> m_cells;
};

// Evenly spaced text lines: line k is centred at origin + k * pitch.
struct Comb
{
    double origin = 0;
    double pitch = 0;
};

// Gives each contour its kind, line and ayah. The steps share the fitted comb, the line tables and
// the contours themselves, and each step narrows what the one before it left. The contours are
// changed in place and never reordered, so the results come out in the order the contours went in.
class Owner
{
public:
    Owner(std::vector<Raw> raws, std::vector<Record> records, double defaultPitch)
        : m_raws(std::move(raws))
        , m_records(std::move(records))
        , m_defaultPitch(defaultPitch)
    {
    }

    void run()
    {
        // The order matters: the pitch scales the limits in classify(), the kinds decide what
        // counts as ink in cores(), the cores pick the anchors, and the anchors draw in the
        // remaining contours. Ayahs come after countersIndexed(), since that step can still move a
        // contour to another line.
        fitComb();
        classify();
        cores();
        anchor();
        attachIndexed();
        countersIndexed();
        assignAyahs();
        numeralLines();
    }

    const std::vector<Raw>& raws() const { return m_raws; }
    const std::vector<double>& lineCentres() const { return m_lineCentres; }
    double pitch() const { return m_pitch; }

private:
    // Halves away from zero; clamped, so that a region far off the page cannot make the
    // page's line range (every index between the first and the last line) unbounded.
    int combIndex(double y) const
    {
        // With origin 0.1 and pitch 0.05, a centre at 0.22 is 2.4 pitches down and gives index 2.
        const double k = std::round((y - m_origin) / m_pitch);
        // Written as a negated comparison so that NaN is caught here too and never reaches the
        // cast.
        if (!(k >= -kFarthestLine))
            return -kFarthestLine;
        return k > kFarthestLine ? kFarthestLine : int(k);
    }

    // Means of the runs in a sorted list, where a step larger than gap starts a new run. With gap
    // 0.02, the values 0.10, 0.11 and 0.20 give 0.105 and 0.20. Only neighbours are compared, so a
    // whole run may be wider than gap.
    static std::vector<double> cluster(const std::vector<double>& values, double gap)
    {
        std::vector<double> means;
        double sum = 0;
        int count = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            if (i > 0 && values[i] - values[i - 1] > gap) {
                means.push_back(sum / count);
                sum = 0;
                count = 0;
            }
            sum += values[i];
            ++count;
        }
        if (count > 0)
            means.push_back(sum / count);
        return means;
    }

    // Fits origin and pitch to sorted line centres by giving each centre a whole line index and
    // solving a straight line through them, repeated because a better pitch can change the
    // indices. One centre gives the default pitch with that centre as origin.
    Comb leastSquares(const std::vector<double>& c) const
    {
        if (c.size() < 2)
            return {c.empty() ? 0.0 : c.front(), m_defaultPitch};
        std::vector<double> steps;
        for (size_t i = 1; i < c.size(); ++i) {
            const double d = c[i] - c[i - 1];
            if (d > kSmallestSpacing)
                steps.push_back(d);
        }
        std::sort(steps.begin(), steps.end());
        // The median step is the first guess. When lines are missing it can come out near twice
        // the pitch, and the check below then falls back to the default.
        double p = steps.empty() ? m_defaultPitch : steps[steps.size() / 2];
        if (std::abs(p - m_defaultPitch) > kPitchTolerance * m_defaultPitch)
            p = m_defaultPitch;
        double o = c.front();
        const double n = double(c.size());
        for (int round = 0; round < kLeastSquaresRounds; ++round) {
            double sk = 0, sv = 0, skk = 0, skv = 0;
            for (double v : c) {
                // Whole indices let the fit pass over a missing line: with pitch 0.05, centres
                // 0.10, 0.15 and 0.25 get 0, 1 and 3.
                const double k = std::round((v - o) / p);
                sk += k;
                sv += v;
                skk += k * k;
                skv += k * v;
            }
            // Zero when all centres share one index. No slope can be drawn then, and the values so
            // far are kept.
            const double det = n * skk - sk * sk;
            if (std::abs(det) < kDegenerate)
                break;
            const double slope = (n * skv - sk * sv) / det;
            const double intercept = (sv - sk * slope) / n;
            const double before = p;
            // Pitch and origin change together or not at all, because the intercept belongs to its
            // own slope.
            if (std::abs(slope - m_defaultPitch) <= kPitchTolerance * m_defaultPitch) {
                p = slope;
                o = intercept;
            }
            if (std::abs(slope - before) < kDegenerate)
                break;
        }
        return {o, p};
    }

    // Fits the comb to the text regions' centres; markers are left out. The first pass groups the
    // centres with a fixed gap, the second with half the pitch just found, so the grouping follows
    // the page's own spacing.
    void fitComb()
    {
        std::vector<double> centres;
        for (const Record& r : m_records)
            if (!r.marker)
                centres.push_back(r.box.centreY());
        std::sort(centres.begin(), centres.end());
        // Without text regions the pitch must still be set, since later steps divide by it.
        if (centres.empty()) {
            m_pitch = m_defaultPitch;
            m_origin = 0;
            return;
        }
        const Comb first = leastSquares(cluster(centres, kFirstClusterGap));
        const Comb second = leastSquares(cluster(centres, 0.5 * first.pitch));
        m_origin = second.origin;
        m_pitch = second.pitch;
    }

    // The ayah of the first marker whose box holds the point, edges included.
    int markerAt(double x, double y) const
    {
        for (const Record& r : m_records)
            if (r.marker && r.box.left <= x && x <= r.box.right && r.box.top <= y && y <= r.box.bottom)
                return r.ayah;
        return -1;
    }

    // Needed beside markerAt(), whose -1 can also come from a marker that has no usable ayah.
    bool hasMarkerAt(double x, double y) const
    {
        for (const Record& r : m_records)
            if (r.marker && r.box.left <= x && x <= r.box.right && r.box.top <= y && y <= r.box.bottom)
                return true;
        return false;
    }

    // Sorts the contours into numerals, ayah ink and the rest. Ayah is the starting kind, so a
    // contour that passes the tests is left as it is.
    void classify()
    {
        // Starts inside out, so that the first text region replaces all four sides on an ordinary
        // page.
        MushafInkRect block{1, 1, 0, 0};
        for (const Record& r : m_records) {
            if (r.marker)
                continue;
            block.left = std::min(block.left, r.box.left);
            block.top = std::min(block.top, r.box.top);
            block.right = std::max(block.right, r.box.right);
            block.bottom = std::max(block.bottom, r.box.bottom);
        }
        const double m = kBlockMargin * m_pitch;
        for (Raw& raw : m_raws) {
            const double cx = raw.bounds.centreX();
            const double cy = raw.bounds.centreY();
            // A contour centred in a marker's box is its numeral and takes the marker's ayah at
            // once. Relayered contours are not taken as numerals and go through the test for text
            // instead.
            if (!raw.relayered && hasMarkerAt(cx, cy)) {
                raw.kind = MushafInkKind::numeral;
                raw.ayah = markerAt(cx, cy);
                continue;
            }
            // The centre may lie up to 0.3 of a pitch outside the block of text regions. Contours
            // taller than 1.3 pitches or wider than half the page are not treated as letters.
            const bool keep = block.left - m <= cx && cx <= block.right + m && block.top - m <= cy
                && cy <= block.bottom + m && raw.bounds.height() <= kTallest * m_pitch
                && raw.bounds.width() <= kWidest;
            if (!keep)
                raw.kind = MushafInkKind::other;
        }
    }

    // The histogram bin of a height on the page, clamped to the first and last: 0.5 gives 1000 and
    // 1.0 gives 1999.
    static int binOf(double y)
    {
        const double b = std::floor(y * kBins);
        if (!(b >= 0))
            return 0;
        return b >= kBins - 1 ? kBins - 1 : int(b);
    }

    // Decides which lines the page has and finds each line's core, the band where its ink is
    // densest. It works from a histogram down the page, in which each ayah contour adds its width
    // to every bin it spans.
    void cores()
    {
        std::vector<double> histogram(kBins, 0.0);
        std::map<int, double> inkByIndex;
        for (const Raw& raw : m_raws) {
            if (raw.kind != MushafInkKind::ayah)
                continue;
            const double w = raw.bounds.width();
            for (int b = binOf(raw.bounds.top); b <= binOf(raw.bounds.bottom); ++b)
                histogram[b] += w;
            inkByIndex[combIndex(raw.bounds.centreY())] += w;
        }
        std::set<int> regionLines;
        for (const Record& r : m_records)
            if (!r.marker)
                regionLines.insert(combIndex(r.box.centreY()));
        std::vector<double> totals;
        for (int k : regionLines) {
            const auto it = inkByIndex.find(k);
            // A region line without ink counts as 0, so it pulls the median down.
            totals.push_back(it == inkByIndex.end() ? 0.0 : it->second);
        }
        std::sort(totals.begin(), totals.end());
        const double median = totals.empty() ? 0.0 : totals[totals.size() / 2];
        // Every line with a text region counts. Another index joins them only when its ink reaches
        // 5% of the median region line, which keeps stray specks from making lines.
        std::set<int> lines = regionLines;
        for (const auto& [k, total] : inkByIndex)
            if (total >= kInkLineShare * median)
                lines.insert(k);
        // With no lines there are no cores or anchors, and attachIndexed() then turns the
        // remaining ayah contours into other.
        if (lines.empty())
            return;
        const int first = *lines.begin();
        const int last = *lines.rbegin();
        for (int k = first; k <= last; ++k) {
            m_lineLookup[k] = k - first;
            m_lineCentres.push_back(m_origin + k * m_pitch);
        }
        for (double centre : m_lineCentres) {
            const int lo = binOf(centre - m_pitch / 2);
            const int hi = binOf(centre + m_pitch / 2);
            int peak = lo;
            // The strict comparison keeps the topmost of equally high bins.
            for (int b = lo; b <= hi; ++b)
                if (histogram[b] > histogram[peak])
                    peak = b;
            // The empty entry keeps m_cores in step with m_lineCentres.
            if (!(histogram[peak] > 0)) {
                m_cores.push_back(std::nullopt);
                continue;
            }
            // The core grows from the peak both ways while the bins hold at least 35% of it,
            // without leaving the line's own pitch. A peak of 0.8 sets the limit at 0.28.
            const double threshold = kCoreShare * histogram[peak];
            int low = peak;
            while (low - 1 >= lo && histogram[low - 1] >= threshold)
                --low;
            int high = peak;
            while (high + 1 <= hi && histogram[high + 1] >= threshold)
                ++high;
            // The lower edge is that of the last bin, hence high + 1: bins 400 to 419 give 0.20 to
            // 0.21.
            m_cores.push_back(std::pair{double(low) / kBins, double(high + 1) / kBins});
        }
    }

    // Gives a line to each ayah contour whose centre lies in a core, the upper line winning where
    // two cores meet. Contours outside the cores, such as marks above or below the letters, are
    // left for attachIndexed().
    void anchor()
    {
        for (int i = 0; i < int(m_raws.size()); ++i) {
            Raw& raw = m_raws[i];
            if (raw.kind != MushafInkKind::ayah)
                continue;
            const double cy = raw.bounds.centreY();
            for (int line = 0; line < int(m_cores.size()); ++line) {
                const auto& core = m_cores[line];
                if (core && core->first <= cy && cy <= core->second) {
                    raw.line = line;
                    m_anchored.push_back(i);
                    break;
                }
            }
        }
    }

    // Gives each ayah contour still without a line the line of the closest anchored contour within
    // reach. The grid only narrows the search; the gaps between the boxes decide.
    void attachIndexed()
    {
        Grid grid(48);
        // The grid stores positions in m_anchored, not contour indices, so each hit is looked up
        // through that list.
        for (int a = 0; a < int(m_anchored.size()); ++a)
            grid.add(a, m_raws[m_anchored[a]].bounds);
        const double across = kReachAcross * m_pitch;
        const double upDown = kReachUpDown * m_pitch;
        // Holds the last contour that looked at each anchor, so an anchor listed in several cells
        // is measured once without clearing the list between contours.
        std::vector<int> seenAt(m_anchored.size(), -1);
        for (int i = 0; i < int(m_raws.size()); ++i) {
            Raw& raw = m_raws[i];
            if (raw.kind != MushafInkKind::ayah || raw.line >= 0)
                continue;
            const MushafInkRect& b = raw.bounds;
            const MushafInkRect reach{b.left - across, b.top - upDown, b.right + across, b.bottom + upDown};
            int winner = -1;
            double best = std::numeric_limits<double>::infinity();
            grid.over(reach, [&](const std::vector<int>& values) {
                for (int a : values) {
                    if (seenAt[a] == i)
                        continue;
                    seenAt[a] = i;
                    const MushafInkRect& c = m_raws[m_anchored[a]].bounds;
                    // The gaps between the two boxes, 0 on an axis where they overlap.
                    const double h = std::max({b.left - c.right, c.left - b.right, 0.0});
                    const double v = std::max({b.top - c.bottom, c.top - b.bottom, 0.0});
                    if (h > across || v > upDown)
                        continue;
                    // A sideways gap weighs more: 0.01 across scores 0.015, while 0.01 up or down
                    // scores 0.01. So a mark tends to go to the letter above or below it.
                    const double score = v + kGapWeight * h;
                    // Equal scores go to the lower position, which makes the result independent of
                    // the order in which cells are visited.
                    if (score < best || (score == best && a < winner)) {
                        best = score;
                        winner = a;
                    }
                }
            });
            // Contours attached here do not become anchors, so a line cannot spread from mark to
            // mark. A contour with no anchor in reach becomes other.
            if (winner >= 0)
                raw.line = m_raws[m_anchored[winner]].line;
            else
                raw.kind = MushafInkKind::other;
        }
    }

    // Puts a contour that lies inside a larger one's box on the larger one's line, so that a
    // letter and the counter within it stay together.
    void countersIndexed()
    {
        std::vector<int> order;
        for (int i = 0; i < int(m_raws.size()); ++i)
            if (m_raws[i].kind == MushafInkKind::ayah)
                order.push_back(i);
        // Largest first, so a container already has its final line when its contents are looked
        // at. The stable sort keeps the input order among equal areas.
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return m_raws[a].bounds.area() > m_raws[b].bounds.area(); });
        Grid grid(64);
        for (int place = 0; place < int(order.size()); ++place) {
            Raw& raw = m_raws[order[place]];
            // One cell is enough: a box that contains this one also covers its top left corner,
            // and so is listed in that cell. Values are in order of size, so the largest container
            // is met first.
            for (int other : grid.at(grid.cell(raw.bounds.left), grid.cell(raw.bounds.top))) {
                const Raw& container = m_raws[order[other]];
                if (container.bounds.contains(raw.bounds)) {
                    raw.line = container.line;
                    break;
                }
            }
            // Added after the search, so a contour cannot find itself.
            grid.add(place, raw.bounds);
        }
    }

    // Gives each ayah contour the ayah of the text region it falls in, judged by its centre across
    // the line. Regions are grouped by line first, so only those of the contour's own line
    // compete.
    void assignAyahs()
    {
        struct Span
        {
            int ayah;
            double left;
            double right;
        };
        std::map<int, std::vector<Span>> spans;
        for (const Record& r : m_records) {
            if (r.marker)
                continue;
            const auto it = m_lineLookup.find(combIndex(r.box.centreY()));
            if (it != m_lineLookup.end())
                spans[it->second].push_back({r.ayah, r.box.left, r.box.right});
        }
        for (Raw& raw : m_raws) {
            if (raw.kind != MushafInkKind::ayah || raw.line < 0)
                continue;
            const auto it = spans.find(raw.line);
            if (it == spans.end() || it->second.empty())
                continue;
            const std::vector<Span>& line = it->second;
            const double x = raw.bounds.centreX();
            const Span* owner = nullptr;
            // Three tries, from strict to loose: inside a region, within 0.002 of one, then the
            // nearest region edge if it is closer than half of m_pitch. In the first two, the
            // earlier row of the table wins where regions overlap.
            for (const Span& s : line)
                if (s.left <= x && x <= s.right) {
                    owner = &s;
                    break;
                }
            if (!owner)
                for (const Span& s : line)
                    if (s.left - kSpanTolerance <= x && x <= s.right + kSpanTolerance) {
                        owner = &s;
                        break;
                    }
            if (!owner) {
                const Span* nearest = nullptr;
                double distance = std::numeric_limits<double>::infinity();
                for (const Span& s : line) {
                    const double d = std::min(std::abs(s.left - x), std::abs(s.right - x));
                    if (d < distance) {
                        distance = d;
                        nearest = &s;
                    }
                }
                if (nearest && distance < kNearestSpan * m_pitch)
                    owner = nearest;
            }
            // Otherwise the contour keeps its line with ayah -1.
            if (owner)
                raw.ayah = owner->ayah;
        }
    }

    // Gives each numeral a line. One whose index lies outside the page's range of lines takes the
    // nearest line centre, or stays at -1 when the page has no lines.
    void numeralLines()
    {
        for (Raw& raw : m_raws) {
            if (raw.kind != MushafInkKind::numeral)
                continue;
            const double cy = raw.bounds.centreY();
            const auto it = m_lineLookup.find(combIndex(cy));
            if (it != m_lineLookup.end()) {
                raw.line = it->second;
                continue;
            }
            int best = -1;
            double distance = std::numeric_limits<double>::infinity();
            for (int i = 0; i < int(m_lineCentres.size()); ++i) {
                const double d = std::abs(m_lineCentres[i] - cy);
                if (d < distance) {
                    distance = d;
                    best = i;
                }
            }
            raw.line = best;
        }
    }

    std::vector<Raw> m_raws;
    std::vector<Record> m_records;
    double m_defaultPitch;
    double m_pitch = 0;
    double m_origin = 0;
    std::vector<double> m_lineCentres;
    // From comb index to line number, which starts at 0.
    std::map<int, int> m_lineLookup;
    // One entry per line: the core's top and bottom, or nothing for a line without ink.
    std::vector<std::optional<std::pair<double, double>>> m_cores;
    // Indices into m_raws of the contours that anchor() placed.
    std::vector<int> m_anchored;
};

// Only paths of these roles become contours; gold and ornament are read separately for the
// roundels.
bool isTextRole(MushafLayerRole role)
{
    return role == MushafLayerRole::text || role == MushafLayerRole::mark || role == MushafLayerRole::sajda;
}

MushafInkRect normalised(const MushafSubpath& c, double w, double h)
{
    return {c.left / w, c.top / h, c.right / w, c.bottom / h};
}

// A gold or ornament contour that may belong to a roundel. It points into the document's list of
// paths, so the document has to outlive it.
struct Candidate
{
    const MushafSvgPath* path;
    MushafSubpath contour;
    MushafInkRect bounds;
};

// For each marker, finds the contour that frames its roundel and writes out every gold or ornament
// contour inside that frame.
void emitRoundels(const MushafSvgDocument& document, const std::vector<Record>& records, double w, double h,
                  MushafInkPayload& payload)
{
    std::vector<Candidate> candidates;
    for (const MushafSvgPath& path : document.paths) {
        if (path.role != MushafLayerRole::gold && path.role != MushafLayerRole::ornament)
            continue;
        for (const MushafSubpath& c : splitContours(path.d))
            candidates.push_back({&path, c, normalised(c, w, h)});
    }
    for (const Record& marker : records) {
        if (!marker.marker)
            continue;
        const double mw = marker.box.width();
        const double mh = marker.box.height();
        // The frame is the largest contour between 0.6 and 1.5 marker widths wide, at most 1.5
        // marker heights high and centred within one marker width of the marker.
        const Candidate* frame = nullptr;
        for (const Candidate& c : candidates) {
            const double cw = c.bounds.width();
            const double ch = c.bounds.height();
            // Measured in page units: normalised x and y differ in scale, and on a tall page the
            // next line's frame would otherwise count as near.
            const double distance = std::hypot((c.bounds.centreX() - marker.box.centreX()) * w,
                                               (c.bounds.centreY() - marker.box.centreY()) * h);
            if (cw <= kFrameMaxSize * mw && ch <= kFrameMaxSize * mh && distance <= mw * w
                && cw >= kFrameMinWidth * mw
                && (!frame || c.bounds.area() > frame->bounds.area()))
                frame = &c;
        }
        // A marker without a frame adds no rows.
        if (!frame)
            continue;
        const MushafInkRect f = frame->bounds;
        // A margin of 2% of the frame's width on every side lets in the frame itself and pieces
        // that just cross its edge.
        const double e = kPieceMargin * f.width();
        auto within = [](double v, double low, double high) { return low <= v && v < high; };
        for (const Candidate& c : candidates) {
            const MushafInkRect& b = c.bounds;
            if (!within(b.left, f.left - e, f.right + e) || !within(b.right, f.left - e, f.right + e)
                || !within(b.top, f.top - e, f.bottom + e) || !within(b.bottom, f.top - e, f.bottom + e))
                continue;
            // The piece's text is copied to the end of roundelPathData, and its row of eleven
            // numbers holds the offsets before and after. A contour inside two markers' frames is
            // written once for each.
            const double before = double(payload.roundelPathData.size());
            payload.roundelPathData += QStringView(c.path->d).mid(c.contour.start, c.contour.end - c.contour.start);
            payload.roundelTable << double(marker.ayah) << (c.path->role == MushafLayerRole::gold ? 1.0 : 0.0)
                                 << before << double(payload.roundelPathData.size())
                                 << (c.contour.relative ? 1.0 : 0.0) << c.contour.startX << c.contour.startY
                                 << b.left << b.top << b.right << b.bottom;
        }
    }
}

} // namespace

// The default line pitch as a fraction of the page's height: a height of 7060 gives 0.05. The
// height must not be zero, which buildInkPayload() checks before calling.
double mushafCombPitchFor(double viewBoxHeight)
{
    return 353.0 / viewBoxHeight;
}

// Returns nothing when the art gives no document, has no usable size or holds no text contours.
// Data that cannot be inflated or is not UTF-8 throws instead.
std::optional<MushafInkPayload> buildInkPayload(const MushafInkRequest& request)
{
    const QByteArray inflated = inflatePageBytes(request.bytes);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString svg = decoder.decode(inflated);
    if (decoder.hasError())
        throw MushafFormatError(QStringLiteral("page art is not valid UTF-8"));
    const std::shared_ptr<const MushafSvgDocument> document = readMushafSvg(svg);
    if (!document)
        return std::nullopt;
    const double w = document->size.width();
    // Both sides must be above zero, since every box is divided by them; the negated test below
    // also stops NaN.
    const double h = document->size.height();
    if (!(w > 0) || !(h > 0))
        return std::nullopt;

    MushafInkPayload payload;
    std::vector<Raw> raws;
    bool anyTextPath = false;
    for (const MushafSvgPath& path : document->paths) {
        if (!isTextRole(path.role))
            continue;
        anyTextPath = true;
        // Taken before this path's text is appended, so the contour offsets fit the joined string:
        // after a first path of 500 characters, a contour at 20 in the second starts at 520.
        const int offset = int(payload.pathData.size());
        for (const MushafSubpath& c : splitContours(path.d)) {
            Raw raw;
            raw.bounds = normalised(c, w, h);
            raw.start = int(c.start) + offset;
            raw.end = int(c.end) + offset;
            raw.startX = c.startX;
            raw.startY = c.startY;
            raw.relative = c.relative;
            raw.relayered = path.relayered;
            raws.push_back(raw);
        }
        payload.pathData += path.d;
    }
    if (!anyTextPath || raws.empty())
        return std::nullopt;

    std::vector<Record> records;
    // Whole rows only; leftover values at the end are ignored.
    const qsizetype count = request.regions.size() / kMushafRegionStride;
    records.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const double* r = request.regions.constData() + kMushafRegionStride * i;
        records.push_back({ayahPosition(r[0]), r[1] == 1.0, {r[2], r[3], r[4], r[5]}});
    }

    // The records are copied, not moved, because emitRoundels() still needs them.
    Owner owner(std::move(raws), records, mushafCombPitchFor(h));
    owner.run();

    const std::vector<Raw>& out = owner.raws();
    payload.bounds.reserve(4 * out.size());
    payload.contourInts.reserve(6 * out.size());
    payload.startPoints.reserve(2 * out.size());
    for (const Raw& raw : out) {
        payload.bounds << raw.bounds.left << raw.bounds.top << raw.bounds.right << raw.bounds.bottom;
        // Six integers per contour, beside four bounds and two start coordinates. The three lists
        // share the contour's index, so they must be filled together.
        payload.contourInts << qint32(raw.kind) << raw.line << raw.ayah << raw.start << raw.end
                            << (raw.relative ? 1 : 0);
        payload.startPoints << raw.startX << raw.startY;
    }
    emitRoundels(*document, records, w, h, payload);

    payload.page = request.page;
    payload.ayahKeys = request.ayahKeys;
    payload.width = w;
    payload.height = h;
    payload.linePitch = owner.pitch();
    payload.lineCentres = QList<double>(owner.lineCentres().begin(), owner.lineCentres().end());
    return payload;
}

} // namespace sq
