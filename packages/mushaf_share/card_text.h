#pragma once

// The cards' text: fonts sized in pixels with fractions (laid out against a device of 72 dots
// per inch, where a point is a pixel, so sizes such as 0.026 of the card's width hold), and a
// right-to-left layout wrapped to a width.

#include <QtGui/QFont>
#include <QtGui/QTextLayout>

class QPaintDevice;

namespace sq {

// The layout device of this thread.
QPaintDevice* cardTextDevice();

QFont cardFont(const char* family, double pixelSize, int weight = QFont::Normal, double letterSpacing = 0);

// Lays the layout's text out right to left, each line centred in `width` (breaking anywhere
// when a word is wider); returns the number of lines.
int layOutCardText(QTextLayout& layout, double width);

} // namespace sq
