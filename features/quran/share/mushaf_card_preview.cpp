/*
 * Paints a live card from a MushafCardSource and asks for a repaint only when its look changes.
 * Each cardChanged signal leads to sourceChangedCard, which updates the aspect, takes a Shown
 * snapshot and compares it with the last one. paint reads the source afresh and does not use the
 * snapshot.
 */
#include "features/quran/share/mushaf_card_preview.h"

#include "packages/mushaf_share/card_renderer.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace sq {

MushafCardPreview::MushafCardPreview(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void MushafCardPreview::setSource(MushafCardSource* source)
{
    if (m_source == source)
        return;
    // Drops the old source's signal first, so that only the current source drives the view.
    disconnect(m_connection);
    m_source = source;
    if (source)
        m_connection = connect(source, &MushafCardSource::cardChanged, this, &MushafCardPreview::sourceChangedCard);
    emit sourceChanged();
    sourceChangedCard();
}

bool MushafCardPreview::Shown::operator==(const Shown& other) const
{
    const MushafCardOptions& a = options;
    const MushafCardOptions& b = other.options;
    // The options are compared one by one to leave the luminance out; an option missing from this
    // list would change without a repaint.
    return subject == other.subject && background == other.background && inks == other.inks
        && a.backgroundId == b.backgroundId && a.shape == b.shape && a.dim == b.dim && a.scale == b.scale
        && a.showCaption == b.showCaption && a.showMarker == b.showMarker && a.showMark == b.showMark
        && a.showHeader == b.showHeader;
}

MushafCardPreview::Shown MushafCardPreview::shownOf(const MushafCardSource& source)
{
    const MushafCardSubjectPtr subject = source.cardSubject();
    // The subject is compared by address alone, and the picture by its cache key, which spares a
    // comparison of pixels.
    return {subject.get(), source.cardBackground().cacheKey(), source.cardInks(), source.cardOptions()};
}

void MushafCardPreview::sourceChangedCard()
{
    const QSizeF size = mushafCardShapeSize(m_source ? m_source->cardOptions().shape : MushafCardShape::square);
    const double aspect = size.height() / size.width();
    if (aspect != m_aspect) {
        m_aspect = aspect;
        emit aspectChanged();
    }
    std::optional<Shown> shown;
    if (m_source)
        shown = shownOf(*m_source);
    // Two empty snapshots are equal too, so a view that never had a source asks for nothing.
    if (shown == m_shown)
        return;
    m_shown = shown;
    ++m_repaintsAsked;
    update();
}

void MushafCardPreview::paint(QPainter* painter)
{
    if (!m_source || width() <= 0 || height() <= 0)
        return;
    const MushafCardSubjectPtr subject = m_source->cardSubject();
    if (!subject)
        return;
    const MushafCardOptions options = m_source->cardOptions();
    const QSizeF size = mushafCardShapeSize(options.shape);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(0, 0, width(), height()), kCornerRadius, kCornerRadius);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The clip is set before scaling, so the radius is in the view's units; at half scale it would
    // otherwise shrink from 14 to 7.
    painter->setClipPath(corners);
    const double scale = width() / size.width();
    painter->scale(scale, scale);
    paintMushafCard(*painter, m_source->cardBackground(), options, m_source->cardInks(), size, *subject);
    painter->restore();
}

} // namespace sq
