#include "packages/vector_stream/internal/fill_rasteriser.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sq::vector_stream {

namespace {

// Cells of one pass over a path's rows (a megabyte): a tall path is filled in several passes.
constexpr qsizetype kCellBudget = 1 << 18;
constexpr int kMaxCurveSegments = 4096;
// Columns of a block of a row's mask.
constexpr int kBlockShift = 4;
constexpr int kBlock = 1 << kBlockShift;

// x × a / 255 for each byte of x, rounded.
inline quint32 byteMul(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = x + ((x >> 8) & 0xff00ffu) + 0x800080u;
    x &= 0xff00ff00u;
    return x | t;
}

inline quint32 over(quint32 source, quint32 dest)
{
    return source + byteMul(dest, 255 - qAlpha(source));
}

// The area right of x = t within a unit cell, integrated: t for t <= 0, 1/2 for t >= 1.
inline double rightArea(double t)
{
    if (t <= 0)
        return t;
    if (t >= 1)
        return 0.5;
    return t - 0.5 * t * t;
}

// floor and ceil of values already within the int range (the library calls cost more than
// the rest of an edge's work).
inline int floorOf(double v)
{
    const int i = int(v);
    return i - (v < i);
}

inline int ceilOf(double v)
{
    const int i = int(v);
    return i + (v > i);
}

inline int clampToInt(double v)
{
    constexpr double limit = double(std::numeric_limits<int>::max() / 2);
    return int(std::clamp(v, -limit, limit));
}

} // namespace

void FillRasteriser::begin(bool evenOdd, double x, double y)
{
    m_lines.clear();
    m_evenOdd = evenOdd;
    m_open = false;
    m_startX = m_x = x;
    m_startY = m_y = y;
    m_minX = m_minY = std::numeric_limits<double>::infinity();
    m_maxX = m_maxY = -std::numeric_limits<double>::infinity();
}

void FillRasteriser::moveTo(double x, double y)
{
    closeContour();
    m_startX = m_x = x;
    m_startY = m_y = y;
    m_open = true;
}

void FillRasteriser::lineTo(double x, double y)
{
    if (!m_open)
        moveTo(m_x, m_y);
    addLine(m_x, m_y, x, y);
    m_x = x;
    m_y = y;
}

void FillRasteriser::cubicTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (!m_open)
        moveTo(m_x, m_y);
    const double x0 = m_x, y0 = m_y;
    // Wang's bound: n chords of equal parameter stay within kFlatness of the curve.
    const double ax = x0 - 2 * x1 + x2, ay = y0 - 2 * y1 + y2, bx = x1 - 2 * x2 + x3, by = y1 - 2 * y2 + y3;
    const double dd = std::sqrt(std::max(ax * ax + ay * ay, bx * bx + by * by));
    const double wanted = std::sqrt(0.75 * dd / kFlatness);
    const int n = wanted >= 1 ? (wanted < kMaxCurveSegments ? ceilOf(wanted) : kMaxCurveSegments) : 1;
    // The points at equal steps of the parameter, by forward differences of the polynomial.
    const double h = 1.0 / n;
    const double cx = 3 * (x1 - x0), bx2 = 3 * (x2 - 2 * x1 + x0), axx = x3 - x0 - cx - bx2;
    const double cy = 3 * (y1 - y0), by2 = 3 * (y2 - 2 * y1 + y0), ayy = y3 - y0 - cy - by2;
    double dx1 = axx * h * h * h + bx2 * h * h + cx * h, dx2 = 6 * axx * h * h * h + 2 * bx2 * h * h, dx3 = 6 * axx * h * h * h;
    double dy1 = ayy * h * h * h + by2 * h * h + cy * h, dy2 = 6 * ayy * h * h * h + 2 * by2 * h * h, dy3 = 6 * ayy * h * h * h;
    double px = x0, py = y0;
    for (int i = 1; i < n; ++i) {
        const double x = px + dx1, y = py + dy1;
        dx1 += dx2;
        dx2 += dx3;
        dy1 += dy2;
        dy2 += dy3;
        addLine(px, py, x, y);
        px = x;
        py = y;
    }
    addLine(px, py, x3, y3);
    m_x = x3;
    m_y = y3;
}

void FillRasteriser::closeContour()
{
    if (!m_open)
        return;
    if (m_x != m_startX || m_y != m_startY)
        addLine(m_x, m_y, m_startX, m_startY);
    m_x = m_startX;
    m_y = m_startY;
    m_open = false;
}

void FillRasteriser::addLine(double x0, double y0, double x1, double y1)
{
    // A level edge covers no area; an edge the transform sent out of range is left out.
    if (y0 == y1 || !std::isfinite(x0 + y0 + x1 + y1))
        return;
    const double loX = x0 < x1 ? x0 : x1, hiX = x0 < x1 ? x1 : x0;
    const double loY = y0 < y1 ? y0 : y1, hiY = y0 < y1 ? y1 : y0;
    if (loX < m_minX)
        m_minX = loX;
    if (hiX > m_maxX)
        m_maxX = hiX;
    if (loY < m_minY)
        m_minY = loY;
    if (hiY > m_maxY)
        m_maxY = hiY;
    m_lines.push_back({x0, y0, x1, y1});
}

void FillRasteriser::fill(const RasterTarget& target, QRgb colour)
{
    closeContour();
    if (m_lines.empty() || target.isEmpty() || qAlpha(colour) == 0)
        return;
    // Columns and rows the path can touch. Right of its last edge every row's winding is back
    // to zero, so nothing beyond ceil(maxX) needs a cell.
    Pass pass;
    pass.left = std::max(target.left, clampToInt(std::floor(m_minX)));
    pass.right = std::min(target.right, clampToInt(std::ceil(m_maxX)));
    const int top = std::max(target.top, clampToInt(std::floor(m_minY)));
    const int bottom = std::min(target.bottom, clampToInt(std::ceil(m_maxY)));
    if (pass.right <= pass.left || bottom <= top)
        return;
    pass.width = pass.right - pass.left + 2; // two spare cells past the last column
    pass.maskWords = (pass.width + 64 * kBlock - 1) / (64 * kBlock);
    const int rowsPerPass = int(std::clamp<qsizetype>(kCellBudget / pass.width, 1, bottom - top));
    if (qsizetype(m_cells.size()) < qsizetype(pass.width) * rowsPerPass)
        m_cells.resize(qsizetype(pass.width) * rowsPerPass, 0.0f);
    if (qsizetype(m_masks.size()) < qsizetype(pass.maskWords) * rowsPerPass)
        m_masks.resize(qsizetype(pass.maskWords) * rowsPerPass, 0);
    for (pass.rowTop = top; pass.rowTop < bottom; pass.rowTop += rowsPerPass) {
        pass.rowBottom = std::min(bottom, pass.rowTop + rowsPerPass);
        for (const Line& line : m_lines) {
            if (std::max(line.y0, line.y1) <= pass.rowTop || std::min(line.y0, line.y1) >= pass.rowBottom)
                continue;
            accumulate(line, pass);
        }
        for (int row = pass.rowTop; row < pass.rowBottom; ++row) {
            auto* pixels = reinterpret_cast<quint32*>(target.bits + qsizetype(row) * target.bytesPerLine) + pass.left;
            const qsizetype at = row - pass.rowTop;
            blendRow(pixels, m_cells.data() + at * pass.width, m_masks.data() + at * pass.maskWords,
                     pass.right - pass.left, colour);
        }
    }
}

void FillRasteriser::accumulate(const Line& line, const Pass& pass)
{
    double x0 = line.x0, y0 = line.y0, x1 = line.x1, y1 = line.y1;
    double dir = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dir = -1;
    }
    const double left = pass.left, right = pass.right;
    if (std::min(x0, x1) >= left && std::max(x0, x1) <= right) {
        rows(x0, y0, x1, y1, dir, pass);
        return;
    }
    // Split the edge where it leaves the columns: a part left of them still covers every
    // column (as an edge along the left side), a part right of them covers none.
    double ts[4] = {0, 1, 1, 1};
    int count = 1;
    if (x0 != x1) {
        for (double boundary : {left, right}) {
            const double t = (boundary - x0) / (x1 - x0);
            if (t > 0 && t < 1)
                ts[count++] = t;
        }
        if (count == 3 && ts[2] < ts[1])
            std::swap(ts[1], ts[2]);
    }
    ts[count] = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    for (int piece = 0; piece < count; ++piece) {
        const double ta = ts[piece], tb = ts[piece + 1];
        double xa = ta == 0 ? x0 : x0 + ta * dx;
        const double ya = ta == 0 ? y0 : y0 + ta * dy;
        double xb = tb == 1 ? x1 : x0 + tb * dx;
        const double yb = tb == 1 ? y1 : y0 + tb * dy;
        const double mid = 0.5 * (xa + xb);
        if (mid >= right)
            continue;
        if (mid <= left)
            xa = xb = left;
        if (yb > ya)
            rows(std::clamp(xa, left, right), ya, std::clamp(xb, left, right), yb, dir, pass);
    }
}

void FillRasteriser::rows(double xa, double ya, double xb, double yb, double dir, const Pass& pass)
{
    // An edge of no height covers nothing (and would give no finite slope).
    if (!(yb - ya > 1e-12))
        return;
    const double left = pass.left, right = pass.right;
    const int first = floorOf(std::max(ya, double(pass.rowTop)));
    const int last = ceilOf(std::min(yb, double(pass.rowBottom)));
    const double dxdy = (xb - xa) / (yb - ya);
    for (int row = first; row < last; ++row) {
        const double yt = row > ya ? double(row) : ya;
        const double ybot = row + 1 < yb ? double(row + 1) : yb;
        if (!(ybot > yt))
            continue;
        const double xt = std::clamp(xa + (yt - ya) * dxdy, left, right);
        const double xbt = std::clamp(xa + (ybot - ya) * dxdy, left, right);
        const qsizetype at = row - pass.rowTop;
        cellsOfRow(m_cells.data() + at * pass.width, m_masks.data() + at * pass.maskWords, xt - left, xbt - left,
                   (ybot - yt) * dir);
    }
}

void FillRasteriser::cellsOfRow(float* cells, quint64* mask, double xa, double xb, double d)
{
    const double lo = xa < xb ? xa : xb, hi = xa < xb ? xb : xa;
    const int first = floorOf(lo);
    int last = first + 1;
    if (hi < last) {
        // Within one column: the part right of the edge is what lies right of its middle.
        const double fx = 0.5 * (lo + hi) - first;
        cells[first] += float(d * (1 - fx));
        cells[first + 1] += float(d * fx);
    } else {
        // The part of each column's cell right of the edge, as the difference of its integrals.
        last = std::max(first + 1, ceilOf(hi));
        const double scale = d / (hi - lo);
        double before = 0;
        for (int column = first; column <= last; ++column) {
            const double covered = scale * (rightArea(hi - column) - rightArea(lo - column));
            cells[column] += float(covered - before);
            before = covered;
        }
    }
    for (int block = first >> kBlockShift; block <= last >> kBlockShift; ++block)
        mask[block >> 6] |= quint64(1) << (block & 63);
}

void FillRasteriser::paintSpan(quint32* pixels, int count, quint32 coverage, QRgb colour)
{
    if (coverage == 0 || count <= 0)
        return;
    if (coverage == 255 && qAlpha(colour) == 255) {
        int x = 0;
#if defined(__SSE2__)
        const __m128i four = _mm_set1_epi32(int(colour));
        for (; x + 4 <= count; x += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + x), four);
#endif
        for (; x < count; ++x)
            pixels[x] = colour;
        return;
    }
    const quint32 source = coverage == 255 ? colour : byteMul(colour, coverage);
    for (int x = 0; x < count; ++x)
        pixels[x] = over(source, pixels[x]);
}

void FillRasteriser::blendRow(quint32* pixels, float* cells, quint64* mask, int count, QRgb colour)
{
    auto coverageOf = [this](float w) {
        float a = std::fabs(w);
        if (m_evenOdd) {
            if (a >= 2)
                a -= 2 * std::floor(a / 2);
            if (a > 1)
                a = 2 - a;
        }
        return a >= 1 ? 255u : quint32(a * 255 + 0.5f);
    };
    auto touched = [mask](int block) { return (mask[block >> 6] >> (block & 63)) & 1; };
    const bool opaque = qAlpha(colour) == 255;
    float winding = 0;
    int x = 0;
    while (x < count) {
        const int block = x >> kBlockShift;
        if (!touched(block)) {
            // Untouched blocks keep the winding the row has reached: one span.
            int end = (block + 1) << kBlockShift;
            while (end < count && !touched(end >> kBlockShift))
                end += kBlock;
            end = std::min(end, count);
            paintSpan(pixels + x, end - x, coverageOf(winding), colour);
            x = end;
            continue;
        }
        // Cell by cell; the source is scaled again only when the coverage changes.
        const int blockEnd = std::min(count, (block + 1) << kBlockShift);
        quint32 coverage = coverageOf(winding);
        quint32 source = byteMul(colour, coverage);
        for (; x < blockEnd; ++x) {
            if (const float cell = cells[x]; cell != 0) {
                winding += cell;
                cells[x] = 0;
                const quint32 now = coverageOf(winding);
                if (now != coverage) {
                    coverage = now;
                    source = byteMul(colour, coverage);
                }
            }
            if (coverage == 0)
                continue;
            if (coverage == 255 && opaque)
                pixels[x] = colour;
            else
                pixels[x] = over(source, pixels[x]);
        }
    }
    cells[count] = 0;
    cells[count + 1] = 0;
    const int words = ((count + 2 + kBlock - 1) / kBlock + 63) / 64;
    std::fill_n(mask, words, quint64(0));
}

} // namespace sq::vector_stream
