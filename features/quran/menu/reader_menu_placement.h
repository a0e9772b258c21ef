#pragma once

#include <QtCore/QRectF>
#include <QtCore/QSizeF>

namespace sq {

// Where the menu card goes under its anchor (window coordinates): as wide as the window less
// 24, at most 312; its right edge on the anchor's when the anchor's centre lies right of the
// middle (growing from its top-right corner), else its left edge on the anchor's; kept 12
// from the window's edges; 8 below the anchor; its height at most what remains below less the
// bottom inset and 96, but never below 200 nor above 640.
struct ReaderMenuCardPlacement
{
    double left = 0;
    double top = 0;
    double width = 0;
    double maxHeight = 0;
    bool growsFromRight = false;
};

ReaderMenuCardPlacement placeReaderMenuCard(QSizeF window, QRectF anchor, double bottomInset);

// The anchor of a button that has no laid-out box yet: near the window's top-right corner.
QRectF readerMenuFallbackAnchor(double windowWidth);

} // namespace sq
