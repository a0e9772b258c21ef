#pragma once

// A horizontal band of a page's art painted in a set of layer inks, as an image 1200 pixels
// wide or its PNG bytes, without the reader's page-picture pipeline. Nothing is cached: every
// call decodes, paints and encodes anew.

#include "core/platform/error.h"
#include "packages/mushaf_share/inks.h"
#include "packages/mushaf_share/svg_document.h"

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QMap>
#include <QtCore/QRectF>
#include <QtGui/QImage>

#include <memory>

class QPainter;

namespace sq {

// A band outside 0 <= top < bottom <= 1, a document without a positive finite size, or an
// image height outside 1..kMushafPageImageMaxHeight.
SQ_DECLARE_ERROR(MushafPageImageError);

inline constexpr int kMushafPageImageWidth = 1200;
inline constexpr int kMushafPageImageMaxHeight = 4800;

// One page's band: fractions of the page's height, 0 the top edge and 1 the bottom edge.
struct MushafPageBand
{
    int page = 1;
    double top = 0;
    double bottom = 1;
};

// Decoded embedded images by their index in the document's images; one that did not decode
// has no entry.
using MushafPageImages = QMap<int, QImage>;

using MushafSvgDocumentPtr = std::shared_ptr<const MushafSvgDocument>;

// The colour a path is painted in: its layer's ink; a tint is the paper 45 % of the way
// toward the gold, channel by channel; a literal path its own colour, else the text ink.
QRgb mushafLayerColour(const MushafSvgPath& path, const MushafInks& inks);

// round(1200 ÷ (W ÷ (H × (b − t)))), halves away from zero; throws MushafPageImageError.
int mushafPageImageHeight(QSizeF documentSize, const MushafPageBand& band);

// Paints the band into `target`: the paper ink fills it, then each path (the page's paper
// path left out) in document order with the images that come before it, then the images
// after the last path. Throws MushafPageImageError for a bad band or document size, and
// MushafFormatError for malformed path data.
void paintMushafPage(QPainter& painter, const QRectF& target, const MushafSvgDocument& document,
                     const MushafPageBand& band, const MushafInks& inks, const MushafPageImages& images);

// On the calling thread: every image whose header size is within kVectorPictureMaxImageSide
// (checked before any pixel is allocated) and whose bytes decode, its first frame.
MushafPageImages decodeMushafPageImagesNow(const MushafSvgDocument& document);
// The same in the "mushaf page image" worker.
QFuture<MushafPageImages> decodeMushafPageImages(MushafSvgDocumentPtr document);

// The band as an image kMushafPageImageWidth wide, in the "mushaf page image" worker.
QFuture<QImage> renderMushafPageImage(MushafSvgDocumentPtr document, MushafInks inks, MushafPageBand band);
// Its PNG bytes; an encoding that gives no bytes fails with MushafPageImageError.
QFuture<QByteArray> renderMushafPagePng(MushafSvgDocumentPtr document, MushafInks inks, MushafPageBand band);

} // namespace sq
