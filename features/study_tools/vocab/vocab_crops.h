#pragma once

// The cut-outs of a printed page the round draws: a strip of lines around the asked word, and
// the page's whole text block. Page-normalised, as the page's word index gives its boxes.

#include "packages/mushaf_share/ink_map.h"

#include <QtCore/QList>

namespace sq {

class MushafWordIndex;
struct VocabItem;

// The union of the page's non-empty word boxes; the whole page when no word has one.
MushafInkRect vocabTextBlock(const MushafWordIndex& index);

// The ayah's lines on the page (five of them with the asked word on the third where the ayah
// takes more) and one line of context on either side where the page has one, over the text
// block's width. `words` are the item's positions in the index.
MushafInkRect vocabStripCrop(const MushafWordIndex& index, const VocabItem& item, const QList<int>& words);

// The text block with a margin.
MushafInkRect vocabPageCrop(const MushafWordIndex& index);

} // namespace sq
