/*
 * Pure geometry and colour arithmetic for printed words, with no state kept between calls. Page
 * positions come in as fractions of the page and leave as item coordinates: printedPageRect places
 * the whole page, and mappedInkBox then finds a box inside it. layRows works in two passes, first
 * filling lines in reading order, then placing each line's boxes from the right edge leftwards.
 */
#include "features/quran/printed/views/printed_row_geometry.h"

#include "core/theme/chrome_color.h"

#include <algorithm>
#include <cmath>

namespace sq::printed {

QRectF printedPageRect(QSizeF canvas, double anchorLeft, double base, double baselineAt, double sx, double sy)
{
    const double w = canvas.width();
    const double h = canvas.height();
    // The page is shifted so that anchorLeft falls on x = 0 and base on the wanted baseline. With
    // a width of 1000, sx 0.5 and anchorLeft 0.25, the left edge is -125 and the anchor lies 125
    // further right, at 0.
    return QRectF(-anchorLeft * w * sx, (baselineAt - base) * h * sy, w * sx, h * sy);
}

QRectF mappedInkBox(const QRectF& pageRect, const MushafInkRect& box)
{
    return QRectF(pageRect.left() + box.left * pageRect.width(), pageRect.top() + box.top * pageRect.height(),
                  box.width() * pageRect.width(), box.height() * pageRect.height());
}

QColor legibleOn(const QColor& colour, const QColor& background, bool dark)
{
    const ChromeColor ground = ChromeColor::fromQColor(background);
    float hue = 0, saturation = 0, lightness = 0, alpha = 1;
    colour.toHsl().getHslF(&hue, &saturation, &lightness, &alpha);
    QColor current = colour;
    // Lightness moves one way only, up for dark and down otherwise, while hue, saturation and
    // alpha stay. The steps are limited, so the last colour is returned even if it has not reached
    // a contrast of 3.
    for (int step = 0; step < kLegibleSteps; ++step) {
        if (chrome::contrast(ChromeColor::fromQColor(current), ground) >= 3)
            break;
        lightness = float(std::clamp(double(lightness) + (dark ? kLegibleStep : -kLegibleStep), 0.0, 1.0));
        current = QColor::fromHslF(hue, saturation, lightness, alpha);
    }
    return current;
}

double typicalGap(QList<double> gaps, double fallback)
{
    // Zero, negative and NaN gaps would pull the middle value off and spoil the sort.
    gaps.removeIf([](double g) { return !(g > 0); });
    if (gaps.isEmpty())
        return fallback;
    std::sort(gaps.begin(), gaps.end());
    // The middle value, or the upper of the two for an even count: 2, 4, 6, 8 gives 6.
    return gaps[gaps.size() / 2];
}

QRectF wordOutlineRect(const QRectF& box, double size)
{
    return QRectF(QPointF(box.left() - 0.035 * size, box.top() + 0.1 * size),
                  QPointF(box.right() + 0.035 * size, box.bottom() - 0.04 * size));
}

Rows layRows(const QList<double>& widths, double available, double gap, double size, RowAlignment alignment,
             int maxRows)
{
    Rows out;
    // Also turns away NaN, and keeps the clamp below valid, whose lower bound is 1 and upper bound
    // is the available width.
    if (!(available >= 1) || widths.isEmpty())
        return out;
    // Absorbs rounding in the summed widths, so a row that fits exactly is not broken.
    const double tolerance = 1e-9 * std::max(1.0, available);
    struct Line
    {
        QList<int> items;
        double used = 0;
    };
    QList<Line> lines;
    QList<double> clamped;
    clamped.reserve(widths.size());
    for (int i = 0; i < widths.size(); ++i) {
        const double w = std::clamp(std::isfinite(widths[i]) ? widths[i] : 1.0, 1.0, available);
        clamped.append(w);
        // Widths 40, 40, 40 with a gap of 5 in 100: two take 85, a third would need 130 and starts
        // a new row.
        if (lines.isEmpty() || lines.last().used + gap + w > available + tolerance) {
            lines.append(Line{{i}, w});
        } else {
            lines.last().items.append(i);
            lines.last().used += gap + w;
        }
    }
    out.allRows = int(lines.size());
    // Boxes are made for the kept rows only, but allRows still holds the full count, so a caller
    // can tell that rows were cut.
    out.rows = maxRows > 0 ? std::min(maxRows, out.allRows) : out.allRows;
    for (int r = 0; r < out.rows; ++r) {
        const Line& line = lines[r];
        const double spare = std::max(0.0, available - line.used);
        double right = available;
        if (alignment == RowAlignment::centre)
            right -= spare / 2;
        else if (alignment == RowAlignment::end)
            right -= spare;
        const double y = r * size * (1 + kRowGap);
        for (int item : line.items) {
            const double w = clamped[item];
            // In that example the first row's boxes start at x = 60 and x = 15. Centred, the spare
            // 15 moves both left by 7.5.
            out.boxes.append(RowBox{right - w, y, w, r, item});
            right -= w + gap;
        }
    }
    // Gaps lie between rows only, so none is added below the last.
    out.height = out.rows > 0 ? out.rows * size + (out.rows - 1) * kRowGap * size : 0;
    return out;
}

} // namespace sq::printed
