#pragma once

// The geometry every printed word view shares: a row is `size` pixels high and spans 353
// page-art units, the printed baseline sits 0.64 of the way down, and a page's ink is mapped
// so that a word's anchor edge and baseline land on its box. Pure functions, tested on their own.

#include "packages/mushaf_share/ink_map.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtGui/QColor>

namespace sq::printed {

inline constexpr double kRowUnits = 353;
inline constexpr double kBaselineUnits = 225.92; // 0.64 × 353
inline constexpr double kRowGap = 0.18;          // between rows, × size
inline constexpr double kRoundelPlaceWidth = 0.62; // an empty roundel box, × size
inline constexpr double kConcealedBarHeight = 0.62;
inline constexpr int kFadeInMs = 140;
inline constexpr int kConcealMs = 260;

inline double rowScale(double size) { return size / kRowUnits; }
// The baseline's place in a row, as a fraction of the page height H.
inline double baselineAtFor(double canvasHeight) { return canvasHeight > 0 ? kBaselineUnits / canvasHeight : 0; }

// The whole page of canvas W × H mapped so that `anchorLeft` (÷ W) falls on x = 0 and the
// baseline `base` (÷ H) falls baselineAt × H × sy below y = 0. Nothing is clipped.
QRectF printedPageRect(QSizeF canvas, double anchorLeft, double base, double baselineAt, double sx, double sy);
inline QRectF printedPageRect(QSizeF canvas, double anchorLeft, double base, double baselineAt, double s)
{
    return printedPageRect(canvas, anchorLeft, base, baselineAt, s, s);
}
// A page-normalised box in the mapped page's coordinates.
QRectF mappedInkBox(const QRectF& pageRect, const MushafInkRect& box);

// The colour moved in lightness, 0.02 a step and at most 30 steps, until it reaches contrast 3
// on the background: lighter when `dark`, darker otherwise. Hue, saturation and opacity stay.
QColor legibleOn(const QColor& colour, const QColor& background, bool dark);
inline constexpr int kLegibleSteps = 30;
inline constexpr double kLegibleStep = 0.02;

// The element at ⌊n ÷ 2⌋ of the positive values sorted (the upper middle), else `fallback`.
double typicalGap(QList<double> gaps, double fallback);

// The outline around a word box: outset 0.035 × size sideways, from 0.1 × size below the top
// to 0.04 × size above the bottom, corner radius 0.16 × size.
QRectF wordOutlineRect(const QRectF& box, double size);
inline double wordOutlineRadius(double size) { return 0.16 * size; }
inline constexpr double kWordOutlineWidth = 1.1;
inline double concealedBarRadius(double height) { return height / 2.6; }

enum class RowAlignment { start = 0, centre = 1, end = 2 };

struct RowBox
{
    double x = 0;
    double y = 0;
    double width = 0;
    int row = 0;
    int item = 0; // position in the widths given
    friend bool operator==(const RowBox&, const RowBox&) = default;
};

struct Rows
{
    QList<RowBox> boxes; // only the items of the rows shown
    int rows = 0;        // rows shown
    int allRows = 0;     // rows the items need
    double height = 0;
};

// Lays items `size` high into right-to-left rows of `available` width, `gap` apart, rows
// 0.18 × size apart, each aligned by `alignment` (start is the right edge). An item that does
// not fit the rest of its row starts the next. With maxRows > 0 only that many rows are kept.
// Widths are clamped to 1..available; an available width below one pixel lays out nothing.
Rows layRows(const QList<double>& widths, double available, double gap, double size, RowAlignment alignment,
             int maxRows);

} // namespace sq::printed
