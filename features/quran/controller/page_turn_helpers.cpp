/*
 * Two stateless rules for moving around the current page, worked out from the arguments alone.
 */
#include "features/quran/controller/page_turn_helpers.h"

#include <algorithm>
#include <cmath>

namespace sq {

QList<int> mushafPrecacheOrder(int page, int radius)
{
    QList<int> order;
    // Page 5 with radius 2 gives 5, 6, 4, 7, 3; a negative radius gives just the page.
    order.reserve(1 + 2 * std::max(0, radius));
    order.append(page);
    for (int d = 1; d <= radius; ++d) {
        order.append(page + d);
        order.append(page - d);
    }
    return order;
}

bool zoomedPanRanOutOfPage(double fingerTravelX, double contentShiftX, double scaleChange)
{
    return std::abs(scaleChange) <= 0.01 && std::abs(fingerTravelX) >= 64 && std::abs(contentShiftX) <= 2;
}

} // namespace sq
