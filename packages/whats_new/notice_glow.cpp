/*
 * Paints a sheet's rounded background: a vertical wash with two radial blobs over it. The setters
 * ignore a value equal to the current one; otherwise they store it, signal and call update(), and
 * paint() reads the stored values later. Places and sizes of the blobs come from noticeBlob(), so
 * a new drift moves them without touching the colours.
 */
#include "packages/whats_new/notice_glow.h"

#include "packages/whats_new/notice_look.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

namespace sq {

namespace {

QColor transparentOf(QColor colour)
{
    // Drops only the alpha, so a gradient fades within its own hue instead of towards the black of
    // Qt::transparent.
    colour.setAlphaF(0);
    return colour;
}

void paintBlob(QPainter& painter, const QSizeF& size, const NoticeBlob& blob, QColor colour)
{
    // Scales the colour's alpha rather than replacing it: 0.13 at a blob opacity of 0.8 paints at
    // 0.104.
    colour.setAlphaF(colour.alphaF() * blob.opacity);
    const QPointF centre(blob.centre.x() * size.width(), blob.centre.y() * size.height());
    const double radius = blob.radius * size.width();
    if (radius <= 0)
        return;
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, colour);
    gradient.setColorAt(1, transparentOf(colour));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, radius, radius);
}

} // namespace

NoticeGlow::NoticeGlow(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void NoticeGlow::setDrift(double drift)
{
    if (qFuzzyCompare(drift, m_drift))
        return;
    m_drift = drift;
    emit driftChanged();
    update();
}

void NoticeGlow::setBaseColor(const QColor& colour)
{
    if (colour == m_base)
        return;
    m_base = colour;
    emit coloursChanged();
    update();
}

void NoticeGlow::setBlobColor(const QColor& colour)
{
    if (colour == m_blob)
        return;
    m_blob = colour;
    emit coloursChanged();
    update();
}

void NoticeGlow::setCornerRadius(double radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    emit coloursChanged();
    update();
}

void NoticeGlow::paint(QPainter* painter)
{
    const QSizeF size(width(), height());
    // An item without area paints nothing and leaves the paint count as it was.
    if (size.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(), size), m_radius, m_radius);
    painter->setClipPath(clip);
    QLinearGradient wash(0, 0, 0, size.height());
    // Above its first stop the gradient pads with that stop's colour, so the top 30% stays clear.
    wash.setColorAt(0.3, transparentOf(m_base));
    wash.setColorAt(1.0, m_base);
    painter->fillRect(QRectF(QPointF(), size), wash);
    paintBlob(*painter, size, noticeBlob(0, m_drift), m_blob);
    paintBlob(*painter, size, noticeBlob(1, m_drift), m_blob);
    ++m_paints;
    emit painted();
}

} // namespace sq
