/*
 * Paints single words and ayah roundels from the page's ink. Each item keeps one Inputs value; a
 * setter changes a copy of it and passes it to apply, which stores it, signals, and asks for a
 * repaint only when shouldRepaint finds a difference. The later paint call hands the stored inputs
 * to a static painter, with the bleed as the box's origin. Words come from the shared
 * PrintedWordPaths store, as a finished picture if one fits and else as an outline, and
 * prepareWords fills that store ahead with matching requests. Roundels are drawn straight from the
 * ink map.
 */
#include "features/quran/printed/views/printed_word_item.h"

#include "features/quran/printed/views/printed_row_geometry.h"
#include "features/quran/printed/views/printed_word_paths.h"

#include <QtCore/QSet>
#include <QtGui/QPainter>

namespace sq {

namespace {

MushafWordIndexPtr wordIndexFrom(const QVariant& value)
{
    // A value of another type, or none, becomes a null index, which the painters take as nothing
    // to draw.
    return value.canConvert<MushafWordIndexPtr>() ? value.value<MushafWordIndexPtr>() : MushafWordIndexPtr();
}

} // namespace

PrintedWordItem::PrintedWordItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

QRectF PrintedWordItem::pageRectFor(const Inputs& in)
{
    if (!in.index || !in.index->inkMap())
        return {};
    double anchorLeft = in.anchor.left();
    // A rectangle without width or height counts as empty, so an anchor with only its left edge
    // set falls back to the word's own bounds.
    if (in.anchor.isEmpty()) {
        if (in.word < 0 || in.word >= in.index->size())
            return {};
        anchorLeft = in.index->boundsOf(in.word).left;
    }
    const double sx = in.horizontalScale > 0 ? in.horizontalScale : in.scale;
    // With baselineAt from baselineAtFor and scale from rowScale, the page height cancels out:
    // size 50 puts the baseline 225.92 × 50 ÷ 353 = 32 pixels below the box's top.
    return printed::printedPageRect(in.index->inkMap()->canvas, anchorLeft, in.base, in.baselineAt, sx, in.scale);
}

QPainterPath PrintedWordItem::wordPath(const Inputs& in)
{
    // Written as !(scale > 0) so that NaN is turned away along with zero and negative scales.
    if (!in.index || in.word < 0 || in.word >= in.index->size() || !(in.scale > 0))
        return {};
    const QRectF page = pageRectFor(in);
    if (page.isEmpty())
        return {};
    const QSet<int> skip(in.skip.begin(), in.skip.end());
    // Cut directly from the index, bypassing the shared store, with the page's offset already in
    // the outline.
    return in.index->pathForWords({in.word}, page, skip);
}

void PrintedWordItem::paintWord(QPainter& painter, const Inputs& in, QPointF origin)
{
    if (!in.index || !(in.scale > 0))
        return;
    const QRectF page = pageRectFor(in);
    // A fill made ahead for this very device pixel is copied as it is.
    const QTransform device = painter.deviceTransform();
    // A picture is filled at one scale, so it fits only a painter that moves and scales evenly.
    // Rotated, sheared, mirrored or unevenly stretched painting goes on to the outline.
    if (device.type() <= QTransform::TxScale && device.m11() == device.m22() && device.m11() > 0) {
        // The store keys a fill by the fraction of a pixel at which the page starts and adds the
        // whole pixels back. A page at x = 12.25 is looked up under 0.25; if its ink starts 3
        // pixels in, the picture's corner is kept as 2 and returned as 14.
        const PrintedWordPaths::Request request{in.index,  in.word, page.size(), in.skip, in.colour,
                                                device.map(origin + page.topLeft()), device.m11()};
        if (const std::optional<PrintedWordPaths::Fill> fill = PrintedWordPaths::shared().fill(request)) {
            painter.save();
            // The fill's place is already in device pixels; leaving the painter's transform on
            // would move and scale it a second time.
            painter.resetTransform();
            painter.drawImage(fill->topLeft, fill->picture);
            painter.restore();
            return;
        }
    }
    // The outline kept with the page's top left at the origin, moved to where the page lies.
    const QPainterPath path = PrintedWordPaths::shared().path(in.index, in.word, page.size(), in.skip);
    if (path.isEmpty())
        return;
    painter.save();
    // The stored outline knows nothing of its place on screen, so one entry serves the same word
    // wherever it is painted at this page size.
    painter.translate(origin + page.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, in.colour);
    painter.restore();
}

QList<PrintedWordPaths::Request> PrintedWordItem::requestsFor(const QList<Inputs>& words, const QList<QPointF>& origins,
                                                              double deviceScale)
{
    QList<PrintedWordPaths::Request> requests;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const Inputs& in = words[i];
        // Skipped words leave no gap, so positions in the result need not match positions in
        // `words`.
        if (!in.index || !(in.scale > 0))
            continue;
        const QRectF page = pageRectFor(in);
        PrintedWordPaths::Request request{in.index, in.word, page.size(), in.skip};
        // A word without an origin still gets a request, for its outline alone.
        if (i < origins.size() && deviceScale > 0) {
            request.colour = in.colour;
            // Has to agree with the point paintWord maps, at least in its fraction of a pixel, or
            // the fill is not found. At scale 2, 5.125 maps to 10.25; painting 3 whole device
            // pixels further on, at 13.25, still finds it.
            request.at = QTransform::fromScale(deviceScale, deviceScale).map(origins[i] + page.topLeft());
            request.scale = deviceScale;
        }
        requests.append(request);
    }
    return requests;
}

void PrintedWordItem::prepareWords(const QList<Inputs>& words, const QList<QPointF>& origins, double deviceScale)
{
    // Returns without waiting. The store's worker starts from the last word while painting starts
    // from the first, so give the words in painting order.
    PrintedWordPaths::shared().prepare(requestsFor(words, origins, deviceScale));
}

bool PrintedWordItem::shouldRepaint(const Inputs& a, const Inputs& b)
{
    return a.index != b.index || a.word != b.word || a.colour != b.colour || a.scale != b.scale ||
           a.horizontalScale != b.horizontalScale || a.base != b.base || a.baselineAt != b.baselineAt ||
           a.skip.size() != b.skip.size() || a.anchor != b.anchor;
}

void PrintedWordItem::paint(QPainter* painter)
{
    // The box begins `bleed` pixels inside the item on both axes. Nothing here sizes the item, so
    // whoever places it must allow for that margin.
    paintWord(*painter, m_inputs, QPointF(m_bleed, m_bleed));
}

void PrintedWordItem::apply(const Inputs& next)
{
    // Compared before m_inputs is overwritten; afterwards the two would always be equal and
    // nothing would repaint.
    const bool repaint = shouldRepaint(m_inputs, next);
    m_inputs = next;
    // Every property shares this signal, so a change to one also re-evaluates bindings on the
    // others.
    emit inputsChanged();
    if (repaint) {
        // Counts requests, not paints: several updates before a frame may end in a single paint
        // call.
        ++m_repaints;
        update();
    }
}

QVariant PrintedWordItem::wordIndexValue() const
{
    return m_inputs.index ? QVariant::fromValue(m_inputs.index) : QVariant();
}

void PrintedWordItem::setWordIndexValue(const QVariant& value)
{
    Inputs next = m_inputs;
    next.index = wordIndexFrom(value);
    if (next.index != m_inputs.index)
        apply(next);
}

// Serves both item classes, relying on each having m_inputs, Inputs and apply under those names.
// Setting an equal value returns before the signal, which keeps two-way bindings from going round
// forever. `Type` is the parameter type and must match the declaration in the header.
#define SQ_PRINTED_SETTER(Class, name, field, Type)                                                                   \
    void Class::name(Type value)                                                                                      \
    {                                                                                                                 \
        if (m_inputs.field == value)                                                                                  \
            return;                                                                                                   \
        Inputs next = m_inputs;                                                                                       \
        next.field = value;                                                                                           \
        apply(next);                                                                                                  \
    }

SQ_PRINTED_SETTER(PrintedWordItem, setWord, word, int)
SQ_PRINTED_SETTER(PrintedWordItem, setBase, base, double)
SQ_PRINTED_SETTER(PrintedWordItem, setBaselineAt, baselineAt, double)
SQ_PRINTED_SETTER(PrintedWordItem, setInkScale, scale, double)
SQ_PRINTED_SETTER(PrintedWordItem, setHorizontalScale, horizontalScale, double)
SQ_PRINTED_SETTER(PrintedWordItem, setColor, colour, const QColor&)
SQ_PRINTED_SETTER(PrintedWordItem, setSkip, skip, const QList<int>&)
SQ_PRINTED_SETTER(PrintedWordItem, setAnchor, anchor, const QRectF&)

void PrintedWordItem::setBleed(double bleed)
{
    if (m_bleed == bleed)
        return;
    m_bleed = bleed;
    emit inputsChanged();
    // The bleed moves the painting origin but is not part of Inputs, so shouldRepaint cannot
    // notice it and the repaint is asked for here, outside the m_repaints count.
    update();
}

PrintedRoundelItem::PrintedRoundelItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PrintedRoundelItem::paintRoundel(QPainter& painter, const Inputs& in, QPointF origin)
{
    if (!in.map || in.ayah < 0 || !(in.scale > 0))
        return;
    const QRectF page = printed::printedPageRect(in.map->canvas, in.left, in.base, in.baselineAt, in.scale);
    painter.save();
    // Only the origin is applied, since the paths are built in `page`, which already carries its
    // offset from the box. Adding the page's top left, as paintWord does, would shift them twice.
    painter.translate(origin);
    painter.setRenderHint(QPainter::Antialiasing);
    // Order matters: each later fill covers the ones before it, so the digits stay on top.
    painter.fillPath(in.map->roundelPath(in.ayah, page, true), in.gold);
    painter.fillPath(in.map->roundelPath(in.ayah, page, false), in.pieces);
    const QPainterPath digits = in.map->roundelDigits(in.ayah, page);
    if (!digits.isEmpty())
        painter.fillPath(digits, in.digits);
    painter.restore();
}

bool PrintedRoundelItem::shouldRepaint(const Inputs& a, const Inputs& b)
{
    return a.map != b.map || a.ayah != b.ayah || a.scale != b.scale || a.base != b.base ||
           a.baselineAt != b.baselineAt || a.left != b.left || a.gold != b.gold || a.pieces != b.pieces ||
           a.digits != b.digits;
}

void PrintedRoundelItem::paint(QPainter* painter)
{
    paintRoundel(*painter, m_inputs, QPointF(m_bleed, m_bleed));
}

void PrintedRoundelItem::apply(const Inputs& next)
{
    const bool repaint = shouldRepaint(m_inputs, next);
    m_inputs = next;
    emit inputsChanged();
    if (repaint) {
        ++m_repaints;
        update();
    }
}

void PrintedRoundelItem::setWordIndexValue(const QVariant& value)
{
    // Kept as given for reading back, because Inputs holds only the ink map taken from it.
    m_index = value;
    const MushafWordIndexPtr index = wordIndexFrom(value);
    Inputs next = m_inputs;
    next.map = index ? index->inkMap() : nullptr;
    // Called even when the map is unchanged: two indexes may share a map, and then the property
    // has changed and must signal, though no repaint is needed.
    apply(next);
}

SQ_PRINTED_SETTER(PrintedRoundelItem, setAyahPosition, ayah, int)
SQ_PRINTED_SETTER(PrintedRoundelItem, setLeft, left, double)
SQ_PRINTED_SETTER(PrintedRoundelItem, setBase, base, double)
SQ_PRINTED_SETTER(PrintedRoundelItem, setBaselineAt, baselineAt, double)
SQ_PRINTED_SETTER(PrintedRoundelItem, setInkScale, scale, double)
SQ_PRINTED_SETTER(PrintedRoundelItem, setGoldColor, gold, const QColor&)
SQ_PRINTED_SETTER(PrintedRoundelItem, setPieceColor, pieces, const QColor&)
SQ_PRINTED_SETTER(PrintedRoundelItem, setDigitColor, digits, const QColor&)

#undef SQ_PRINTED_SETTER

void PrintedRoundelItem::setBleed(double bleed)
{
    if (m_bleed == bleed)
        return;
    m_bleed = bleed;
    emit inputsChanged();
    update();
}

} // namespace sq
