/*
 * Paints the ayahs of a range on one page as a single translucent shape. Lines from all regions
 * are collected, stretched and turned into one path, which is filled once. Setters for plain
 * values share setInput, while the region list has its own check by identity; both pass an edited
 * copy to change(), which stores it and requests the repaint. Signals are emitted after the value
 * is stored.
 */
#include "features/quran/overlays/ayah_range_highlight_item.h"

#include "features/quran/overlays/ayah_ink_lines.h"
#include "features/quran/overlays/rounded_highlight_path.h"

#include <QtGui/QPainter>

#include <algorithm>

namespace sq {

AyahRangeHighlightItem::AyahRangeHighlightItem(QQuickItem* parent)
    : SparsePaintedItem(parent)
{
    setAntialiasing(true);
}

void AyahRangeHighlightItem::paintWash(QPainter& painter, const Inputs& inputs)
{
    // The negated comparison turns away NaN as well as zero and negative opacity.
    if (inputs.regions.isEmpty() || !(inputs.opacity > 0))
        return;
    QList<QRectF> stretched;
    for (const LibyanAyahRegion& region : inputs.regions) {
        // A region with no text on this page adds no lines, so a range may run over several pages.
        for (const QRectF& line : mergedInkLineRectsForLibyanAyah(region, inputs.pageRect, inputs.page))
            stretched.append(stretchRectVertically(line, kWashStretch));
    }
    // One call takes the lines of all regions; a call per region would give separate outlines that
    // could not fuse.
    const QPainterPath path = roundedHighlightPath(stretched, 0.5);
    if (path.isEmpty())
        return;
    QColor colour = inputs.colour;
    // Opacity 0.5 gives an alpha of 0.07, and values above 1 stay at 0.14. The input colour's own
    // alpha is replaced.
    colour.setAlphaF(float(kWashAlpha * std::min(inputs.opacity, 1.0)));
    painter.fillPath(path, colour);
}

bool AyahRangeHighlightItem::shouldRepaint(const Inputs& before, const Inputs& after)
{
    // Each field of Inputs must be compared here; one left out would be stored and signalled
    // without a repaint.
    return before.page != after.page || before.pageRect != after.pageRect || before.colour != after.colour
        || before.opacity != after.opacity || !before.regions.isSharedWith(after.regions);
}

void AyahRangeHighlightItem::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    paintWash(*painter, m_inputs);
}

// Returns whether the value changed, which tells the setter to emit its signal. Regions do not
// pass through here, since == would compare the lists by content.
template <class T>
bool AyahRangeHighlightItem::setInput(T Inputs::*field, const T& value)
{
    if (m_inputs.*field == value)
        return false;
    Inputs next = m_inputs;
    next.*field = value;
    change(std::move(next));
    return true;
}

void AyahRangeHighlightItem::change(Inputs next)
{
    const bool repaint = shouldRepaint(m_inputs, next);
    m_inputs = std::move(next);
    if (repaint) {
        ++m_repaintRequests;
        update();
    }
}

QList<LibyanAyahRegion> ayahRegionsFromValue(const QVariant& value)
{
    // Types must match exactly, with no conversion, so a plain script array gives an empty list.
    if (value.metaType() == QMetaType::fromType<AyahRegionList>())
        return value.value<AyahRegionList>().regions;
    if (value.metaType() == QMetaType::fromType<QList<LibyanAyahRegion>>())
        return value.value<QList<LibyanAyahRegion>>();
    return {};
}

void AyahRangeHighlightItem::setRegionsValue(const QVariant& regions)
{
    setRegions(ayahRegionsFromValue(regions));
}

void AyahRangeHighlightItem::setRegions(const QList<LibyanAyahRegion>& regions)
{
    if (regions.isSharedWith(m_inputs.regions))
        return;
    Inputs next = m_inputs;
    next.regions = regions;
    change(std::move(next));
    emit regionsChanged();
}

void AyahRangeHighlightItem::setPage(int page)
{
    if (setInput(&Inputs::page, page))
        emit pageChanged();
}

void AyahRangeHighlightItem::setPageRect(const QRectF& rect)
{
    if (setInput(&Inputs::pageRect, rect))
        emit pageRectChanged();
}

void AyahRangeHighlightItem::setWashOpacity(double opacity)
{
    // The opacity is stored unclamped, so 1.5 reads back as 1.5; the limit applies only when
    // painting.
    if (setInput(&Inputs::opacity, opacity))
        emit washOpacityChanged();
}

void AyahRangeHighlightItem::setColour(const QColor& colour)
{
    if (setInput(&Inputs::colour, colour))
        emit colourChanged();
}

} // namespace sq
