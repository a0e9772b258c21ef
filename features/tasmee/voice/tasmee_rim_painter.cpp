/*
 * Draws a disc with a progress arc, and repaints whenever a setter really changes the progress or
 * the colour.
 */
#include "features/tasmee/voice/tasmee_rim_painter.h"

#include <QtGui/QPainter>

#include <algorithm>

namespace sq {

TasmeeRimPainter::TasmeeRimPainter(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void TasmeeRimPainter::paint(QPainter* painter)
{
    // The inset leaves room for the strokes, half of which fall outside the radius: at width 24
    // the radius is 10.8 and the 1.8 arc ends at 11.7, inside 12.
    const double radius = width() / 2 - 1.2;
    if (radius <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2, height() / 2);
    const QRectF circle(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2);
    QColor fill = m_color;
    fill.setAlphaF(m_color.alphaF() * 0.1f);
    QColor ring = m_color;
    ring.setAlphaF(m_color.alphaF() * 0.3f);
    painter->setBrush(fill);
    painter->setPen(QPen(ring, 1.6));
    painter->drawEllipse(circle);
    if (m_progress <= 0)
        return;
    // Progress 0.25 spans -int(0.25 * 5760) = -1440 sixteenths, a quarter turn.
    QPen arc(m_color, 1.8);
    arc.setCapStyle(Qt::RoundCap);
    painter->setPen(arc);
    painter->setBrush(Qt::NoBrush);
    // Sixteenths of a degree, counter-clockwise from three o'clock: the top, then clockwise.
    painter->drawArc(circle, 90 * 16, -int(std::clamp(m_progress, 0.0, 1.0) * 360 * 16));
}

void TasmeeRimPainter::setProgress(double progress)
{
    // qFuzzyCompare() is of no use against 0, hence the + 1 on both sides.
    if (qFuzzyCompare(progress + 1, m_progress + 1))
        return;
    m_progress = progress;
    emit changed();
    update();
}

void TasmeeRimPainter::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit changed();
    update();
}

} // namespace sq
