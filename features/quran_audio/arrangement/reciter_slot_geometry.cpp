/*
 * Converts between a tile's index and its place in a right-to-left grid, and finds the indexes
 * that a band of the grid covers. Rows and columns come from dividing by the column count, taken
 * as at least 1. The step from tile to tile is a cell plus its gap, so the gap after a tile counts
 * as part of that tile.
 */
#include "features/quran_audio/arrangement/reciter_slot_geometry.h"

#include <QtCore/QHashFunctions>

#include <algorithm>
#include <cmath>

namespace sq {

QPointF ReciterSlotGeometry::slot(int index) const
{
    const int across = std::max(1, columns);
    const int row = index / across;
    const int column = index % across;
    // With width 320, cells of 100 and gaps of 10, column 0 starts at x 220, column 1 at 110 and
    // column 2 at 0.
    return {width - column * (cellWidth + crossSpacing) - cellWidth, row * (cellHeight + mainSpacing)};
}

int ReciterSlotGeometry::indexAt(QPointF point, int count) const
{
    if (count < 1)
        return 0;
    const int across = std::max(1, columns);
    const double rowStep = cellHeight + mainSpacing;
    const double columnStep = cellWidth + crossSpacing;
    const double rowAt = rowStep > 0 ? std::floor(point.y() / rowStep) : 0;
    const double columnAt = columnStep > 0 ? std::floor((width - point.x()) / columnStep) : 0;
    // Clamped as reals first: a point far outside must not overflow the int.
    const int column = int(std::clamp(std::isnan(columnAt) ? 0.0 : columnAt, 0.0, double(across - 1)));
    // The row is held to count, which is at least the number of rows in use, so a point far below
    // still reaches the last index through the final clamp.
    const double row = std::isnan(rowAt) ? 0.0 : std::min(rowAt, double(count));
    const int index = row < 1 ? column : column + int(row) * across;
    return std::clamp(index, 0, count - 1);
}

double ReciterSlotGeometry::extent(int count) const
{
    if (count < 1)
        return 0;
    const int across = std::max(1, columns);
    // Rounds up, so a part-filled row counts: 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (count + across - 1) / across;
    return rows * cellHeight + (rows - 1) * mainSpacing;
}

std::pair<int, int> ReciterSlotGeometry::rowsIn(double top, double bottom, int count) const
{
    if (count < 1 || bottom < top)
        return {0, -1};
    const int across = std::max(1, columns);
    const double rowStep = cellHeight + mainSpacing;
    if (rowStep <= 0)
        return {0, count - 1};
    const int rows = (count + across - 1) / across;
    // A band wholly below the grid gives firstRow = rows, and one wholly above gives lastRow = -1;
    // both then end as the empty range.
    const int firstRow = int(std::clamp(std::floor(top / rowStep), 0.0, double(rows)));
    const int lastRow = int(std::clamp(std::floor(bottom / rowStep), -1.0, double(rows - 1)));
    if (lastRow < firstRow)
        return {0, -1};
    return {firstRow * across, std::min(count - 1, (lastRow + 1) * across - 1)};
}

bool ReciterSlotGeometry::operator==(const ReciterSlotGeometry& other) const
{
    // Plain == on doubles: a NaN is never equal, as wanted.
    return columns == other.columns && cellWidth == other.cellWidth && cellHeight == other.cellHeight
        && crossSpacing == other.crossSpacing && mainSpacing == other.mainSpacing && width == other.width;
}

size_t qHash(const ReciterSlotGeometry& g, size_t seed)
{
    return qHashMulti(seed, g.columns, g.cellWidth, g.cellHeight, g.crossSpacing, g.mainSpacing, g.width);
}

} // namespace sq
