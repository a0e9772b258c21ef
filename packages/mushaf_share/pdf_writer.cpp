/*
 * Builds PDF files byte by byte from raster images. Raw pixels pass through rgbOf, which drops
 * alpha, then filterUpRows, then zlib, and flateImage describes the result to a PDF reader. For
 * exports this happens ahead of time in packMushafPdfPage, whose bytes must reach writeMushafPdf
 * with the same width and height they were packed with. wrapImageInPdf does the whole job in one
 * call, or embeds a JPEG as it stands. Both writers fill a local PdfDocument page by page and end
 * with save, which numbers the objects and records their offsets.
 */
#include "packages/mushaf_share/pdf_writer.h"

#include "core/compression/compression.h"

#include <QtGui/QImage>

#include <algorithm>
#include <cstring>

#include <optional>

namespace sq {

MushafExportRangeError::MushafExportRangeError(int pageCount)
    : Error(text())
    , m_pageCount(pageCount)
{
}

void checkMushafExportRange(const MushafExportRange& range)
{
    if (range.pages.size() > kMushafExportMaxPages)
        throw MushafExportRangeError(int(range.pages.size()));
}

QByteArray filterUpRows(const QByteArray& rgb, int width, int height)
{
    const qsizetype stride = qsizetype(width) * 3;
    if (width <= 0 || height <= 0 || rgb.size() < stride * height)
        return {};
    // One extra byte a row holds the filter tag, so a 2 × 2 image takes 2 × (6 + 1) = 14 bytes.
    // The loop writes every byte, which is why the buffer can start uninitialised.
    QByteArray out(qsizetype(height) * (stride + 1), Qt::Uninitialized);
    const auto* in = reinterpret_cast<const uchar*>(rgb.constData());
    auto* to = reinterpret_cast<uchar*>(out.data());
    for (int y = 0; y < height; ++y) {
        const uchar* row = in + qsizetype(y) * stride;
        uchar* dst = to + qsizetype(y) * (stride + 1);
        dst[0] = 2;
        // Nothing lies above the first row, so subtracting zero is a plain copy; going on would
        // read before the buffer.
        if (y == 0) {
            std::copy(row, row + stride, dst + 1);
            continue;
        }
        const uchar* above = row - stride;
        // The cast wraps modulo 256: 10 below 250 is stored as 16, and the reader gets 10 back
        // from 16 + 250 = 266.
        for (qsizetype i = 0; i < stride; ++i)
            dst[1 + i] = uchar(row[i] - above[i]);
    }
    return out;
}

namespace {

// RGB bytes of an RGBA buffer; `quantise` keeps the upper nibble of every pixel that is not
// exactly the top-left colour.
QByteArray rgbOf(const QByteArray& rgba, int width, int height, bool quantise)
{
    const qsizetype count = qsizetype(width) * height;
    if (width <= 0 || height <= 0 || rgba.size() < count * 4)
        return {};
    QByteArray rgb(count * 3, Qt::Uninitialized);
    const auto* in = reinterpret_cast<const uchar*>(rgba.constData());
    auto* out = reinterpret_cast<uchar*>(rgb.data());
    const uchar r0 = in[0], g0 = in[1], b0 = in[2];
    for (qsizetype i = 0; i < count; ++i) {
        uchar r = in[i * 4], g = in[i * 4 + 1], b = in[i * 4 + 2];
        // Clearing the low bits gives zlib more repeats at a cost of at most 15 a channel. With a
        // top-left pixel of (255, 250, 240), that colour stays, while (254, 250, 240) becomes
        // (240, 240, 240).
        if (quantise && !(r == r0 && g == g0 && b == b0)) {
            r &= 0xF0;
            g &= 0xF0;
            b &= 0xF0;
        }
        out[i * 3] = r;
        out[i * 3 + 1] = g;
        out[i * 3 + 2] = b;
    }
    return rgb;
}

QByteArray pdfNumber(double value)
{
    // The 'f' format never produces an exponent, which PDF number syntax does not allow.
    return QByteArray::number(value, 'f', 3);
}

struct PdfImage
{
    QByteArray dictionary; // the entries between << and >>, without /Length
    QByteArray stream;
};

// The document: objects in order, numbered from 1; 1 is the catalogue and 2 the page tree.
class PdfDocument
{
public:
    void addImagePage(double widthPt, double heightPt, const PdfImage& image)
    {
        // Numbers are taken before anything is appended, and the three appends below must keep the
        // order image, content, page. For the second page m_objects holds 3 entries, giving
        // objects 6, 7 and 8.
        const int imageObject = m_objects.size() + kFirstFree;
        const int contentObject = imageObject + 1;
        const int pageObject = imageObject + 2;
        const QByteArray name = "/X" + QByteArray::number(imageObject);
        m_objects.append(streamObject("/Type /XObject /Subtype /Image " + image.dictionary, image.stream));
        // An image is painted into a unit square, so the matrix stretches it over the whole page.
        const QByteArray content = "q " + pdfNumber(widthPt) + " 0 0 " + pdfNumber(heightPt) + " 0 0 cm " + name + " Do Q\n";
        m_objects.append(streamObject({}, content));
        m_objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + pdfNumber(widthPt) + ' ' + pdfNumber(heightPt)
                         + "] /Resources << /XObject << " + name + ' ' + QByteArray::number(imageObject)
                         + " 0 R >> >> /Contents " + QByteArray::number(contentObject) + " 0 R >>");
        m_pages.append(pageObject);
    }

    QByteArray save() const
    {
        QList<QByteArray> objects;
        objects.append("<< /Type /Catalog /Pages 2 0 R >>");
        QByteArray kids;
        for (int page : m_pages)
            kids += (kids.isEmpty() ? "" : " ") + QByteArray::number(page) + " 0 R";
        objects.append("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(m_pages.size()) + " >>");
        objects.append(m_objects);

        // The binary comment marks the file as binary for transfer programs.
        QByteArray out("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        QList<qsizetype> offsets;
        for (int i = 0; i < objects.size(); ++i) {
            // Taken before the object is written, because the table must point at the first digit
            // of its number. The first object lands at 15, right after the header lines.
            offsets.append(out.size());
            out += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
        }
        const qsizetype xref = out.size();
        // Entry 0 is the required head of the free list, hence the + 1 here and in /Size. Every
        // entry must be exactly 20 bytes, including the space before the line break, since readers
        // find entries by multiplication.
        out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
        for (qsizetype offset : offsets)
            out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
             + QByteArray::number(xref) + "\n%%EOF\n";
        return out;
    }

private:
    static constexpr int kFirstFree = 3;

    static QByteArray streamObject(const QByteArray& entries, const QByteArray& stream)
    {
        // The length counts the data alone, not the line break before endstream.
        return "<< " + entries + (entries.isEmpty() ? "" : " ") + "/Length " + QByteArray::number(stream.size())
             + " >>\nstream\n" + stream + "\nendstream";
    }

    QList<QByteArray> m_objects;
    QList<int> m_pages;
};

PdfImage flateImage(const QByteArray& packed, int width, int height)
{
    // Colors and Columns must match the rows of filterUpRows, as the reader derives its row length
    // of 3 × width + 1 bytes from them.
    const QByteArray w = QByteArray::number(width);
    return {"/Width " + w + " /Height " + QByteArray::number(height)
                + " /BitsPerComponent 8 /ColorSpace /DeviceRGB /Filter /FlateDecode"
                  " /DecodeParms << /Predictor 12 /Colors 3 /BitsPerComponent 8 /Columns "
                + w + " >>",
            packed};
}

struct JpegFrame
{
    int width = 0;
    int height = 0;
    int components = 0;
};

// The frame header of a JPEG: the first SOFn marker (not DHT, JPG or DAC) after SOI.
std::optional<JpegFrame> jpegFrame(const QByteArray& bytes)
{
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return std::nullopt;
    qsizetype at = 2;
    while (at + 4 <= n) {
        if (b[at] != 0xFF)
            return std::nullopt;
        const uchar marker = b[at + 1];
        // Extra FF bytes may pad the space before a marker, so step one byte and look again.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // After a start of scan comes compressed data that can't be walked by segment lengths, so
        // the frame header has to appear earlier.
        if (marker == 0xD9 || marker == 0xDA)
            return std::nullopt;
        // Big-endian, and it counts its own two bytes but not the marker, hence the minimum of 2
        // and the step of 2 + length.
        const int length = (b[at + 2] << 8) | b[at + 3];
        if (length < 2 || at + 2 + length > n)
            return std::nullopt;
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            if (length < 8)
                return std::nullopt;
            const uchar* f = b + at + 4;
            // After the precision byte, height comes before width: 08 04 38 07 80 03 reads as 1920
            // × 1080 with 3 components.
            JpegFrame frame{(f[3] << 8) | f[4], (f[1] << 8) | f[2], f[5]};
            if (frame.width <= 0 || frame.height <= 0 || (frame.components != 1 && frame.components != 3 && frame.components != 4))
                return std::nullopt;
            return frame;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace

QByteArray packMushafPdfPage(const MushafPdfPixels& pixels)
{
    return zlibCompress(filterUpRows(rgbOf(pixels.rgba, pixels.width, pixels.height, true), pixels.width, pixels.height), 6);
}

QByteArray writeMushafPdf(const MushafPdfRequest& request)
{
    PdfDocument document;
    for (const MushafPdfPageSource& source : request.pages) {
        if (source.width <= 0 || source.height <= 0)
            continue;
        // The page height depends only on the band's share, not on the resolution. A 1200 × 1000
        // pixel band covering half a page gets k ≈ 0.421 and measures about 505.1 × 420.9 points.
        const double k = kMushafPdfPageHeightPt * (source.page.bottom - source.page.top) / source.height;
        document.addImagePage(source.width * k, source.height * k, flateImage(source.bytes, source.width, source.height));
    }
    return document.save();
}

QByteArray wrapImageInPdf(const QByteArray& encoded, QSizeF logicalSize)
{
    const double width = logicalSize.width() / 2;
    const double height = logicalSize.height() / 2;
    PdfDocument document;
    const bool jpeg = encoded.startsWith("\xFF\xD8");
    QImage decoded;
    if (!jpeg)
        decoded = QImage::fromData(encoded);
    // Bytes that come here because decoding failed lack the FF D8 start, so jpegFrame returns
    // nothing and they end in the throw.
    if (jpeg || decoded.isNull()) {
        const std::optional<JpegFrame> frame = jpegFrame(encoded);
        if (!frame)
            throw MushafPdfError(QStringLiteral("card pdf: the image is neither a JPEG nor decodable"));
        const QByteArray space = frame->components == 1 ? "/DeviceGray" : frame->components == 4 ? "/DeviceCMYK" : "/DeviceRGB";
        document.addImagePage(width, height,
                              {"/Width " + QByteArray::number(frame->width) + " /Height " + QByteArray::number(frame->height)
                                   + " /BitsPerComponent 8 /ColorSpace " + space + " /Filter /DCTDecode",
                               encoded});
        return document.save();
    }
    const QImage rgba = decoded.convertToFormat(QImage::Format_RGBA8888);
    const int w = rgba.width();
    const int h = rgba.height();
    QByteArray bytes(qsizetype(w) * h * 4, Qt::Uninitialized);
    // Rows are copied one at a time because QImage has its own line stride, while rgbOf expects
    // rows without gaps.
    for (int y = 0; y < h; ++y)
        std::memcpy(bytes.data() + qsizetype(y) * w * 4, rgba.constScanLine(y), size_t(w) * 4);
    const QByteArray packed = zlibCompress(filterUpRows(rgbOf(bytes, w, h, false), w, h), 6);
    document.addImagePage(width, height, flateImage(packed, w, h));
    return document.save();
}

} // namespace sq
