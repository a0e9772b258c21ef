/*
 * Turns a page's contours into a picture of its crop. vocabInkPageRect places the whole page so
 * that the crop's corner falls on the canvas origin, and contours, words and rings are all
 * positioned through that rectangle. vocabInkPaths then sorts the visible contours into full and
 * faded runs. paintVocabInk lays faded ink first, then full ink, gold, tints and rings, so each
 * layer covers those before it.
 */
#include "features/study_tools/vocab/vocab_ink_painter.h"

#include <QtGui/QPainter>

#include <algorithm>

namespace sq {

// VocabInk skips its repaint when this returns true, so a new field that affects the drawing has
// to be compared here too.
bool VocabInkInputs::operator==(const VocabInkInputs& other) const
{
    return index == other.index && crop == other.crop && palette == other.palette && golden == other.golden
           && tints == other.tints && rings == other.rings && focus == other.focus && dim == other.dim;
}

double vocabInkAspect(const VocabInkInputs& inputs)
{
    if (!inputs.index || !inputs.index->inkMap())
        return 0;
    const QSizeF art = inputs.index->inkMap()->canvas;
    const double w = inputs.crop.width() * art.width();
    const double h = inputs.crop.height() * art.height();
    return w > 0 && h > 0 ? w / h : 0;
}

QSizeF vocabInkSize(double aspect, double width, double maxHeight)
{
    if (!(aspect > 0) || !(width > 0))
        return {};
    const double height = width / aspect;
    // A limit of 0 or less means none. Aspect 2.8125 at width 450 gives height 160; a limit of 100
    // gives 281.25 by 100.
    if (maxHeight > 0 && height > maxHeight)
        return {maxHeight * aspect, maxHeight};
    return {width, height};
}

QRectF vocabInkPageRect(const VocabInkInputs& inputs, QSizeF canvas)
{
    if (!inputs.index || !inputs.index->inkMap() || !(inputs.crop.width() > 0))
        return {};
    const QSizeF art = inputs.index->inkMap()->canvas;
    if (!(art.width() > 0))
        return {};
    // One scale, taken from the width, serves both axes, so the canvas should have the crop's
    // aspect. A crop from 0.05, half of 1000 wide, on a 400 canvas gives 0.8: the page is 800 wide
    // and starts at -40.
    const double s = canvas.width() / (inputs.crop.width() * art.width());
    return {-inputs.crop.left * art.width() * s, -inputs.crop.top * art.height() * s, art.width() * s,
            art.height() * s};
}

int VocabInkPaths::elements(const QList<QPainterPath>& runs)
{
    int n = 0;
    for (const QPainterPath& run : runs)
        n += run.elementCount();
    return n;
}

namespace {

// The runs of one ink and the box of the last one.
struct Runs
{
    QList<QPainterPath>& paths;
    MushafInkRect box{};

    QPainterPath& runFor(const MushafInkRect& b)
    {
        // Only the last run is tested, so the grouping depends on contour order; boxes that merely
        // touch count as meeting.
        const bool meets = !paths.isEmpty() && b.left <= box.right && b.right >= box.left && b.top <= box.bottom
                           && b.bottom >= box.top;
        if (!meets) {
            paths.append(QPainterPath());
            paths.last().setFillRule(Qt::OddEvenFill);
            box = b;
        } else {
            // The box grows to the union, so a later contour can join by meeting the gap between
            // earlier ones.
            box = {std::min(box.left, b.left), std::min(box.top, b.top), std::max(box.right, b.right),
                   std::max(box.bottom, b.bottom)};
        }
        // Points into the list, so it must be used before the next run is appended.
        return paths.last();
    }
};

} // namespace

VocabInkPaths vocabInkPaths(const VocabInkInputs& inputs, QSizeF canvas)
{
    VocabInkPaths paths;
    const QRectF page = vocabInkPageRect(inputs, canvas);
    if (page.isEmpty())
        return paths;
    const MushafPageInkMap& map = *inputs.index->inkMap();
    // With no focus the -1 is never compared, as the choice of ink tests for a focus first.
    const int focus = inputs.focus ? map.indexOfAyah(inputs.focus->first, inputs.focus->second) : -1;
    const double sx = page.width() / map.canvas.width();
    const double sy = page.height() / map.canvas.height();
    const MushafInkRect& crop = inputs.crop;
    Runs full{paths.full};
    Runs faded{paths.faded};
    for (const MushafInkContour& contour : map.contours) {
        const MushafInkRect& b = contour.bounds;
        // A contour partly inside is kept whole; the painter's clip trims it.
        if (!(b.right > crop.left && b.left < crop.right && b.bottom > crop.top && b.top < crop.bottom))
            continue;
        Runs& ink = !inputs.focus || contour.ayah == focus ? full : faded;
        map.appendContour(ink.runFor(b), contour, page.left(), page.top(), sx, sy);
    }
    return paths;
}

QRectF vocabRingRect(const MushafWordIndex& index, int word, const QRectF& pageRect)
{
    const MushafInkRect b = index.boundsOf(word);
    const QRectF box(pageRect.left() + b.left * pageRect.width(), pageRect.top() + b.top * pageRect.height(),
                     b.width() * pageRect.width(), b.height() * pageRect.height());
    // The 3 px floor holds for boxes under about 17 px high: 10 px grows by 3, 50 px by 9.
    const double grow = std::max(box.height() * 0.18, 3.0);
    return box.adjusted(-grow, -grow, grow, grow);
}

void paintVocabInk(QPainter& painter, QSizeF canvas, const VocabInkInputs& inputs)
{
    const QRectF page = vocabInkPageRect(inputs, canvas);
    // An empty page rectangle also covers a missing index, which is dereferenced below. Returning
    // before save keeps save and restore paired.
    if (page.isEmpty() || canvas.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Contours and rings can reach beyond the crop.
    painter.setClipRect(QRectF(QPointF(0, 0), canvas));
    const VocabInkPaths paths = vocabInkPaths(inputs, canvas);
    QColor ink = QColor::fromRgba(inputs.palette.ink());
    QColor faded = ink;
    // Dim scales the ink's own alpha, so opaque ink at 0.2 is drawn at 0.2 and half-transparent
    // ink at 0.1.
    faded.setAlphaF(float(ink.alphaF() * std::clamp(inputs.dim, 0.0, 1.0)));
    for (const QPainterPath& run : paths.faded)
        painter.fillPath(run, faded);
    for (const QPainterPath& run : paths.full)
        painter.fillPath(run, ink);
    const MushafWordIndex& index = *inputs.index;
    // Word positions come from the caller and may not fit this index; those outside it are
    // skipped.
    const auto valid = [&](int w) { return w >= 0 && w < index.size(); };
    QList<int> golden;
    for (const int w : inputs.golden)
        if (valid(w))
            golden.append(w);
    if (!golden.isEmpty())
        painter.fillPath(index.pathForWords(golden, page, {}, true), QColor::fromRgba(inputs.palette.accentColor()));
    // Filled one by one, so where a word is listed twice the later colour lies on top.
    for (const auto& [word, colour] : inputs.tints)
        if (valid(word))
            painter.fillPath(index.pathForWords({word}, page, {}, true), colour);
    for (const auto& [word, colour] : inputs.rings) {
        if (!valid(word))
            continue;
        const QRectF ring = vocabRingRect(index, word, page);
        // The word's own height as the corner radius; QPainterPath keeps it within half the box.
        const double h = index.boundsOf(word).height() * page.height();
        QPainterPath shape;
        shape.addRoundedRect(ring, h, h);
        QColor fill = colour;
        // A faint fill keeps the word readable beneath, while the outline takes the colour as
        // given.
        fill.setAlphaF(0.12f);
        painter.fillPath(shape, fill);
        painter.strokePath(shape, QPen(colour, 1.4));
    }
    painter.restore();
}

} // namespace sq
