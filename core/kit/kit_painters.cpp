/*
 * Paints the kit's soft shadows, the sheet hairline and cover-fitted pictures with QPainter.
 * Shadows share one course: draw a shape's coverage, blur its alpha, then tint it. For rounded
 * rectangles the blurred mask is kept in a cache shared by the render threads, without its colour,
 * and large shapes are assembled from slices of a small mask. The items repaint from their current
 * properties.
 */
#include "core/kit/kit_painters.h"

#include <QtCore/QCache>
#include <QtCore/QMutex>
#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sq {

namespace {

// The image is larger than the shape by the padding on every side: a 100 by 40 shape with padding
// 12 gives 124 by 64 pixels.
QImage renderBlurred(QSize size, double radius, double sigma, int padding)
{
    QImage image(size.width() + 2 * padding, size.height() + 2 * padding, QImage::Format_Alpha8);
    image.fill(0);
    {
        // The inner scope ends the painter before the blur works on the same pixels.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(padding, padding, size.width(), size.height()), radius, radius);
    }
    blurAlpha(image, sigma);
    return image;
}

QPainterPath roundedPath(const QRectF& rect, double radius)
{
    QPainterPath path;
    // A radius past half the shorter side is cut down, so 30 on a 100 by 40 rectangle becomes 20.
    // The rectangle must not have a negative side, because std::clamp needs its upper bound at or
    // above the lower one.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, r, r);
    return path;
}

} // namespace

void paintImageCovering(QPainter* painter, const QRectF& frame, const QImage& image, double radius)
{
    if (image.isNull() || frame.width() <= 0 || frame.height() <= 0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(frame, radius, radius);
        painter->setClipPath(clip);
    }
    const QSizeF picture = image.size();
    // The larger ratio fills both directions and the excess is cropped evenly. A 400 by 400
    // picture in a 200 by 100 frame gets scale 0.5, so its middle 400 by 200 part, starting at y
    // 100, is shown.
    const double scale = std::max(frame.width() / picture.width(), frame.height() / picture.height());
    const QSizeF shown(frame.width() / scale, frame.height() / scale);
    const QRectF from((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2, shown.width(),
                      shown.height());
    painter->drawImage(frame, image, from);
    painter->restore();
}

void paintSoftShadow(QPainter* painter, const QRectF& target, double radius, double sigma, const QColor& color)
{
    // With sigma 4 and radius 12, padding and r are 12, straight is 25 and core is 74. A 200 by 40
    // target is then sliced across its width only, and its source is 74 by 40 before padding.
    const int padding = int(std::ceil(3 * sigma));
    const int r = int(std::ceil(std::min(radius, std::min(target.width(), target.height()) / 2)));
    const int straight = 2 * padding + 1;
    const int core = 2 * r + 2 * straight;
    // Each long enough side is sliced on its own: a card wider than the core but short keeps
    // one blurred source for every width, and a card's changing height blurs a narrow source.
    const bool slicedX = target.width() >= core && sigma > 0;
    const bool slicedY = target.height() >= core && sigma > 0;
    // A corner slice reaches one blur width past the corner's arc, where the edge's blur no
    // longer changes along the edge; the strip between two corners is stretched.
    const int b = 2 * padding + r;

    // Rounded to whole pixels and at least 1 by 1, so the mask is never empty for a tiny target.
    const QSize whole = target.size().toSize().expandedTo(QSize(1, 1));
    const QSize sourceSize(slicedX ? core : whole.width(), slicedY ? core : whole.height());
    // Cost in KiB; a big sheet's slices fit many times over. Each window paints on its own
    // render thread, hence the lock.
    static QCache<QString, QImage> cache(16 * 1024);
    static QMutex cacheLock;
    // The colour is not part of the key: the mask holds alpha only, and shadows of different
    // colours share it.
    const QString key = QStringLiteral("%1x%2/%3/%4").arg(sourceSize.width()).arg(sourceSize.height()).arg(r).arg(sigma);
    QImage mask;
    {
        // The image is copied while locked. QImage shares its pixels, so the copy is cheap and
        // stays valid if another thread evicts the entry.
        QMutexLocker locked(&cacheLock);
        if (const QImage* cached = cache.object(key))
            mask = *cached;
    }
    if (mask.isNull()) {
        // The slow blur runs outside the lock. Two threads may render the same mask at once; the
        // later insert just replaces an equal image.
        mask = renderBlurred(sourceSize, r, sigma, padding);
        QMutexLocker locked(&cacheLock);
        // The cache owns the new QImage and may drop it at once if it is too costly, so painting
        // goes on with the local copy. The added 1 keeps small masks from costing nothing.
        cache.insert(key, new QImage(mask), int(mask.sizeInBytes() / 1024) + 1);
    }
    const QImage* alpha = &mask;
    // Tint: colour where the mask is.
    QImage tinted(alpha->size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    {
        QPainter p(&tinted);
        p.drawImage(0, 0, *alpha);
        // SourceIn keeps the mask's alpha and replaces its black with the colour, multiplied by
        // the colour's own alpha.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(tinted.rect(), color);
    }
    const QRectF outer = target.adjusted(-padding, -padding, padding, padding);
    if (!slicedX && !slicedY) {
        painter->drawImage(outer, tinted);
        return;
    }
    const int sw = tinted.width();
    const int sh = tinted.height();
    const double tw = outer.width();
    const double th = outer.height();
    // A side not sliced is drawn whole, as its middle slice.
    const double xs[4] = {outer.left(), outer.left() + (slicedX ? b : 0), outer.left() + tw - (slicedX ? b : 0), outer.right()};
    const double ys[4] = {outer.top(), outer.top() + (slicedY ? b : 0), outer.top() + th - (slicedY ? b : 0), outer.bottom()};
    const int sxs[4] = {0, slicedX ? b : 0, slicedX ? sw - b : sw, sw};
    const int sys[4] = {0, slicedY ? b : 0, slicedY ? sh - b : sh, sh};
    // For the 200 by 40 example b is 36: the 98 pixel wide source gives two 36 pixel ends drawn
    // unscaled and a 26 pixel middle stretched to 152. The unsliced direction has empty outer
    // slices, which the size check skips.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const QRectF dst(QPointF(xs[i], ys[j]), QPointF(xs[i + 1], ys[j + 1]));
            // A QRect built from two points includes its last pixel, hence the minus 1; QRectF
            // does not.
            const QRect src(QPoint(sxs[i], sys[j]), QPoint(sxs[i + 1] - 1, sys[j + 1] - 1));
            if (dst.width() > 0 && dst.height() > 0 && src.width() > 0 && src.height() > 0)
                painter->drawImage(dst, tinted, src);
        }
    }
}

// The size is rounded to whole pixels before the padding is added. The padding pointer may be null
// when the caller has no use for the value.
QImage blurredRoundedRect(QSizeF size, double radius, double sigma, int* padding)
{
    const int pad = int(std::ceil(3 * sigma));
    if (padding)
        *padding = pad;
    return renderBlurred(size.toSize(), radius, sigma, pad);
}

SoftShadow::SoftShadow(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SoftShadow::setLayers(const QVariantList& layers)
{
    if (layers == m_layers)
        return;
    m_layers = layers;
    emit changed();
    update();
}

void SoftShadow::paint(QPainter* painter)
{
    const QRectF shape = QRectF(0, 0, width(), height()).adjusted(m_margin, m_margin, -m_margin, -m_margin);
    if (shape.width() <= 0 || shape.height() <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    const QPainterPath face = roundedPath(shape, m_radius);
    // Under the odd-even rule the face lies inside both the item's rectangle and its own outline,
    // which counts as outside, so only the area around it stays paintable.
    if (m_outsideOnly) {
        QPainterPath clip;
        clip.setFillRule(Qt::OddEvenFill);
        clip.addRect(QRectF(0, 0, width(), height()));
        clip.addPath(face);
        painter->setClipPath(clip);
    }
    for (const QVariant& entry : std::as_const(m_layers)) {
        const QVariantMap layer = entry.toMap();
        const QColor color = layer.value(QStringLiteral("color")).value<QColor>();
        const double sigma = blurSigma(layer.value(QStringLiteral("blur")).toDouble());
        const QPointF offset(layer.value(QStringLiteral("dx")).toDouble(), layer.value(QStringLiteral("dy")).toDouble());
        const double spread = layer.value(QStringLiteral("spread")).toDouble();
        if (color.alpha() == 0)
            continue;
        // Spread changes the radius along with the size: a spread of -4 turns a 100 by 40 shape
        // with radius 12 into 92 by 32 with radius 8. A layer shrunk to nothing is skipped.
        const QRectF grown = shape.adjusted(-spread, -spread, spread, spread).translated(offset);
        const double radius = std::max(0.0, m_radius + spread);
        if (grown.width() <= 0 || grown.height() <= 0)
            continue;
        // Without blur the layer is a sharp shape and needs no mask.
        if (sigma <= 0) {
            painter->fillPath(roundedPath(grown, radius), color);
            continue;
        }
        paintSoftShadow(painter, grown, radius, sigma, color);
    }
    if (m_rimColor.alpha() > 0 && m_rimWidth > 0) {
        // The clip is lifted so a rim reaching onto the face is drawn whole. With the default grow
        // of 0.5 and width of 1, the stroke covers the first pixel outside the shape.
        painter->setClipping(false);
        painter->setPen(QPen(m_rimColor, m_rimWidth));
        painter->setBrush(Qt::NoBrush);
        const QRectF rim = shape.adjusted(-m_rimGrow, -m_rimGrow, m_rimGrow, m_rimGrow);
        painter->drawPath(roundedPath(rim, m_radius + m_rimGrow));
    }
}

SheetTopHairline::SheetTopHairline(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SheetTopHairline::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    emit changed();
    update();
}

void SheetTopHairline::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit changed();
    update();
}

void SheetTopHairline::paint(QPainter* painter)
{
    const double w = width();
    const double r = std::clamp(m_radius, 0.0, std::min(w, height()) / 2);
    // From the left side at the corner's end, over the top edge, to the right side: arcs of
    // radius r - 0.5 so the 1-pixel line sits inside the outline.
    const double a = std::max(0.0, r - 0.5);
    QPainterPath path(QPointF(0.5, r));
    path.arcTo(QRectF(0.5, 0.5, 2 * a, 2 * a), 180, -90);
    path.lineTo(w - r, 0.5);
    path.arcTo(QRectF(w - 0.5 - 2 * a, 0.5, 2 * a, 2 * a), 90, -90);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_color, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
}

GlyphShadow::GlyphShadow(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

int GlyphShadow::padding() const
{
    // Uses the same sigma as the blur in paint, so the reserved room follows the blur property.
    return int(std::ceil(3 * blurSigma(m_blur)));
}

void GlyphShadow::paint(QPainter* painter)
{
    // Rounded up so that a fractional item size loses no coverage at its right and bottom edges.
    const QSize size(int(std::ceil(width())), int(std::ceil(height())));
    if (m_glyph <= 0 || m_color.alpha() == 0 || size.isEmpty() || m_pixelSize <= 0)
        return;
    // The glyph's coverage: drawn on colour (text on an alpha-only image is not drawn
    // everywhere alike), then kept as alpha for the blur.
    QImage coverage(size, QImage::Format_ARGB32_Premultiplied);
    coverage.fill(Qt::transparent);
    {
        QPainter p(&coverage);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont font(m_family);
        if (!m_styleName.isEmpty())
            font.setStyleName(m_styleName);
        // QFont needs a pixel size above zero, and a size such as 0.3 would round to 0.
        font.setPixelSize(std::max(1, int(std::lround(m_pixelSize))));
        p.setFont(font);
        p.setPen(Qt::black);
        const char32_t codePoint = char32_t(m_glyph);
        // A square of one pixel size, centred and then shifted: in a 38 pixel wide item with size
        // 14 and no offset it starts at x 12.
        const QRectF box((width() - m_pixelSize) / 2 + m_dx, (height() - m_pixelSize) / 2 + m_dy, m_pixelSize, m_pixelSize);
        p.drawText(box, Qt::AlignCenter, QString::fromUcs4(&codePoint, 1));
    }
    QImage mask = coverage.convertToFormat(QImage::Format_Alpha8);
    blurAlpha(mask, blurSigma(m_blur));
    QImage tinted(size, QImage::Format_ARGB32_Premultiplied);
    tinted.fill(m_color);
    {
        QPainter p(&tinted);
        // DestinationIn keeps the flat colour and scales it by the blurred alpha, so a translucent
        // colour gives a fainter shadow.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    painter->drawImage(0, 0, tinted);
}

} // namespace sq
