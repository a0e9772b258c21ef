#pragma once

#include "tools/sample_assets/page_layout.h"

#include <QtCore/QList>

namespace sq::sample_assets {

// The words of a page's text lines, each with the hizb sign before it and the sajda sign and
// roundel after it (what the typesetter keeps together), and how far each such group may
// move sideways within its line: it keeps its place in the line, some space from the ink of
// its neighbours (never less than it had) and, when it ends a justified line, its place at
// the line's edge.
class WordSpreading
{
public:
    explicit WordSpreading(const PageLayout& page);

    // The group of an item; -1 for items that belong to none (headers, basmalas, ornaments).
    int groupOf(int item) const { return item >= 0 && item < m_groupOfItem.size() ? m_groupOfItem[item] : -1; }
    int groupCount() const { return int(m_groups.size()); }

    // Moves a group's items sideways by up to `wanted` page units (positive to the right) as far
    // as its room allows; gives how far it moved, with the sign of the move.
    int shift(PageLayout& page, int group, int wanted);

    // Ink left between neighbours, page units (or what they had, when they were closer).
    static constexpr int kLeastInkGap = 16;
    // How far a group may move from where it was typeset, page units.
    static constexpr int kFarthestShift = 96;

private:
    struct Group
    {
        int line = -1;
        QList<int> items;
        bool pinned = false; // ends a justified line
        int moved = 0;
        double gapToRight = 0; // the least ink gap to keep to the group on the right (or the line's edge)
        double gapToLeft = 0;
        int right = -1; // the neighbouring groups on the line, -1 at its ends
        int left = -1;
    };

    InkBox inkOf(const PageLayout& page, const Group& group) const;

    QList<Group> m_groups; // line by line, right to left within a line
    QList<int> m_groupOfItem;
};

} // namespace sq::sample_assets
