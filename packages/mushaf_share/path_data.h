#pragma once

// The path-data toolkit: every stage that works on page ink reads SVG path data text in
// place through these operations (a cursor with the number grammar, transforms without
// rotation, contours with exact bounds, rewriting under a transform, drawing one contour).

#include "core/platform/error.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>
#include <utility>

class QPainterPath;

namespace sq {

// Malformed page-art data (a number run that is no decimal number, for example).
SQ_DECLARE_ERROR(MushafFormatError);

// A decimal number as the page art writes it: optional sign, digits with at most one point,
// an optional exponent. Surrounding whitespace is allowed; anything else gives nothing.
std::optional<double> parseMushafDecimal(QStringView text);

// A reading position over path data; only [position, end) is read.
class MushafPathCursor
{
public:
    explicit MushafPathCursor(QStringView source, qsizetype start = 0, qsizetype end = -1);

    QStringView source;
    qsizetype position;
    qsizetype end;

    bool atEnd() const { return position >= end; }
    // The character at the position; only valid when not at the end.
    QChar peek() const { return source[position]; }

    // Moves past spaces, tabs, line breaks and any number of commas.
    void skipSeparators();
    // The next number; 0 (and no move) when no number character is there. A run that is not
    // a valid decimal number ("1.5.5", "3e", a sign alone) throws MushafFormatError.
    double number();
    // The next flag: a lone "0" or "1" (flags may touch, as in "01"), else a number that is
    // not 0. False at the end.
    bool flag();
};

// A transform without rotation or skew: (x, y) maps to (x·scaleX + translateX, y·scaleY + translateY).
struct MushafAffine
{
    double scaleX = 1;
    double scaleY = 1;
    double translateX = 0;
    double translateY = 0;

    // An SVG transform list of translate, scale and matrix (with b and c exactly 0) entries;
    // nothing for anything else (rotate, skew, bad arguments, stray text). Blank is the identity.
    static std::optional<MushafAffine> parse(QStringView transformList);

    bool isIdentity() const { return scaleX == 1 && scaleY == 1 && translateX == 0 && translateY == 0; }
    // This transform applied after `inner`.
    MushafAffine combined(const MushafAffine& inner) const;
    double mapX(double x) const { return x * scaleX + translateX; }
    double mapY(double y) const { return y * scaleY + translateY; }
};

// One contour of a path-data text.
struct MushafSubpath
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    // The contour's drawing commands: from just after the moveto's second coordinate up to
    // the next moveto's letter (or the end of the text).
    qsizetype start = 0;
    qsizetype end = 0;
    double startX = 0;
    double startY = 0;
    // The moveto was "m": leading numbers of the range are relative line-tos.
    bool relative = false;
};

// The contours of path data in text order, with exact bounds (curve and arc extrema
// included); empty when there is no moveto. Unknown letters are skipped, never looped on.
QList<MushafSubpath> splitContours(QStringView pathData);

// The least and greatest value of one coordinate of a cubic Bézier segment.
std::pair<double, double> cubicExtrema(double p0, double p1, double p2, double p3);

// The bounds of an SVG elliptical arc from (x1, y1) to (x2, y2).
QRectF arcBounds(bool largeArc, bool sweep, double x1, double y1, double rx, double ry,
                 double rotationDegrees, double x2, double y2);

// The path data with every command made absolute and every coordinate mapped through the
// transform; nothing when it cannot be rewritten (no leading command, numbers after Z, an
// unknown command, an arc that the transform would skew).
std::optional<QString> bakeAffine(QStringView pathData, const MushafAffine& transform);

// Appends the contour [start, end) of path data (as splitContours gives it) to `path`,
// always closed; every point (x, y) is drawn at (x·scaleX + offsetX, y·scaleY + offsetY).
void writeSubpath(QStringView pathData, qsizetype start, qsizetype end, bool relative,
                  QPainterPath& path, double startX, double startY, double offsetX, double offsetY,
                  double scaleX, double scaleY);

// A contour's drawing read once from path data: its commands in the data's own units, made
// absolute, arcs as cubics, so that it can be drawn again under any scale and offset without
// reading the text. It draws exactly what writeSubpath draws from the same range.
struct MushafOutline
{
    enum Op : quint8 { Move, Line, Cubic, Quad, Close };
    QList<quint8> ops;
    // x, y pairs in command order: one for Move and Line, three for Cubic, two for Quad.
    QList<double> points;

    // Appends the contour to `path`, every point (x, y) drawn at (x·scaleX + offsetX, y·scaleY + offsetY).
    void draw(QPainterPath& path, double offsetX, double offsetY, double scaleX, double scaleY) const;
    qsizetype bytes() const { return ops.size() * qsizetype(sizeof(quint8)) + points.size() * qsizetype(sizeof(double)); }
};

// The contour [start, end) of path data as writeSubpath reads it (a malformed number throws
// MushafFormatError).
MushafOutline readSubpath(QStringView pathData, qsizetype start, qsizetype end, bool relative, double startX,
                          double startY);

// Appends every contour of the path data, in text order, to `path` (each closed), every point
// (x, y) drawn at (x·scaleX + offsetX, y·scaleY + offsetY). A malformed number throws
// MushafFormatError.
void writeSvgPath(QStringView pathData, QPainterPath& path, double offsetX, double offsetY,
                  double scaleX, double scaleY);

} // namespace sq
