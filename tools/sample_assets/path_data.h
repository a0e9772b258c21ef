#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtGui/QPainterPath>

#include <limits>

namespace sq::sample_assets {

struct IntPoint
{
    int x = 0;
    int y = 0;
};

// A bounding box that starts empty and grows by points.
struct InkBox
{
    double left = std::numeric_limits<double>::infinity();
    double top = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double bottom = -std::numeric_limits<double>::infinity();

    bool isEmpty() const { return left > right; }
    void add(double x, double y);
    void unite(const InkBox& other);
    InkBox translated(double dx, double dy) const;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

// One closed contour with integer points: its start and its segments relative to the
// previous point ("l", "q" or "c" commands, then "Z"). Identical shapes give identical
// segment text wherever they are placed, which keeps the compressed pages small.
struct Contour
{
    IntPoint start;
    QByteArray segments;
    InkBox bounds; // exact bounds (curve extrema included), in the outline's own coordinates
};

struct Outline
{
    QList<Contour> contours;
    InkBox bounds;
};

// The outline of a path with every point scaled and rounded to whole units. Quadratic curves
// (which the path stores as cubics) are written as "q"; empty contours are dropped.
Outline outlineOf(const QPainterPath& path, double scale);

// Appends the outline placed at an integer origin to path data ("M x y" then the segments,
// for each contour). Grows `bounds` by the placed contours and appends their start points.
void appendOutline(QByteArray& data, const Outline& outline, IntPoint origin, InkBox* bounds,
                   QList<IntPoint>* starts);

void appendNumber(QByteArray& data, int value);

// Extent of one coordinate of a quadratic over its whole length (least, greatest); cubics
// use the path-data toolkit's cubicExtrema.
std::pair<double, double> quadExtrema(double p0, double p1, double p2);

} // namespace sq::sample_assets
