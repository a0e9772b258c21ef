// The shipped reciter portraits: one drawing per file of the engine's portrait table, a
// coloured disc with a letter of the voice's name in the Quran text font (the likeness of no
// one), written as PNG under "assets/images/reciters/".

#include "packages/quran_audio/reciter_portrait_table.h"
#include "tools/sample_assets/asset_build.h"

#include <QtCore/QBuffer>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace sq::sample_assets {

QImage drawReciterPortrait(GlyphShaper& shaper, const QString& letter, QRgb colour, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor disc = QColor::fromRgb(colour);
    painter.setBrush(disc);
    const double margin = size * 0.03;
    painter.drawEllipse(QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
    // A lighter ring inside the rim.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(disc.lighter(135), size * 0.025));
    const double ring = size * 0.1;
    painter.drawEllipse(QRectF(ring, ring, size - 2 * ring, size - 2 * ring));

    QPainterPath outline;
    for (const ShapedGlyph& glyph : shaper.shape(letter).glyphs)
        outline.addPath(shaper.glyphPath(glyph.glyph).translated(glyph.position));
    const QRectF bounds = outline.boundingRect();
    if (!bounds.isEmpty()) {
        // The letter's ink fills about half the disc, centred.
        const double scale = size * 0.46 / std::max(bounds.width(), bounds.height());
        QTransform place;
        place.translate(size / 2.0, size / 2.0);
        place.scale(scale, scale);
        place.translate(-bounds.center().x(), -bounds.center().y());
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 235));
        painter.drawPath(place.map(outline));
    }
    painter.end();
    return image;
}

void writeReciterPortraits(AssetBuild& build, const OutputFolder& out)
{
    constexpr int kPortraitSize = 192;
    for (const reciter_portrait_table::Drawing& drawing : reciter_portrait_table::kDrawings) {
        const QImage image =
            drawReciterPortrait(*build.shaper, QString::fromUtf16(drawing.letter), QRgb(0xff000000u | drawing.colour),
                                kPortraitSize);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        out.write(QLatin1String(reciter_portrait_table::kFolder) + QLatin1String(drawing.file), bytes);
    }
}

} // namespace sq::sample_assets
