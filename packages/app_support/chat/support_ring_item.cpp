/*
 * Draws a progress ring as a full track circle with an arc over it. The setters signal a change
 * and ask for a repaint only when the stored value differs, and paint() works from the stored
 * values alone.
 */
#include "packages/app_support/chat/support_ring_item.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace sq {

SupportRingItem::SupportRingItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(20, 20);
}

void SupportRingItem::setProgress(double progress)
{
    // NaN and infinities become 0, as std::clamp would let NaN through; 1.7 becomes 1.
    const double clamped = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    if (clamped == m_progress)
        return;
    m_progress = clamped;
    emit changed();
    update();
}

void SupportRingItem::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit changed();
    update();
}

void SupportRingItem::setTrack(const QColor& track)
{
    if (track == m_track)
        return;
    m_track = track;
    emit changed();
    update();
}

void SupportRingItem::paint(QPainter* p)
{
    const double side = std::min(width(), height());
    if (side <= 4)
        return;
    const double pen = 2.5;
    // Inset by half the pen so that the stroke stays inside the item: 20 by 20 gives a box at 1.25
    // with a side of 17.5.
    const QRectF box((width() - side) / 2 + pen / 2, (height() - side) / 2 + pen / 2, side - pen, side - pen);
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(m_track, pen));
    p->drawEllipse(box);
    QPen arc(m_color, pen);
    arc.setCapStyle(Qt::RoundCap);
    // A negative span runs clockwise: progress 0.25 gives -1440, a quarter turn from the top.
    p->setPen(arc);
    // Angles in sixteenths of a degree, counter-clockwise from three o'clock.
    p->drawArc(box, 90 * 16, -int(std::lround(m_progress * 360 * 16)));
}

} // namespace sq
