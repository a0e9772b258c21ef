#pragma once

// Small rules of the reader around the current page: the order in which neighbouring pages
// are warmed, and when a pan on a zoomed page hands over to a page turn.

#include <QtCore/QList>

namespace sq {

// The page, then page + d and page - d for d = 1..radius. Not clamped: the caller skips
// numbers outside the book.
QList<int> mushafPrecacheOrder(int page, int radius);

// True when a gesture on a zoomed page barely changed the scale (at most 0.01), moved the
// focal point sideways by at least 64 logical pixels, and shifted the content by at most 2
// (it was pinned at its edge): the reader then resets the zoom and turns the page.
bool zoomedPanRanOutOfPage(double fingerTravelX, double contentShiftX, double scaleChange);

} // namespace sq
