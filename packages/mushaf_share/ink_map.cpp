/*
 * Rebuilds the shared ink map from a worker's flat arrays and draws selected contours from it as
 * painter paths. toMap() turns table rows into contours and roundel pieces, checking ranges and
 * positions as it copies, and the drawing methods then work on those lists. Bounds are
 * page-normalised, while outlines are in document units, so drawing scales by the target rectangle
 * over the canvas size. Page ink and roundel ink each have their own string and outline store, and
 * a contour's range has meaning only with its own pair.
 */
#include "packages/mushaf_share/ink_map.h"

#include "packages/mushaf_share/path_data.h"

#include <QtCore/QRectF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace sq {
namespace {

// A position read from the payload: -1 unless a whole number inside 0..count-1.
int positionIn(double value, qsizetype count)
{
    // The checks run on the double, before the cast, because converting an out-of-range double or
    // a NaN to int is undefined. With a count of 3, 2.0 gives 2, while 2.5 and 3.0 give -1.
    if (!std::isfinite(value) || value != std::floor(value) || value < 0 || value >= double(count))
        return -1;
    return int(value);
}

int positionIn(qint32 value, qsizetype count)
{
    return value >= 0 && value < count ? value : -1;
}

// A character range read from the payload, or none when it leaves the string.
std::optional<std::pair<int, int>> rangeIn(double start, double end, qsizetype length)
{
    if (!std::isfinite(start) || !std::isfinite(end) || start != std::floor(start) || end != std::floor(end))
        return std::nullopt;
    // The end is exclusive, so it may equal the length, and an empty range passes.
    if (start < 0 || end < start || end > double(length))
        return std::nullopt;
    return std::pair{int(start), int(end)};
}

MushafInkKind kindOf(qint32 index)
{
    switch (index) {
    case 0:
        return MushafInkKind::ayah;
    case 1:
        return MushafInkKind::numeral;
    default:
        return MushafInkKind::other;
    }
}

QPainterPath evenOddPath()
{
    QPainterPath path;
    // With even-odd filling, a counter inside a letter stays open whichever way its outline winds.
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

} // namespace

int MushafPageInkMap::lineOfCentreNearest(double y) const
{
    int best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int i = 0; i < lineCentres.size(); ++i) {
        const double distance = std::abs(lineCentres[i] - y);
        // The strict comparison keeps the earlier line on a tie: with centres 0.25 and 0.5, y =
        // 0.375 gives 0. A result of 0 can also mean there are no lines, so check lineCentres
        // before indexing with it.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

int MushafPageInkMap::indexOfAyah(int surah, int ayah) const
{
    // An exact text match, so keys must be plain decimals such as "2:255", without padding or
    // spaces.
    return int(ayahKeys.indexOf(QString::number(surah) + QLatin1Char(':') + QString::number(ayah)));
}

void MushafPageInkMap::appendContour(QPainterPath& path, const MushafInkContour& contour, double dx, double dy,
                                     double sx, double sy) const
{
    // The fields are public and a copy may carry other path data, so the range is checked again
    // against the string as it is now.
    if (contour.start < 0 || contour.end < contour.start || contour.end > pathData.size())
        return;
    outlines->append(pathData, contour.start, contour.end, contour.relative, contour.startX, contour.startY, path, dx,
                     dy, sx, sy);
}

QPainterPath MushafPageInkMap::pathWhere(const QRectF& rect,
                                         const std::function<bool(const MushafInkContour&)>& test) const
{
    QPainterPath path = evenOddPath();
    if (canvas.width() <= 0 || canvas.height() <= 0)
        return path;
    // The scale takes document units to rect units: a canvas 400 wide on a rect 200 wide gives
    // 0.5, so x = 100 lands 50 right of rect.left(). The canvas check above keeps the divisor from
    // being zero.
    const double sx = rect.width() / canvas.width();
    const double sy = rect.height() / canvas.height();
    for (const MushafInkContour& contour : contours) {
        if (test(contour))
            appendContour(path, contour, rect.left(), rect.top(), sx, sy);
    }
    return path;
}

std::optional<MushafInkRect> MushafPageInkMap::roundelBounds(int ayah) const
{
    std::optional<MushafInkRect> bounds;
    for (const MushafRoundelPiece& piece : roundelPieces) {
        // Gold and ornament pieces both count. Pieces whose ayah did not resolve carry -1, so
        // passing on a -1 from indexOfAyah would match those pieces instead of finding nothing.
        if (piece.contour.ayah != ayah)
            continue;
        const MushafInkRect& b = piece.contour.bounds;
        if (!bounds)
            bounds = b;
        else
            bounds = MushafInkRect{std::min(bounds->left, b.left), std::min(bounds->top, b.top),
                                   std::max(bounds->right, b.right), std::max(bounds->bottom, b.bottom)};
    }
    return bounds;
}

QPainterPath MushafPageInkMap::roundelPath(int ayah, const QRectF& rect, bool gold) const
{
    QPainterPath path = evenOddPath();
    if (canvas.width() <= 0 || canvas.height() <= 0)
        return path;
    const double sx = rect.width() / canvas.width();
    const double sy = rect.height() / canvas.height();
    for (const MushafRoundelPiece& piece : roundelPieces) {
        const MushafInkContour& c = piece.contour;
        if (c.ayah != ayah || piece.gold != gold)
            continue;
        if (c.start < 0 || c.end < c.start || c.end > roundelPathData.size())
            continue;
        // Uses the roundel store, not `outlines`: a store keeps the outlines of one string only,
        // and the same start offset means a different contour in each string.
        roundelOutlines->append(roundelPathData, c.start, c.end, c.relative, c.startX, c.startY, path, rect.left(),
                                rect.top(), sx, sy);
    }
    return path;
}

QPainterPath MushafPageInkMap::roundelDigits(int ayah, const QRectF& rect) const
{
    const std::optional<MushafInkRect> roundel = roundelBounds(ayah);
    if (!roundel)
        return evenOddPath();
    // Compared in page-normalised units, before any scaling to rect. A contour whose right edge
    // equals the roundel's right edge is left out.
    auto inside = [&](double x, double y) {
        return roundel->left <= x && x < roundel->right && roundel->top <= y && y < roundel->bottom;
    };
    return pathWhere(rect, [&](const MushafInkContour& c) {
        return inside(c.bounds.left, c.bounds.top) && inside(c.bounds.right, c.bounds.bottom);
    });
}

MushafInkMapPtr MushafInkPayload::toMap() const
{
    auto map = std::make_shared<MushafPageInkMap>();
    map->page = page;
    map->canvas = QSizeF(width, height);
    map->linePitch = linePitch;
    map->lineCentres = lineCentres;
    map->ayahKeys = ayahKeys;
    map->pathData = pathData;
    map->roundelPathData = roundelPathData;

    // The shortest array sets the count, and integer division drops a partial last record: 18
    // ints, 12 bounds and 4 start values give min(3, 3, 2) = 2 contours.
    const qsizetype count =
        std::min({contourInts.size() / 6, bounds.size() / 4, startPoints.size() / 2});
    map->contours.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const qint32* ints = contourInts.constData() + 6 * i;
        const auto range = rangeIn(ints[3], ints[4], pathData.size());
        // Skipping a row moves later contours up, so a position in `contours` need not equal the
        // row number in the payload.
        if (!range)
            continue;
        MushafInkContour c;
        c.bounds = {bounds[4 * i], bounds[4 * i + 1], bounds[4 * i + 2], bounds[4 * i + 3]};
        c.kind = kindOf(ints[0]);
        // An unresolved line or ayah becomes -1 but the contour stays, so its ink can still be
        // drawn. Both are checked against the lists that came in the same payload.
        c.line = positionIn(ints[1], lineCentres.size());
        c.ayah = positionIn(ints[2], ayahKeys.size());
        c.start = range->first;
        c.end = range->second;
        c.relative = ints[5] == 1;
        c.startX = startPoints[2 * i];
        c.startY = startPoints[2 * i + 1];
        map->contours.append(c);
    }

    const qsizetype pieces = roundelTable.size() / kMushafRoundelStride;
    map->roundelPieces.reserve(pieces);
    for (qsizetype i = 0; i < pieces; ++i) {
        // The row holds doubles only, so positions and flags are stored as doubles too; rangeIn
        // and positionIn turn the whole numbers back into ints.
        const double* r = roundelTable.constData() + kMushafRoundelStride * i;
        const auto range = rangeIn(r[2], r[3], roundelPathData.size());
        if (!range)
            continue;
        MushafRoundelPiece piece;
        MushafInkContour& c = piece.contour;
        c.bounds = {r[7], r[8], r[9], r[10]};
        // The table has no column for kind or line; these two values are the same for each piece.
        c.kind = MushafInkKind::other;
        c.line = -1;
        c.ayah = positionIn(r[0], ayahKeys.size());
        c.start = range->first;
        c.end = range->second;
        c.relative = r[4] == 1.0;
        c.startX = r[5];
        c.startY = r[6];
        piece.gold = r[1] == 1.0;
        map->roundelPieces.append(piece);
    }
    return map;
}

} // namespace sq
