/*
 * Paints an oval medallion with a short stem and a dot above and below it, scaled to the item's
 * size. oval() builds the outline that paint() uses twice, and setColour() stores a changed
 * colour, signals it and schedules a repaint.
 */
#include "features/study/division_cards/thumn_medallion.h"

#include <QtGui/QPainter>

namespace sq {

ThumnMedallion::ThumnMedallion(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setImplicitSize(kWidth, kHeight);
    setAntialiasing(true);
}

QPainterPath ThumnMedallion::oval(QSizeF size, double inset)
{
    const double w = size.width();
    const double h = size.height();
    // At 100 by 100 with no inset the oval runs from y 12 to 88 and x 2 to 98, with c = 0.18 * 76
    // = 13.68. An inset of 6 gives y 18 to 82 and x 8 to 92.
    const double y1 = 0.12 * h + inset;
    const double y2 = 0.88 * h - inset;
    const double ym = (y1 + y2) / 2;
    const double c = 0.18 * (y2 - y1);
    const double right = w - inset - 2;
    const double left = inset + 2;
    QPainterPath path(QPointF(w / 2, y1));
    path.quadTo(QPointF(right, y1 + c), QPointF(right, ym));
    path.quadTo(QPointF(right, y2 - c), QPointF(w / 2, y2));
    path.quadTo(QPointF(left, y2 - c), QPointF(left, ym));
    path.quadTo(QPointF(left, y1 + c), QPointF(w / 2, y1));
    path.closeSubpath();
    return path;
}

void ThumnMedallion::setColour(QColor& slot, const QColor& colour)
{
    if (slot == colour)
        return;
    slot = colour;
    emit coloursChanged();
    update();
}

void ThumnMedallion::paint(QPainter* painter)
{
    const QSizeF box = size();
    const double w = box.width();
    const double h = box.height();
    painter->setRenderHint(QPainter::Antialiasing);

    const auto drawOval = [&](double inset, const QColor& inside, double stroke) {
        const QPainterPath path = oval(box, inset);
        painter->fillPath(path, inside);
        QPen pen(m_accent, stroke);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->strokePath(path, pen);
    };
    // The wash goes first because the inner oval is filled over it, leaving it visible as a ring.
    drawOval(0, m_wash, 1.6);
    drawOval(6, m_fill, 1.1);

    QPen stem(m_accent, 1.4);
    stem.setCapStyle(Qt::RoundCap);
    painter->setPen(stem);
    painter->drawLine(QPointF(w / 2, 0.12 * h), QPointF(w / 2, 2));
    painter->drawLine(QPointF(w / 2, 0.88 * h), QPointF(w / 2, h - 2));

    // Without this the stem's pen would also outline the dots and enlarge them.
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_accent);
    painter->drawEllipse(QPointF(w / 2, 0.06 * h), 2.2, 2.2);
    painter->drawEllipse(QPointF(w / 2, h - 0.06 * h), 2.2, 2.2);

    ++m_paints;
    emit painted();
}

} // namespace sq
