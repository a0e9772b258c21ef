#pragma once

// One page of the printed book compiled for drawing: its page file (Brotli SVG) with the theme's
// colour tokens turned into four sentinel colours and its raster images taken out, compiled into
// the page-art pipeline's drawing stream. A view decodes the stream with its palette's colours
// in place of the sentinels, so a palette change costs a decode, never a compile.

#include "core/platform/error.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

namespace sq {

// A page whose embedded image data is not base64.
SQ_DECLARE_ERROR(BookPageError);

namespace book_sentinels {
inline constexpr quint32 kPaper = 0xFF0001B1u;
inline constexpr quint32 kInk = 0xFF0001B2u;
inline constexpr quint32 kGold = 0xFF0001B3u;
inline constexpr quint32 kTint = 0xFF0001B4u;
} // namespace book_sentinels

struct BookPageImage
{
    QRectF rect; // in art units
    QByteArray encoded;
};

struct BookPageArt
{
    QByteArray picture; // the drawing stream, sentinel colours
    QList<BookPageImage> images;
    QSizeF size; // in art units
};

// The art size of the first viewBox, else 481.89 x 680.315.
QSizeF bookPageSize(const QString& svg);
// The SVG with its theme tokens replaced by the sentinels' "#0001b1".. "#0001b4".
QString withBookSentinels(const QString& svg);

// Throws CompressionError (not Brotli, or past 64 MiB), BookPageError (image data that is no
// base64) or VectorStreamError (SVG that does not compile). For a worker.
BookPageArt compileBookPage(QByteArrayView pageFile);

} // namespace sq
