/*
 * Draws a translucent wash over one ayah and animates its entrance through the item's opacity. The
 * input setters end in one function that compares old and new inputs, stores them, refreshes the
 * opacity and asks for a repaint only when the painted pixels would differ. Painting, bounds and
 * hit testing all start from the same merged line rectangles. The fade animation feeds the
 * ordinary progress setter, so its ticks take that same path.
 */
#include "features/quran/overlays/ayah_highlight_item.h"

#include "features/quran/overlays/ayah_ink_lines.h"
#include "features/quran/overlays/rounded_highlight_path.h"

#include <QtCore/QEasingCurve>
#include <QtGui/QPainter>

#include <algorithm>

namespace sq {

namespace {

// Two empty regions are equal. Otherwise the lists must share their storage, which is cheap to
// test; an equal list built separately counts as different and costs one extra repaint.
bool sameRegion(const std::optional<LibyanAyahRegion>& a, const std::optional<LibyanAyahRegion>& b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return a->surah == b->surah && a->ayah == b->ayah && a->regions.isSharedWith(b->regions);
}

} // namespace

AyahHighlightItem::AyahHighlightItem(QQuickItem* parent)
    : SparsePaintedItem(parent)
{
    setAntialiasing(true);
    setOpacity(fadeOpacity(m_inputs));
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    m_fade.setEasingCurve(QEasingCurve::OutCubic);
    m_fade.setDuration(260);
    connect(&m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setProgress(value.toDouble()); });
}

bool AyahHighlightItem::hitsLines(const QList<QRectF>& lines, QPointF point)
{
    for (const QRectF& line : lines) {
        const double c = line.center().y();
        const double reach = 0.875 * line.height();
        if (line.left() <= point.x() && point.x() < line.right() && c - reach <= point.y()
            && point.y() < c + reach)
            return true;
    }
    return false;
}

void AyahHighlightItem::paintWash(QPainter& painter, const Inputs& inputs)
{
    if (!inputs.region)
        return;
    const QList<QRectF> lines = mergedInkLineRectsForLibyanAyah(*inputs.region, inputs.pageRect, inputs.page);
    if (lines.isEmpty())
        return;
    QColor colour = inputs.colour;
    // Replaces the colour's own alpha rather than scaling it, and clamps because setAlphaF expects
    // 0 to 1. The defaults at full progress give 0.1 + 0.12 = 0.22.
    colour.setAlphaF(float(std::clamp(washAlpha(inputs.baseAlpha, inputs.peakAlpha, inputs.progress), 0.0, 1.0)));
    painter.fillPath(washPath(lines), colour);
}

// A left edge at 10.3 moves out to 9.3 and then down to 9; a right edge at 50.2 moves to 51.2 and
// then up to 52.
QRectF AyahHighlightItem::washBoundsOf(const LibyanAyahRegion& region, int page, const QRectF& pageRect)
{
    const QList<QRectF> lines = mergedInkLineRectsForLibyanAyah(region, pageRect, page);
    if (lines.isEmpty())
        return {};
    // A pixel of room past the outline for its antialiasing, on whole pixels so the pixels
    // keep their place.
    return QRectF(washPath(lines).boundingRect().adjusted(-1, -1, 1, 1).toAlignedRect());
}

QRectF AyahHighlightItem::washBounds(const QVariant& region, int page, const QRectF& pageRect) const
{
    // Null or a value of another type yields an empty rectangle instead of a default-made region.
    if (region.metaType() != QMetaType::fromType<LibyanAyahRegion>())
        return {};
    return washBoundsOf(region.value<LibyanAyahRegion>(), page, pageRect);
}

// An input added later that changes the painted pixels must be compared here too, or the old wash
// stays on screen.
bool AyahHighlightItem::shouldRepaint(const Inputs& before, const Inputs& after)
{
    return !sameRegion(before.region, after.region) || before.page != after.page
        || before.pageRect != after.pageRect || before.colour != after.colour
        || before.baseAlpha != after.baseAlpha || before.peakAlpha != after.peakAlpha;
}

double AyahHighlightItem::fadeOpacity(const Inputs& inputs)
{
    const double full = std::clamp(washAlpha(inputs.baseAlpha, inputs.peakAlpha, 1), 0.0, 1.0);
    if (full <= 0)
        return 1;
    return std::clamp(washAlpha(inputs.baseAlpha, inputs.peakAlpha, inputs.progress), 0.0, 1.0) / full;
}

void AyahHighlightItem::paint(QPainter* painter)
{
    // The wash is painted at its full entrance once; the entrance itself is the item's opacity.
    painter->setRenderHint(QPainter::Antialiasing);
    // Works on a copy, so the stored progress, which the opacity depends on, is left alone.
    Inputs full = m_inputs;
    full.progress = 1;
    paintWash(*painter, full);
}

// Ignores progress and opacity, so the ayah can be hit while its wash is still fading in.
bool AyahHighlightItem::hits(QPointF point) const
{
    if (!m_inputs.region)
        return false;
    return hitsLines(mergedInkLineRectsForLibyanAyah(*m_inputs.region, m_inputs.pageRect, m_inputs.page), point);
}

// The result tells the setter whether to emit its signal. QRectF compares approximately, so a page
// rectangle that differs only by rounding counts as unchanged.
template <class T>
bool AyahHighlightItem::setInput(T Inputs::*field, const T& value)
{
    if (m_inputs.*field == value)
        return false;
    Inputs next = m_inputs;
    next.*field = value;
    change(next);
    return true;
}

void AyahHighlightItem::change(const Inputs& next)
{
    // Has to be decided before the inputs are overwritten, or they would be compared with
    // themselves.
    const bool repaint = shouldRepaint(m_inputs, next);
    m_inputs = next;
    setOpacity(fadeOpacity(m_inputs));
    if (repaint) {
        ++m_repaintRequests;
        update();
    }
}

QVariant AyahHighlightItem::regionValue() const
{
    // A null pointer value reaches QML as null, where an invalid QVariant would arrive as
    // undefined.
    return m_inputs.region ? QVariant::fromValue(*m_inputs.region) : QVariant::fromValue(nullptr);
}

void AyahHighlightItem::setRegionValue(const QVariant& region)
{
    if (region.metaType() == QMetaType::fromType<LibyanAyahRegion>())
        setRegion(region.value<LibyanAyahRegion>());
    else
        setRegion(std::nullopt);
}

void AyahHighlightItem::setRegion(std::optional<LibyanAyahRegion> region)
{
    if (sameRegion(region, m_inputs.region))
        return;
    Inputs next = m_inputs;
    next.region = std::move(region);
    change(next);
    emit regionChanged();
}

void AyahHighlightItem::setPage(int page)
{
    if (setInput(&Inputs::page, page))
        emit pageChanged();
}

void AyahHighlightItem::setPageRect(const QRectF& rect)
{
    if (setInput(&Inputs::pageRect, rect))
        emit pageRectChanged();
}

void AyahHighlightItem::setProgress(double progress)
{
    if (setInput(&Inputs::progress, progress))
        emit progressChanged();
}

void AyahHighlightItem::setColour(const QColor& colour)
{
    if (setInput(&Inputs::colour, colour))
        emit colourChanged();
}

void AyahHighlightItem::setBaseAlpha(double alpha)
{
    if (setInput(&Inputs::baseAlpha, alpha))
        emit alphasChanged();
}

void AyahHighlightItem::setPeakAlpha(double alpha)
{
    if (setInput(&Inputs::peakAlpha, alpha))
        emit alphasChanged();
}

// Setting the current key again does nothing. An empty key stops the fade and leaves progress
// where it was.
void AyahHighlightItem::setFadeKey(const QString& key)
{
    if (key == m_fadeKey)
        return;
    m_fadeKey = key;
    emit fadeKeyChanged();
    // Starting an animation that is already running has no effect, so without this stop a new key
    // could not restart the fade.
    m_fade.stop();
    if (key.isEmpty())
        return;
    // Takes the wash back to its base alpha before the first tick, even when the last fade ended
    // at 1.
    setProgress(0);
    m_fade.start();
}

void AyahHighlightItem::setFadeDuration(int ms)
{
    if (ms == m_fade.duration())
        return;
    m_fade.setDuration(ms);
    emit fadeDurationChanged();
}

} // namespace sq
