/*
 * Scans the boxes in the given order and stops at the first laid-out one that crosses the top
 * line.
 */
#include "features/books/model/book_top_item.h"

namespace sq {

namespace {

constexpr double kTopLine = 0.5;

} // namespace

std::optional<BookTopItem> bookTopItem(const QList<BookItemBox>& boxes)
{
    for (const BookItemBox& box : boxes) {
        if (!box.laidOut || box.y > kTopLine)
            continue;
        // A top at 0.5 gives offset -0.5.
        if (box.y + box.height > kTopLine)
            return BookTopItem{box.index, -box.y};
    }
    return std::nullopt;
}

} // namespace sq
