/*
 * Draws chosen words of a page as one filled path scaled to the item. Each setter copies the
 * current inputs, changes one and hands them to replace(), which stores them and asks for a
 * repaint only on a real change. paint() rebuilds the path from the stored inputs each time.
 */
#include "features/quran/word_study/printed_word_painter.h"

#include <QtGui/QPainter>

#include <algorithm>


namespace sq {

PrintedWordPainter::PrintedWordPainter(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

QPainterPath PrintedWordPainter::wordsPath(const Inputs& inputs, QSizeF canvas)
{
    if (!inputs.index || inputs.words.isEmpty() || !inputs.index->inkMap())
        return {};
    double left = 0, top = 0, right = 0, bottom = 0;
    bool first = true;
    for (const int w : inputs.words) {
        // One position outside the index empties the whole drawing, not just that word.
        if (w < 0 || w >= inputs.index->size())
            return {};
        const MushafInkRect b = inputs.index->boundsOf(w);
        // The union starts from the first box, as starting from zeros would stretch it to the
        // page's corner.
        if (first) {
            left = b.left, top = b.top, right = b.right, bottom = b.bottom;
            first = false;
        } else {
            left = std::min(left, b.left);
            top = std::min(top, b.top);
            right = std::max(right, b.right);
            bottom = std::max(bottom, b.bottom);
        }
    }
    // Written as negated comparisons so that NaN is rejected too.
    if (!(right - left > 0) || !(bottom - top > 0))
        return {};
    const QSizeF art = inputs.index->inkMap()->canvas;
    const double W = (right - left) * art.width();
    const double H = (bottom - top) * art.height();
    if (!(W > 0) || !(H > 0) || canvas.isEmpty())
        return {};
    const double s = std::min(canvas.width() / W, canvas.height() / H);
    // Places the whole page so that the union lands centred. For a 200 × 100 item, a 1000 × 1000
    // page and a union of 0.4–0.6 by 0.2–0.25, s is 1 and the page starts at (-400, -175), putting
    // the words at x 0–200, y 25–75.
    const QRectF page((canvas.width() - W * s) / 2 - left * art.width() * s,
                      (canvas.height() - H * s) / 2 - top * art.height() * s, art.width() * s, art.height() * s);
    return inputs.index->pathForWords(inputs.words, page);
}

bool PrintedWordPainter::shouldRepaint(const Inputs& before, const Inputs& after)
{
    return !(before.index == after.index && before.colour == after.colour && before.words == after.words);
}

void PrintedWordPainter::paint(QPainter* painter)
{
    const QPainterPath path = wordsPath(m_inputs, size());
    if (path.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, m_inputs.colour);
}

QVariant PrintedWordPainter::wordIndexValue() const
{
    return m_inputs.index ? QVariant::fromValue(m_inputs.index) : QVariant();
}

void PrintedWordPainter::setWordIndexValue(const QVariant& value)
{
    Inputs next = m_inputs;
    // A value of another type converts to a null index, which clears the drawing.
    next.index = value.value<MushafWordIndexPtr>();
    replace(std::move(next));
}

void PrintedWordPainter::setWords(const QList<int>& words)
{
    Inputs next = m_inputs;
    next.words = words;
    replace(std::move(next));
}

void PrintedWordPainter::setColor(const QColor& colour)
{
    Inputs next = m_inputs;
    next.colour = colour;
    replace(std::move(next));
}

void PrintedWordPainter::replace(Inputs next)
{
    if (!shouldRepaint(m_inputs, next))
        return;
    m_inputs = std::move(next);
    emit inputsChanged();
    update();
}

} // namespace sq
