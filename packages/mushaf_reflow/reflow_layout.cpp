// The reading sequence and the row layout of the reflow reader.

#include "packages/mushaf_reflow/reflow_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace sq {

// Turns page units into the stacked rows of one surah. reflowSequence flattens the pages, drops
// units of other surahs and flags which ones must stay together; layoutReflow hands the result as
// clusters and blocks to RowPacker, which appends finished rows, and stack then gives those rows
// their vertical places. Until stack has run, a row has only horizontal positions and scales. Ink
// profiles serve both directions: after compares them to fit units side by side, and skylineOf
// projects them onto columns to fit text rows one under another.
QString reflowRowKindText(ReflowRowKind kind)
{
    switch (kind) {
    case ReflowRowKind::text:
        return QStringLiteral("ReflowRowKind.text");
    case ReflowRowKind::header:
        return QStringLiteral("ReflowRowKind.header");
    case ReflowRowKind::basmala:
        return QStringLiteral("ReflowRowKind.basmala");
    }
    return {};
}

ReflowLayoutParams ReflowLayoutParams::forZoom(double zoom)
{
    // Only the width depends on the zoom; the distances stay fixed in page units. Zoom 2 gives
    // rows 1819.715 wide, still with 35.3 between fitted units.
    return {3639.43 / zoom, 35.3, 374.18, 14.12, 52.95};
}

ReflowBox ReflowRow::boxOf(int index) const
{
    const ReflowPlaced& p = placed[index];
    const ReflowUnitGeom& u = p.item.geom();
    ReflowBox box;
    box.index = index;
    box.left = p.x;
    // A text unit hangs from the row's baseline, while a block's y is already its top in the
    // slice. With baseline 300, u.top 450, u.baseline 650 and scale 1, the box starts at 100.
    box.top = kind == ReflowRowKind::text ? baseline + (p.y + u.top - u.baseline) * p.scale : p.y;
    box.right = box.left + u.width() * p.scale;
    box.bottom = box.top + u.height() * p.scale;
    return box;
}

QList<ReflowBox> ReflowRow::boxes() const
{
    QList<ReflowBox> out;
    out.reserve(placed.size());
    for (int i = 0; i < placed.size(); ++i)
        out.append(boxOf(i));
    return out;
}

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kColumn = 8;
constexpr double kNoInkTop = -211.8, kNoInkBottom = 141.2;
constexpr double kSliceShare = 0.4;
constexpr double kBlockSlice = 26.475;

bool isBlock(ReflowUnitKind kind)
{
    return kind == ReflowUnitKind::header || kind == ReflowUnitKind::basmala;
}

// Looks for a contour whose first piece is in the earlier unit and whose other piece is in this
// one. Contours are compared by number alone, so the caller must make sure that both units are
// from the same page.
bool sharesCutWith(const ReflowUnitGeom& before, const ReflowUnitGeom& unit)
{
    for (const ReflowCut& mine : unit.cuts) {
        if (mine.first)
            continue;
        for (const ReflowCut& theirs : before.cuts)
            if (theirs.first && theirs.contour == mine.contour)
                return true;
    }
    return false;
}

// `_after`: the x of the next unit placed after the placed one.
double after(const ReflowPlaced& p, const ReflowItem& next, double gap)
{
    const ReflowUnitGeom& pu = p.item.geom();
    const ReflowUnitGeom& nu = next.geom();
    // Neighbours on one printed line keep their printed distance, without profiles or gap: page
    // lefts of 500 and 420 put the next unit 80 to the left.
    if (next.sameLine && p.item.pageNumber() == next.pageNumber() && pu.line == nu.line)
        return p.x + (nu.left - pu.left);
    double d = kInf;
    const qsizetype pBands = pu.profile.size() / 2, nBands = nu.profile.size() / 2;
    for (qsizetype i = 0; i < pBands; ++i) {
        const float least = pu.profile[2 * i];
        if (std::isnan(least))
            continue;
        for (int j = -1; j <= 1; ++j) {
            // Band numbers count from each unit's own profileStart, so they are shifted to the
            // same height: with starts -20 and -18, band 5 here faces band 3 there. The bands just
            // above and below are checked too, so diagonal neighbours also keep the gap.
            const qsizetype k = qsizetype(pu.profileStart) + i + j - nu.profileStart;
            if (k < 0 || k >= nBands)
                continue;
            const float most = nu.profile[2 * k + 1];
            if (std::isnan(most))
                continue;
            // This x would make the next unit's rightmost ink touch the placed unit's leftmost, so
            // the smallest one over the bands decides. With p.x 100, least 5 and most 40 it is 65,
            // and a gap of 35.3 then gives 29.7.
            d = std::min(d, p.x + double(least) - double(most));
        }
    }
    if (!std::isfinite(d))
        return p.x - gap - nu.width();
    return d - gap;
}

class RowPacker
{
public:
    RowPacker(const ReflowLayoutParams& params, QList<ReflowRow>& rows) : m_params(params), m_rows(rows) {}

    void closeOpen()
    {
        if (m_open.isEmpty())
            return;
        const double w = m_params.width;
        double minX = kInf, maxX = -kInf;
        for (const ReflowPlaced& p : std::as_const(m_open)) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x + p.item.geom().width() * p.scale);
        }
        const double span = maxX - minX;
        // A row that is too wide is squeezed to the width, positions and sizes by one factor:
        // width 1000 and units from -250 to 1000 give scale 0.8, and x -250 becomes 0.
        if (span > w) {
            for (ReflowPlaced& p : m_open) {
                p.x = (p.x - minX) * w / span;
                p.scale = w / span;
            }
        } else {
            const double shift = (w - span) / 2 - minX;
            for (ReflowPlaced& p : m_open)
                p.x += shift;
        }
        ReflowRow row;
        row.kind = ReflowRowKind::text;
        row.placed = std::move(m_open);
        m_rows.append(std::move(row));
        m_open = {};
    }

    void block(const ReflowItem& item)
    {
        closeOpen();
        const ReflowUnitGeom& u = item.geom();
        const double w = m_params.width;
        double f = w / u.width();
        // A header is scaled up or down to fill the width; a basmala may shrink but is not
        // enlarged, and is centred when narrower.
        if (u.kind == ReflowUnitKind::basmala)
            f = std::min(f, 1.0);
        ReflowRow row;
        row.kind = u.kind == ReflowUnitKind::header ? ReflowRowKind::header : ReflowRowKind::basmala;
        row.placed.append({item, (w - u.width() * f) / 2, 0, f});
        m_rows.append(std::move(row));
    }

    // Places items [from, to) after the open row's last unit (or at its start).
    void cluster(const QList<ReflowItem>& items, qsizetype from, qsizetype to)
    {
        if (items[from].partStart)
            closeOpen();
        const qsizetype before = m_open.size();
        place(items, from, to);
        if (before > 0) {
            bool overflow = false;
            for (qsizetype i = before; i < m_open.size(); ++i)
                overflow = overflow || m_open[i].x < 0;
            // The whole cluster is withdrawn and placed again in a new row, since moving only the
            // units past the edge would part joined ones. An empty row gets no retry: a new one
            // would be no wider.
            if (overflow) {
                m_open.resize(before);
                closeOpen();
                place(items, from, to);
            }
        }
    }

private:
    void place(const QList<ReflowItem>& items, qsizetype from, qsizetype to)
    {
        for (qsizetype i = from; i < to; ++i) {
            const ReflowItem& item = items[i];
            const double x = m_open.isEmpty() ? m_params.width - item.geom().width()
                                              : after(m_open.last(), item, m_params.gap);
            m_open.append({item, x, 0, 1});
        }
    }

    const ReflowLayoutParams& m_params;
    QList<ReflowRow>& m_rows;
    QList<ReflowPlaced> m_open;
};

// The column tops and bottoms of a text row's ink, relative to its baseline.
struct Skyline
{
    std::vector<double> top;
    std::vector<double> bottom;
};

void skylineOf(const ReflowRow& row, int columns, Skyline& out)
{
    // Opposite infinities mark a column without ink, so min and max need no special case and stack
    // can skip such columns with isfinite.
    out.top.assign(size_t(columns), kInf);
    out.bottom.assign(size_t(columns), -kInf);
    // The column of x, clamped to the row's columns; -1 for NaN. Truncation is the floor for
    // the values that are not clamped to 0.
    auto columnOf = [columns](double x) {
        const double v = x / kColumn;
        if (std::isnan(v))
            return -1;
        return v <= 0 ? 0 : v >= double(columns - 1) ? columns - 1 : int(v);
    };
    for (const ReflowPlaced& p : row.placed) {
        const ReflowUnitGeom& u = p.item.geom();
        const double s = p.scale;
        const qsizetype bands = u.profile.size() / 2;
        const float* profile = u.profile.constData();
        for (qsizetype k = 0; k < bands; ++k) {
            const float least = profile[2 * k];
            if (std::isnan(least))
                continue;
            const int from = columnOf(double(least) * s + p.x);
            const int to = columnOf(double(profile[2 * k + 1]) * s + p.x);
            if (from < 0 || to < 0 || from > to)
                continue;
            // Heights are relative to the baseline, negative above it: profileStart -3, k 0 and
            // scale 1 cover -24 to -16.
            const double top = ((double(u.profileStart) + double(k)) * kColumn + p.y) * s;
            const double bottom = top + kColumn * s;
            double* tops = out.top.data();
            double* bottoms = out.bottom.data();
            for (int c = from; c <= to; ++c) {
                tops[c] = std::min(tops[c], top);
                bottoms[c] = std::max(bottoms[c], bottom);
            }
        }
    }
}

bool startsPart(const ReflowRow& row)
{
    return row.kind == ReflowRowKind::text && !row.placed.isEmpty() && row.placed.first().item.partStart;
}

// `_stack`.
void stack(QList<ReflowRow>& rows, const ReflowLayoutParams& params)
{
    const double columnsD = std::ceil(params.width / kColumn) + 2;
    // A width that is not finite or is huge falls back to a single column, and columnOf clamps any
    // finite x into it.
    const int columns = std::isfinite(columnsD) && columnsD > 0 && columnsD < 1e7 ? int(columnsD) : 1;
    std::optional<double> previousBaseline;
    Skyline previous, current;
    bool havePrevious = false;
    double a = 0, b = 0;
    std::vector<double> baselines(size_t(rows.size()), 0);
    for (qsizetype j = 0; j < rows.size(); ++j) {
        ReflowRow& row = rows[j];
        if (row.kind == ReflowRowKind::text) {
            if (startsPart(row) && j > 0) {
                // A part starts a block gap below the row before it; its rows are placed from
                // its own top so that they come out the same, to the last bit, as when the
                // part is laid out alone.
                previousBaseline.reset();
                havePrevious = false;
                a = b = 0;
            }
            skylineOf(row, columns, current);
            double inkTop = kInf, inkBottom = -kInf;
            for (int c = 0; c < columns; ++c) {
                inkTop = std::min(inkTop, current.top[size_t(c)]);
                inkBottom = std::max(inkBottom, current.bottom[size_t(c)]);
            }
            if (!std::isfinite(inkTop)) {
                inkTop = kNoInkTop;
                inkBottom = kNoInkBottom;
            }
            double e;
            if (!previousBaseline || !havePrevious) {
                e = b - inkTop;
            } else {
                double f = -kInf;
                for (int c = 0; c < columns; ++c) {
                    const double pb = previous.bottom[size_t(c)], ct = current.top[size_t(c)];
                    if (std::isfinite(pb) && std::isfinite(ct))
                        f = std::max(f, pb - ct);
                }
                // The tightest column with ink in both rows decides, but never below the pitch. A
                // bottom of 90 over a top of -300 gives 390 + 14.12 = 404.12, more than the 374.18
                // pitch; over -250 the pitch wins. Without a shared column f stays minus infinity
                // and the pitch applies.
                e = *previousBaseline + std::max(f + params.clearance, params.pitch);
            }
            row.top = inkTop + e;
            row.bottom = inkBottom + e;
            baselines[size_t(j)] = e;
            previousBaseline = e;
            std::swap(previous, current);
            havePrevious = true;
            a = row.bottom;
        } else {
            const ReflowPlaced& p = row.placed.first();
            // After a text row, one gap lies below its ink. After another block, b already
            // includes a gap, so the two blocks end up 105.9 apart.
            row.top = (previousBaseline ? a : b) + params.blockGap;
            row.bottom = row.top + p.item.geom().height() * p.scale;
            previousBaseline.reset();
            havePrevious = false;
            a = row.bottom;
            b = a + params.blockGap;
        }
    }
    // The second pass cuts the scroll into slices, with c as the top of the current one. It
    // converts rows in order, because a slice's end may need the next row's top before that is
    // made relative to its own slice.
    double c = 0;
    for (qsizetype j = 0; j < rows.size(); ++j) {
        ReflowRow& row = rows[j];
        const bool last = j + 1 == rows.size();
        if (j > 0 && startsPart(row))
            c = 0;
        double v;
        if (last || startsPart(rows[j + 1]))
            v = row.bottom + params.blockGap;
        else if (row.kind == ReflowRowKind::text && rows[j + 1].kind == ReflowRowKind::text)
            v = baselines[size_t(j)] + kSliceShare * (baselines[size_t(j + 1)] - baselines[size_t(j)]);
        else if (rows[j + 1].kind == ReflowRowKind::text)
            v = row.bottom + kBlockSlice;
        else
            v = rows[j + 1].top - kBlockSlice;
        // Every slice is at least 1 high, and the next begins at this same v unless it opens a
        // part.
        v = std::max(v, c + 1);
        row.height = v - c;
        if (row.kind == ReflowRowKind::text)
            row.baseline = baselines[size_t(j)] - c;
        else
            row.placed.first().y = row.top - c;
        row.top -= c;
        row.bottom -= c;
        c = v;
    }
}

} // namespace

QList<ReflowItem> reflowSequence(int surah, const QList<ReflowPageGeomPtr>& pages, const QSet<int>& partPages)
{
    struct Pair
    {
        const ReflowPageGeomPtr* page;
        int unit;
    };
    std::vector<Pair> flat;
    for (const ReflowPageGeomPtr& page : pages) {
        if (!page)
            continue;
        for (int u = 0; u < page->units.size(); ++u)
            flat.push_back({&page, u});
    }
    // The surah of the first word unit after each position.
    std::vector<int> nextWordSurah(flat.size() + 1, 0);
    // Filled backwards so that a header or basmala can look up the surah of the word that follows
    // it; with no word left it gets 0.
    for (size_t i = flat.size(); i-- > 0;) {
        const ReflowUnitGeom& u = (*flat[i].page)->units[flat[i].unit];
        nextWordSurah[i] = nextWordSurah[i + 1];
        if (u.kind == ReflowUnitKind::word)
            nextWordSurah[i] = u.surah;
    }
    QList<ReflowItem> out;
    out.reserve(qsizetype(flat.size()));
    QSet<int> partGiven;
    const Pair* prev = nullptr;
    for (size_t i = 0; i < flat.size(); ++i) {
        const Pair& pair = flat[i];
        const ReflowPageGeom& page = **pair.page;
        const ReflowUnitGeom& u = page.units[pair.unit];
        const int pairSurah = isBlock(u.kind) ? nextWordSurah[i + 1] : u.surah;
        if (pairSurah != surah) {
            // Forgetting the previous unit keeps the units on either side of a dropped one from
            // counting as neighbours.
            prev = nullptr;
            continue;
        }
        const bool samePage = prev && prev->page->get() == &page;
        const ReflowUnitGeom* before = prev ? &(*prev->page)->units[prev->unit] : nullptr;
        const bool sameLine = samePage && before->line >= 0 && before->line == u.line;
        bool joined = false;
        if (u.kind == ReflowUnitKind::roundel)
            joined = true;
        else if (u.kind == ReflowUnitKind::word)
            joined = samePage && before->kind == ReflowUnitKind::word && sharesCutWith(*before, u);
        // A part opens at the first ayah after ayah 1 to begin on a part page, once per page. A
        // word joined to the one before is passed over, as a new row there would separate their
        // shared contour.
        if (u.kind == ReflowUnitKind::word && !joined && u.word == 1 && u.ayah >= 2 && partPages.contains(page.page)
            && !partGiven.contains(page.page)) {
            partGiven.insert(page.page);
            out.append({*pair.page, pair.unit, false, false, true});
        } else {
            out.append({*pair.page, pair.unit, joined, sameLine, false});
        }
        prev = &pair;
    }
    return out;
}

QList<ReflowRow> layoutReflow(const QList<ReflowItem>& items, const ReflowLayoutParams& params)
{
    QList<ReflowRow> rows;
    RowPacker packer(params, rows);
    qsizetype i = 0;
    while (i < items.size()) {
        if (isBlock(items[i].geom().kind)) {
            packer.block(items[i]);
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        // A word and the roundel after it form one cluster and wrap together. The first item's
        // joined flag is not tested, so a roundel right after a block starts its own cluster.
        while (end < items.size() && items[end].joined && !isBlock(items[end].geom().kind))
            ++end;
        packer.cluster(items, i, end);
        i = end;
    }
    packer.closeOpen();
    stack(rows, params);
    return rows;
}

} // namespace sq
