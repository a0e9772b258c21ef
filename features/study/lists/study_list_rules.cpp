/*
 * Plain arithmetic on measured boxes and extents: the caller measures its views, asks here and
 * applies the answer.
 */
#include "features/study/lists/study_list_rules.h"

#include <algorithm>

namespace sq {

std::optional<qsizetype> topmostStudyBox(double viewportTop, const QList<StudyItemBox>& boxes, double inset)
{
    std::optional<qsizetype> best;
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const StudyItemBox& box = boxes[i];
        // With viewportTop 100 and inset 0, a bottom at 112 is skipped and one at 113 qualifies.
        if (!box.laidOut || box.top + box.height <= viewportTop + inset + 12)
            continue;
        if (!best || box.top < boxes[*best].top)
            best = i;
    }
    return best;
}

double studyJumpOffset(double maxExtent, int count, int index)
{
    if (count < 1 || maxExtent <= 0)
        return 0;
    // Extent 1000 with item 5 of 20 gives 250. The product is a double, so dividing by count does
    // not truncate.
    return std::clamp(maxExtent * index / count, 0.0, maxExtent);
}

double studyRevealPosition(double itemTop, double viewportHeight, double minY, double maxY)
{
    const double wanted = itemTop - 0.04 * viewportHeight;
    // std::clamp requires its bounds in order, hence maxY is raised to at least minY. An item top
    // of 500 in a viewport 600 high gives 476.
    return std::clamp(wanted, minY, std::max(minY, maxY));
}

} // namespace sq
