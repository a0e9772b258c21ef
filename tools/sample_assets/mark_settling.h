#pragma once

#include "tools/sample_assets/glyph_shaper.h"
#include "tools/sample_assets/page_layout.h"

#include <QtCore/QSet>
#include <QtCore/QStringList>

namespace sq::sample_assets {

// What settling did over the book.
struct MarkSettling
{
    int wordContours = 0;
    int offBefore = 0;    // word contours the ink builder put off their word's line at first
    int offAfter = 0;     // and after the last round
    int movedGlyphs = 0;  // marks moved
    int rounds = 0;       // most rounds any page took
    double largestMove = 0; // page units
    int shiftedWords = 0;   // words moved sideways
    double largestShift = 0;
    int squashedWords = 0;  // words set shorter about their baseline or line centre
    double leastFactor = 1; // the most any was squashed: its heights' factor
    double seconds = 0;
    QStringList remaining; // the first contours still off, "page P contour C (word W of S:A)"
};

// The page's art as the ink builder reads it finds, for each word's contour, the line the
// word is set on, owned by the word's ayah. Where the text is dense, a high mark can come
// nearer to the descenders of the line above than to its own letters, and the builder then
// gives it the line above (a low mark, the line below). Each such mark (a glyph in `marks`)
// is moved towards its own letters, a step a round, pushing the marks between it and them
// along so that the stack tightens but never overlaps; the letters never move up or down. A
// glyph that cannot come nearer (a letter, or a mark on a tall letter) moves its word
// sideways away from the other line's ink nearest to it, and that ink's word the other way,
// within their lines' spare width (`WordSpreading`); such a mark whose word cannot move (it
// ends a justified line, or has no room left) moves sideways itself, over its word towards
// its middle, as far as a word may move and never onto another glyph of its word. Each page
// is built again after each round until every word contour lands, or nothing can move
// further, or rounds stop bringing contours home; the page keeps its best round. The words
// still off are then set shorter a step at a time (`WordSquashing`, down to 0.70 of their
// height), or the other line's word nearest them is, and their pages settle again; afterwards
// each squash is undone or eased as far as that puts no contour off. Pages are settled in parallel; the result depends on the
// layout alone (the squashed outlines are made between the parallel passes, in page order).
MarkSettling settleMarks(MushafLayout& layout, GlyphShaper& shaper, const QSet<quint32>& marks);

} // namespace sq::sample_assets
