/*
 * Draws a page card's edges straight onto a QPainter: the shadow on the card's outer side, then
 * the edge shade, the spine line and the border, each only if the style has a colour for it. The
 * item's paint builds the style from its own properties, moves the card rectangle by the bleed and
 * calls paintCard, which multiplies each colour's alpha by the progress.
 */
#include "features/quran/reader/overview_card_painter.h"

#include "core/kit/kit_painters.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>

namespace sq {

namespace {

QColor cardAlpha(QColor colour, double factor)
{
    colour.setAlphaF(float(std::clamp(colour.alphaF() * factor, 0.0, 1.0)));
    return colour;
}

QColor cardBlack(double alpha)
{
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

} // namespace

OverviewCardStyle OverviewCardPainter::styleFor(Part part, bool dark, const QColor& accent, bool odd)
{
    OverviewCardStyle style;
    if (part == Part::Back) {
        style.shadow = cardBlack(dark ? 0.32 : 0.1);
        return style;
    }
    style.border = accent;
    style.edgeShade = cardBlack(dark ? 0.28 : 0.07);
    if (odd)
        style.spine = cardAlpha(accent, 0.5);
    return style;
}

void OverviewCardPainter::paintCard(QPainter* painter, const QRectF& r, double t, bool odd, const OverviewCardStyle& style)
{
    if (!(t > 0) || r.isEmpty())
        return;
    t = std::min(t, 1.0);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const double far = 1e6;
    if (style.shadow) {
        // Its own save keeps the clip off what follows; the spine line straddles the binding and
        // would lose half its width.
        painter->save();
        // Only on the card's outer side: the spine's side stays clean for the facing page.
        painter->setClipRect(odd ? QRectF(r.left(), -far, 2 * far, 2 * far) : QRectF(r.right() - 2 * far, -far, 2 * far, 2 * far));
        paintSoftShadow(painter, r.translated(0, kShadowDrop), 0, kShadowSigma, cardAlpha(*style.shadow, t));
        painter->restore();
    }
    const double spineX = odd ? r.left() : r.right();
    if (style.edgeShade) {
        const double w = std::min(0.018 * r.width(), 8.0);
        const QRectF band = odd ? QRectF(r.left(), r.top(), w, r.height()) : QRectF(r.right() - w, r.top(), w, r.height());
        // Runs inward from the binding, so only the sign of w differs between odd and even pages.
        // A card 300 wide has a band of 5.4.
        QLinearGradient shade(QPointF(spineX, 0), QPointF(odd ? spineX + w : spineX - w, 0));
        const QColor c = cardAlpha(*style.edgeShade, t);
        shade.setColorAt(0, c);
        shade.setColorAt(1, cardAlpha(c, 0));
        painter->fillRect(band, shade);
    }
    if (style.spine) {
        painter->setPen(QPen(cardAlpha(*style.spine, t), 1.2));
        painter->drawLine(QPointF(spineX, r.top()), QPointF(spineX, r.bottom()));
    }
    if (style.border) {
        // The path runs 1.5 outside the card, so the pen of 3 covers just the three pixels beyond
        // its edge: a right side at 110 is drawn at 111.5 and covers 110 to 113.
        const QRectF outer = r.adjusted(-1.5, -1.5, 1.5, 1.5);
        const double outerX = odd ? outer.right() : outer.left();
        QPainterPath path;
        path.moveTo(spineX, outer.top());
        path.lineTo(outerX, outer.top());
        path.lineTo(outerX, outer.bottom());
        path.lineTo(spineX, outer.bottom());
        QPen pen(cardAlpha(*style.border, t), 3);
        // The mitre squares the two outer corners, and the flat cap ends the line at the binding
        // instead of running past it.
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        // drawPath fills even an open path if a brush is set, which would cover the page.
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);
    }
    painter->restore();
}

OverviewCardPainter::OverviewCardPainter(QQuickItem* parent)
    : SparsePaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAntialiasing(true);
}

void OverviewCardPainter::paint(QPainter* painter)
{
    try {
        paintCard(painter, m_cardRect.translated(bleed(), bleed()), m_progress, m_odd,
                  styleFor(m_part, m_dark, m_accent, m_odd));
    } catch (...) {
        // Paint code never throws on: a card without its edges is still a page.
    }
}

} // namespace sq
