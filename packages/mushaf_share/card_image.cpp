/*
 * Turns picture bytes and files into images, and finished cards into PNG or JPEG bytes. Both
 * decoding routes end in readFirstFrame, which scales down while reading when it is given a size;
 * the file route first checks the kind and size of the file. The functions ending in Now work on
 * the calling thread, and their future-returning partners hand the same work to a worker. Encoding
 * reports failure as CardEncodeError, thrown by encodeCardJpeg and held in the future by the PNG
 * route.
 */
#include "packages/mushaf_share/card_image.h"

#include "core/async/run_in_worker.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QImageReader>

#include <turbojpeg.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace sq {

namespace {

QString encodeFailure()
{
    return QStringLiteral("the card would not encode");
}

// Never enlarged: a picture smaller than the box keeps its size.
QSize fitWithin(QSize size, QSize within)
{
    if (size.width() <= within.width() && size.height() <= within.height())
        return size;
    // A 4000 × 3000 picture in 2400 × 2400 becomes 2400 × 1800. A 10000 × 1 strip would round to a
    // height of 0, so one pixel is kept.
    return size.scaled(within, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage readFirstFrame(QImageReader& reader, std::optional<QSize> within)
{
    // The limit is static in QImageReader, so this sets it for the whole process, not just for
    // this reader.
    reader.setAllocationLimit(kImageDecodeAllocationMiB);
    reader.setAutoTransform(true);
    if (within) {
        // The size is asked for ahead of the pixels so that the handler can scale while decoding;
        // without it there is nothing to fit, and the read is given up.
        const QSize announced = reader.size();
        if (!announced.isValid() || announced.isEmpty())
            return {};
        const QSize fitted = fitWithin(announced, *within);
        if (fitted != announced)
            reader.setScaledSize(fitted);
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // A handler that ignores the scaled size gave the whole picture.
    if (within && (image.width() > within->width() || image.height() > within->height()))
        image = image.scaled(*within, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

QImage decodeImageBytesNow(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readFirstFrame(reader, std::nullopt);
}

QFuture<QImage> decodeImageBytes(QByteArray bytes)
{
    return runInWorker(
        QStringLiteral("card background"), [bytes = std::move(bytes)] { return decodeImageBytesNow(bytes); },
        WorkerPlacement::InlineInTestMode);
}

std::optional<QImage> decodeImageFileWithin(const QString& path, QSize within)
{
    if (path.isEmpty())
        return std::nullopt;
    std::error_code error;
    const std::filesystem::path file(path.toStdU16String());
    // The error_code overloads report a missing or unreadable path without throwing. Folders and
    // devices stop here, before anything is opened.
    if (!std::filesystem::is_regular_file(file, error) || error)
        return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size == 0 || size > std::uintmax_t(kCustomBackgroundMaxBytes))
        return std::nullopt;
    QFile device(path);
    if (!device.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&device);
    QImage image = readFirstFrame(reader, within);
    if (image.isNull())
        return std::nullopt;
    return image;
}

double measureImageLuminanceNow(const QImage& image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return 0.0;
    // Premultiplied pixels weigh colour by its alpha: white at half alpha counts about 0.5. The
    // second conversion pins the R, G, B, A byte order that the loop below reads, whatever format
    // scaled() returns.
    const QImage small = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied)
                             .scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (small.isNull() || small.width() != 64 || small.height() != 64)
        return 0.0;
    double sum = 0;
    for (int y = 0; y < 64; ++y) {
        const uchar* row = small.constScanLine(y);
        for (int x = 0; x < 64; ++x) {
            const uchar* p = row + 4 * x;
            sum += (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
        }
    }
    return sum / (64.0 * 64.0);
}

QFuture<double> measureImageLuminance(QImage image)
{
    return runInWorker(
        QStringLiteral("card luminance"), [image = std::move(image)] { return measureImageLuminanceNow(image); },
        WorkerPlacement::InlineInTestMode);
}

QByteArray encodeCardJpeg(const QImage& image, int quality)
{
    if (image.isNull())
        throw CardEncodeError(encodeFailure());
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        throw CardEncodeError(encodeFailure());
    const std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitCompress(), tjDestroy);
    if (!handle)
        throw CardEncodeError(encodeFailure());
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // QImage pads rows to four bytes, so the row length is passed on: 101 pixels take 303 bytes in
    // a row of 304. A null out with size 0 makes TurboJPEG allocate the buffer.
    const int failed = tjCompress2(handle.get(), rgb.constBits(), rgb.width(), int(rgb.bytesPerLine()), rgb.height(),
                                   TJPF_RGB, &out, &outSize, TJSAMP_444, quality, TJFLAG_ACCURATEDCT);
    // Taken over before the failure check, so the buffer is also freed when the throw below
    // leaves; the QByteArray returned is a copy.
    const std::unique_ptr<unsigned char, void (*)(unsigned char*)> owned(out, tjFree);
    if (failed != 0 || !out || outSize == 0)
        throw CardEncodeError(QStringLiteral("%1: %2").arg(encodeFailure(), QString::fromUtf8(tjGetErrorStr2(handle.get()))));
    return QByteArray(reinterpret_cast<const char*>(out), qsizetype(outSize));
}

QFuture<EncodedCard> encodeCardImage(QImage card, bool photo)
{
    if (card.isNull())
        return QtFuture::makeExceptionalFuture<EncodedCard>(std::make_exception_ptr(CardEncodeError(encodeFailure())));
    // PNG is encoded here on the calling thread, so its future is already finished when returned.
    if (!photo) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!card.save(&buffer, "PNG") || bytes.isEmpty())
            return QtFuture::makeExceptionalFuture<EncodedCard>(std::make_exception_ptr(CardEncodeError(encodeFailure())));
        return QtFuture::makeReadyFuture(EncodedCard{bytes, QStringLiteral("png"), QStringLiteral("image/png")});
    }
    return runInWorker(
        QStringLiteral("card jpeg"),
        [card = std::move(card)] {
            return EncodedCard{encodeCardJpeg(card), QStringLiteral("jpg"), QStringLiteral("image/jpeg")};
        });
}

} // namespace sq
