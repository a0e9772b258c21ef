#pragma once

// A cut-out of one printed page drawn from its own glyph outlines: one ayah in full ink and the
// rest faded, chosen words filled in gold or in a colour of their own, others ringed. Paints
// into any QPainter, so the tests render it to an image.

#include "core/theme/mushaf_palette.h"
#include "data/mushaf_words/mushaf_word_index.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtGui/QColor>
#include <QtGui/QPainterPath>

#include <optional>

class QPainter;

namespace sq {

struct VocabInkInputs
{
    MushafWordIndexPtr index;
    MushafInkRect crop{0, 0, 1, 1};
    MushafPalette palette;
    QList<int> golden;
    // Word position → colour, drawn in this order.
    QList<QPair<int, QColor>> tints;
    QList<QPair<int, QColor>> rings;
    // (surah, ayah) in full ink, the rest faded; none: all in full ink.
    std::optional<QPair<int, int>> focus;
    double dim = 0.2;

    // The index as the very same object, everything else by value and order.
    bool operator==(const VocabInkInputs& other) const;
};

// Each ink in runs of neighbouring contours, a glyph with its holes in one run (even-odd):
// many small fills rasterise several times faster antialiased than one path over the strip.
struct VocabInkPaths
{
    QList<QPainterPath> full;
    QList<QPainterPath> faded;

    static int elements(const QList<QPainterPath>& runs);
};

// Width over height of the crop in the page's art; 0 when either is empty.
double vocabInkAspect(const VocabInkInputs& inputs);
// The drawing's size: `width` wide unless that makes it taller than `maxHeight` (then that tall).
QSizeF vocabInkSize(double aspect, double width, double maxHeight);
// Where the whole page lands on a canvas of `canvas` showing the crop.
QRectF vocabInkPageRect(const VocabInkInputs& inputs, QSizeF canvas);
// The contours meeting the crop (touching edges do not), split by the focus; a contour joins
// the run before it when their boxes meet.
VocabInkPaths vocabInkPaths(const VocabInkInputs& inputs, QSizeF canvas);
// The ring around a word: its box grown by a fifth of its height, by 3 px at least.
QRectF vocabRingRect(const MushafWordIndex& index, int word, const QRectF& pageRect);

void paintVocabInk(QPainter& painter, QSizeF canvas, const VocabInkInputs& inputs);

} // namespace sq
