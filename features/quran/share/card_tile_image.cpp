/*
 * Paints one image over the whole item in its own proportions and repaints when another image is
 * set.
 */
#include "features/quran/share/card_tile_image.h"

#include <QtGui/QPainter>

#include <algorithm>

namespace sq {

CardTileImage::CardTileImage(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
}

void CardTileImage::setImage(const QImage& image)
{
    // Copies of an image share their cacheKey, so setting the same one again costs no repaint and
    // no pixel comparison.
    if (image.cacheKey() == m_image.cacheKey())
        return;
    m_image = image;
    emit imageChanged();
    update();
}

void CardTileImage::paint(QPainter* painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    // The larger ratio wins: a 200 × 100 image in a 100 × 100 item gives max(0.5, 1) = 1, is drawn
    // 200 wide and starts at x = -50.
    const double cover = std::max(width() / m_image.width(), height() / m_image.height());
    const QSizeF drawn(m_image.width() * cover, m_image.height() * cover);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn), m_image);
}

} // namespace sq
