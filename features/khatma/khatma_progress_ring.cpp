/*
 * Paints the ring as two strokes over one box, with the arc's angle taken from sweep(). A setter
 * returns early when its value is unchanged; otherwise it stores the value, emits the shared
 * changed() and asks for a repaint.
 */
#include "features/khatma/khatma_progress_ring.h"

#include <QtGui/QPainter>

#include <algorithm>

namespace sq {

KhatmaProgressRing::KhatmaProgressRing(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

double KhatmaProgressRing::sweep() const
{
    // Testing against 0 first also turns a NaN into 0, which std::clamp would pass through. 0.25
    // gives 90 degrees, 1.5 gives 360.
    return m_progress > 0 ? std::clamp(m_progress, 0.0, 1.0) * 360.0 : 0.0;
}

void KhatmaProgressRing::paint(QPainter* painter)
{
    const double side = std::min(width(), height());
    if (side <= m_strokeWidth)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    // A pen straddles its path, so the box moves in by half the stroke: a 48 by 40 item with
    // stroke 5 gets a 35 wide box at (6.5, 2.5).
    const double inset = m_strokeWidth / 2;
    const QRectF box((width() - side) / 2 + inset, (height() - side) / 2 + inset, side - m_strokeWidth,
                     side - m_strokeWidth);
    QPen pen(m_track, m_strokeWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(box);
    const double degrees = sweep();
    if (degrees <= 0)
        return;
    pen.setColor(m_color);
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    // Qt counts sixteenths of a degree, counter-clockwise from three o'clock.
    painter->drawArc(box, 90 * 16, -int(degrees * 16));
}

void KhatmaProgressRing::setProgress(double progress)
{
    // qFuzzyCompare is relative and does not work against 0, so both sides are shifted by 1.
    if (qFuzzyCompare(progress + 1, m_progress + 1))
        return;
    m_progress = progress;
    emit changed();
    update();
}

void KhatmaProgressRing::setStrokeWidth(double width)
{
    if (qFuzzyCompare(width, m_strokeWidth))
        return;
    m_strokeWidth = width;
    emit changed();
    update();
}

void KhatmaProgressRing::setTrackColor(const QColor& color)
{
    if (color == m_track)
        return;
    m_track = color;
    emit changed();
    update();
}

void KhatmaProgressRing::setProgressColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit changed();
    update();
}

} // namespace sq
