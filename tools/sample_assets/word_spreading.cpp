/*
 * Divides the text lines of a page into groups of items that move as one, and slides a group
 * sideways without letting it crowd its neighbours. The constructor forms and links the groups,
 * then measures the gap each must keep on both sides. Later shifts measure the current ink against
 * those stored gaps, so earlier moves count. Groups refer to items by index, so the page must keep
 * its item order between construction and shifting.
 */
#include "tools/sample_assets/word_spreading.h"

#include <algorithm>
#include <cmath>

namespace sq::sample_assets {
namespace {

// A line's end group whose ink comes this near the line's edge is set flush with it.
constexpr double kFlushWithin = 60;

bool inWordGroup(ItemKind kind)
{
    return kind == ItemKind::Word || kind == ItemKind::HizbSign || kind == ItemKind::SajdaSign ||
           kind == ItemKind::AyahFrame || kind == ItemKind::AyahNumber;
}

} // namespace

WordSpreading::WordSpreading(const PageLayout& page)
{
    m_groupOfItem.fill(-1, page.items.size());
    int previousLine = -1;
    ItemKind previousKind = ItemKind::Ornament;
    for (int i = 0; i < page.items.size(); ++i) {
        const PrintedItem& item = page.items[i];
        // The line number is tested before it is used as an index. Resetting the kind makes a word
        // after such an item open its own group, even if a hizb sign came earlier.
        if (!inWordGroup(item.kind) || item.line < 0 || page.lines[item.line].kind != LineKind::Text) {
            previousKind = ItemKind::Ornament;
            continue;
        }
        // A hizb sign opens its word's group; a word opens one unless the sign just did; the
        // sajda sign and the roundel close the group of the ayah's last word.
        const bool opens = item.line != previousLine || m_groups.isEmpty() || item.kind == ItemKind::HizbSign ||
                           (item.kind == ItemKind::Word && previousKind != ItemKind::HizbSign);
        if (opens) {
            Group group;
            group.line = item.line;
            // Items run right to left, so the previous group on the same line is the right
            // neighbour.
            if (!m_groups.isEmpty() && m_groups.last().line == item.line) {
                group.right = int(m_groups.size()) - 1;
                m_groups.last().left = int(m_groups.size());
            }
            m_groups.append(group);
        }
        m_groups.last().items.append(i);
        m_groupOfItem[i] = int(m_groups.size()) - 1;
        previousLine = item.line;
        previousKind = item.kind;
    }
    for (Group& group : m_groups) {
        const InkBox ink = inkOf(page, group);
        const LineBox& line = page.lines[group.line];
        if (group.right < 0) {
            group.pinned = line.right - ink.right < kFlushWithin;
            group.gapToRight = std::min(0.0, line.right - ink.right);
        } else {
            const double gap = inkOf(page, m_groups[group.right]).left - ink.right;
            // Groups 40 units apart must keep 16; groups already only 10 apart must keep 10.
            group.gapToRight = std::min(double(kLeastInkGap), gap);
            m_groups[group.right].gapToLeft = group.gapToRight;
        }
        if (group.left < 0) {
            group.pinned = group.pinned || ink.left - line.left < kFlushWithin;
            group.gapToLeft = std::min(0.0, ink.left - line.left);
        }
    }
}

InkBox WordSpreading::inkOf(const PageLayout& page, const Group& group) const
{
    InkBox ink;
    for (int i : group.items)
        ink.unite(page.items[i].ink);
    return ink;
}

// With a neighbour's ink starting at 1000, this ink ending at 960 and a gap of 16, there is room
// for 24, so a wanted 50 moves 24.
int WordSpreading::shift(PageLayout& page, int group, int wanted)
{
    if (group < 0 || group >= m_groups.size() || wanted == 0)
        return 0;
    Group& g = m_groups[group];
    if (g.pinned)
        return 0;
    const InkBox ink = inkOf(page, g);
    const LineBox& line = page.lines[g.line];
    double room = 0;
    if (wanted > 0) {
        const double edge = g.right >= 0 ? inkOf(page, m_groups[g.right]).left : line.right;
        room = edge - ink.right - g.gapToRight;
    } else {
        const double edge = g.left >= 0 ? inkOf(page, m_groups[g.left]).right : line.left;
        room = ink.left - edge - g.gapToLeft;
    }
    // Counts from the typeset place: after moving 90 right, 6 more are allowed rightwards but 186
    // leftwards.
    const int further = kFarthestShift - (wanted > 0 ? g.moved : -g.moved);
    const int amount = std::min({std::abs(wanted), int(std::floor(room)), further});
    if (amount <= 0)
        return 0;
    const int dx = wanted > 0 ? amount : -amount;
    for (int i : g.items) {
        PrintedItem& item = page.items[i];
        for (GlyphPlacement& p : item.glyphs)
            p.origin.x += dx;
        item.ink = item.ink.translated(dx, 0);
    }
    g.moved += dx;
    return dx;
}

} // namespace sq::sample_assets
