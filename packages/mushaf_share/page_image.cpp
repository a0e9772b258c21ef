/*
 * Paints a horizontal band of a page into a painter, an image or PNG bytes. The worker functions
 * check their document, then renderPageImageNow works out the height, decodes the embedded images
 * and calls paintMushafPage, which maps document units onto the target and paints paths and images
 * in order. Decoded images are tied to the document by index, so a map must be used with the
 * document it was decoded from. Size and band are checked before anything is allocated or painted.
 */
#include "packages/mushaf_share/page_image.h"

#include "core/async/run_in_worker.h"
#include "packages/mushaf_share/path_data.h"
#include "packages/vector_stream/vector_picture.h"

#include <QtCore/QBuffer>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace sq {

namespace {

const QString kPageImageWorker = QStringLiteral("mushaf page image");

int blendChannel(int from, int to, double amount)
{
    return int(std::lround(from + (to - from) * amount));
}

void checkBandAndSize(QSizeF size, const MushafPageBand& band)
{
    if (!(std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 && size.height() > 0))
        throw MushafPageImageError(QStringLiteral("page image: the document has no usable size"));
    // Written as a negated "all hold" test so that a NaN edge, which fails every comparison, is
    // rejected too.
    if (!(band.top >= 0 && band.top < band.bottom && band.bottom <= 1))
        throw MushafPageImageError(QStringLiteral("page image: band %1 .. %2 is not within the page")
                                       .arg(band.top)
                                       .arg(band.bottom));
}

// The band's mapping from document units into the target rectangle.
struct PageBandMapping
{
    double scaleX = 1;
    double scaleY = 1;
    double offsetX = 0;
    double offsetY = 0;

    QRectF map(const QRectF& r) const
    {
        return QRectF(r.x() * scaleX + offsetX, r.y() * scaleY + offsetY, r.width() * scaleX, r.height() * scaleY);
    }
};

// Paints the images whose beforePath equals the index, in list order. An image that did not decode
// has no entry and is passed over, so one bad image does not stop the page.
void drawImagesBefore(QPainter& painter, int index, const MushafSvgDocument& document,
                      const MushafPageImages& images, const PageBandMapping& mapping)
{
    for (int i = 0; i < document.images.size(); ++i) {
        const MushafSvgImage& image = document.images[i];
        const auto decoded = images.constFind(i);
        if (image.beforePath != index || decoded == images.constEnd() || decoded->isNull())
            continue;
        // The source rectangle is the whole decoded picture in its own pixels, stretched to the
        // mapped rectangle whatever its proportions.
        painter.drawImage(mapping.map(image.rect), *decoded, QRectF(QPointF(0, 0), QSizeF(decoded->size())));
    }
}

QImage renderPageImageNow(const MushafSvgDocument& document, const MushafInks& inks, const MushafPageBand& band)
{
    // Comes first because it throws for a bad band or size, before the cost of decoding.
    const int height = mushafPageImageHeight(document.size, band);
    const MushafPageImages images = decodeMushafPageImagesNow(document);
    QImage image(kMushafPageImageWidth, height, QImage::Format_ARGB32_Premultiplied);
    // QImage reports a failed allocation as a null image, on which a painter could not work.
    if (image.isNull())
        throw MushafPageImageError(QStringLiteral("page image: cannot allocate %1 x %2").arg(kMushafPageImageWidth).arg(height));
    QPainter painter(&image);
    // The new image's pixels are uninitialised until the paper fill in here sets them.
    paintMushafPage(painter, QRectF(0, 0, kMushafPageImageWidth, height), document, band, inks, images);
    painter.end();
    return image;
}

} // namespace

QRgb mushafLayerColour(const MushafSvgPath& path, const MushafInks& inks)
{
    switch (path.role) {
    case MushafLayerRole::background:
        return inks.paper;
    case MushafLayerRole::gold:
        return inks.gold;
    case MushafLayerRole::ornament:
        return inks.ornament;
    case MushafLayerRole::green:
        return inks.green;
    case MushafLayerRole::text:
    case MushafLayerRole::rule:
        return inks.text;
    case MushafLayerRole::tint:
        return qRgba(blendChannel(qRed(inks.paper), qRed(inks.gold), 0.45),
                     blendChannel(qGreen(inks.paper), qGreen(inks.gold), 0.45),
                     blendChannel(qBlue(inks.paper), qBlue(inks.gold), 0.45),
                     blendChannel(qAlpha(inks.paper), qAlpha(inks.gold), 0.45));
    case MushafLayerRole::mark:
        return inks.mark;
    case MushafLayerRole::sajda:
        return inks.sajda;
    case MushafLayerRole::literal:
        // A literal layer without a colour of its own falls back to the text ink.
        return path.literal.value_or(inks.text);
    }
    return inks.text;
}

int mushafPageImageHeight(QSizeF documentSize, const MushafPageBand& band)
{
    checkBandAndSize(documentSize, band);
    // A 600 × 900 document gives 1200 / (600 / 900) = 1800 for the whole page and 900 for the band
    // 0.25 .. 0.75.
    const double exact =
        kMushafPageImageWidth / (documentSize.width() / (documentSize.height() * (band.bottom - band.top)));
    // std::round rounds halves away from zero.
    const double rounded = std::round(exact);
    // Tested while still a double, since converting an out-of-range value to int is undefined.
    if (!(rounded >= 1 && rounded <= kMushafPageImageMaxHeight))
        throw MushafPageImageError(QStringLiteral("page image: a height of %1 pixels is out of range").arg(exact));
    return int(rounded);
}

void paintMushafPage(QPainter& painter, const QRectF& target, const MushafSvgDocument& document,
                     const MushafPageBand& band, const MushafInks& inks, const MushafPageImages& images)
{
    // Before the save, so a bad band throws with the painter untouched.
    checkBandAndSize(document.size, band);
    const double w = document.size.width();
    const double h = document.size.height();
    PageBandMapping mapping;
    mapping.scaleX = target.width() / w;
    mapping.scaleY = target.height() / ((band.bottom - band.top) * h);
    mapping.offsetX = target.left();
    // Shifts the band's top edge onto the target's top. With a height of 900, the band 0.25 ..
    // 0.75 and a target 900 high at 0, scaleY is 2 and the offset -450, so 225 maps to 0 and 675
    // to 900.
    mapping.offsetY = target.top() - band.top * h * mapping.scaleY;

    painter.save();
    // Restored however the paint ends: a malformed path throws out of the loop.
    struct RestoreOnExit
    {
        QPainter& p;
        ~RestoreOnExit() { p.restore(); }
    } restore{painter};
    // Paths are drawn whole, so the parts above and below the band are cut off here.
    painter.setClipRect(target);
    painter.fillRect(target, QColor::fromRgba(inks.paper));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setPen(Qt::NoPen);

    const int count = int(document.paths.size());
    for (int i = 0; i < count; ++i) {
        // Runs before the paper test, so images placed ahead of the paper path are still drawn.
        drawImagesBefore(painter, i, document, images, mapping);
        const MushafSvgPath& path = document.paths[i];
        if (document.isPaper(path))
            continue;
        QPainterPath drawn;
        drawn.setFillRule(path.evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
        writeSvgPath(path.d, drawn, mapping.offsetX, mapping.offsetY, mapping.scaleX, mapping.scaleY);
        painter.fillPath(drawn, QColor::fromRgba(mushafLayerColour(path, inks)));
    }
    // Images whose beforePath equals the path count follow the last path.
    drawImagesBefore(painter, count, document, images, mapping);
}

MushafPageImages decodeMushafPageImagesNow(const MushafSvgDocument& document)
{
    MushafPageImages out;
    for (int i = 0; i < document.images.size(); ++i) {
        QImage decoded = decodeBoundedImage(document.images[i].bytes);
        if (!decoded.isNull())
            out.insert(i, std::move(decoded));
    }
    return out;
}

QFuture<MushafPageImages> decodeMushafPageImages(MushafSvgDocumentPtr document)
{
    // The lambda holds the shared pointer, which keeps the document alive until the worker is
    // done. A null document gives an empty map here, while the two render functions throw.
    return runInWorker(kPageImageWorker, [document = std::move(document)] {
        return document ? decodeMushafPageImagesNow(*document) : MushafPageImages{};
    });
}

QFuture<QImage> renderMushafPageImage(MushafSvgDocumentPtr document, MushafInks inks, MushafPageBand band)
{
    return runInWorker(kPageImageWorker, [document = std::move(document), inks, band] {
        if (!document)
            throw MushafPageImageError(QStringLiteral("page image: no document"));
        return renderPageImageNow(*document, inks, band);
    });
}

QFuture<QByteArray> renderMushafPagePng(MushafSvgDocumentPtr document, MushafInks inks, MushafPageBand band)
{
    return runInWorker(kPageImageWorker, [document = std::move(document), inks, band] {
        if (!document)
            throw MushafPageImageError(QStringLiteral("page image: no document"));
        QByteArray png;
        {
            // The inner block closes the buffer and frees the pixels before the bytes are looked
            // at.
            const QImage image = renderPageImageNow(*document, inks, band);
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        if (png.isEmpty())
            throw MushafPageImageError(QStringLiteral("page image: the PNG encoding gave no bytes"));
        return png;
    });
}

} // namespace sq
