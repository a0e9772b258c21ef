#pragma once

// Where the words of an ayah sit in the word strip: one 46-pixel line on a common baseline,
// each word narrowed by the page's stretch, with the gaps printed between words of one ink
// line and the typical gap elsewhere. Pure; measured from the right-hand (start) edge.

#include "packages/mushaf_share/ink_map.h"

#include <QtCore/QList>

namespace sq::printed {

inline constexpr double kLineHeight = 46;
inline constexpr double kLineBaseline = 29.44; // 0.64 × 46

// A stretch that is not positive (or not a number) counts as 1.
double effectiveStretch(double stretch);
// The horizontal scale, pixels per page-art unit: 46 ÷ (353 × stretch).
double lineHorizontalScale(double stretch);
inline double lineVerticalScale() { return kLineHeight / 353; }

struct LineWordInput
{
    MushafInkRect box; // page-normalised
    int line = -1;     // ink line
};

struct LineWordPlace
{
    double start = 0; // from the strip's right edge
    double width = 0;
};

struct LinePlaces
{
    QList<LineWordPlace> words;
    double width = 0;
    double typicalGap = 0; // page-art units
};

LinePlaces layLineWords(const QList<LineWordInput>& words, double canvasWidth, double stretch);

// The ellipses of the strip: before when the first shown word is not the ayah's first, after
// when the last shown word is not its last.
inline bool lineContinuesBefore(int firstWordNumber) { return firstWordNumber > 1; }
inline bool lineContinuesAfter(int lastWordNumber, int wordCount) { return lastWordNumber < wordCount; }

// The scroll offset that centres a box in the viewport, clamped to the scroll extent.
double centredScrollOffset(double viewport, double content, double boxStart, double boxWidth);

} // namespace sq::printed
