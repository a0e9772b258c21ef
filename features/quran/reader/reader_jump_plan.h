#pragma once

// How a jump to a page moves the reader: which pages to warm first, where to jump without
// animation, and where to animate to. Every jump ends in a slide of one page or one leaf
// into the target, however far it goes, so only the near and target pages must be drawn.

#include <QtCore/QList>

#include <optional>

namespace sq {

enum class ReaderLayout { SinglePage, Spread, Continuous };

struct ReaderJumpPlan
{
    static constexpr int kPagerSlideMs = 260;
    static constexpr int kScrollSlideMs = 300;

    QList<int> warm;
    // Pager indices (single page: page - 1; spread: leaf), or scroll offsets.
    std::optional<double> jumpTo;
    std::optional<double> animateTo;
    int durationMs = 0;

    bool moves() const { return jumpTo || animateTo; }
    bool operator==(const ReaderJumpPlan&) const = default;

    struct Inputs
    {
        ReaderLayout layout = ReaderLayout::SinglePage;
        int current = 1;
        int target = 1;       // clamped to the book by the planner
        bool attached = true; // a view is attached to the layout's controller
        // The pager's rounded position (single page: index; spread: leaf).
        int shown = 0;
        double slotHeight = 0;       // continuous
        double maxScrollExtent = 0;  // continuous
    };
    // Nothing when the target is the current page or no view is attached.
    static ReaderJumpPlan plan(const Inputs& in);
};

} // namespace sq
