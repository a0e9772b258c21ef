#pragma once

// The ayah of a card, drawn into the card's text area: cut from the printed page (the
// passage's contours of the page's ink map, grouped by printed line and laid out again:
// scaled together, centred, spread apart where the area leaves room, a soft halo under them
// on a photo, and the page's own roundel around each ayah number), or typeset in the Quran
// font, fitted to the area, where the ink cannot serve. Also the card shape a passage's
// printed lines suggest.
//
// Page ink maps may come from a page patch: a contour whose range leaves the path text, or an
// ayah index outside the keys, is skipped, never read past an end.

#include "packages/mushaf_share/card_options.h"
#include "packages/mushaf_share/card_subject.h"
#include "packages/mushaf_share/ink_map.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QRectF>
#include <QtGui/QColor>

#include <optional>

class QPainter;

namespace sq {

// Line index → the union of the normalised bounds of the chosen ayahs' contours on it (any
// kind), in ascending line order. Contours on no line, or whose range leaves the path text,
// are left out.
QMap<int, MushafInkRect> cardLineBounds(const MushafPageInkMap& map, const QList<int>& ayahIndices);

// Where each printed line goes in the area: (x, y) in page units is drawn at
// (x · scale + dx, y · scale + dy).
struct CardInkLine
{
    int line = 0;
    MushafInkRect bounds;
    double dx = 0;
    double dy = 0;
};

struct CardInkLayout
{
    double scale = 0; // card units per page unit
    double gap = 0;   // added between neighbouring lines, card units
    QList<CardInkLine> lines;
    bool isEmpty() const { return lines.isEmpty(); }
};

// The widest line takes `textScale` of the area's width unless the block would then pass 95 %
// of its height; lines are spread by what is left of 86 % of the height, at most half a line
// pitch each; lines at least a quarter as wide as the widest are centred, a narrower one keeps
// the offset of the nearest centred line (the lower line on a tie). Empty when there is no
// ink to lay out.
CardInkLayout layoutCardInk(const MushafPageInkMap& map, const QList<int>& ayahIndices, const QRectF& area,
                            double textScale);

// Square unless the passage has three lines or more and its widest line is at most 3.4 times
// the block's height; a story is never suggested.
MushafCardShape suggestMushafCardShape(const MushafPageInkMap& map, const QList<int>& ayahIndices);
// Square for a typeset subject or one without a map.
MushafCardShape suggestedMushafCardShape(const MushafCardSubject& subject);

struct CardInkColours
{
    QColor ink;
    QColor accent;
    std::optional<QColor> halo;
};

// The ayah into the area: the ink drawing for an ink card, else the typeset text (nothing for a
// blank text).
void paintCardAyah(QPainter& painter, const QRectF& area, const MushafCardSubject& subject,
                   const MushafCardOptions& options, const CardInkColours& colours);

// The typeset text's font size: the largest (by 16 rounds of bisection between 0.01 and 0.2 of
// the area's width) whose layout fits the area's height, times `textScale` clamped to 0.2..1.
// Fits are cached by text and area.
double fitCardTextSize(const QString& text, const QRectF& area, double textScale);
// The text's height laid out at a font size within 0.94 of the area's width, line height 1.9.
double cardTextHeight(const QString& text, double width, double fontSize);

} // namespace sq
