/*
 * Works out which rectangle of a page to show, from the word boxes and line centres its index
 * holds. The text block gives both crops their left and right edges. The strip takes its top and
 * bottom from line centres instead, so its height follows whole lines and not the ink on them.
 */
#include "features/study_tools/vocab/vocab_crops.h"

#include "data/mushaf_words/mushaf_word_index.h"
#include "features/study_tools/vocab/vocab_item.h"

#include <algorithm>
#include <optional>

namespace sq {

MushafInkRect vocabTextBlock(const MushafWordIndex& index)
{
    std::optional<MushafInkRect> block;
    for (int i = 0; i < index.size(); ++i) {
        const MushafInkRect b = index.boundsOf(i);
        // Words without ink must not stretch the block; the negated tests also reject NaN edges.
        if (!(b.left < b.right) || !(b.top < b.bottom))
            continue;
        if (!block) {
            block = b;
            continue;
        }
        block->left = std::min(block->left, b.left);
        block->top = std::min(block->top, b.top);
        block->right = std::max(block->right, b.right);
        block->bottom = std::max(block->bottom, b.bottom);
    }
    return block.value_or(MushafInkRect{0, 0, 1, 1});
}

MushafInkRect vocabStripCrop(const MushafWordIndex& index, const VocabItem& item, const QList<int>& words)
{
    const MushafPageInkMap& map = *index.inkMap();
    // Stands in for the ayah's range when none of its words has a line.
    const int asked = words.isEmpty() ? 0 : index.lineOf(words.first());
    int first = asked;
    int last = asked;
    bool seen = false;
    for (const int w : index.wordsOfAyah(item.question.surah, item.question.ayah)) {
        const int line = index.lineOf(w);
        if (line < 0)
            continue;
        first = seen ? std::min(first, line) : line;
        last = seen ? std::max(last, line) : line;
        seen = true;
    }
    if (last - first + 1 > 5) {
        first = std::clamp(asked - 2, first, last - 4);
        last = first + 4;
    }
    const MushafInkRect block = vocabTextBlock(index);
    const int lines = int(map.lineCentres.size());
    const auto centre = [&](int line) { return lines > 0 ? map.lineCentres[std::clamp(line, 0, lines - 1)] : 0.5; };
    const double reach = 0.62 * map.linePitch;
    return {block.left - 0.025, centre(std::max(first - 1, 0)) - reach, block.right + 0.025,
            centre(std::min(last + 1, lines - 1)) + reach};
}

MushafInkRect vocabPageCrop(const MushafWordIndex& index)
{
    const MushafInkRect block = vocabTextBlock(index);
    return {block.left - 0.03, block.top - 0.02, block.right + 0.03, block.bottom + 0.02};
}

} // namespace sq
