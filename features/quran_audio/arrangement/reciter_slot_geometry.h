#pragma once

// The slots of the reciters grid: a fixed number of columns of equal tiles, filled right to
// left and top to bottom (column 0 at the right edge). Lengths in logical pixels, in the
// grid's own coordinates (its top-left is 0, 0). A value: equal when the column count and
// the five lengths are equal, a length that is not a number never equal to anything.

#include <QtCore/QMetaType>
#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <QtCore/QtGlobal>

namespace sq {

struct ReciterSlotGeometry
{
    Q_GADGET
    Q_PROPERTY(int columns MEMBER columns)
    Q_PROPERTY(double cellWidth MEMBER cellWidth)
    Q_PROPERTY(double cellHeight MEMBER cellHeight)
    Q_PROPERTY(double crossSpacing MEMBER crossSpacing)
    Q_PROPERTY(double mainSpacing MEMBER mainSpacing)
    Q_PROPERTY(double width MEMBER width)

public:
    int columns = 1;
    double cellWidth = 0;
    double cellHeight = 0;
    double crossSpacing = 0;
    double mainSpacing = 0;
    double width = 0;

    QSizeF cellSize() const { return {cellWidth, cellHeight}; }
    // The slot's top-left.
    QPointF slot(int index) const;
    // The slot under a point for `count` tiles: a point above the first row counts as the
    // first row, one beside the grid as the nearest column, one below the last row as the
    // last index; 0 when there are no tiles.
    int indexAt(QPointF point, int count) const;
    // The height `count` tiles take (no gap after the last row).
    double extent(int count) const;
    // The first and last index whose row meets the band top..bottom (grid coordinates);
    // first > last when none does.
    std::pair<int, int> rowsIn(double top, double bottom, int count) const;

    bool operator==(const ReciterSlotGeometry& other) const;
    bool operator!=(const ReciterSlotGeometry& other) const { return !(*this == other); }
};

size_t qHash(const ReciterSlotGeometry& geometry, size_t seed = 0);

} // namespace sq

Q_DECLARE_METATYPE(sq::ReciterSlotGeometry)
