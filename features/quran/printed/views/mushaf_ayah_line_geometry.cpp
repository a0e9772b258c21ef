/*
 * Lays words along one line by walking them in the given order and summing gaps and widths, each
 * scaled by a stretch that effectiveStretch has first made finite and positive.
 */
#include "features/quran/printed/views/mushaf_ayah_line_geometry.h"

#include "features/quran/printed/views/printed_row_geometry.h"

#include <algorithm>
#include <cmath>

namespace sq::printed {

double effectiveStretch(double stretch)
{
    return std::isfinite(stretch) && stretch > 0 ? stretch : 1.0;
}

double lineHorizontalScale(double stretch)
{
    return kLineHeight / (kRowUnits * effectiveStretch(stretch));
}

LinePlaces layLineWords(const QList<LineWordInput>& words, double canvasWidth, double stretch)
{
    LinePlaces out;
    const double e = lineHorizontalScale(stretch);
    QList<double> gaps;
    for (qsizetype i = 1; i < words.size(); ++i) {
        // Words run right to left, so the gap is the earlier word's left edge minus the later
        // one's right: 0.50 - 0.48 on a 1000-unit canvas is 20.
        if (words[i].line == words[i - 1].line)
            gaps.append((words[i - 1].box.left - words[i].box.right) * canvasWidth);
    }
    out.typicalGap = typicalGap(gaps, 0.012 * canvasWidth);
    double offset = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0) {
            const bool sameLine = words[i].line == words[i - 1].line;
            offset += (sameLine ? (words[i - 1].box.left - words[i].box.right) * canvasWidth : out.typicalGap) * e;
        }
        const double width = words[i].box.width() * canvasWidth * e;
        out.words.append(LineWordPlace{offset, width});
        offset += width;
    }
    out.width = offset;
    return out;
}

double centredScrollOffset(double viewport, double content, double boxStart, double boxWidth)
{
    const double wanted = boxStart + boxWidth / 2 - viewport / 2;
    // The upper bound never drops below 0, so content narrower than the viewport stays at 0.
    return std::clamp(wanted, 0.0, std::max(0.0, content - viewport));
}

} // namespace sq::printed
