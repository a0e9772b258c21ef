/*
 * Draws a faint radial glow over the text lines of one ayah, centred at the pointer. Each setter
 * compares its new value with the shared input record, stores it if it differs, asks for a repaint
 * and then emits its signal, so handlers read the new value. The later paint hands that record to
 * a static function that rebuilds line rectangles, gradient and outline from it. No geometry is
 * kept between paints.
 */
#include "features/quran/overlays/ayah_hover_glow_item.h"

#include "features/quran/overlays/ayah_ink_lines.h"
#include "features/quran/overlays/rounded_highlight_path.h"

#include <QtGui/QPainter>
#include <QtGui/QRadialGradient>

#include <algorithm>

namespace sq {

AyahHoverGlowItem::AyahHoverGlowItem(QQuickItem* parent)
    : SparsePaintedItem(parent)
{
    setAntialiasing(true);
}

std::optional<AyahHoverGlowItem::GlowAlphas> AyahHoverGlowItem::glowAlphas(double strength)
{
    // Written as a negated comparison so that NaN also yields no glow.
    if (!(strength > 0.01))
        return std::nullopt;
    const double s = std::min(strength, 1.0);
    // Strength 0.5 gives 0.045 at the centre and 0.02 at the rim; anything above 1 stays at 0.09
    // and 0.04.
    return GlowAlphas{0.09 * s, 0.04 * s};
}

double AyahHoverGlowItem::glowRadius(const QRectF& bounds)
{
    // Bounds 400 wide and 50 high give max(50, 220) = 220.
    const double r = std::max(bounds.height(), 0.55 * bounds.width());
    return r > 0 ? r : 1.0;
}

void AyahHoverGlowItem::paintGlow(QPainter& painter, const Inputs& inputs)
{
    const auto alphas = glowAlphas(inputs.strength);
    if (!inputs.target || !alphas || inputs.pageRect.isEmpty())
        return;
    const QList<QRectF> lines = mergedInkLineRectsForLibyanAyah(inputs.target->region, inputs.pageRect, inputs.page);
    if (lines.isEmpty())
        return;
    QList<QRectF> stretched;
    stretched.reserve(lines.size());
    QRectF bounds;
    for (const QRectF& line : lines) {
        const QRectF s = stretchRectVertically(line, kWashStretch);
        stretched.append(s);
        bounds = bounds.isNull() ? s : bounds.united(s);
    }
    // The pointer position and pageRect must use the same coordinates, because the gradient is
    // centred on one and the outline is built from the other.
    QRadialGradient gradient(inputs.target->position, glowRadius(bounds));
    // Padding carries the rim colour on past the radius. With bounds 400 wide and a radius of 220,
    // a pointer at the left end leaves the last 180 at the rim's alpha.
    gradient.setSpread(QGradient::PadSpread);
    QColor centre = inputs.colour;
    // This replaces the alpha of the input colour, so only its hue and shade count.
    centre.setAlphaF(float(alphas->centre));
    QColor rim = inputs.colour;
    rim.setAlphaF(float(alphas->rim));
    gradient.setColorAt(0, centre);
    gradient.setColorAt(1, rim);
    painter.fillPath(roundedHighlightPath(stretched, 0.5), gradient);
}

void AyahHoverGlowItem::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    paintGlow(*painter, m_inputs);
}

void AyahHoverGlowItem::repaint()
{
    ++m_repaintRequests;
    update();
}

template <class T>
bool AyahHoverGlowItem::setInput(T Inputs::*field, const T& value)
{
    if (m_inputs.*field == value)
        return false;
    m_inputs.*field = value;
    // Requested even when the new inputs draw nothing, since the previous glow has to be cleared.
    repaint();
    return true;
}

QVariant AyahHoverGlowItem::targetValue() const
{
    // A null pointer value reaches QML as null, where an empty QVariant would arrive as undefined.
    return m_inputs.target ? QVariant::fromValue(*m_inputs.target) : QVariant::fromValue(nullptr);
}

void AyahHoverGlowItem::setTargetValue(const QVariant& target)
{
    // The type must match exactly; null, undefined or a value of another type clears the target.
    if (target.metaType() == QMetaType::fromType<AyahHoverTarget>())
        setTarget(target.value<AyahHoverTarget>());
    else
        setTarget(std::nullopt);
}

void AyahHoverGlowItem::setTarget(std::optional<AyahHoverTarget> target)
{
    if (target == m_inputs.target)
        return;
    m_inputs.target = std::move(target);
    repaint();
    emit targetChanged();
}

void AyahHoverGlowItem::setStrength(double strength)
{
    if (setInput(&Inputs::strength, strength))
        emit strengthChanged();
}

void AyahHoverGlowItem::setPage(int page)
{
    if (setInput(&Inputs::page, page))
        emit pageChanged();
}

void AyahHoverGlowItem::setPageRect(const QRectF& rect)
{
    if (setInput(&Inputs::pageRect, rect))
        emit pageRectChanged();
}

void AyahHoverGlowItem::setColour(const QColor& colour)
{
    if (setInput(&Inputs::colour, colour))
        emit colourChanged();
}

} // namespace sq
