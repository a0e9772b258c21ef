/*
 * Compresses to gzip, zlib and Brotli and inflates gzip and Brotli, in memory or from device to
 * device. The inflating functions all drive an Inflater the same way: construct it with the format
 * and the output cap, feed it pieces, then call finish(). Gzip and zlib output share one deflate
 * loop and differ only in the window setting, while Brotli is compressed in a single call.
 * Failures are reported by exceptions, not by empty results.
 */
#include "core/compression/compression.h"

#include <brotli/encode.h>
#include <zlib.h>

#include <QtCore/QIODevice>

#include <algorithm>
#include <new>
#include <stdexcept>

namespace sq {

namespace {

constexpr qsizetype kChunk = 64 * 1024;

// A first guess at the inflated size: a few times the input, never the whole cap for a
// small input (a bomb must not reserve its cap).
qsizetype initialReserve(qsizetype inputSize, qint64 maxOutput)
{
    // 1,000 bytes guess 4,000 and are raised to 65,536; 100 MiB guess 400 MiB and are cut to 256
    // MiB. The caller's cap then applies on top.
    const qint64 guess = std::clamp<qint64>(qint64(inputSize) * 4, kChunk, 256LL * 1024 * 1024);
    return qsizetype(std::min(guess, maxOutput));
}

} // namespace

CompressionFormat detectCompressionFormat(QByteArrayView data)
{
    // Gzip starts with the bytes 1f 8b. Brotli has no signature, so everything else, including
    // input under three bytes, is taken as Brotli and can fail only when inflated.
    if (data.size() > 2 && uchar(data[0]) == 0x1f && uchar(data[1]) == 0x8b)
        return CompressionFormat::Gzip;
    return CompressionFormat::Brotli;
}

QByteArray inflate(QByteArrayView data, CompressionFormat format, qint64 maxOutput)
{
    Inflater inflater(format, maxOutput);
    QByteArray out;
    out.reserve(initialReserve(data.size(), maxOutput));
    inflater.feed(data, [&out](QByteArrayView piece) { out.append(piece); });
    inflater.finish();
    return out;
}

QByteArray gunzip(QByteArrayView data, qint64 maxOutput)
{
    return inflate(data, CompressionFormat::Gzip, maxOutput);
}

QByteArray unbrotli(QByteArrayView data, qint64 maxOutput)
{
    return inflate(data, CompressionFormat::Brotli, maxOutput);
}

QByteArray inflateDetected(QByteArrayView data, qint64 maxOutput)
{
    return inflate(data, detectCompressionFormat(data), maxOutput);
}

qint64 inflateDevice(QIODevice& in, QIODevice& out, CompressionFormat format, qint64 maxOutput)
{
    Inflater inflater(format, maxOutput);
    const auto sink = [&out](QByteArrayView piece) {
        // A short write counts as a failure, since the rest of the piece would otherwise be lost
        // unnoticed.
        if (out.write(piece.data(), piece.size()) != piece.size())
            throw CompressionError(CompressionError::Kind::Io,
                                   QStringLiteral("write failed: ") + out.errorString());
    };
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0)
            throw CompressionError(CompressionError::Kind::Io,
                                   QStringLiteral("read failed: ") + in.errorString());
        if (n == 0) {
            // On a sequential device a read of 0 may just mean that no data has arrived yet, so it
            // waits up to 30 seconds for more. A timeout ends the loop like the end of input, and
            // finish() follows.
            if (in.isSequential() && !in.atEnd() && in.waitForReadyRead(30000))
                continue;
            break;
        }
        inflater.feed(QByteArrayView(buffer.constData(), n), sink);
    }
    inflater.finish();
    return inflater.totalOut();
}

namespace {

// windowBits as deflateInit2 takes them: 15 a zlib stream, 15 + 16 a gzip one.
QByteArray deflateWith(QByteArrayView data, int level, int windowBits, const char* what)
{
    z_stream z{};
    // Level -1 is zlib's own default; values outside -1 to 9 are clamped instead of failing.
    if (deflateInit2(&z, std::clamp(level, -1, 9), Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    QByteArray out;
    out.reserve(qsizetype(std::min<qint64>(deflateBound(&z, uLong(std::min<qsizetype>(data.size(), 1 << 30))),
                                            256LL * 1024 * 1024)));
    QByteArray buffer(kChunk, Qt::Uninitialized);
    qsizetype offset = 0;
    int rc = Z_OK;
    do {
        // avail_in is an unsigned int, so larger input goes in slices of at most 1 GiB: 2.5 GiB
        // runs as 1, 1 and 0.5.
        const qsizetype slice = std::min<qsizetype>(data.size() - offset, qsizetype(1) << 30);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + offset));
        z.avail_in = uInt(slice);
        offset += slice;
        // Z_FINISH comes with the last slice. Empty input gets it in the first pass, because 0 >=
        // 0, and so still yields a complete stream.
        const int flush = offset >= data.size() ? Z_FINISH : Z_NO_FLUSH;
        // A full buffer means more output may be pending. After Z_FINISH, Z_OK also means
        // unfinished, so the loop runs on until the stream ends or fails.
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer.data());
            z.avail_out = uInt(buffer.size());
            rc = deflate(&z, flush);
            out.append(buffer.constData(), buffer.size() - qsizetype(z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && rc == Z_OK));
    } while (offset < data.size());
    // Frees zlib's state before the check below can throw.
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw std::runtime_error(what);
    return out;
}

} // namespace

QByteArray gzipCompress(QByteArrayView data, int level)
{
    return deflateWith(data, level, 15 + 16, "gzip: compression failed");
}

QByteArray zlibCompress(QByteArrayView data, int level)
{
    return deflateWith(data, level, 15, "zlib: compression failed");
}

QByteArray brotliCompress(QByteArrayView data, int quality, int windowBits)
{
    // The bound is 0 when it does not fit a size_t, hence the fallback.
    size_t size = BrotliEncoderMaxCompressedSize(size_t(data.size()));
    if (size == 0)
        size = size_t(data.size()) + 1024;
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    // size goes in as the buffer's capacity and comes back as the number of bytes written, which
    // the truncate below relies on.
    if (!BrotliEncoderCompress(std::clamp(quality, BROTLI_MIN_QUALITY, BROTLI_MAX_QUALITY),
                               std::clamp(windowBits, BROTLI_MIN_WINDOW_BITS, BROTLI_MAX_WINDOW_BITS),
                               BROTLI_MODE_GENERIC, size_t(data.size()),
                               reinterpret_cast<const uint8_t*>(data.data()), &size,
                               reinterpret_cast<uint8_t*>(out.data())))
        throw std::runtime_error("brotli: compression failed");
    out.truncate(qsizetype(size));
    return out;
}

} // namespace sq
