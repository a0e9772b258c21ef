/*
 * Computes the product column, its thumbnails and the viewer's picture size from the given sizes
 * alone, without state.
 */
#include "features/family_apps/family_geometry.h"

#include <algorithm>

namespace sq {

FamilyProductGeometry familyProductGeometry(double screenWidth)
{
    FamilyProductGeometry g;
    g.sideInset = screenWidth > 768 ? (screenWidth - 720) / 2 : 20;
    // At 375 wide: (375 − 40) × 0.42 = 140.7. At 1000 wide: 720 × 0.42 = 302.4, held to 220.
    g.shotWidth = std::clamp((screenWidth - 2 * g.sideInset) * 0.42, 140.0, 220.0);
    g.shotHeight = g.shotWidth * 13 / 6;
    return g;
}

QSizeF familyViewerShotFit(double availableWidth, double availableHeight)
{
    double h = std::max(0.0, availableHeight - 24);
    double w = h * 6 / 13;
    const double room = std::max(0.0, availableWidth - 32);
    // For 390 × 844, h = 820 gives w = 378.5, over the room of 358, so h becomes 775.7.
    if (w > room) {
        w = room;
        h = w * 13 / 6;
    }
    return {w, h};
}

} // namespace sq
