/*
 * Draws an SVG resource in one colour. A colour change rebuilds the renderer and drops the cached
 * image; the next paint renders the image again at device resolution and later paints reuse it.
 * Opacity stays out of the SVG and is applied when the image is drawn.
 */
#include "features/quran/chrome/rehal_picture_view.h"

#include <QtCore/QFile>
#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>
#include <QtSvg/QSvgRenderer>

#include <cmath>

namespace sq {

RehalPictureView::RehalPictureView(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    reload();
}

RehalPictureView::~RehalPictureView() = default;

void RehalPictureView::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    // Runs before the signal, because the valid property notifies through colorChanged too.
    reload();
    emit colorChanged();
}

QByteArray RehalPictureView::coloredSvg(const QColor& color)
{
    QFile file(QStringLiteral(":/") + QString::fromLatin1(kAsset));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    // HexRgb drops the alpha; paint() applies it as opacity.
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    return svg;
}

void RehalPictureView::reload()
{
    m_renderer.reset();
    m_image = QImage();
    auto renderer = std::make_unique<QSvgRenderer>(coloredSvg(m_color));
    if (renderer->isValid())
        m_renderer = std::move(renderer);
    else
        qWarning().noquote() << "reader chrome: cannot draw" << kAsset;
    update();
}

void RehalPictureView::paint(QPainter* painter)
{
    const double side = std::min(width(), height());
    if (!m_renderer || side <= 0)
        return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(int(std::ceil(side * dpr)), int(std::ceil(side * dpr)));
    if (m_image.size() != pixels) {
        // A new QImage holds uninitialised pixels, hence the transparent fill.
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        QPainter imagePainter(&m_image);
        imagePainter.setRenderHint(QPainter::Antialiasing);
        m_renderer->render(&imagePainter, QRectF(QPointF(0, 0), pixels));
        // Set after rendering: earlier, the painter would scale its device-pixel coordinates by
        // dpr again.
        m_image.setDevicePixelRatio(dpr);
    }
    painter->setOpacity(m_color.alphaF());
    painter->drawImage(QRectF((width() - side) / 2, (height() - side) / 2, side, side), m_image);
}

} // namespace sq
