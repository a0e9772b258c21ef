#include "packages/mushaf_share/card_halo.h"

#include "core/raster/alpha_blur.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cmath>

namespace sq {

namespace {

// A mask bigger than this (pixels), or a blur wider (sigma in pixels), is not a halo a card
// needs: a card's line is far smaller, and a damaged ink map would make the blur crawl.
constexpr qint64 kMaxMaskPixels = 24'000'000;
constexpr double kMaxSigma = 256;

} // namespace

void paintBlurredShape(QPainter& painter, const QRectF& bounds, const std::function<void(QPainter&)>& draw,
                       const QColor& colour, double blurRadius)
{
    if (!painter.device() || !bounds.isValid() || colour.alpha() == 0)
        return;
    const QTransform device = painter.deviceTransform();
    const double scale = std::sqrt(std::abs(device.determinant()));
    const double sigma = blurSigma(blurRadius) * scale;
    if (!std::isfinite(sigma) || !(scale > 0) || sigma > kMaxSigma)
        return;
    const int pad = int(std::ceil(3 * sigma)) + 1;
    const QRect deviceRect(0, 0, painter.device()->width(), painter.device()->height());
    const QRect box = device.mapRect(bounds).toAlignedRect().adjusted(-pad, -pad, pad, pad)
        & deviceRect.adjusted(-pad, -pad, pad, pad);
    if (box.isEmpty() || qint64(box.width()) * box.height() > kMaxMaskPixels)
        return;

    // A wide blur loses nothing drawn at a fraction of the resolution and scaled up smoothly,
    // and costs the cube of that fraction less.
    const int step = sigma >= 12 ? 4 : sigma >= 6 ? 2 : 1;
    const QSize small((box.width() + step - 1) / step, (box.height() + step - 1) / step);
    QImage mask(small, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setTransform(device * QTransform::fromTranslate(-box.x(), -box.y()) * QTransform::fromScale(1.0 / step, 1.0 / step));
        p.setPen(Qt::black);
        p.setBrush(Qt::black);
        draw(p);
    }
    blurAlpha(mask, sigma / step);
    QImage tinted(small, QImage::Format_ARGB32_Premultiplied);
    tinted.fill(colour);
    {
        QPainter p(&tinted);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask);
    }
    // Drawn in device pixels: the world transform that puts the device's origin at the box.
    const QTransform deviceMatrix = painter.worldTransform().inverted() * device;
    painter.save();
    painter.setWorldTransform(QTransform::fromTranslate(box.x(), box.y()) * deviceMatrix.inverted());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, small.width() * step, small.height() * step), tinted);
    painter.restore();
}

} // namespace sq
