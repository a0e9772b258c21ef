#pragma once

// Our own small PDF writer for the documents sharing makes: a one-page document around a card
// image, and a surah's document of one raster image per page band. Qt's PDF writer cannot
// take a pre-filtered image stream, so the rasters are packed here (Flate over RGB rows under
// the PNG "Up" predictor) and the objects, cross-reference table and trailer are written by
// hand. Numbers in the content streams always carry three decimals with a dot, whatever the
// locale.

#include "core/platform/error.h"
#include "packages/mushaf_share/page_image.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QSizeF>
#include <QtCore/QString>

namespace sq {

// Bytes that are neither a JPEG nor an image Qt can decode, or a JPEG without a frame header.
SQ_DECLARE_ERROR(MushafPdfError);

// A range of more than kMushafExportMaxPages planned pages; carries the count.
class MushafExportRangeError : public Error
{
public:
    explicit MushafExportRangeError(int pageCount);
    static QString text() { return QStringLiteral("an export is one surah at most"); }
    // The argument the error is about.
    static QString argumentName() { return QStringLiteral("range"); }
    int pageCount() const { return m_pageCount; }
    void raise() const override { throw *this; }
    MushafExportRangeError* clone() const override { return new MushafExportRangeError(*this); }

private:
    int m_pageCount = 0;
};

inline constexpr int kMushafExportMaxPages = 80;
// Points per pixel times the band's pixel height ÷ its share of the page: a whole page is as
// tall as A4.
inline constexpr double kMushafPdfPageHeightPt = 841.8897637795275;

// One band of a printed page in an export.
using MushafExportPage = MushafPageBand;

// A planned export: its bands in page order, and the caller's label (worker label, file names).
struct MushafExportRange
{
    QList<MushafExportPage> pages;
    QString label;
    bool isEmpty() const { return pages.isEmpty(); }
};

// The page packer's message: RGBA bytes, 4 a pixel, rows top to bottom without padding.
struct MushafPdfPixels
{
    QByteArray rgba;
    int width = 0;
    int height = 0;
};

// One packed page: its band, the packed stream and its pixel size.
struct MushafPdfPageSource
{
    MushafExportPage page;
    QByteArray bytes;
    int width = 0;
    int height = 0;
};

struct MushafPdfRequest
{
    QList<MushafPdfPageSource> pages;
};

// Throws MushafExportRangeError past kMushafExportMaxPages pages; 80 pass.
void checkMushafExportRange(const MushafExportRange& range);

// For each row from the top: the filter byte 2, then each of its 3 × width bytes minus the
// byte above it (0 above the first row), modulo 256. RGB input of width × height pixels.
QByteArray filterUpRows(const QByteArray& rgb, int width, int height);

// The pixels as the surah document's image stream: the top-left pixel's colour stays exact
// wherever it occurs, every other pixel keeps the upper four bits of each channel; alpha is
// dropped; then Up-filtered and zlib-compressed at level 6.
QByteArray packMushafPdfPage(const MushafPdfPixels& pixels);

// The surah document: one page a packed band, pixel width × k by pixel height × k points with
// k = kMushafPdfPageHeightPt × (bottom − top) ÷ pixel height. No pages gives a document with
// an empty page tree.
QByteArray writeMushafPdf(const MushafPdfRequest& request);

// A one-page document of W ÷ 2 by H ÷ 2 points (the card's logical size W × H). A JPEG (or
// bytes Qt cannot decode, which must then be a JPEG) is embedded unchanged as a DCT stream;
// anything else is decoded, its alpha dropped and packed as the surah pages are, but without
// quantising. Throws MushafPdfError for bytes that are neither.
QByteArray wrapImageInPdf(const QByteArray& encoded, QSizeF logicalSize);

} // namespace sq
