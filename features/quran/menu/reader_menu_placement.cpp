/*
 * Computes the menu card's box from the window and its anchor alone, with no state.
 */
#include "features/quran/menu/reader_menu_placement.h"

#include <algorithm>

namespace sq {

ReaderMenuCardPlacement placeReaderMenuCard(QSizeF window, QRectF anchor, double bottomInset)
{
    const double w = window.width();
    const double h = window.height();
    ReaderMenuCardPlacement p;
    p.width = std::max(0.0, std::min(w - 24, 312.0));
    // The middle itself counts as the left half.
    p.growsFromRight = anchor.center().x() > w / 2;
    const double left = p.growsFromRight ? anchor.right() - p.width : anchor.left();
    // The inner max keeps the upper bound from falling below 12, which std::clamp requires. In a
    // 360-wide window the fallback anchor ends at 344, so the 312-wide card starts at 32.
    p.left = std::clamp(left, 12.0, std::max(12.0, w - p.width - 12));
    p.top = anchor.bottom() + 8;
    // An 800-high window, an anchor bottom of 100 and no inset give 800 - 108 - 96 = 596.
    p.maxHeight = std::clamp(h - (anchor.bottom() + 8) - bottomInset - 96, 200.0, 640.0);
    return p;
}

QRectF readerMenuFallbackAnchor(double windowWidth)
{
    return QRectF(windowWidth - 60, 56, 44, 44);
}

} // namespace sq
