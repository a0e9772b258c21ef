/*
 * Draws the two visual parts of a tour from values computed elsewhere: the dimmed window with its
 * hole, and the fingertip of a hint. Neither function keeps state, so the same frame gives the
 * same picture. The spotlight is painted in layers, scrim first and rings last, and the tightening
 * value crossfades its ring from the rounded rectangle to the target's own outline.
 */
#include "core/guide/guide_painters.h"

#include "core/kit/kit_painters.h"

#include <QtGui/QPainterPath>

namespace sq {

namespace {

// Replaces the colour's alpha instead of scaling it, so a caller that wants to keep the old alpha
// multiplies it in.
QColor withOpacity(QColor c, double opacity)
{
    c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return c;
}

QPainterPath roundedPath(const QRectF& r, double radius)
{
    QPainterPath p;
    p.addRoundedRect(r, radius, radius);
    return p;
}

} // namespace

QColor guideScrimColor(bool dark)
{
    return QColor::fromRgbF(0, 0, 0, dark ? 0.72f : 0.62f);
}

void paintGuideSpotlight(QPainter& painter, QSizeF window, const GuideFrame& frame, const QColor& scrim,
                         const QColor& accent)
{
    const QRectF all(QPointF(0, 0), window);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (!frame.spotlight || frame.spotlight->width() < 1 || frame.spotlight->height() < 1) {
        painter.fillRect(all, scrim);
        return;
    }
    const QRectF s = *frame.spotlight;
    const QPainterPath rr = roundedPath(s, frame.radius);
    // Under the odd-even rule the rounded rect inside the window rect becomes a hole.
    QPainterPath dim;
    dim.setFillRule(Qt::OddEvenFill);
    dim.addRect(all);
    dim.addPath(rr);
    painter.fillPath(dim, scrim);

    const bool outlined = frame.outline.has_value();
    const double tight = outlined ? frame.tightening : 0;
    const QPainterPath ring = outlined ? *frame.outline : rr;
    // Darkens the gap between rectangle and outline step by step, so the hole seems to shrink onto
    // the target.
    if (outlined && tight > 0)
        painter.fillPath(rr.subtracted(*frame.outline), withOpacity(scrim, scrim.alphaF() * tight));
    if (frame.wash && frame.wash->first > 0) {
        painter.save();
        painter.setClipRect(QRectF(QPointF(s.left(), s.top()), QPointF(s.right(), frame.wash->second)));
        painter.fillPath(ring, withOpacity(accent, 0.28 * frame.wash->first));
        painter.restore();
    }
    const double p = guideEaseOut(frame.pulse);
    // The two rings share the opacity: at tight 0.25 the rectangle gets 0.7125 and the outline
    // 0.2375.
    const double k = outlined ? 1 - tight : 1;
    painter.setBrush(Qt::NoBrush);
    if (k > 0) {
        painter.setPen(QPen(withOpacity(accent, 0.95 * k), 2));
        painter.drawPath(rr);
        const double grow = 2 + 10 * p;
        painter.setPen(QPen(withOpacity(accent, 0.45 * (1 - p) * k), 2.5));
        painter.drawPath(roundedPath(s.adjusted(-grow, -grow, grow, grow), frame.radius + grow));
    }
    if (outlined && tight > 0) {
        painter.setPen(QPen(withOpacity(accent, 0.95 * tight), 2));
        painter.drawPath(*frame.outline);
        QPainterPath outside;
        outside.setFillRule(Qt::OddEvenFill);
        outside.addRect(all);
        outside.addPath(*frame.outline);
        // The clip hides the inner half of the stroke, so a width growing from 4 to 24 shows as 2
        // to 12 outside the outline.
        painter.save();
        painter.setClipPath(outside);
        painter.setPen(QPen(withOpacity(accent, 0.4 * (1 - p) * tight), 4 + 20 * p));
        painter.drawPath(*frame.outline);
        painter.restore();
    }
}

void paintGuideTouch(QPainter& painter, QPointF c, const GuideTouch& touch, const QColor& accent)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    for (const double wave : {touch.wave, touch.wave2}) {
        // A negative wave means no ripple; from 0 to 1 the radius grows from 17 to 47 while the
        // white fades out.
        if (wave < 0)
            continue;
        const double e = guideEaseOut(wave);
        const double r = 17 + 30 * e;
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, float(0.7 * (1 - wave))), 2.5));
        painter.drawEllipse(c, r, r);
    }
    const double d = 17 * (1 - 0.16 * touch.press);
    const double sr = d + 1;
    paintSoftShadow(&painter, QRectF(c.x() - sr, c.y() + 3 - sr, 2 * sr, 2 * sr), sr, 6, QColor(0, 0, 0, 0x40));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, float(0.82 + 0.12 * touch.press)));
    painter.drawEllipse(c, d, d);
    // Without this the rim's ellipse would fill the disc a second time.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(accent, 2.5));
    painter.drawEllipse(c, d, d);
    if (touch.ring >= 0) {
        const double side = 2 * (d + 7);
        QPen pen(accent, 4);
        pen.setCapStyle(Qt::RoundCap);
        // Angles are in sixteenths of a degree: ring 0.25 gives a span of -1440, a quarter turn
        // from the top to three o'clock.
        painter.setPen(pen);
        // From the top, clockwise: Qt's angles run counter-clockwise from three o'clock.
        painter.drawArc(QRectF(c.x() - side / 2, c.y() - side / 2, side, side), 90 * 16,
                        -int(std::lround(touch.ring * 360 * 16)));
    }
}

} // namespace sq
