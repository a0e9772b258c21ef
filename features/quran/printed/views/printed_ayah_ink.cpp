/*
 * Paints all the inked words of a printed ayah as one item. A change to the layout, colours or
 * marks calls refresh(), which waits for the polish step in a window and otherwise acts at once.
 * refreshNow() rebuilds the word list with wordsOf() and hands it to the paint gate only if it
 * would look different. paint() draws m_shown, a copy that catches up with m_words only when the
 * gate is not waiting.
 */
#include "features/quran/printed/views/printed_ayah_ink.h"

#include <QtGui/QPainter>

namespace sq {

namespace {

bool sameWords(const QList<PrintedAyahInk::Word>& a, const QList<PrintedAyahInk::Word>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Word numbers are left out of the comparison because they change nothing that is painted;
        // refreshNow() stores the new list either way, so inkOf() still finds the current numbers.
        if (a[i].at != b[i].at || PrintedWordItem::shouldRepaint(a[i].inputs, b[i].inputs))
            return false;
    }
    return true;
}

} // namespace

PrintedAyahInk::PrintedAyahInk(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

QList<PrintedAyahInk::Word> PrintedAyahInk::wordsOf(const PrintedAyahLayout& layout, const QColor& colour,
                                                    const QVariantList& inks, const QList<int>& marked,
                                                    const QColor& markColour)
{
    QList<Word> words;
    if (layout.mode() != PrintedAyahLayout::Printed)
        return words;
    int slot = 0;
    for (const PrintedAyahLayout::Item& item : layout.placed()) {
        if (item.kind != PrintedAyahLayout::Item::word)
            continue;
        // Counted for each word item, even one skipped just below for having no ink, so that
        // `inks` stays aligned: if the second of three words has no ink, the third still takes
        // inks[2].
        const int at = slot++;
        if (!item.index)
            continue;
        Word word;
        word.number = item.wordNumber;
        word.at = item.box.topLeft();
        word.inputs.index = item.index;
        word.inputs.word = item.position;
        word.inputs.base = item.base;
        word.inputs.baselineAt = layout.baselineAt();
        word.inputs.scale = layout.inkScale();
        const QColor given = at < inks.size() ? inks.at(at).value<QColor>() : QColor();
        if (given.isValid())
            word.inputs.colour = given;
        else if (markColour.isValid() && marked.contains(item.wordNumber))
            word.inputs.colour = markColour;
        else
            word.inputs.colour = colour;
        words.append(word);
    }
    return words;
}

void PrintedAyahInk::paint(QPainter* painter)
{
    // While the gate holds the words back, a repaint asked for by anything else (the item
    // resized, shown again) paints what showed before.
    if (!m_gate.waiting())
        m_shown = m_words;
    // Word boxes are measured from the rows' corner, which lies `bleed` pixels inside the item's
    // own corner.
    for (const Word& word : m_shown)
        PrintedWordItem::paintWord(*painter, word.inputs, word.at + QPointF(m_bleed, m_bleed));
}

QColor PrintedAyahInk::inkOf(int number) const
{
    for (const Word& word : m_words) {
        if (word.number == number)
            return word.inputs.colour;
    }
    return {};
}

void PrintedAyahInk::setLayout(PrintedAyahLayout* layout)
{
    if (layout == m_layout)
        return;
    // The old layout must be let go first, or its later changes would go on refreshing this item.
    disconnect(m_layoutChanges);
    m_layout = layout;
    if (layout)
        m_layoutChanges = connect(layout, &PrintedAyahLayout::layoutChanged, this, &PrintedAyahInk::refresh);
    refresh();
}

void PrintedAyahInk::setColor(const QColor& colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    refresh();
}

void PrintedAyahInk::setInks(const QVariantList& inks)
{
    if (inks == m_inks)
        return;
    m_inks = inks;
    refresh();
}

QVariantList PrintedAyahInk::markedWordsValue() const
{
    QVariantList out;
    for (const int word : m_marked)
        out.append(word);
    return out;
}

void PrintedAyahInk::setMarkedWordsValue(const QVariantList& words)
{
    QList<int> numbers;
    numbers.reserve(words.size());
    for (const QVariant& word : words)
        numbers.append(word.toInt());
    setMarkedWords(numbers);
}

void PrintedAyahInk::setMarkedWords(const QList<int>& words)
{
    if (words == m_marked)
        return;
    m_marked = words;
    refresh();
}

void PrintedAyahInk::setMarkColor(const QColor& colour)
{
    if (colour == m_markColour)
        return;
    m_markColour = colour;
    refresh();
}

void PrintedAyahInk::setBleed(double bleed)
{
    if (bleed == m_bleed)
        return;
    m_bleed = bleed;
    emit inputsChanged();
    // The bleed is not part of a Word, so sameWords() would see no change and refresh() would not
    // repaint; the repaint is asked for directly.
    update();
}

void PrintedAyahInk::refresh()
{
    if (window()) {
        // Several setters called before one polish all leave the same flag, and refreshNow() runs
        // once with their final values.
        m_refreshAgain = true;
        polish();
        return;
    }
    refreshNow();
}

void PrintedAyahInk::updatePolish()
{
    // Polishing can also be asked for by others, and without the flag each such pass would rebuild
    // the words.
    if (m_refreshAgain)
        refreshNow();
}

void PrintedAyahInk::refreshNow()
{
    // Cleared before inputsChanged is emitted: a handler that sets another property raises the
    // flag again, and clearing it later would lose that request.
    m_refreshAgain = false;
    // The layout is held by a QPointer, so one that has been destroyed reads as null and gives no
    // words.
    QList<Word> next = m_layout ? wordsOf(*m_layout, m_colour, m_inks, m_marked, m_markColour) : QList<Word>();
    const bool repaint = !sameWords(m_words, next);
    m_words = std::move(next);
    // Emitted even when nothing needs repainting, since the property that led here has changed;
    // m_words is already replaced, so inkedWords reads correctly.
    emit inputsChanged();
    if (repaint) {
        // The outlines are cut beside this thread until the frame paints them.
        QList<PrintedWordItem::Inputs> inputs;
        QList<QPointF> origins;
        inputs.reserve(m_words.size());
        origins.reserve(m_words.size());
        for (const Word& word : m_words) {
            inputs.append(word.inputs);
            origins.append(word.at + QPointF(m_bleed, m_bleed));
        }
        ++m_repaints;
        m_gate.repaint(inputs, origins);
    }
}

} // namespace sq
