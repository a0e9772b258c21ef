#pragma once

// The door of the compression room: capped inflate of gzip and Brotli data, in memory, from
// device to device or chunk by chunk (Inflater), the format guess packaged assets use, and
// compression for the writers of such assets.

#include "core/compression/compression_error.h"
#include "core/compression/inflater.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

class QIODevice;

namespace sq {

// Gzip when the data is longer than 2 bytes and starts 1F 8B; Brotli otherwise (a Brotli
// stream has no magic number of its own).
CompressionFormat detectCompressionFormat(QByteArrayView data);

// One-shot inflate of a complete buffer; throws CompressionError (TooLarge past maxOutput,
// Truncated for an incomplete stream, Corrupt for bad bytes or trailing data).
QByteArray inflate(QByteArrayView data, CompressionFormat format, qint64 maxOutput);
QByteArray gunzip(QByteArrayView data, qint64 maxOutput);
QByteArray unbrotli(QByteArrayView data, qint64 maxOutput);
// Inflates with the format that detectCompressionFormat gives.
QByteArray inflateDetected(QByteArrayView data, qint64 maxOutput);

// Streams `in` (read to its end) through the decoder into `out`; returns the bytes written.
// Throws CompressionError as inflate() does, and Io when a device fails.
qint64 inflateDevice(QIODevice& in, QIODevice& out, CompressionFormat format, qint64 maxOutput);

// Gzip (deflate with a gzip header), level 0..9 or -1 for zlib's default.
QByteArray gzipCompress(QByteArrayView data, int level = -1);
// A zlib stream (RFC 1950: 32 KiB window, memory level 8, the default strategy), level 0..9
// or -1 for zlib's default; PDF's FlateDecode reads it.
QByteArray zlibCompress(QByteArrayView data, int level = 6);
// Brotli, quality 0..11, window 10..24 bits.
QByteArray brotliCompress(QByteArrayView data, int quality = 11, int windowBits = 22);

} // namespace sq
