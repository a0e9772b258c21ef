#pragma once

#include <QtCore/QStringView>

namespace sq {

// A field's selection: the fixed end and the moving end (equal when collapsed), as UTF-16
// offsets.
struct TextSelectionEnds
{
    int anchor = 0;
    int cursor = 0;
    bool operator==(const TextSelectionEnds&) const = default;
};

enum class CaretUnit {
    Character, // one grapheme
    Word,      // to the next word boundary: the end of a word going forward, its start going back
    Line,      // to the edge of the line (given by the caller)
};

struct CaretMove
{
    CaretUnit unit = CaretUnit::Character;
    bool forward = true;  // towards the logical end of the text
    bool extend = false;  // keep the anchor (Shift) rather than collapse
};

// The selection after a logical move. Without extend a non-empty selection first collapses to
// its edge in the direction of the move; by character that is the whole move. lineEdge is
// the position of the line's edge in the direction of the move (for CaretUnit::Line).
TextSelectionEnds moveCaret(QStringView text, TextSelectionEnds selection, CaretMove move, int lineEdge = -1);

} // namespace sq
