/*
 * Works out where a selection lands after one logical caret move by grapheme, word or line.
 * moveCaret clamps both ends into the text, collapses the selection first when the move does not
 * extend it, then takes the target from a boundary helper or from the caller's line edge. No state
 * is kept between calls.
 */
#include "core/rtl_keys/text_caret_moves.h"

#include <QtCore/QString>
#include <QtCore/QTextBoundaryFinder>

#include <algorithm>

namespace sq {

namespace {

int nextGrapheme(const QString& text, int pos, bool forward)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(pos);
    const qsizetype next = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
    // The finder answers -1 when no boundary is left that way, so a caret already at an end of the
    // text stays there.
    if (next < 0)
        return forward ? int(text.size()) : 0;
    return int(next);
}

int nextWordBoundary(const QString& text, int pos, bool forward)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(pos);
    const auto wanted = forward ? QTextBoundaryFinder::EndOfItem : QTextBoundaryFinder::StartOfItem;
    for (;;) {
        const qsizetype next = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
        if (next < 0)
            return forward ? int(text.size()) : 0;
        // Boundaries of the other kind are passed over: in "ab cd", going forward from 2 skips 3,
        // where a word only starts, and stops at 5.
        if (finder.boundaryReasons() & wanted)
            return int(next);
    }
}

} // namespace

TextSelectionEnds moveCaret(QStringView view, TextSelectionEnds selection, CaretMove move, int lineEdge)
{
    const QString text = view.toString();
    const int length = int(text.size());
    auto clamp = [length](int p) { return std::clamp(p, 0, length); };
    int anchor = clamp(selection.anchor);
    int cursor = clamp(selection.cursor);

    if (!move.extend && anchor != cursor) {
        const int edge = move.forward ? std::max(anchor, cursor) : std::min(anchor, cursor);
        if (move.unit == CaretUnit::Character)
            return {edge, edge};
        // Word and line moves carry on from the collapsed edge: with 2..5 selected, a forward word
        // move searches from 5.
        anchor = cursor = edge;
    }

    int target = cursor;
    switch (move.unit) {
    case CaretUnit::Character:
        target = nextGrapheme(text, cursor, move.forward);
        break;
    case CaretUnit::Word:
        target = nextWordBoundary(text, cursor, move.forward);
        break;
    case CaretUnit::Line:
        // A negative lineEdge means none was given, and the whole text then counts as one line.
        target = lineEdge >= 0 ? clamp(lineEdge) : (move.forward ? length : 0);
        break;
    }
    if (move.extend)
        return {anchor, target};
    return {target, target};
}

} // namespace sq
