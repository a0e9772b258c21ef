#pragma once

// A card's picture as file bytes: a card on the paper ground as PNG, one on a photo as a
// baseline JPEG of quality 88 with every colour sample kept (4:4:4) and a JFIF header, made by
// TurboJPEG in the one-shot worker "card jpeg" (Qt's writer cannot choose the subsampling).
// Also the decoding of backgrounds and the luminance that picks a card's ink on a photo.

#include "core/platform/error.h"

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <optional>

namespace sq {

// "the card would not encode": the card gave no PNG bytes or no pixels.
SQ_DECLARE_ERROR(CardEncodeError);

struct EncodedCard
{
    QByteArray bytes;
    QString extension; // "png" or "jpg"
    QString mime;      // "image/png" or "image/jpeg"
};

inline constexpr int kCardJpegQuality = 88;
// A user's photo: at most this many bytes on disk, decoded within this size, and no decode
// that would allocate more than the limit (in MiB) before scaling.
inline constexpr qint64 kCustomBackgroundMaxBytes = 64LL * 1024 * 1024;
inline constexpr QSize kCustomBackgroundMaxSize{2400, 2400};
inline constexpr int kImageDecodeAllocationMiB = 256;

// The first frame of any format Qt reads (JPEG, PNG, WebP…), in a worker; a null image when
// the bytes do not decode.
QFuture<QImage> decodeImageBytes(QByteArray bytes);
// The same on the calling thread.
QImage decodeImageBytesNow(const QByteArray& bytes);

// A picture file of the user's: only a regular file of at most kCustomBackgroundMaxBytes, its
// first frame decoded with the allocation limit and scaled to fit `within` (never enlarged);
// none for anything else. Calling thread.
std::optional<QImage> decodeImageFileWithin(const QString& path, QSize within = kCustomBackgroundMaxSize);

// The mean Rec. 709 luminance (0..1) of the image drawn into 64 × 64 with smooth filtering,
// over premultiplied pixels (alpha itself ignored, so transparent black is 0); 0 when there
// are no pixels.
double measureImageLuminanceNow(const QImage& image);
QFuture<double> measureImageLuminance(QImage image);

// The card as PNG (paper ground) or JPEG (photo ground); fails with CardEncodeError.
QFuture<EncodedCard> encodeCardImage(QImage card, bool photo);

// RGB pixels as a baseline JFIF JPEG without chroma subsampling; throws CardEncodeError.
QByteArray encodeCardJpeg(const QImage& image, int quality = kCardJpegQuality);

} // namespace sq
