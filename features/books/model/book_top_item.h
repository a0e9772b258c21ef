#pragma once

// Which item stands at the top of a continuous text, from the boxes of the items that are
// built: the first, in the order given, whose top is at or above the line half a pixel below
// the view's top and whose bottom is below that line. Half a pixel keeps an item whose edge
// lies on the top (after rounding) from losing its place to the one before it.

#include <QtCore/QList>

#include <optional>

namespace sq {

struct BookItemBox
{
    int index = 0;
    double y = 0;      // the box's top in the view's coordinates
    double height = 0;
    bool laidOut = true; // a box not yet laid out is skipped
};

struct BookTopItem
{
    int index = 0;
    double offset = 0; // how far its top lies above the view's top
};

std::optional<BookTopItem> bookTopItem(const QList<BookItemBox>& boxes);

} // namespace sq
