#pragma once

// Which printed pages are on screen, and whether following a recitation should turn the page.

#include <QtCore/QSet>

#include <optional>

namespace sq {

// With twoPage the spread of the page ({o, o + 1}, o the odd page of the pair), else {page}.
QSet<int> pagesInView(int page, bool twoPage);

// The page to turn to for a recited ayah: none when one of its pages is already in view, or
// when the previously followed ayah's pages are given and none of them is in view (the reader
// has browsed away); else `page`, the ayah's start page.
std::optional<int> recitationFollowPage(const QSet<int>& recited, const QSet<int>& inView,
                                        const std::optional<QSet<int>>& previous, int page);

} // namespace sq
