/*
 * Keeps one set of inputs (word index, words, image rectangle, colour) and fills the selected
 * words' contours from it. The selection's changes and the property setters each copy the current
 * inputs, alter their part and pass the copy to take(), which drops it if nothing differs and
 * otherwise stores it, signals and schedules a paint. The drawing itself is a static function that
 * depends only on the inputs it is given.
 */
#include "features/quran/reader/selected_word_ink_painter.h"

#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "features/quran/reader/leaf_selection.h"

#include <QtGui/QPainter>

namespace sq {

SelectedWordInkPainter::SelectedWordInkPainter(QQuickItem* parent)
    : SparsePaintedItem(parent)
{
    setAntialiasing(true);
    // Starts with the light palette's ink, so dark() is false until a colour is set.
    m_inputs.colour = colourFor(false);
}

bool SelectedWordInkPainter::needsRepaint(const Inputs& before, const Inputs& after)
{
    return before.index != after.index || before.imageRect != after.imageRect || before.colour != after.colour
        || before.words != after.words;
}

void SelectedWordInkPainter::paint(QPainter* painter, const Inputs& inputs)
{
    if (!inputs.index || inputs.words.isEmpty() || inputs.imageRect.isEmpty())
        return;
    // An exception must not leave paint(), which Qt calls while rendering, so it ends here as a
    // log line.
    try {
        const QPainterPath path = inputs.index->pathForWords(inputs.words, inputs.imageRect, {}, true);
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->fillPath(path, inputs.colour);
    } catch (...) {
        // A word list from another index: nothing is drawn.
        debugLog(QStringLiteral("[MushafReader] "),
                 QStringLiteral("selected words: %1").arg(exceptionText(std::current_exception())));
    }
}

void SelectedWordInkPainter::setSelection(LeafSelection* selection)
{
    if (selection == m_selection)
        return;
    // The old selection must be cut off first, or its later changes would still run the lambda,
    // which reads whichever selection m_selection then holds.
    disconnect(m_sub);
    m_selection = selection;
    if (m_selection) {
        m_sub = connect(m_selection, &LeafSelection::changed, this, [this] {
            Inputs next = m_inputs;
            next.index = m_selection->wordIndex();
            next.words = m_selection->selectedWords();
            take(std::move(next));
        });
    }
    // The signal reports only later changes, so the current words are taken now; a null selection
    // clears both index and words.
    Inputs next = m_inputs;
    next.index = m_selection ? m_selection->wordIndex() : nullptr;
    next.words = m_selection ? m_selection->selectedWords() : QList<int>();
    take(std::move(next));
}

void SelectedWordInkPainter::setImageRect(QRectF rect)
{
    Inputs next = m_inputs;
    next.imageRect = rect;
    take(std::move(next));
}

void SelectedWordInkPainter::setColour(QColor colour)
{
    Inputs next = m_inputs;
    next.colour = colour;
    take(std::move(next));
}

void SelectedWordInkPainter::take(Inputs next)
{
    if (!needsRepaint(m_inputs, next))
        return;
    // Stored before the signal, so that handlers reading the properties get the new values.
    m_inputs = std::move(next);
    emit inputsChanged();
    update();
}

void SelectedWordInkPainter::paint(QPainter* painter)
{
    // Counts calls, including those where the static paint returns early and draws nothing.
    ++m_paints;
    paint(painter, m_inputs);
}

} // namespace sq
