/*
 * Gives mushaf pages the reader's colours in two ways. Vector streams are decoded through a
 * listener that swaps paint colours on their way to the picture builder. Raster images are
 * rewritten pixel by pixel by a MushafPageTint, which mushafPageTint() picks from the asset's
 * suffix, the palette and the page number.
 */
#include "features/quran/view/widgets/mushaf/mushaf_page_recolor.h"

#include "core/theme/app_colors.h"
#include "packages/vector_stream/vector_stream_decoder.h"

#include <algorithm>
#include <cmath>

namespace sq {

// Lowers contrast without inverting: white becomes (204, 188, 175) and black (20, 26, 32). Alpha
// passes through.
const MushafColourMatrix kMushafDimMatrix{
    0.215f, 0.423f, 0.082f, 0, 20,
    0.19f, 0.374f, 0.072f, 0, 26,
    0.168f, 0.33f, 0.064f, 0, 32,
    0, 0, 0, 1, 0,
};

// The weights of each colour row add up to 1 and the three rows are equal, so the result is grey:
// white gives 0, black 255 and pure green 73.
const MushafColourMatrix kMushafGreyInversionMatrix{
    -0.2126f, -0.7152f, -0.0722f, 0, 255,
    -0.2126f, -0.7152f, -0.0722f, 0, 255,
    -0.2126f, -0.7152f, -0.0722f, 0, 255,
    0, 0, 0, 1, 0,
};

// The rows add up to slightly less than 1, by differing amounts, so white ends at (15, 28, 30)
// instead of black, while black still becomes 255 in each channel.
const MushafColourMatrix kMushafTintedInversionMatrix{
    -0.2001f, -0.6731f, -0.068f, 0, 255,
    -0.1893f, -0.6369f, -0.0643f, 0, 255,
    -0.1876f, -0.6311f, -0.0637f, 0, 255,
    0, 0, 0, 1, 0,
};

MushafRecolourListener::MushafRecolourListener(VectorStreamListener& wrapped, const MushafRecolourMap& map)
    : m_wrapped(wrapped), m_map(map)
{
}

void MushafRecolourListener::onSize(QSizeF size) { m_wrapped.onSize(size); }

void MushafRecolourListener::onPaint(quint32 id, const VectorPaint& paint)
{
    // Colours are matched exactly and looked up once, so a replacement that is itself a key in the
    // map is not replaced again.
    const auto it = m_map.constFind(paint.colour);
    if (it == m_map.constEnd()) {
        m_wrapped.onPaint(id, paint);
        return;
    }
    VectorPaint mapped = paint;
    mapped.colour = it.value();
    m_wrapped.onPaint(id, mapped);
}

void MushafRecolourListener::onPathStart(quint32 id, Qt::FillRule fillRule) { m_wrapped.onPathStart(id, fillRule); }
void MushafRecolourListener::onPathMoveTo(QPointF p) { m_wrapped.onPathMoveTo(p); }
void MushafRecolourListener::onPathLineTo(QPointF p) { m_wrapped.onPathLineTo(p); }
void MushafRecolourListener::onPathCubicTo(QPointF c1, QPointF c2, QPointF end) { m_wrapped.onPathCubicTo(c1, c2, end); }
void MushafRecolourListener::onPathClose() { m_wrapped.onPathClose(); }
void MushafRecolourListener::onPathEnd() { m_wrapped.onPathEnd(); }
void MushafRecolourListener::onDrawPath(quint32 pathId, quint32 paintId) { m_wrapped.onDrawPath(pathId, paintId); }
void MushafRecolourListener::onImage(quint32 id, QByteArrayView encoded) { m_wrapped.onImage(id, encoded); }
void MushafRecolourListener::onDrawImage(quint32 imageId, const QRectF& rect, const QTransform& transform)
{
    m_wrapped.onDrawImage(imageId, rect, transform);
}

std::shared_ptr<const VectorPicture> decodeRecolouredMushafPage(QByteArrayView stream, const MushafRecolourMap& map)
{
    VectorPictureBuilder builder;
    builder.reserveForStream(stream.size());
    // Keeps references to the builder and the map, so both must outlive it. A decode that throws
    // skips take(), and no partial picture gets out.
    MushafRecolourListener recolour(builder, map);
    decodeVectorStream(stream, recolour);
    return builder.take();
}

QImage MushafPageTint::apply(const QImage& source) const
{
    if (kind == Kind::None || source.isNull())
        return source;
    // Straight, not premultiplied, alpha, so the arithmetic sees true channel values. A tinted
    // result has this format whatever the source had.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int mr = multiply.red(), mg = multiply.green(), mb = multiply.blue(), ma = multiply.alpha();
    // qRgba() keeps just the low eight bits of each channel, so an unclamped 256 would wrap round
    // to 0.
    auto clamp = [](float v) { return int(std::clamp(std::lround(v), 0l, 255l)); };
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const float r = qRed(c), g = qGreen(c), b = qBlue(c), a = qAlpha(c);
            if (kind == Kind::Multiply) {
                // Integer division rounds down: 200 times 250 over 255 gives 196. An opaque colour
                // leaves alpha as it was.
                line[x] = qRgba(qRed(c) * mr / 255, qGreen(c) * mg / 255, qBlue(c) * mb / 255, qAlpha(c) * ma / 255);
                continue;
            }
            const float* m = matrix.data();
            line[x] = qRgba(clamp(m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4]),
                            clamp(m[5] * r + m[6] * g + m[7] * b + m[8] * a + m[9]),
                            clamp(m[10] * r + m[11] * g + m[12] * b + m[13] * a + m[14]),
                            clamp(m[15] * r + m[16] * g + m[17] * b + m[18] * a + m[19]));
        }
    }
    return image;
}

MushafPageTint mushafPageTint(const QString& asset, bool dark, int page, bool oled, const QColor& chromeBackground)
{
    MushafPageTint tint;
    // The comparison is case-sensitive.
    if (asset.endsWith(u".svgz"))
        return tint;
    if (dark) {
        tint.kind = MushafPageTint::Kind::Matrix;
        tint.matrix = !oled ? kMushafTintedInversionMatrix : page > 2 ? kMushafGreyInversionMatrix : kMushafDimMatrix;
        return tint;
    }
    tint.kind = MushafPageTint::Kind::Multiply;
    tint.multiply = chromeBackground;
    return tint;
}

MushafPageTint mushafPageTint(const QString& asset, bool dark, int page, bool oled)
{
    // The background is read at the time of the call; a tint made earlier keeps its old colour.
    return mushafPageTint(asset, dark, page, oled, AppColors::instance()->background());
}

} // namespace sq
