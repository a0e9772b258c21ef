/*
 * Turns a requested page into a plan of pages to warm, an optional jump and an optional slide, and
 * moves nothing itself. The target is clamped first; the branch for the layout then fills the plan
 * in its own units. A return before anything is filled gives an empty plan, for which moves() is
 * false.
 */
#include "features/quran/reader/reader_jump_plan.h"

#include "features/quran/reader/reader_layout_rules.h"

#include <algorithm>
#include <cstdlib>

namespace sq {

ReaderJumpPlan ReaderJumpPlan::plan(const Inputs& in)
{
    ReaderJumpPlan out;
    const int target = ReaderLeaves::clampPage(in.target);
    if (target == in.current || !in.attached)
        return out;
    const bool far = std::abs(target - in.current) != 1;

    switch (in.layout) {
    case ReaderLayout::Continuous: {
        // Written as a negation so that NaN is refused along with zero and negative heights.
        if (!(in.slotHeight > 0))
            return out;
        const double offset = std::clamp((target - 1) * in.slotHeight, 0.0, std::max(0.0, in.maxScrollExtent));
        out.warm = {target};
        if (far)
            out.jumpTo = offset;
        else {
            out.animateTo = offset;
            out.durationMs = kScrollSlideMs;
        }
        return out;
    }
    case ReaderLayout::Spread: {
        const int leaf = ReaderLeaves::leafOfPage(target);
        const int shown = std::clamp(in.shown, 0, ReaderLeaves::kLastLeaf);
        if (leaf == shown)
            return out;
        if (std::abs(leaf - shown) == 1)
            out.warm = ReaderLeaves::pagesOfLeaf(leaf);
        else {
            // The neighbour on the side the reader comes from: leaf 3 to 10 jumps to 9, leaf 10 to
            // 3 jumps to 4.
            const int near = shown < leaf ? leaf - 1 : leaf + 1;
            out.warm = ReaderLeaves::pagesOfLeaf(near) + ReaderLeaves::pagesOfLeaf(leaf);
            out.jumpTo = near;
        }
        out.animateTo = leaf;
        out.durationMs = kPagerSlideMs;
        return out;
    }
    case ReaderLayout::SinglePage:
        if (!far)
            out.warm = {target};
        else {
            const int near = ReaderLeaves::clampPage(in.current < target ? target - 1 : target + 1);
            out.warm = {near, target};
            // Pager indices are one below the page: from page 5 to 50 this jumps to 48 (page 49),
            // then slides to 49.
            out.jumpTo = near - 1;
        }
        out.animateTo = target - 1;
        out.durationMs = kPagerSlideMs;
        return out;
    }
    return out;
}

} // namespace sq
