/*
 * Cuts a block's text into the strings its view draws, again whenever the text or either end of
 * the focus changes. Each setter stores its value and goes through split(), which refills all the
 * pieces at once and then emits the one signal the properties share.
 */
#include "features/library/tafsir_block_pieces.h"

#include "core/platform/reduced_motion.h"
#include "features/library/tafsir_reader_data.h"

#include <algorithm>

namespace sq {

TafsirBlockSplit splitTafsirBlock(const QString& text, int focusStart, int focusEnd)
{
    TafsirBlockSplit split;
    // first() and sliced() need positions inside the text, so this test has to come before the
    // cuts.
    if (!tafsirFocusDrawn(text, focusStart, focusEnd)) {
        split.whole = text.trimmed();
        return split;
    }
    split.drawn = true;
    split.before = text.first(focusStart).trimmed();
    split.focus = text.sliced(focusStart, focusEnd - focusStart).trimmed();
    split.after = text.sliced(focusEnd).trimmed();
    return split;
}

void TafsirBlockPieces::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    split();
}

void TafsirBlockPieces::setFocusStart(int start)
{
    if (start == m_start)
        return;
    // Start and end arrive one at a time, so split() can meet a new start beside the old end.
    m_start = start;
    split();
}

void TafsirBlockPieces::setFocusEnd(int end)
{
    if (end == m_end)
        return;
    m_end = end;
    split();
}

double TafsirBlockPieces::revealOffset(double boxTop, double topInset, double minOffset, double maxOffset)
{
    // std::clamp is undefined when its upper bound is below the lower, so a smaller maxOffset is
    // raised to minOffset. A box at 500 under an inset of 80 gives 408, or 300 when the offsets
    // end at 300.
    return std::clamp(boxTop - topInset - 12.0, minOffset, std::max(minOffset, maxOffset));
}

bool TafsirBlockPieces::reducedMotion()
{
    return ReducedMotion::enabled();
}

void TafsirBlockPieces::split()
{
    m_split = splitTafsirBlock(m_text, m_start, m_end);
    emit inputsChanged();
}

} // namespace sq
